#include "partslist/PartsListStream.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
namespace Stream = PartsListStream;

namespace {

QByteArray int32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray str(const QByteArray &utf8)
{
    return int32(qint32(utf8.size())) + utf8;
}

QByteArray widthBytes(const Stream::ColumnWidths &widths)
{
    QByteArray out;
    for (const int width : widths)
        out += int32(width);
    return out;
}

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
    void shortStreams_keepWhatWasRead_data();
    void shortStreams_keepWhatWasRead();
};

void TestPartsListStream::emptyList_isCountAndWidths()
{
    const Stream::ColumnWidths widths = Stream::initialWidths();
    const QByteArray bytes = Stream::write({}, widths);
    QCOMPARE(bytes, int32(0) + widthBytes(widths));
    QCOMPARE(bytes.size(), 4 + 80);
    // Reading it empties the list and leaves the widths as they are.
    const Stream::ReadResult read = Stream::read(bytes);
    QVERIFY(read.lines.empty());
    QVERIFY(!read.widths);
    QVERIFY(read.complete);
}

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
    QCOMPARE(read.lines[1][PartsListLine::LineNo], u"2"_s);
}

void TestPartsListStream::shortStreams_keepWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("widths");

    const QByteArray one = Stream::write({line(u"2"_s, u"1234"_s)}, Stream::initialWidths());
    const QByteArray record = one.mid(4, one.size() - 4 - 80);
    QTest::newRow("whole") << one << 1 << true << true;
    QTest::newRow("widths cut off") << one.left(one.size() - 3) << 1 << false << false;
    QTest::newRow("more lines counted than there are") << int32(1000000) + record + record << 2 << false << false;
    QTest::newRow("a line cut in its colour") << one.left(4 + record.size() - 2) << 1 << false << false;
    QTest::newRow("negative count") << int32(-5) + record << 0 << true << false;
    QTest::newRow("absurd count, no bytes") << int32(std::numeric_limits<qint32>::max()) << 0 << false << false;
    QTest::newRow("text longer than the stream") << int32(1) + int32(1 << 30) + QByteArray("xyz") << 1 << false << false;
    QTest::newRow("three bytes") << QByteArray("\x01\x00\x00", 3) << 0 << false << false;
    QTest::newRow("nothing") << QByteArray() << 0 << true << false;
    // The quantity "2" behind two byte-order marks (record.mid(5) follows the quantity str("2")).
    const QByteArray marks = "\xEF\xBB\xBF\xEF\xBB\xBF";
    QTest::newRow("a text that starts with byte-order marks")
        << int32(1) + str(marks + '2') + record.mid(5) + widthBytes(Stream::initialWidths()) << 1 << true << true;
}

void TestPartsListStream::shortStreams_keepWhatWasRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(bool, complete);
    QFETCH(bool, widths);
    const Stream::ReadResult read = Stream::read(bytes);
    QCOMPARE(int(read.lines.size()), lines);
    QCOMPARE(read.complete, complete);
    QCOMPARE(read.widths.has_value(), widths);
    QCOMPARE(read.problem.isEmpty(), complete);
    if (lines > 0)
        QCOMPARE(read.lines[0][PartsListLine::LineNo], u"1"_s);
    // Saved again, what was read reads back as it was.
    const Stream::ReadResult again =
        Stream::read(Stream::write(read.lines, read.widths.value_or(Stream::initialWidths())));
    QVERIFY(again.complete);
    QVERIFY(again.lines == read.lines);
}

QTEST_GUILESS_MAIN(TestPartsListStream)
#include "tst_partsliststream.moc"
