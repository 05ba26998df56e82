// Shipping dates and prices from the catalogue's and the internal service's answers, asked of
// the stand-in service by both routes.
#include "TestSupport.h"
#include "product/DeliveryDates.h"
#include "web/WebClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace TestSupport;

namespace {

class Service final : public StandInService
{
public:
    explicit Service(const QStringList &arguments = {}) : StandInService(QString::fromUtf8(ZELQUIST_SERVICE), arguments) {}
};

// Locale shared by config() and by the expected strings built in the tests, so a shown date or
// price and its expectation are formatted the same way.
const QLocale kIso = QLocale(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestDeliveryDates : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot once per row added by its _data partner, handing the row over through
    // QFETCH and QTEST.
    void jsonValueAt_data();
    void jsonValueAt();
    void answerDate_isTheDayAfterTheInstant_data();
    void answerDate_isTheDayAfterTheInstant();
    void priceText_data();
    void priceText();
    void customer_data();
    void customer();
    void sapBody_escapesItsValues();

    void catalogueRoute_data();
    void catalogueRoute();
    void sapRoute_data();
    void sapRoute();
    void faults_giveOnRequest_data();
    void faults_giveOnRequest();
    void offline_asksNothing();
    void newerQuestion_dropsTheAnswerOnItsWay();

private:
    DeliveryDateService::Config config(const Service &service) const;
    QString expectedDate(const Service &service, const QString &partNo, const QString &quantity) const;
};

// jsonValueAt returns the compact JSON text of the value at the path: numbers as written, text
// with its quotes, objects without spaces. It returns an empty QString when a member is missing,
// when the path steps into a non-object, or when the input is not JSON.
void TestDeliveryDates::jsonValueAt_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("expected");
    // The blanks around the object check that surrounding whitespace does not stop the parse.
    const QString answer = uR"(  {"outputparam": {"net_PRICE": 12.5, "currency": "EUR", "deliv_DATE": 1660000000000}} )"_s;
    QTest::newRow("number") << answer << QStringList{u"outputparam"_s, u"net_PRICE"_s} << u"12.5"_s;
    QTest::newRow("text keeps its quotes") << answer << QStringList{u"outputparam"_s, u"currency"_s} << u"\"EUR\""_s;
    // The thirteen digits must come back whole rather than in exponent form.
    QTest::newRow("long number keeps its digits") << answer << QStringList{u"outputparam"_s, u"deliv_DATE"_s}
                                                  << u"1660000000000"_s;
    QTest::newRow("object") << uR"({"a": {"b": 1}})"_s << QStringList{u"a"_s} << uR"({"b":1})"_s;
    QTest::newRow("missing member") << answer << QStringList{u"outputparam"_s, u"price"_s} << QString();
    QTest::newRow("step into a number") << answer << QStringList{u"outputparam"_s, u"net_PRICE"_s, u"x"_s} << QString();
    // A text value holding JSON is read on as JSON.
    QTest::newRow("JSON inside a text") << uR"({"a": "{\"b\": \"c\"}"})"_s << QStringList{u"a"_s, u"b"_s} << u"\"c\""_s;
    QTest::newRow("not JSON") << u"<html>error</html>"_s << QStringList{u"outputparam"_s} << QString();
}

void TestDeliveryDates::jsonValueAt()
{
    QFETCH(QString, json);
    QFETCH(QStringList, path);
    QFETCH(QString, expected);
    QCOMPARE(DeliveryDates::jsonValueAt(json, path), expected);
}

// catalogueAnswerDate finds the first deliv_DATE in the answer, nested or not, and gives the day
// after its instant. Empty or non-digit text, or no member at all, gives no date, which the test
// maps to an invalid QDate.
void TestDeliveryDates::answerDate_isTheDayAfterTheInstant_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QDate>("expected"); // invalid: no date
    // 1 660 000 000 s is 2022-08-08 23:06:40 UTC: the date shown is the next day.
    QTest::newRow("example") << uR"({"outputparam":{"deliv_DATE":"1660000000000"}})"_s << QDate(2022, 8, 9);
    // The first ten digits, 1659916800, are exactly midnight on 2022-08-08 in UTC. Even a date
    // already at midnight moves to the next day.
    QTest::newRow("just after midnight") << uR"({"outputparam":{"deliv_DATE":"1659916800000"}})"_s << QDate(2022, 8, 9);
    // The thirteen-digit and ten-digit forms of one instant give the same date, and the later
    // nested member is ignored.
    QTest::newRow("first of several") << uR"({"deliv_DATE":"1660000000","x":{"deliv_DATE":"1700000000"}})"_s
                                      << QDate(2022, 8, 9);
    QTest::newRow("empty date") << uR"({"outputparam":{"deliv_DATE":""}})"_s << QDate();
    QTest::newRow("letters") << uR"({"outputparam":{"deliv_DATE":"on request"}})"_s << QDate();
    QTest::newRow("no date") << uR"({"outputparam":{}})"_s << QDate();
}

void TestDeliveryDates::answerDate_isTheDayAfterTheInstant()
{
    QFETCH(QString, answer);
    QFETCH(QDate, expected);
    QCOMPARE(DeliveryDates::catalogueAnswerDate(answer).value_or(QDate()), expected);
    // shippingDate takes seconds, not milliseconds.
    QCOMPARE(DeliveryDates::shippingDate(1'660'000'000), QDate(2022, 8, 9));
}

// priceText puts two spaces before the formatted amount and places the currency code as the locale
// does. Zero and any amount that rounds to zero at four decimals give empty text.
void TestDeliveryDates::priceText_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("US") << 1234.5 << u"EUR"_s << kIso << u"  EUR1,234.50"_s;
    QTest::newRow("German") << 1234.5 << u"EUR"_s << german << u"  1.234,50\u00a0EUR"_s;
    // In this row there are no decimals, and 1234.5 rounds up to 1,235.
    QTest::newRow("no decimals") << 1234.5 << u"JPY"_s << japanese << u"  JPY1,235"_s;
    // Rounded to ten-thousandths first: 2.00499 is 2.0050, and that rounds up.
    QTest::newRow("ten-thousandths first") << 2.00499 << u"USD"_s << kIso << u"  USD2.01"_s;
    QTest::newRow("zero") << 0.0 << u"EUR"_s << kIso << QString();
    // 0.00004 is 0.0000 at four decimals, so it is treated like zero.
    QTest::newRow("below a ten-thousandth") << 0.00004 << u"EUR"_s << kIso << QString();
}

void TestDeliveryDates::priceText()
{
    QFETCH(double, price);
    QFETCH(QString, currency);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(DeliveryDates::priceText(price, currency, locale), expected);
}

// customerOf takes the last word of the box as the customer number. A word before it can replace
// the country field, as AT does; otherwise, or for a single word, the country field stands.
void TestDeliveryDates::customer_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("countryField");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("country");
    QTest::newRow("bare number") << u"4711"_s << u"DE"_s << u"4711"_s << u"DE"_s;
    QTest::newRow("name, country, number") << u"Acme Tools AT 4711"_s << u"DE"_s << u"4711"_s << u"AT"_s;
    QTest::newRow("no country before the number") << u"Acme Tools 4711"_s << u"DE"_s << u"4711"_s << u"DE"_s;
    QTest::newRow("one field") << u"A4711"_s << u"CH"_s << u"A4711"_s << u"CH"_s;
}

void TestDeliveryDates::customer()
{
    QFETCH(QString, box);
    QFETCH(QString, countryField);
    const DeliveryDates::Customer found = DeliveryDates::customerOf(box, countryField);
    QTEST(found.number, "number");
    QTEST(found.country, "country");
}

// The material value holds a quote, a comma and a colon. Pasted raw, it would end the string and
// add members, so the body is parsed and the exact text must come back.
void TestDeliveryDates::sapBody_escapesItsValues()
{
    const QString hostile = u"81\",\"material\":\"1"_s;
    const QByteArray body = DeliveryDates::sapRequestBody(u"a\\b"_s, {}, {u"4711"_s, u"DE"_s}, u"5"_s, hostile);
    // Filled by fromJson; a failed parse gives an empty object, so every lookup below would also
    // fail.
    QJsonParseError error;
    const QJsonObject parameters = QJsonDocument::fromJson(body, &error)
                                       .object()
                                       .value(u"Y_02VSI_EM_DELIVERYDATE_DATA")
                                       .toObject()
                                       .value(u"importparam")
                                       .toObject();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parameters.value(u"material").toString(), hostile);
    // The backslash must survive the escaping too.
    QCOMPARE(parameters.value(u"idcode1").toString(), u"a\\b"_s);
    // The quantity is passed as text but is sent as a JSON number.
    QCOMPARE(parameters.value(u"req_QTY").toDouble(), 5.0);
    QCOMPARE(parameters.value(u"customer").toString(), u"4711"_s);
    QCOMPARE(parameters.value(u"shop_MAPUSER").toString(), QString());
}

DeliveryDateService::Config TestDeliveryDates::config(const Service &service) const
{
    DeliveryDateService::Config c;
    c.siteBase = service.base() + u'/';
    c.sapHost = service.base();
    c.linkLanguage = u"engb"_s;
    c.salesCountryCode = u"ENGB"_s;
    c.guestPrefix = u"GUEST"_s;
    c.wait = 4s;
    c.onRequest = u"On request"_s;
    c.locale = kIso;
    return c;
}

// What the service answers for a part, read as it stands.
QString TestDeliveryDates::expectedDate(const Service &service, const QString &partNo, const QString &quantity) const
{
    WebClient client(u"test"_s);
    const QString answer = client.get(QUrl(service.base() + u"/cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&PartNoList="_s
                                           + partNo + u"&QuantityList="_s + quantity)).text();
    // The first ten digits of deliv_DATE are seconds. Adding 86400 moves to the next UTC day,
    // which is then shown in the short US format.
    const QString digits = QJsonDocument::fromJson(answer.toUtf8()).object().value(u"outputparam").toObject()
                               .value(u"deliv_DATE").toString().left(10);
    return kIso.toString(QDateTime::fromSecsSinceEpoch(digits.toLongLong() + 86400, Qt::UTC).date(), QLocale::ShortFormat);
}

void TestDeliveryDates::catalogueRoute_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("dated");
    QTest::newRow("product") << u"8100554"_s << u"1"_s << true;
    QTest::newRow("large quantity") << u"8100554"_s << u"500"_s << true;
    QTest::newRow("unknown part") << u"99999999"_s << u"1"_s << false;
}

void TestDeliveryDates::catalogueRoute()
{
    QFETCH(QString, partNo);
    QFETCH(QString, quantity);
    QFETCH(bool, dated);
    Service service;
    QVERIFY(!service.base().isEmpty());
    WebClient client(u"test"_s);
    DeliveryDateService dates(client);
    // "ID 1+" checks the query encoding: the space must be sent as %20 and the plus as %2B in
    // IDCODE1List.
    DeliveryDateRequest request{quantity, partNo, u"ID 1+"_s, {}, false, {}, {}};
    const std::optional<QString> shown = dates.query(request, config(service));
    QVERIFY(shown);
    QCOMPARE(*shown, dated ? expectedDate(service, partNo, quantity) : u"On request"_s);
    // value(0) is empty when no request matched, so the startsWith check below fails and prints
    // what was sent.
    const QString sent = service.requests().filter(u"QVR3DatDeliveryDateV1"_s).value(0);
    QVERIFY2(sent.startsWith(u"GET /cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&xU=GUESTENGB&xP=GUESTENGB&xL=engb&PartNoList="_s
                             + partNo + u"&QuantityList="_s + quantity + u"&IDCODE1List=ID%201%2B&IDCODE2List="_s),
             qPrintable(sent));
}

void TestDeliveryDates::sapRoute_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("customerBox");
    QTest::addColumn<QString>("expected"); // %1: the date, %2: the price
    QTest::newRow("date and price") << u"8100554"_s << u"Acme AT 4711"_s << u"%1  EUR%2"_s;
    QTest::newRow("price on request") << u"536256"_s << u"4711"_s << u"%1"_s;
    // With no date, the text is "On request" followed by a tab and nothing more.
    QTest::newRow("unknown part") << u"99999999"_s << u"4711"_s << u"On request\t"_s;
}

void TestDeliveryDates::sapRoute()
{
    QFETCH(QString, partNo);
    QFETCH(QString, customerBox);
    QFETCH(QString, expected);
    Service service;
    WebClient client(u"test"_s);
    DeliveryDateService dates(client);
    const std::optional<QString> shown = dates.query({u"5"_s, partNo, {}, {}, false, customerBox, u"DE"_s}, config(service));
    QVERIFY(shown);
    // The log line holds the request line and, after a tab, the body. The body is posted again
    // below to get the answer the service gave.
    const QString sent = service.requests().filter(u"POST /ebiz/json/gen/DE"_s).value(0);
    QVERIFY2(!sent.isEmpty(), qPrintable(service.requests().join(u'\n')));
    const QJsonObject answer = QJsonDocument::fromJson(
        client.post(QUrl(service.base() + u"/ebiz/json/gen/DE"_s), sent.section(u'\t', 1).toUtf8(), "application/json").body)
                                   .object().value(u"outputparam").toObject();
    // Here deliv_DATE is a JSON number of milliseconds, divided by 1000 before the day is added.
    const QString date = kIso.toString(
        QDateTime::fromSecsSinceEpoch(qint64(answer.value(u"deliv_DATE").toDouble() / 1000) + 86400, Qt::UTC).date(),
        QLocale::ShortFormat);
    // The price is expected with two decimals in the US locale, after the two spaces priceText
    // adds.
    QCOMPARE(*shown, expected.arg(date, kIso.toString(answer.value(u"net_PRICE").toDouble(), 'f', 2)));
    // Only a box with a name and country sends the country from the box (AT) rather than the
    // country field (DE).
    if (customerBox.contains(u' '))
        QVERIFY2(sent.contains(u"\"country\":\"AT\""_s) && sent.contains(u"\"customer\":\"4711\""_s), qPrintable(sent));
    // Without the country the public route is taken, as it is when the internal one is not wanted.
    for (const DeliveryDateRequest &request : {DeliveryDateRequest{u"5"_s, partNo, {}, {}, false, customerBox, {}},
                                               DeliveryDateRequest{u"5"_s, partNo, {}, {}, true, customerBox, u"DE"_s}})
        QVERIFY(dates.query(request, config(service)));
    // Two /ebiz/ requests: the query's and this test's repost. Neither loop query may reach the
    // internal route.
    QCOMPARE(service.requests().filter(u"/ebiz/"_s).size(), 2); // the one above and the test's own
    // Both loop queries went through the catalogue route.
    QCOMPARE(service.requests().filter(u"QVR3DatDeliveryDateV1"_s).size(), 2);
}

void TestDeliveryDates::faults_giveOnRequest_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("sap");
    QTest::addColumn<QString>("expected");
    // Each fault mode is tried on both routes, and every one must end in the onRequest text rather
    // than no answer.
    for (const char *fault : {"status500", "malformed", "truncate", "drop"}) {
        QTest::addRow("%s, catalogue", fault) << QString::fromLatin1(fault) << false << u"On request"_s;
        // An internal answer that is no JSON has neither date nor price.
        QTest::addRow("%s, internal", fault) << QString::fromLatin1(fault) << true
                                             << (qstrcmp(fault, "malformed") == 0 ? u"On request\t"_s : u"On request"_s);
    }
}

void TestDeliveryDates::faults_giveOnRequest()
{
    QFETCH(QString, fault);
    QFETCH(bool, sap);
    QFETCH(QString, expected);
    Service service({u"--fault"_s, fault});
    WebClient client(u"test"_s);
    DeliveryDateService dates(client);
    const std::optional<QString> shown =
        dates.query({u"1"_s, u"8100554"_s, {}, {}, false, sap ? u"4711"_s : QString(), u"DE"_s}, config(service));
    QCOMPARE(shown.value_or(u"(none)"_s), expected);

    // An answer slower than the wait is no answer either, and the window went on meanwhile.
    Service slow({u"--delay"_s, u"3000"_s});
    // The answer comes after 3000 ms, but the wait is only 300 ms.
    DeliveryDateService::Config c = config(slow);
    c.wait = 300ms;
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
    // The timer fires every 20 ms only while an event loop runs. Five ticks show that query kept
    // processing events for at least about 100 ms while it waited.
    tick.start(20);
    if (!sap) {
        QCOMPARE(dates.query({u"1"_s, u"8100554"_s, {}, {}, false, {}, {}}, c).value_or(u"(none)"_s), u"On request"_s);
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    }
}

// Offline, both routes return empty text. That is not nullopt, which would compare as "(none)".
// Neither route sends any request.
void TestDeliveryDates::offline_asksNothing()
{
    Service service;
    WebClient client(u"test"_s);
    DeliveryDateService dates(client);
    DeliveryDateService::Config c = config(service);
    c.online = false;
    QCOMPARE(dates.query({u"1"_s, u"8100554"_s, {}, {}, false, {}, {}}, c).value_or(u"(none)"_s), QString());
    QCOMPARE(dates.query({u"1"_s, u"8100554"_s, {}, {}, false, u"4711"_s, u"DE"_s}, c).value_or(u"(none)"_s), QString());
    QVERIFY(service.requests().isEmpty());
}

void TestDeliveryDates::newerQuestion_dropsTheAnswerOnItsWay()
{
    // Each answer is delayed 400 ms, so the timer below fires while the first query is still
    // waiting.
    Service service({u"--delay"_s, u"400"_s});
    WebClient client(u"test"_s);
    DeliveryDateService dates(client);
    const DeliveryDateService::Config c = config(service);
    // While the first answer is on its way the user asks again, for another product: the
    // first question ends without a date, the second gets its own.
    std::optional<QString> second;
    // Runs inside the first query's wait, which shows that query processes events and that
    // waiting() is true meanwhile.
    QTimer::singleShot(100, this, [&] {
        QVERIFY(dates.waiting());
        second = dates.query({u"1"_s, u"536256"_s, {}, {}, false, {}, {}}, c);
    });
    const std::optional<QString> first = dates.query({u"1"_s, u"8100554"_s, {}, {}, false, {}, {}}, c);
    // The first question ends with no value at all, not with the onRequest text.
    QVERIFY(!first);
    QCOMPARE(second.value_or(u"(none)"_s), expectedDate(service, u"536256"_s, u"1"_s));
    // A cancel while waiting ends the wait at once.
    QTimer::singleShot(50, &dates, &DeliveryDateService::cancel);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!dates.query({u"1"_s, u"8100554"_s, {}, {}, false, {}, {}}, c));
    QVERIFY(clock.elapsed() < 350);
    QVERIFY(!dates.waiting());
}

// Builds a main with a QCoreApplication and no GUI. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDeliveryDates)
#include "tst_deliverydates.moc"
