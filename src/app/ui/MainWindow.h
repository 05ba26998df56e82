#pragma once

#include "MainWindowUi.h"
#include "desktop/ExternalTools.h"
#include "session/CommandLine.h"
#include "session/Session.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class ActionDispatcher;
class CadHandovers;
class ColourLegend;
class CustomerKeyPanel;
class CustomerKeysController;
class DeliveryDateButton;
class DetailController;
class DetailPanel;
class EncryptMenu;
class EngineeringTools;
class FilterBar;
class HistoryMenu;
class Launcher;
class ListZoom;
class PartsListDock;
class ProductTreeController;
class SearchController;
class SettingsDialog;
class SingleInstance;
class SplashScreen;

// The main window: runs the start-up and closing order and connects the features, each of
// which lives in a class of its own. Creation reads the settings and the part-number tables;
// the first activation, while the splash window shows, loads the rest.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // The splash window, when given, is freed at the end of the first activation.
    MainWindow(StartupEnvironment environment, Launcher &launcher, SplashScreen *splash = nullptr,
              QWidget *parent = nullptr);
    ~MainWindow() override;

    Session &session() { return *m_session; }
    const Session &session() const { return *m_session; }

    bool firstActivationPending() const { return m_firstActivationPending; }
    // Start-up got as far as applying the interface texts; only then does
    // closing write the settings.
    bool textsApplied() const { return m_textsApplied; }
    // The catalogue could not be loaded; the window shows why and does nothing else.
    QString startupError() const { return m_startupError; }
    int activationCount() const { return m_activationCount; }

    // The features.
    SearchController &search() { return *m_search; }
    ProductTreeController &tree();
    FilterBar &filterBar();
    DetailController &detail() { return *m_detailController; }
    CustomerKeysController &userData() { return *m_userData; }
    PartsListDock &partsLists() { return *m_partsLists; }
    DeliveryDateButton &deliveryDates() { return *m_deliveryDates; }
    // Null until creation installed the keyboard and clipboard workflow.
    ActionDispatcher *actions() const { return m_actions; }
    DetailPanel &detailPanel() { return *m_ui.detail; }
    EncryptMenu &encryptMenu() { return *m_encryptMenu; }
    CustomerKeyPanel &customerKeys() { return *m_ui.customerKeys; }
    ColourLegend &colourLegend() { return *m_ui.colourLegend; }
    // The engineering programs found on this computer at creation.
    const ExternalTools &externalTools() const { return m_externalTools; }
    EngineeringTools &engineeringTools() { return *m_engineering; }

    // The closing pass over the settings store, one atomic write; the close runs it.
    void saveAll();
    // Ends as a closed window does when the desktop, a service manager or a terminal asks the program to end.
    void endOnTerminationRequests();
    // A run that closes itself (a screenshot, the start-up timing): nobody answers a message, so what
    // there is to tell goes to standard error.
    void setUnattended(bool unattended) { m_unattended = unattended; }
    // Moves the list zoom to a position (6 ... 18).
    void setZoom(int position);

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
    void buildFeatures();
    // The buttons that act on several selected rows.
    void buildMultiSelectionBar();
    void buildDeliveryDates();
    void showMultiSelection(bool shown);

    void formCreate();
    void formClose();
    void formDestroy();
    void failStartup(const QString &message);
    void showNotice(const QString &text);

    // Creation steps that belong to other parts of the program. They are
    // called in their place so that each part hooks in where it belongs.
    void registerDropTarget() { setAcceptDrops(true); }
    void installSettingChangeFilter() {} // a Windows message quirk; nothing to filter elsewhere
    // The function keys and the clipboard: their menus, the keyboard filter and what each code does.
    void installFunctionKeyHook();
    void createDialogs();
    // Finds the engineering programs and shows only the entries of those there are.
    void detectExternalTools();
    void createHistoryMenu();
    void addButtonsWithTextMenus();

    // First-activation steps that belong to other parts of the program.
    void restorePreviewWindowGeometry() {} // with the CAD preview window
    void detectPackages();
    // Builds the result list anew; the product named stays focused.
    void buildResultList(QString focusPartNo = {}, QString focusTypeCode = {});
    void restoreColumnPositions();
    // False while there is no version service to ask: the check is due again at the next start.
    bool startVersionCheck() { return false; }
    void checkForNewVersion();
    // Builds the tree anew and applies the node numbered `node`; -1: the focused product's group.
    void buildCatalogueTree(qint32 node = -1);
    // Language-change steps whose elements other parts of the program bring.
    void showDeliveryDateButton(bool available);

    void sizeTopPanel();
    int topSplitterMinimum() const;
    void fitTopSplitterToPicture();
    // Scrolls the focused row of the result list into the middle of the list.
    void centreFocusedRow();
    void restoreLayout();
    // Stay on top and buttons with text, as the settings dialog leaves them.
    void applyStayOnTopAndButtonCaptions();
    // Shows the settings dialog and applies what it leaves, however it was closed.
    void showSettings();
    void applySettings();
    void saveScreenshotAndClose();

    std::unique_ptr<Session> m_session;
    Launcher &m_launcher;
    SplashScreen *m_splash = nullptr;

    bool m_firstActivationPending = false;
    QList<StartRequest> m_waitingRequests; // until the first activation
    bool m_textsApplied = false;
    // Start-up has read everything the closing pass writes back: until then a close must not write.
    bool m_startupRead = false;
    bool m_closed = false;
    bool m_settingsFailureShown = false;
    bool m_endRequested = false; // by the desktop: nobody is there to answer a question
    bool m_unattended = false;
    bool m_topPanelExpanded = false; // the second search line's room, as the settings keep it
    int m_activationCount = 0;
    QString m_startupError;

    MainWindowUi m_ui;
    ExternalTools m_externalTools;
    ListZoom *m_zoom = nullptr;
    QPointer<ProductTreeController> m_tree;
    EncryptMenu *m_encryptMenu = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    HistoryMenu *m_history = nullptr;

    SearchController *m_search = nullptr;
    DetailController *m_detailController = nullptr;
    CustomerKeysController *m_userData = nullptr;
    PartsListDock *m_partsLists = nullptr;
    DeliveryDateButton *m_deliveryDates = nullptr;
    ActionDispatcher *m_actions = nullptr;
    CadHandovers *m_cad = nullptr;
    EngineeringTools *m_engineering = nullptr;
};
