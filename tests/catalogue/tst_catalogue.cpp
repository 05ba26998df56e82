/*
 * Checks how Catalogue loads tables in stages from the fixture folder or from an in-memory
 * TableSource. loadCreateTables brings only the part-number tables. loadActivationTables brings
 * the product, tree and string tables, fixed codes and length information, and frees its temporary
 * tables. Each test builds its own Catalogue, so stages and releases are seen in isolation.
 * Further tests cover row alignment, case-insensitive table names, an error that names a missing
 * table, and whether the fixture folder holds every declared table.
 */
#include "TestSupport.h"
#include "catalogue/Catalogue.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Table = Catalogue::Table;

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void creation_loadsOnlyPartNumberTables();
    void activation_keepsRowAlignment();
    void activation_appendsFixedCodes();
    void lengthInfo_includesHeaderAndFreesTemporaries();
    void priceUsers_releasedAfterStartup();
    void coreRangeHeader_isDataThatMatchesNoProduct();
    void missingTable_failsNamingIt();
    void tableNames_matchWithoutCase();
    void fixtureFolder_holdsEveryTable();
};

// After creation only the three part-number tables are loaded. Each keeps its "PARTNO_" header,
// and the EU range ends on the same product as the full table.
void TestCatalogue::creation_loadsOnlyPartNumberTables()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadCreateTables());
    QVERIFY(catalogue.isLoaded(Table::PARTNO_));
    QVERIFY(catalogue.isLoaded(Table::PARTNO_EU));
    QVERIFY(catalogue.isLoaded(Table::PARTNO_US));
    QVERIFY(!catalogue.isLoaded(Table::ProgramStrings));
    QVERIFY(!catalogue.isLoaded(Table::TYPE_));
    QCOMPARE(catalogue.table(Table::PARTNO_).line(0), u"PARTNO_"_s);
    QCOMPARE(catalogue.table(Table::PARTNO_EU).line(catalogue.table(Table::PARTNO_EU).count() - 1),
             catalogue.table(Table::PARTNO_).line(catalogue.table(Table::PARTNO_).count() - 1));
}

// The fixture's part-number table has 11 lines: a header and 10 products. Row-aligned tables must
// have the same count, and the five tree tables one fewer, because they have no header line.
void TestCatalogue::activation_keepsRowAlignment()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadCreateTables());
    QVERIFY(catalogue.loadActivationTables());

    const ResourceTable &parts = catalogue.table(Table::PARTNO_);
    const int rows = parts.count();
    QCOMPARE(rows, 11);
    for (const Table aligned : {Table::TYPE_, Table::PACKINGUNIT_, Table::SORTTYPE_, Table::BTN_, Table::PIC_,
                                Table::SIG_, Table::SYM_, Table::XYNO_, Table::HASACC_})
        QCOMPARE(catalogue.table(aligned).count(), rows);
    for (const Table tree : {Table::TreeNode1, Table::TreeNode2, Table::TreeNode3, Table::TreeNode4, Table::TreeNode5})
        QCOMPARE(catalogue.table(tree).count(), rows - 1);

    // Product r is line r of the row-aligned tables and line r - 1 of the tree tables.
    const int r = parts.indexOf(u"8100554");
    QCOMPARE(catalogue.table(Table::TYPE_).line(r), u"KGTZ-GF-10-10-P-A"_s);
    QCOMPARE(catalogue.table(Table::TreeNode2).line(r - 1), u"1120"_s);
    const int configurable = parts.indexOf(u"564212");
    QCOMPARE(catalogue.table(Table::BTN_).line(configurable), u"F"_s);
    // The line before the configurable product holds "X", so reading a neighbouring row would give
    // a different kind.
    QCOMPARE(catalogue.table(Table::BTN_).line(configurable - 1), u"X"_s);
    QVERIFY(catalogue.table(Table::BTN_).line(parts.indexOf(u"547965")).isEmpty());
    QVERIFY(catalogue.table(Table::SYM_).line(parts.indexOf(u"152600")).isEmpty());
    // The table without a break after its last line has the same count.
    QCOMPARE(catalogue.table(Table::SORTTYPE_).line(rows - 1), u"100"_s);

    QCOMPARE(catalogue.table(Table::OUTDATEDPRODUCTS).line(0), u"9001;KOLD-10;compact cylinder"_s);
    // Strings_ET has two lines more than BNN_ID, and NodeNames has 28 lines for each tree node.
    QCOMPARE(catalogue.table(Table::Strings_ET).count(), catalogue.table(Table::BNN_ID).count() + 2);
    QCOMPARE(catalogue.table(Table::NodeNames).count(), catalogue.table(Table::TREENODES_).count() * 28);
}

// Activation works without creation first. The last five start codes are appended, fixed codes;
// indexOf(u"ks") finds "KS" at size minus 3, so the lookup ignores case.
void TestCatalogue::activation_appendsFixedCodes()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadActivationTables());
    const QStringList twoLine = catalogue.table(Table::ZweiZeiligerIDCode).toStringList();
    QCOMPARE(twoLine, (QStringList{u"536256"_s, u"197330"_s, u"547965"_s}));
    const QStringList starts = catalogue.table(Table::LBStartIDCode).toStringList();
    QCOMPARE(starts.mid(starts.size() - 5), (QStringList{u"HM"_s, u"KM"_s, u"KS"_s, u"FE"_s, u"EA"_s}));
    QCOMPARE(catalogue.table(Table::LBStartIDCode).indexOf(u"ks"), starts.size() - 3);
}

// Entry 0 of lengthInfo is the header row; 559311 is the only product entry, and 8100554 has none.
// Once the list is built, its four source tables are unloaded and read as empty.
void TestCatalogue::lengthInfo_includesHeaderAndFreesTemporaries()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadActivationTables());
    const TXLengthInfoList &list = catalogue.lengthInfo();
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0].partNo, u"PARTNO_"_s);
    QCOMPARE(list[0].minimum, u"VALMIN_"_s);

    const TXLengthInfo *info = findLengthInfo(list, u"559311");
    QVERIFY(info);
    QCOMPARE(info->minimum, u"10.5"_s);
    QCOMPARE(info->maximum, u"2000"_s);
    QCOMPARE(info->unit, u"mm"_s);
    QVERIFY(!findLengthInfo(list, u"8100554"));

    for (const Table temporary : {Table::X_PARTNO, Table::VALMIN, Table::VALMAX, Table::UNITID}) {
        QVERIFY(!catalogue.isLoaded(temporary));
        QCOMPARE(catalogue.table(temporary).count(), 0);
    }
}

// PRICEUSERS can be searched after activation, and releasePriceUsers leaves it with no lines.
void TestCatalogue::priceUsers_releasedAfterStartup()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadActivationTables());
    QCOMPARE(catalogue.table(Table::PRICEUSERS).indexOf(u"xyz"), 1);
    catalogue.releasePriceUsers();
    QCOMPARE(catalogue.table(Table::PRICEUSERS).count(), 0);
}

void TestCatalogue::coreRangeHeader_isDataThatMatchesNoProduct()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadCreateTables());
    QVERIFY(catalogue.loadActivationTables());
    QCOMPARE(catalogue.table(Table::LFP_NAM).indexOf(u"MATNR"), 0);
    QCOMPARE(catalogue.table(Table::PARTNO_).indexOf(u"MATNR"), -1);
}

// Creation succeeds without NodeNames, but activation fails, and errorString must name the missing
// table.
void TestCatalogue::missingTable_failsNamingIt()
{
    Catalogue catalogue(TestSupport::withoutTable(TestSupport::fixtureCatalogue(), u"NodeNames"));
    QVERIFY(catalogue.loadCreateTables());
    QVERIFY(!catalogue.loadActivationTables());
    QVERIFY2(catalogue.errorString().contains(u"NodeNames"), qPrintable(catalogue.errorString()));
}

// tableByName ignores case and gives nothing for names outside the declared list. Such a table can
// still be read from the source through optionalTable, also ignoring case, and a name the source
// lacks gives nothing.
void TestCatalogue::tableNames_matchWithoutCase()
{
    QCOMPARE(Catalogue::tableByName(u"partno_eu"), std::optional(Table::PARTNO_EU));
    QCOMPARE(Catalogue::tableByName(u"NODENAMES"), std::optional(Table::NodeNames));
    QVERIFY(!Catalogue::tableByName(u"PRODUCTFILTER1"));

    TableSource source;
    source.addBytes(u"ProductFilter1"_s, "8100554\r\n");
    QVERIFY(source.contains(u"PRODUCTFILTER1"));
    const Catalogue catalogue(source);
    const std::optional<ResourceTable> filter = catalogue.optionalTable(u"productfilter1");
    QVERIFY(filter);
    QCOMPARE(filter->line(0), u"8100554"_s);
    QVERIFY(!catalogue.optionalTable(u"PRODUCTFILTER2"));
}

// The message names the first declared table absent from the fixture folder.
void TestCatalogue::fixtureFolder_holdsEveryTable()
{
    const TableSource source = TestSupport::fixtureCatalogue();
    for (const Catalogue::TableInfo &info : Catalogue::tables())
        QVERIFY2(source.contains(QStringView(info.name)), qPrintable(QString::fromUtf16(info.name)));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
