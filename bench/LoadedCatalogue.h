#pragma once

#include "catalogue/Catalogue.h"
#include "search/ProductListBuilder.h"
#include "catalogue/ProductTexts.h"
#include "search/ResultList.h"

// The embedded catalogue loaded as at start-up, with the result list of every
// product, discontinued ones included.
struct LoadedCatalogue
{
    Catalogue catalogue{embeddedCatalogue()};
    ProductTexts texts{catalogue};
    ResultList list;

    LoadedCatalogue()
    {
        catalogue.loadCreateTables();
        catalogue.loadProgramStrings();
        catalogue.loadActivationTables();
        ProductListOptions options;
        options.productRange = ProductListOptions::Worldwide;
        options.discontinued = true;
        buildProductList(catalogue, texts, options, list);
    }
};
