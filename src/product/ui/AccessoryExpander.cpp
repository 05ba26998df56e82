/*
 * Shows a result row's accessories as its child rows. For user products (kind "A") the rows are
 * built at once from the user's search keys; catalogue parts are asked of the accessory service
 * asynchronously. expand cancels any earlier request, clears the row's children and sends the
 * request. The reply callback ignores itself when its generation is stale, and ignores the answer
 * when the list's content revision changed in the meantime. m_pendingRow, m_reply and m_generation
 * describe the single outstanding request, and whichever of cancel or the callback ends it
 * restores the busy cursor set in expand.
 */
#include "AccessoryExpander.h"

#include "product/Accessories.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "userdata/UserData.h"
#include "web/WebClient.h"

#include <QApplication>
#include <QNetworkReply>
#include <QTreeView>

AccessoryExpander::AccessoryExpander(Session &session, SearchController &search, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_search(search)
{
    connect(&search, &SearchController::showProductDetails, this, [this] {
        // Showing the details of a different row drops the pending request; showing the same row
        // again keeps it.
        if (m_pendingRow >= 0 && m_session.resultList().focused() != m_pendingRow)
            cancel();
    });
}

AccessoryExpander::~AccessoryExpander()
{
    // Aborts an outstanding reply and restores the busy cursor before the object goes away.
    cancel();
}

bool AccessoryExpander::expandFocused()
{
    const int focused = m_session.resultList().focused();
    if (focused < 0)
        return false;
    expand(focused);
    return true;
}

void AccessoryExpander::expand(int rowId)
{
    // Any request still pending is dropped first, so at most one is ever outstanding.
    cancel();
    ResultList &list = m_session.resultList();
    const ProductRecord &record = list.record(rowId);
    // Group rows and rows without accessories are left as they are.
    if (!record.hasAccessories || record.isGroupRow)
        return;
    // A user product's accessories come from the search-key file. Each key is labelled with field
    // 1, or "field1 | field2" when field 2 is set, so "X" and "Y" give "X | Y".
    if (record.kind == u"A" && !record.descriptionNo.isEmpty()) {
        std::vector<Accessories::CustomerKey> keys;
        if (const auto &file = m_session.userData().searchKeys) {
            for (const UserData::SearchKey &key : file->entries)
                keys.push_back({key.key, key.fields[2].isEmpty() ? key.fields[1] : key.fields[1] + QStringLiteral(" | ") + key.fields[2]});
        }
        replace(rowId, Accessories::userProductRows(record.descriptionNo, keys, list));
        emit expanded(rowId);
        return;
    }
    const QUrl address = Accessories::address(m_session.linkBases(), record.partNo);
    // An earlier expansion or the placeholder goes first: a failed question leaves none.
    replace(rowId, {});
    m_pendingRow = rowId;
    // The revision taken here lets the callback detect a list that was rebuilt while the question
    // was out.
    m_revision = list.contentRevision();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Each request gets a new generation, and cancel bumps the counter too, so only the latest
    // request's callback acts.
    const quint64 generation = ++m_generation;
    WebRequest request;
    request.url = address;
    m_reply = m_session.webClient().sendAsync(request, [this, generation, rowId](const WebResponse &response) {
        if (generation != m_generation)
            return;
        m_pendingRow = -1;
        m_reply = nullptr;
        QApplication::restoreOverrideCursor();
        // A failed reply, or one whose list has changed since, leaves the row without children and
        // emits nothing.
        if (response.ok() && m_session.resultList().contentRevision() == m_revision)
            answered(rowId, response.text());
    });
}

void AccessoryExpander::cancel()
{
    // Bumped even when nothing is pending, so a late callback from an earlier request is always
    // ignored.
    ++m_generation;
    if (m_pendingRow < 0)
        return;
    m_pendingRow = -1;
    QApplication::restoreOverrideCursor();
    // The QPointer is null if the reply object is already gone, so abort only reaches a live
    // reply.
    if (m_reply)
        m_reply->abort();
    m_reply = nullptr;
}

void AccessoryExpander::answered(int rowId, const QString &answerText)
{
    replace(rowId, Accessories::childRows(Accessories::parse(answerText), m_session.resultList()));
    emit expanded(rowId);
}

void AccessoryExpander::replace(int rowId, std::vector<ProductRecord> rows)
{
    ProductListModel &model = *m_search.model();
    // Read before the vector is moved into the model.
    const bool any = !rows.empty();
    model.replaceChildren(rowId, std::move(rows));
    // The row opens only when there are child rows to show.
    if (any)
        m_search.list()->expand(model.indexOfRow(rowId));
}
