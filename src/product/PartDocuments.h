#pragma once

#include "web/LinkBases.h"

#include <QString>

// The documents of a product in the user's language, as the catalogue's
// part-information page lists them.
namespace PartDocuments {

// The address of the page; the XML query is written as it is, the client
// encodes what HTTP forbids.
QString requestAddress(const LinkBases &bases, const QString &partNo);

struct Documents
{
    QString first;
    QString second;
};

// Picks the documents of the link language, else of the fallback language
// ("zhcn" for rows 62 ... 64, "engb" otherwise): the first match is document
// one, every later match replaces document two.
Documents choose(const LinkBases &bases, const QString &answerText);

} // namespace PartDocuments
