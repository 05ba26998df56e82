#pragma once

#include "PartsListLine.h"
#include "catalogue/ProductRecord.h"

#include <QList>

#include <array>
#include <functional>
#include <optional>

class ResultList;

// Parts-list lines made from products of the result list.
namespace LineBuilder {

// A customer's search key as the lines use it.
struct CustomerKey
{
    QString customerNo;
    QString idCode1;
};

// What the main window contributes to the lines it adds.
struct AddContext
{
    QString editId1;
    QString editId2;
    QString editX;
    QString quantity;                 // the quantity field
    std::optional<QString> appButton; // its caption while the app button shows
    QString deliveryCaption;          // of the delivery-date button
    std::array<bool, 9> addInfoLoaded{};
    bool userProductsWithheld = false; // their file is encrypted: they stay out of lists

    // While the customer keys show: the first key whose first code is a type code,
    // the key chosen in the customer box, and the key a further row takes.
    bool customerKeysShown = false;
    bool customerNumberAsPartNo = false; // the key file shows customer numbers as part numbers
    BgrColour customerKeyColour = RowColours::White;
    std::function<std::optional<CustomerKey>(const QString &typeCode)> keyForTypeCode;
    QString chosenCustomerKey;
    std::function<QString(const ProductRecord &)> customerPartNo;

    std::function<BgrColour(const ProductRecord &)> userFileColour;
};

// The lines "add to parts list" appends for the selected records, given in the
// order the result list shows them (the first takes the first row's codes);
// with none selected, one line of the search fields. `firstLineNo` is the
// position the first new line takes in its list (1-based).
std::vector<PartsListLine> selectedResults(const QList<const ProductRecord *> &selected, const AddContext &context,
                                           int firstLineNo);

// The line the edit dialog's data lookup makes of a product: the product's
// codes and texts replace the line's; quantity, remark and line number stay.
PartsListLine lookedUpLine(const PartsListLine &old, const ProductRecord &record, const AddContext &context);

// The first top-level row, in list order, with this part number (an integer
// key) or this type code (in upper case); none for an empty key.
const ProductRecord *findCatalogueRow(const ResultList &list, const QString &key);

// The colour a product's line takes; user products take their file's.
BgrColour rowColour(const ProductRecord &record, const std::function<BgrColour(const ProductRecord &)> &userFileColour,
                    bool coreRangeB);

} // namespace LineBuilder
