#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class WebClient;

namespace DeliveryDates {

// The JSON text of the value at the end of a path of member names (a text keeps its quotes,
// a number is its digits); empty when a step is no object or lacks the member.
QString jsonValueAt(const QString &text, const QStringList &path);
// The services give the shipping instant in seconds since 1970; the date shown is the day after it.
QDate shippingDate(qint64 seconds);
// The ten characters that follow "deliv_DATE", a quote, a colon and a quote in a catalogue answer.
std::optional<QDate> catalogueAnswerDate(const QString &answer);
// Two blanks and the price as money of the locale, with the currency code for its symbol;
// empty for a price of 0.
QString priceText(double price, const QString &currency, const QLocale &locale);

struct Customer
{
    QString number;
    QString country;
};
// The customer box holds a bare number, or a name whose last two fields are country and number.
Customer customerOf(const QString &customerBox, const QString &countryField);
QByteArray sapRequestBody(const QString &idCode1, const QString &idCode2, const Customer &customer,
                          const QString &quantity, const QString &partNo);

} // namespace DeliveryDates

struct DeliveryDateRequest
{
    QString quantity;
    QString partNo;
    QString idCode1;
    QString idCode2;
    bool noSap = false;
    // The internal route: the customer box's text while the box shows, and the country field's.
    QString customerBox;
    QString country;
};

// Asks the maker's services for the shipping date of a product in a quantity. One question at
// a time: a new one, or cancel(), drops the answer of the one still waiting.
class DeliveryDateService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeliveryDateService)

public:
    struct Config
    {
        bool online = true;
        QString siteBase;
        QString linkLanguage;
        QString salesCountryCode;
        QString guestPrefix;
        // The internal service's host; a host given with its scheme (a test service) is taken as it is.
        QString sapHost;
        std::chrono::milliseconds wait{15000};
        QString onRequest; // what shows when no date can be had
        QLocale locale;
    };

    explicit DeliveryDateService(WebClient &client, QObject *parent = nullptr);
    ~DeliveryDateService() override;

    // The text to show; none when the question was cancelled or replaced while it waited.
    // The public route keeps the window working while it waits; the internal one blocks.
    std::optional<QString> query(const DeliveryDateRequest &request, const Config &config);
    void cancel();
    bool waiting() const { return m_wait != nullptr; }

    static QUrl catalogueUrl(const DeliveryDateRequest &request, const Config &config);
    static QUrl sapUrl(const Config &config);

private:
    std::optional<QString> catalogueDate(const DeliveryDateRequest &request, const Config &config);
    QString customerDate(const DeliveryDateRequest &request, const Config &config);

    struct Wait;
    WebClient &m_client;
    std::shared_ptr<Wait> m_wait; // the question waiting for its answer
};
