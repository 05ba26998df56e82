/*
 * Fetches a product's shipping date, and for a known customer its net price, from one of two web
 * services and turns the answer into text to show. The internal route posts the JSON body built by
 * sapRequestBody and blocks on WebClient::send. The public catalogue route sends an asynchronous
 * request and runs a nested event loop until the callback, cancel() or a newer query ends it.
 * m_wait holds the Wait of the question in progress, and query() cancels the previous one first,
 * so at most one loop waits. The free functions in DeliveryDates read the answers: jsonValueAt
 * walks nested JSON, shippingDate turns seconds into the following day, and priceText rounds and
 * formats money.
 */
#include "DeliveryDates.h"

#include "product/WebLinks.h"
#include "web/WebClient.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>

#include <cmath>

Q_LOGGING_CATEGORY(lcDelivery, "zelquist.delivery")

namespace DeliveryDates {

namespace {

// Objects and arrays are written directly as compact JSON. Any other value is written as a
// one-element array with its brackets cut off, so the string abc comes back as "abc" with its
// quotes and the number 42 as 42.
QString jsonText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A lone value is written as the one element of an array.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// The first ten characters as whole seconds, when they are a number.
std::optional<qint64> seconds(QStringView digits)
{
    bool ok = false;
    // Anything after the tenth character is ignored, so 1700000000123 reads as 1700000000. A
    // non-digit within the ten characters gives nullopt.
    const qint64 value = digits.left(10).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Formats zero as money with a placeholder symbol and counts the digits after the decimal point.
// For example, X0.00 gives 2, and a format with no decimal point gives 0.
int currencyDecimals(const QLocale &locale)
{
    const QString sample = locale.toCurrencyString(0.0, QStringLiteral("X"));
    const qsizetype point = sample.indexOf(locale.decimalPoint());
    if (point < 0)
        return 0;
    int decimals = 0;
    for (qsizetype i = point + locale.decimalPoint().size(); i < sample.size() && sample[i].isDigit(); ++i)
        ++decimals;
    return decimals;
}

} // namespace

// Each step parses the current text anew. Between steps, a member holding a string is parsed by
// its contents, so JSON sent inside a string value can be walked into. An empty path, unparsable
// text or a non-object at any step gives an empty string.
QString jsonValueAt(const QString &text, const QStringList &path)
{
    QString current = text.trimmed();
    for (qsizetype i = 0; i < path.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(current.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return {};
        const QJsonValue value = document.object().value(path[i]);
        if (value.isUndefined())
            return {};
        if (i == path.size() - 1)
            return jsonText(value);
        current = value.isString() ? value.toString() : jsonText(value);
    }
    return {};
}

QDate shippingDate(qint64 seconds)
{
    // 86 400 seconds is one day, and the date is taken in UTC, so the local time zone does not
    // move it.
    return QDateTime::fromSecsSinceEpoch(seconds + 86'400, Qt::UTC).date();
}

std::optional<QDate> catalogueAnswerDate(const QString &answer)
{
    const qsizetype at = answer.indexOf(QLatin1String("deliv_DATE"));
    if (at < 0)
        return std::nullopt;
    // Skips the ten characters of the key and the three of quote, colon and quote. Fewer than ten
    // characters left means no date.
    const QString digits = answer.mid(at + 13, 10);
    if (digits.size() < 10)
        return std::nullopt;
    const std::optional<qint64> value = seconds(digits);
    return value ? std::optional<QDate>(shippingDate(*value)) : std::nullopt;
}

QString priceText(double price, const QString &currency, const QLocale &locale)
{
    // Non-finite prices and those above 1e12 in size give no text, which also keeps price times 10
    // 000 well inside qint64.
    if (!std::isfinite(price) || std::abs(price) > 1e12)
        return {};
    // Whole ten-thousandths first, then the currency's decimals, each rounded half away from zero.
    const qint64 units = std::llround(price * 10'000);
    // A price under half a ten-thousandth in size counts as no price.
    if (units == 0)
        return {};
    const int decimals = std::clamp(currencyDecimals(locale), 0, 4);
    qint64 divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    // Integer division truncates toward zero, so adding half the divisor with the sign of units
    // rounds half away from zero. For example, 12.345 with two decimals gives units 123450 and
    // divisor 100, then (123450 + 50) / 100 = 1235, shown as 12.35; -12.345 gives -1235.
    const qint64 rounded = (units + (units < 0 ? -divisor / 2 : divisor / 2)) / divisor;
    return QStringLiteral("  ") + locale.toCurrencyString(double(rounded) / std::pow(10.0, decimals), currency, decimals);
}

// A box that parses wholly as an integer is the customer number itself. Otherwise Some Name DE
// 12345 gives number 12345 and country DE. A second-to-last field that is missing or not exactly
// two characters falls back to the country field, and an empty box gives an empty number.
Customer customerOf(const QString &customerBox, const QString &countryField)
{
    bool number = false;
    customerBox.toLongLong(&number);
    if (number)
        return {customerBox, countryField};
    const QStringList fields = customerBox.split(u' ', Qt::SkipEmptyParts);
    Customer customer{fields.value(fields.size() - 1), fields.value(fields.size() - 2)};
    if (customer.country.size() != 2)
        customer.country = countryField;
    return customer;
}

QByteArray sapRequestBody(const QString &idCode1, const QString &idCode2, const Customer &customer,
                          const QString &quantity, const QString &partNo)
{
    bool numeric = false;
    // The quantity goes out as a JSON number when it reads as one in the C locale, with a point as
    // decimal separator; otherwise it goes out as the text typed.
    const double amount = QLocale::c().toDouble(quantity.trimmed(), &numeric);
    const QJsonObject parameters{
        {QStringLiteral("idcode2"), idCode2},
        {QStringLiteral("idcode1"), idCode1},
        {QStringLiteral("country"), customer.country},
        {QStringLiteral("customer"), customer.number},
        {QStringLiteral("req_QTY"), numeric ? QJsonValue(amount) : QJsonValue(quantity)},
        {QStringLiteral("shop_MAPUSER"), QString()},
        {QStringLiteral("material"), partNo},
    };
    const QJsonObject body{
        {QStringLiteral("Y_02VSI_EM_DELIVERYDATE_DATA"), QJsonObject{{QStringLiteral("importparam"), parameters}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace DeliveryDates

// Shared by the waiting catalogueDate and m_wait, and held weakly by the reply callback. reply
// becomes null by itself once the reply object is deleted.
struct DeliveryDateService::Wait
{
    QEventLoop loop;
    QPointer<QNetworkReply> reply;
    std::optional<WebResponse> response;
    bool cancelled = false;
};

DeliveryDateService::DeliveryDateService(WebClient &client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
}

DeliveryDateService::~DeliveryDateService()
{
    // Ends any wait still running, so that a nested loop does not outlive the service.
    cancel();
}

QUrl DeliveryDateService::catalogueUrl(const DeliveryDateRequest &request, const Config &config)
{
    // The guest account of the country: the deployment's prefix and the country code.
    const QString guest = config.guestPrefix + config.salesCountryCode;
    // The guest name is sent as both xU and xP, and every value is query-encoded.
    const QString address = config.siteBase + QStringLiteral("cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&xU=")
        + UrlEncoding::query(guest) + QStringLiteral("&xP=") + UrlEncoding::query(guest) + QStringLiteral("&xL=")
        + UrlEncoding::query(config.linkLanguage) + QStringLiteral("&PartNoList=") + UrlEncoding::query(request.partNo)
        + QStringLiteral("&QuantityList=") + UrlEncoding::query(request.quantity) + QStringLiteral("&IDCODE1List=")
        + UrlEncoding::query(request.idCode1) + QStringLiteral("&IDCODE2List=") + UrlEncoding::query(request.idCode2);
    return QUrl(address);
}

QUrl DeliveryDateService::sapUrl(const Config &config)
{
    // A bare host gets the http scheme and port 7626 added. A value containing a scheme is used
    // unchanged, port included.
    const QString base = config.sapHost.contains(QStringLiteral("://")) ? config.sapHost
                                                                         : QStringLiteral("http://") + config.sapHost + QStringLiteral(":7626");
    return QUrl(base + QStringLiteral("/ebiz/json/gen/DE"));
}

std::optional<QString> DeliveryDateService::query(const DeliveryDateRequest &request, const Config &config)
{
    // Drops any earlier question first, including one whose loop is running further down the
    // stack; that one then returns nullopt.
    cancel();
    // Offline gives an empty text rather than nullopt, so the caller still has a value to show.
    if (!config.online)
        return QString();
    // The internal route needs both customer and country text and is skipped when noSap is set. An
    // empty result from it, which comes from a failed request, shows onRequest.
    if (!request.customerBox.isEmpty() && !request.country.isEmpty() && !request.noSap) {
        const QString date = customerDate(request, config);
        return date.isEmpty() ? config.onRequest : date;
    }
    return catalogueDate(request, config);
}

void DeliveryDateService::cancel()
{
    // m_wait is cleared before the loop quits, so catalogueDate sees the slot is no longer its own
    // and a repeated cancel does nothing.
    const std::shared_ptr<Wait> wait = std::exchange(m_wait, nullptr);
    if (!wait)
        return;
    wait->cancelled = true;
    // After abort the callback may still deliver a response, but cancelled is checked before that
    // response is used.
    if (wait->reply)
        wait->reply->abort();
    wait->loop.quit();
}

std::optional<QString> DeliveryDateService::catalogueDate(const DeliveryDateRequest &request, const Config &config)
{
    auto wait = std::make_shared<Wait>();
    WebRequest web;
    web.url = catalogueUrl(request, config);
    web.timeout = config.wait;
    std::weak_ptr<Wait> waiting = wait;
    // The callback holds only a weak pointer, so an answer that arrives after this call has
    // returned and released its Wait is dropped.
    wait->reply = m_client.sendAsync(web, [waiting](const WebResponse &response) {
        if (const std::shared_ptr<Wait> w = waiting.lock()) {
            w->response = response;
            w->loop.quit();
        }
    });
    m_wait = wait;
    // Window events go on while the answer is on its way; a newer question or a cancel ends the wait.
    if (!wait->response && !wait->cancelled)
        wait->loop.exec();
    // A newer question may already have put its own Wait in m_wait, so the slot is cleared only
    // while it still holds this one.
    if (m_wait == wait)
        m_wait = nullptr;
    if (wait->cancelled || !wait->response)
        return std::nullopt;
    const WebResponse &response = *wait->response;
    // A broken-off answer is no answer, whatever its status line said.
    if (!response.error.isEmpty() || response.statusText != u"OK")
        return config.onRequest;
    const std::optional<QDate> date = DeliveryDates::catalogueAnswerDate(response.text());
    return date ? config.locale.toString(*date, QLocale::ShortFormat) : config.onRequest;
}

QString DeliveryDateService::customerDate(const DeliveryDateRequest &request, const Config &config)
{
    using namespace DeliveryDates;
    const QByteArray body = sapRequestBody(request.idCode1, request.idCode2, customerOf(request.customerBox, request.country),
                                           request.quantity, request.partNo);
    WebRequest web;
    web.url = sapUrl(config);
    web.method = "POST";
    web.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    web.body = body;
    // This route blocks without an event loop, and cancel() cannot end it.
    const WebResponse response = m_client.send(web);
    if (!response.ok()) {
        qCInfo(lcDelivery) << "internal delivery-date service:" << response.status << response.error;
        return {};
    }
    const QString answer = response.text();
    QString price;
    bool numeric = false;
    // net_PRICE is read as JSON text in the C locale, so only a bare JSON number parses. A net of
    // zero or none adds no price.
    const double net = QLocale::c().toDouble(jsonValueAt(answer, {QStringLiteral("outputparam"), QStringLiteral("net_PRICE")}),
                                             &numeric);
    if (numeric && net != 0) {
        QString currency = jsonValueAt(answer, {QStringLiteral("outputparam"), QStringLiteral("currency")});
        // The currency arrives as JSON text with its quotes, which are trimmed here.
        if (currency.startsWith(u'"'))
            currency.remove(0, 1);
        if (currency.endsWith(u'"'))
            currency.chop(1);
        price = priceText(net, currency, config.locale);
    }
    const QString digits = jsonValueAt(answer, {QStringLiteral("outputparam"), QStringLiteral("deliv_DATE")}).left(10);
    bool isNumber = false;
    // A numeric date yields the date plus the price, which already starts with two blanks.
    // Otherwise the result is onRequest, a tab and the price, which may be empty.
    const qint64 seconds = digits.toLongLong(&isNumber);
    if (isNumber)
        return config.locale.toString(shippingDate(seconds), QLocale::ShortFormat) + price;
    return config.onRequest + u'\t' + price;
}
