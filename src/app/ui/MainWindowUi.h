#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class ActionMenus;
class BrowserButton;
class ColourLegend;
class CustomerKeyPanel;
class DetailPanel;
class FilterBar;
class FlowToolBar;
class LanguageComboBox;
class Launcher;
class LinkLabel;
class MultiSelectionPanel;
class PartsListWindow;
class ProductFinderMenu;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QSlider;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;
class QWidget;
class QuickStartButtons;
class Session;

// The main window's widgets and their places, built once as a designer form
// would build them; the window and its features hold on to the pointers.
class MainWindowUi
{
public:
    // The design-time caption of the parts-list entry; it is replaced when the
    // interface texts are applied for the first time.
    static inline const QString kPlaceholderCaption = QStringLiteral("Sss");

    void build(QMainWindow &window, Session &session, Launcher &launcher);

    QWidget *panelTop = nullptr;
    QWidget *panelBottom = nullptr;
    QWidget *panelSubTop = nullptr;
    QWidget *panelInput = nullptr;
    QWidget *panelPartsList = nullptr;
    QWidget *panelXLength = nullptr;
    QSplitter *splitterVertikal = nullptr;
    QSplitter *splitterTop = nullptr;
    QSplitter *splitterPartsList = nullptr;
    QLineEdit *editId1 = nullptr;
    QLineEdit *editId2 = nullptr;
    QLineEdit *editX = nullptr;
    QList<QAction *> searchButtons; // in the search fields
    QLabel *labelX = nullptr;
    QLabel *labelX2 = nullptr;
    LinkLabel *labelSearch = nullptr;
    QLabel *counter = nullptr;
    LanguageComboBox *languageCb = nullptr;
    QSlider *zoomSlider = nullptr;
    QToolButton *zoomMinus = nullptr;
    QToolButton *zoomPlus = nullptr;
    QLabel *zoomLabel = nullptr;
    QTreeView *productList = nullptr;
    QTreeView *productTree = nullptr;
    QPointer<FilterBar> filterBar; // goes with the central widget when a start fails
    QToolButton *settingsButton = nullptr;
    QWidget *localPicturesButton = nullptr;
    QLabel *sapImage = nullptr;
    BrowserButton *browserButton = nullptr;
    QLineEdit *country = nullptr;
    QComboBox *customers = nullptr;
    QAction *showPartslist = nullptr;
    QToolBar *showPartslistBar = nullptr;
    QMenu *partsListMenu = nullptr;
    QMenu *copyMenu = nullptr;
    ProductFinderMenu *productFinder = nullptr;
    QList<QAction *> internalActions; // shown inside the company only
    QuickStartButtons *quickStart = nullptr;
    DetailPanel *detail = nullptr;
    FlowToolBar *toolBarMain = nullptr;
    MultiSelectionPanel *multiSelection = nullptr;
    CustomerKeyPanel *customerKeys = nullptr;
    ColourLegend *colourLegend = nullptr;
    ActionMenus *actionMenus = nullptr;
    QPointer<PartsListWindow> partsListWindow; // goes with the central widget when a start fails

private:
    QWidget *buildTopPanel(QMainWindow &window, Session &session, Launcher &launcher);
    QWidget *buildBottomPanel(QMainWindow &window, Session &session);
    QWidget *buildProductsPanel(QMainWindow &window, Session &session);
    QWidget *buildClientPanel(QMainWindow &window, Session &session);
};
