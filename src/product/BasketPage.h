#pragma once

#include "web/LinkBases.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

struct PartsListLine;
struct ProductRecord;

// One product the basket page sends to the shop.
struct BasketItem
{
    QString partNo; // as the customer knows it
    QString quantity;
    QString typeCode;
    QString description;
    QString idCode1;
    QString idCode2;
    QString length;

    bool operator==(const BasketItem &) const = default;
};

// The interface texts the page shows.
struct BasketPageTexts
{
    QString title;       // the basket button's hint, also the submit button's text
    QString heading;     // what is being sent: the selection or the parts list
    QString quantity;    // the quantity field's hint
    QString partNo;      // result-list column captions
    QString typeCode;
    QString description;
};

// The local page whose one form puts several products into the shop's
// basket at once. Every text is HTML-escaped on its way in: product texts
// may hold "<", "&" and quotes and must reach the shop as they are.
namespace BasketPage {

// The texts the basket button, the quantity field and the result list show in
// a language (lines of the interface texts); `heading` is left to the caller.
// The internal ordering platform's button names it.
BasketPageTexts texts(const std::function<QString(int line)> &text, bool publicShop);

inline constexpr char16_t kFileName[] = u"Export.html";

// A result row as an item: its packing unit as the quantity, no codes.
BasketItem itemOf(const ProductRecord &record, const QString &partNoShown);
// A parts-list line; with `roundUp` its quantity becomes whole packing units.
BasketItem itemOf(const PartsListLine &line, bool roundUp);
// The smallest multiple of a packing unit not below a quantity, when both
// are whole numbers and the unit is positive; the quantity unchanged otherwise.
QString roundedUp(const QString &quantity, const QString &packingUnit);

// The page's lines, CR LF separated; items are numbered from 1.
QString page(const QList<BasketItem> &items, const BasketPageTexts &texts, const LinkBases &bases, bool publicShop);
// The page of a whole parts list, headed with its tab's caption.
QString partsListPage(const std::vector<PartsListLine> &lines, const QString &caption, bool roundUp,
                      BasketPageTexts texts, const LinkBases &bases, bool publicShop);
inline QByteArray fileBytes(const QString &page) { return page.toUtf8(); }

} // namespace BasketPage
