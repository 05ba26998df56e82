// The stand-in web service under load and misuse: it runs in tests and
// demonstrations, so it must not be the weak part of either.
#include "TestSupport.h"
#include "product/BasketPage.h"
#include "product/WebLinks.h"
#include "web/WebClient.h"
#include "web/XmlAnswer.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using TestSupport::StandInService;

namespace {

// Path of the service program, read as UTF-8 from a compile-time definition, so every case starts
// the same binary the build produced.
QString serviceProgram()
{
    return QString::fromUtf8(ZELQUIST_SERVICE);
}

// Builds the XML POST body with `part1` placed in the Part1 element as is, without escaping;
// callers pass a pattern such as "10P-%1-25-MP", which the test later fills by `arg`, so part
// number 536256 yields Part1 "10P-536256-25-MP".
QByteArray orderCodeBody(const QString &part1)
{
    return "<Envelope><Request><Value>Materials</Value></Request><Data><Ordercode><Part1>" + part1.toUtf8()
        + "</Part1><Part2></Part2></Ordercode></Data><Message/></Envelope>";
}

} // namespace

// Each case except the argument checks starts its own service process, so no case sees the
// lookups, log or load left by another.
class TestStandInService : public QObject
{
    Q_OBJECT

private slots:
    void concurrentFirstRequests_allAnswered_data();
    void concurrentFirstRequests_allAnswered();
    void badArguments_areRefused_data();
    void badArguments_areRefused();
    void delayedRequests_doNotStallOthers();
    void largeBodies_areRefusedAndTheLogStaysSmall();
    void queryValues_areEscapedInAnswers();
    void basketForm_logsEveryFieldAsSubmitted();
};

// One row per kind of endpoint; `target` and `body` hold "%1" where each client's part number
// goes, and a non-empty body turns the request into a POST with the given content type.
void TestStandInService::concurrentFirstRequests_allAnswered_data()
{
    QTest::addColumn<QString>("target");  // with %1 for a part number
    QTest::addColumn<QByteArray>("body"); // with %1; empty: a GET
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("accessories") << u"cat/de_de/xqvr.asp?xR=QVR3DatAccessoriesV1&PartNo=%1"_s << QByteArray() << QByteArray();
    QTest::newRow("CAD parameters") << u"cat/xqvr/xqvr.asp?xR=QVR3WebCadenasV2&PartNo=%1&IDCODE1=%1&XMLOnly=X"_s
                                    << QByteArray() << QByteArray();
    QTest::newRow("delivery date") << u"cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&PartNoList=%1&QuantityList=1"_s
                                   << QByteArray() << QByteArray();
    QTest::newRow("SAP") << u"ebiz/json/gen/DE"_s << QByteArray("{\"material\":\"%1\"}") << QByteArray("application/json");
    QTest::newRow("order code") << u"cfp/NorixMIS/NorixMIS"_s << orderCodeBody(u"10P-%1-25-MP"_s)
                                << QByteArray("text/xml");
    QTest::newRow("part information")
        << u"cat/en-gb_gb/QVR3DatPartInfo.asp?xml=<query><parts><part no=\"%1\"/></parts></query>"_s << QByteArray()
        << QByteArray();
    QTest::newRow("key features") << u"cat/en-gb_gb/QVR3DatTopFeatures.asp?parts=%1"_s << QByteArray() << QByteArray();
}

void TestStandInService::concurrentFirstRequests_allAnswered()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    // A fresh service each time: the first requests are the ones that build its lookups.
    StandInService service(serviceProgram());
    QVERIFY(!service.base().isEmpty());
    // Five part numbers shared by twenty clients: client i takes kPartNos[i % 5], so each number
    // is asked for four times at once.
    static const char *const kPartNos[] = {"8100554", "536256", "547965", "564212", "532424"};
    constexpr int kClients = 20;
    // One client each, so that no client queues its own requests behind each other.
    std::vector<std::unique_ptr<WebClient>> clients;
    // -1 marks "not answered yet"; each callback stores its response's status at its own index,
    // and the vector outlives the callbacks because the wait below keeps the test in this scope
    // until all have run.
    std::vector<int> statuses(kClients, -1);
    for (int i = 0; i < kClients; ++i) {
        const QString partNo = QString::fromLatin1(kPartNos[i % std::size(kPartNos)]);
        WebRequest request;
        // `arg` replaces every "%1", so the CAD row, which names the part twice, gets the same
        // number in both places.
        request.url = QUrl(service.base() + u'/' + target.arg(partNo));
        if (!body.isEmpty()) {
            request.method = "POST";
            // The body goes through QString only so that `arg` can fill it, then back to UTF-8 for
            // sending.
            request.body = QString::fromUtf8(body).arg(partNo).toUtf8();
            request.headers.append({"Content-Type", contentType});
        }
        clients.push_back(std::make_unique<WebClient>(u"Zelquist test"_s, 20s));
        clients.back()->sendAsync(request, [&statuses, i](const WebResponse &response) { statuses[i] = response.status; });
    }
    // Waits up to 30 s until no status is still -1; a request the service dropped would leave its
    // slot at -1 and fail here.
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(statuses.begin(), statuses.end(), [](int status) { return status < 0; }), 30000);
    QCOMPARE(std::count(statuses.begin(), statuses.end(), 200), kClients);
    // After the burst the process must still run and answer a new request, so the concurrent first
    // requests neither crashed nor wedged it.
    QVERIFY(service.running());
    QVERIFY(clients.front()->get(QUrl(service.base() + u"/zq/headers"_s)).ok());
}

// Each row is an argument list the program must reject before it starts listening.
void TestStandInService::badArguments_areRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("port too large") << QStringList{u"--port"_s, u"70000"_s};
    QTest::newRow("port not a number") << QStringList{u"--port"_s, u"abc"_s};
    QTest::newRow("negative port") << QStringList{u"--port"_s, u"-1"_s};
    QTest::newRow("port with trailing text") << QStringList{u"--port"_s, u"80x"_s};
    QTest::newRow("delay not a number") << QStringList{u"--delay"_s, u"abc"_s};
    QTest::newRow("negative delay") << QStringList{u"--delay"_s, u"-5"_s};
    QTest::newRow("unknown fault") << QStringList{u"--fault"_s, u"bogus"_s};
    QTest::newRow("sample count not a number")
        << QStringList{u"--sample-packages"_s, u"/tmp/x"_s, u"--sample-count"_s, u"many"_s};
    QTest::newRow("value missing") << QStringList{u"--port"_s};
    QTest::newRow("unknown option") << QStringList{u"--ports"_s, u"80"_s};
}

void TestStandInService::badArguments_areRefused()
{
    QFETCH(QStringList, arguments);
    // Started directly rather than through StandInService, because a rejected start has to exit by
    // itself with code 2 and print usage on standard error.
    QProcess process;
    process.start(serviceProgram(), arguments);
    // An argument list wrongly accepted would leave the program serving, and this wait would time
    // out after 20 s.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty()); // no "listening on" for a port it does not hold
    QVERIFY(process.readAllStandardError().contains("Usage: zelquist-service"));
}

void TestStandInService::delayedRequests_doNotStallOthers()
{
    StandInService service(serviceProgram());
    std::vector<std::unique_ptr<WebClient>> clients;
    int delayedAnswers = 0;
    // Twelve clients each ask for /slow with a zq_delay value, so twelve answers are held back at
    // the same time.
    for (int i = 0; i < 12; ++i) {
        clients.push_back(std::make_unique<WebClient>(u"Zelquist test"_s, 20s));
        clients.back()->sendAsync({QUrl(service.base() + u"/slow?zq_delay=3000"_s), "GET", {}, {}, {}},
                                  [&delayedAnswers](const WebResponse &) { ++delayedAnswers; });
    }
    QTest::qWait(300); // the delayed ones are being served
    QElapsedTimer clock;
    clock.start();
    WebClient other(u"Zelquist test"_s, 20s);
    QVERIFY(other.get(QUrl(service.base() + u"/zq/headers"_s)).ok());
    // While the twelve are open, a request from another client must finish in under 1.5 s, and
    // none of the delayed answers may have come yet; then all twelve must arrive within 10 s.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(delayedAnswers, 0);
    QTRY_COMPARE_WITH_TIMEOUT(delayedAnswers, 12, 10000);
}

void TestStandInService::largeBodies_areRefusedAndTheLogStaysSmall()
{
    StandInService service(serviceProgram());
    WebClient client(u"Zelquist test"_s, 20s);
    const QUrl target(service.base() + u"/cfp/NorixMIS/NorixMIS"_s);
    // 2 << 20 is 2 MiB, above the body limit, so the service must answer 413.
    const QByteArray tooLarge(2 << 20, 'x');
    QCOMPARE(client.post(target, tooLarge, "text/xml").status, 413);
    // Bodies just below the limit are answered, and the log keeps only their start.
    const QByteArray large((1 << 20) - 100, 'y');
    for (int i = 0; i < 6; ++i)
        QVERIFY(client.post(target, large, "text/xml").ok());
    const WebResponse log = client.get(QUrl(service.base() + u"/zq/requests"_s));
    QVERIFY(log.ok());
    QVERIFY2(log.body.size() < 64 * 1024, qPrintable(QString::number(log.body.size())));
    // Exactly six tab-terminated POST lines: one per post, none lost or doubled by the cutting.
    QCOMPARE(log.text().count(u"POST /cfp/NorixMIS/NorixMIS\t"_s), 6);
}

void TestStandInService::queryValues_areEscapedInAnswers()
{
    StandInService service(serviceProgram());
    WebClient client(u"Zelquist test"_s, 20s);
    // A value with markup, quotes and an entity, percent-encoded into the query; each answer must
    // still parse and give back the raw value, which holds only if the service escapes it where it
    // inserts it.
    const QString hostile = u"<a href=\"x\">&amp;'"_s;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(hostile));

    const WebResponse features =
        client.get(QUrl(service.base() + u"/cat/en-gb_gb/QVR3DatTopFeatures.asp?parts="_s + encoded));
    const XmlAnswer featureAnswer = XmlAnswer::parse(features.text());
    QVERIFY2(featureAnswer.isValid(), qPrintable(features.text()));
    QCOMPARE(featureAnswer.textAt(u"/topFeatures/p/@no"_s), hostile);

    const WebResponse cad = client.get(
        QUrl(service.base() + u"/cat/xqvr/xqvr.asp?xR=QVR3WebCadenasV2&XMLOnly=X&PartNo="_s + encoded));
    const XmlAnswer cadAnswer = XmlAnswer::parse(cad.text());
    QVERIFY2(cadAnswer.isValid(), qPrintable(cad.text()));
    QCOMPARE(cadAnswer.textAt(u"/xQVR:Document/xQVR:ApplicationParameter/xQVRDocument/PartNo/@Value"_s), hostile);

    // The quantity carries a quote, a comma, a would-be key, a backslash and a newline; the JSON
    // must parse, return the quantity unchanged and gain no "injected" key.
    const QString quantity = u"1\",\"injected\":\"\\\n"_s;
    const WebResponse delivery = client.get(QUrl(service.base() + u"/cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&PartNoList=8100554&QuantityList="_s
                                                 + QString::fromLatin1(QUrl::toPercentEncoding(quantity))));
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(delivery.body, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(delivery.text()));
    const QJsonObject output = json.object().value(u"outputparam"_s).toObject();
    QCOMPARE(output.value(u"Quantity"_s).toString(), quantity);
    QVERIFY(!output.contains(u"injected"_s));
}

void TestStandInService::basketForm_logsEveryFieldAsSubmitted()
{
    StandInService service(serviceProgram());
    LinkBases bases;
    bases.siteBase = service.base() + u'/';
    bases.trackingId = u"0123456789abcdef"_s;
    const QString text = u"<b>Zylinder</b> & \"Größe\" 'x' +1"_s;
    // The shared text has markup, an ampersand, quotes, umlauts and a plus; it fills several
    // members of the first item and the first member of the second, so each field's encoding is
    // checked.
    const QList<BasketItem> items{{u"8100554"_s, u"10"_s, u"DSBC"_s, text, text, u"+PRS"_s, u"12,5"_s},
                                  {text, u"2"_s, u"KRNU"_s, u"Clevis"_s, {}, {}, {}}};
    const QString page = BasketPage::page(items, {}, bases, true);

    // Submitted as a browser does: the form's action, its hidden fields in page
    // order with their entities resolved, each value form-encoded.
    const QRegularExpressionMatch action = QRegularExpression(u"<form method=\"GET\" action=\"([^\"]*)\">"_s).match(page);
    QVERIFY(action.hasMatch());
    QStringList query;
    auto inputs = QRegularExpression(u"<input name=\"([^\"]*)\" value=\"([^\"]*)\" type=\"hidden\">"_s).globalMatch(page);
    while (inputs.hasNext()) {
        const QRegularExpressionMatch input = inputs.next();
        QString value = input.captured(2);
        // Entities are resolved with &amp; last, so "&amp;lt;" becomes "&lt;" as a browser would
        // leave it, not "<".
        value.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&amp;"_s, u"&"_s);
        query << input.captured(1) + u'=' + UrlEncoding::form(value);
    }
    WebClient client(u"Zelquist test"_s, 20s);
    // Strict parsing makes a malformed encoding give an invalid URL instead of being corrected, so
    // the query reaches the service exactly as built.
    const WebResponse answer = client.get(QUrl::fromEncoded((action.captured(1) + u'?' + query.join(u'&')).toLatin1(), QUrl::StrictMode));
    QCOMPARE(answer.status, 200);
    // Eleven fields, matching the eleven entries expected in the log below.
    QVERIFY(answer.text().contains(u"11 fields received"_s));

    const QStringList logged = service.requests().filter(u"GET /ols/addtobasket/wrap?"_s);
    QCOMPARE(logged.size(), 1);
    const QStringList expected{
        u"m_1=8100554"_s, u"ic1_1="_s + UrlEncoding::query(text), u"ic2_1=%2BPRS"_s, u"q_1=10"_s, u"xm_1=12,5"_s,
        u"m_2="_s + text, u"ic1_2="_s, u"ic2_2="_s, u"q_2=2"_s, u"xm_2="_s, u"nwacid=0123456789abcdef "_s};
    // The first tab-separated field is the request line; the rest fix how each field is logged:
    // ic1_1 in query encoding, m_2 as the raw text, the plus of ic2_1 as %2B, empty fields kept
    // and the last field with its trailing space.
    QCOMPARE(logged.first().split(u'\t').mid(1), expected);
}

QTEST_GUILESS_MAIN(TestStandInService)
#include "tst_standinservice.moc"
