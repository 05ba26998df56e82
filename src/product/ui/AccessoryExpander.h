#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QNetworkReply;
class SearchController;
class Session;
struct ProductRecord;

// Shows the accessories of a result row as its child rows. The catalogue's
// accessories come from the accessory service without holding up the
// window; a newer product shown, or a rebuilt list, drops the answer.
class AccessoryExpander final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessoryExpander)

public:
    AccessoryExpander(Session &session, SearchController &search, QObject *parent = nullptr);
    ~AccessoryExpander() override;

    // False when no row is focused.
    bool expandFocused();
    void expand(int rowId);
    void cancel();
    bool waiting() const { return m_pendingRow >= 0; }

signals:
    // The rows are under their product (or the answer brought none).
    void expanded(int rowId);

private:
    void answered(int rowId, const QString &answerText);
    void replace(int rowId, std::vector<ProductRecord> rows);

    Session &m_session;
    SearchController &m_search;
    QPointer<QNetworkReply> m_reply;
    quint64 m_generation = 0;
    quint64 m_revision = 0; // the list's content when the question went out
    int m_pendingRow = -1;
};
