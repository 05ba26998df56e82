#pragma once

#include "catalogue/ProductRecord.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Catalogue;
class ProductTexts;
class ResultList;

// A customer search key as the result list needs it: a configurable or
// variable-length product written the customer's way.
struct CustomerSearchKey
{
    QString customerNo;
    QString partNo;
    QString typeText;
    QString secondLine;
    QString photo;
    std::array<QString, 4> addInfo; // in the fourth, "|" stands for ";"
};

// Everything besides the catalogue that decides which rows the list holds.
struct ProductListOptions
{
    enum Range { Europe = 0, Usa = 1, Worldwide = 2 };
    int productRange = Europe;
    int regionIndex = 0;          // core range of this sales region
    int descriptionLanguage = 4;  // 1 ... 25, 98 Catalan, 99 Estonian
    bool discontinued = false;    // add the discontinued products
    // Part numbers of the limited list (upper case); replaces the product range when set.
    std::optional<QSet<QString>> limitedList;
    // Product filter lists 1 ... 9 (upper-case part numbers) of the visible filter buttons.
    std::array<std::optional<QSet<QString>>, 9> filterLists;
    // The documentation list of the catalogue-document package, row-aligned with the catalogue.
    QStringList documentationList;
    // Additional-information text n (1 ... 9) for a part number; none while no file is loaded.
    std::function<QString(const QString &, int)> addInfoFor;
    // The user products file: its lines and whether they sort on top.
    QStringList userProductLines;
    bool userProductsOnTop = false;
    // Customer search keys, while their panel is shown.
    std::vector<CustomerSearchKey> customerKeys;
    bool showFastType = false;
};

// Fills the result list: catalogue rows of the product range with their
// customer-key variants, user products on top or at the end, and the
// discontinued products; then sorts by the type column.
void buildProductList(const Catalogue &catalogue, const ProductTexts &texts, const ProductListOptions &options,
                      ResultList &list);
