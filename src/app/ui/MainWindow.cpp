#include "MainWindow.h"

#include "SplashScreen.h"
#include "desktop/platform/SingleInstance.h"
#include "desktop/platform/TerminationSignals.h"
#include "desktop/ui/ActionDispatcher.h"
#include "desktop/ui/ActionMenus.h"
#include "desktop/ui/BrowserButton.h"
#include "desktop/ui/TextBinder.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/PictureLoader.h"
#include "product/ui/CadHandovers.h"
#include "product/ui/CopyActions.h"
#include "product/ui/DeliveryDateButton.h"
#include "product/ui/DetailController.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/EngineeringTools.h"
#include "product/ui/ProductActions.h"
#include "product/ui/ProductFinderMenu.h"
#include "product/ui/HistoryMenu.h"
#include "product/ui/QuickStartButtons.h"
#include "search/ui/FilterBar.h"
#include "search/ui/ListZoom.h"
#include "search/ui/MultiSelectionPanel.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/ProductTreeController.h"
#include "search/ui/SearchController.h"
#include "session/WindowPlacement.h"
#include "settings/QuickStartCommand.h"
#include "settings/ui/SettingsDialog.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "userdata/ui/CustomerKeysController.h"
#include "userdata/ui/EncryptMenu.h"
#include "widgets/FlowToolBar.h"
#include "widgets/FramePlacement.h"
#include "widgets/LanguageComboBox.h"
#include "widgets/LinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cstdio>

Q_LOGGING_CATEGORY(lcStartup, "zelquist.startup")

namespace {

constexpr int kSecondSearchLineHeight = 28;

} // namespace

MainWindow::MainWindow(StartupEnvironment environment, Launcher &launcher, SplashScreen *splash,
                     QWidget *parent)
    : QMainWindow(parent)
    , m_session(std::make_unique<Session>(std::move(environment)))
    , m_launcher(launcher)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("MainForm"));
    m_ui.build(*this, *m_session, m_launcher);
    buildFeatures();
    formCreate();
}

MainWindow::~MainWindow()
{
    // The free parts-list window hides as it goes; nothing of this window may answer then.
    if (m_ui.partsListWindow) {
        m_ui.partsListWindow->disconnect(this);
        m_ui.partsListWindow->disconnect(m_partsLists);
    }
    formDestroy();
}

// --- window -----------------------------------------------------------------

void MainWindow::buildFeatures()
{
    Session &s = *m_session;
    const MainWindowUi &ui = m_ui;
    m_search = new SearchController(s,
                                    {ui.editId1, ui.editId2, ui.editX, ui.productList, ui.counter, ui.multiSelection,
                                     ui.detail->quantityEdit(), ui.toolBarMain},
                                    this);
    connect(m_search, &SearchController::multiSelectionShown, this, &MainWindow::showMultiSelection);
    m_tree = new ProductTreeController(s, *m_search,
                                       {ui.productTree, ui.filterBar, ui.customerKeys->filterButton(), ui.productList}, this);
    connect(m_search, &SearchController::lookupBusy, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });
    connect(ui.languageCb, &QComboBox::activated, this, &MainWindow::applyLanguage);
    connect(ui.settingsButton, &QToolButton::clicked, this, &MainWindow::showSettings);
    // Once is enough: every later change is lost for the same reason.
    connect(&s.settings(), &SettingsStore::writeFailed, this, [this](const QString &message) {
        // The closing pass tells of its own failure, where the user is sure to see it.
        if (!m_closed && !std::exchange(m_settingsFailureShown, true))
            showNotice(message + QStringLiteral("\n\nChanges made in this session will not be kept."));
    });

    m_encryptMenu = new EncryptMenu(s, this);
    m_detailController = new DetailController(
        s, m_launcher, *m_search, *ui.detail,
        {.window = this, .editId1 = ui.editId1, .editId2 = ui.editId2, .editX = ui.editX, .labelX = ui.labelX,
         .lengthRange = ui.labelX2, .lengthPanel = ui.panelXLength, .labelSearch = ui.labelSearch, .counter = ui.counter,
         .toolBar = ui.toolBarMain, .copyMenu = ui.copyMenu, .customerKeys = ui.customerKeys, .encryptMenu = m_encryptMenu,
         .pictures = {this, ui.panelSubTop, ui.panelTop, ui.productList}},
        this);
    connect(&m_detailController->pictures(), &PicturePanels::pictureShown, this, &MainWindow::fitTopSplitterToPicture);
    connect(ui.productFinder, &ProductFinderMenu::openRequested, &m_detailController->actions(), &ProductActions::openLink);
    for (QAction *search : ui.searchButtons)
        connect(search, &QAction::triggered, m_detailController, &DetailController::searchButtonClicked);
    m_userData = new CustomerKeysController(
        s, *m_search, *m_detailController,
        {.window = this, .editId1 = ui.editId1, .editId2 = ui.editId2, .editX = ui.editX, .labelX = ui.labelX,
         .lengthPanel = ui.panelXLength, .productList = ui.productList, .keys = ui.customerKeys,
         .legend = ui.colourLegend, .country = ui.country, .customers = ui.customers},
        this);

    m_zoom = new ListZoom({ui.zoomSlider, ui.zoomMinus, ui.zoomPlus, ui.zoomLabel, ui.productList, ui.productTree, ui.detail},
                          this);
    ui.quickStart->values = [this] {
        const ProductDetails &shown = m_detailController->details();
        return QuickStartCommand::Values{shown.partNo, shown.typeCode, m_ui.editId1->text(), m_ui.editId2->text(),
                                         m_session->folders().programFolder};
    };
    connect(ui.quickStart, &QuickStartButtons::closeRequested, this, &QWidget::close);

    m_partsLists = new PartsListDock(
        s, *m_search, *m_detailController, *ui.customerKeys,
        {.window = this, .lists = ui.partsListWindow, .panel = ui.panelPartsList, .showAction = ui.showPartslist,
         .showBar = ui.showPartslistBar, .partsListMenu = ui.partsListMenu, .toolBar = ui.toolBarMain,
         .productList = ui.productList, .productTree = ui.productTree, .zoom = ui.zoomSlider, .editId1 = ui.editId1,
         .editId2 = ui.editId2, .editX = ui.editX, .quantity = ui.detail->quantityEdit()},
        this);
    m_partsLists->handOverTools(m_externalTools, m_launcher);
    buildDeliveryDates();
    buildMultiSelectionBar();
    m_cad = new CadHandovers(s, m_launcher, *m_search, *m_detailController, m_externalTools,
                             {this, ui.editId1, ui.editId2, ui.editX, ui.detail->quantityEdit(), ui.customerKeys});
    m_cad->place(*ui.detail, *ui.toolBarMain, findChild<QMenu *>(QStringLiteral("PopupMenuProductList")),
                 findChild<QAction *>(QStringLiteral("BtnCAD")), findChild<QAction *>(QStringLiteral("BtnCADMulti")));
    m_engineering = new EngineeringTools(s, m_launcher, *m_search, *m_detailController, m_externalTools,
                                         {this, ui.editId1, ui.editId2, ui.sapImage}, this);
    static_cast<QBoxLayout *>(ui.panelTop->layout())->insertWidget(2, m_engineering->buttons());
    m_engineering->placeEplanEntries(*ui.toolBarMain, findChild<QAction *>(QStringLiteral("BtnCAD")),
                                     *ui.multiSelection->toolBar(), findChild<QAction *>(QStringLiteral("BtnCADMulti")));

    // Administrators find it in the menu bar as well.
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("MenuTools"));
    tools->addMenu(m_encryptMenu)->setText(QStringLiteral("Encrypt user data file"));
}

void MainWindow::buildMultiSelectionBar()
{
    MultiSelectionPanel &panel = *m_ui.multiSelection;
    auto *copyAll = new QAction(QStringLiteral("CopyAllMulti"), this);
    copyAll->setObjectName(QStringLiteral("BtnCopyAllMulti"));
    connect(copyAll, &QAction::triggered, &m_detailController->copies(), &CopyActions::copyAll);
    panel.addButton(copyAll);
    DetailController *detail = m_detailController;
    panel.addButton(detail->actions().compareSelectedAction(), &MultiSelectionLimits::productComparison,
                    [detail] { return detail->compareToolsEnabled(); });
    detail->actions().attachLinkMenus();
    const auto button = [this](const char *name) {
        auto *action = new QAction(QString::fromLatin1(name), this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction *basket = button("BtnAdd2BasketMulti");
    connect(basket, &QAction::triggered, &detail->actions(), &ProductActions::addToBasket);
    panel.addButton(basket, &MultiSelectionLimits::onlineBasket);
    panel.addButton(m_partsLists->addSelectedAction(), &MultiSelectionLimits::partsList);
    // Hidden until the programs they start are found on this computer.
    for (const auto &[name, limit] : {std::pair{"ButtonAdd2DraftixMulti", &MultiSelectionLimits::drawingProgram},
                                      std::pair{"BtnCADCompare", &MultiSelectionLimits::cadComparison},
                                      std::pair{"BtnCADMulti", static_cast<bool MultiSelectionLimits::*>(nullptr)}}) {
        QAction *action = button(name);
        action->setVisible(false);
        panel.addButton(action, limit);
    }
}

void MainWindow::buildDeliveryDates()
{
    const MainWindowUi &ui = m_ui;
    m_deliveryDates = new DeliveryDateButton(
        *m_session, *m_detailController,
        {.toolBar = ui.toolBarMain, .quantity = ui.detail->quantityEdit(), .editId1 = ui.editId1, .editId2 = ui.editId2, .editX = ui.editX,
         .customers = ui.customers, .country = ui.country},
        this);
    m_partsLists->useDeliveryDates(*m_deliveryDates);
}

void MainWindow::showDeliveryDateButton(bool available)
{
    if (m_deliveryDates)
        m_deliveryDates->setServiceAvailable(available);
}

void MainWindow::showMultiSelection(bool multiple)
{
    const ProductDetails &shown = m_detailController->details();
    // The panel takes the detail view's place, its tool bar the main one's.
    m_ui.detail->setVisible(!multiple);
    m_ui.panelInput->setVisible(!multiple);
    m_ui.toolBarMain->setVisible(!multiple && (!shown.hasProduct || shown.isVisible(QStringLiteral("ToolBarMain"))));
}

// --- creation ---------------------------------------------------------------

void MainWindow::formCreate()
{
    Session &s = *m_session;
    // A deployment file that was meant to replace the built-in hosts but cannot be
    // read must not send anything to the hosts it was meant to replace.
    if (!s.deployment().error().isEmpty())
        return failStartup(s.deployment().error());
    registerDropTarget();
    installSettingChangeFilter();
    installFunctionKeyHook();
    s.takeTempFolderAndOnlineState();
    m_firstActivationPending = true;
    if (!s.loadPartNumberTables())
        return failStartup(s.catalogue().errorString());
    s.deriveDomainIdentity();
    s.evaluateSwitches();
    if (!s.openSettings()) {
        QTimer::singleShot(0, this, [this] { showNotice(m_session->settings().warning()); });
    } else if (const QString problem = s.settings().writeProblem(); !problem.isEmpty()) {
        // Said now, while the user can still do something about it, not only when the day's work is lost.
        m_settingsFailureShown = true;
        QTimer::singleShot(0, this, [this, problem] {
            showNotice(problem + QStringLiteral("\n\nChanges made in this session will not be kept."));
        });
    }
    sizeTopPanel();
    createDialogs();
    s.determineFolders();
    s.readAdditionalSettings();
    m_ui.quickStart->configure();
    setWindowTitle(QStringLiteral("Zelquist") + s.captionSuffix());
    for (QAction *action : std::as_const(m_ui.internalActions))
        action->setVisible(s.internalMode());
    s.deriveUserId();
    if (!s.loadProgramStrings())
        return failStartup(s.catalogue().errorString());
    m_ui.languageCb->addItems(s.languageNames());
    m_settingsDialog->setLanguageNames(s.languageNames());
    s.readOrCreateInstallationId();
    s.chooseLanguage();
    s.setCampaignCode();
    s.readOptions();
    s.updateLanguageDependents();
    m_ui.productFinder->setProductRange(s.options().productRange);
    if (const QStringList problems = s.readStoredValues(); !problems.isEmpty())
        QTimer::singleShot(0, this, [this, problems] { showNotice(problems.join(u'\n')); });
    m_ui.actionMenus->refresh();
    detectExternalTools();
    restoreLayout();
    applyLanguage(s.languageIndex());
    createHistoryMenu();
}

void MainWindow::installFunctionKeyHook()
{
    const MainWindowUi &ui = m_ui;
    m_actions = new ActionDispatcher(
        *m_session,
        {.window = this, .search = m_search, .detail = m_detailController, .partsLists = m_partsLists,
         .customerKeys = ui.customerKeys, .menus = ui.actionMenus, .browser = ui.browserButton,
         .productList = ui.productList, .productTree = ui.productTree, .editId1 = ui.editId1, .editId2 = ui.editId2,
         .editX = ui.editX, .openLocalCadFromClipboard = [this] { m_cad->openInCad(true); }},
        this);
    connect(m_actions, &ActionDispatcher::languageChosen, this, &MainWindow::applyLanguage);
    connect(m_actions, &ActionDispatcher::notice, this, &MainWindow::showNotice);
    connect(m_actions, &ActionDispatcher::statusMessage, this, [this](const QString &text) {
        constexpr int kShownMs = 5000;
        statusBar()->showMessage(text, kShownMs);
    });
    // Tighter gaps pay for the button: the window keeps its narrowest width.
    m_ui.panelBottom->layout()->setSpacing(2);
    m_ui.panelBottom->layout()->addWidget(m_actions->functionKeyButton());
}

void MainWindow::detectExternalTools()
{
    const Session &s = *m_session;
    m_externalTools = ExternalTools::detect({.registry = RegistryKeys::load(s.environment().environment),
                                             .programFolder = s.environment().programFolder,
                                             .sapGuiShortcut = s.deployment().sapGuiShortcut()});
    // Entries of features still to come have no element yet; the model keeps their state.
    for (const auto &[name, shown] : m_externalTools.entryVisibility()) {
        for (QObject *element : findChildren<QObject *>(name)) {
            if (auto *action = qobject_cast<QAction *>(element))
                action->setVisible(shown);
            else if (auto *widget = qobject_cast<QWidget *>(element))
                widget->setVisible(shown);
        }
    }
    m_cad->applyTools();
}

void MainWindow::createHistoryMenu()
{
    m_history = new HistoryMenu(*m_session, *m_search,
                                {m_ui.editId1, m_ui.editId2, findChild<QLabel *>(QStringLiteral("LabelPartNo")),
                                 findChild<QLabel *>(QStringLiteral("LabelTypeCode"))},
                                m_ui.panelTop);
    static_cast<QBoxLayout *>(m_ui.panelTop->layout())->insertWidget(0, m_history->button());
    connect(this, &MainWindow::firstActivationCompleted, m_history, &HistoryMenu::restart);
    connect(m_detailController, &DetailController::productShown, m_history, &HistoryMenu::productShown);
}

void MainWindow::createDialogs()
{
    // The copy-all dialog is made when first needed; its choices are read now.
    m_detailController->copies().readChoices();
    m_settingsDialog = new SettingsDialog(this);
    m_userData->createDialog(m_settingsDialog);
    addButtonsWithTextMenus();
}

void MainWindow::addButtonsWithTextMenus()
{
    // Each tool bar's own menu switches the captions of all of them.
    QList<QWidget *> bars;
    for (FlowToolBar *bar : findChildren<FlowToolBar *>())
        bars << bar;
    for (QToolBar *bar : findChildren<QToolBar *>())
        bars << bar;
    for (qsizetype i = 0; i < qMin<qsizetype>(bars.size(), 10); ++i) {
        QWidget *bar = bars[i];
        auto *menu = new QMenu(bar);
        QAction *entry = menu->addAction(QStringLiteral("Buttons with text"));
        entry->setObjectName(QStringLiteral("MNUButtonsWithText%1").arg(i + 1));
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this](bool checked) {
            m_session->options().buttonsWithText = checked;
            applyLanguage(m_session->languageIndex());
            applyStayOnTopAndButtonCaptions();
        });
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, menu, [menu, bar](const QPoint &at) { menu->popup(bar->mapToGlobal(at)); });
    }
}

void MainWindow::failStartup(const QString &message)
{
    // A damaged deployment file, or a catalogue folder given for testing that
    // lacks a table (the build embeds every one). Nothing else runs, and nothing is saved.
    m_startupError = message;
    m_firstActivationPending = false;
    qCCritical(lcStartup).noquote() << message;
    setCentralWidget(new QLabel(message));
}

void MainWindow::showNotice(const QString &text)
{
    if (m_unattended) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    // Not modal: start-up goes on, and nothing waits for the user.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainWindow::sizeTopPanel()
{
    m_topPanelExpanded = m_session->settings().read(Keys::TopPanelExpanded);
    m_ui.editId2->setVisible(m_topPanelExpanded);
}

int MainWindow::topSplitterMinimum() const
{
    return 132 + (m_topPanelExpanded ? kSecondSearchLineHeight : 0);
}

void MainWindow::restoreLayout()
{
    const SettingsStore &settings = m_session->settings();
    QHeaderView *header = m_ui.productList->header();
    // The first column is a narrow marker; the style's minimum would widen it on every save.
    header->setMinimumSectionSize(Keys::kColumnWidthDefaults[0]);
    for (int column = 0; column < 5; ++column)
        header->resizeSection(column, settings.readInteger(Keys::numbered(Keys::ColWidthPrefix, column),
                                                           Keys::kColumnWidthDefaults[column]));
    // Placed before it is first shown: the window manager then puts the frame itself where it was left.
    // Staying on top is set now too; set later, it would make the window anew under the user's eyes.
    setWindowFlag(Qt::WindowStaysOnTopHint, m_session->options().stayOnTop);
    FramePlacement::place(*this, {settings.read(Keys::WindowPositionLeft), settings.read(Keys::WindowPositionTop)},
                          {settings.read(Keys::WindowWidth), settings.read(Keys::WindowHeight)});

    const int treeWidth = settings.read(Keys::TreeWidth);
    m_ui.splitterVertikal->setSizes({treeWidth, qMax(1, width() - treeWidth)});
    const int minimum = topSplitterMinimum();
    m_ui.panelSubTop->setMinimumHeight(minimum);
    const int subTop = qMax(minimum, settings.readInteger(Keys::PanelSubTop.name, minimum));
    m_ui.splitterTop->setSizes({subTop, qMax(1, height() - subTop)});
    const int partsList = settings.read(Keys::PanelPartsListHeight);
    m_ui.splitterPartsList->setSizes({qMax(1, height() - subTop - partsList), partsList});
}

void MainWindow::applyLanguage(int index)
{
    Session &s = *m_session;
    // The user moved on: an answer still on its way must not replace the product shown.
    m_search->dropPendingLookups();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Link bases, market and sales region follow the row.
    const int regionBefore = s.regionIndex();
    s.setLanguageIndex(index);
    {
        const QSignalBlocker blocker(m_ui.languageCb);
        m_ui.languageCb->setCurrentIndex(index);
    }
    showDeliveryDateButton(s.linkBases().deliveryDateAvailable);
    m_search->leaveMultiSelection();
    TextBinder::apply(this, [&s](int line) { return s.text(line); });
    if (m_settingsDialog)
        m_settingsDialog->applyTexts([&s](int line) { return s.text(line); });
    m_tree->applyLanguage();
    // The button shows a picture only: it needs its hint even where a text table lacks the line.
    if (m_ui.settingsButton->toolTip().isEmpty())
        m_ui.settingsButton->setToolTip(QStringLiteral("Settings"));
    // The search buttons show a picture only; their caption becomes their hint and name.
    constexpr int kRunSearch = 96;
    for (QAction *search : std::as_const(m_ui.searchButtons))
        search->setText(s.text(kRunSearch));
    m_detailController->applyLanguage();
    // The parts-list status: until the parts-list window exists, whether it is to be shown.
    constexpr int kShowPartsList = 142;
    m_ui.showPartslist->setText(s.text(kShowPartsList));
    m_textsApplied = m_ui.showPartslist->text() != MainWindowUi::kPlaceholderCaption;
    setLayoutDirection(s.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_detailController->showBasketButtons(s.basketShown());
    m_ui.multiSelection->applyLanguage();
    m_userData->refreshColourLegend();
    const bool activated = !m_firstActivationPending && m_startupError.isEmpty() && s.resultList().count() > 0;
    if (activated && s.regionIndex() != regionBefore) {
        // The core range is the region's: stars, range marks and their order are built anew.
        // The node, the buttons and the text filters stay as the user set them, for the new rows.
        const qint32 chosen = qMax(m_tree->chosenNode(), CatalogueTree::kProducts);
        const int focused = s.resultList().focused();
        const ProductRecord *record = focused >= 0 ? &s.resultList().record(focused) : nullptr;
        buildResultList(record ? record->partNo : QString(), record ? record->typeCode : QString());
        buildCatalogueTree(chosen);
        m_tree->recaption();
        m_partsLists->refreshTexts();
    } else if (activated) {
        // Only the descriptions change; the list is neither rebuilt nor reordered.
        s.resultList().refreshDescriptions(s.texts(), s.descriptionLanguage());
        m_search->descriptionsChanged();
        m_tree->recaption();
        m_tree->reapply(); // the text filters see the new descriptions
        m_partsLists->refreshTexts();
    }
    m_ui.browserButton->refresh();
    m_detailController->showProductDetails(false);
    QApplication::restoreOverrideCursor();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (m_partsLists->loadDropped(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::openStartRequest(const StartRequest &request)
{
    if (!m_startupError.isEmpty())
        return; // the window shows why it cannot work
    if (m_firstActivationPending) {
        m_waitingRequests << request;
        return;
    }
    if (!request.files.isEmpty()) {
        QStringList others = m_partsLists->openFiles(request.files);
        for (QString &file : others)
            file = QDir::toNativeSeparators(file);
        if (!others.isEmpty())
            showNotice(QStringLiteral("Only parts-list files (.ZL+) can be opened; these are none:\n%1")
                           .arg(others.join(u'\n')));
    }
    if (!request.search.isEmpty()) {
        m_ui.editId1->setText(request.search);
        m_ui.editId2->clear();
        m_search->runSearch();
    }
}

void MainWindow::serveLaterStarts(SingleInstance &instance)
{
    const auto take = [this, &instance] {
        for (const StartRequest &request : instance.takeRequests()) {
            bringToFront();
            openStartRequest(request);
        }
    };
    connect(&instance, &SingleInstance::requestArrived, this, take);
    take();
}

void MainWindow::bringToFront()
{
    if (m_firstActivationPending)
        return; // still starting: it shows itself when it is ready
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::detectPackages()
{
    Session &s = *m_session;
    s.detectPackages();
    const QString pictures = s.localPackages().localPictures ? s.localPackages().picturePackage : QString();
    m_detailController->pictures().loader().setWebClient(&s.webClient());
    m_detailController->pictures().loader().setPicturePackage(pictures);
    m_search->model()->setThumbnailPackage(pictures);
    m_ui.localPicturesButton->setVisible(!s.localPackages().localPictures);
    m_ui.productList->setColumnHidden(ResultList::ColumnPhoto, !s.localPackages().localPictures);
}

void MainWindow::buildResultList(QString focusPartNo, QString focusTypeCode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session->buildProductList();
    m_search->listRebuilt(focusPartNo, focusTypeCode);
    QApplication::restoreOverrideCursor();
}

ProductTreeController &MainWindow::tree()
{
    return *m_tree;
}

FilterBar &MainWindow::filterBar()
{
    return *m_ui.filterBar;
}

void MainWindow::buildCatalogueTree(qint32 node)
{
    if (node < 0)
        m_tree->buildTreeAtFocusedProduct();
    else
        m_tree->buildTree(node);
    m_detailController->showFilterList9();
}

void MainWindow::restoreColumnPositions()
{
    QHeaderView *header = m_ui.productList->header();
    const SettingsStore &settings = m_session->settings();
    std::vector<std::pair<int, int>> wanted; // position, column
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        wanted.push_back({settings.readInteger(Keys::numbered(Keys::ColPosPrefix, column), column), column});
    std::stable_sort(wanted.begin(), wanted.end());
    for (int position = 0; position < int(wanted.size()); ++position)
        header->moveSection(header->visualIndex(wanted[static_cast<size_t>(position)].second), position);
    header->moveSection(header->visualIndex(ResultList::ColumnPhoto), 1);
}

void MainWindow::fitTopSplitterToPicture()
{
    const QImage picture = m_ui.detail->productPicture();
    if (picture.isNull() || !m_ui.splitterTop)
        return;
    // Tall enough for the picture at its own height, one ID row more when the second line shows.
    constexpr int kTallestPicture = 180;
    const int wanted = qBound(topSplitterMinimum(),
                              qMin(picture.height(), kTallestPicture) + m_ui.panelInput->sizeHint().height()
                                  + (m_ui.editId2->isVisible() ? kSecondSearchLineHeight : 0),
                              height() / 3);
    QList<int> sizes = m_ui.splitterTop->sizes();
    if (sizes.size() == 2 && sizes[0] < wanted) {
        const int total = sizes[0] + sizes[1];
        m_ui.splitterTop->setSizes({wanted, qMax(1, total - wanted)});
        centreFocusedRow(); // the list lost height
    }
}

void MainWindow::centreFocusedRow()
{
    // Only once the layout is final do the list's height and rows stay where they are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (const QModelIndex current = m_ui.productList->currentIndex(); current.isValid())
        m_ui.productList->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void MainWindow::setZoom(int position)
{
    m_zoom->setPosition(position);
}

// --- first activation ---------------------------------------------------------

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        formActivate();
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Without a window manager no activation may follow the first show.
    QTimer::singleShot(0, this, &MainWindow::formActivate);
}

void MainWindow::formActivate()
{
    ++m_activationCount;
    if (!m_firstActivationPending)
        return;
    m_firstActivationPending = false;
    Session &s = *m_session;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    restorePreviewWindowGeometry();
    m_detailController->applyBranding();
    detectPackages();
    if (!s.loadCatalogue()) {
        QApplication::restoreOverrideCursor();
        delete m_splash;
        m_splash = nullptr;
        return failStartup(s.catalogue().errorString());
    }
    m_userData->loadUserDataFiles();
    buildResultList();
    m_ui.editId1->setText(s.settings().read(Keys::LastID1));
    m_ui.editId2->setText(s.settings().read(Keys::LastID2));
    m_ui.editX->setText(s.settings().read(Keys::LastX));
    m_search->restoreLastProduct(s.settings().read(Keys::LastPartNo));
    if (const QStringList problems = m_partsLists->restore(); !problems.isEmpty())
        showNotice(problems.join(u'\n'));
    m_actions->buildFunctionKeyMenu();
    m_zoom->setPosition(s.settings().read(Keys::ZoomFactor));
    m_zoom->reapply(); // also when the stored position is the slider's own
    m_partsLists->window().setTableFont(m_ui.productTree->font());
    restoreColumnPositions();

    centralWidget()->setVisible(true);
    delete m_splash;
    m_splash = nullptr;
    applyStayOnTopAndButtonCaptions();

    checkForNewVersion();
    buildCatalogueTree();
    if (s.internalMode())
        m_userData->fillCustomerFields();
    s.finishStartup();
    m_detailController->showProductDetails(false);
    // The zoom and the layout changed the rows' height and the list's size since the product was selected.
    centreFocusedRow();

    QApplication::restoreOverrideCursor();
    m_startupRead = true;
    // Copies elsewhere are searched once there is a list to search them in.
    m_actions->startClipboardMonitoring();
    emit firstActivationCompleted();
    for (const StartRequest &request : std::exchange(m_waitingRequests, {}))
        openStartRequest(request);

    if (!s.switches().screenshotFile.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::saveScreenshotAndClose);
}

void MainWindow::applyStayOnTopAndButtonCaptions()
{
    const UserOptions &options = m_session->options();
    if (options.stayOnTop != bool(windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing a flag of a shown window hides it: show it again.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, options.stayOnTop);
        if (shown)
            show();
    }
    const bool captions = options.buttonsWithText;
    for (FlowToolBar *bar : findChildren<FlowToolBar *>())
        bar->setCaptionsShown(captions);
    for (int n = 1; n <= 10; ++n) {
        if (QAction *entry = findChild<QAction *>(QStringLiteral("MNUButtonsWithText%1").arg(n)))
            entry->setChecked(captions);
    }
}

void MainWindow::showSettings()
{
    m_settingsDialog->editOptions(*m_session);
    // Ended while the dialog was open: the closing pass took its options; nothing is left to apply.
    if (m_closed)
        return;
    applySettings();
}

void MainWindow::applySettings()
{
    Session &s = *m_session;
    const UserOptions &options = s.options();
    m_ui.detail->setProductPicture(m_ui.detail->productPicture());
    m_ui.detail->setSymbol(m_ui.detail->symbolPicture());
    // A newly chosen range offers its finders at once; the list waits for the next start.
    m_ui.productFinder->setProductRange(options.productRange);
    // The language row: fixed by the dialog, or kept. Applying it also brings the https choice,
    // the shop's guest account and the SAP button of the product shown.
    applyLanguage(options.overwriteLanguage ? options.overwriteLanguageIndex : s.languageIndex());
    applyStayOnTopAndButtonCaptions();
    m_partsLists->applyPlacement(options.partsListPlacement);
}

void MainWindow::checkForNewVersion()
{
    SettingsStore &settings = m_session->settings();
    const QDate today = m_session->environment().today;
    // The date records a check that ran, not one that was merely due.
    if (WindowPlacement::versionCheckDue(settings.read(Keys::LastUpdateChecked), today) && startVersionCheck())
        settings.writeDate(Keys::LastUpdateChecked.name.toString(), SettingsStore::toDayNumber(today));
}

void MainWindow::saveScreenshotAndClose()
{
    // Pictures from the web arrive after the window is up: wait for them (each
    // load ends with its answer or its time-out).
    if (m_detailController->pictures().loader().pending() > 0) {
        connect(&m_detailController->pictures().loader(), &PictureLoader::settled, this, &MainWindow::saveScreenshotAndClose, Qt::SingleShotConnection);
        return;
    }
    // Let pending layout and paint events settle before grabbing.
    QCoreApplication::processEvents();
    const QString file = m_session->switches().screenshotFile;
    QPixmap shot = grab();
    // A free parts-list window belongs in the picture: both windows where they stand.
    if (m_ui.partsListWindow->isWindow() && m_ui.partsListWindow->isVisible()) {
        const QRect main = geometry();
        const QRect list = m_ui.partsListWindow->geometry();
        const QRect both = main.united(list);
        QPixmap composed(both.size() * shot.devicePixelRatio());
        composed.setDevicePixelRatio(shot.devicePixelRatio());
        composed.fill(palette().color(QPalette::Mid));
        QPainter painter(&composed);
        painter.drawPixmap(main.topLeft() - both.topLeft(), shot);
        painter.drawPixmap(list.topLeft() - both.topLeft(), m_ui.partsListWindow->grab());
        painter.end();
        shot = composed;
    }
    if (!shot.save(file, "PNG"))
        qCCritical(lcStartup).noquote() << "Could not save the screenshot to" << file;
    close();
}

// --- close and destruction ----------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    formClose();
    QMainWindow::closeEvent(event);
}

void MainWindow::formClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // A start that failed (its window shows why) writes nothing either.
    if (!m_textsApplied || !m_startupRead || !m_startupError.isEmpty())
        return;
    // What is typed but not yet confirmed belongs to the lists and files the pass writes.
    m_partsLists->commitEdits();
    m_userData->commitEdits();
    if (m_settingsDialog)
        m_settingsDialog->commitEdits(*m_session);
    saveAll();
    if (const QString failed = m_session->settings().writeError(); !failed.isEmpty()) {
        const QString text = failed + QStringLiteral("\n\nThe changes made in this session are lost.");
        if (m_endRequested || m_unattended)
            std::fprintf(stderr, "zelquist: %s\n", qPrintable(text));
        else
            QMessageBox::warning(this, QStringLiteral("Warning"), text); // before the window goes
    }
}

void MainWindow::saveAll()
{
    SettingsStore &settings = m_session->settings();
    // One write of the whole store at the end: a kill at any moment leaves the old file or the new one.
    const SettingsStore::Batch batch(settings);
    const SettingsTable::CarriedValues &carried = m_session->carriedValues();

    // 1: the parts lists.
    m_partsLists->save(settings, !m_endRequested && !m_unattended);

    // 2: the function keys.
    m_actions->save(settings);

    // 3: layout, last search, options.
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        settings.writeInteger(Keys::numbered(Keys::ColPosPrefix, column), m_ui.productList->header()->visualIndex(column));
    carried.write(settings, 3);
    m_session->actionChoices().write(settings);
    // The choice as read, not whether the product shown last has a second line.
    settings.write(Keys::TopPanelExpanded, m_topPanelExpanded);
    settings.write(Keys::LastID1, m_ui.editId1->text());
    settings.write(Keys::LastID2, m_ui.editId2->text());
    settings.write(Keys::LastX, m_ui.editX->text());
    settings.write(Keys::LastPartNo, m_detailController->shownPartNo());
    m_userData->save(settings);
    StoredCredentials::save(settings, m_session->credentials(), m_session->deployment());
    settings.write(Keys::WindowPositionLeft, x());
    settings.write(Keys::WindowPositionTop, y());
    settings.write(Keys::WindowWidth, width());
    settings.write(Keys::WindowHeight, height());
    settings.write(Keys::TreeWidth, m_ui.splitterVertikal->sizes().value(0));
    settings.write(Keys::PanelPartsListHeight, m_ui.splitterPartsList->sizes().value(1));
    if (const int subTop = m_ui.splitterTop->sizes().value(0); subTop > 0)
        settings.write(Keys::PanelSubTop, subTop);
    settings.write(Keys::ZoomFactor, m_zoom->position());
    for (int column = 0; column < ResultList::ColumnPhoto; ++column) {
        // An information column keeps its stored width while its file is away.
        if (column < ResultList::ColumnFirstAddInfo || !m_ui.productList->isColumnHidden(column))
            settings.writeInteger(Keys::numbered(Keys::ColWidthPrefix, column), m_ui.productList->header()->sectionSize(column));
    }
    // The settings dialog's options, the product range among them as chosen for the next start.
    m_session->options().save(settings);
    m_detailController->copies().saveChoices();

    // 4: the history.
    SettingsTable::writeHistory(settings, m_session->history(), m_session->options().maxHistoryItems);
}

void MainWindow::formDestroy()
{
    delete m_splash;
    m_splash = nullptr;
    // The tree and the filter bar follow the result list's signals and
    // header: they go first, so that the list dies without calling them.
    delete m_tree;
    m_tree = nullptr;
    delete m_ui.filterBar;
    m_ui.filterBar = nullptr;
    // The views read the session's result list until they are gone: free
    // them while the session still lives (it is a member, destroyed before
    // the widgets the base class would delete).
    delete takeCentralWidget();
    delete m_search;
    m_search = nullptr;
}

void MainWindow::endOnTerminationRequests()
{
    auto *requests = new TerminationSignals(this);
    connect(requests, &TerminationSignals::received, this, [this](int signalNumber) {
        qCInfo(lcStartup) << "Ending on signal" << signalNumber;
        m_endRequested = true;
        close();
        QCoreApplication::quit();
    });
    // The session manager's end of the session: save as at a close, while there is time.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        m_endRequested = true;
        close();
    });
}
