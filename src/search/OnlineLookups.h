#pragma once

#include "web/LinkBases.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <utility>

class QNetworkReply;
class ResourceTable;
class WebClient;
struct WebResponse;

// The requests and answers of the three online lookups of the search:
// product keys, configuration order numbers and identification codes.
namespace IdentificationCodes {

QString productKeyAddress(const LinkBases &bases, const QString &key);
struct ProductKeyAnswer
{
    bool known = false;
    QString editId1;
    QString editId2;
};
ProductKeyAnswer parseProductKey(const QString &answerText);

QString orderNumberAddress(const LinkBases &bases, const QString &orderNumber);
// The part number of a valid order number; empty otherwise.
QString parseOrderNumber(const QString &answerText);

// Only codes whose first two characters open a known identification code go out.
bool mayLookUp(const QString &text, const ResourceTable &startCodes, bool onlineAtStart);
// Part 1 and part 2 of a code typed or pasted in one or two lines: split at
// the first TAB, else at the line break (LF, CR LF or CR; an empty second
// line gives way to the third), else at the first "|", else at the first ";".
std::pair<QString, QString> split(const QString &text);
// The length an identification code carries: field 3 when field 2 is an
// integer, else field 4; empty when that field is not an integer.
QString lengthOf(const QString &code);

QString orderCodeAddress(const LinkBases &bases);
// The request body, with both parts escaped so that no typed character can
// change the request's structure.
QByteArray orderCodeBody(const QString &part1, const QString &part2);
struct OrderCodeAnswer
{
    bool error = false;
    QString optimal; // leading zeros removed
    QString variant;
    QString part1;
    QString part2;
};
OrderCodeAnswer parseOrderCode(const QString &answerText);

} // namespace IdentificationCodes

// Runs the lookups against the maker's services without holding up the
// window: each call returns at once and reports through its callback. A new
// lookup drops the answers of the one before, and a whole lookup (with its
// retries) never takes longer than the client's time-out.
class OnlineLookups final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineLookups)

public:
    OnlineLookups(WebClient &client, const LinkBases &bases, QObject *parent = nullptr);

    // Forgets every lookup under way: their callbacks are not called, and
    // their requests are aborted, so that `idle` follows at once.
    void cancel();
    bool busy() const { return m_pending > 0; }

    void productKey(const QString &key, std::function<void(const IdentificationCodes::ProductKeyAnswer &)> done);
    void orderNumber(const QString &orderNumber, std::function<void(const QString &partNo)> done);

    struct IdCodeResult
    {
        bool selected = false;
        QString editId1;
        QString editId2;
        QString editX;
    };
    // `select` tries a part number in the result list and says whether a row was selected.
    void idCode(const QString &text, const QString &editId2, std::function<bool(const QString &)> select,
                std::function<void(const IdCodeResult &)> done);

signals:
    // The last lookup under way has ended (answered, failed or cancelled).
    void idle();

private:
    struct IdCodeRun;
    quint64 begin();
    bool current(quint64 generation) const { return generation == m_generation; }
    void end();
    std::chrono::milliseconds remaining() const;
    void send(quint64 generation, const QString &address, const QByteArray &body,
              std::function<void(const WebResponse &)> done);
    void sendOrderCode(const std::shared_ptr<IdCodeRun> &run, int attempt);
    void orderCodeAnswered(const std::shared_ptr<IdCodeRun> &run, int attempt, const QString &answerText);

    WebClient &m_client;
    const LinkBases &m_bases;
    quint64 m_generation = 0;
    int m_pending = 0;
    QList<QPointer<QNetworkReply>> m_inFlight;
    std::chrono::steady_clock::time_point m_deadline;
};
