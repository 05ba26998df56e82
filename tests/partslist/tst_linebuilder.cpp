/*
 * Checks how LineBuilder turns catalogue records into parts list lines. selectedResults builds one
 * line per selected record, or one line from the search fields when nothing is selected.
 * lookedUpLine refreshes an existing line from a record, and findCatalogueRow searches a
 * ResultList. An AddContext carries the search field texts, quantity, delivery caption and
 * callbacks for colours and customer numbers; context() fills a shared one that each test then
 * adjusts.
 */
#include "partslist/LineBuilder.h"
#include "search/ResultList.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace LineBuilder;

namespace {

// The description is derived from the part number, and the packing unit defaults to "1".
ProductRecord record(const QString &partNo, const QString &typeCode, const QString &kind = {}, const QString &unit = u"1"_s)
{
    ProductRecord r;
    r.partNo = partNo;
    r.typeCode = typeCode;
    r.kind = kind;
    r.packingUnit = unit;
    r.description = u"about "_s + partNo;
    return r;
}

// The pointers address the vector's elements, so the vector must stay alive and unchanged while
// the list is in use.
QList<const ProductRecord *> pointers(const std::vector<ProductRecord> &records)
{
    QList<const ProductRecord *> out;
    for (const ProductRecord &r : records)
        out << &r;
    return out;
}

AddContext context()
{
    AddContext c;
    // The surrounding spaces let the configurable row check that the first search field is
    // trimmed.
    c.editId1 = u" TYPED-1 "_s;
    c.editId2 = u"LINE-2"_s;
    c.editX = u"125"_s;
    c.quantity = u"3"_s;
    c.deliveryCaption = u"Tomorrow"_s;
    // Only the first add-info column counts as loaded, so only AddInfo1 is copied into lines.
    c.addInfoLoaded[0] = true;
    // A fixed colour that only the user-product row expects to see.
    c.userFileColour = [](const ProductRecord &) { return BgrColour(0x00123456); };
    return c;
}

} // namespace

class TestLineBuilder : public QObject
{
    Q_OBJECT

private slots:
    void noSelection_addsTheSearchFields();
    void quantity_fieldForOneRowPackingUnitsForMore();
    void codesAndColours_byKind_data();
    void codesAndColours_byKind();
    void skipsWithheldUserProductsAndAccessoryHeadings();
    void customerKeys_markTheLine();
    void lookedUpLine_replacesTheProductKeepsTheRest();
    void findCatalogueRow_data();
    void findCatalogueRow();
};

void TestLineBuilder::noSelection_addsTheSearchFields()
{
    AddContext c = context();
    c.editId1.clear();
    c.editId2.clear();
    // With no records and both search fields empty, one blank line still comes back. Its quantity
    // is 1 rather than the context's 3, and its line number comes from the last argument.
    const std::vector<PartsListLine> lines = selectedResults({}, c, 4);
    QCOMPARE(lines.size(), size_t(1));
    const PartsListLine &line = lines[0];
    QCOMPARE(line.quantity, u"1"_s);
    QVERIFY(line[PartsListLine::PartNo].isEmpty() && line[PartsListLine::Id1].isEmpty());
    QCOMPARE(line.links, (OnlineLinks{QString(), true, RowColours::White}));
    QCOMPARE(line[PartsListLine::LineNo], u"4"_s);
    // The first search field goes into the Type column of that line.
    c.editId1 = u"XYZ"_s;
    QCOMPARE(selectedResults({}, c, 1)[0][PartsListLine::Type], u"XYZ"_s);
}

void TestLineBuilder::quantity_fieldForOneRowPackingUnitsForMore()
{
    // Five records with part numbers 1001 to 1005 and packing units 10 to 50.
    std::vector<ProductRecord> five;
    for (int i = 1; i <= 5; ++i)
        five.push_back(record(QString::number(1000 + i), u"T-%1"_s.arg(i), {}, QString::number(i * 10)));
    const std::vector<PartsListLine> lines = selectedResults(pointers(five), context(), 7);
    QStringList quantities;
    for (const PartsListLine &line : lines)
        quantities << line.quantity;
    // With several rows, each line takes its record's packing unit as the quantity. Line numbers
    // run on from 7, so the fifth line is 11.
    QCOMPARE(quantities, QStringList({u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s}));
    QCOMPARE(lines[4][PartsListLine::LineNo], u"11"_s);
    QCOMPARE(lines[0][PartsListLine::DeliveryTime], u"Tomorrow"_s);
    // A single selected row takes the context's quantity instead.
    QCOMPARE(selectedResults({&five[2]}, context(), 1)[0].quantity, u"3"_s);
}

void TestLineBuilder::codesAndColours_byKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<bool>("second"); // the row is the second selected
    QTest::addColumn<bool>("appButton");
    QTest::addColumn<QStringList>("codes"); // ID1, ID2, stroke
    QTest::addColumn<uint>("colour");
    QTest::addColumn<bool>("useLink");

    // An ordinary type code is split at the bar: the first part keeps its trailing space and the
    // second is trimmed.
    QTest::newRow("ordinary, two fields") << QString() << u"ABC | 2ND "_s << false << false
                                          << QStringList{u"ABC "_s, u"2ND"_s, QString()} << uint(RowColours::White) << false;
    // Kinds X and L both colour the line as variable length. Only the first row fills the blank
    // run with editX, giving DSNU-25-125-P and stroke 125; a later row keeps the type code as it
    // is.
    QTest::newRow("variable, first row: the length") << u"X"_s << u"DSNU-25-    -P"_s << false << false
                                                     << QStringList{u"DSNU-25-125-P"_s, QString(), u"125"_s}
                                                     << uint(RowColours::VariableLength) << false;
    QTest::newRow("variable, later row: the fields") << u"L"_s << u"DSNU-25-    -P"_s << true << false
                                                     << QStringList{u"DSNU-25-    -P"_s, QString(), QString()}
                                                     << uint(RowColours::VariableLength) << false;
    // On the first row, the configurable kind takes the trimmed search fields, or the app button
    // when one is set. A later row ignores the app button, splits the type code and trims both
    // parts.
    QTest::newRow("configurable, first row: the search fields") << u"F"_s << u"KCN"_s << false << false
                                                                << QStringList{u"TYPED-1"_s, u"LINE-2"_s, QString()}
                                                                << uint(RowColours::Configurable) << false;
    QTest::newRow("configurable, first row: the app button") << u"F"_s << u"KCN"_s << false << true
                                                             << QStringList{u"C123-1"_s, QString(), QString()}
                                                             << uint(RowColours::Configurable) << false;
    QTest::newRow("configurable, later row: trimmed fields") << u"F"_s << u" A | B "_s << true << true
                                                             << QStringList{u"A"_s, u"B"_s, QString()}
                                                             << uint(RowColours::Configurable) << false;
    // A user product takes the callback's colour, uses the link and copies the record's document
    // reference. A discontinued product uses the link with its own colour and no reference.
    QTest::newRow("user product: its file's colour and link") << u"A"_s << u"MINE"_s << true << false
                                                             << QStringList{u"MINE"_s, QString(), QString()}
                                                             << uint(0x00123456) << true;
    QTest::newRow("discontinued") << u"O"_s << u"OLD"_s << false << false << QStringList{u"OLD"_s, QString(), QString()}
                                  << uint(RowColours::Discontinued) << true;
    // Kind WPX with an app button yields the app button even on a later row, and the line is
    // coloured white.
    QTest::newRow("app kind") << u"WPX"_s << u"W"_s << true << true << QStringList{u"C123-1"_s, QString(), QString()}
                              << uint(RowColours::White) << false;
}

void TestLineBuilder::codesAndColours_byKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, typeCode);
    QFETCH(bool, second);
    QFETCH(bool, appButton);
    QFETCH(QStringList, codes);
    QFETCH(uint, colour);
    QFETCH(bool, useLink);
    AddContext c = context();
    if (appButton)
        c.appButton = u"C123-1"_s;
    // When the tested row is second, a plain record precedes it; back() always picks the tested
    // line.
    std::vector<ProductRecord> rows{record(u"1"_s, u"FIRST"_s), record(u"536256"_s, typeCode, kind)};
    rows[1].documentRef = u"https://own/page"_s;
    rows[1].addInfo[0] = u"stock"_s;
    // This add-info value is set but its column is not loaded, so AddInfo2 must stay empty.
    rows[1].addInfo[1] = u"not loaded"_s;
    const QList<const ProductRecord *> selected = second ? pointers(rows) : QList<const ProductRecord *>{&rows[1]};
    const PartsListLine line = selectedResults(selected, c, 1).back();
    QCOMPARE((QStringList{line[PartsListLine::Id1], line[PartsListLine::Id2], line[PartsListLine::Stroke]}), codes);
    QCOMPARE(line.links.rowColour, BgrColour(colour));
    QCOMPARE(line.links.useLink, useLink);
    QCOMPARE(line.links.link, kind == u"A" ? u"https://own/page"_s : QString());
    QCOMPARE(line[PartsListLine::AddInfo1], u"stock"_s);
    QVERIFY(line[PartsListLine::AddInfo2].isEmpty());
}

void TestLineBuilder::skipsWithheldUserProductsAndAccessoryHeadings()
{
    ProductRecord heading;
    heading.typeCode = u"Fittings"_s;
    heading.isGroupRow = true;
    // Five rows: a product, a user product, a group heading, an accessory and another product.
    std::vector<ProductRecord> rows{record(u"1"_s, u"A1"_s), record(u"-1"_s, u"MINE"_s, u"A"_s), heading,
                                    record(u"4"_s, u"ACC-4"_s), record(u"3"_s, u"B3"_s)};
    rows[3].isAccessoryRow = true;
    AddContext c = context();
    c.userProductsWithheld = true;
    // The withheld user product and the heading are dropped. That leaves three lines numbered 1 to
    // 3, with no gap for the skipped rows.
    const std::vector<PartsListLine> lines = selectedResults(pointers(rows), c, 1);
    // The accessory under the heading is a product like any other.
    QCOMPARE(lines.size(), size_t(3));
    QCOMPARE(lines[1][PartsListLine::PartNo], u"4"_s);
    QCOMPARE(lines[1][PartsListLine::Id1], u"ACC-4"_s);
    QCOMPARE(lines[2][PartsListLine::PartNo], u"3"_s);
    QCOMPARE(lines[2][PartsListLine::LineNo], u"3"_s);
}

void TestLineBuilder::customerKeys_markTheLine()
{
    std::vector<ProductRecord> rows{record(u"536256"_s, u"KRNU"_s), record(u"1234"_s, u"KDV"_s)};
    AddContext c = context();
    c.customerKeysShown = true;
    c.customerKeyColour = 0x0000FF00;
    c.chosenCustomerKey = u"CHOSEN"_s;
    c.keyForTypeCode = [](const QString &typeCode) -> std::optional<CustomerKey> {
        if (typeCode == u"KRNU")
            return CustomerKey{u"C-9"_s, u"KRNU"_s};
        return std::nullopt;
    };
    c.customerPartNo = [](const ProductRecord &r) { return u"for "_s + r.partNo; };
    std::vector<PartsListLine> lines = selectedResults(pointers(rows), c, 1);
    // A type code with a key gets the key colour, uses the link and shows the chosen key as its
    // customer part number. A line without a key stays white and takes its number from the
    // customerPartNo callback.
    QCOMPARE(lines[0].links, (OnlineLinks{QString(), true, 0x0000FF00}));
    QCOMPARE(lines[0][PartsListLine::PartNo], u"536256"_s);
    QCOMPARE(lines[0][PartsListLine::CustomerPartNo], u"CHOSEN"_s);
    QCOMPARE(lines[1].links, (OnlineLinks{QString(), false, RowColours::White}));
    QCOMPARE(lines[1][PartsListLine::CustomerPartNo], u"for 1234"_s);
    // Where the key file shows customer numbers, the line takes the key's.
    c.customerNumberAsPartNo = true;
    lines = selectedResults(pointers(rows), c, 1);
    // C-9 is the first field of the key returned for KRNU.
    QCOMPARE(lines[0][PartsListLine::PartNo], u"C-9"_s);
    // Without the customer keys shown, none of that.
    c.customerKeysShown = false;
    lines = selectedResults(pointers(rows), c, 1);
    QCOMPARE(lines[0][PartsListLine::PartNo], u"536256"_s);
    QVERIFY(lines[0][PartsListLine::CustomerPartNo].isEmpty());
}

void TestLineBuilder::lookedUpLine_replacesTheProductKeepsTheRest()
{
    PartsListLine old;
    old.quantity = u"7"_s;
    old[PartsListLine::Remarks] = u"keep me"_s;
    old[PartsListLine::LineNo] = u"3"_s;
    old[PartsListLine::Id2] = u"stale"_s;
    old[PartsListLine::CustomerPartNo] = u"stale"_s;
    old.links = {u"https://stale"_s, true, RowColours::NotFound};
    ProductRecord r = record(u"536256"_s, u"KRNU-10"_s, QString(), u"10"_s);
    r.rangeMark = u"B"_s; // counts as core range here, unlike when adding from the list
    r.addInfo[0] = u"stock"_s;
    // The old line keeps its quantity, remarks and line number. The product columns come from the
    // record, and the stale Id2, customer part number and link are cleared.
    const PartsListLine line = lookedUpLine(old, r, context());
    QCOMPARE(line.quantity, u"7"_s);
    QCOMPARE(line[PartsListLine::Remarks], u"keep me"_s);
    QCOMPARE(line[PartsListLine::LineNo], u"3"_s);
    QCOMPARE(line[PartsListLine::Id1], u"KRNU-10"_s);
    QVERIFY(line[PartsListLine::Id2].isEmpty() && line[PartsListLine::CustomerPartNo].isEmpty());
    QCOMPARE(line[PartsListLine::PackingUnit], u"10"_s);
    QCOMPARE(line[PartsListLine::AddInfo1], u"stock"_s);
    // Range mark B gives the core range colour, without the link.
    QCOMPARE(line.links, (OnlineLinks{QString(), false, RowColours::CoreRange}));
    r.kind = u"O"_s;
    // Kind O overrides that with the discontinued colour and turns the link on.
    QCOMPARE(lookedUpLine(old, r, context()).links, (OnlineLinks{QString(), true, RowColours::Discontinued}));
}

void TestLineBuilder::findCatalogueRow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found"); // part number, empty for none
    QTest::newRow("part number") << u"536256"_s << u"536256"_s;
    QTest::newRow("part number prefix") << u"5362"_s << QString();
    QTest::newRow("type code in any case") << u"krnu-10"_s << u"536256"_s;
    QTest::newRow("first in list order") << u"SAME"_s << u"2"_s;
    QTest::newRow("child rows are not products") << u"CHILD"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestLineBuilder::findCatalogueRow()
{
    QFETCH(QString, key);
    QFETCH(QString, found);
    ResultList list;
    list.append(record(u"1"_s, u"SAME"_s));
    const int parent = list.append(record(u"536256"_s, u"KRNU-10"_s));
    list.appendChild(parent, record(u"9"_s, u"CHILD"_s));
    list.append(record(u"2"_s, u"SAME"_s));
    // The sort is descending by part number, so SAME is first met on part number 2.
    list.sortBy(ResultList::ColumnPartNo, false); // 536256, 2, 1
    // Matching is on the whole part number or on the type code in any case. A prefix, a child row
    // or an empty key finds nothing.
    const ProductRecord *row = LineBuilder::findCatalogueRow(list, key);
    QCOMPARE(row ? row->partNo : QString(), found);
}

QTEST_GUILESS_MAIN(TestLineBuilder)
#include "tst_linebuilder.moc"
