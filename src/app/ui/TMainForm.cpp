#include "TMainForm.h"

#include "TSplashScreen.h"
#include "app/WindowPlacement.h"
#include "desktop/platform/Launcher.h"
#include "desktop/ui/TextBinder.h"
#include "search/QueryText.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "settings/QuickStartCommand.h"
#include "widgets/LanguageComboBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcStartup, "zelquist.startup")

namespace {

constexpr int kSecondSearchLineHeight = 28;
// The design-time caption of the parts-list entry; it is replaced when the
// interface texts are applied for the first time.
const QString kPlaceholderCaption = QStringLiteral("Sss");

QWidget *panel(const char *name, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSplitter *splitter(const char *name, Qt::Orientation orientation)
{
    auto *widget = new QSplitter(orientation);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setChildrenCollapsible(false);
    return widget;
}

} // namespace

TMainForm::TMainForm(StartupEnvironment environment, Launcher &launcher, TSplashScreen *splash,
                     QWidget *parent)
    : QMainWindow(parent)
    , m_session(std::make_unique<Session>(std::move(environment)))
    , m_launcher(launcher)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("MainForm"));
    buildWindow();
    m_search = new SearchController(*m_session,
                                    {m_editId1, m_editId2, m_editX, m_productList, m_counter, m_panelMultiSelect,
                                     m_multiSelectList, m_multiSelectLabel},
                                    this);
    connect(m_search, &SearchController::showProductDetails, this, &TMainForm::showProductDetails);
    connect(m_search, &SearchController::lengthEdited, this, &TMainForm::lengthEdited);
    connect(m_languageCb, &QComboBox::activated, this, &TMainForm::applyLanguage);
    formCreate();
}

TMainForm::~TMainForm()
{
    formDestroy();
}

// --- window -----------------------------------------------------------------

void TMainForm::buildWindow()
{
    auto *central = panel("PanelMain");
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel());
    layout->addWidget(buildProductsPanel(), 1);
    layout->addWidget(buildBottomPanel());
    setCentralWidget(central);

    QMenu *partsListMenu = menuBar()->addMenu(QStringLiteral("&Parts list"));
    partsListMenu->setObjectName(QStringLiteral("MenuPartsList"));
    m_showPartslist = partsListMenu->addAction(kPlaceholderCaption);
    m_showPartslist->setObjectName(QStringLiteral("ShowPartslist"));

    // Shown once the copy formats fill it; its internal entries exist already.
    auto *copyMenu = new QMenu(QStringLiteral("&Copy"), this);
    copyMenu->setObjectName(QStringLiteral("MenuCopy"));
    const std::pair<const char *, const char *> internalEntries[] = {
        {"CopyTypeCodeShortToClipboard", "Type code, short"},
        {"CopyID1MatchCode", "Search text as match code"},
        {"CrossReferenceTool", "Cross-reference tool"},
        {"CopyIDforSAP", "Identification for SAP"},
    };
    for (const auto &[name, caption] : internalEntries) {
        QAction *action = copyMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(false);
        m_internalActions.append(action);
    }
}

QWidget *TMainForm::buildTopPanel()
{
    m_panelTop = panel("PanelTop");
    auto *layout = new QHBoxLayout(m_panelTop);
    layout->setContentsMargins(4, 2, 4, 2);

    auto *toggle = new QToolButton(m_panelTop);
    toggle->setObjectName(QStringLiteral("ShowHidePartsListWindow"));
    toggle->setCheckable(true);
    layout->addWidget(toggle);

    for (int n = 1; n <= AdditionalSettings::kQuickStartButtons; ++n) {
        auto *button = new QToolButton(m_panelTop);
        button->setObjectName(QStringLiteral("SpeedButtonAdd%1").arg(n));
        button->setVisible(false);
        connect(button, &QToolButton::clicked, this, [this, n] { runQuickStart(n); });
        layout->addWidget(button);
        m_quickStartButtons.append(button);
        m_quickStartCloseFlags.append(true);
    }

    layout->addStretch();
    auto *localPictures = new QPushButton(m_panelTop);
    localPictures->setObjectName(QStringLiteral("ButtonGetLocalPIC"));
    localPictures->setVisible(false);
    layout->addWidget(localPictures);
    return m_panelTop;
}

QWidget *TMainForm::buildBottomPanel()
{
    m_panelBottom = panel("Panel_Bottom");
    auto *layout = new QHBoxLayout(m_panelBottom);
    layout->setContentsMargins(4, 2, 4, 2);

    m_languageCb = new LanguageComboBox(m_panelBottom);
    m_languageCb->setObjectName(QStringLiteral("LanguageCB"));
    m_languageCb->setMinimumContentsLength(18);
    layout->addWidget(m_languageCb);

    auto *zoomPanel = panel("PanelZoomMain", m_panelBottom);
    auto *zoomLayout = new QHBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    m_zoom = new QSlider(Qt::Horizontal, zoomPanel);
    m_zoom->setObjectName(QStringLiteral("TrackBarZoom"));
    m_zoom->setRange(1, 20);
    m_zoom->setFixedWidth(120);
    zoomLayout->addWidget(m_zoom);
    layout->addWidget(zoomPanel);
    layout->addStretch();

    auto *country = new QLineEdit(m_panelBottom);
    country->setObjectName(QStringLiteral("EditCountry"));
    country->setVisible(false);
    layout->addWidget(country);
    auto *customer = new QComboBox(m_panelBottom);
    customer->setObjectName(QStringLiteral("CBCustNo"));
    customer->setVisible(false);
    layout->addWidget(customer);
    return m_panelBottom;
}

QWidget *TMainForm::buildProductsPanel()
{
    QWidget *products = panel("PanelProducts");
    auto *layout = new QHBoxLayout(products);
    layout->setContentsMargins(0, 0, 0, 0);

    m_splitterVertikal = splitter("SplitterVertikal", Qt::Horizontal);
    QWidget *tree = panel("PanelTree");
    auto *treeLayout = new QVBoxLayout(tree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_productTree = new QTreeWidget(tree);
    m_productTree->setObjectName(QStringLiteral("ProductTree"));
    m_productTree->setHeaderHidden(true);
    treeLayout->addWidget(m_productTree);

    m_splitterVertikal->addWidget(tree);
    m_splitterVertikal->addWidget(buildClientPanel());
    m_splitterVertikal->setStretchFactor(1, 1);
    layout->addWidget(m_splitterVertikal);
    return products;
}

QWidget *TMainForm::buildClientPanel()
{
    QWidget *client = panel("PanelClient");
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);

    m_panelSubTop = panel("PanelSubTop");
    auto *subTopLayout = new QVBoxLayout(m_panelSubTop);
    subTopLayout->setContentsMargins(4, 4, 4, 4);
    m_panelInput = panel("PanelInput", m_panelSubTop);
    auto *inputLayout = new QGridLayout(m_panelInput);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    m_editId1 = new QLineEdit(m_panelInput);
    m_editId1->setObjectName(QStringLiteral("EditID1"));
    m_editId2 = new QLineEdit(m_panelInput);
    m_editId2->setObjectName(QStringLiteral("EditID2"));
    m_editId2->setVisible(false);
    m_panelXLength = panel("Panel_XLength", m_panelInput);
    auto *lengthLayout = new QHBoxLayout(m_panelXLength);
    lengthLayout->setContentsMargins(0, 0, 0, 0);
    m_editX = new QLineEdit(m_panelXLength);
    m_editX->setObjectName(QStringLiteral("Edit_X"));
    m_editX->setMaximumWidth(90);
    m_labelX2 = new QLabel(m_panelXLength);
    m_labelX2->setObjectName(QStringLiteral("LabelX2"));
    lengthLayout->addWidget(m_editX);
    lengthLayout->addWidget(m_labelX2);
    m_panelXLength->setVisible(false);
    auto *searchLabel = new QLabel(m_panelInput);
    searchLabel->setObjectName(QStringLiteral("LabelSearch"));
    inputLayout->addWidget(searchLabel, 0, 0);
    inputLayout->addWidget(m_editId1, 0, 1);
    inputLayout->addWidget(m_panelXLength, 0, 2);
    inputLayout->addWidget(m_editId2, 1, 1);
    subTopLayout->addWidget(m_panelInput);
    subTopLayout->addWidget(buildDetailPanel(), 1);
    subTopLayout->addWidget(buildMultiSelectPanel(), 1);

    QWidget *listArea = panel("PanelListArea");
    auto *listAreaLayout = new QVBoxLayout(listArea);
    listAreaLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *addSearchKey = panel("PanelAddSearchKey", listArea);
    addSearchKey->setVisible(false);
    listAreaLayout->addWidget(addSearchKey);

    QWidget *productListPanel = panel("PanelProductList", listArea);
    auto *productListLayout = new QVBoxLayout(productListPanel);
    productListLayout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(productListPanel);
    toolBar->setObjectName(QStringLiteral("ToolBarMain"));
    m_counter = new QLabel(productListPanel);
    m_counter->setObjectName(QStringLiteral("NoOfItemsInProductList"));
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(toolBar, 1);
    toolRow->addWidget(m_counter);
    productListLayout->addLayout(toolRow);
    m_productList = new QTreeView(productListPanel);
    m_productList->setObjectName(QStringLiteral("ProductList"));
    m_productList->setRootIsDecorated(true);
    productListLayout->addWidget(m_productList, 1);
    listAreaLayout->addWidget(productListPanel, 1);

    m_panelPartsList = panel("PanelPartsList");
    m_splitterPartsList = splitter("SplitterPartsList", Qt::Vertical);
    m_splitterPartsList->addWidget(listArea);
    m_splitterPartsList->addWidget(m_panelPartsList);
    m_splitterPartsList->setStretchFactor(0, 1);

    m_splitterTop = splitter("SplitterTop", Qt::Vertical);
    m_splitterTop->addWidget(m_panelSubTop);
    m_splitterTop->addWidget(m_splitterPartsList);
    m_splitterTop->setStretchFactor(1, 1);
    layout->addWidget(m_splitterTop);
    return client;
}

QWidget *TMainForm::buildDetailPanel()
{
    QWidget *details = panel("PanelSingleSelect");
    auto *layout = new QFormLayout(details);
    layout->setContentsMargins(0, 4, 0, 0);
    m_labelTypeCode = new QLabel(details);
    m_labelTypeCode->setObjectName(QStringLiteral("LabelTypeCode"));
    QFont strong = m_labelTypeCode->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.3);
    m_labelTypeCode->setFont(strong);
    m_labelTypeCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelPartNo = new QLabel(details);
    m_labelPartNo->setObjectName(QStringLiteral("LabelPartNo"));
    m_labelPartNo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelDescription = new QLabel(details);
    m_labelDescription->setObjectName(QStringLiteral("LabelDESCRIPTION"));
    m_labelDescription->setWordWrap(true);
    auto *partNoCaption = new QLabel(details);
    partNoCaption->setObjectName(QStringLiteral("LabelNorixPartNo"));
    layout->addRow(m_labelTypeCode);
    layout->addRow(partNoCaption, m_labelPartNo);
    layout->addRow(m_labelDescription);
    return details;
}

QWidget *TMainForm::buildMultiSelectPanel()
{
    m_panelMultiSelect = panel("PanelMultiSelect");
    auto *layout = new QVBoxLayout(m_panelMultiSelect);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(m_panelMultiSelect);
    toolBar->setObjectName(QStringLiteral("ToolBarMulitSelect"));
    m_multiSelectLabel = new QLabel(m_panelMultiSelect);
    m_multiSelectLabel->setObjectName(QStringLiteral("LabelMultiSelect"));
    m_multiSelectList = new QListWidget(m_panelMultiSelect);
    m_multiSelectList->setObjectName(QStringLiteral("ListBoxMultiSelect"));
    layout->addWidget(toolBar);
    layout->addWidget(m_multiSelectLabel);
    layout->addWidget(m_multiSelectList, 1);
    m_panelMultiSelect->setVisible(false);
    return m_panelMultiSelect;
}

// --- creation ---------------------------------------------------------------

void TMainForm::formCreate()
{
    Session &s = *m_session;
    registerDropTarget();
    installSettingChangeFilter();
    installFunctionKeyHook();
    s.takeTempFolderAndOnlineState();
    m_firstActivationPending = true;
    if (!s.loadPartNumberTables())
        return failStartup(s.catalogue().errorString());
    registerClipboardListener();
    s.deriveDomainIdentity();
    s.evaluateSwitches();
    if (!s.openSettings())
        QTimer::singleShot(0, this, [this] { showNotice(m_session->settings().warning()); });
    sizeTopPanel();
    createDialogs();
    s.determineFolders();
    s.readAdditionalSettings();
    configureQuickStartButtons();
    setWindowTitle(QStringLiteral("Zelquist") + s.captionSuffix());
    for (QAction *action : std::as_const(m_internalActions))
        action->setVisible(s.internalMode());
    showLocaleInSettingsDialog();
    s.deriveUserId();
    if (!s.loadProgramStrings())
        return failStartup(s.catalogue().errorString());
    m_languageCb->addItems(s.languageNames());
    s.readOrCreateInstallationId();
    s.chooseLanguage();
    s.setCampaignCode();
    s.updateLanguageDependents();
    s.readProductRange();
    s.readSearchOptions();
    detectExternalTools();
    restoreLayout();
    applyLanguage(s.languageIndex());
    createHistoryMenu();
}

void TMainForm::failStartup(const QString &message)
{
    // Only a catalogue folder given for testing can lack a table: the build
    // embeds every one. Nothing else runs, and nothing is saved.
    m_startupError = message;
    m_firstActivationPending = false;
    qCCritical(lcStartup).noquote() << message;
    setCentralWidget(new QLabel(message));
}

void TMainForm::showNotice(const QString &text)
{
    // Not modal: start-up goes on, and nothing waits for the user.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainForm::sizeTopPanel()
{
    m_editId2->setVisible(m_session->settings().read(Keys::TopPanelExpanded));
}

int TMainForm::topSplitterMinimum() const
{
    const bool expanded = m_session->settings().read(Keys::TopPanelExpanded);
    return 132 + (expanded ? kSecondSearchLineHeight : 0);
}

void TMainForm::configureQuickStartButtons()
{
    for (const AdditionalSettings::QuickStartButton &config :
         m_session->additionalSettings().quickStartButtons()) {
        QToolButton *button = m_quickStartButtons[config.number - 1];
        button->setIcon(QIcon(config.bitmapPath));
        button->setToolTip(config.commandTemplate);
        button->setVisible(true);
        m_quickStartCloseFlags[config.number - 1] = config.closeOnStart;
    }
}

void TMainForm::runQuickStart(int number)
{
    QToolButton *button = m_quickStartButtons[number - 1];
    const QuickStartCommand command = QuickStartCommand::resolve(
        button->toolTip(),
        {m_shownPartNo, m_shownTypeCode, m_editId1->text(), m_editId2->text(),
         m_session->folders().programFolder},
        m_session->environment().environment);
    switch (command.kind) {
    case QuickStartCommand::Kind::StartProgram:
        m_launcher.startProgram(command.program, command.arguments);
        break;
    case QuickStartCommand::Kind::OpenAddress:
    case QuickStartCommand::Kind::OpenLink:
        m_launcher.openUrl(QUrl::fromUserInput(command.target));
        break;
    }
    if (m_quickStartCloseFlags[number - 1])
        close();
}

void TMainForm::restoreLayout()
{
    const SettingsStore &settings = m_session->settings();
    QHeaderView *header = m_productList->header();
    for (int column = 0; column < 5; ++column)
        header->resizeSection(column, settings.readInteger(Keys::numbered(Keys::ColWidthPrefix, column),
                                                           Keys::kColumnWidthDefaults[column]));
    resize(settings.read(Keys::WindowWidth), settings.read(Keys::WindowHeight));

    const int treeWidth = settings.read(Keys::TreeWidth);
    m_splitterVertikal->setSizes({treeWidth, qMax(1, width() - treeWidth)});
    const int minimum = topSplitterMinimum();
    m_panelSubTop->setMinimumHeight(minimum);
    const int subTop = qMax(minimum, settings.readInteger(Keys::PanelSubTop.name, minimum));
    m_splitterTop->setSizes({subTop, qMax(1, height() - subTop)});
    const int partsList = settings.read(Keys::PanelPartsListHeight);
    m_splitterPartsList->setSizes({qMax(1, height() - subTop - partsList), partsList});
}

void TMainForm::applyLanguage(int index)
{
    Session &s = *m_session;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Link bases, market and sales region follow the row.
    s.setLanguageIndex(index);
    {
        const QSignalBlocker blocker(m_languageCb);
        m_languageCb->setCurrentIndex(index);
    }
    showDeliveryDateButton(s.linkBases().deliveryDateAvailable);
    m_panelMultiSelect->setVisible(false);
    m_panelInput->setVisible(true);
    TextBinder::apply(this, [&s](int line) { return s.text(line); });
    // The parts-list status: until the parts-list window exists, whether it is to be shown.
    constexpr int kShowPartsList = 142;
    m_showPartslist->setText(s.text(kShowPartsList));
    m_textsApplied = m_showPartslist->text() != kPlaceholderCaption;
    setFeedbackHint();
    setLayoutDirection(s.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    showBasketButtons(s.onlineBasketAvailable() && !s.dealerMode());
    const bool activated = !m_firstActivationPending && m_startupError.isEmpty() && s.resultList().count() > 0;
    if (activated) {
        // Only the descriptions change; the list is neither rebuilt nor reordered.
        s.resultList().refreshDescriptions(s.texts(), s.descriptionLanguage());
        m_search->descriptionsChanged();
        recaptionCatalogueTree();
        refreshPartsListTexts();
    }
    setBrowserButtonImage();
    showProductDetails(false);
    QApplication::restoreOverrideCursor();
}

void TMainForm::loadLogoAndDetectPackages()
{
    m_session->detectPackages();
    const bool local = m_session->localPackages().localPictures;
    findChild<QWidget *>(QStringLiteral("ButtonGetLocalPIC"))->setVisible(!local);
    m_productList->setColumnHidden(ResultList::ColumnPhoto, !local);
}

void TMainForm::buildResultList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session->buildProductList();
    m_search->listRebuilt();
    QApplication::restoreOverrideCursor();
}

void TMainForm::selectLastProduct()
{
    static const QString kDefaultPartNo = QStringLiteral("8100554");
    const QString last = m_session->settings().read(Keys::LastPartNo);
    if (m_search->selectProduct(last, true, true))
        return;
    m_search->selectProduct(kDefaultPartNo, true, true);
    m_editId1->setText(QStringLiteral("KGTZ-GF-10-10-P-A"));
}

void TMainForm::restoreColumnPositions()
{
    QHeaderView *header = m_productList->header();
    const SettingsStore &settings = m_session->settings();
    std::vector<std::pair<int, int>> wanted; // position, column
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        wanted.push_back({settings.readInteger(Keys::numbered(Keys::ColPosPrefix, column), column), column});
    std::stable_sort(wanted.begin(), wanted.end());
    for (int position = 0; position < int(wanted.size()); ++position)
        header->moveSection(header->visualIndex(wanted[static_cast<size_t>(position)].second), position);
    header->moveSection(header->visualIndex(ResultList::ColumnPhoto), 1);
}

void TMainForm::showProductDetails(bool keepEdit)
{
    Q_UNUSED(keepEdit);
    m_search->clearSearchOnEnter();
    const ResultList &list = m_session->resultList();
    const int focused = list.focused();
    if (focused < 0) {
        m_shownPartNo.clear();
        m_shownTypeCode.clear();
        m_labelPartNo->clear();
        m_labelTypeCode->clear();
        m_labelDescription->clear();
        m_panelXLength->setVisible(false);
        return;
    }
    const ProductRecord &record = list.record(focused);
    m_shownPartNo = record.partNo;
    m_shownTypeCode = record.typeCode;
    m_labelPartNo->setText(record.partNo);
    m_labelTypeCode->setText(record.typeCode);
    m_labelDescription->setText(record.description);
    m_panelXLength->setVisible(record.isVariableLength());
    checkLength(record);
}

void TMainForm::checkLength(const ProductRecord &record)
{
    const auto check = QueryText::checkLength(m_session->catalogue().lengthInfo(), record.partNo, m_editX->text());
    m_labelX2->setText(check ? check->rangeText : QString());
    // Orange on white for a length in range, white on red for one outside it.
    if (!check)
        m_editX->setStyleSheet({});
    else if (check->valid)
        m_editX->setStyleSheet(QStringLiteral("QLineEdit { color: #FF9600; background: white; }"));
    else
        m_editX->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #D00019; }"));
}

void TMainForm::lengthEdited()
{
    const int focused = m_session->resultList().focused();
    if (focused < 0)
        return;
    const ProductRecord &record = m_session->resultList().record(focused);
    checkLength(record);
    const QString typeCode = QueryText::insertLength(record.typeCode, m_editX->text());
    m_labelTypeCode->setText(typeCode);
    m_editId1->setText(typeCode);
}

// --- first activation ---------------------------------------------------------

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        formActivate();
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Without a window manager no activation may follow the first show.
    QTimer::singleShot(0, this, &TMainForm::formActivate);
}

void TMainForm::formActivate()
{
    ++m_activationCount;
    if (!m_firstActivationPending)
        return;
    m_firstActivationPending = false;
    Session &s = *m_session;
    QApplication::setOverrideCursor(Qt::WaitCursor);

    restoreWindowPosition();
    restorePreviewWindowGeometry();
    loadLogoAndDetectPackages();
    applyDealerBranding();
    if (!s.loadCatalogue()) {
        QApplication::restoreOverrideCursor();
        delete m_splash;
        m_splash = nullptr;
        return failStartup(s.catalogue().errorString());
    }
    loadUserDataFiles();
    buildResultList();
    m_editId1->setText(s.settings().read(Keys::LastID1));
    m_editId2->setText(s.settings().read(Keys::LastID2));
    m_editX->setText(s.settings().read(Keys::LastX));
    selectLastProduct();
    restoreClipboardOptionsAndPartsList();
    m_zoom->setValue(s.settings().read(Keys::ZoomFactor));
    restoreColumnPositions();

    centralWidget()->setVisible(true);
    delete m_splash;
    m_splash = nullptr;

    checkForNewVersion();
    buildCatalogueTree();
    if (s.internalMode())
        fillCustomerFields();
    s.finishStartup();
    showProductDetails(false);

    QApplication::restoreOverrideCursor();
    emit firstActivationCompleted();

    if (!s.switches().screenshotFile.isEmpty())
        QTimer::singleShot(0, this, &TMainForm::saveScreenshotAndClose);
}

void TMainForm::restoreWindowPosition()
{
    const SettingsStore &settings = m_session->settings();
    QRect frame(settings.read(Keys::WindowPositionLeft), settings.read(Keys::WindowPositionTop), width(),
                height());
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        frame = WindowPlacement::fitOntoWorkArea(frame, screen->availableGeometry());
    move(frame.topLeft());
}

void TMainForm::checkForNewVersion()
{
    SettingsStore &settings = m_session->settings();
    const QDate today = m_session->environment().today;
    if (!WindowPlacement::versionCheckDue(settings.read(Keys::LastUpdateChecked), today))
        return;
    settings.writeDate(Keys::LastUpdateChecked.name.toString(), SettingsStore::toDayNumber(today));
    startVersionCheck();
}

void TMainForm::saveScreenshotAndClose()
{
    // Let pending layout and paint events settle before grabbing.
    QCoreApplication::processEvents();
    const QString file = m_session->switches().screenshotFile;
    if (!grab().save(file, "PNG"))
        qCCritical(lcStartup).noquote() << "Could not save the screenshot to" << file;
    close();
}

// --- close and destruction ----------------------------------------------------

void TMainForm::closeEvent(QCloseEvent *event)
{
    formClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::formClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // A start that failed (its window shows why) writes nothing either.
    if (m_textsApplied && m_startupError.isEmpty())
        saveAll();
    freeDialogs();
}

void TMainForm::saveAll()
{
    SettingsStore &settings = m_session->settings();
    const SettingsStore::Batch batch(settings);
    const auto writeInt = [&settings](QStringView name, int value) { settings.writeInteger(name.toString(), value); };
    const auto writeText = [&settings](QStringView name, const QString &value) { settings.writeText(name.toString(), value); };

    settings.writeBool(Keys::TopPanelExpanded.name.toString(), m_editId2->isVisible());
    writeText(Keys::LastID1.name, m_editId1->text());
    writeText(Keys::LastID2.name, m_editId2->text());
    writeText(Keys::LastX.name, m_editX->text());
    writeText(Keys::LastPartNo.name, m_shownPartNo);
    writeInt(Keys::ProductRange, m_session->productRange());
    writeInt(Keys::WindowPositionLeft.name, x());
    writeInt(Keys::WindowPositionTop.name, y());
    writeInt(Keys::WindowWidth.name, width());
    writeInt(Keys::WindowHeight.name, height());
    writeInt(Keys::TreeWidth.name, m_splitterVertikal->sizes().value(0));
    writeInt(Keys::PanelPartsListHeight.name, m_splitterPartsList->sizes().value(1));
    if (const int subTop = m_splitterTop->sizes().value(0); subTop > 0)
        writeInt(Keys::PanelSubTop.name, subTop);
    writeInt(Keys::ZoomFactor.name, m_zoom->value());
    for (int column = 0; column < 5; ++column)
        writeInt(Keys::numbered(Keys::ColWidthPrefix, column), m_productList->header()->sectionSize(column));
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        writeInt(Keys::numbered(Keys::ColPosPrefix, column), m_productList->header()->visualIndex(column));
}

void TMainForm::formDestroy()
{
    delete m_splash;
    m_splash = nullptr;
    // The views read the session's result list until they are gone: free
    // them while the session still lives (it is a member, destroyed before
    // the widgets the base class would delete).
    delete takeCentralWidget();
    delete m_search;
    m_search = nullptr;
}
