// The pieces of the online lookups that need no service: how typed codes are
// split and measured, what is sent and what is read from the answers.
#include "catalogue/ResourceTable.h"
#include "search/OnlineLookups.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each slot calls one static IdentificationCodes function on hand-made input, with no service or
// window involved.
class TestIdentificationCodes : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void lengthOf_data();
    void lengthOf();
    void orderCodeBody_escapesTypedText();
    void parseOrderCode();
    void parseProductKey_data();
    void parseProductKey();
    void parseOrderNumber();
    void mayLookUp();
};

void TestIdentificationCodes::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part1");
    QTest::addColumn<QString>("part2");
    // The whole text is trimmed, and a text with no separator gives an empty second part.
    QTest::newRow("one part") << u" 10P-564212-42-MP "_s << u"10P-564212-42-MP"_s << QString();
    // A tab wins over a bar or semicolon: the text splits at the tab, and those signs stay in the
    // parts.
    QTest::newRow("tab first") << u"A|B\tC;D"_s << u"A|B"_s << u"C;D"_s;
    QTest::newRow("two lines") << u"10P-1-2\r\n+PRS"_s << u"10P-1-2"_s << u"+PRS"_s;
    // Line breaks come first; empty lines between are skipped, so the next non-empty line becomes
    // the second part and later lines are dropped.
    QTest::newRow("empty second line: the third") << u"10P-1-2\r\n\r\n+PRS\r\nrest"_s << u"10P-1-2"_s << u"+PRS"_s;
    QTest::newRow("LF line ends") << u"10P-1-2\n\n+PRS\nrest"_s << u"10P-1-2"_s << u"+PRS"_s;
    QTest::newRow("CR line ends") << u"10P-1-2\r+PRS"_s << u"10P-1-2"_s << u"+PRS"_s;
    // A line of blanks only counts as empty too.
    QTest::newRow("blank second line: the third") << u"10P-1-2\r\n  \r\n+PRS"_s << u"10P-1-2"_s << u"+PRS"_s;
    // A bar wins over a semicolon when both appear.
    QTest::newRow("bar before semicolon") << u"A ; B | C"_s << u"A ; B"_s << u"C"_s;
    QTest::newRow("semicolon") << u"A ;B"_s << u"A"_s << u"B"_s;
    QTest::newRow("parts are trimmed") << u"A \t B "_s << u"A"_s << u"B"_s;
}

void TestIdentificationCodes::split()
{
    QFETCH(QString, text);
    QFETCH(QString, part1);
    QFETCH(QString, part2);
    const auto [first, second] = IdentificationCodes::split(text);
    QCOMPARE(first, part1);
    QCOMPARE(second, part2);
}

void TestIdentificationCodes::lengthOf_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("length");
    // When the second dash-separated field is a whole number, the length is the third field;
    // otherwise it is the fourth.
    QTest::newRow("field 2 an integer: field 3") << u"DSBC-32-125-PPVA"_s << u"125"_s;
    QTest::newRow("field 2 a word: field 4") << u"DSBC-AB-X-250-PPVA"_s << u"250"_s;
    // A chosen field that is not a whole number, decimals included, or too few fields give an
    // empty length.
    QTest::newRow("field 3 not an integer") << u"DSBC-32-PPVA-10"_s << QString();
    QTest::newRow("decimal length is no integer") << u"DSBC-32-12.5"_s << QString();
    QTest::newRow("too few fields") << u"DSBC"_s << QString();
}

void TestIdentificationCodes::lengthOf()
{
    QFETCH(QString, code);
    QFETCH(QString, length);
    QCOMPARE(IdentificationCodes::lengthOf(code), length);
}

void TestIdentificationCodes::orderCodeBody_escapesTypedText()
{
    // The exact envelope pins the element names and order sent to the service.
    QCOMPARE(IdentificationCodes::orderCodeBody(u"10P-1-2"_s, u"+PRS"_s),
             "<Envelope><Request><Value>Materials</Value><Value>Characteristics</Value><Value>Ordercode</Value>"
             "</Request><Data><Ordercode><Part1>10P-1-2</Part1><Part2>+PRS</Part2></Ordercode></Data><Message/>"
             "</Envelope>"_ba);
    // A typed "&" or "<" stays text: it cannot open an element or end the part.
    const QByteArray body = IdentificationCodes::orderCodeBody(u"A&B</Part1><X>"_s, u"\"ü\""_s);
    // Markup signs become entities, so typed text cannot close Part1 early.
    QVERIFY(body.contains("<Part1>A&amp;B&lt;/Part1&gt;&lt;X&gt;</Part1>"));
    // Quotes become entities and non-ASCII text is sent as its UTF-8 bytes.
    QVERIFY(body.contains("<Part2>&quot;\xC3\xBC&quot;</Part2>"));
}

void TestIdentificationCodes::parseOrderCode()
{
    // Optimal and Variant arrive padded with leading zeros, which are stripped.
    const auto answer = IdentificationCodes::parseOrderCode(
        u"<Envelope><Data><Materials><Optimal>000000000000564212</Optimal><Variant>0000000000000000</Variant>"
        "</Materials><Ordercode><Part1>10P-564212-42-MP</Part1><Part2>+PRS</Part2></Ordercode></Data></Envelope>"_s);
    QVERIFY(!answer.error);
    QCOMPARE(answer.optimal, u"564212"_s);
    QCOMPARE(answer.variant, u"0"_s); // the last character always stays
    QCOMPARE(answer.part1, u"10P-564212-42-MP"_s);
    QCOMPARE(answer.part2, u"+PRS"_s);
    // A Message of type ERROR sets the error flag and leaves the values empty.
    const auto error = IdentificationCodes::parseOrderCode(u"<Envelope><Message><Type>ERROR</Type></Message></Envelope>"_s);
    QVERIFY(error.error);
    QVERIFY(error.optimal.isEmpty());
}

void TestIdentificationCodes::parseProductKey_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    // head and tail wrap the ROWDATA and input key elements in the nesting the parser expects.
    const QString head = u"<?xml version=\"1.0\"?>\r\n<xQVR:Document xmlns:xQVR=\"urn:x\"><xQVR:ApplicationParameter>"
                         "<xQVRDocument>\r\n<xQVRDataset Name=\"Parts\"><DATAPACKET><ROWDATA>"_s;
    const QString tail = u"</xQVRDocument></xQVR:ApplicationParameter></xQVR:Document>"_s;
    // Line breaks and apostrophes are taken out before the answer is read.
    QTest::newRow("known") << head + u"<ROW PARTNO_=\"564212\"/></ROWDATA></DATAPACKET></xQVRDataset>"
                                     "<Main_InputProductKey Value=\"10P-564212-\r\n42-MP\"/><Main_Input2ProductKey Value=\"+PRS'\"/>"_s + tail
                           << true << u"10P-564212-42-MP"_s << u"+PRS"_s;
    // No ROW inside ROWDATA means unknown, and both edit ids stay empty.
    QTest::newRow("unknown") << head + u"</ROWDATA></DATAPACKET></xQVRDataset><Main_InputProductKey Value=\"\"/>"_s + tail
                             << false << QString() << QString();
    // Text that is not XML gives the same result as an unknown key, with no separate error.
    QTest::newRow("not XML") << u"<html>busy"_s << false << QString() << QString();
}

void TestIdentificationCodes::parseProductKey()
{
    QFETCH(QString, answer);
    QFETCH(bool, known);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    const auto result = IdentificationCodes::parseProductKey(answer);
    QCOMPARE(result.known, known);
    QCOMPARE(result.editId1, edit1);
    QCOMPARE(result.editId2, edit2);
}

void TestIdentificationCodes::parseOrderNumber()
{
    const QString root = u"<xQVR:Document xmlns:xQVR=\"urn:x\"><xQVR:ApplicationParameter><xQVRDocument>"_s;
    const QString end = u"</xQVRDocument></xQVR:ApplicationParameter></xQVR:Document>"_s;
    // A validity of 1 returns the PartNo value.
    QCOMPARE(IdentificationCodes::parseOrderNumber(root + u"<OrderIdValid Value=\"1\"/><PartNo Value=\"564212\"/>"_s + end),
             u"564212"_s);
    QCOMPARE(IdentificationCodes::parseOrderNumber(root + u"<OrderIdValid Value=\"0\"/><PartNo Value=\"564212\"/>"_s + end),
             QString());
    // Only "0" rejects: an answer without a validity names its part number too.
    QCOMPARE(IdentificationCodes::parseOrderNumber(root + u"<PartNo Value=\"564212\"/>"_s + end), u"564212"_s);
    // Text that cannot be read yields an empty part number.
    QCOMPARE(IdentificationCodes::parseOrderNumber(u"garbage"_s), QString());
}

void TestIdentificationCodes::mayLookUp()
{
    // The start codes here are 10 and VT, given as the lines after LBStartIDCode.
    const ResourceTable startCodes = ResourceTable::fromLines({u"LBStartIDCode"_s, u"10"_s, u"VT"_s});
    QVERIFY(IdentificationCodes::mayLookUp(u"10P-564212"_s, startCodes, true));
    QVERIFY(IdentificationCodes::mayLookUp(u"vtug-10"_s, startCodes, true)); // letter case does not matter
    // A code whose start matches no entry is refused.
    QVERIFY(!IdentificationCodes::mayLookUp(u"11P-564212"_s, startCodes, true));
    QVERIFY(!IdentificationCodes::mayLookUp(u"10P-564212"_s, startCodes, false)); // offline at start
    // "1" is only the start of code 10, which is not enough to allow a lookup.
    QVERIFY(!IdentificationCodes::mayLookUp(u"1"_s, startCodes, true));
}

QTEST_GUILESS_MAIN(TestIdentificationCodes)
#include "tst_identificationcodes.moc"
