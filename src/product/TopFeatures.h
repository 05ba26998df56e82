#pragma once

#include "web/LinkBases.h"

#include <QList>
#include <QString>

#include <utility>

// The five key features of a product, as the catalogue's feature page lists them.
namespace TopFeatures {

using Pair = std::pair<QString, QString>; // name, value

QString requestAddress(const LinkBases &bases, const QString &partNo);
// Always five pairs. A pair with an empty value takes over the next one, in
// one pass from the first to the fourth, so single gaps close; the names of
// the pairs shifted from stay.
QList<Pair> parse(const QString &answerText);
// The pairs that have a value, in order.
QList<Pair> shown(const QList<Pair> &pairs);

} // namespace TopFeatures
