/*
 * Keeps the products viewed during the run and turns them into menu captions and stored entries.
 * HistoryRecorder reads what is shown through its callback and appends to that list once a product
 * has stayed unchanged for a full timer interval. Stored entries come back through addItem, so
 * their display texts are rebuilt rather than copied.
 */
#include "History.h"

const HistoryItem &History::addItem(const QString &partNo, const QString &typeText, const QString &id1,
                                    const QString &id2, const QString &time, const QTime &now)
{
    HistoryItem item;
    item.time = time.isEmpty() ? now.toString(QStringLiteral("hh:mm")) : time;
    item.partNo = partNo;
    item.id1 = id1;
    item.id2 = id2;
    // With no first id the type text is shown; otherwise the ids are used, e.g. id1 "A" and id2
    // "B" give "A⏹B".
    if (id1.isEmpty())
        item.display = typeText;
    else
        item.display = id2.isEmpty() ? id1 : id1 + kSecondLineMark + id2;
    m_items.append(item);
    // The reference points into m_items and holds only until the list next changes.
    return m_items.last();
}

QString History::caption(const HistoryItem &item)
{
    return u'[' + item.time + QStringLiteral("]   ") + item.partNo + u'\t' + item.display;
}

QStringList History::menuCaptions() const
{
    QStringList captions;
    captions.reserve(m_items.size());
    // Walking backwards puts the newest item first, which is the order indexOfMenuEntry assumes.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        captions << caption(*it);
    return captions;
}

QList<SettingsTable::HistoryEntry> History::storedEntries() const
{
    QList<SettingsTable::HistoryEntry> entries;
    entries.reserve(m_items.size());
    for (const HistoryItem &item : m_items)
        entries.append({item.partNo, item.display, item.id1, item.id2, item.time});
    return entries;
}

void History::addStored(const QList<SettingsTable::HistoryEntry> &entries)
{
    for (const SettingsTable::HistoryEntry &entry : entries)
        addItem(entry.partNo, entry.type, entry.id1, entry.id2, entry.timestamp);
}

HistoryRecorder::HistoryRecorder(History &history, std::function<Shown()> shown, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_shown(std::move(shown))
{
    m_timer.setObjectName(QStringLiteral("TimerHistory"));
    m_timer.setParent(this);
    m_timer.setInterval(kInterval);
    connect(&m_timer, &QTimer::timeout, this, &HistoryRecorder::timeout);
}

void HistoryRecorder::productShown()
{
    m_held = false;
    restart();
}

void HistoryRecorder::restart()
{
    m_timer.stop();
    m_timer.start();
}

void HistoryRecorder::timeout()
{
    // While held, each firing only restarts the wait, so nothing is recorded until productShown or
    // release clears the hold.
    if (m_held)
        return restart();
    const Shown shown = m_shown();
    // Nothing shown, or nothing new: the timer stays on and looks again.
    if (shown.partNo.isEmpty())
        return;
    // Only the part number and the first search text are compared, so a change in the second line
    // alone is not recorded again.
    if (shown.partNo == m_lastPartNo && shown.editId1 == m_lastId1)
        return;
    m_lastPartNo = shown.partNo;
    m_lastId1 = shown.editId1;
    // A search by part number is remembered by the type code, which selects the same product; so is
    // a product shown without a search text (the one of the last run, at start).
    const bool byTypeCode = shown.editId1.isEmpty() || shown.partNo == shown.editId1;
    const QString id1 = byTypeCode ? shown.typeCode : shown.editId1;
    m_history.addItem(shown.partNo, shown.typeCode, id1, shown.editId2Visible ? shown.editId2 : QString());
    // After a record the timer stays off until productShown, restart or start runs it again.
    m_timer.stop();
    emit recorded();
}
