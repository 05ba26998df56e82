/*
 * Checks how ProductMatcher picks one row of a ResultList for a typed key, and the row limits of
 * MultiSelectionLimits. Each check rebuilds an eleven-row fixture. select() takes the key, a flag
 * for text coming from outside the search field and a match-code flag. It returns a Match that
 * tests false when nothing was chosen, and otherwise gives the row, the pass that found it and any
 * extracted length. The data-driven cases fix the priority between exact, prefix, compact and
 * length matches. Further checks show the matcher reads the list's current order on each call and
 * passes over accessory child rows.
 */
#include "search/MultiSelection.h"
#include "search/ProductMatcher.h"
#include "search/ResultList.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Pass = ProductMatcher::Pass;

// Each private slot is one check; select_data and select form a data-driven pair that QTest runs
// once per named row.
class TestProductMatcher : public QObject
{
    Q_OBJECT

private slots:
    void select_data();
    void select();
    void answerFollowsListOrder();
    void childRowsAreSkipped();
    void multiSelectionLimits();

private:
    // Returns a new list on every call, so answerFollowsListOrder can sort its copy without
    // changing what the other checks see.
    static ResultList fixture();
};

ResultList TestProductMatcher::fixture()
{
    // In list order; the comments say which cases each row serves.
    const char16_t *const rows[][2] = {
        {u"123456", u"KQS-1/8-6"},               // prefix of 1234... comes first
        {u"1234", u"KQSL-1/8-6"},
        {u"500001", u"KRNU-10-25-P-A"},          // prefix of KRNU, before the exact one
        {u"500002", u"KRNU"},
        {u"500003", u"KPUN-8X1.25-BL"},          // decimal point in the catalogue
        {u"500004", u"KGTZ-GF-10-10-P-A"},
        {u"500005", u"VTRAL-10-H1"},             // never found without its separators
        {u"500006", u"KDGC-25-    -KF-YJ"},       // variable length
        {u"500007", u"123"},                     // a type code that looks like a number
        {u"500008", u""},
        {u"500009", u"K-10"},
    };
    // Rows are appended in array order, and that order is what the matcher walks first to last, so
    // the "comes first" notes on the array rely on it.
    ResultList list;
    for (const auto &row : rows) {
        ProductRecord record;
        record.partNo = QString::fromUtf16(row[0]);
        record.typeCode = QString::fromUtf16(row[1]);
        list.append(record);
    }
    return list;
}

// One row per case; pass is carried as an int and compared as an int in select().
void TestProductMatcher::select_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fromOutside");
    QTest::addColumn<bool>("matchcode");
    // For a null or empty expected part number, select() expects a Match that tests false rather
    // than a row.
    QTest::addColumn<QString>("partNo"); // empty: nothing selected
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("length");

    // 1234 is a prefix of row 0's 123456, which comes earlier, yet the exact part number in row 1
    // wins: an exact part number outranks list order.
    QTest::newRow("part number exact beats earlier prefix") << u"1234"_s << false << false << u"1234"_s << int(Pass::PartNoExact) << QString();
    QTest::newRow("part number prefix") << u"12345"_s << false << false << u"123456"_s << int(Pass::PartNoPrefix) << QString();
    // With fromOutside set no prefix search is done on part numbers, so 12345 matches nothing.
    QTest::newRow("no prefix from outside") << u"12345"_s << true << false << QString() << int(Pass::None) << QString();
    // 123 is also the type code of row 500007, but a numeric key is only compared with part
    // numbers, so nothing is found.
    QTest::newRow("numbers never search type codes") << u"123"_s << true << false << QString() << int(Pass::None) << QString();
    // For type codes list order decides: KRNU-10-25-P-A (row 2) starts with KRNU and comes before
    // the exact KRNU (row 3).
    QTest::newRow("earlier prefix beats later exact") << u"KRNU"_s << false << false << u"500001"_s << int(Pass::TypeCode) << QString();
    // From outside only whole type codes count, so the later exact KRNU is chosen over the earlier
    // prefix.
    QTest::newRow("from outside only exact") << u"KRNU"_s << true << false << u"500002"_s << int(Pass::TypeCode) << QString();
    // krnu-10 is matched without regard to case against KRNU-10-25-P-A.
    QTest::newRow("lower case") << u"krnu-10"_s << false << false << u"500001"_s << int(Pass::TypeCode) << QString();
    // The catalogue writes 1.25; the comma form still finds it by swapping the decimal sign.
    QTest::newRow("decimal comma") << u"KPUN-8X1,25-BL"_s << false << false << u"500003"_s << int(Pass::TypeCode) << QString();
    QTest::newRow("decimal comma from outside") << u"KPUN-8X1,25-BL"_s << true << false << u"500003"_s << int(Pass::TypeCode) << QString();
    // With match code on, KGTZGF10 is compared with the type code stripped of its dashes,
    // KGTZGF1010PA, and matches as a prefix.
    QTest::newRow("match code prefix") << u"KGTZGF10"_s << false << true << u"500004"_s << int(Pass::TypeCode) << QString();
    QTest::newRow("no match code, no prefix") << u"KGTZGF10"_s << false << false << QString() << int(Pass::None) << QString();
    QTest::newRow("match code with separators typed") << u"KGTZ-GF"_s << false << true << QString() << int(Pass::None) << QString();
    // Compact pass: blanks, slash, dot and comma are removed from the key and the dashes from the
    // type code, and both must agree in full.
    QTest::newRow("whole code without separators") << u"kgtz gf 10/10.p,a"_s << false << false << u"500004"_s << int(Pass::Compact) << QString();
    // The fixture marks VTRAL-10-H1 as never found without its separators, so the compact key
    // gives no match.
    QTest::newRow("not for VTRAL") << u"VTRAL10H1"_s << false << false << QString() << int(Pass::None) << QString();
    QTest::newRow("VTRAL as written") << u"VTRAL-10"_s << false << false << u"500005"_s << int(Pass::TypeCode) << QString();
    // KDGC-25-500-KF-YJ fills the blank run in row 500006's type code, so the Length pass chooses
    // that row and returns 500 as the length.
    QTest::newRow("length from outside") << u"KDGC-25-500-KF-YJ"_s << true << false << u"500006"_s << int(Pass::Length) << u"500"_s;
    // The same text typed into the search field gets no length pass and matches nothing.
    QTest::newRow("no length from the search field") << u"KDGC-25-500-KF-YJ"_s << false << false << QString() << int(Pass::None) << QString();
    QTest::newRow("empty key") << QString() << false << false << QString() << int(Pass::None) << QString();
    // Text made only of separators matches nothing, as the empty key does.
    QTest::newRow("only separators") << u"-/"_s << false << false << QString() << int(Pass::None) << QString();
}

void TestProductMatcher::select()
{
    QFETCH(QString, key);
    QFETCH(bool, fromOutside);
    QFETCH(bool, matchcode);
    QFETCH(QString, partNo);
    QFETCH(int, pass);
    QFETCH(QString, length);

    // Each case builds its own list and matcher, so no case depends on another.
    const ResultList list = fixture();
    const ProductMatcher matcher(list);
    const ProductMatcher::Match match = matcher.select(key, fromOutside, matchcode);
    // The row is read only when the Match tests true; otherwise an empty string is compared with
    // the expected part number.
    QCOMPARE(match ? list.record(match.row).partNo : QString(), partNo);
    QCOMPARE(int(match.pass), pass);
    QCOMPARE(match.length, length);
}

void TestProductMatcher::answerFollowsListOrder()
{
    ResultList list = fixture();
    const ProductMatcher matcher(list);
    // K is a prefix of row 0's type code KQS-1/8-6, the first row in list order.
    QCOMPARE(list.record(matcher.select(u"K", false, false).row).partNo, u"123456"_s);
    // The matcher was built before this sort and is not rebuilt, so the changed answers below show
    // it reads the list's order at each select().
    list.sortBy(ResultList::ColumnPartNo, false); // 500009 first
    QCOMPARE(list.record(matcher.select(u"K", false, false).row).partNo, u"500009"_s);
    // In descending part-number order 500002 (KRNU) now comes before 500001 (KRNU-10-25-P-A), so
    // the exact code is reached first.
    QCOMPARE(list.record(matcher.select(u"KRNU", false, false).row).partNo, u"500002"_s);
    // 1 is a prefix of both 123456 and 1234; in descending order 123456 comes first and is chosen.
    QCOMPARE(list.record(matcher.select(u"1", false, false).row).partNo, u"123456"_s);
    list.sortBy(ResultList::ColumnPartNo, true);
    // In ascending order 1234 comes before 123456 and is chosen instead.
    QCOMPARE(list.record(matcher.select(u"1", false, false).row).partNo, u"1234"_s);
}

void TestProductMatcher::childRowsAreSkipped()
{
    ResultList list;
    ProductRecord parent;
    parent.partNo = u"100"_s;
    parent.typeCode = u"PARENT"_s;
    // append returns the row id that appendChild needs to attach a child to this parent.
    const int id = list.append(parent);
    ProductRecord child;
    child.partNo = u"200"_s;
    child.typeCode = u"CHILD"_s;
    child.isAccessoryRow = true;
    list.appendChild(id, child);
    const ProductMatcher matcher(list);
    // The child row matches neither by part number nor by type code, while the parent is still
    // found by the prefix PAR.
    QVERIFY(!matcher.select(u"200", false, false));
    QVERIFY(!matcher.select(u"CHILD", false, false));
    QVERIFY(matcher.select(u"PAR", false, false));
}

void TestProductMatcher::multiSelectionLimits()
{
    // Each limit holds only below its bound: product comparison at 19 rows but not 20, online
    // basket at 99 but not 100, parts list at 4999 but not 5000, and CAD comparison at 2 but not
    // 3.
    const MultiSelectionLimits two = MultiSelectionLimits::forRows(2);
    QVERIFY(two.onlineBasket && two.drawingProgram && two.partsList && two.productComparison && two.cadComparison);
    QVERIFY(!MultiSelectionLimits::forRows(3).cadComparison);
    QVERIFY(MultiSelectionLimits::forRows(19).productComparison);
    QVERIFY(!MultiSelectionLimits::forRows(20).productComparison);
    QVERIFY(MultiSelectionLimits::forRows(99).onlineBasket && !MultiSelectionLimits::forRows(100).onlineBasket);
    QVERIFY(!MultiSelectionLimits::forRows(100).drawingProgram);
    QVERIFY(MultiSelectionLimits::forRows(4999).partsList && !MultiSelectionLimits::forRows(5000).partsList);
}

QTEST_GUILESS_MAIN(TestProductMatcher)
#include "tst_productmatcher.moc"
