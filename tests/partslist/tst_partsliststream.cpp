/*
 * Checks the binary stream of one parts list byte for byte and how reading copes with damaged
 * input. As the expected bytes show, a stream is a little-endian 32-bit line count, one record per
 * line of length-prefixed UTF-8 texts with a flag byte and a colour text, then twenty 32-bit
 * column widths. Reading returns the lines it got, whether the stream was complete, whether it is
 * a list at all, the widths if taken, and a problem text. Each damaged case is written and read
 * again to show that what was read survives a round trip.
 */
#include "partslist/PartsListStream.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
namespace Stream = PartsListStream;

namespace {

// Four little-endian bytes, the form the stream uses for counts, lengths and widths.
QByteArray int32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// A byte length and then the bytes, with no terminator; str("") is four zero bytes.
QByteArray str(const QByteArray &utf8)
{
    return int32(qint32(utf8.size())) + utf8;
}

// Twenty widths give 80 bytes.
QByteArray widthBytes(const Stream::ColumnWidths &widths)
{
    QByteArray out;
    for (const int width : widths)
        out += int32(width);
    return out;
}

// Rows are white unless a colour is given.
PartsListLine line(const QString &quantity, const QString &partNo, BgrColour colour = RowColours::White)
{
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    l.links.rowColour = colour;
    return l;
}

} // namespace

class TestPartsListStream : public QObject
{
    Q_OBJECT

private slots:
    void emptyList_isCountAndWidths();
    void lineRecord_byteForByte();
    void colourText_data();
    void colourText();
    void readColours_data();
    void readColours();
    void roundTrip_keepsStoredCellsAndRecomputesTheRest();
    void shortStreams_keepWholeLines_data();
    void shortStreams_keepWholeLines();
    void widths_keepEveryColumnInSight_data();
    void widths_keepEveryColumnInSight();
};

// An empty list is a zero count plus the width bytes, 4 + 80 = 84 bytes.
void TestPartsListStream::emptyList_isCountAndWidths()
{
    const Stream::ColumnWidths widths = Stream::initialWidths();
    const QByteArray bytes = Stream::write({}, widths);
    QCOMPARE(bytes, int32(0) + widthBytes(widths));
    QCOMPARE(bytes.size(), 4 + 80);
    // Reading it empties the list and leaves the widths as they are.
    const Stream::ReadResult read = Stream::read(bytes);
    QVERIFY(read.lines.empty());
    // With no lines, the widths are not taken, though the stream is complete.
    QVERIFY(!read.widths);
    QVERIFY(read.complete);
}

// The expected record runs: quantity, the number 20, part number, type, designation, ID1, two
// empty texts, remarks, customer part number, packing unit, link, one flag byte and the colour
// text. Delivery time, AddInfo1 and the line number are not written; "ü" appears as its two UTF-8
// bytes.
void TestPartsListStream::lineRecord_byteForByte()
{
    PartsListLine l = line(u"3"_s, u"536256"_s, 0x00F0F7FF);
    l[PartsListLine::Type] = u"KRNU-10-25-P-A"_s;
    l[PartsListLine::Designation] = u"Gabelkopf für Zylinder"_s;
    l[PartsListLine::Id1] = u"KRNU-10-25-P-A"_s;
    l[PartsListLine::Remarks] = u"urgent"_s;
    l[PartsListLine::DeliveryTime] = u"never stored"_s;
    l[PartsListLine::AddInfo1] = u"never stored either"_s;
    l[PartsListLine::CustomerPartNo] = u"C-1"_s;
    l[PartsListLine::PackingUnit] = u"10"_s;
    l[PartsListLine::LineNo] = u"7"_s;
    l.links = {u"https://example/p"_s, true, 0x00F0F7FF};
    Stream::ColumnWidths widths{};
    widths.fill(33);
    const QByteArray expected = int32(1) + str("3") + int32(20) + str("536256") + str("KRNU-10-25-P-A")
        + str("Gabelkopf f\xC3\xBCr Zylinder") + str("KRNU-10-25-P-A") + str("") + str("") + str("urgent")
        + str("C-1") + str("10") + str("https://example/p") + QByteArray(1, '\x01') + str("$00F0F7FF")
        + widthBytes(widths);
    QCOMPARE(Stream::write({l}, widths), expected);
}

// Some colours are written by name, the others as "$" and eight hex digits; every text parses back
// to the same value.
void TestPartsListStream::colourText_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("white") << 0x00FFFFFFu << u"clWhite"_s;
    QTest::newRow("silver") << 0x00C0C0C0u << u"clSilver"_s;
    QTest::newRow("red is $000000FF's name") << 0x000000FFu << u"clRed"_s;
    QTest::newRow("variable length") << 0x00F0F7FFu << u"$00F0F7FF"_s;
    QTest::newRow("configurable") << 0x00F7FFF0u << u"$00F7FFF0"_s;
}

void TestPartsListStream::colourText()
{
    QFETCH(uint, colour);
    QFETCH(QString, text);
    QCOMPARE(Stream::colourText(colour), text);
    QCOMPARE(Stream::parseColour(text), std::optional<BgrColour>(colour));
}

// Parsing accepts names in any case, "$" hex and decimal text; an unknown name, a bare "$" and an
// empty text give no colour.
void TestPartsListStream::readColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour"); // -1: none
    QTest::newRow("name") << u"clSkyBlue"_s << 0xF0CAA6;
    QTest::newRow("name in other case") << u"CLWHITE"_s << 0xFFFFFF;
    QTest::newRow("dollar form") << u"$00FCF8F2"_s << 0xFCF8F2;
    QTest::newRow("decimal") << u"16777215"_s << 0xFFFFFF;
    QTest::newRow("a desktop colour name") << u"clBtnFace"_s << -1;
    QTest::newRow("bare dollar") << u"$"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestPartsListStream::readColours()
{
    QFETCH(QString, text);
    QFETCH(int, colour);
    const std::optional<BgrColour> parsed = Stream::parseColour(text);
    QCOMPARE(parsed.has_value(), colour >= 0);
    if (parsed)
        QCOMPARE(int(*parsed), colour);
}

// The widths come back because the list has lines. AddInfo2 comes from the lookup, which answers
// only for "536256" and index 2.
void TestPartsListStream::roundTrip_keepsStoredCellsAndRecomputesTheRest()
{
    std::vector<PartsListLine> lines{line(u"1"_s, u"8100554"_s), line(u"12"_s, u"536256"_s, 0x00C0C0C0)};
    lines[0][PartsListLine::Designation] = u"Zylinder mit Dämpfung ÄÖÜß"_s;
    lines[1][PartsListLine::AddInfo2] = u"stale"_s;
    lines[1][PartsListLine::DeliveryTime] = u"tomorrow"_s;
    lines[1][PartsListLine::LineNo] = u"42"_s;
    Stream::ColumnWidths widths = Stream::initialWidths();
    widths[3] = 222;
    const Stream::ReadResult read = Stream::read(Stream::write(lines, widths), [](const QString &partNo, int k) {
        return partNo == u"536256" && k == 2 ? u"fresh"_s : QString();
    });
    QVERIFY(read.complete);
    QCOMPARE(read.widths, std::optional(widths));
    QCOMPARE(read.lines.size(), size_t(2));
    QCOMPARE(read.lines[0][PartsListLine::Designation], u"Zylinder mit Dämpfung ÄÖÜß"_s);
    QCOMPARE(read.lines[1].links.rowColour, BgrColour(0x00C0C0C0));
    // Information comes from the user data, the delivery time is not stored, the line number is the position.
    QCOMPARE(read.lines[1][PartsListLine::AddInfo2], u"fresh"_s);
    QVERIFY(read.lines[1][PartsListLine::DeliveryTime].isEmpty());
    // The stored "42" gives way to the position, 2.
    QCOMPARE(read.lines[1][PartsListLine::LineNo], u"2"_s);
}

// problem holds a text the problem must contain; an empty one matches any problem, including none.
void TestPartsListStream::shortStreams_keepWholeLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("widths");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QString>("problem"); // a part of it

    const QByteArray one = Stream::write({line(u"2"_s, u"1234"_s)}, Stream::initialWidths());
    // The bytes of one line record: the stream minus its 4-byte count and 80 width bytes.
    const QByteArray record = one.mid(4, one.size() - 4 - 80);
    const QByteArray three = int32(3) + record + record + record + widthBytes(Stream::initialWidths());
    QTest::newRow("whole") << one << 1 << true << true << true << QString();
    // Losing three bytes spoils only the widths, so the line is kept.
    QTest::newRow("widths cut off") << one.left(one.size() - 3) << 1 << false << false << true << u"1 of 1 lines"_s;
    // Two whole records under a count of 1000000 and no widths.
    QTest::newRow("more lines counted than there are")
        << int32(1000000) + record + record << 2 << false << false << true << u"2 of 1000000 lines"_s;
    // A cut line is no line: neither an empty one nor one counted as read.
    QTest::newRow("second of three lines cut in its part number")
        << three.left(4 + record.size() + 12) << 1 << false << false << true << u"1 of 3 lines"_s;
    QTest::newRow("third of three lines cut in its colour")
        << three.left(4 + 3 * record.size() - 2) << 2 << false << false << true << u"2 of 3 lines"_s;
    // The second record has a quantity and the number 20, then a part number length of 1 << 30
    // with only three bytes behind it.
    QTest::newRow("a text count running past the end")
        << int32(2) + record + str("7") + int32(20) + int32(1 << 30) + QByteArray("xyz") << 1 << false << false
        << true << u"1 of 2 lines"_s;
    // record.mid(5) skips the original quantity, four length bytes and "2"; the marked text takes
    // its place and the stream still reads as complete.
    QTest::newRow("a text that starts with byte-order marks") // the quantity "2" behind two marks
        << int32(1) + str("\xEF\xBB\xBF\xEF\xBB\xBF" "2") + record.mid(5) + widthBytes(Stream::initialWidths()) << 1
        << true << true << true << QString();

    // No whole line, or no line count that fits: nothing of it is a list.
    QTest::newRow("the only line cut in its colour") << one.left(4 + record.size() - 2) << 0 << false << false << false
                                                     << u"first line"_s;
    QTest::newRow("text longer than the stream")
        << int32(1) + int32(1 << 30) + QByteArray("xyz") << 0 << false << false << false << u"first line"_s;
    // The largest possible count with no bytes after it.
    QTest::newRow("absurd count, no bytes") << int32(std::numeric_limits<qint32>::max()) << 0 << false << false << false
                                            << u"first line"_s;
    QTest::newRow("negative count") << int32(-5) + record << 0 << false << false << false << u"negative"_s;
    // A zero count must be followed by exactly the width bytes; none or one byte extra is refused.
    QTest::newRow("no lines, no widths") << int32(0) << 0 << false << false << false << u"widths"_s;
    QTest::newRow("no lines, widths and more") << int32(0) + widthBytes(Stream::initialWidths()) + "x" << 0 << false
                                               << false << false << u"widths"_s;
    QTest::newRow("text") << QByteArray("Zylinder DSNU-25\r\nGabelkopf\r\n") << 0 << false << false << false
                          << u"first line"_s;
    // Fewer than four bytes cannot hold a line count.
    QTest::newRow("three bytes") << QByteArray("\x01\x00\x00", 3) << 0 << false << false << false << u"line count"_s;
    QTest::newRow("nothing") << QByteArray() << 0 << false << false << false << u"empty"_s;
}

// The problem is empty exactly when the stream is complete; every line kept is "1234", numbered
// from its position.
void TestPartsListStream::shortStreams_keepWholeLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(bool, complete);
    QFETCH(bool, widths);
    QFETCH(bool, isList);
    QFETCH(QString, problem);
    const Stream::ReadResult read = Stream::read(bytes);
    QCOMPARE(int(read.lines.size()), lines);
    QCOMPARE(read.complete, complete);
    QCOMPARE(read.widths.has_value(), widths);
    QCOMPARE(read.isList, isList);
    QCOMPARE(read.problem.isEmpty(), complete);
    QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    for (int n = 0; n < lines; ++n) {
        QCOMPARE(read.lines[size_t(n)][PartsListLine::PartNo], u"1234"_s);
        QCOMPARE(read.lines[size_t(n)][PartsListLine::LineNo], QString::number(n + 1));
    }
    // Saved again, what was read reads back as it was.
    const Stream::ReadResult again =
        Stream::read(Stream::write(read.lines, read.widths.value_or(Stream::initialWidths())));
    QVERIFY(again.complete);
    QVERIFY(again.lines == read.lines);
}

// Columns 1, 2, 4 and 5 are raised to 10 when narrower; the others fall back to their initial
// width below 10 (0 to 96, 6 to 50, 12 to 10), and widths of 10 or more are kept unless absurdly
// large, as 2000000000 returns column 3 to 150.
void TestPartsListStream::widths_keepEveryColumnInSight_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("part number at 0 gets the minimum") << 1 << 0 << 10;
    QTest::newRow("ID1 at 4 gets the minimum") << 4 << 4 << 10;
    QTest::newRow("ID2 negative gets the minimum") << 5 << -20 << 10;
    QTest::newRow("type at the minimum stays") << 2 << 10 << 10;
    QTest::newRow("quantity at 0 gets its initial width") << 0 << 0 << 96;
    QTest::newRow("stroke at 9 gets its initial width") << 6 << 9 << 50;
    QTest::newRow("packing unit negative gets its initial width") << 12 << -1 << 10;
    QTest::newRow("remark at 10 stays") << 7 << 10 << 10;
    QTest::newRow("customer part number at 300 stays") << 11 << 300 << 300;
    QTest::newRow("absurdly wide description gets its initial width") << 3 << 2000000000 << 150;
}

// One column is stored changed, and only that column may differ from the initial widths after
// reading.
void TestPartsListStream::widths_keepEveryColumnInSight()
{
    QFETCH(int, column);
    QFETCH(int, stored);
    QFETCH(int, shown);
    Stream::ColumnWidths widths = Stream::initialWidths();
    widths[size_t(column)] = stored;
    const Stream::ReadResult read = Stream::read(Stream::write({line(u"1"_s, u"1234"_s)}, widths));
    QVERIFY(read.widths);
    widths[size_t(column)] = shown;
    QCOMPARE(*read.widths, widths);
}

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestPartsListStream)
#include "tst_partsliststream.moc"
