/*
 * Turns product records into parts-list lines. selectedResults handles a new selection and
 * lookedUpLine refreshes a line from a product. Both take their window-side values from an
 * AddContext and their colour from rowColour. findCatalogueRow resolves a key against the result
 * list in its displayed order. Type codes are split into two identification fields at the first
 * "|".
 */
#include "LineBuilder.h"

#include "search/QueryText.h"
#include "search/ResultList.h"

namespace LineBuilder {

namespace {

// The two "|"-fields of a type code, the second trimmed.
std::pair<QString, QString> codeFields(const QString &typeCode)
{
    // For example, "AB-10 | X1 |Z" gives "AB-10 " untouched and "X1": only the text between the
    // first and second bar counts, trimmed.
    const qsizetype bar = typeCode.indexOf(u'|');
    if (bar < 0)
        return {typeCode, QString()};
    return {typeCode.left(bar), typeCode.mid(bar + 1).section(u'|', 0, 0).trimmed()};
}

} // namespace

// The checks run in priority order: user products, discontinued, configurable, variable length,
// then range mark. coreRangeB lets range mark B count as core range too, which lookedUpLine uses
// and selectedResults does not. Without a callback, user products stay white.
BgrColour rowColour(const ProductRecord &record, const std::function<BgrColour(const ProductRecord &)> &userFileColour,
                    bool coreRangeB)
{
    if (record.kind == u"A")
        return userFileColour ? userFileColour(record) : RowColours::White;
    if (record.kind == u"O")
        return RowColours::Discontinued;
    if (record.kind == u"F")
        return RowColours::Configurable;
    if (record.isVariableLength())
        return RowColours::VariableLength;
    if (record.rangeMark == u"A" || (coreRangeB && record.rangeMark == u"B"))
        return RowColours::CoreRange;
    return RowColours::White;
}

std::vector<PartsListLine> selectedResults(const QList<const ProductRecord *> &selected, const AddContext &c,
                                           int firstLineNo)
{
    std::vector<PartsListLine> lines;
    // With nothing selected, the first search field serves as part number, type and first code,
    // with quantity 1.
    if (selected.isEmpty()) {
        PartsListLine line;
        line.quantity = QStringLiteral("1");
        line[PartsListLine::PartNo] = c.editId1;
        line[PartsListLine::Type] = c.editId1;
        line[PartsListLine::Id1] = c.editId1;
        line[PartsListLine::Id2] = c.editId2;
        line.links.useLink = true;
        line[PartsListLine::LineNo] = QString::number(firstLineNo);
        lines.push_back(std::move(line));
        return lines;
    }
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const ProductRecord &r = *selected[i];
        // k is the position in the selection, skipped rows included, so only the record in first
        // position takes the search fields' codes.
        const int k = int(i) + 1;
        if (r.isGroupRow || (r.kind == u"A" && c.userProductsWithheld)) // accessory headings, not accessories
            continue;
        PartsListLine line;
        std::optional<CustomerKey> key;
        if (c.customerKeysShown && c.keyForTypeCode)
            key = c.keyForTypeCode(r.typeCode);
        // A single selection takes the quantity field; several take each product's packing unit.
        line.quantity = selected.size() < 2 ? c.quantity : r.packingUnit;
        line[PartsListLine::PartNo] = key && c.customerNumberAsPartNo ? key->customerNo : r.partNo;
        line[PartsListLine::Type] = r.typeCode;
        line[PartsListLine::Designation] = r.description;

        const auto [field1, field2] = codeFields(r.typeCode);
        if (r.isVariableLength()) {
            // The first variable-length record gets the length field inserted into its type code;
            // later ones fall back to the split code fields.
            if (k == 1) {
                line[PartsListLine::Id1] = QueryText::insertLength(r.typeCode, c.editX);
                line[PartsListLine::Stroke] = c.editX;
            } else {
                line[PartsListLine::Id1] = field1;
                line[PartsListLine::Id2] = field2;
            }
        } else if (r.kind == u"F" || r.kind == u"A") {
            if (k == 1 && c.appButton) {
                line[PartsListLine::Id1] = *c.appButton;
            } else if (k == 1) {
                line[PartsListLine::Id1] = c.editId1.trimmed();
                line[PartsListLine::Id2] = c.editId2.trimmed();
            } else {
                line[PartsListLine::Id1] = field1.trimmed();
                line[PartsListLine::Id2] = field2;
            }
        } else if (r.kind == u"OID" || r.kind == u"WPX" || r.kind == u"HQZ") {
            line[PartsListLine::Id1] = c.appButton.value_or(QString());
        } else {
            line[PartsListLine::Id1] = field1;
            line[PartsListLine::Id2] = field2;
        }

        const bool linked = r.kind == u"A" || r.kind == u"O";
        line.links.link = r.kind == u"A" ? r.documentRef : QString();
        line.links.useLink = linked;
        line.links.rowColour = rowColour(r, c.userFileColour, false);
        // A matching customer key overrides the product colour and forces the link on.
        if (key) {
            line.links.rowColour = c.customerKeyColour;
            line.links.useLink = true;
        }

        line[PartsListLine::DeliveryTime] = c.deliveryCaption;
        for (int n = 1; n <= 9; ++n) {
            if (c.addInfoLoaded[size_t(n - 1)])
                line[PartsListLine::addInfoCell(n)] = r.addInfo[size_t(n - 1)];
        }
        if (c.customerKeysShown)
            line[PartsListLine::CustomerPartNo] = k == 1 ? c.chosenCustomerKey : (c.customerPartNo ? c.customerPartNo(r) : QString());
        line[PartsListLine::PackingUnit] = r.packingUnit;
        // Numbering follows the lines actually added, so skipped records leave no gaps. Starting
        // from 5, with the second of three records skipped, the lines get 5 and 6.
        line[PartsListLine::LineNo] = QString::number(firstLineNo + qsizetype(lines.size()));
        lines.push_back(std::move(line));
    }
    return lines;
}

// Unlike selectedResults, the first code is the whole type code, no customer key applies, and
// range mark B counts as core range.
PartsListLine lookedUpLine(const PartsListLine &old, const ProductRecord &r, const AddContext &c)
{
    PartsListLine line;
    line.quantity = old.quantity;
    line[PartsListLine::Remarks] = old[PartsListLine::Remarks];
    line[PartsListLine::LineNo] = old[PartsListLine::LineNo];
    line[PartsListLine::PartNo] = r.partNo;
    line[PartsListLine::Type] = r.typeCode;
    line[PartsListLine::Designation] = r.description;
    line[PartsListLine::Id1] = r.typeCode;
    line.links.useLink = r.kind == u"A" || r.kind == u"O";
    line.links.rowColour = rowColour(r, c.userFileColour, true);
    line[PartsListLine::DeliveryTime] = c.deliveryCaption;
    for (int n = 1; n <= 9; ++n) {
        if (c.addInfoLoaded[size_t(n - 1)])
            line[PartsListLine::addInfoCell(n)] = r.addInfo[size_t(n - 1)];
    }
    line[PartsListLine::PackingUnit] = r.packingUnit;
    return line;
}

const ProductRecord *findCatalogueRow(const ResultList &list, const QString &key)
{
    if (key.isEmpty())
        return nullptr;
    // An integer key is compared exactly with part numbers. Any other key is upper-cased and
    // compared with type codes, which must be stored in upper case to match.
    const bool partNo = QueryText::isPlatformInteger(key);
    const QString typeCode = key.toUpper();
    for (const int id : list.order()) {
        const ProductRecord &record = list.record(id);
        if (partNo ? record.partNo == key : !record.typeCode.isEmpty() && record.typeCode == typeCode)
            return &record;
    }
    return nullptr;
}

} // namespace LineBuilder
