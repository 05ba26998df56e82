#pragma once

#include "catalogue/ProductRecord.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <vector>

class ResultList;
struct LinkBases;

// The accessories of a product as child rows of the result list: the
// accessory service's request and answer, and the rows made of it.
namespace Accessories {

QUrl address(const LinkBases &bases, const QString &partNo);

struct Part
{
    QString partNo;
    QString typeText;
};
struct Group
{
    QString name;
    bool fromSubgroups = false; // its parts are those of its subgroups, its own are left out
    QList<Part> parts;
};
// Groups in document order; none when the text is no such answer.
QList<Group> parse(const QString &answerText);

// Heading and accessory rows in the order they show under the product. A
// part number that is no row of the list ends the rows there.
std::vector<ProductRecord> childRows(const QList<Group> &groups, const ResultList &list);

// A customer's own part number and the identification text it stands for.
struct CustomerKey
{
    QString key;
    QString identification; // f2, or f2 + " | " + f3
};
// The accessory rows of a user product whose accessory list reads like "123,456|5".
std::vector<ProductRecord> userProductRows(const QString &accessoryList, const std::vector<CustomerKey> &keys,
                                           const ResultList &list);

} // namespace Accessories
