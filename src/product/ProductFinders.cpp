/*
 * Holds the fixed table of product-finder menu entries and answers which entries a product range
 * offers and which web address each one opens.
 */
#include "ProductFinders.h"

using namespace Qt::StringLiterals;

namespace {

constexpr ProductFinder kFinders[] = {
    {"MenuItemCylinders"_L1, "Cylinder finder"_L1, "/product-finder/cylinders/"_L1, false},
    {"MenuItemInchCylinders"_L1, "Cylinder finder, inch sizes"_L1, "/product-finder/inch-cylinders/"_L1,
     true},
};

} // namespace

std::span<const ProductFinder> ProductFinders::all()
{
    return kFinders;
}

bool ProductFinders::offeredFor(const ProductFinder &finder, int productRange)
{
    constexpr int kEurope = 0;
    // Only an inch-size finder with range 0 is withheld; every other finder is offered for every
    // range.
    return !finder.inchSizes || productRange != kEurope;
}

QString ProductFinders::address(const ProductFinder &finder, const LinkBases &bases)
{
    return bases.siteBase + bases.countryLanguage + finder.path + bases.trackingQuery;
}
