#pragma once

#include "desktop/FollowUps.h"
#include "desktop/FunctionKeys.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class ActionMenus;
class BrowserButton;
class ClipboardMonitor;
class CustomerKeyPanel;
class DetailController;
class FunctionKeyMenu;
class PartsListDock;
class QLineEdit;
class QTimer;
class QToolButton;
class QTreeView;
class QWidget;
class SearchController;
class Session;
class SettingsStore;

// The clipboard and keyboard workflow: a copy elsewhere, Return and F1 ... F12 run their
// ticked follow-ups through one table of typed entries built at start.
class ActionDispatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionDispatcher)

public:
    struct Parts
    {
        QWidget *window = nullptr; // the keys act while it has the keyboard; a hit flashes it
        SearchController *search = nullptr;
        DetailController *detail = nullptr;
        PartsListDock *partsLists = nullptr;
        CustomerKeyPanel *customerKeys = nullptr;
        ActionMenus *menus = nullptr;
        BrowserButton *browser = nullptr;
        QTreeView *productList = nullptr;
        QTreeView *productTree = nullptr;
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QLineEdit *editX = nullptr;
        // The local CAD program as a copy elsewhere starts it: the window comes back to the front afterwards.
        std::function<void()> openLocalCadFromClipboard;
    };

    ActionDispatcher(Session &session, const Parts &parts, QObject *parent = nullptr);

    FunctionKeyMenu &functionKeys() const { return *m_functionKeys; }
    // The button that opens the function-key menu.
    QToolButton *functionKeyButton() const { return m_functionKeyButton; }
    // Whether a follow-up has something to run in this installation.
    bool isAvailable(FollowUp followUp) const { return m_run.contains(followUp); }

    // Builds the function-key menu in the language of this moment.
    void buildFunctionKeyMenu();
    // Copies elsewhere are searched from now on.
    void startClipboardMonitoring();
    void save(SettingsStore &settings) const;

    // One follow-up of a clipboard hit, of Return or of a function key, by its menu entry's name.
    void runAction(const QString &entryName);
    void run(FollowUp followUp);

signals:
    // A function key asks for another language row.
    void languageChosen(int row);
    // Something the user should read, without waiting for an answer.
    void notice(const QString &text);
    // A passing word for the window's status line.
    void statusMessage(const QString &text);

private:
    void buildTable();
    // Captions in the language of this moment.
    FunctionKeys::Texts captionTexts() const;
    void installFunctionKeys();
    void clipboardTextCopied(const QString &text);
    void clipboardFound(bool fromList);
    void runReturnActions();

    Session &m_session;
    Parts m_parts;
    QHash<FollowUp, std::function<void()>> m_run;
    FunctionKeyMenu *m_functionKeys = nullptr;
    QToolButton *m_functionKeyButton = nullptr;
    ClipboardMonitor *m_clipboardMonitor = nullptr;
    QTimer *m_armActions = nullptr; // one set of follow-ups per tick at most
    bool m_actionsArmed = true;
};
