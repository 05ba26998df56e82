/*
 * Checks buildProductList and ResultList against the fixture catalogue. It covers which rows a
 * range, region, language, discontinued flag, user product lines and customer keys produce, and
 * how the list sorts, finds, shows and hides rows. initTestCase loads the catalogue tables once
 * and builds ProductTexts over them. Each test then builds a fresh ResultList through build() with
 * its own ProductListOptions and compares part numbers in display order through
 * partNumbersInOrder.
 */
#include "TestSupport.h"
#include "catalogue/Catalogue.h"
#include "search/ProductListBuilder.h"
#include "catalogue/ProductTexts.h"
#include "search/ResultList.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestProductList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void range_walksTheRangeTable_data();
    void range_walksTheRangeTable();
    void catalogueRow_joinsTheTables();
    void coreRange_followsTheRegion();
    void descriptions_followTheLanguage_data();
    void descriptions_followTheLanguage();
    void discontinued_translatedByEnglishText();
    void userProducts_onTopOrAtTheEnd();
    void customerKeys_addVariantsOfConfigurableProducts();
    void languageChange_keepsOrderAndFocus();
    void sort_byColumns();
    void findProductRecord_firstInListOrder();
    void partNumberLookups();
    void visibleCount_followsShowAndHide();
    void trimLeadingZeros_keepsLastCharacter();

private:
    // Builds a fresh list from the shared catalogue and texts with the given options.
    ResultList build(const ProductListOptions &options) const;
    // Returns part numbers in the list's current display order, not in build order.
    QStringList partNumbersInOrder(const ResultList &list) const;

    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<ProductTexts> m_texts;
};

void TestProductList::initTestCase()
{
    // The create, program-string and activation tables must all load before ProductTexts is made
    // over the catalogue; every test shares them.
    m_catalogue = std::make_unique<Catalogue>(TestSupport::fixtureCatalogue());
    QVERIFY(m_catalogue->loadCreateTables());
    QVERIFY(m_catalogue->loadProgramStrings());
    QVERIFY(m_catalogue->loadActivationTables());
    m_texts = std::make_unique<ProductTexts>(*m_catalogue);
}

ResultList TestProductList::build(const ProductListOptions &options) const
{
    ResultList list;
    buildProductList(*m_catalogue, *m_texts, options, list);
    return list;
}

QStringList TestProductList::partNumbersInOrder(const ResultList &list) const
{
    QStringList parts;
    for (const int id : list.order())
        parts << list.record(id).partNo;
    return parts;
}

void TestProductList::range_walksTheRangeTable_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QStringList>("parts");
    // In type order (the sort ranks of the fixture).
    QTest::newRow("Europe") << int(ProductListOptions::Europe)
                            << QStringList{u"8100554"_s, u"152600"_s, u"1234"_s, u"536256"_s, u"8102172"_s};
    QTest::newRow("USA") << int(ProductListOptions::Usa) << QStringList{u"8100554"_s, u"197330"_s, u"559311"_s, u"8102172"_s};
    QTest::newRow("worldwide") << int(ProductListOptions::Worldwide)
                               << QStringList{u"8100554"_s, u"152600"_s, u"197330"_s, u"1234"_s, u"536256"_s,
                                              u"547965"_s, u"559311"_s, u"564212"_s, u"8024299"_s, u"8102172"_s};
    // A range value that names no range falls back to the worldwide list of all ten catalogue
    // products.
    QTest::newRow("any other value") << 7 << QStringList{u"8100554"_s, u"152600"_s, u"197330"_s, u"1234"_s, u"536256"_s,
                                                         u"547965"_s, u"559311"_s, u"564212"_s, u"8024299"_s, u"8102172"_s};
}

void TestProductList::range_walksTheRangeTable()
{
    QFETCH(int, range);
    QFETCH(QStringList, parts);
    ProductListOptions options;
    options.productRange = range;
    QCOMPARE(partNumbersInOrder(build(options)), parts);

    // A limited list replaces the range.
    options.limitedList = QSet<QString>{u"547965"_s, u"1234"_s, u"NOT A PART"_s};
    QCOMPARE(partNumbersInOrder(build(options)), (QStringList{u"1234"_s, u"547965"_s}));
}

void TestProductList::catalogueRow_joinsTheTables()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    // addInfoFor is asked per part number and index; the answer for index 2 lands in addInfo[1],
    // so the indexes start at one.
    options.addInfoFor = [](const QString &partNo, int n) { return n == 2 ? partNo + u"/2"_s : QString(); };
    // Filter list 7 holds only this part number, so inFilter[7] is set for it alone.
    options.filterLists[7] = QSet<QString>{u"8100554"_s};
    const ResultList list = build(options);
    const ProductRecord *record = list.findProductRecord(u"8100554");
    QVERIFY(record);
    QCOMPARE(record->typeCode, u"KGTZ-GF-10-10-P-A"_s);
    QCOMPARE(record->packingUnit, u"1"_s);
    QCOMPARE(record->sortKey, 10);
    QCOMPARE(record->symbolId, u"00991050"_s);
    QCOMPARE(record->descriptionNo, u"0002"_s);
    QCOMPARE(record->description, u"compact cylinder"_s);
    QVERIFY(record->hasAccessories);
    QCOMPARE(record->catalogueNodes[0], qint16(1110));
    QCOMPARE(record->catalogueNodes[1], qint16(1120));
    QCOMPARE(record->catalogueNodes[2], qint16(0));
    QCOMPARE(record->addInfo[1], u"8100554/2"_s);
    QVERIFY(record->inFilter[7]);
    QVERIFY(!record->inFilter[0]);

    const ProductRecord *configurable = list.findProductRecord(u"564212");
    QCOMPARE(configurable->kind, u"F"_s);
    QCOMPARE(configurable->rangeMark, u"F"_s);
    QCOMPARE(configurable->description, u"XXX"_s); // its number is not in the list
    QVERIFY(!configurable->hasAccessories);
    QCOMPARE(list.findProductRecord(u"1234")->rangeMark, u"W"_s);

    // Products with accessories carry one empty child row.
    for (int id = 0; id < list.count(); ++id)
        QCOMPARE(list.row(id).children.size(), size_t(list.record(id).hasAccessories ? 1 : 0));
}

void TestProductList::coreRange_followsTheRegion()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    options.regionIndex = 3; // DACH: 152600, 536256, 8100554
    ResultList list = build(options);
    QStringList core;
    for (const int id : list.order())
        if (list.record(id).rangeMark == u"A")
            core << list.record(id).partNo;
    // Region 3 marks exactly these three as core range "A", in type order.
    QCOMPARE(core, (QStringList{u"8100554"_s, u"152600"_s, u"536256"_s}));

    options.regionIndex = 1; // North America, whose table starts with MATNR
    list = build(options);
    // Switching region moves the A mark: 197330 becomes core, and 152600 falls back to W.
    QCOMPARE(list.findProductRecord(u"197330")->rangeMark, u"A"_s);
    QCOMPARE(list.findProductRecord(u"152600")->rangeMark, u"W"_s);
}

void TestProductList::descriptions_followTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("description");
    // Language indexes are labelled by the row names; each row expects the description text the
    // fixture holds for that language.
    QTest::newRow("English GB") << 4 << u"compact cylinder"_s;
    QTest::newRow("English US") << 5 << u"Compact Cylinder"_s;
    QTest::newRow("German") << 3 << u"[2] compact cylinder"_s;
    QTest::newRow("Estonian") << 99 << u"[et] compact cylinder"_s;
    QTest::newRow("Catalan") << 98 << u"[ca] compact cylinder"_s;
}

void TestProductList::descriptions_followTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, description);
    ProductListOptions options;
    options.descriptionLanguage = language;
    QCOMPARE(build(options).findProductRecord(u"8100554")->description, description);
}

void TestProductList::discontinued_translatedByEnglishText()
{
    ProductListOptions options;
    // Discontinued rows exist only when options.discontinued is set.
    QVERIFY(build(options).findProductRecord(u"9001") == nullptr);
    options.discontinued = true;
    options.descriptionLanguage = 3;
    const ResultList list = build(options);
    const ProductRecord *known = list.findProductRecord(u"9001");
    QVERIFY(known);
    QCOMPARE(known->kind, u"O"_s);
    QCOMPARE(known->rangeMark, u"Y"_s);
    // Discontinued rows take source number 9999 and sort keys from 70000 upward, one per row, 9001
    // then 9002.
    QCOMPARE(known->sourceNo(), qint16(9999));
    QCOMPARE(known->sortKey, 70000);
    QVERIFY(known->descriptionNo.isEmpty());
    // 9001 has no description number, yet it gets the same German text as 8100554, while 9002
    // keeps its own English text.
    QCOMPARE(known->description, u"[2] compact cylinder"_s);
    const ProductRecord *unknown = list.findProductRecord(u"9002");
    QCOMPARE(unknown->description, u"obsolete part"_s);
    QCOMPARE(unknown->sortKey, 70001);
    // Discontinued rows sort after the catalogue.
    QCOMPARE(partNumbersInOrder(list).mid(list.count() - 2), (QStringList{u"9001"_s, u"9002"_s}));
}

void TestProductList::userProducts_onTopOrAtTheEnd()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Usa;
    // Fields are split at semicolons; lines may stop early (U3, U5) or leave fields empty (U4).
    options.userProductLines = {u"-U1;MY-TYPE;my valve;http://x/a.pdf;3;extra;sym;0002"_s, u"U2;T2;second"_s,
                                u"U3"_s, u"U4;;;;x"_s, u"U5"_s};
    options.userProductsOnTop = true;
    ResultList list = build(options);
    const ProductRecord *first = list.findProductRecord(u"-U1");
    // On top, user products take sort keys 0 to 4 in line order, range mark C and kind A; the
    // fourth field fills both photoId and documentRef.
    QCOMPARE(first->sortKey, 0);
    QCOMPARE(first->rangeMark, u"C"_s);
    QCOMPARE(first->kind, u"A"_s);
    QCOMPARE(first->photoId, u"http://x/a.pdf"_s);
    QCOMPARE(first->documentRef, u"http://x/a.pdf"_s);
    QCOMPARE(first->sourceNo(), qint16(9002));
    QCOMPARE(first->extra, u"extra"_s);
    QCOMPARE(first->symbolId, u"sym"_s);
    QVERIFY(first->hasAccessories);
    QCOMPARE(list.findProductRecord(u"U4")->sourceNo(), qint16(9000));
    QCOMPARE(list.findProductRecord(u"U5")->sortKey, 4);
    // Five user products raise every catalogue sort key by four.
    QCOMPARE(list.findProductRecord(u"8100554")->sortKey, 14);
    QCOMPARE(partNumbersInOrder(list).first(), u"-U1"_s);

    options.userProductsOnTop = false;
    list = build(options);
    // At the end, user sort keys start at 100000 with range mark Z, and catalogue keys stay as
    // built.
    QCOMPARE(list.findProductRecord(u"-U1")->sortKey, 100000);
    QCOMPARE(list.findProductRecord(u"-U1")->rangeMark, u"Z"_s);
    QCOMPARE(list.findProductRecord(u"8100554")->sortKey, 10);
    QCOMPARE(partNumbersInOrder(list).last(), u"U5"_s);
}

void TestProductList::customerKeys_addVariantsOfConfigurableProducts()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    options.regionIndex = 3;
    // Of the five keys, C-2 lacks type text and C-3 names an ordinary product, so only C-1, C-4
    // and C-5 add rows, hence 10 + 3.
    options.customerKeys = {
        {u"C-1"_s, u"564212"_s, u"ABC"_s, u"XYZ"_s, u"PHOTO"_s, {u"a1"_s, u"a2"_s, u"a3"_s, u"x|y"_s}},
        {u"C-2"_s, u"564212"_s, QString(), QString(), QString(), {}},   // no type text: no variant
        {u"C-3"_s, u"152600"_s, u"DEF"_s, QString(), QString(), {}},   // ordinary product: no variant
        {u"C-4"_s, u"559311"_s, u"KCN-55"_s, QString(), QString(), {}},
        {u"C-5"_s, u"564212"_s, u"ABD"_s, QString(), QString(), {}},
    };
    ResultList list = build(options);
    QCOMPARE(list.count(), 10 + 3);
    // The variants follow their product in build order, in the keys' order.
    int configurable = -1;
    for (int id = 0; id < list.count(); ++id)
        if (list.record(id).partNo == u"564212" && configurable < 0)
            configurable = id;
    // Variants are inserted right after the first 564212 row in build order, here C-1 and then
    // C-5.
    const ProductRecord &variant = list.record(configurable + 1);
    QCOMPARE(variant.partNo, u"564212"_s);
    // The type text and the second text are joined with " | ", and a "|" in the fourth add-info
    // value becomes ";".
    QCOMPARE(variant.typeCode, u"ABC | XYZ"_s);
    QCOMPARE(variant.customerNo, u"C-1"_s);
    QCOMPARE(variant.kind, u"F"_s);
    QCOMPARE(variant.photoId, u"PHOTO"_s);
    QCOMPARE(variant.addInfo[3], u"x;y"_s);
    QCOMPARE(variant.rangeMark, u"F"_s);
    QCOMPARE(list.record(configurable + 2).customerNo, u"C-5"_s);
    QCOMPARE(list.record(configurable + 2).typeCode, u"ABD"_s);

    options.showFastType = true;
    list = build(options);
    // showFastType turns the variant's kind from F into T.
    QCOMPARE(list.record(configurable + 1).kind, u"T"_s);
}

void TestProductList::languageChange_keepsOrderAndFocus()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    options.discontinued = true;
    ResultList list = build(options);
    list.sortBy(ResultList::ColumnDescription, false);
    const std::vector<int> order = list.order();
    const int focused = list.order()[3];
    list.selectOnly(focused);
    // Recorded to prove that the description refresh leaves the order revision untouched.
    const quint64 orderRevision = list.orderRevision();

    // Refreshing descriptions for language 99 rewrites the texts in place, while order, order
    // revision and focus stay.
    list.refreshDescriptions(*m_texts, 99);
    QCOMPARE(list.order(), order);
    QCOMPARE(list.orderRevision(), orderRevision);
    QCOMPARE(list.focused(), focused);
    QCOMPARE(list.findProductRecord(u"8100554")->description, u"[et] compact cylinder"_s);
    QCOMPARE(list.findProductRecord(u"564212")->description, u"XXX"_s);
    // Discontinued rows have no description number and keep their text.
    QCOMPARE(list.findProductRecord(u"9002")->description, u"obsolete part"_s);
}

void TestProductList::sort_byColumns()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    options.regionIndex = 3;
    ResultList list = build(options);
    // Part numbers sort as text, so "1234" comes before "152600" and "8024299" before "8100554".
    list.sortBy(ResultList::ColumnPartNo, true);
    QCOMPARE(partNumbersInOrder(list), (QStringList{u"1234"_s, u"152600"_s, u"197330"_s, u"536256"_s, u"547965"_s,
                                                    u"559311"_s, u"564212"_s, u"8024299"_s, u"8100554"_s, u"8102172"_s}));
    list.sortBy(ResultList::ColumnPackingUnit, false);
    // Sorting descending by packing unit puts 547965 and then 1234 first.
    QCOMPARE(partNumbersInOrder(list).mid(0, 2), (QStringList{u"547965"_s, u"1234"_s}));
    // Equal keys keep the previous order: the sort is stable.
    list.sortBy(ResultList::ColumnMarker, true);
    QCOMPARE(partNumbersInOrder(list).mid(0, 3), (QStringList{u"152600"_s, u"536256"_s, u"8100554"_s}));
    // positionOf is the inverse of order(): each id's position is where it sits in order().
    for (int position = 0; position < list.count(); ++position)
        QCOMPARE(list.positionOf(list.order()[static_cast<size_t>(position)]), position);
}

void TestProductList::findProductRecord_firstInListOrder()
{
    ResultList list;
    const auto row = [](const char16_t *partNo, const char16_t *type) {
        ProductRecord record;
        record.partNo = QString::fromUtf16(partNo);
        record.typeCode = QString::fromUtf16(type);
        return record;
    };
    // append returns the new row's id, and the child row hangs under row A.
    const int a = list.append(row(u"100", u"A"));
    ProductRecord child = row(u"200", u"CHILD");
    child.isAccessoryRow = true;
    list.appendChild(a, child);
    list.append(row(u"200", u"B"));
    list.append(row(u"100", u"C"));
    // The first match in list order wins, and child rows count, so "200" finds A's child before B.
    QCOMPARE(list.findProductRecord(u"100")->typeCode, u"A"_s);
    QCOMPARE(list.findProductRecord(u"200")->typeCode, u"CHILD"_s);
    // Matching is exact: "10" finds nothing.
    QVERIFY(!list.findProductRecord(u"10"));
    list.sortBy(ResultList::ColumnPhoto, false); // C, B, A
    // After the sort the list order is C, B, A, so "100" finds C and "200" finds B before A's
    // child.
    QCOMPARE(list.findProductRecord(u"100")->typeCode, u"C"_s);
    QCOMPARE(list.findProductRecord(u"200")->typeCode, u"B"_s);
}

void TestProductList::visibleCount_followsShowAndHide()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    ResultList list = build(options);
    QCOMPARE(list.visibleCount(), 10);
    list.setVisible(2, false);
    // Hiding an already hidden row does not count twice: ten minus rows 2 and 5 leaves 8.
    list.setVisible(2, false); // twice hides once
    list.setVisible(5, false);
    QCOMPARE(list.visibleCount(), 8);
    list.setVisible(5, true);
    QCOMPARE(list.visibleCount(), 9);
    list.showAll();
    QCOMPARE(list.visibleCount(), 10);
    list.setVisible(0, false);
    // Rebuilding after hiding row 0 shows all ten rows again.
    list = build(options); // a rebuild shows everything
    QCOMPARE(list.visibleCount(), 10);
}

void TestProductList::partNumberLookups()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    const ResultList list = build(options);
    QVERIFY(list.isValidPartNo(u"559311"));
    // Validity needs the whole part number; a prefix is not enough.
    QVERIFY(!list.isValidPartNo(u"55931"));
    QCOMPARE(list.getBNNForPartNo(u"559311"), u"standard cylinder"_s);
    QCOMPARE(list.getPICForPartNo(u"1234"), u"A1B2C3D4E5F60718293A4B5C6D7E8F00"_s);
    QCOMPARE(list.getSYMForPartNo(u"1234"), u"00991234"_s);
    QCOMPARE(list.getBTNForPartNo(u"559311"), u"X"_s);
    // An unknown part number gives an empty string.
    QVERIFY(list.getSIGForPartNo(u"0000").isEmpty());
}

void TestProductList::trimLeadingZeros_keepsLastCharacter()
{
    // An all-zero string keeps its last zero, zeros after the first other character stay, and an
    // empty string stays empty.
    QCOMPARE(trimLeadingZeros(u"0000"_s), u"0"_s);
    QCOMPARE(trimLeadingZeros(u"0123"_s), u"123"_s);
    QCOMPARE(trimLeadingZeros(u"100"_s), u"100"_s);
    QCOMPARE(trimLeadingZeros(QString()), QString());
}

// No window is needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestProductList)
#include "tst_productlist.moc"
