#pragma once

#include "partslist/LineBuilder.h"
#include "partslist/PartsLists.h"
#include "settings/UserOptions.h"

#include <QObject>

#include <functional>
#include <QPointer>

class CustomerKeyPanel;
class DeliveryDateButton;
class DetailController;
class ExternalTools;
class Launcher;
class FlowToolBar;
class PartsListWindow;
class QAction;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMimeData;
class QSlider;
class QTimer;
class QToolBar;
class QTreeView;
class QWidget;
class SearchController;
class Session;
class SettingsStore;

// The parts lists in the main window: their window, in its panel or free beside the main
// window, the entries that show, fill and empty them, what the result list adds, their saving.
class PartsListDock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsListDock)

public:
    struct Widgets
    {
        QMainWindow *window = nullptr; // a free parts-list window keeps against it
        PartsListWindow *lists = nullptr;
        QWidget *panel = nullptr; // the lists' place inside the main window
        QAction *showAction = nullptr; // shows or hides the free window
        QToolBar *showBar = nullptr;
        QMenu *partsListMenu = nullptr;
        FlowToolBar *toolBar = nullptr; // takes the add button
        QTreeView *productList = nullptr;
        QTreeView *productTree = nullptr; // its font is the tables' font
        QSlider *zoom = nullptr;
        QLineEdit *editId1 = nullptr;
        QLineEdit *editId2 = nullptr;
        QLineEdit *editX = nullptr;
        QLineEdit *quantity = nullptr;
    };

    PartsListDock(Session &session, SearchController &search, DetailController &detail, CustomerKeyPanel &keys,
                  const Widgets &widgets, QObject *parent = nullptr);

    PartsListWindow &window() const { return *m_window; }
    // Adds the selection to the current list from the tool bar that acts on several rows.
    QAction *addSelectedAction() const { return m_addSelected; }

    // Appends the selected products (or the search fields) to parts list n.
    void addSelectedResults(int number);
    // Empties the current list without asking.
    void clearCurrentList();
    // Loads the stored lists and places their window; returns what could not be read.
    QStringList restore();
    // The lists' captions and column titles in the language of this moment.
    void refreshTexts();
    void applyPlacement(PartsListPlacement placement);
    // Loads dropped parts-list files into the current list; true when there were any.
    bool loadDropped(const QMimeData *data);
    // Loads the files as a drop of them would; returns those that are no parts lists.
    QStringList openFiles(const QStringList &files);
    // Writes the lists and their window's place; `ask` lets it tell the user of large lists
    // first, else what there is to tell goes to standard error.
    void save(SettingsStore &settings, bool ask);
    // Open cell editors and the edit dialog write into their lines, as before a close.
    void commitEdits();
    // Lists changed since the last write go to the store this long after the last change.
    static constexpr int AutosaveDelayMs = 2000;
    // The main window's frame moved or changed size: a free window follows it.
    void snapWindow();
    // The engineering programs the lists are handed to, and what starts them; the main window's.
    void handOverTools(ExternalTools &tools, Launcher &launcher);
    // The lines ask their dates through the detail view's delivery-date button, and lines
    // added take the date it shows as their delivery time.
    void useDeliveryDates(DeliveryDateButton &dates);

private:
    void buildEntries();
    void refreshEntries();
    LineBuilder::AddContext context() const;
    void showLine(const PartsListLine &line);

    Session &m_session;
    SearchController &m_search;
    DetailController &m_detail;
    DeliveryDateButton *m_deliveryDates = nullptr;
    CustomerKeyPanel &m_keys;
    Widgets m_widgets;
    QPointer<PartsListWindow> m_window; // goes with the central widget when a start fails
    QAction *m_add = nullptr;
    QAction *m_addSelected = nullptr;
    QAction *m_clearCurrent = nullptr;
    QMenu *m_showMenu = nullptr;
    std::array<std::array<QAction *, 3>, PartsLists::Count> m_listEntries{}; // add to, empty, show
    QPointer<QAction> m_appButton;
    ExternalTools *m_tools = nullptr;
    QTimer *m_autosave = nullptr;
    QList<int> m_edited; // lists changed since the last write
    bool m_restored = false;
};
