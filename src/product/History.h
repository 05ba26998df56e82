#pragma once

#include "settings/SettingsTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <chrono>
#include <functional>

// One product the user looked at.
struct HistoryItem
{
    QString time; // "hh:mm"
    QString partNo;
    QString display; // what the menu shows after the part number
    QString id1;
    QString id2;
};

// The products looked at during the run, oldest first. It has no limit: only
// what is stored at close is limited.
class History
{
public:
    static inline const QString kSecondLineMark = QStringLiteral("⏹");

    // An empty time text takes the time of `now`.
    const HistoryItem &addItem(const QString &partNo, const QString &typeText, const QString &id1,
                               const QString &id2, const QString &time = {},
                               const QTime &now = QTime::currentTime());
    void clear() { m_items.clear(); }

    const QList<HistoryItem> &items() const { return m_items; }
    qsizetype count() const { return m_items.size(); }

    // Newest first; menu entry k shows list entry count - 1 - k.
    QStringList menuCaptions() const;
    qsizetype indexOfMenuEntry(qsizetype entry) const { return m_items.size() - 1 - entry; }
    static QString caption(const HistoryItem &item);

    // As the store keeps them. The display goes into the type text so that
    // reading the entries back builds the same display.
    QList<SettingsTable::HistoryEntry> storedEntries() const;
    void addStored(const QList<SettingsTable::HistoryEntry> &entries);

private:
    QList<HistoryItem> m_items;
};

// Records the shown product once it has been shown for the interval without
// change. The owner restarts it on every display; a closed history menu holds
// it until the next display.
class HistoryRecorder final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryRecorder)

public:
    struct Shown
    {
        QString partNo;   // LabelPartNo
        QString typeCode; // LabelTypeCode
        QString editId1;
        QString editId2;
        bool editId2Visible = false;
    };

    static constexpr std::chrono::milliseconds kInterval{3000};

    HistoryRecorder(History &history, std::function<Shown()> shown, QObject *parent = nullptr);

    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }
    const QTimer &timer() const { return m_timer; }

    // A product was shown or selected: the wait begins anew and no menu holds it any more.
    void productShown();
    // The wait begins anew; a hold stays.
    void restart();
    void stop() { m_timer.stop(); }
    void start() { m_timer.start(); }
    void hold() { m_held = true; }
    void release() { m_held = false; }
    bool held() const { return m_held; }

    // What the timer does when it fires.
    void timeout();

signals:
    void recorded();

private:
    History &m_history;
    std::function<Shown()> m_shown;
    QTimer m_timer;
    bool m_held = false;
    QString m_lastPartNo;
    QString m_lastId1;
};
