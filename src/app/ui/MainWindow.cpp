#include "MainWindow.h"

#include "SplashScreen.h"
#include "desktop/TextLines.h"
#include "desktop/platform/Launcher.h"
#include "desktop/platform/SingleInstance.h"
#include "desktop/platform/TerminationSignals.h"
#include "desktop/ClipboardText.h"
#include "desktop/ui/ActionMenus.h"
#include "desktop/ui/ClipboardMonitor.h"
#include "desktop/ui/FunctionKeyMenu.h"
#include "desktop/ui/TextBinder.h"
#include "packages/Packages.h"
#include "partslist/LineBuilder.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsLists.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/PictureLoader.h"
#include "product/ui/CopyActions.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/HistoryMenu.h"
#include "product/ui/PicturePanels.h"
#include "product/ui/ProductActions.h"
#include "product/ui/QuickStartButtons.h"
#include "search/QueryText.h"
#include "search/ui/ColourLegend.h"
#include "search/ui/LengthField.h"
#include "search/ui/ListZoom.h"
#include "search/ui/MultiSelectionPanel.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/FilterBar.h"
#include "search/ui/ProductTreeController.h"
#include "search/ui/SearchController.h"
#include "session/WindowPlacement.h"
#include "userdata/UserData.h"
#include "userdata/SearchKeyEditor.h"
#include "widgets/BrowserIcons.h"
#include "desktop/platform/BrowserChoice.h"
#include "userdata/ui/AddSearchKeyDialog.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "userdata/ui/EncryptMenu.h"
#include "settings/QuickStartCommand.h"
#include "settings/ui/SettingsDialog.h"
#include "widgets/FlowToolBar.h"
#include "widgets/LanguageComboBox.h"
#include "widgets/LinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QSessionManager>
#include <QCloseEvent>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QStyle>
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
constexpr char kWaylandClipboardNote[] =
    "On this Wayland desktop, copies made in other programs may reach Zelquist only while its window is active.";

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

MainWindow::MainWindow(StartupEnvironment environment, Launcher &launcher, SplashScreen *splash,
                     QWidget *parent)
    : QMainWindow(parent)
    , m_session(std::make_unique<Session>(std::move(environment)))
    , m_launcher(launcher)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("MainForm"));
    buildWindow();
    m_search = new SearchController(*m_session,
                                    {m_editId1, m_editId2, m_editX, m_productList, m_counter, m_multiSelection,
                                     m_detail->quantityEdit(), m_toolBarMain},
                                    this);
    connect(m_search, &SearchController::multiSelectionShown, this, &MainWindow::showMultiSelection);
    connect(m_search, &SearchController::showProductDetails, this, &MainWindow::showProductDetails);
    m_length = new LengthField(*m_session, m_editId1, m_editX, m_labelX2, this);
    connect(m_search, &SearchController::lengthEdited, m_length, &LengthField::edited);
    connect(m_length, &LengthField::typeCodeChanged, this, [this] { showProductDetails(false); });
    connect(m_search, &SearchController::productKeyLookedUp, this, &MainWindow::productKeyLookedUp);
    connect(m_search, &SearchController::orderNumberFound, this, &MainWindow::showAppCode);
    connect(m_search, &SearchController::searchFieldsAnswered, this, [this] { m_secondLineAnswered = true; });
    connect(m_customerKeys, &CustomerKeyPanel::entryChosen, this, &MainWindow::customerEntryChosen);
    m_tree = new ProductTreeController(*m_session, *m_search,
                                       {m_productTree, m_filterBar, m_customerKeys->filterButton(), m_productList}, this);
    connect(m_productList, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        if (index.column() != ResultList::ColumnMarker) {
            m_colourLegend->hide();
            return;
        }
        // Beside the column, whose cells the tree's indent overlaps, at the row's height.
        const QHeaderView *header = m_productList->header();
        const int right = header->sectionViewportPosition(ResultList::ColumnMarker) + header->sectionSize(ResultList::ColumnMarker);
        const QPoint at = m_productList->viewport()->mapTo(m_colourLegend->parentWidget(),
                                                           QPoint(right, m_productList->visualRect(index).top()));
        m_colourLegend->showAt(at.x() + 2, at.y());
    });
    connect(m_search, &SearchController::lookupBusy, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });
    connect(m_languageCb, &QComboBox::activated, this, &MainWindow::applyLanguage);
    // Once is enough: every later change is lost for the same reason.
    connect(&m_session->settings(), &SettingsStore::writeFailed, this, [this](const QString &message) {
        if (!std::exchange(m_settingsFailureShown, true))
            showNotice(message + QStringLiteral("\n\nChanges made in this session will not be kept."));
    });
    m_pictures = new PicturePanels(*m_session, *m_detail, m_view, {this, m_panelSubTop, m_panelTop, m_productList}, this);
    m_pictures->rowRecord = [this](const QModelIndex &index) -> const ProductRecord * {
        const ProductListModel &model = *m_search->model();
        return model.isChild(index) ? nullptr : &m_session->resultList().record(model.rowId(index));
    };
    connect(m_pictures, &PicturePanels::pictureShown, this, &MainWindow::fitTopSplitterToPicture);
    m_zoom = new ListZoom({m_zoomSlider, findChild<QToolButton *>(QStringLiteral("ButtonZoomMinus")),
                           findChild<QToolButton *>(QStringLiteral("ButtonZoomPlus")),
                           findChild<QLabel *>(QStringLiteral("LabelZoom")), m_productList, m_productTree, m_detail},
                          this);
    m_quickStart->values = [this] {
        return QuickStartCommand::Values{m_view.partNo, m_view.typeCode, m_editId1->text(), m_editId2->text(),
                                         m_session->folders().programFolder};
    };
    connect(m_quickStart, &QuickStartButtons::closeRequested, this, &QWidget::close);
    ProductActions::Hooks hooks;
    hooks.editId1 = [this] { return m_editId1->text(); };
    hooks.editId2 = [this] { return m_editId2->text(); };
    hooks.selectedPartNos = [this] {
        QStringList partNos;
        for (const ProductRecord *record : m_search->selectedRecords()) {
            if (!record->isGroupRow)
                partNos << record->partNo;
        }
        return partNos;
    };
    hooks.copyLink = [this](const QString &title, const QString &address, bool mail) {
        m_copy->copyLink(title, address, false, mail);
    };
    m_actions = new ProductActions(*m_session, m_launcher, *m_detail, *m_toolBarMain, *this, m_view, std::move(hooks));
    connect(m_customerKeys, &CustomerKeyPanel::documentationRequested, m_actions, &ProductActions::openLink);
    CopyActions::Hooks copyHooks;
    copyHooks.source = [this] { return copySource(); };
    copyHooks.selectedRows = [this] { return selectedTableRows(); };
    copyHooks.tableContext = [this] {
        CopyFormats::TableContext context;
        const Session *session = m_session.get();
        context.text = [session](int line) { return session->text(line); };
        context.siteBase = session->linkBases().siteBase;
        context.columns = UserData::addInfoColumns(session->userData());
        if (const auto &products = session->userData().products) {
            for (size_t k = 0; k < context.userFileNames.size(); ++k) {
                context.userFileNames[k] = products->groups[k].description;
                context.userFileColours[k] = products->groups[k].colourBack;
            }
        }
        return context;
    };
    copyHooks.selectedSearchText = [this] {
        return m_editId1->selectedText() + (m_editId2->isVisible() ? m_editId2->selectedText() : QString());
    };
    copyHooks.refreshFeatures = [this] { m_pictures->refreshTopFeatures(true); };
    copyHooks.keyFeatures = [this](const QString &partNo) { return m_pictures->keyFeaturesOf(partNo); };
    m_copy = new CopyActions(*m_session, m_launcher, *m_detail, *m_toolBarMain, *m_copyMenu, *this, std::move(copyHooks));
    for (const auto &[name, slot] : std::initializer_list<std::pair<const char *, void (ProductActions::*)()>>{
             {"LOGO", &ProductActions::logo},
             {"ButtonFeedback", &ProductActions::feedback},
             {"ButtonNewProducts", &ProductActions::newProducts}}) {
        auto *button = findChild<QToolButton *>(QString::fromLatin1(name));
        connect(button, &QToolButton::clicked, m_actions, slot);
    }
    connect(m_detail->link(QStringLiteral("LabelSymbol")), &LinkLabel::activated, m_pictures,
            &PicturePanels::showSymbolPanel);
    connect(m_labelSearch, &LinkLabel::activated, this, [this] { m_actions->openLinkOf(QStringLiteral("LabelSearch")); });
    if (LinkLabel *filter9 = m_detail->link(QStringLiteral("LnkLabelFilter9")))
        connect(filter9, &LinkLabel::activated, this, [this] {
            // The list's page, not the product's: the detail view's links leave it alone.
            if (const std::optional<ProductFilterList> &list9 = m_session->filterLists()[8])
                m_actions->openLink(list9->link);
        });
    buildMultiSelectionBar();
    buildPartsListEntries();
    m_encryptMenu = new EncryptMenu(*m_session, this);
    // Administrators find it in the menu bar as well.
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("MenuTools"));
    tools->addMenu(m_encryptMenu)->setText(QStringLiteral("Encrypt user data file"));
    formCreate();
}

MainWindow::~MainWindow()
{
    // The free parts-list window hides as it goes; nothing of this window may answer then.
    if (m_partsListWindow)
        m_partsListWindow->disconnect(this);
    formDestroy();
}

// --- window -----------------------------------------------------------------

void MainWindow::buildWindow()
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
    partsListMenu->addAction(m_showPartslist);

    m_copyMenu = menuBar()->addMenu(QStringLiteral("&Copy"));
    m_copyMenu->setObjectName(QStringLiteral("MenuCopy"));
    QMenu *copyMenu = m_copyMenu;
    // The search-text copy is everyone's; its caption comes with the product shown.
    copyMenu->addAction(QStringLiteral("ID1CopyCode"))->setObjectName(QStringLiteral("ID1CopyCode"));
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

QWidget *MainWindow::buildTopPanel()
{
    m_panelTop = panel("PanelTop");
    auto *layout = new QHBoxLayout(m_panelTop);
    layout->setContentsMargins(4, 2, 4, 2);

    // Shows or hides the free parts-list window; its drop-down picks the list.
    auto *toggle = new QToolBar(m_panelTop);
    toggle->setObjectName(QStringLiteral("ShowHidePartsListWindow"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_showPartslist = new QAction(kPlaceholderCaption, this);
    m_showPartslist->setObjectName(QStringLiteral("ShowPartslist"));
    toggle->addAction(m_showPartslist);
    qobject_cast<QToolButton *>(toggle->widgetForAction(m_showPartslist))->setPopupMode(QToolButton::MenuButtonPopup);
    layout->addWidget(toggle);

    m_quickStart = new QuickStartButtons(*m_session, m_launcher, layout, m_panelTop);

    layout->addStretch();
    auto *localPictures = new QPushButton(m_panelTop);
    localPictures->setObjectName(QStringLiteral("ButtonGetLocalPIC"));
    localPictures->setVisible(false);
    layout->addWidget(localPictures);
    return m_panelTop;
}

QWidget *MainWindow::buildBottomPanel()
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
    const auto toolButton = [](const char *name, const QString &text, QWidget *parent) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setAutoRaise(true);
        return button;
    };
    QToolButton *zoomMinus = toolButton("ButtonZoomMinus", QStringLiteral("−"), zoomPanel);
    m_zoomSlider = new QSlider(Qt::Horizontal, zoomPanel);
    m_zoomSlider->setObjectName(QStringLiteral("TrackBarZoom"));
    m_zoomSlider->setRange(6, 18);
    m_zoomSlider->setPageStep(1);
    m_zoomSlider->setValue(12);
    m_zoomSlider->setFixedWidth(120);
    QToolButton *zoomPlus = toolButton("ButtonZoomPlus", QStringLiteral("+"), zoomPanel);
    auto *zoomLabel = new QLabel(QStringLiteral("100%"), zoomPanel);
    zoomLabel->setObjectName(QStringLiteral("LabelZoom"));
    zoomLabel->setMinimumWidth(zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("150%")) + 4);
    zoomLayout->addWidget(zoomMinus);
    zoomLayout->addWidget(m_zoomSlider);
    zoomLayout->addWidget(zoomPlus);
    zoomLayout->addWidget(zoomLabel);
    layout->addWidget(zoomPanel);
    layout->addStretch();

    auto *spims = new QLabel(QStringLiteral("🔎"), m_panelBottom);
    spims->setObjectName(QStringLiteral("ImageSPIMS"));
    spims->setCursor(Qt::PointingHandCursor);
    spims->setVisible(false);
    spims->installEventFilter(this);
    layout->addWidget(spims);
    auto *sap = new QLabel(QStringLiteral("SAP"), m_panelBottom);
    sap->setObjectName(QStringLiteral("ImageSAP"));
    sap->setVisible(false);
    layout->addWidget(sap);
    layout->addWidget(toolButton("ButtonNewProducts", QStringLiteral("New products"), m_panelBottom));
    QToolButton *settings = toolButton("BtnSettings", QString(), m_panelBottom);
    settings->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system"),
                                       style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    connect(settings, &QToolButton::clicked, this, &MainWindow::showSettings);
    layout->addWidget(settings);
    m_browserButton = toolButton("BtnBrowser", QString(), m_panelBottom);
    m_browserButton->setPopupMode(QToolButton::InstantPopup);
    auto *browsers = new QMenu(m_browserButton);
    browsers->setObjectName(QStringLiteral("PopupMenuBrowser"));
    auto *browserGroup = new QActionGroup(browsers);
    for (int browser = 0; browser < BrowserIcons::kCount; ++browser) {
        QAction *choice = browsers->addAction(BrowserIcons::icon(browser), BrowserIcons::name(browser));
        choice->setCheckable(true);
        choice->setActionGroup(browserGroup);
        choice->setEnabled(BrowserChoice::choosable(BrowserChoice::Browser(browser)));
        connect(choice, &QAction::triggered, this, [this, browser] {
            m_session->options().browser = browser;
            setBrowserButtonImage();
        });
    }
    m_browserButton->setMenu(browsers);
    layout->addWidget(m_browserButton);
    m_actionMenus = new ActionMenus(m_session->actionChoices(), this);
    layout->addWidget(m_actionMenus->clipboardButton());
    layout->addWidget(m_actionMenus->returnButton());
    QToolButton *feedback = toolButton("ButtonFeedback", QStringLiteral("Feedback"), m_panelBottom);
    feedback->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(feedback);
    auto *dealer = new QLabel(m_panelBottom);
    dealer->setObjectName(QStringLiteral("ImageDealer"));
    dealer->setCursor(Qt::PointingHandCursor);
    dealer->setVisible(false);
    dealer->installEventFilter(this);
    layout->addWidget(dealer);
    QToolButton *logo = toolButton("LOGO", QStringLiteral("NORIX"), m_panelBottom);
    logo->setStyleSheet(QStringLiteral("QToolButton { color: #0091DC; font-weight: bold; letter-spacing: 2px; }"));
    layout->addWidget(logo);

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

QWidget *MainWindow::buildProductsPanel()
{
    QWidget *products = panel("PanelProducts");
    auto *layout = new QHBoxLayout(products);
    layout->setContentsMargins(0, 0, 0, 0);

    m_splitterVertikal = splitter("SplitterVertikal", Qt::Horizontal);
    QWidget *tree = panel("PanelTree");
    auto *treeLayout = new QVBoxLayout(tree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_productTree = new QTreeView(tree);
    m_productTree->setObjectName(QStringLiteral("ProductTree"));
    m_productTree->setHeaderHidden(true);
    treeLayout->addWidget(m_productTree);

    m_splitterVertikal->addWidget(tree);
    m_splitterVertikal->addWidget(buildClientPanel());
    m_splitterVertikal->setStretchFactor(1, 1);
    layout->addWidget(m_splitterVertikal);
    return products;
}

QWidget *MainWindow::buildClientPanel()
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
    m_labelX = new QLabel(m_panelXLength);
    m_labelX->setObjectName(QStringLiteral("Label_X"));
    lengthLayout->addWidget(m_labelX);
    m_editX = new QLineEdit(m_panelXLength);
    m_editX->setObjectName(QStringLiteral("Edit_X"));
    m_editX->setMaximumWidth(90);
    m_labelX2 = new QLabel(m_panelXLength);
    m_labelX2->setObjectName(QStringLiteral("LabelX2"));
    lengthLayout->addWidget(m_editX);
    lengthLayout->addWidget(m_labelX2);
    m_panelXLength->setVisible(false);
    m_labelSearch = new LinkLabel(QStringLiteral("LabelSearch"), m_panelInput);
    inputLayout->addWidget(m_labelSearch, 0, 0);
    for (QLineEdit *edit : {m_editId1, m_editId2}) {
        QAction *search = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        if (edit == m_editId1)
            search->setObjectName(QStringLiteral("RightButton"));
        connect(search, &QAction::triggered, this, &MainWindow::buttonSearchClick);
    }
    inputLayout->addWidget(m_editId1, 0, 1);
    inputLayout->addWidget(m_panelXLength, 0, 2);
    inputLayout->addWidget(m_editId2, 1, 1);
    subTopLayout->addWidget(m_panelInput);
    subTopLayout->addWidget(buildDetailPanel(), 1);
    m_multiSelection = new MultiSelectionPanel(m_panelSubTop);
    subTopLayout->addWidget(m_multiSelection, 1);

    QWidget *listArea = panel("PanelListArea");
    auto *listAreaLayout = new QVBoxLayout(listArea);
    listAreaLayout->setContentsMargins(0, 0, 0, 0);
    m_customerKeys = new CustomerKeyPanel(listArea);
    listAreaLayout->addWidget(m_customerKeys);

    QWidget *productListPanel = panel("PanelProductList", listArea);
    auto *productListLayout = new QVBoxLayout(productListPanel);
    productListLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBarMain = new FlowToolBar(productListPanel);
    m_toolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    m_counter = new QLabel(productListPanel);
    m_counter->setObjectName(QStringLiteral("NoOfItemsInProductList"));
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(m_toolBarMain, 1);
    toolRow->addWidget(m_multiSelection->toolBar(), 1);
    toolRow->addWidget(m_counter);
    productListLayout->addLayout(toolRow);
    m_productList = new QTreeView(productListPanel);
    m_productList->setObjectName(QStringLiteral("ProductList"));
    m_productList->setRootIsDecorated(true);
    m_filterBar = new FilterBar(m_productList, productListPanel);
    productListLayout->addWidget(m_filterBar);
    productListLayout->addWidget(m_productList, 1);
    m_colourLegend = new ColourLegend(productListPanel);
    listAreaLayout->addWidget(productListPanel, 1);

    m_panelPartsList = panel("PanelPartsList");
    auto *partsListLayout = new QVBoxLayout(m_panelPartsList);
    partsListLayout->setContentsMargins(0, 0, 0, 0);
    m_partsListWindow = new PartsListWindow(m_session->partsLists(), m_panelPartsList);
    partsListLayout->addWidget(m_partsListWindow);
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

QWidget *MainWindow::buildDetailPanel()
{
    m_detail = new DetailPanel;
    return m_detail;
}

void MainWindow::buildMultiSelectionBar()
{
    MultiSelectionPanel &panel = *m_multiSelection;
    auto *copyAll = new QAction(QStringLiteral("CopyAllMulti"), this);
    copyAll->setObjectName(QStringLiteral("BtnCopyAllMulti"));
    connect(copyAll, &QAction::triggered, m_copy, &CopyActions::copyAll);
    panel.addButton(copyAll);
    panel.addButton(m_actions->compareSelectedAction(), &MultiSelectionLimits::productComparison,
                    [this] { return m_compareToolsEnabled; });
    const auto button = [this](const char *name) {
        auto *action = new QAction(QString::fromLatin1(name), this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    panel.addUnavailableButton(button("BtnAdd2BasketMulti"),
                               QStringLiteral("Several products go to the basket in a later version."));
    QAction *addMulti = button("BtnAddToPartsListMulti");
    connect(addMulti, &QAction::triggered, this, [this] { addSelectedResults(m_session->partsLists().currentNumber()); });
    panel.addButton(addMulti, &MultiSelectionLimits::partsList);
    // Programs this computer does not have: their buttons stay hidden.
    for (const auto &[name, limit] : {std::pair{"ButtonAdd2DraftixMulti", &MultiSelectionLimits::drawingProgram},
                                      std::pair{"BtnCADCompare", &MultiSelectionLimits::cadComparison},
                                      std::pair{"BtnCADMulti", static_cast<bool MultiSelectionLimits::*>(nullptr)}}) {
        QAction *action = button(name);
        action->setVisible(false);
        panel.addButton(action, limit);
    }
}

void MainWindow::showMultiSelection(bool shown)
{
    // The panel takes the detail view's place, its tool bar the main one's.
    m_detail->setVisible(!shown);
    m_panelInput->setVisible(!shown);
    m_toolBarMain->setVisible(!shown && (!m_view.hasProduct || m_view.isVisible(QStringLiteral("ToolBarMain"))));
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
    if (!s.openSettings())
        QTimer::singleShot(0, this, [this] { showNotice(m_session->settings().warning()); });
    sizeTopPanel();
    createDialogs();
    s.determineFolders();
    s.readAdditionalSettings();
    m_quickStart->configure();
    setWindowTitle(QStringLiteral("Zelquist") + s.captionSuffix());
    for (QAction *action : std::as_const(m_internalActions))
        action->setVisible(s.internalMode());
    s.deriveUserId();
    if (!s.loadProgramStrings())
        return failStartup(s.catalogue().errorString());
    m_languageCb->addItems(s.languageNames());
    m_settingsDialog->setLanguageNames(s.languageNames());
    s.readOrCreateInstallationId();
    s.chooseLanguage();
    s.setCampaignCode();
    s.readOptions();
    s.updateLanguageDependents();
    if (const QStringList problems = s.readStoredValues(); !problems.isEmpty())
        QTimer::singleShot(0, this, [this, problems] { showNotice(problems.join(u'\n')); });
    m_actionMenus->refresh();
    detectExternalTools();
    restoreLayout();
    applyLanguage(s.languageIndex());
    createHistoryMenu();
}

void MainWindow::createHistoryMenu()
{
    m_history = new HistoryMenu(*m_session, *m_search,
                                {m_editId1, m_editId2, findChild<QLabel *>(QStringLiteral("LabelPartNo")),
                                 findChild<QLabel *>(QStringLiteral("LabelTypeCode"))},
                                m_panelTop);
    static_cast<QBoxLayout *>(m_panelTop->layout())->insertWidget(0, m_history->button());
    connect(this, &MainWindow::firstActivationCompleted, m_history, &HistoryMenu::restart);
}

void MainWindow::createDialogs()
{
    // The copy-all dialog is made when first needed; its choices are read now.
    m_copy->readChoices();
    m_settingsDialog = new SettingsDialog(this);
    m_addSearchKeyDialog = new AddSearchKeyDialog(this);
    connect(m_addSearchKeyDialog, &AddSearchKeyDialog::linkTestRequested, m_actions, &ProductActions::openLink);
    connect(m_customerKeys, &CustomerKeyPanel::addRequested, this, &MainWindow::addSearchKey);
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
    // Not modal: start-up goes on, and nothing waits for the user.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainWindow::sizeTopPanel()
{
    m_topPanelExpanded = m_session->settings().read(Keys::TopPanelExpanded);
    m_editId2->setVisible(m_topPanelExpanded);
}

int MainWindow::topSplitterMinimum() const
{
    return 132 + (m_topPanelExpanded ? kSecondSearchLineHeight : 0);
}

void MainWindow::restoreLayout()
{
    const SettingsStore &settings = m_session->settings();
    QHeaderView *header = m_productList->header();
    // The first column is a narrow marker; the style's minimum would widen it on every save.
    header->setMinimumSectionSize(Keys::kColumnWidthDefaults[0]);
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
        const QSignalBlocker blocker(m_languageCb);
        m_languageCb->setCurrentIndex(index);
    }
    showDeliveryDateButton(s.linkBases().deliveryDateAvailable);
    m_search->leaveMultiSelection();
    TextBinder::apply(this, [&s](int line) { return s.text(line); });
    if (m_settingsDialog)
        m_settingsDialog->applyTexts([&s](int line) { return s.text(line); });
    constexpr int kFilterBy = 243;
    m_filterBar->setTexts(s.text(kFilterBy).isEmpty() ? QStringLiteral("Filter by") : s.text(kFilterBy),
                          m_search->model()->headerData(ResultList::ColumnType, Qt::Horizontal).toString(),
                          m_search->model()->headerData(ResultList::ColumnDescription, Qt::Horizontal).toString());
    // The button shows a picture only: it needs its hint even where a text table lacks the line.
    if (auto *settings = findChild<QToolButton *>(QStringLiteral("BtnSettings")); settings && settings->toolTip().isEmpty())
        settings->setToolTip(QStringLiteral("Settings"));
    m_actions->applyLanguage();
    m_copy->applyLanguage();
    // The parts-list status: until the parts-list window exists, whether it is to be shown.
    constexpr int kShowPartsList = 142;
    m_showPartslist->setText(s.text(kShowPartsList));
    m_textsApplied = m_showPartslist->text() != kPlaceholderCaption;
    setFeedbackHint();
    setLayoutDirection(s.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    showBasketButtons(s.basketShown());
    m_multiSelection->applyLanguage();
    refreshColourLegend();
    const bool activated = !m_firstActivationPending && m_startupError.isEmpty() && s.resultList().count() > 0;
    if (activated && s.regionIndex() != regionBefore) {
        // The core range is the region's: stars, range marks and their order are built anew.
        const int focused = s.resultList().focused();
        const ProductRecord *record = focused >= 0 ? &s.resultList().record(focused) : nullptr;
        buildResultList(record ? record->partNo : QString(), record ? record->typeCode : QString());
        buildCatalogueTree();
        recaptionCatalogueTree();
        refreshPartsListTexts();
    } else if (activated) {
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

void MainWindow::setFeedbackHint()
{
    const Session &s = *m_session;
    auto *feedback = findChild<QToolButton *>(QStringLiteral("ButtonFeedback"));
    constexpr int kContact = 201;
    constexpr int kCountryName = 202;
    const int row = s.languageIndex();
    const bool spanishSupport = row == 20 || row == 21 || row == 22 || row == 24;
    QString hint = feedback->text();
    if (spanishSupport)
        hint = kSpanishSupportHint;
    if (!s.internalMode())
        hint = s.text(kContact) + u' ' + s.text(kCountryName);
    feedback->setToolTip(hint);
    // Image 2 invites outside users (and the Spanish-speaking rows) to make contact; 0 asks colleagues for feedback.
    const int image = spanishSupport || !s.internalMode() ? 2 : 0;
    feedback->setProperty("imageIndex", image);
    feedback->setIcon(style()->standardIcon(image == 2 ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation));
}

void MainWindow::showBasketButtons(bool shown)
{
    // With the sales platform chosen instead of the online shop, the buttons say so.
    const QString shop = m_session->publicShop() ? QString() : QStringLiteral(" (OSP)");
    for (const char *name : {"BtnAdd2Basket", "BtnAdd2BasketMulti", "AT_OnlineBasket", "RET_Add2Basket"}) {
        if (auto *basket = findChild<QAction *>(QString::fromLatin1(name))) {
            basket->setVisible(shown);
            basket->setToolTip(basket->toolTip() + shop);
            basket->setText(basket->text() + shop);
        }
    }
}

void MainWindow::fillCustomerFields()
{
    const Session &s = *m_session;
    const QProcessEnvironment &environment = s.environment().environment;
    QString userName = environment.value(QStringLiteral("USERNAME"));
    if (userName.isEmpty())
        userName = s.environment().userName;
    const ResourceTable &table = s.catalogue().table(Catalogue::Table::PRICEUSERS);
    QStringList priceUsers;
    for (int line = 0; line < table.count(); ++line)
        priceUsers << table.line(line).trimmed().toUpper();
    const UserData::CustomerFields fields = UserData::customerFields(
        environment.value(QStringLiteral("COMPUTERNAME")), userName, priceUsers, s.deployment().privilegedUsers(),
        s.userData());
    auto *country = findChild<QLineEdit *>(QStringLiteral("EditCountry"));
    country->setText(fields.country);
    country->setVisible(fields.countryShown);
    auto *customers = findChild<QComboBox *>(QStringLiteral("CBCustNo"));
    customers->setVisible(fields.customersShown);
    if (!fields.customersShown)
        return;
    customers->setEditable(true);
    if (fields.replaceList) {
        customers->clear();
        customers->addItems(fields.customers);
    }
    // Wide enough for the widest number, never narrower than it was.
    int widest = 0;
    for (int i = 0; i < customers->count(); ++i)
        widest = qMax(widest, customers->fontMetrics().horizontalAdvance(customers->itemText(i)));
    int wanted = widest + 24;
    if (customers->count() > customers->maxVisibleItems())
        wanted += customers->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    customers->setMinimumWidth(qMax(customers->minimumWidth(), qMax(customers->width(), wanted)));
    customers->setCurrentText(s.settings().readText(u"EditCustNo"));
}

void MainWindow::loadUserDataFiles()
{
    for (const UserData::Notice &notice : m_session->loadUserData()) {
        // Not modal: start-up goes on, the files are loaded all the same.
        auto *box = new QMessageBox(QMessageBox::Information, notice.title, notice.text,
                                    notice.question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
    const SettingsStore &settings = m_session->settings();
    ProductListModel *model = m_search->model();
    const UserData::Files &files = m_session->userData();
    if (const auto &products = files.products) {
        std::array<ProductListModel::GroupColours, 10> colours;
        for (size_t n = 0; n < colours.size(); ++n)
            colours[n] = {products->groups[n].colourBack, products->groups[n].colourFont, products->groups[n].description};
        model->setUserProductColours(colours);
    }
    const UserData::SearchKeyFile *keys = files.searchKeys ? &*files.searchKeys : nullptr;
    m_customerKeys->setKeys(keys);
    if (keys) {
        model->setCustomerKeyColours({keys->backColour, keys->colour, [keys](const ProductRecord &record) {
                                          return UserData::colouredByCustomerKey(*keys, record);
                                      }});
    }
    refreshColourLegend();
    std::array<ProductListModel::InfoHighlight, 9> highlights;
    for (size_t k = 0; k < highlights.size(); ++k) {
        if (const auto &file = files.information[k])
            highlights[k] = {file->colour, file->emptyValue};
    }
    model->setInfoHighlights(highlights);
    QHeaderView *header = m_productList->header();
    for (int n = 1; n <= 9; ++n) {
        const auto &file = m_session->userData().information[size_t(n - 1)];
        const int column = ResultList::ColumnFirstAddInfo + n - 1;
        m_productList->setColumnHidden(column, !file);
        if (!file)
            continue;
        model->setColumnTitle(column, file->description);
        constexpr int kDefaultWidth = 50;
        header->resizeSection(column, settings.readInteger(Keys::numbered(Keys::ColWidthPrefix, n + 4), kDefaultWidth));
    }
}

void MainWindow::buildPartsListEntries()
{
    PartsListWindow *window = m_partsListWindow;
    PartsLists &lists = m_session->partsLists();
    auto *add = new QAction(QStringLiteral("BtnAddToPartsList"), this);
    add->setObjectName(QStringLiteral("BtnAddToPartsList"));
    connect(add, &QAction::triggered, this, [this, &lists] { addSelectedResults(lists.currentNumber()); });
    if (QToolButton *button = m_toolBarMain->addAction(add)) {
        // Its own menu empties the current list, without asking.
        auto *menu = new QMenu(button);
        QAction *clear = menu->addAction(QString());
        clear->setObjectName(QStringLiteral("DelAllCurrentPL"));
        connect(clear, &QAction::triggered, this, [window, &lists] { window->clearList(lists.currentNumber()); });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, menu,
                [menu, button](const QPoint &at) { menu->popup(button->mapToGlobal(at)); });
    }

    // The result list's menu adds to any list or empties it.
    auto *listMenu = new QMenu(m_productList);
    listMenu->setObjectName(QStringLiteral("PopupMenuProductList"));
    QMenu *addTo = listMenu->addMenu(QStringLiteral("Add to"));
    QMenu *clearAll = listMenu->addMenu(QStringLiteral("Delete all"));
    auto *show = new QMenu(this);
    show->setObjectName(QStringLiteral("PopupMenuShowPartslist"));
    menuBar()->findChild<QMenu *>(QStringLiteral("MenuPartsList"))->addMenu(show);
    auto *toggle = findChild<QToolBar *>(QStringLiteral("ShowHidePartsListWindow"));
    qobject_cast<QToolButton *>(toggle->widgetForAction(m_showPartslist))->setMenu(show);
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QAction *to = addTo->addAction(lists.caption(n));
        to->setObjectName(QStringLiteral("DMAdd2Partslist%1").arg(n));
        connect(to, &QAction::triggered, this, [this, n] { addSelectedResults(n); });
        QAction *clear = clearAll->addAction(lists.caption(n));
        clear->setObjectName(QStringLiteral("DelAllPL%1").arg(n));
        connect(clear, &QAction::triggered, this, [window, n] { window->clearList(n); });
        QAction *pl = show->addAction(lists.caption(n));
        pl->setObjectName(QStringLiteral("PL%1").arg(n));
        connect(pl, &QAction::triggered, this, [window, n] { window->setCurrent(n); });
    }
    m_productList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_productList, &QWidget::customContextMenuRequested, listMenu,
            [this, listMenu](const QPoint &at) { listMenu->popup(m_productList->viewport()->mapToGlobal(at)); });

    connect(m_showPartslist, &QAction::triggered, this, [this] {
        if (m_session->options().partsListPlacement == PartsListPlacement::Integrated)
            return;
        m_partsListWindow->setVisible(!m_partsListWindow->isVisible());
        if (m_partsListWindow->isVisible())
            m_partsListWindow->raise();
        refreshPartsListEntries();
    });
    connect(window, &PartsListWindow::hidden, this, &MainWindow::refreshPartsListEntries);
    connect(window, &PartsListWindow::geometrySettled, this, &MainWindow::snapPartsListWindow);
    connect(window, &PartsListWindow::captionsChanged, this, &MainWindow::refreshPartsListEntries);
    connect(window, &PartsListWindow::lineChosen, this, &MainWindow::showPartsListLine);
    connect(window, &PartsListWindow::placementChosen, this,
            [this](PartsListPlacement placement) { applyPartsListPlacement(placement); });
    window->addInfo = [this](const QString &partNo, int k) { return m_session->addInfoFor(partNo, k); };
    window->lookUp = [this](const QString &key, const PartsListLine &old) -> std::optional<PartsListLine> {
        const ProductRecord *record = LineBuilder::findCatalogueRow(m_session->resultList(), key);
        if (!record)
            return std::nullopt;
        return LineBuilder::lookedUpLine(old, *record, partsListContext());
    };
}

void MainWindow::refreshPartsListEntries()
{
    const Session &s = *m_session;
    const PartsLists &lists = s.partsLists();
    for (int n = 1; n <= PartsLists::Count; ++n) {
        for (const QString &name : {QStringLiteral("DMAdd2Partslist%1"), QStringLiteral("DelAllPL%1"), QStringLiteral("PL%1")}) {
            if (QAction *entry = findChild<QAction *>(name.arg(n)))
                entry->setText(lists.caption(n));
        }
    }
    const QString current = lists.caption(lists.currentNumber());
    m_showPartslist->setText(current);
    if (auto *show = findChild<QMenu *>(QStringLiteral("PopupMenuShowPartslist")))
        show->setTitle(lists.label());
    const bool shown = m_partsListWindow->isVisible();
    const QString hint = s.text(shown ? TextLine::HidePartsList : TextLine::ShowPartsList);
    m_showPartslist->setToolTip(!hint.isEmpty() ? hint : shown ? QStringLiteral("Hide parts list") : QStringLiteral("Show parts list"));
    for (const char *name : {"BtnAddToPartsList", "BtnAddToPartsListMulti"}) {
        if (QAction *add = findChild<QAction *>(QString::fromLatin1(name))) {
            add->setText(lists.current().name);
            add->setToolTip(s.text(TextLine::AddToPartsList) + QStringLiteral(": ") + lists.current().name);
        }
    }
    if (QAction *clear = findChild<QAction *>(QStringLiteral("DelAllCurrentPL")))
        clear->setText(s.text(TextLine::DeleteAllEntries) + QStringLiteral(" > ") + current);
}

void MainWindow::addSelectedResults(int number)
{
    const Session &s = *m_session;
    const LineBuilder::AddContext c = partsListContext();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int first = int(s.partsLists().list(number).lines.size()) + 1;
    QList<const ProductRecord *> selected;
    if (!s.resultList().selection().empty())
        selected = m_search->selectedRecords();
    m_partsListWindow->addLines(number, LineBuilder::selectedResults(selected, c, first));
    QApplication::restoreOverrideCursor();
    m_editId1->selectAll();
}

LineBuilder::AddContext MainWindow::partsListContext() const
{
    const Session &s = *m_session;
    LineBuilder::AddContext c;
    c.editId1 = m_editId1->text();
    c.editId2 = m_editId2->text();
    c.editX = m_editX->text();
    c.quantity = m_detail->quantityEdit()->text();
    if (const QAction *app = findChild<QAction *>(QStringLiteral("BtnAppvale")); app && app->isVisible())
        c.appButton = app->text();
    c.deliveryCaption = m_view.deliveryDateCaption;
    const UserData::Files &files = s.userData();
    for (size_t k = 0; k < c.addInfoLoaded.size(); ++k)
        c.addInfoLoaded[k] = files.information[k].has_value();
    if (files.products) {
        c.userProductsWithheld = files.products->encrypted;
        const auto *products = &*files.products;
        c.userFileColour = [products](const ProductRecord &record) {
            const QColor colour = products->groups[size_t(qBound(1, record.sourceNo() - 8999, 10) - 1)].colourBack;
            return BgrColour(colour.red() | colour.green() << 8 | colour.blue() << 16);
        };
    }
    if (const UserData::SearchKeyFile *keys = m_customerKeys->keys()) {
        c.customerKeysShown = true;
        c.customerNumberAsPartNo = keys->showFastType;
        c.customerKeyColour = BgrColour(keys->backColour.red() | keys->backColour.green() << 8 | keys->backColour.blue() << 16);
        // The first key of each type text, found once per addition rather than by a walk for every row.
        auto byTypeText = std::make_shared<QHash<QString, int>>();
        c.keyForTypeCode = [keys, byTypeText](const QString &typeCode) -> std::optional<LineBuilder::CustomerKey> {
            if (byTypeText->isEmpty() && !keys->entries.empty()) {
                for (int i = int(keys->entries.size()) - 1; i >= 0; --i)
                    byTypeText->insert(keys->entries[size_t(i)].fields[1], i);
            }
            const auto found = byTypeText->constFind(typeCode);
            if (found == byTypeText->cend())
                return std::nullopt;
            const UserData::SearchKey &key = keys->entries[size_t(*found)];
            return LineBuilder::CustomerKey{key.key, key.fields[1]};
        };
        c.chosenCustomerKey = m_customerKeys->shownCustomerNo();
        c.customerPartNo = [keys](const ProductRecord &record) {
            for (const int index : keys->withPartNo(record.partNo)) {
                const UserData::SearchKey &key = keys->entries[size_t(index)];
                const QString joined = key.fields[2].isEmpty() ? key.fields[1] : key.fields[1] + QStringLiteral(" | ") + key.fields[2];
                if (key.fields[1].isEmpty() || (record.kind != u"F" && record.kind != u"X") || joined == record.typeCode)
                    return key.key;
            }
            return QString();
        };
    }
    return c;
}

void MainWindow::showAppCode(const QString &code, const QString &partNo)
{
    // The app button offers the configuration's own pages while its product is shown.
    m_orderNumberPartNo = partNo;
    m_view.appButtonCaption = code;
    m_view.appButtonImage = 1;
    m_view.linkInput.appCode = code;
    if (auto *app = findChild<QAction *>(QStringLiteral("BtnAppvale"))) {
        app->setText(code);
        app->setVisible(true);
    }
}

void MainWindow::showPartsListLine(const PartsListLine &line)
{
    const QString id1 = line[PartsListLine::Id1];
    const QString id2 = line[PartsListLine::Id2];
    // A configured product written down by its app code: the code goes on the app button, the part number is searched.
    static const QRegularExpression appCode(QStringLiteral("^[Cc][0-9]+(-[1-4])?$"));
    if (id2.isEmpty() && appCode.match(id1).hasMatch() && !line[PartsListLine::PartNo].isEmpty()) {
        showAppCode(id1, line[PartsListLine::PartNo]);
        m_editId1->setText(line[PartsListLine::PartNo]);
        m_search->runSearch();
        return;
    }
    // Codes first, then the type code: the line's product, however it was written down.
    bool found = false;
    for (const QString &key : {id2.isEmpty() ? id1 : id1 + u'|' + id2, line[PartsListLine::Type], line[PartsListLine::PartNo]}) {
        if (!key.isEmpty() && m_search->selectProduct(key, true, true)) {
            found = true;
            break;
        }
    }
    if (!found)
        return;
    m_editX->setText(line[PartsListLine::Stroke]);
    m_editId1->setText(id1);
    m_editId2->setText(id2);
    showProductDetails(false);
}

void MainWindow::applyPartsListPlacement(PartsListPlacement placement)
{
    m_session->options().partsListPlacement = placement;
    const bool integrated = placement == PartsListPlacement::Integrated;
    auto *toggle = findChild<QToolBar *>(QStringLiteral("ShowHidePartsListWindow"));
    if (integrated) {
        m_partsListWindow->setParent(m_panelPartsList);
        m_panelPartsList->layout()->addWidget(m_partsListWindow);
        m_partsListWindow->show();
        m_panelPartsList->show();
    } else {
        const bool shown = m_partsListWindow->isVisible();
        const bool wasWindow = m_partsListWindow->isWindow();
        const QRect current = m_partsListWindow->geometry();
        // Compositors on Wayland place windows themselves: the size stays, the place is theirs.
        m_partsListWindow->setParent(this, Qt::Window | (windowFlags() & Qt::WindowStaysOnTopHint));
        m_partsListWindow->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        m_panelPartsList->hide();
        // The stored size and place are the start's; a window already out keeps what the user made of it.
        const PartsListWindowState &state = m_session->partsListWindow();
        if (wasWindow)
            m_partsListWindow->setGeometry(current);
        else
            m_partsListWindow->resize(state.width, state.height);
        if (!wasWindow && placement == PartsListPlacement::None && state.left && state.top)
            m_partsListWindow->move(*state.left, *state.top);
        m_partsListWindow->setVisible(shown);
        snapPartsListWindow();
    }
    if (toggle)
        toggle->setVisible(!integrated);
    refreshPartsListEntries();
}

void MainWindow::snapPartsListWindow()
{
    if (!m_partsListWindow->isWindow() || !m_partsListWindow->isVisible())
        return;
    // Frame rectangles: the window managers' borders belong to the windows on X11.
    const QRect main = frameGeometry();
    const QSize size = m_partsListWindow->frameGeometry().size();
    const QPoint at = m_partsListWindow->frameGeometry().topLeft();
    QPoint to = at;
    switch (m_session->options().partsListPlacement) {
    case PartsListPlacement::Left: to = {main.left() - size.width(), main.top()}; break;
    case PartsListPlacement::Right: to = {main.left() + main.width(), at.y()}; break;
    case PartsListPlacement::Top: to = {main.left(), main.top() - size.height()}; break;
    case PartsListPlacement::Bottom: to = {at.x(), main.top() + main.height()}; break;
    case PartsListPlacement::Integrated:
    case PartsListPlacement::None: break;
    }
    if (to != at)
        m_partsListWindow->move(to);
}

void MainWindow::restoreClipboardOptionsAndPartsList()
{
    Session &s = *m_session;
    s.partsLists().setLabel(s.text(TextLine::PartsList));
    for (int n = 1; n <= PartsLists::Count; ++n)
        s.partsLists().list(n).name = s.partsLists().defaultName(n);
    const QStringList problems = s.loadPartsLists();
    if (!problems.isEmpty())
        showNotice(problems.join(u'\n'));
    refreshPartsListTexts();
    for (int n = 1; n <= PartsLists::Count; ++n) {
        const PartsLists::List &list = s.partsLists().list(n);
        QTableView *table = m_partsListWindow->table(n);
        for (int column = 0; column < 20; ++column)
            table->setColumnWidth(column, list.widths[size_t(column)]);
        table->setColumnWidth(20, list.lineNoWidth);
    }
    m_partsListWindow->setCurrent(s.partsLists().currentNumber());
    m_partsListWindow->profileFolder = s.folders().profileFolder;
    const auto shown = [this](const char *name) {
        const QAction *action = findChild<QAction *>(QString::fromLatin1(name));
        return action && action->isVisible();
    };
    PartsListWindow::ToolVisibility tools;
    tools.internalMode = s.internalMode();
    tools.basket = s.basketShown();
    tools.draftix = shown("ButtonAdd2DraftixMulti");
    tools.cadBasket = shown("BtnCADMulti");
    tools.cadCompare = shown("BtnCADCompare");
    m_partsListWindow->setToolVisibility(tools);
    const Catalogue *catalogue = &s.catalogue();
    m_partsListWindow->idCodeToolListed = [catalogue](const QString &partNo) {
        return !partNo.isEmpty() && catalogue->table(Catalogue::Table::PartNoIDCodeTool).indexOf(partNo) >= 0;
    };
    connect(m_zoomSlider, &QSlider::valueChanged, m_partsListWindow,
            [this] { m_partsListWindow->setTableFont(m_productTree->font()); });
    const PartsListPlacement placement = s.options().partsListPlacement;
    m_partsListWindow->setVisible(s.partsListWindow().shown || placement == PartsListPlacement::Integrated);
    applyPartsListPlacement(placement);
}

void MainWindow::refreshPartsListTexts()
{
    Session &s = *m_session;
    s.partsLists().setLabel(s.text(TextLine::PartsList));
    QStringList titles{s.text(TextLine::Quantity),        s.text(TextLine::PartNoColumn), s.text(TextLine::TypeColumn),
                       s.text(TextLine::DescriptionColumn), QStringLiteral("ID1"),         QStringLiteral("ID2"),
                       s.text(TextLine::Length),           QStringLiteral("Remarks"),     s.text(TextLine::DeliveryTime),
                       QStringLiteral("AddInfo"),          QStringLiteral("AddInfo2"),    QStringLiteral("CustPartNo"),
                       s.text(TextLine::PackingUnitColumn)};
    for (int k = 3; k <= 9; ++k)
        titles << QStringLiteral("AddInfo%1").arg(k);
    titles << QStringLiteral("#");
    m_partsListWindow->setTexts(s.partsLists().label(), titles);
    m_partsListWindow->applyTexts([&s](int line) { return s.text(line); });
    refreshPartsListEntries();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (m_partsListWindow->loadDropped(event->mimeData()))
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
        QMimeData files;
        QList<QUrl> urls;
        for (const QString &file : request.files)
            urls << QUrl::fromLocalFile(file);
        files.setUrls(urls);
        m_partsListWindow->loadDropped(&files);
        const QStringList lists = PartsListStorage::partsListFiles(request.files);
        QStringList others;
        for (const QString &file : request.files) {
            if (!lists.contains(file))
                others << QDir::toNativeSeparators(file);
        }
        if (!others.isEmpty())
            showNotice(QStringLiteral("Only parts-list files (.ZL+) can be opened; these are none:\n%1")
                           .arg(others.join(u'\n')));
    }
    if (!request.search.isEmpty()) {
        m_editId1->setText(request.search);
        m_editId2->clear();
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

void MainWindow::customerEntryChosen(int index)
{
    const UserData::SearchKeyFile *keys = m_customerKeys->keys();
    if (!keys || index < 0 || index >= int(keys->entries.size()))
        return;
    const UserData::SearchKey &key = keys->entries[size_t(index)];
    const ProductRecord *known = m_session->resultList().findProductRecord(key.partNo());
    CustomerChoice choice;
    QString searched;
    if (known) {
        choice.idCode1 = key.fields[1];
        choice.idCode2 = key.fields[2];
        if (known->isVariableLength())
            choice.length = QueryText::extractLength(known->typeCode, key.fields[1]).value_or(QString());
        searched = key.partNo();
    } else {
        // Not a part number of the list: the customer's text is searched as a type code.
        choice.idCode1 = key.fields[1].isEmpty() ? m_view.typeCode : key.fields[1];
        searched = choice.idCode1;
    }
    m_editId1->setText(choice.idCode1);
    m_editId2->setText(choice.idCode2);
    m_customerChoice = choice;
    m_search->selectProduct(searched, true, true);
    m_customerChoice.reset();
    m_customerKeys->showEntry(index);
}

void MainWindow::addSearchKey()
{
    Session &s = *m_session;
    const int focused = s.resultList().focused();
    if (focused < 0 || !m_addSearchKeyDialog)
        return;
    const QString partNo = s.resultList().record(focused).partNo;
    SearchKeyEditor::Inputs inputs;
    inputs.product = s.resultList().record(focused);
    inputs.searchText1 = m_editId1->text();
    inputs.searchText2 = m_editId2->text();
    inputs.searchField2Shown = m_editId2->isVisibleTo(this);
    inputs.lengthInputShown = m_panelXLength->isVisibleTo(this);
    inputs.lengthLabel = m_labelX->text();
    inputs.column1Title = m_search->model()->headerData(ResultList::ColumnType, Qt::Horizontal).toString();
    inputs.column2Title = m_search->model()->headerData(ResultList::ColumnPartNo, Qt::Horizontal).toString();
    inputs.keys = m_customerKeys->keys();
    inputs.chosenEntry = m_customerKeys->shownEntry();
    inputs.information = &s.userData().information;
    inputs.filters = &s.filterLists();
    inputs.addCaption = m_customerKeys->addButton()->text();
    if (auto *ok = m_settingsDialog->findChild<QAbstractButton *>(QStringLiteral("ButtonOK")))
        inputs.okCaption = ok->text();
    if (auto *hint = m_settingsDialog->findChild<QLabel *>(QStringLiteral("LabelHint")))
        inputs.restartHint = hint->text();
    if (auto *documentation = findChild<QAbstractButton *>(QStringLiteral("BtnDocumentation")))
        inputs.documentationHint = documentation->toolTip();
    const std::optional<SearchKeyEditor::Form> form = SearchKeyEditor::prepare(inputs);
    if (!form)
        return;
    const std::optional<SearchKeyEditor::Form> edited = m_addSearchKeyDialog->ask(*form);
    if (!edited)
        return;
    const SearchKeyEditor::Written written = SearchKeyEditor::apply(s.folders().dataFolder, *edited);
    for (size_t k = 0; k < written.filters.size(); ++k) {
        if (written.filters[k])
            s.takeWrittenMembership(partNo, int(k) + 1, *written.filters[k]);
    }
    for (size_t k = 0; k < written.information.size(); ++k) {
        if (written.information[k])
            s.takeWrittenInformation(partNo, int(k) + 1, *written.information[k]);
    }
    m_search->rowsFiltered();
    showProductDetails(false);
}

void MainWindow::refreshColourLegend()
{
    const Session &s = *m_session;
    QList<ColourLegend::Row> rows{
        {QColor(0x00, 0x91, 0xDC), s.text(TextLine::CoreRange)},
        {QColor(0xD0, 0x00, 0x19), s.text(TextLine::Discontinued)},
        {QColor(0x00, 0x96, 0x3C), s.text(TextLine::Configurable)},
        {QColor(0xFF, 0x96, 0x00), s.text(TextLine::VariableLength)},
    };
    if (const auto &keys = s.userData().searchKeys)
        rows.append({keys->colour, keys->description.isEmpty() ? s.text(TextLine::FastType) : keys->description});
    if (const auto &products = s.userData().products) {
        for (const UserData::ProductGroup &group : products->groups) {
            if (!group.description.isEmpty())
                rows.append({group.colourBack, group.description});
        }
    }
    m_colourLegend->setRows(rows);
}

void MainWindow::loadLogoAndDetectPackages()
{
    // An administrator's own logo beside the program takes the logo button's place.
    const QImage logo(m_session->folders().programFolder + QStringLiteral("Logo.jpg"));
    if (!logo.isNull()) {
        auto *button = findChild<QToolButton *>(QStringLiteral("LOGO"));
        const int height = button->sizeHint().height();
        button->setIcon(QPixmap::fromImage(logo.scaledToHeight(height, Qt::SmoothTransformation)));
        button->setIconSize(QSize(logo.width() * height / qMax(1, logo.height()), height));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_session->detectPackages();
    const bool local = m_session->localPackages().localPictures;
    m_pictures->loader().setWebClient(&m_session->webClient());
    m_pictures->loader().setPicturePackage(local ? m_session->localPackages().picturePackage : QString());
    m_search->model()->setThumbnailPackage(local ? m_session->localPackages().picturePackage : QString());
    findChild<QWidget *>(QStringLiteral("ButtonGetLocalPIC"))->setVisible(!local);
    m_productList->setColumnHidden(ResultList::ColumnPhoto, !local);
}

void MainWindow::buildResultList(QString focusPartNo, QString focusTypeCode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session->buildProductList();
    m_search->listRebuilt(focusPartNo, focusTypeCode);
    QApplication::restoreOverrideCursor();
}

void MainWindow::setBrowserButtonImage()
{
    constexpr int kSystemBrowserLine = 81;
    const int browser = qBound(0, m_session->options().browser, BrowserIcons::kCount - 1);
    m_browserButton->setIcon(BrowserIcons::icon(browser));
    const QString systemBrowser = m_session->text(kSystemBrowserLine);
    m_browserButton->setToolTip(browser == 0 ? (systemBrowser.isEmpty() ? BrowserIcons::name(0) : systemBrowser)
                                             : QStringLiteral("Browser: ") + BrowserIcons::name(browser));
    const QList<QAction *> choices = m_browserButton->menu()->actions();
    choices[browser]->setChecked(true);
}

ProductTreeController &MainWindow::tree()
{
    return *m_tree;
}

FilterBar &MainWindow::filterBar()
{
    return *m_filterBar;
}

void MainWindow::buildCatalogueTree()
{
    Session &s = *m_session;
    s.buildCatalogueTree();
    ProductTreeModel::Colours colours;
    if (const auto &products = s.userData().products) {
        for (size_t k = 0; k < colours.groupBack.size(); ++k) {
            colours.groupBack[k] = products->groups[k].colourBack;
            colours.groupFont[k] = products->groups[k].colourFont;
        }
    }
    if (const auto &keys = s.userData().searchKeys) {
        colours.customerKeyBack = keys->backColour;
        colours.customerKeyMarker = keys->colour;
    }
    if (const auto &additional = s.additionalTreeNodes())
        colours.additional = additional->colour;
    const ProductFilterLists &lists = s.filterLists();
    for (size_t k = 0; k < lists.size(); ++k) {
        if (lists[k]) {
            colours.filterFont[k] = lists[k]->colour;
            colours.filterBack[k] = lists[k]->colourBack;
        }
    }
    m_tree->treeBuilt(colours);
    m_filterBar->setLists(lists);
    if (LinkLabel *filter9 = m_detail->link(QStringLiteral("LnkLabelFilter9")); filter9 && lists[8]) {
        filter9->setText(lists[8]->hint);
        filter9->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; padding: 0 3px; }")
                                   .arg(lists[8]->colour.name(), lists[8]->colourBack.name()));
    }
    std::array<FilterBar::InfoColumn, 9> columns;
    for (size_t k = 0; k < columns.size(); ++k) {
        if (const auto &file = s.userData().information[k]) {
            columns[k].panelShown = file->filterPanelShown();
            columns[k].hints = file->filterHints();
        }
    }
    m_filterBar->setInfoColumns(columns);
    // The new tree starts at "products", with whatever filters are on.
    m_tree->productTreeClick(false);
}

void MainWindow::recaptionCatalogueTree()
{
    m_session->recaptionCatalogueTree();
    m_tree->captionsChanged();
}

void MainWindow::selectLastProduct()
{
    static const QString kDefaultPartNo = QStringLiteral("8100554");
    const QString last = m_session->settings().read(Keys::LastPartNo);
    // The selection empties the length field; a length restored with its product stays.
    const QString length = m_editX->text();
    if (m_search->selectProduct(last, true, true)) {
        const int focused = m_session->resultList().focused();
        if (focused >= 0 && m_session->resultList().record(focused).isVariableLength())
            m_editX->setText(length);
        return;
    }
    m_search->selectProduct(kDefaultPartNo, true, true);
    m_editId1->setText(QStringLiteral("KGTZ-GF-10-10-P-A"));
}

void MainWindow::restoreColumnPositions()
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

DetailContext MainWindow::detailContext(bool fromCustomerList) const
{
    const Session &s = *m_session;
    DetailContext context;
    context.catalogue = &s.catalogue();
    context.bases = &s.linkBases();
    context.text = [&s](int line) { return s.text(line); };
    context.editId1 = m_editId1->text();
    context.editId2 = m_editId2->text();
    context.editX = m_editX->text();
    context.fromCustomerList = fromCustomerList;
    if (const UserData::SearchKeyFile *keys = m_customerKeys->keys()) {
        context.customerKeyPanelVisible = true;
        context.customerNumberShown = keys->showFastType;
        context.customerChoice = m_customerChoice;
        context.customerKeys = [keys](const QString &partNo) {
            std::vector<CustomerKeyEntry> found;
            for (const int index : keys->withPartNo(partNo)) {
                const UserData::SearchKey &key = keys->entries[size_t(index)];
                found.push_back({index, key.key, key.fields[1], key.fields[2]});
            }
            return found;
        };
    }
    context.internalMode = s.internalMode();
    context.showSap = s.options().showSap;
    context.publicShop = s.publicShop();
    context.captionSuffix = s.captionSuffix();
    if (const auto *customer = findChild<QComboBox *>(QStringLiteral("CBCustNo")); customer && customer->isVisible())
        context.customerNumber = customer->currentText();
    context.dataSheetPackage = !s.localPackages().dataSheetPackage.isEmpty();
    context.localPictures = s.localPackages().localPictures;
    context.shownRows = s.resultList().visibleCount();
    context.totalRows = s.resultList().count();
    context.secondLineAnswered = !m_secondLinePartNo.isEmpty() && m_secondLinePartNo == m_view.partNo;
    context.compareToolsEnabled = m_compareToolsEnabled;
    context.addInfo = UserData::addInfoColumns(s.userData());
    const std::optional<ProductFilterList> &list9 = s.filterLists()[8];
    context.filter9ShowsHints = list9 && list9->showDescriptionOnImage;
    if (const auto &messages = s.userData().messages) {
        context.message = [&messages](const QString &partNo) {
            const UserData::Message *message = messages->find(partNo);
            if (!message)
                return QString();
            return message->text2.isEmpty() ? message->text1 : message->text1 + u'\n' + message->text2;
        };
    }
    if (const auto &products = s.userData().products) {
        const QString pictures = s.folders().dataFolder + QStringLiteral("AdditionalPictures/");
        context.userFile = [&products, pictures](const ProductRecord &record) -> std::optional<UserProductFile> {
            const UserData::ProductGroup &group = products->groups[size_t(qBound(1, record.sourceNo() - 8999, 10) - 1)];
            UserProductFile file;
            file.displayName = group.description;
            file.encrypted = products->encrypted;
            file.pictureFolder = pictures;
            return file;
        };
    }
    context.appButtonCaption = m_view.appButtonCaption;
    context.appButtonImage = m_view.appButtonImage;
    context.appCode = m_view.appButtonImage == 1 ? m_view.appButtonCaption : QString();
    const Session *session = m_session.get();
    context.referenceType = [session](const QString &code) {
        return reliabilityReference(session->resultList(), session->catalogue(), code);
    };
    return context;
}

void MainWindow::showProductDetails(bool fromCustomerList)
{
    m_search->clearSearchOnEnter();
    const ResultList &list = m_session->resultList();
    const int focused = list.focused();
    const ProductRecord *record = focused >= 0 ? &list.record(focused) : nullptr;
    const QString partNo = record ? record->partNo : QString();
    // What an online answer brought belongs to the product it named; any other product forgets it.
    if (m_view.appButtonImage == 1 && partNo != m_orderNumberPartNo) {
        m_orderNumberPartNo.clear();
        m_view.appButtonCaption.clear();
        m_view.appButtonImage = -1;
        m_view.linkInput.appCode.clear();
    }
    if (std::exchange(m_secondLineAnswered, false))
        m_secondLinePartNo = partNo;
    else if (m_secondLinePartNo != partNo)
        m_secondLinePartNo.clear();
    DetailContext context = detailContext(fromCustomerList);
    context.secondLineAnswered = !m_secondLinePartNo.isEmpty();
    const ProductDetails view = buildProductDetails(record, context);
    if (view.partNo != m_view.partNo)
        m_pictures->productChanging();
    applyDetails(view);
    m_view = view;
    if (view.hasProduct)
        m_compareToolsEnabled = view.isEnabled(QStringLiteral("BtnCompareMulti"));
    m_pictures->loadPictures(view);
    if (record)
        m_length->check(*record);
    if (m_history)
        m_history->productShown();
}

void MainWindow::productKeyLookedUp(const QString &typed, bool found)
{
    ProductDetails view = found ? m_view : buildProductKeyNotFound(detailContext(false), typed);
    if (found)
        applyProductKeySearch(view, detailContext(false), typed);
    applyDetails(view);
    m_view = view;
    if (!found)
        m_pictures->loadPictures(view);
}

void MainWindow::applyDetails(const ProductDetails &view)
{
    m_detail->show(view);
    // A field is rewritten only when its text changes: rewriting moves the caret of a field being typed in.
    if (view.editId1 && m_editId1->text() != *view.editId1) {
        const QSignalBlocker blocker(m_editId1);
        m_editId1->setText(*view.editId1);
    }
    if (view.editId2 && m_editId2->text() != *view.editId2)
        m_editId2->setText(*view.editId2);
    if (view.editX && m_editX->text() != *view.editX)
        m_editX->setText(*view.editX);
    m_editId2->setVisible(view.editId2Visible);
    if (view.customerKey && m_customerKeys->keys()) {
        if (*view.customerKey < 0)
            m_customerKeys->reset();
        else
            m_customerKeys->showEntry(*view.customerKey);
    }
    const QString idStyle = QStringLiteral("QLineEdit { background-color: %1; }").arg(view.idFieldBackground.name());
    m_editId1->setStyleSheet(idStyle);
    m_editId2->setStyleSheet(idStyle);
    if (!view.lengthCaption.isEmpty())
        m_labelX->setText(view.lengthCaption);

    // States, captions and hints go to whatever element of the window carries
    // the name. The window's elements are all made with it: look them up once.
    if (m_namedObjects.isEmpty()) {
        const QHash<QString, QObject *> named = TextBinder::objectsByName(this);
        for (auto it = named.begin(); it != named.end(); ++it)
            m_namedObjects.insert(it.key(), it.value());
    }
    const QHash<QString, QPointer<QObject>> &byName = m_namedObjects;
    const auto applyStates = [&byName](const QHash<QString, bool> &states, void (QAction::*onAction)(bool),
                                       void (QWidget::*onWidget)(bool)) {
        for (auto it = states.begin(); it != states.end(); ++it) {
            if (auto *action = qobject_cast<QAction *>(byName.value(it.key())))
                (action->*onAction)(it.value());
            else if (auto *widget = qobject_cast<QWidget *>(byName.value(it.key())))
                (widget->*onWidget)(it.value());
        }
    };
    applyStates(view.visible, &QAction::setVisible, &QWidget::setVisible);
    applyStates(view.enabled, &QAction::setEnabled, &QWidget::setEnabled);
    for (auto it = view.captions.begin(); it != view.captions.end(); ++it) {
        if (auto *action = qobject_cast<QAction *>(byName.value(it.key())))
            action->setText(it.value());
        else if (auto *button = qobject_cast<QAbstractButton *>(byName.value(it.key())))
            button->setText(it.value());
    }
    for (auto it = view.hints.begin(); it != view.hints.end(); ++it) {
        if (auto *action = qobject_cast<QAction *>(byName.value(it.key())))
            action->setToolTip(it.value());
        else if (auto *widget = qobject_cast<QWidget *>(byName.value(it.key())))
            widget->setToolTip(it.value());
    }
    if (auto *app = findChild<QAction *>(QStringLiteral("BtnAppvale"))) {
        app->setText(view.appButtonCaption.isEmpty() ? QStringLiteral("Appvale") : view.appButtonCaption);
        app->setVisible(view.appButtonImage >= 0);
    }
    m_labelSearch->setAddress(view.link(QStringLiteral("LabelSearch")));
    m_editId1->setToolTip(view.searchHint);
    m_counter->setText(view.counter);
    if (!view.windowCaption.isEmpty())
        setWindowTitle(view.windowCaption);
}

void MainWindow::fitTopSplitterToPicture()
{
    const QImage picture = m_detail->productPicture();
    if (picture.isNull() || !m_splitterTop)
        return;
    // Tall enough for the picture at its own height, one ID row more when the second line shows.
    constexpr int kTallestPicture = 180;
    const int wanted = qBound(topSplitterMinimum(),
                              qMin(picture.height(), kTallestPicture) + m_panelInput->sizeHint().height()
                                  + (m_editId2->isVisible() ? kSecondSearchLineHeight : 0),
                              height() / 3);
    QList<int> sizes = m_splitterTop->sizes();
    if (sizes.size() == 2 && sizes[0] < wanted) {
        const int total = sizes[0] + sizes[1];
        m_splitterTop->setSizes({wanted, qMax(1, total - wanted)});
        centreFocusedRow(); // the list lost height
    }
}

void MainWindow::centreFocusedRow()
{
    // Only once the layout is final do the list's height and rows stay where they are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (const QModelIndex current = m_productList->currentIndex(); current.isValid())
        m_productList->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

CopySource MainWindow::copySource() const
{
    const Session &s = *m_session;
    CopySource source;
    source.view = &m_view;
    source.editId1 = m_editId1->text();
    source.editId2 = m_editId2->text();
    source.editId2Visible = m_editId2->isVisible();
    source.editX = m_editX->text();
    source.packingUnit = m_view.editNo;
    const Session *session = m_session.get();
    source.text = [session](int line) { return session->text(line); };
    source.bases = &s.linkBases();
    source.otrs = s.options().otrs;
    const QTableWidget *features = m_detail->featureList();
    for (int row = 0; row < features->rowCount() && row < 5; ++row) {
        const auto item = [features, row](int column) {
            const QTableWidgetItem *cell = features->item(row, column);
            return cell ? cell->text() : QString();
        };
        source.features.append({item(0), item(1)});
    }
    source.relDataSheetShown = m_view.isVisible(QStringLiteral("ToolBarRelDataSheet"));
    source.basketShown = s.basketShown();
    if (const UserData::SearchKeyFile *keys = m_customerKeys->keys()) {
        source.customerNumber = m_customerKeys->shownCustomerNo();
        source.customerKeyTitle = keys->description;
    }
    return source;
}

QList<CopyFormats::TableRow> MainWindow::selectedTableRows() const
{
    const WebLinks links(m_session->linkBases());
    QList<CopyFormats::TableRow> rows;
    for (const ProductRecord *selected : m_search->selectedRecords()) {
        const ProductRecord &record = *selected;
        if (record.isGroupRow)
            continue;
        // Products of an encrypted file never reach the clipboard.
        if (record.kind == u"A" && m_session->userData().products && m_session->userData().products->encrypted)
            continue;
        CopyFormats::TableRow row;
        row.record = record;
        row.photoAddress = links.picture(PictureKind::Photo, record.photoId);
        row.symbolAddress = links.picture(PictureKind::SymbolHiRes, record.symbolId);
        DetailContext context = detailContext(false);
        context.editId1 = record.typeCode;
        context.editId2.clear();
        context.editX.clear();
        row.links = buildProductDetails(&record, context).links;
        if (record.kind == u"A")
            row.userFileNumber = record.sourceNo() - 8999;
        // Texts of encrypted or withheld files stay off the clipboard.
        for (size_t k = 0; k < 9; ++k) {
            const auto &file = m_session->userData().information[k];
            row.addInfoExportable[k] = !file || file->onClipboard();
        }
        rows.append(row);
    }
    return rows;
}

void MainWindow::buttonSearchClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultList &list = m_session->resultList();
    if (list.focused() < 0) {
        m_actions->openLinkOf(QStringLiteral("LabelSearchSP"));
    } else if (m_session->dealerMode()) {
        m_actions->openLink(dealerShopAddress());
    } else {
        m_actions->openLink(m_view.link(QStringLiteral("LabelSearch")));
    }
    QApplication::restoreOverrideCursor();
}

QString MainWindow::dealerShopAddress() const
{
    QString address = m_session->dealerStrings().text(DealerStrings::ShopAddress);
    address.replace(QStringLiteral("%1"), m_view.partNo);
    if (m_panelXLength->isVisible())
        address.replace(QStringLiteral("%2"), m_editX->text());
    return address;
}

void MainWindow::applyDealerBranding()
{
    // A dealer's release shows the dealer beside the maker; a click opens the dealer's shop for the product.
    auto *dealer = findChild<QLabel *>(QStringLiteral("ImageDealer"));
    const DealerStrings &strings = m_session->dealerStrings();
    dealer->setVisible(m_session->dealerMode());
    dealer->setText(strings.text(DealerStrings::DisplayName));
    dealer->setToolTip(strings.text(DealerStrings::WebAddress));
}

void MainWindow::setZoom(int position)
{
    m_zoom->setPosition(position);
}

void MainWindow::refreshTopFeatures(bool wait)
{
    m_pictures->refreshTopFeatures(wait);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->objectName() == u"ImageDealer" && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_actions)
            m_actions->openLink(dealerShopAddress());
        // Hidden from the dealer's customers: the right button with Ctrl, at the image's centre.
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
            auto *image = static_cast<QWidget *>(watched);
            m_encryptMenu->popup(image->mapToGlobal(image->rect().center()));
        }
        return true;
    } else if (watched->objectName() == u"ImageSPIMS" && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_actions)
            m_actions->internalToolsMenu()->popup(mouse->globalPosition().toPoint());
        else if (mouse->button() == Qt::RightButton)
            m_encryptMenu->popup(mouse->globalPosition().toPoint());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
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
    buildFunctionKeyMenu();
    m_zoom->setPosition(s.settings().read(Keys::ZoomFactor));
    m_zoom->reapply(); // also when the stored position is the slider's own
    m_partsListWindow->setTableFont(m_productTree->font());
    restoreColumnPositions();

    centralWidget()->setVisible(true);
    delete m_splash;
    m_splash = nullptr;
    applyStayOnTopAndButtonCaptions();

    checkForNewVersion();
    buildCatalogueTree();
    if (s.internalMode())
        fillCustomerFields();
    s.finishStartup();
    showProductDetails(false);
    // The zoom and the layout changed the rows' height and the list's size since the product was selected.
    centreFocusedRow();

    QApplication::restoreOverrideCursor();
    // Copies elsewhere are searched once there is a list to search them in.
    startClipboardMonitoring();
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
    Session &s = *m_session;
    SettingsDialog::Mode mode;
    mode.internalMode = s.internalMode();
    mode.newShopLive = s.newShopLive();
    mode.basketShown = s.basketShown();
    mode.restrictedPartNumbers = s.userData().visiblePartNumbers.has_value();
    mode.listProductRange = s.productRange();
    mode.rightToLeft = s.rightToLeft();
    m_settingsDialog->prepare(mode);
    QString languageId = s.environment().localeAbbreviation;
    if (s.internalMode())
        languageId += u'-' + s.environment().userName.toUpper();
    m_settingsDialog->setIdentity(s.domainId(), s.userId(), languageId);
    m_settingsDialog->setOptions(s.options());
    m_settingsDialog->exec();
    // The dialog's controls are the options: closed by any means, it keeps what was changed.
    s.options() = m_settingsDialog->options();
    applySettings();
}

void MainWindow::applySettings()
{
    Session &s = *m_session;
    const UserOptions &options = s.options();
    m_detail->setProductPicture(m_detail->productPicture());
    m_detail->setSymbol(m_detail->symbolPicture());
    // The language row: fixed by the dialog, or kept. Applying it also brings the https choice,
    // the shop's guest account and the SAP button of the product shown.
    applyLanguage(options.overwriteLanguage ? options.overwriteLanguageIndex : s.languageIndex());
    applyStayOnTopAndButtonCaptions();
    applyPartsListPlacement(options.partsListPlacement);
}

void MainWindow::restoreWindowPosition()
{
    const SettingsStore &settings = m_session->settings();
    const QPoint stored(settings.read(Keys::WindowPositionLeft), settings.read(Keys::WindowPositionTop));
    const QScreen *screen = QGuiApplication::screenAt(stored);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(screen ? WindowPlacement::fitOntoWorkArea(stored, size(), screen->availableGeometry()).topLeft() : stored);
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
    if (m_pictures->loader().pending() > 0) {
        connect(&m_pictures->loader(), &PictureLoader::settled, this, &MainWindow::saveScreenshotAndClose, Qt::SingleShotConnection);
        return;
    }
    // Let pending layout and paint events settle before grabbing.
    QCoreApplication::processEvents();
    const QString file = m_session->switches().screenshotFile;
    QPixmap shot = grab();
    // A free parts-list window belongs in the picture: both windows where they stand.
    if (m_partsListWindow->isWindow() && m_partsListWindow->isVisible()) {
        const QRect main = geometry();
        const QRect list = m_partsListWindow->geometry();
        const QRect both = main.united(list);
        QPixmap composed(both.size() * shot.devicePixelRatio());
        composed.setDevicePixelRatio(shot.devicePixelRatio());
        composed.fill(palette().color(QPalette::Mid));
        QPainter painter(&composed);
        painter.drawPixmap(main.topLeft() - both.topLeft(), shot);
        painter.drawPixmap(list.topLeft() - both.topLeft(), m_partsListWindow->grab());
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
    if (m_textsApplied && m_startupError.isEmpty())
        saveAll();
}

void MainWindow::saveAll()
{
    SettingsStore &settings = m_session->settings();
    // One write of the whole store at the end: a kill at any moment leaves the old file or the new one.
    const SettingsStore::Batch batch(settings);
    const SettingsTable::CarriedValues &carried = m_session->carriedValues();

    // 1: the parts lists.
    PartsListWindowState &partsListWindow = m_session->partsListWindow();
    if (m_partsListWindow->isWindow()) {
        partsListWindow.left = m_partsListWindow->x();
        partsListWindow.top = m_partsListWindow->y();
        partsListWindow.width = m_partsListWindow->width();
        partsListWindow.height = m_partsListWindow->height();
    }
    partsListWindow.shown = m_partsListWindow->isVisible();
    // Large lists are kept whole; the user only hears that the next start will take longer.
    if (!m_endRequested) {
        for (const QString &warning : PartsListStorage::largeListWarnings(m_session->partsLists()))
            QMessageBox::information(this, QStringLiteral("Please Note"), warning);
    }
    PartsListStorage::save(settings, m_session->partsLists(), partsListWindow);

    // 2: the function keys.
    m_functionKeys->save(settings);

    // 3: layout, last search, options.
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        settings.writeInteger(Keys::numbered(Keys::ColPosPrefix, column), m_productList->header()->visualIndex(column));
    carried.write(settings, 3);
    m_session->actionChoices().write(settings);
    // The choice as read, not whether the product shown last has a second line.
    settings.write(Keys::TopPanelExpanded, m_topPanelExpanded);
    settings.write(Keys::LastID1, m_editId1->text());
    settings.write(Keys::LastID2, m_editId2->text());
    settings.write(Keys::LastX, m_editX->text());
    settings.write(Keys::LastPartNo, m_view.partNo);
    if (const auto *customers = findChild<QComboBox *>(QStringLiteral("CBCustNo")); customers && !customers->isHidden())
        settings.writeText(QStringLiteral("EditCustNo"), customers->currentText());
    StoredCredentials::save(settings, m_session->credentials(), m_session->deployment());
    settings.write(Keys::WindowPositionLeft, x());
    settings.write(Keys::WindowPositionTop, y());
    settings.write(Keys::WindowWidth, width());
    settings.write(Keys::WindowHeight, height());
    settings.write(Keys::TreeWidth, m_splitterVertikal->sizes().value(0));
    settings.write(Keys::PanelPartsListHeight, m_splitterPartsList->sizes().value(1));
    if (const int subTop = m_splitterTop->sizes().value(0); subTop > 0)
        settings.write(Keys::PanelSubTop, subTop);
    settings.write(Keys::ZoomFactor, m_zoom->position());
    for (int column = 0; column < ResultList::ColumnPhoto; ++column) {
        // An information column keeps its stored width while its file is away.
        if (column < ResultList::ColumnFirstAddInfo || !m_productList->isColumnHidden(column))
            settings.writeInteger(Keys::numbered(Keys::ColWidthPrefix, column), m_productList->header()->sectionSize(column));
    }
    // The settings dialog's options, the product range among them as chosen for the next start.
    m_session->options().save(settings);
    m_copy->saveChoices();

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
    delete m_filterBar;
    m_filterBar = nullptr;
    // The views read the session's result list until they are gone: free
    // them while the session still lives (it is a member, destroyed before
    // the widgets the base class would delete).
    delete takeCentralWidget();
    delete m_search;
    m_search = nullptr;
}

// --- function keys --------------------------------------------------------------

void MainWindow::installFunctionKeyHook()
{
    m_functionKeys = new FunctionKeyMenu(*this);
    auto *button = new QToolButton(m_panelBottom);
    button->setObjectName(QStringLiteral("ButtonActionOnF"));
    button->setText(QStringLiteral("Fn"));
    button->setAutoRaise(true);
    // The strip must not make the window wider than it was: the button gives way first.
    button->setMinimumWidth(1);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(m_functionKeys->menu());
    // Tighter gaps pay for the button: the window keeps its narrowest width.
    m_panelBottom->layout()->setSpacing(2);
    m_panelBottom->layout()->addWidget(button);

    FunctionKeyMenu &keys = *m_functionKeys;
    keys.setAction(11, [this] {
        if (QAction *clear = findChild<QAction *>(QStringLiteral("DelAllCurrentPL")))
            clear->trigger();
    });
    // The same actions as the clipboard's and Return's follow-ups.
    const std::pair<int, const char *> followUps[] = {
        {1, "AT_Partslist"},      {2, "AT_OnlineBasket"},          {52, "DO_Documentation"},        {53, "DO_Accessories"},
        {54, "DO_Datasheet"},     {55, "DO_Spareparts"},           {96, "RET_UserManual"},
        {81, "CB_PartNo"},        {82, "CB_PartNoType"},           {83, "CB_PartNotypeDesignation"},
        {99, "CB_PartNoTypeDesignationPU"}, {84, "CB_Designation"}, {85, "CB_Type"},
        {97, "CB_TypePartNo"},    {98, "CB_TypePartNoDesignation"}, {86, "CB_LineDrawing"},
        {87, "CB_Photo"},         {88, "CB_Symbol"},               {89, "CB_FullProductinformation"},
        {90, "CB_FullProductinformationTableLine"}, {91, "PR_Worddocument"}, {92, "PR_Outlookmailtableline"},
        {93, "PR_Outlookfullinfo"},
    };
    for (const auto &[code, name] : followUps)
        keys.setAction(code, [this, action = QString::fromLatin1(name)] { runAction(action); });
    for (int row = 0; row < FunctionKeys::kLanguages; ++row) {
        keys.setAction(FunctionKeys::kFirstLanguage + row, [this, row] {
            // Switching shows the product again.
            if (row != m_session->languageIndex())
                applyLanguage(row);
        });
    }
    for (int browser = 1; browser <= 4; ++browser)
        keys.setAction(500 + browser, [this, browser] {
            // As in the settings: a browser this computer lacks cannot be chosen.
            if (!BrowserChoice::choosable(BrowserChoice::Browser(browser)))
                return;
            m_session->options().browser = browser;
            setBrowserButtonImage();
        });
    for (const auto &[code, ols] : {std::pair{511, false}, std::pair{512, true}}) {
        keys.setAction(code, [this, ols] {
            m_session->options().useOls = ols;
            showProductDetails(false);
        });
    }
}

void MainWindow::buildFunctionKeyMenu()
{
    const Session &s = *m_session;
    FunctionKeys::Texts texts;
    texts.line = [this](int line) { return m_session->text(line); };
    texts.languageName = [this](int row) { return m_session->languageNames().value(row); };
    // Both take what the settings dialog offers inside the company only.
    const FunctionKeys::Availability availability{s.internalMode(), s.internalMode()};
    m_functionKeys->build(FunctionKeys::Assignments::read(s.settings()), texts, availability);
}

PartsListWindow &MainWindow::partsListWindow()
{
    return *m_partsListWindow;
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

// --- clipboard and Return ---------------------------------------------------

void MainWindow::startClipboardMonitoring()
{
    Session &s = *m_session;
    m_armActions = new QTimer(this);
    m_armActions->setObjectName(QStringLiteral("TimerTriggerClipboard"));
    m_armActions->setInterval(1000);
    connect(m_armActions, &QTimer::timeout, this, [this] { m_actionsArmed = true; });
    m_clipboardMonitor = new ClipboardMonitor(s.clipboardMarks(), [&s] { return s.actionChoices().monitoring(); }, this);
    connect(m_clipboardMonitor, &ClipboardMonitor::textCopied, this, &MainWindow::clipboardTextCopied);
    connect(m_search, &SearchController::returnPressed, this, &MainWindow::runReturnActions);
    // Many Wayland compositors tell a program of clipboard changes only while it has the focus.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        m_actionMenus->clipboardButton()->setToolTip(m_actionMenus->clipboardButton()->toolTip() + u'\n'
                                                     + QString::fromUtf8(kWaylandClipboardNote));
        if (!s.settings().readBool(u"WaylandClipboardNoticeShown", false)) {
            s.settings().writeBool(QStringLiteral("WaylandClipboardNoticeShown"), true);
            showNotice(QString::fromUtf8(kWaylandClipboardNote));
        }
    }
}

void MainWindow::clipboardTextCopied(const QString &text)
{
    const QString searchText = ClipboardText::searchText(text);
    if (searchText.isEmpty())
        return;
    // The customer's own numbers first, in their order.
    if (const UserData::SearchKeyFile *keys = m_customerKeys->isVisible() ? m_customerKeys->keys() : nullptr) {
        for (int index = 0; index < int(keys->entries.size()); ++index) {
            const UserData::SearchKey &key = keys->entries[size_t(index)];
            QString bare = key.key;
            bare.removeIf([](QChar c) { return c.isSpace(); });
            if (bare != searchText)
                continue;
            const QString code = key.fields[1].isEmpty() ? key.key : key.fields[1];
            m_editId1->setText(code);
            if (!key.fields[2].isEmpty())
                m_editId2->setText(key.fields[2]);
            if (const ProductRecord *known = m_session->resultList().findProductRecord(key.partNo());
                known && known->isVariableLength())
                m_editX->setText(QueryText::extractLength(known->typeCode, key.fields[1]).value_or(QString()));
            if (m_search->selectProduct(code, true, true)) {
                m_customerKeys->showEntry(index);
                return clipboardFound(true);
            }
        }
    }
    m_search->searchCopiedText(searchText, ClipboardText::withoutLabel(text), [this](SearchController::ClipboardHit hit) {
        if (hit == SearchController::ClipboardHit::None)
            return;
        clipboardFound(hit == SearchController::ClipboardHit::Local || hit == SearchController::ClipboardHit::IdCode);
    });
}

void MainWindow::clipboardFound(bool fromList)
{
    Session &s = *m_session;
    if (fromList) {
        // The product came from the list, not from an order number: the app button has nothing to offer.
        m_view.appButtonImage = -1;
        m_view.appButtonCaption.clear();
        m_view.linkInput.appCode.clear();
    }
    const ActionChoices &choices = s.actionChoices();
    if (choices.isOn(u"MNU_WindowFlash"))
        QApplication::alert(this, 5000);
    m_productList->setFocus();
    m_search->leaveMultiSelection();
    showProductDetails(false);
    if (!m_actionsArmed)
        return;
    m_actionsArmed = false;
    m_armActions->start();
    if (!choices.clipboardCopy().isEmpty())
        s.clipboardMarks().ignoreNextChange = true;
    for (const QString &name : choices.clipboardFollowUps())
        runAction(name);
}

void MainWindow::runReturnActions()
{
    const ActionChoices &choices = m_session->actionChoices();
    if (!choices.returnEnabled() || m_productTree->hasFocus())
        return;
    // A parts list being worked on keeps its Return.
    const QWidget *focused = QApplication::focusWidget();
    if (focused && (focused == m_partsListWindow || m_partsListWindow->isAncestorOf(focused)))
        return;
    for (const QString &name : choices.returnActions())
        runAction(name);
}

void MainWindow::runAction(const QString &name)
{
    static const QHash<QString, QString> kEntries{
        {QStringLiteral("CB_PartNo"), QStringLiteral("CopyPartNoToClipboard")},
        {QStringLiteral("RET_PartNo"), QStringLiteral("CopyPartNoToClipboard")},
        {QStringLiteral("CB_PartNoType"), QStringLiteral("CopyPartNoandTypeToClipboard")},
        {QStringLiteral("RET_PartNoType"), QStringLiteral("CopyPartNoandTypeToClipboard")},
        {QStringLiteral("CB_PartNotypeDesignation"), QStringLiteral("CopyPartNoandTypeAndRestToClipboard")},
        {QStringLiteral("RET_PartNoTypeDes"), QStringLiteral("CopyPartNoandTypeAndRestToClipboard")},
        {QStringLiteral("CB_PartNoTypeDesignationPU"), QStringLiteral("CopyPartNoAndTypeAndRestAndPUToClipboard")},
        {QStringLiteral("RET_PartNoTypeDesPU"), QStringLiteral("CopyPartNoAndTypeAndRestAndPUToClipboard")},
        {QStringLiteral("CB_Designation"), QStringLiteral("CopyDescriptionToClipboard")},
        {QStringLiteral("RET_Des"), QStringLiteral("CopyDescriptionToClipboard")},
        {QStringLiteral("CB_Type"), QStringLiteral("CopyTypeCodeToClipboard")},
        {QStringLiteral("RET_Type"), QStringLiteral("CopyTypeCodeToClipboard")},
        {QStringLiteral("CB_TypePartNo"), QStringLiteral("CopyTypeAndPartNoToClipboard")},
        {QStringLiteral("CB_TypePartNoDesignation"), QStringLiteral("CopyTypeAndPartNoAndRestToClipboard")},
        {QStringLiteral("CB_LineDrawing"), QStringLiteral("CopyDrawing")},
        {QStringLiteral("RET_LineDrawing"), QStringLiteral("CopyDrawing")},
        {QStringLiteral("CB_Photo"), QStringLiteral("CopyPhoto")},
        {QStringLiteral("RET_Photo"), QStringLiteral("CopyPhoto")},
        {QStringLiteral("CB_Symbol"), QStringLiteral("CopySymbol")},
        {QStringLiteral("RET_Symbol"), QStringLiteral("CopySymbol")},
        {QStringLiteral("CB_FullProductinformationTableLine"), QStringLiteral("CopyTableLine")},
        {QStringLiteral("RET_CompleteTableline"), QStringLiteral("CopyTableLine")},
        {QStringLiteral("PR_Outlookmailtableline"), QStringLiteral("CopyOutlookTableLine")},
        {QStringLiteral("RET_OutlookTableLine"), QStringLiteral("CopyOutlookTableLine")},
        {QStringLiteral("PR_Outlookfullinfo"), QStringLiteral("OutlookCopyAll")},
        {QStringLiteral("RET_OutlookComplete"), QStringLiteral("OutlookCopyAll")},
        {QStringLiteral("DO_Documentation"), QStringLiteral("BtnDocumentation")},
        {QStringLiteral("RET_PDF"), QStringLiteral("BtnDocumentation")},
        {QStringLiteral("DO_Datasheet"), QStringLiteral("BtnDataSheet")},
        {QStringLiteral("RET_Datasheet"), QStringLiteral("BtnDataSheet")},
        {QStringLiteral("DO_Spareparts"), QStringLiteral("BtnSpareParts")},
        {QStringLiteral("RET_SPC"), QStringLiteral("BtnSpareParts")},
        {QStringLiteral("DO_Accessories"), QStringLiteral("BtnAccessories")},
        {QStringLiteral("RET_Accessories"), QStringLiteral("BtnAccessories")},
        {QStringLiteral("RET_UserManual"), QStringLiteral("BtnUserManual")},
        {QStringLiteral("RET_CAD"), QStringLiteral("BtnCAD")},
        {QStringLiteral("AT_OnlineBasket"), QStringLiteral("BtnAdd2Basket")},
        {QStringLiteral("RET_Add2Basket"), QStringLiteral("BtnAdd2Basket")},
    };
    if (name == u"CB_FullProductinformation" || name == u"RET_Complete")
        return m_copy->copyFullInformation();
    if (name == u"PR_Worddocument" || name == u"RET_WordComplete")
        return m_copy->documentFullInformation();
    if (name == u"AT_Partslist" || name == u"RET_PL")
        return addSelectedResults(m_session->partsLists().currentNumber());
    if (name == u"RET_Search")
        return m_search->runSearch();
    // An entry whose feature this installation lacks, or that comes later, does nothing.
    if (QAction *entry = findChild<QAction *>(kEntries.value(name)); entry && entry->isEnabled())
        entry->trigger();
}
