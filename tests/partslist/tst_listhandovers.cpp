// What the parts list hands to the circuit-diagram program, the CAD basket
// tool and the EPLAN client, byte for byte.
#include "catalogue/ProductRecord.h"
#include "partslist/ListHandovers.h"

#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using Status = ConfigurationService::Result::Status;

// Registers PartsListLine as a metatype so that it can serve as a QTest data column and be read
// back with QFETCH in the data-driven tests below.
Q_DECLARE_METATYPE(PartsListLine)

namespace {

// quantity, part number, type, ID1, ID2, customer part number, stroke, additional information 2
PartsListLine line(const QString &quantity, const QString &partNo, const QString &type,
                   const QString &id1 = {}, const QString &id2 = {}, const QString &customer = {},
                   const QString &stroke = {}, const QString &addInfo2 = {})
{
    // The designation gets a marker text that appears in none of the expected outputs, so a
    // handover that wrote the designation would fail its comparison.
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    l[PartsListLine::Type] = type;
    l[PartsListLine::Designation] = u"not handed over"_s;
    l[PartsListLine::Id1] = id1;
    l[PartsListLine::Id2] = id2;
    l[PartsListLine::CustomerPartNo] = customer;
    l[PartsListLine::Stroke] = stroke;
    l[PartsListLine::AddInfo2] = addInfo2;
    return l;
}

// A result with status Answered. The cadBasketJob rows use an empty configured text to stand for
// the "not configured" answer.
ConfigurationService::Result answered(const QString &configured, const QString &parameters)
{
    ConfigurationService::Result result;
    result.status = Status::Answered;
    result.answer.configured = configured;
    result.answer.parameters = parameters;
    return result;
}

} // namespace

class TestListHandovers : public QObject
{
    Q_OBJECT

private slots:
    void draftixItem_data();
    void draftixItem();
    void draftixFile_wholeFileOfSeveralLines();
    void cadBasketJob_data();
    void cadBasketJob();
    void cadBasketJob_serviceFailure_writesNoJob();
    void eplanPartNos_everyLineInOrder();
};

void TestListHandovers::draftixItem_data()
{
    QTest::addColumn<PartsListLine>("line");
    QTest::addColumn<QByteArray>("item");

    // With no optional codes, the one blank after the type is followed directly by ">".
    QTest::newRow("no codes") << line(u"2"_s, u"536256"_s, u"KRNU-10-25-P-A"_s)
                              << QByteArray(R"(<item quantity="2" part-no="536256" type="KRNU-10-25-P-A" >)");
    // The stroke field and ID1 each begin with a blank, after the blank that follows the type.
    QTest::newRow("stroke in the third field")
        << line(u"1"_s, u"152600"_s, u"ABC-12"_s, u"ABC-12-100-X"_s)
        << QByteArray(
               R"(<item quantity="1" part-no="152600" type="ABC-12"  x-stroke="100" id1="ABC-12-100-X">)");
    // The third dash-separated field of ID1, "0080", is read as a number and written back as 80,
    // so leading zeros are dropped while id1 keeps its text unchanged.
    QTest::newRow("stroke written back in plain decimal form")
        << line(u"1"_s, u"152600"_s, u"ABC"_s, u"ABC-12-0080"_s)
        << QByteArray(R"(<item quantity="1" part-no="152600" type="ABC"  x-stroke="80" id1="ABC-12-0080">)");
    // "1OO" holds letters rather than digits, so no x-stroke attribute is written, but id1 and id2
    // still are.
    QTest::newRow("third field no number")
        << line(u"1"_s, u"152600"_s, u"ABC"_s, u"ABC-12-1OO-X"_s, u"+PRS"_s)
        << QByteArray(R"(<item quantity="1" part-no="152600" type="ABC"  id1="ABC-12-1OO-X" id2="+PRS">)");
    // Without ID1 there is no stroke either; ID2 and the customer part number follow the blank
    // that each attribute brings.
    QTest::newRow("ID2 and customer part number")
        << line(u"3"_s, u"8024299"_s, u"KVTUG"_s, {}, u"B1T"_s, u"C-77"_s)
        << QByteArray(R"(<item quantity="3" part-no="8024299" type="KVTUG"  id2="B1T" cust-part-no="C-77">)");
    // The characters &, <, > and " become entities in every attribute, the quantity included.
    QTest::newRow("markup in every value")
        << line(u"1&2"_s, u"<9>"_s, u"KDV-1/8\"-B"_s, u"A-\"1\"-5&<"_s, u"&"_s, u"C\"<&>"_s)
        << QByteArray(R"(<item quantity="1&amp;2" part-no="&lt;9&gt;" type="KDV-1/8&quot;-B"  )"
                      R"(id1="A-&quot;1&quot;-5&amp;&lt;" id2="&amp;" cust-part-no="C&quot;&lt;&amp;&gt;">)");
    // Non-ASCII characters are written as UTF-8 bytes, which matches the encoding that the prolog
    // declares.
    QTest::newRow("UTF-8") << line(u"1"_s, u"1234"_s, u"KÖ-ß"_s)
                           << QByteArray(
                                  "<item quantity=\"1\" part-no=\"1234\" type=\"K\xc3\x96-\xc3\x9f\" >");
}

void TestListHandovers::draftixItem()
{
    QFETCH(PartsListLine, line);
    QFETCH(QByteArray, item);
    // Each item sits inside a fixed prolog and root element. Lines end in CRLF, and each item is
    // closed by its own </item> line.
    QCOMPARE(ListHandovers::draftixFile({line}),
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<parts-list creator=\"Zelquist\">\r\n" + item +
                 "\r\n</item>\r\n</parts-list>\r\n");
}

void TestListHandovers::draftixFile_wholeFileOfSeveralLines()
{
    // Several lines share one prolog and root, and their items follow in list order.
    QCOMPARE(ListHandovers::draftixFile({line(u"1"_s, u"1"_s, u"A"_s), line(u"2"_s, u"2"_s, u"B"_s)}),
             QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<parts-list creator=\"Zelquist\">\r\n"
                        "<item quantity=\"1\" part-no=\"1\" type=\"A\" >\r\n</item>\r\n"
                        "<item quantity=\"2\" part-no=\"2\" type=\"B\" >\r\n</item>\r\n</parts-list>\r\n"));
}

void TestListHandovers::cadBasketJob_data()
{
    QTest::addColumn<PartsListLine>("line");
    QTest::addColumn<QString>("kind"); // of its catalogue row; "-" for none
    QTest::addColumn<int>(
        "answer"); // the service's: 0 configured with parameters, 1 not configured, 2 refused
    QTest::addColumn<QByteArray>("block");

    // Its kind in the data rows is "X" or "-", never "F", so the service is not asked for it; its
    // stroke column and additional information 2 reach XH and CA.
    const PartsListLine ordinary =
        line(u"4"_s, u"152600"_s, u"DSBC-32"_s, u"DSBC-32-100"_s, u"+PRS"_s, {}, u"100"_s, u"K-9"_s);
    const PartsListLine configurable =
        line(u"1"_s, u"8024299"_s, u"KVTUG"_s, u"KV-8024299-X"_s, u"B1T"_s, {}, u"5"_s);
    // The type goes into both FA and TB, XH takes the stroke column, and CA carries additional
    // information 2 behind the customer_number_cns= prefix.
    QTest::newRow("ordinary line with stroke and add. info 2")
        << ordinary << u"X"_s << 0
        << QByteArray("START:\r\nPN:=152600\r\nO1:=DSBC-32-100\r\nO2:=+PRS\r\nFA:=DSBC-32\r\nTB:=DSBC-32\r\n"
                      "XH:=100\r\nCA:=customer_number_cns=K-9\r\nEND:\r\n");
    // If the lookup finds no row, no block is written, yet the FILETYPE header is still expected.
    QTest::newRow("line without a catalogue row") << ordinary << u"-"_s << 0 << QByteArray();
    // When the line is configured, XH stays empty although the line's stroke is "5", and CA is the
    // service's parameters with the "#x26;" fragment gone.
    QTest::newRow("configurable, configured")
        << configurable << u"F"_s << 0
        << QByteArray("START:\r\nPN:=8024299\r\nO1:=KV-8024299-X\r\nO2:=B1T\r\nFA:=KVTUG\r\nTB:=KVTUG\r\n"
                      "XH:=\r\nCA:=M_PARTNO=8024299&IDCODE1=\"KV\"\r\nEND:\r\n");
    // An empty configured text gives no block and no error.
    QTest::newRow("configurable, not configured") << configurable << u"F"_s << 1 << QByteArray();
    // A refused call gives no block and no error.
    QTest::newRow("configurable, refused") << configurable << u"F"_s << 2 << QByteArray();
    // The tool reads an 8-bit code page.
    QTest::newRow("Latin-1") << line(u"1"_s, u"1234"_s, u"KÖ"_s) << QString() << 0
                             << QByteArray(
                                    "START:\r\nPN:=1234\r\nO1:=\r\nO2:=\r\nFA:=K\xd6\r\nTB:=K\xd6\r\nXH:=\r\n"
                                    "CA:=customer_number_cns=\r\nEND:\r\n");
}

void TestListHandovers::cadBasketJob()
{
    QFETCH(PartsListLine, line);
    QFETCH(QString, kind);
    QFETCH(int, answer);
    QFETCH(QByteArray, block);
    // One catalogue row whose part number is the line's; the lookup returns it unless kind is "-".
    // The Latin-1 row passes a null kind, so the row is found.
    ProductRecord row;
    row.partNo = line[PartsListLine::PartNo];
    row.kind = kind;
    // Each service call is recorded as "id1|id2|partNo", so the test can check which lines asked
    // and with which codes.
    QStringList asked;
    const ListHandovers::CadJob job = ListHandovers::cadBasketJob(
        {line}, [&](const QString &partNo) { return kind != u"-" && partNo == row.partNo ? &row : nullptr; },
        [&](const QString &id1, const QString &id2, const QString &partNo) {
            asked << id1 + u'|' + id2 + u'|' + partNo;
            // Answer 2 yields a Refused status; 0 yields configured "X" with parameters; 1 yields
            // an empty configured text.
            if (answer == 2) {
                ConfigurationService::Result refused;
                refused.status = Status::Refused;
                return refused;
            }
            return answer == 0 ? answered(u"X"_s, u"M_PARTNO=8024299#x26;&IDCODE1=\"KV\""_s)
                               : answered({}, u"M_PARTNO=8024299"_s);
        });
    // No row sets an error, not even the refused or the not-configured one.
    QCOMPARE(job.error, QString());
    // The job starts with the FILETYPE line even when no block follows.
    QCOMPARE(job.bytes, "FILETYPE=ZUDEvevev_Tool_ASCII_File\r\n" + block);
    // Only configurable lines ask the service, with their own codes.
    QCOMPARE(asked, kind == u"F" ? QStringList{u"KV-8024299-X|B1T|8024299"_s} : QStringList());
}

void TestListHandovers::cadBasketJob_serviceFailure_writesNoJob()
{
    // Part number 1 has an empty kind, so it needs no service call; part number 2 has kind "F", so
    // it does.
    ProductRecord plain;
    plain.partNo = u"1"_s;
    ProductRecord configurable;
    configurable.partNo = u"2"_s;
    configurable.kind = u"F"_s;
    // The lookup uses at(), which throws std::out_of_range for any part number other than these
    // two.
    const std::map<QString, const ProductRecord *> rows{{u"1"_s, &plain}, {u"2"_s, &configurable}};
    const ListHandovers::CadJob job = ListHandovers::cadBasketJob(
        {line(u"1"_s, u"1"_s, u"A"_s), line(u"1"_s, u"2"_s, u"B"_s)},
        [&](const QString &partNo) { return rows.at(partNo); },
        [](const QString &, const QString &, const QString &) {
            ConfigurationService::Result failed;
            failed.error = u"Connection refused"_s;
            return failed;
        });
    // One failed call fills the error with the service's text and leaves the bytes empty, so even
    // the plain line's block is not written.
    QCOMPARE(job.error, u"Connection refused"_s);
    QCOMPARE(job.bytes, QByteArray());
}

void TestListHandovers::eplanPartNos_everyLineInOrder()
{
    // Part numbers come back in list order, and an empty list gives an empty list.
    QCOMPARE(
        ListHandovers::eplanPartNos({line(u"1"_s, u"536256"_s, u"A"_s), line(u"1"_s, u"152600"_s, u"B"_s)}),
        (QStringList{u"536256"_s, u"152600"_s}));
    QCOMPARE(ListHandovers::eplanPartNos({}), QStringList());
}

// No widgets are shown here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestListHandovers)
#include "tst_listhandovers.moc"
