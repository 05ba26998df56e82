#pragma once

#include "session/CommandLine.h"
#include "session/Session.h"
#include "partslist/LineBuilder.h"
#include "product/CopyFormats.h"
#include "product/ProductDetails.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CopyActions;
class DetailPanel;
class FilterBar;
class FlowToolBar;
class HistoryMenu;
class FunctionKeyMenu;
class Launcher;
class LinkLabel;
class SingleInstance;
class ActionMenus;
class AddSearchKeyDialog;
class ClipboardMonitor;
class ColourLegend;
class PartsListWindow;
class CustomerKeyPanel;
class EncryptMenu;
class LengthField;
class ListZoom;
class PicturePanels;
class QuickStartButtons;
class ProductActions;
class ProductTreeController;
class QToolBar;
class QAction;
class QComboBox;
class QLineEdit;
class QSlider;
class QSplitter;
class QToolButton;
class QTreeView;
class QTreeWidget;
class SettingsDialog;
class SplashScreen;
class QLabel;
class QListWidget;
class QMenu;
class MultiSelectionPanel;
class SearchController;
class LanguageComboBox;

// The main window. It is built once, in two halves: creation reads the
// settings and the part-number tables; the first activation, while the
// splash window shows, loads the rest of the catalogue and the user data.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // The splash window, when given, is freed at the end of the first activation.
    MainWindow(StartupEnvironment environment, Launcher &launcher, SplashScreen *splash = nullptr,
              QWidget *parent = nullptr);
    ~MainWindow() override;

    // The feedback button's hint on the rows served by the Spanish-speaking support.
    static inline const QString kSpanishSupportHint = QStringLiteral("Soporte técnico: envíenos su consulta");

    Session &session() { return *m_session; }
    const Session &session() const { return *m_session; }

    bool firstActivationPending() const { return m_firstActivationPending; }
    // Start-up got as far as applying the interface texts; only then does
    // closing write the settings.
    bool textsApplied() const { return m_textsApplied; }
    // The catalogue could not be loaded; the window shows why and does nothing else.
    QString startupError() const { return m_startupError; }
    int activationCount() const { return m_activationCount; }
    SearchController &search() { return *m_search; }
    ProductTreeController &tree();
    FilterBar &filterBar();
    AddSearchKeyDialog *addSearchKeyDialog() const { return m_addSearchKeyDialog; }
    // The part number and type code the detail view shows.
    QString shownPartNo() const { return m_view.partNo; }
    // What the detail view shows, as data.
    const ProductDetails &details() const { return m_view; }
    // What the copies of the shown product are made from.
    CopySource copySource() const;
    ProductActions &productActions() { return *m_actions; }
    CopyActions &copyActions() { return *m_copy; }
    DetailPanel &detailPanel() { return *m_detail; }
    EncryptMenu &encryptMenu() { return *m_encryptMenu; }
    CustomerKeyPanel &customerKeys() { return *m_customerKeys; }
    ColourLegend &colourLegend() { return *m_colourLegend; }
    PartsListWindow &partsListWindow();
    // The closing pass over the settings store, one atomic write; the close runs it.
    void saveAll();
    // Ends as a closed window does when the desktop, a service manager or a terminal asks the program to end.
    void endOnTerminationRequests();
    // Appends the selected products (or the search fields) to parts list n.
    void addSelectedResults(int number);
    // Moves the list zoom to a position (6 ... 18).
    void setZoom(int position);
    // Fetches the key features of the shown product into the feature list;
    // with `wait` it returns once they are in (or the request failed).
    void refreshTopFeatures(bool wait);
    // The search button beside the search fields.
    void buttonSearchClick();

    // Runs the first activation now if it is still pending (normally raised by showing the window).
    void formActivate();
    // Files and a code from the command line, this start's or a later one's:
    // the parts lists load into the current list as a drop of them would, the
    // code is searched as typed and confirmed. Waits for the first activation.
    void openStartRequest(const StartRequest &request);
    // Brings the window to the front, out of the taskbar if need be.
    void bringToFront();
    // Takes the requests later starts hand to this one, those waiting already included.
    void serveLaterStarts(SingleInstance &instance);

    // Switches the interface to a language row (the language box, the settings
    // dialog and the function-key actions all end here).
    void applyLanguage(int index);

signals:
    void firstActivationCompleted();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildWindow();
    QWidget *buildTopPanel();
    QWidget *buildBottomPanel();
    QWidget *buildProductsPanel();
    QWidget *buildClientPanel();

    void formCreate();
    void formClose();
    void formDestroy();
    void failStartup(const QString &message);
    void showNotice(const QString &text);

    // Creation steps that belong to other parts of the program. They are
    // called in their place so that each part hooks in where it belongs.
    void registerDropTarget() { setAcceptDrops(true); }
    void installSettingChangeFilter() {} // a Windows message quirk; nothing to filter elsewhere
    // The function keys: their menu, the keyboard filter and what each code does.
    void installFunctionKeyHook();
    void buildFunctionKeyMenu();
    void createDialogs();
    void detectExternalTools() {} // with the hand-overs to the CAD launcher, Draftix, EPLAN and SAP GUI
    void createHistoryMenu();

    // First-activation steps that belong to other parts of the program.
    void restorePreviewWindowGeometry() {} // with the CAD preview window
    void loadLogoAndDetectPackages();
    void applyDealerBranding();
    // The dealer's shop page of the shown product (and its length while the length field shows).
    QString dealerShopAddress() const;
    // Reads the user data files and shows their columns.
    void loadUserDataFiles();
    void customerEntryChosen(int index);
    void addSearchKey();
    void refreshColourLegend();
    // Builds the result list anew; the product named stays focused.
    void buildResultList(QString focusPartNo = {}, QString focusTypeCode = {});
    void selectLastProduct();
    void restoreClipboardOptionsAndPartsList();
    void buildPartsListEntries();
    LineBuilder::AddContext partsListContext() const;
    void refreshPartsListEntries();
    void showPartsListLine(const PartsListLine &line);
    void showAppCode(const QString &code, const QString &partNo);
    void applyPartsListPlacement(PartsListPlacement placement);
    // Keeps the free parts-list window against the side its placement names.
    void snapPartsListWindow();
    void restoreColumnPositions();
    // False while there is no version service to ask: the check is due again at the next start.
    bool startVersionCheck() { return false; }
    void buildCatalogueTree();
    // Internal users: the country field and the customer numbers for delivery dates.
    void fillCustomerFields();
    // Language-change steps whose elements other parts of the program bring.
    void showDeliveryDateButton(bool) {} // with the delivery-date query
    void setFeedbackHint();
    void showBasketButtons(bool shown);
    void recaptionCatalogueTree();
    void refreshPartsListTexts();
    // The browser button shows the browser links open in.
    void setBrowserButtonImage();
    void showProductDetails(bool fromCustomerList);
    DetailContext detailContext(bool fromCustomerList) const;
    void applyDetails(const ProductDetails &view);
    void productKeyLookedUp(const QString &typed, bool found);
    void fitTopSplitterToPicture();
    // Scrolls the focused row of the result list into the middle of the list.
    void centreFocusedRow();
    QList<CopyFormats::TableRow> selectedTableRows() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void restoreLayout();
    void restoreWindowPosition();
    // Stay on top and buttons with text, as the settings dialog leaves them.
    void applyStayOnTopAndButtonCaptions();
    // Shows the settings dialog and applies what it leaves, however it was closed.
    void showSettings();
    void applySettings();
    // Another program's copy: find its product, then run the chosen follow-ups.
    void startClipboardMonitoring();
    void clipboardTextCopied(const QString &text);
    void clipboardFound(bool fromList);
    void runReturnActions();
    // One follow-up of a clipboard hit or of Return, by its menu item's name.
    void runAction(const QString &name);
    void addButtonsWithTextMenus();
    void sizeTopPanel();
    int topSplitterMinimum() const;
    QWidget *buildDetailPanel();
    // The buttons that act on several selected rows.
    void buildMultiSelectionBar();
    void showMultiSelection(bool shown);
    void checkForNewVersion();
    void saveScreenshotAndClose();

    std::unique_ptr<Session> m_session;
    Launcher &m_launcher;
    SplashScreen *m_splash = nullptr;

    bool m_firstActivationPending = false;
    QList<StartRequest> m_waitingRequests; // until the first activation
    bool m_textsApplied = false;
    bool m_closed = false;
    bool m_settingsFailureShown = false;
    int m_activationCount = 0;
    QString m_startupError;

    QWidget *m_panelTop = nullptr;
    QWidget *m_panelBottom = nullptr;
    QWidget *m_panelSubTop = nullptr;
    QWidget *m_panelInput = nullptr;
    QWidget *m_panelPartsList = nullptr;
    QSplitter *m_splitterVertikal = nullptr;
    QSplitter *m_splitterTop = nullptr;
    QSplitter *m_splitterPartsList = nullptr;
    QLineEdit *m_editId1 = nullptr;
    QLineEdit *m_editId2 = nullptr;
    QLineEdit *m_editX = nullptr;
    LanguageComboBox *m_languageCb = nullptr;
    QSlider *m_zoomSlider = nullptr;
    ListZoom *m_zoom = nullptr;
    QTreeView *m_productList = nullptr;
    QTreeView *m_productTree = nullptr;
    QPointer<FilterBar> m_filterBar; // goes with the central widget when a start fails
    QToolButton *m_browserButton = nullptr;
    QPointer<ProductTreeController> m_tree;
    QAction *m_showPartslist = nullptr;
    QList<QAction *> m_internalActions;
    QuickStartButtons *m_quickStart = nullptr;
    DetailPanel *m_detail = nullptr;
    ProductActions *m_actions = nullptr;
    CopyActions *m_copy = nullptr;
    QMenu *m_copyMenu = nullptr;
    PicturePanels *m_pictures = nullptr;
    LengthField *m_length = nullptr;
    FlowToolBar *m_toolBarMain = nullptr;
    LinkLabel *m_labelSearch = nullptr;
    QLabel *m_labelX = nullptr;
    ProductDetails m_view;
    QString m_orderNumberPartNo; // the product the order number on the app button names
    bool m_secondLineAnswered = false; // an online answer just filled both search lines
    QString m_secondLinePartNo; // the product whose second search line an answer filled
    bool m_compareToolsEnabled = true; // as the last product shown left them
    QHash<QString, QPointer<QObject>> m_namedObjects; // the window's named elements, for the detail view's states
    QLabel *m_counter = nullptr;
    QLabel *m_labelX2 = nullptr;
    QWidget *m_panelXLength = nullptr;
    MultiSelectionPanel *m_multiSelection = nullptr;
    EncryptMenu *m_encryptMenu = nullptr;
    CustomerKeyPanel *m_customerKeys = nullptr;
    std::optional<CustomerChoice> m_customerChoice; // while a chosen customer entry is being shown
    ColourLegend *m_colourLegend = nullptr;
    ActionMenus *m_actionMenus = nullptr;
    ClipboardMonitor *m_clipboardMonitor = nullptr;
    QTimer *m_armActions = nullptr; // one set of follow-ups per tick at most
    bool m_actionsArmed = true;
    bool m_endRequested = false; // by the desktop: nobody is there to answer a question
    QPointer<PartsListWindow> m_partsListWindow; // goes with the central widget when a start fails
    bool m_topPanelExpanded = false; // the second search line's room, as the settings keep it
    SearchController *m_search = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    AddSearchKeyDialog *m_addSearchKeyDialog = nullptr;
    HistoryMenu *m_history = nullptr;
    FunctionKeyMenu *m_functionKeys = nullptr;
};
