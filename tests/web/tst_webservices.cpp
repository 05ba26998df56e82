// The web client against the stand-in service on a free loopback port: every
// kind of answer the program relies on, and every fault the service can stage.
#include "web/WebClient.h"
#include "web/XmlAnswer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// A Qt Test fixture: Qt Test runs initTestCase once before every other slot and cleanupTestCase
// once after them all, so every test shares the one service process, its base address and the one
// client set up there.
class TestWebServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void userAgentIsSent();
    void productKey();
    void orderNumber();
    void orderCode_withDecimalRetryCase();
    void accessories();
    void cadParameters_data();
    void cadParameters();
    void deliveryDate_hasStatusTextOk();
    void sapDeliveryDate();
    void partDocumentsAndKeyFeatures();
    void pictures_data();
    void pictures();
    void versionOnLineFour();
    void anyOtherAddressIsAPage();
    void faults_data();
    void faults();
    void timeout_endsTheWait();
    void closedPort_isNoAnswer();

private:
    // Plain string concatenation. m_base already ends in a slash, so every path handed in here is
    // written without a leading one.
    QUrl url(const QString &pathAndQuery) const { return QUrl(m_base + pathAndQuery); }

    QProcess m_service;
    QString m_base;
    // Created only once the base address is known, and reused by every test so the client's state
    // carries across requests.
    std::unique_ptr<WebClient> m_client;
};

void TestWebServices::initTestCase()
{
    m_service.setProgram(QString::fromUtf8(ZELQUIST_SERVICE));
    // Port 0 lets the service choose a free port; the address it actually took is read back from
    // its first output line.
    m_service.setArguments({u"--port"_s, u"0"_s});
    m_service.start();
    QVERIFY(m_service.waitForStarted(5000));
    // Blocks until the service prints something, so no request is sent before it is listening.
    QVERIFY(m_service.waitForReadyRead(20000));
    const QString line = QString::fromUtf8(m_service.readLine()).trimmed();
    // Accepts only a loopback address with a numeric port and a trailing slash; any other first
    // line fails the setup and shows that line as the message.
    const QRegularExpressionMatch match = QRegularExpression(u"^listening on (http://127\\.0\\.0\\.1:\\d+/)$"_s).match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    m_base = match.captured(1);
    // The user agent passed here is the exact text userAgentIsSent expects the service to echo
    // back. The second argument is the client's default limit, which timeout_endsTheWait overrides
    // per request.
    m_client = std::make_unique<WebClient>(u"Zelquist2026.[ENG];0A1B2C3D"_s, 5s);
}

void TestWebServices::cleanupTestCase()
{
    // Kill, then wait, so the process has ended before the test binary exits.
    m_service.kill();
    m_service.waitForFinished(5000);
}

void TestWebServices::userAgentIsSent()
{
    // The service answers this path with the request's User-Agent header, so the comparison checks
    // what actually went over the wire.
    const WebResponse response = m_client->get(url(u"zq/headers"_s));
    QVERIFY(response.ok());
    QCOMPARE(response.text().trimmed(), u"User-Agent: Zelquist2026.[ENG];0A1B2C3D"_s);
}

void TestWebServices::productKey()
{
    const QString base = u"spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml?item1="_s;
    const QString root = u"xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/"_s;
    // Keys the service knows answer with a part number or a code; the others with an empty row.
    int known = 0;
    // Five keys are tried, and the final check needs at least one known and at least one unknown
    // among them, so both answer shapes are exercised.
    for (const QString &key : {u"B7K2M9QX4TK"_s, u"00000000000"_s, u"ZZZZZZZZZZ0"_s, u"3BK7XH2M9QY"_s, u"XXXXXXXXXXX"_s}) {
        const WebResponse response = m_client->get(url(base + key));
        QVERIFY(response.ok());
        // CRLF pairs and apostrophes are stripped before parsing.
        const XmlAnswer answer = XmlAnswer::parse(response.text().remove(u"\r\n"_s).remove(u'\''));
        QVERIFY(answer.isValid());
        const QString partNo = answer.textAt(root + u"xQVRDataset[@Name=\"Parts\"]/DATAPACKET/ROWDATA/ROW/@PARTNO_"_s);
        const QString first = answer.textAt(root + u"Main_InputProductKey/@Value"_s);
        // For each key, the part number and the echoed input value are either both present or both
        // empty.
        QCOMPARE(partNo.isEmpty(), first.isEmpty());
        known += !partNo.isEmpty();
    }
    QVERIFY(known > 0 && known < 5);
}

void TestWebServices::orderNumber()
{
    const QString root = u"/xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/"_s;
    const XmlAnswer known = XmlAnswer::parse(m_client->get(url(u"cat/de_de/xqvr.asp?xR=QVR3DatOrderId&orderId=C4711001-2"_s)).text());
    QCOMPARE(known.textAt(root + u"OrderIdValid/@Value"_s), u"1"_s);
    QVERIFY(!known.textAt(root + u"PartNo/@Value"_s).isEmpty());
    const XmlAnswer unknown = XmlAnswer::parse(m_client->get(url(u"cat/de_de/xqvr.asp?xR=QVR3DatOrderId&orderId=C3"_s)).text());
    QCOMPARE(unknown.textAt(root + u"OrderIdValid/@Value"_s), u"0"_s);
    QVERIFY(unknown.textAt(root + u"PartNo/@Value"_s).isEmpty());
}

void TestWebServices::orderCode_withDecimalRetryCase()
{
    // part1 is spliced into the XML body unescaped, which lets the last case send characters that
    // break the markup.
    const auto ask = [this](const QString &part1) {
        const QByteArray body = "<Envelope><Request><Value>Materials</Value><Value>Characteristics</Value><Value>Ordercode</Value>"
                                "</Request><Data><Ordercode><Part1>" + part1.toUtf8() + "</Part1><Part2>+PRS</Part2></Ordercode></Data><Message/></Envelope>";
        return m_client->post(url(u"cfp/NorixMIS/NorixMIS"_s), body, "text/xml").text();
    };
    const QString valid = ask(u"10p-564212-11-MP"_s);
    QVERIFY(!valid.contains(u"ERROR"));
    // The bare number is zero-padded to eighteen digits: 564212 has six digits, so twelve zeros
    // come first.
    QVERIFY(valid.contains(u"<Optimal>000000000000564212</Optimal>"));
    // Sent in lower case as "10p", the code comes back upper-cased as "10P".
    QVERIFY(valid.contains(u"<Part1>10P-564212-11-MP</Part1>"));
    // A decimal point fails; the same code with a comma passes.
    QVERIFY(ask(u"10P-564212-2.5-MP"_s).contains(u"ERROR"));
    QVERIFY(!ask(u"10P-564212-2,5-MP"_s).contains(u"ERROR"));
    QVERIFY(ask(u"10P-8100554-11-MP"_s).contains(u"ERROR")); // not a configurable product
    QVERIFY(!ask(u"<&\""_s).contains(u"Optimal>"));
}

void TestWebServices::accessories()
{
    // Products with accessories in the catalogue get groups; the others an empty document.
    const QString groups = u"/xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/g"_s;
    int withAccessories = 0;
    // "0" stands for a product with no accessories. Such answers still parse, but have no groups
    // and are skipped.
    for (const QString &partNo : {u"8100554"_s, u"536256"_s, u"564212"_s, u"197330"_s, u"547965"_s, u"0"_s}) {
        const XmlAnswer answer = XmlAnswer::parse(m_client->get(url(
            u"cat/xqvr/xQVR.asp?xR=QVR3DatAccessoriesV1&xU=Ravuzedaz&xP=Ravuzedaz&xL=engb&PartNo="_s + partNo + u"&format=X"_s)).text());
        QVERIFY(answer.isValid());
        if (answer.textsAt(groups).isEmpty())
            continue;
        ++withAccessories;
        // Every product that has accessories must show the same three top-level groups and, nested
        // beneath them, the same two subgroups.
        QCOMPARE(answer.textsAt(groups + u"/n"_s), (QStringList{u"Mounting"_s, u"Fittings"_s, u"Recommended accessories"_s}));
        QCOMPARE(answer.textsAt(groups + u"/g/n"_s), (QStringList{u"Sensors"_s, u"Cables"_s}));
        // Accessories listed directly under a group and those under a nested subgroup are counted
        // together, six in all.
        const QStringList parts = answer.textsAt(groups + u"/p/pn"_s) + answer.textsAt(groups + u"/g/p/pn"_s);
        QCOMPARE(parts.size(), 6);
        for (const QString &accessory : parts)
            QVERIFY(QRegularExpression(u"^[0-9]{4,7}$"_s).match(accessory).hasMatch());
    }
    QVERIFY(withAccessories > 0);
}

void TestWebServices::cadParameters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("configured");
    // %2B is the encoded plus sign, so IDCODE2 reaches the service as "+PRS".
    QTest::newRow("valid code") << u"IDCODE1=10P-564212-11-MP&IDCODE2=%2BPRS&PartNo=564212"_s << u"564212"_s << true;
    // The named part follows the code (8073655), not the PartNo parameter (564212).
    QTest::newRow("code of another product") << u"IDCODE1=10P-8073655-11-MP&IDCODE2=&PartNo=564212"_s << u"8073655"_s << true;
    // A code that configures nothing names no part.
    QTest::newRow("not configured") << u"IDCODE1=XYZ&IDCODE2=&PartNo=564212"_s << QString() << false;
    QTest::newRow("ordinary product") << u"IDCODE1=&IDCODE2=&PartNo=8100554"_s << u"8100554"_s << true;
}

void TestWebServices::cadParameters()
{
    QFETCH(QString, query);
    QFETCH(QString, partNo);
    QFETCH(bool, configured);
    const XmlAnswer answer = XmlAnswer::parse(
        m_client->get(url(u"cat/xqvr/xqvr.asp?xR=QVR3WebCadenasV2&uY=Rogcggv&tC=Gbczjop&"_s + query + u"&XMLOnly=X"_s)).text());
    const QString root = u"/xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/"_s;
    QCOMPARE(answer.textAt(root + u"PartNo/@Value"_s), partNo);
    QCOMPARE(!answer.textAt(root + u"CADIsConfigured"_s).isEmpty(), configured);
    QCOMPARE(!answer.textAt(root + u"CADParameters"_s).isEmpty(), configured);
    if (configured)
        QVERIFY(answer.textAt(root + u"CADParameters"_s).contains(u"&M_PARTNO="_s + partNo));
}

void TestWebServices::deliveryDate_hasStatusTextOk()
{
    const WebResponse response = m_client->get(
        url(u"cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&xU=GUESTENGB&xP=GUESTENGB&xL=engb&PartNoList=8100554&QuantityList=1&IDCODE1List=&IDCODE2List="_s));
    QCOMPARE(response.statusText, u"OK"_s);
    const QString body = response.text();
    const qsizetype at = body.indexOf(u"deliv_DATE");
    QVERIFY(at >= 0);
    bool ok = false;
    // Skips the ten characters of the key and three more, then reads ten characters as a number. A
    // non-numeric slice fails ok, and the lower bound rules out zero or a short value.
    const qint64 seconds = body.mid(at + 13, 10).toLongLong(&ok);
    QVERIFY(ok);
    QVERIFY(seconds > 1'700'000'000);
    // Part "0", sent without user or language parameters, must not get an "OK" status text.
    const WebResponse unknown = m_client->get(url(u"cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&PartNoList=0&QuantityList=1"_s));
    QVERIFY(unknown.statusText != u"OK");
}

void TestWebServices::sapDeliveryDate()
{
    const QByteArray body = R"({"Y_02VSI_EM_DELIVERYDATE_DATA": {"importparam": {"idcode2": "","idcode1": "","country": "DE","customer": "4711","req_QTY":5,"shop_MAPUSER": "","material": "8100554"}}})";
    const WebResponse response = m_client->post(QUrl(m_base + u"ebiz/json/gen/DE"_s), body, "application/json");
    QVERIFY(response.ok());
    // A missing outputparam becomes an empty object, so the checks below fail instead of crashing.
    const QJsonObject output = QJsonDocument::fromJson(response.body).object().value(u"outputparam").toObject();
    QVERIFY(output.value(u"net_PRICE").isDouble() && output.value(u"net_PRICE").toDouble() > 0);
    QCOMPARE(output.value(u"currency").toString(), u"EUR"_s);
    QVERIFY(output.value(u"deliv_DATE").isDouble());
}

void TestWebServices::partDocumentsAndKeyFeatures()
{
    const XmlAnswer documents = XmlAnswer::parse(m_client->get(
        url(u"cat/en-gb_gb/QVR3DatPartInfo.asp?xml=<query><defaults PD=\"X\" /><parts><part no=\"8100554\"/></parts></query>&lang=engb"_s)).text());
    // Only documents whose lngid is engb are taken. The comparison demands exactly one, which
    // makes names.first() below valid, since QCOMPARE leaves the test on failure.
    const QStringList names = documents.textsAt(u"/xQVR:Document/response/parts/part/docs/doc[@lngid=\"engb\"]/@name"_s);
    QCOMPARE(names, QStringList{u"pdf/8100554_engb.pdf"_s});
    const WebResponse pdf = m_client->get(url(u"cat/en-gb_gb/"_s + names.first()));
    // Trailing whitespace is trimmed before the end marker is checked, so a final newline does not
    // fail a complete PDF.
    QVERIFY(pdf.ok() && pdf.body.startsWith("%PDF-") && pdf.body.trimmed().endsWith("%%EOF"));

    const XmlAnswer features = XmlAnswer::parse(
        m_client->get(url(u"cat/en-gb_gb/QVR3DatTopFeatures.asp?lang=en-gb_gb&parts=8100554"_s)).text());
    QCOMPARE(features.textAt(u"topFeatures/p/n/f[@no=\"1\"]/n"_s), u"Series"_s);
    QCOMPARE(features.textAt(u"topFeatures/p/n/f[@no=\"1\"]/v"_s), u"KGTZ"_s);
    QCOMPARE(features.textAt(u"topFeatures/p/n/f[@no=\"3\"]/v"_s), u"10 mm"_s);
}

void TestWebServices::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    // The product picture and the thumbnail share one file name and differ only by folder.
    QTest::newRow("product picture") << u"cat/xqvr/data/SI1/1B0918BB208A839143B5B256DAD31910.png"_s << QByteArray("png");
    QTest::newRow("thumbnail") << u"cat/xqvr/data/SI0/1B0918BB208A839143B5B256DAD31910.png"_s << QByteArray("png");
    QTest::newRow("symbol") << u"cat/xqvr/data/SYM/00997986.png"_s << QByteArray("png");
    QTest::newRow("symbol, large") << u"cat/xqvr/data/SY1/00997986.png"_s << QByteArray("png");
    QTest::newRow("photo") << u"cat/xqvr/data/PIC/399AF2F838A560D1E67B44E035BB71D8.jpg"_s << QByteArray("jpg");
    // The folder name is matched without regard to case: "pic" must serve the same photo as "PIC".
    QTest::newRow("photo, lower-case folder") << u"cat/xqvr/data/pic/399AF2F838A560D1E67B44E035BB71D8.jpg"_s << QByteArray("jpg");
}

void TestWebServices::pictures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    const WebResponse response = m_client->get(url(path));
    QVERIFY(response.ok());
    // The format comes from the data row and is passed as a hint to the decoder. A body that does
    // not decode gives a null image.
    const QImage image = QImage::fromData(response.body, format.constData());
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 48);
}

void TestWebServices::versionOnLineFour()
{
    const WebResponse response = m_client->get(url(u"swd/5b2e7c90-4d13-4a8f-b6e2-91c0f3a7d452/version/"_s));
    QVERIFY(response.ok());
    // QList::value returns an empty string when there are fewer than four lines, so a short answer
    // fails the pattern with an empty message rather than crashing.
    QString line = response.text().split(u'\n').value(3);
    // Removing "versionId>", '<', '/' and spaces strips both tags and any indentation, leaving
    // only the element text.
    line.remove(u"versionId>"_s).remove(u'<').remove(u'/').remove(u' ');
    QVERIFY2(QRegularExpression(u"^20\\d\\d\\.\\d\\d$"_s).match(line).hasMatch(), qPrintable(line));
}

void TestWebServices::anyOtherAddressIsAPage()
{
    const WebResponse response = m_client->get(url(u"de/de/a/8100554/?nwacid=0123456789abcdef"_s));
    QVERIFY(response.ok());
    QVERIFY(response.contentType.startsWith("text/html"));
    QVERIFY(response.text().contains(u"/de/de/a/8100554/"));
}

void TestWebServices::faults_data()
{
    QTest::addColumn<QString>("fault");
    // -1 skips the status comparison, for faults where no status line can be relied on.
    QTest::addColumn<int>("status"); // -1: any
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("validXml");
    QTest::newRow("status 500") << u"status500"_s << 500 << false << false;
    // Status 200 with a broken body: ok() is still true while parsing fails, so ok() reflects the
    // transport and status rather than the content.
    QTest::newRow("malformed XML") << u"malformed"_s << 200 << true << false;
    QTest::newRow("truncated body") << u"truncate"_s << -1 << false << false;
    QTest::newRow("connection dropped") << u"drop"_s << -1 << false << false;
}

void TestWebServices::faults()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(bool, ok);
    QFETCH(bool, validXml);
    // zq_fault asks the service to stage the named fault on this one request.
    const WebResponse response = m_client->get(url(u"cat/de_de/xqvr.asp?xR=QVR3DatOrderId&orderId=C4711001&zq_fault="_s + fault));
    if (status >= 0)
        QCOMPARE(response.status, status);
    QCOMPARE(response.ok(), ok);
    QCOMPARE(XmlAnswer::parse(response.text()).isValid(), validXml);
    // The service and the client go on as before.
    QVERIFY(m_client->get(url(u"zq/headers"_s)).ok());
}

void TestWebServices::timeout_endsTheWait()
{
    QElapsedTimer timer;
    timer.start();
    // The service holds the answer for 3000 ms while this request allows only 300 ms. Staying
    // under 2000 ms shows the timeout ended the wait, not the delayed answer.
    const WebResponse response = m_client->get(url(u"anything?zq_delay=3000"_s), 300ms);
    QVERIFY(response.timedOut);
    QVERIFY(!response.ok());
    QCOMPARE(response.status, 0);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

    // The same through the asynchronous call.
    bool done = false;
    WebResponse asyncResponse;
    // The request gets the same 300 ms limit as the blocking call above. The callback writes to
    // locals captured by reference, and the wait below keeps them alive.
    m_client->sendAsync({url(u"anything?zq_delay=3000"_s), "GET", {}, {}, 300ms}, [&](const WebResponse &r) {
        asyncResponse = r;
        done = true;
    });
    // Keeps the event loop running for up to 2000 ms until the callback has set done.
    QTRY_VERIFY_WITH_TIMEOUT(done, 2000);
    QVERIFY(asyncResponse.timedOut);
}

void TestWebServices::closedPort_isNoAnswer()
{
    // A port nothing listens on: an answer without status, no exception, no hang.
    const WebResponse response = m_client->get(QUrl(u"http://127.0.0.1:1/"_s), 2s);
    QCOMPARE(response.status, 0);
    QVERIFY(!response.error.isEmpty());
    QVERIFY(!response.ok());
}

// Creates a non-GUI application object, which gives the event loop used by the asynchronous test.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWebServices)
#include "tst_webservices.moc"
