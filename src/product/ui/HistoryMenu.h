#pragma once

#include "product/History.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class SearchController;
class Session;
class SettingsStore;

// The history of shown products in the window: the button that opens it as a
// menu, the recording of what the detail view shows, and the way back to an
// entry's product. The history itself is the session's, which the close stores.
class HistoryMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryMenu)

public:
    struct Widgets
    {
        QLineEdit *edit1 = nullptr;
        QLineEdit *edit2 = nullptr;
        QLabel *partNo = nullptr;
        QLabel *typeCode = nullptr;
    };

    // Shows the entries the session read from the store. The button is made a
    // child of `buttonParent`; placing it is the caller's.
    HistoryMenu(Session &session, SearchController &search, const Widgets &widgets, QWidget *buttonParent);

    QToolButton *button() const { return m_button; }
    QMenu *menu() const { return m_menu; }
    const History &history() const { return m_history; }
    HistoryRecorder &recorder() { return *m_recorder; }

    // The detail view shows a product (again).
    void productShown() { m_recorder->productShown(); }
    // The window is ready: the first wait begins.
    void restart() { m_recorder->restart(); }

    // Opens the menu below the button.
    void popup();
    // Brings back the product of list entry `index`.
    void entryClick(qsizetype index);
    // Empties the history and removes it from the store, so that it does not come back at the next start.
    void deleteHistory();

private:
    void historyChanged();

    SearchController &m_search;
    SettingsStore &m_settings;
    Widgets m_widgets;
    History &m_history;
    HistoryRecorder *m_recorder = nullptr;
    QToolButton *m_button = nullptr;
    QMenu *m_menu = nullptr;
};
