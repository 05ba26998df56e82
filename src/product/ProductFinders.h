#pragma once

#include "web/LinkBases.h"

#include <QLatin1StringView>
#include <QString>

#include <span>

// A product-finder page of the maker's web site, offered in the product-filter menu.
struct ProductFinder
{
    QLatin1StringView name;    // object name of the menu entry
    QLatin1StringView caption; // the interface texts have no line for it
    QLatin1StringView path;    // after the site's country and language
    bool inchSizes = false;    // products in inch sizes: the American market's
};

namespace ProductFinders {

// In menu order.
std::span<const ProductFinder> all();
// Inch sizes are offered with the US and worldwide product ranges (1, 2), not with Europe's (0).
bool offeredFor(const ProductFinder &finder, int productRange);
// The page in the site's country and language, with the run's campaign code.
QString address(const ProductFinder &finder, const LinkBases &bases);

} // namespace ProductFinders
