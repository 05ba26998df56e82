/*
 * Checks the PartsListEdits functions on in-memory Lines, with no window involved: forcing a typed
 * quantity, merging lines with equal codes, multiplying and rounding to packing units, and moving,
 * sorting and removing rows. Small helpers build lines from part numbers and read back the
 * part-number and quantity columns, so each case compares plain string lists. In the range cases
 * every line carries the same code, so multiply, roundUpToPackingUnits and consolidate run on
 * shared inputs and their counts of lines left unchanged can be compared. A reference scan,
 * plainConsolidate, is run against consolidate on seeded random lists, and both must leave
 * identical lines and counts.
 */
#include "partslist/PartsListEdits.h"

#include "search/QueryText.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PartsListEdits;

namespace {

// Lines named by their part number, with a quantity and codes where a case needs them.
PartsListLine line(const QString &name, const QString &quantity = u"1"_s, const QString &id1 = {},
                   const QString &id2 = {})
{
    // The quantity lives in its own member, while the part number and codes are indexed fields.
    // Codes not given stay empty, and a line with an empty first code never merges.
    PartsListLine l;
    l[PartsListLine::PartNo] = name;
    l.quantity = quantity;
    l[PartsListLine::Id1] = id1;
    l[PartsListLine::Id2] = id2;
    return l;
}

Lines named(const QStringList &names)
{
    Lines lines;
    for (const QString &name : names)
        lines.push_back(line(name));
    return lines;
}

// Reads back part numbers in their current order, which shows where lines moved and which were
// erased.
QStringList names(const Lines &lines)
{
    QStringList out;
    for (const PartsListLine &l : lines)
        out << l[PartsListLine::PartNo];
    return out;
}

// Quantities are read back as text, so values that are no number, such as x, can be compared as
// they stand.
QStringList quantities(const Lines &lines)
{
    QStringList out;
    for (const PartsListLine &l : lines)
        out << l.quantity;
    return out;
}

} // namespace

class TestPartsListEdits : public QObject
{
    Q_OBJECT

private slots:
    void forcedQuantity_data();
    void forcedQuantity();
    void consolidate_mergesEqualCodesWithoutCase();
    void multiplyAndRoundUp();
    void quantities_stayWithinRange_data();
    void quantities_stayWithinRange();
    void consolidate_matchesAPlainScan();
    void moves_data();
    void moves();
    void sortByColumn_numbersThenText();
    void removeRows_selectsTheLineAfter_data();
    void removeRows_selectsTheLineAfter();
};

void TestPartsListEdits::forcedQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("positive") << u"12"_s << u"12"_s;
    // Anything that is not a positive whole number becomes 1 instead of being rejected; the zero
    // and negative rows show that the lower bound is 1.
    QTest::newRow("zero") << u"0"_s << u"1"_s;
    QTest::newRow("negative") << u"-3"_s << u"1"_s;
    QTest::newRow("text") << u"abc"_s << u"1"_s;
    QTest::newRow("empty") << QString() << u"1"_s;
    // Eleven digits overflow a 32-bit int, so this falls back to 1, as text does, instead of
    // wrapping around.
    QTest::newRow("beyond 32 bits") << u"99999999999"_s << u"1"_s;
}

void TestPartsListEdits::forcedQuantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, quantity);
    QCOMPARE(PartsListEdits::forcedQuantity(typed), quantity);
}

void TestPartsListEdits::consolidate_mergesEqualCodesWithoutCase()
{
    // A, C and G share the first code in different case and have no second code. E has the same
    // first code but second code x, and F's quantity is text.
    Lines lines{line(u"A"_s, u"2"_s, u"ab"_s),   line(u"B"_s, u"1"_s),          line(u"C"_s, u"3"_s, u"AB"_s),
                line(u"D"_s, u"4"_s),            line(u"E"_s, u"5"_s, u"ab"_s, u"x"_s), line(u"F"_s, u"x"_s, u"Ab"_s),
                line(u"G"_s, u"7"_s, u"aB"_s)};
    // merged counts the lines folded into another one: C and G go into A, giving 2 + 3 + 7 = 12 on
    // A.
    QCOMPARE(consolidate(lines).merged, 2);
    // Lines without a first code never merge; another second code or a quantity that is no number keeps a line apart.
    QCOMPARE(names(lines), QStringList({u"A"_s, u"B"_s, u"D"_s, u"E"_s, u"F"_s}));
    QCOMPARE(quantities(lines), QStringList({u"12"_s, u"1"_s, u"4"_s, u"5"_s, u"x"_s}));
}

void TestPartsListEdits::multiplyAndRoundUp()
{
    // Each line pairs with the packing unit at the same index. 7 rounds up to 10 with unit 5, 10
    // is already a multiple, units abc and 0 leave 3 and 4 alone, and quantity x is skipped.
    Lines lines{line(u"A"_s, u"7"_s), line(u"B"_s, u"10"_s), line(u"C"_s, u"3"_s), line(u"D"_s, u"x"_s),
                line(u"E"_s, u"4"_s)};
    const QStringList units{u"5"_s, u"5"_s, u"abc"_s, u"5"_s, u"0"_s};
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i][PartsListLine::PackingUnit] = units[qsizetype(i)];
    // Rounding runs first, so multiply sees the rounded 10 on row 0 and yields 30.
    roundUpToPackingUnits(lines);
    QCOMPARE(quantities(lines), QStringList({u"10"_s, u"10"_s, u"3"_s, u"x"_s, u"4"_s}));
    // Only the listed rows change: 10 * 3 = 30 and 3 * 3 = 9, while row 3's text quantity stays x.
    multiply(lines, {0, 2, 3}, 3);
    QCOMPARE(quantities(lines), QStringList({u"30"_s, u"10"_s, u"9"_s, u"x"_s, u"4"_s}));
}

void TestPartsListEdits::quantities_stayWithinRange_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("units"); // packing units
    QTest::addColumn<int>("factor");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("left"); // lines left as they were for the range

    // max is the highest quantity the edits allow; the limit cases below are built from it as
    // text.
    const QString max = QString::number(MaxQuantity);
    const QStringList none;
    // multiply acts on all lines; consolidate sees one code on every line.
    QTest::newRow("times 0 changes nothing") << u"multiply"_s << QStringList{u"3"_s} << none << 0 << QStringList{u"3"_s} << 0;
    // A factor below 1 is a no-op and counts no line as left.
    QTest::newRow("times -3 changes nothing") << u"multiply"_s << QStringList{u"3"_s} << none << -3 << QStringList{u"3"_s} << 0;
    // max * 10 would pass the limit, so that line stays and counts once in left, while 5 becomes
    // 50.
    QTest::newRow("times 10 past the limit") << u"multiply"_s << QStringList{max, u"5"_s} << none << 10
                                             << QStringList{max, u"50"_s} << 1;
    // 1073741823 * 2 = 2147483646 still fits, so nothing is left.
    QTest::newRow("times 2 up to the limit") << u"multiply"_s << QStringList{u"1073741823"_s} << none << 2
                                             << QStringList{u"2147483646"_s} << 0;
    // A negative quantity counts as left even though it was never in range, while text x is
    // neither changed nor counted.
    QTest::newRow("a negative quantity from a file stays") << u"multiply"_s << QStringList{u"-2"_s, u"x"_s} << none << 3
                                                           << QStringList{u"-2"_s, u"x"_s} << 1;
    // max rounded up to unit 10 would pass the limit, so it stays and is counted; 7 rounds up to
    // 10 with unit 5.
    QTest::newRow("round up past the limit") << u"roundUp"_s << QStringList{max, u"7"_s} << QStringList{u"10"_s, u"5"_s} << 0
                                             << QStringList{max, u"10"_s} << 1;
    QTest::newRow("round up to a negative packing unit changes nothing")
        << u"roundUp"_s << QStringList{u"5"_s} << QStringList{u"-2"_s} << 0 << QStringList{u"5"_s} << 0;
    // 2147483646 + 5 is past the limit, so 5 is refused. Then 2147483646 + 1 reaches exactly max
    // and merges, leaving one refused line.
    QTest::newRow("a sum past the limit stays apart") << u"consolidate"_s << QStringList{u"2147483646"_s, u"5"_s, u"1"_s}
                                                      << none << 0 << QStringList{max, u"5"_s} << 1;
    // max refuses both 3 and 4. When the scan reaches 3, it takes 4 and becomes 7; only 3 stays
    // counted, because 4 was removed.
    QTest::newRow("lines kept apart merge among themselves")
        << u"consolidate"_s << QStringList{max, u"3"_s, u"4"_s} << none << 0 << QStringList{max, u"7"_s} << 1;
    // A merge must give at least 1, so 5 and -5, summing to 0, stay as two lines and the later one
    // counts as left.
    QTest::newRow("a sum of 0 stays apart") << u"consolidate"_s << QStringList{u"5"_s, u"-5"_s} << none << 0
                                            << QStringList{u"5"_s, u"-5"_s} << 1;
}

void TestPartsListEdits::quantities_stayWithinRange()
{
    QFETCH(QString, command);
    QFETCH(QStringList, before);
    QFETCH(QStringList, units);
    QFETCH(int, factor);
    QFETCH(QStringList, after);
    QFETCH(int, left);
    Lines lines;
    std::vector<int> all;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // Every line gets the same first code K-1 and an empty second code, so consolidate
        // compares every pair. Part numbers are the row indices.
        lines.push_back(line(QString::number(i), before[i], u"K-1"_s));
        // units.value returns an empty string past the end of the list, so cases with no units
        // give every line an empty packing unit.
        lines.back()[PartsListLine::PackingUnit] = units.value(i);
        all.push_back(int(i));
    }
    int outOfRange = -1;
    if (command == u"multiply")
        outOfRange = multiply(lines, all, factor);
    else if (command == u"roundUp")
        outOfRange = roundUpToPackingUnits(lines);
    else
        outOfRange = consolidate(lines).outOfRange;
    QCOMPARE(quantities(lines), after);
    QCOMPARE(outOfRange, left);
}

// The merge as a plain scan: every later line into the first that takes it.
static Consolidation plainConsolidate(Lines &lines)
{
    Consolidation result;
    // One flag per line marks a later line whose codes matched but whose sum was out of range.
    // Erasing at the same index as lines keeps the flags in step with the lines.
    std::vector<char> refused(lines.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        PartsListLine &first = lines[i];
        if (first[PartsListLine::Id1].isEmpty())
            continue;
        for (size_t j = i + 1; j < lines.size();) {
            const PartsListLine &later = lines[j];
            const bool same = later[PartsListLine::Id1].compare(first[PartsListLine::Id1], Qt::CaseInsensitive) == 0
                && later[PartsListLine::Id2].compare(first[PartsListLine::Id2], Qt::CaseInsensitive) == 0;
            // Parsed again on each step because merges change first.quantity. A text quantity on
            // either side makes the pair neither merge nor count as refused.
            const std::optional<int> a = QueryText::platformInteger(first.quantity);
            const std::optional<int> b = QueryText::platformInteger(later.quantity);
            if (same && a && b) {
                // Summed in 64 bits so two quantities near the int limit cannot overflow before
                // the range check.
                const qint64 sum = qint64(*a) + *b;
                if (sum >= 1 && sum <= MaxQuantity) {
                    first.quantity = QString::number(sum);
                    // The merged line is erased together with its flag, and j is not advanced,
                    // because the next line now sits at j.
                    lines.erase(lines.begin() + qsizetype(j));
                    refused.erase(refused.begin() + qsizetype(j));
                    ++result.merged;
                    continue;
                }
                // A refused line stays in place and can still take later lines when the scan
                // reaches it as first.
                refused[j] = 1;
            }
            ++j;
        }
    }
    // Counts only refused lines still present, so a refused line that was later merged into
    // another is not counted.
    result.outOfRange = int(std::count(refused.begin(), refused.end(), 1));
    return result;
}

void TestPartsListEdits::consolidate_matchesAPlainScan()
{
    // Codes that differ only in case (sharp s, final sigma, the Kelvin sign, a letter beyond the BMP) and some that do not.
    const QStringList codes{u"ab"_s,      u"AB"_s,        u"aB"_s,      u""_s,          u"straße"_s,  u"STRAẞE"_s,
                            u"Σσ"_s,      u"σς"_s,        u"\u212A"_s, u"k"_s,         u"İ"_s,       u"i"_s,
                            u"\U00010400"_s, u"\U00010428"_s, u"ab "_s};
    const QStringList seconds{QString(), u"x"_s, u"X"_s, u"y"_s};
    const QStringList counts{u"1"_s, u"2"_s,         u"7"_s,          u"x"_s, QString(), u"0"_s, u"-4"_s,
                             u"$10"_s, u" 3"_s,      u"1000000000"_s, u"2147483647"_s, u"2147483646"_s};
    // A fixed seed makes every run draw the same 400 lists, so a failing round number can be
    // reproduced.
    QRandomGenerator random(32);
    for (int round = 0; round < 400; ++round) {
        Lines lines;
        // Lists of 0 to 39 lines, so empty and one-line lists are included.
        const int size = int(random.bounded(40));
        for (int i = 0; i < size; ++i) {
            lines.push_back(line(QString::number(i), counts[random.bounded(counts.size())],
                                 codes[random.bounded(codes.size())], seconds[random.bounded(seconds.size())]));
        }
        Lines expected = lines;
        const Consolidation plain = plainConsolidate(expected);
        const Consolidation done = consolidate(lines);
        // Whole lines are compared, so the order, quantities and codes of the lines that remain
        // must all agree.
        QVERIFY2(lines == expected, qPrintable(u"round %1"_s.arg(round)));
        QCOMPARE(done.merged, plain.merged);
        QCOMPARE(done.outOfRange, plain.outOfRange);
    }
}

void TestPartsListEdits::moves_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<std::vector<int>>("after");
    // Lines A B C D E.
    QTest::newRow("up: the first stays") << u"up"_s << std::vector<int>{0} << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
                                         << std::vector<int>{0};
    // The returned rows are the new positions of the selected lines; here they stay 0 and 1 while
    // B and A trade places.
    QTest::newRow("up: first two selected") << u"up"_s << std::vector<int>{0, 1}
                                            << QStringList{u"B"_s, u"A"_s, u"C"_s, u"D"_s, u"E"_s} << std::vector<int>{0, 1};
    // Each of two separated lines moves up by one: B to 0 and D to 2.
    QTest::newRow("up: two apart") << u"up"_s << std::vector<int>{1, 3} << QStringList{u"B"_s, u"A"_s, u"D"_s, u"C"_s, u"E"_s}
                                   << std::vector<int>{0, 2};
    QTest::newRow("down: the last stays") << u"down"_s << std::vector<int>{4}
                                          << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s} << std::vector<int>{4};
    QTest::newRow("down: last two selected") << u"down"_s << std::vector<int>{3, 4}
                                             << QStringList{u"A"_s, u"B"_s, u"C"_s, u"E"_s, u"D"_s} << std::vector<int>{3, 4};
    // The adjacent pair moves down together as D passes over it, leaving B and C at 2 and 3.
    QTest::newRow("down: adjacent") << u"down"_s << std::vector<int>{1, 2}
                                    << QStringList{u"A"_s, u"D"_s, u"B"_s, u"C"_s, u"E"_s} << std::vector<int>{2, 3};
    // The selected lines gather at the top in their old relative order, B before D, and the
    // returned rows are 0 and 1.
    QTest::newRow("first keeps their order") << u"first"_s << std::vector<int>{1, 3}
                                             << QStringList{u"B"_s, u"D"_s, u"A"_s, u"C"_s, u"E"_s} << std::vector<int>{0, 1};
    QTest::newRow("last keeps their order") << u"last"_s << std::vector<int>{0, 2}
                                            << QStringList{u"B"_s, u"D"_s, u"E"_s, u"A"_s, u"C"_s} << std::vector<int>{3, 4};
}

void TestPartsListEdits::moves()
{
    QFETCH(QString, move);
    QFETCH(std::vector<int>, selected);
    QFETCH(QStringList, order);
    QFETCH(std::vector<int>, after);
    Lines lines = named({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
    std::vector<int> rows;
    if (move == u"up")
        rows = moveUp(lines, selected);
    else if (move == u"down")
        rows = moveDown(lines, selected);
    else if (move == u"first")
        rows = moveFirst(lines, selected);
    else
        rows = moveLast(lines, selected);
    QCOMPARE(names(lines), order);
    QCOMPARE(rows, after);
}

void TestPartsListEdits::sortByColumn_numbersThenText()
{
    Lines lines{line(u"A"_s, u"100"_s), line(u"b"_s, u"2"_s), line(u"C"_s, u"10"_s)};
    // Column 0 holds quantities compared as numbers, 2 < 10 < 100, where text order would put 10
    // and 100 before 2; passing true reverses the order.
    sortByColumn(lines, 0, false);
    QCOMPARE(quantities(lines), QStringList({u"2"_s, u"10"_s, u"100"_s}));
    sortByColumn(lines, 0, true);
    QCOMPARE(quantities(lines), QStringList({u"100"_s, u"10"_s, u"2"_s}));
    // The part-number column: text without regard to case when not both are numbers.
    lines.push_back(line(u"a2"_s));
    // Column 1 holds part numbers, none of them numbers here, so a2 falls between A and b, and
    // lower-case b comes before C.
    sortByColumn(lines, 1, false);
    QCOMPARE(names(lines), QStringList({u"A"_s, u"a2"_s, u"b"_s, u"C"_s}));
}

void TestPartsListEdits::removeRows_selectsTheLineAfter_data()
{
    QTest::addColumn<std::vector<int>>("selected");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("select");
    // Removing B and C leaves D, the line after the removed block, at row 1 to be selected.
    QTest::newRow("middle") << std::vector<int>{1, 2} << QStringList{u"A"_s, u"D"_s} << 1;
    // With no line after the removed one, the new last row, 2, is selected.
    QTest::newRow("the last line") << std::vector<int>{3} << QStringList{u"A"_s, u"B"_s, u"C"_s} << 2;
    // An emptied list has nothing to select, so -1 comes back.
    QTest::newRow("all") << std::vector<int>{0, 1, 2, 3} << QStringList{} << -1;
}

void TestPartsListEdits::removeRows_selectsTheLineAfter()
{
    QFETCH(std::vector<int>, selected);
    QFETCH(QStringList, left);
    QFETCH(int, select);
    Lines lines = named({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    QCOMPARE(removeRows(lines, selected), select);
    QCOMPARE(names(lines), left);
}

// Runs without a GUI application, since the edits work only on in-memory lines.
QTEST_GUILESS_MAIN(TestPartsListEdits)
#include "tst_partslistedits.moc"
