/*
 * Builds and runs the main window. The constructor lays out every widget by object name, creates
 * the search controller, product actions and copy actions with callbacks into the window, then
 * calls formCreate, which reads settings, tables and texts and can stop the start through
 * failStartup. The heavy loading waits for the first activation in formActivate, which loads the
 * catalogue, restores the last search, zoom and columns, and frees the splash. Detail views are
 * built as ProductDetails values and pushed into widgets by object name in applyDetails; m_view
 * keeps the last one for copies, links, quick starts and feature requests. Closing writes fields
 * and layout to the settings only after the texts were applied and when the start did not fail.
 */
#include "TMainForm.h"

#include "TSplashScreen.h"
#include "app/WindowPlacement.h"
#include "desktop/platform/Launcher.h"
#include "desktop/ui/TextBinder.h"
#include "packages/Packages.h"
#include "product/PictureLoader.h"
#include "product/TopFeatures.h"
#include "product/ui/CopyActions.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/ProductActions.h"
#include "widgets/FlowToolBar.h"
#include "widgets/LinkLabel.h"
#include "search/QueryText.h"
#include "search/ui/MultiSelectionPanel.h"
#include "search/ui/ProductListDelegate.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "settings/QuickStartCommand.h"
#include "widgets/LanguageComboBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QWheelEvent>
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
#include <QTableWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

// Start-up failures and a screenshot that cannot be saved are logged under this category at
// critical level.
Q_LOGGING_CATEGORY(lcStartup, "zelquist.startup")

namespace {

// Extra height the upper area needs while the second search field is shown; it is added both to
// the splitter minimum and to the height fitted to a picture.
constexpr int kSecondSearchLineHeight = 28;
// The design-time caption of the parts-list entry; it is replaced when the
// interface texts are applied for the first time.
const QString kPlaceholderCaption = QStringLiteral("Sss");

// Object names matter here: later code finds widgets with findChild, TextBinder and applyDetails
// by these names.
QWidget *panel(const char *name, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Panes cannot be dragged down to nothing, so sizes read back at close always cover both panes.
QSplitter *splitter(const char *name, Qt::Orientation orientation)
{
    auto *widget = new QSplitter(orientation);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setChildrenCollapsible(false);
    return widget;
}

} // namespace

// The order is fixed. The widgets must exist before the search controller, which is handed the
// fields, the list, the counter, the multi-selection panel, the detail quantity field and the main
// tool bar. The actions must exist before buildMultiSelectionBar, which connects to m_copy and
// m_actions. formCreate runs last because it applies the language through all of them.
TMainForm::TMainForm(StartupEnvironment environment, Launcher &launcher, TSplashScreen *splash,
                     QWidget *parent)
    : QMainWindow(parent)
    , m_session(std::make_unique<Session>(std::move(environment)))
    , m_launcher(launcher)
    , m_splash(splash)
{
    setObjectName(QStringLiteral("MainForm"));
    // Sets every widget pointer that the rest of the constructor uses.
    buildWindow();
    m_search = new SearchController(*m_session,
                                    {m_editId1, m_editId2, m_editX, m_productList, m_counter, m_multiSelection,
                                     m_detail->quantityEdit(), m_toolBarMain},
                                    this);
    connect(m_search, &SearchController::multiSelectionShown, this, &TMainForm::showMultiSelection);
    connect(m_search, &SearchController::showProductDetails, this, &TMainForm::showProductDetails);
    connect(m_search, &SearchController::lengthEdited, this, &TMainForm::lengthEdited);
    connect(m_search, &SearchController::productKeyLookedUp, this, &TMainForm::productKeyLookedUp);
    connect(m_search, &SearchController::orderNumberFound, this,
            [this](const QString &orderNumber, const QString &partNo) {
                // The app button offers the configuration's own pages while its product is shown.
                m_orderNumberPartNo = partNo;
                // Image 1 marks the caption as an order number. detailContext passes it as appCode
                // only while the image is 1, and showProductDetails resets it to -1 once a
                // different product is shown.
                m_view.appButtonCaption = orderNumber;
                m_view.appButtonImage = 1;
                m_view.linkInput.appCode = orderNumber;
                if (auto *app = findChild<QAction *>(QStringLiteral("BtnAppvale"))) {
                    app->setText(orderNumber);
                    app->setVisible(true);
                }
            });
    // The flag is read and cleared by the next showProductDetails, which ties the answer to the
    // part number shown then.
    connect(m_search, &SearchController::searchFieldsAnswered, this, [this] { m_secondLineAnswered = true; });
    // While a lookup runs, the window shows the busy cursor; the cursor is reset when the lookup
    // ends.
    connect(m_search, &SearchController::lookupBusy, this, [this](bool busy) {
        if (busy)
            setCursor(Qt::BusyCursor);
        else
            unsetCursor();
    });
    // activated fires only on a user's choice, not on setCurrentIndex, so applyLanguage setting
    // the index itself does not call it again.
    connect(m_languageCb, &QComboBox::activated, this, &TMainForm::applyLanguage);
    // Once is enough: every later change is lost for the same reason.
    connect(&m_session->settings(), &SettingsStore::writeFailed, this, [this](const QString &message) {
        // std::exchange returns the old flag, so only the first failed write shows a notice; the
        // flag is never reset.
        if (!std::exchange(m_settingsFailureShown, true))
            showNotice(message + QStringLiteral("\n\nChanges made in this session will not be kept."));
    });
    m_pictures = new PictureLoader(this);
    ProductActions::Hooks hooks;
    hooks.editId1 = [this] { return m_editId1->text(); };
    hooks.editId2 = [this] { return m_editId2->text(); };
    // Group rows carry no product and are left out, so the list can be shorter than the selection.
    hooks.selectedPartNos = [this] {
        QStringList partNos;
        for (const ProductRecord *record : m_search->selectedRecords()) {
            if (!record->isGroupRow)
                partNos << record->partNo;
        }
        return partNos;
    };
    // m_copy is read when the hook runs, not now; it is created a few lines below, so the hook
    // only works once construction has passed that point.
    hooks.copyLink = [this](const QString &title, const QString &address, bool mail) {
        m_copy->copyLink(title, address, false, mail);
    };
    m_actions = new ProductActions(*m_session, m_launcher, *m_detail, *m_toolBarMain, *this, m_view, std::move(hooks));
    CopyActions::Hooks copyHooks;
    copyHooks.source = [this] { return copySource(); };
    copyHooks.selectedRows = [this] { return selectedTableRows(); };
    // The text callback captures the session pointer, not the window, and reads the text for a
    // given line number.
    copyHooks.tableContext = [this] {
        CopyFormats::TableContext context;
        const Session *session = m_session.get();
        context.text = [session](int line) { return session->text(line); };
        context.siteBase = session->linkBases().siteBase;
        return context;
    };
    copyHooks.selectedSearchText = [this] {
        return m_editId1->selectedText() + (m_editId2->isVisible() ? m_editId2->selectedText() : QString());
    };
    copyHooks.refreshFeatures = [this] { refreshTopFeatures(true); };
    // Sends the request synchronously and waits; a failed answer gives an empty list instead of an
    // error.
    copyHooks.keyFeatures = [this](const QString &partNo) {
        WebRequest request;
        request.url = QUrl(TopFeatures::requestAddress(m_session->linkBases(), partNo));
        const WebResponse response = m_session->webClient().send(request);
        return response.ok() ? TopFeatures::shown(TopFeatures::parse(response.text())) : QList<TopFeatures::Pair>();
    };
    m_copy = new CopyActions(*m_session, m_launcher, *m_detail, *m_toolBarMain, *m_copyMenu, *this, std::move(copyHooks));
    // Each of the three bottom buttons is found by the object name it got in buildBottomPanel and
    // is wired to its ProductActions slot.
    for (const auto &[name, slot] : std::initializer_list<std::pair<const char *, void (ProductActions::*)()>>{
             {"LOGO", &ProductActions::logo},
             {"ButtonFeedback", &ProductActions::feedback},
             {"ButtonNewProducts", &ProductActions::newProducts}}) {
        auto *button = findChild<QToolButton *>(QString::fromLatin1(name));
        connect(button, &QToolButton::clicked, m_actions, slot);
    }
    // A click on the symbol opens the large symbol overlay, and a click on the picture opens or
    // closes the photo overlay.
    connect(m_detail, &DetailPanel::symbolClicked, this, &TMainForm::showSymbolPanel);
    connect(m_detail, &DetailPanel::pictureClicked, this, &TMainForm::togglePhotoPanel);
    connect(m_detail->link(QStringLiteral("LabelSymbol")), &LinkLabel::activated, this, &TMainForm::showSymbolPanel);
    // The search label opens the address that applyDetails last stored for it.
    connect(m_labelSearch, &LinkLabel::activated, this, [this] { m_actions->openLinkOf(QStringLiteral("LabelSearch")); });
    // Needs m_copy and m_actions, both created above.
    buildMultiSelectionBar();
    // Runs last and can end in failStartup, which swaps the central widget for the error text.
    formCreate();
}

TMainForm::~TMainForm()
{
    // formDestroy frees the views before the session member is destroyed.
    formDestroy();
}

// --- window -----------------------------------------------------------------

void TMainForm::buildWindow()
{
    // Top panel, products area and bottom panel are stacked; only the products area (stretch 1)
    // takes extra height.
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
    // Starts with the placeholder caption; applyLanguage compares the applied text against it to
    // decide whether the texts arrived.
    m_showPartslist = partsListMenu->addAction(kPlaceholderCaption);
    m_showPartslist->setObjectName(QStringLiteral("ShowPartslist"));

    m_copyMenu = menuBar()->addMenu(QStringLiteral("&Copy"));
    m_copyMenu->setObjectName(QStringLiteral("MenuCopy"));
    QMenu *copyMenu = m_copyMenu;
    // The search-text copy is everyone's; its caption comes with the product shown.
    copyMenu->addAction(QStringLiteral("ID1CopyCode"))->setObjectName(QStringLiteral("ID1CopyCode"));
    // Entries for internal use, created hidden and collected in m_internalActions; formCreate
    // shows them only in internal mode.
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

    // The toggle starts unchecked and is found by its object name; nothing is connected to it
    // here.
    auto *toggle = new QToolButton(m_panelTop);
    toggle->setObjectName(QStringLiteral("ShowHidePartsListWindow"));
    toggle->setCheckable(true);
    layout->addWidget(toggle);

    // Buttons are numbered from 1, so button n sits at index n - 1 in both lists, and each click
    // lambda captures its own n for runQuickStart.
    for (int n = 1; n <= AdditionalSettings::kQuickStartButtons; ++n) {
        auto *button = new QToolButton(m_panelTop);
        button->setObjectName(QStringLiteral("SpeedButtonAdd%1").arg(n));
        button->setVisible(false);
        connect(button, &QToolButton::clicked, this, [this, n] { runQuickStart(n); });
        layout->addWidget(button);
        m_quickStartButtons.append(button);
        // Every button defaults to closing the window; configureQuickStartButtons overwrites the
        // flag for each configured button, and unconfigured buttons stay hidden.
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
    // Makes a flat, auto-raised tool button with an object name and caption; it is used for the
    // zoom buttons and the bottom buttons.
    const auto toolButton = [](const char *name, const QString &text, QWidget *parent) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setAutoRaise(true);
        return button;
    };
    QToolButton *zoomMinus = toolButton("ButtonZoomMinus", QStringLiteral("−"), zoomPanel);
    m_zoom = new QSlider(Qt::Horizontal, zoomPanel);
    m_zoom->setObjectName(QStringLiteral("TrackBarZoom"));
    // Positions 6 to 18 with 12 as 100 percent: applyZoom shows position * 100 / 12, so 6 shows
    // 50% and 18 shows 150%.
    m_zoom->setRange(6, 18);
    m_zoom->setPageStep(1);
    m_zoom->setValue(12);
    m_zoom->setFixedWidth(120);
    QToolButton *zoomPlus = toolButton("ButtonZoomPlus", QStringLiteral("+"), zoomPanel);
    m_labelZoom = new QLabel(QStringLiteral("100%"), zoomPanel);
    m_labelZoom->setObjectName(QStringLiteral("LabelZoom"));
    // The label is as wide as "150%", its widest text, plus 4 pixels, so it does not jump while
    // zooming.
    m_labelZoom->setMinimumWidth(m_labelZoom->fontMetrics().horizontalAdvance(QStringLiteral("150%")) + 4);
    zoomLayout->addWidget(zoomMinus);
    zoomLayout->addWidget(m_zoom);
    zoomLayout->addWidget(zoomPlus);
    zoomLayout->addWidget(m_labelZoom);
    // setZoom clamps to the slider range, so minus at 6 stays at 6, and because the value does not
    // change, nothing else happens.
    connect(zoomMinus, &QToolButton::clicked, this, [this] { setZoom(m_zoom->value() - 1); });
    connect(zoomPlus, &QToolButton::clicked, this, [this] { setZoom(m_zoom->value() + 1); });
    // valueChanged fires only when the value actually changes, which is why formActivate also
    // calls applyZoom directly.
    connect(m_zoom, &QSlider::valueChanged, this, &TMainForm::applyZoom);
    layout->addWidget(zoomPanel);
    layout->addStretch();

    // Hidden until shown by name; clicks on it are handled in eventFilter by its object name.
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
    QToolButton *feedback = toolButton("ButtonFeedback", QStringLiteral("Feedback"), m_panelBottom);
    feedback->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(feedback);
    // Shown by applyDealerBranding in dealer mode; eventFilter opens the dealer's shop on a left
    // click.
    auto *dealer = new QLabel(m_panelBottom);
    dealer->setObjectName(QStringLiteral("ImageDealer"));
    dealer->setCursor(Qt::PointingHandCursor);
    dealer->setVisible(false);
    dealer->installEventFilter(this);
    layout->addWidget(dealer);
    QToolButton *logo = toolButton("LOGO", QStringLiteral("NORIX"), m_panelBottom);
    logo->setStyleSheet(QStringLiteral("QToolButton { color: #0091DC; font-weight: bold; letter-spacing: 2px; }"));
    layout->addWidget(logo);

    // Both start hidden; detailContext reads the customer number only while the combo box is
    // visible.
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

    // Tree on the left and client area on the right; stretch factor 1 gives extra width to the
    // client area only.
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
    // Grid: row 0 holds the search label, the first search field and the length panel; row 1 holds
    // the second field under the first.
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
    // Its visibility also decides, in dealerShopAddress, whether the length goes into the shop
    // address.
    m_panelXLength->setVisible(false);
    m_labelSearch = new LinkLabel(QStringLiteral("LabelSearch"), m_panelInput);
    inputLayout->addWidget(m_labelSearch, 0, 0);
    // Both search fields get a trailing search icon that calls buttonSearchClick; only the first
    // field's icon gets an object name.
    for (QLineEdit *edit : {m_editId1, m_editId2}) {
        QAction *search = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        if (edit == m_editId1)
            search->setObjectName(QStringLiteral("RightButton"));
        connect(search, &QAction::triggered, this, &TMainForm::buttonSearchClick);
    }
    inputLayout->addWidget(m_editId1, 0, 1);
    inputLayout->addWidget(m_panelXLength, 0, 2);
    inputLayout->addWidget(m_editId2, 1, 1);
    subTopLayout->addWidget(m_panelInput);
    subTopLayout->addWidget(buildDetailPanel(), 1);
    // The multi-selection panel shares the upper area with the detail panel; showMultiSelection
    // shows one and hides the other.
    m_multiSelection = new MultiSelectionPanel(m_panelSubTop);
    subTopLayout->addWidget(m_multiSelection, 1);

    QWidget *listArea = panel("PanelListArea");
    auto *listAreaLayout = new QVBoxLayout(listArea);
    listAreaLayout->setContentsMargins(0, 0, 0, 0);
    // Stays hidden here; showSymbolPanel checks its visibility to decide between the enlarged
    // normal symbol and the high-resolution one.
    QWidget *addSearchKey = panel("PanelAddSearchKey", listArea);
    addSearchKey->setVisible(false);
    listAreaLayout->addWidget(addSearchKey);

    QWidget *productListPanel = panel("PanelProductList", listArea);
    auto *productListLayout = new QVBoxLayout(productListPanel);
    productListLayout->setContentsMargins(0, 0, 0, 0);
    m_toolBarMain = new FlowToolBar(productListPanel);
    m_toolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    m_counter = new QLabel(productListPanel);
    m_counter->setObjectName(QStringLiteral("NoOfItemsInProductList"));
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(m_toolBarMain, 1);
    // The multi-selection tool bar sits beside the main one in the same row, and the counter sits
    // at the right.
    toolRow->addWidget(m_multiSelection->toolBar(), 1);
    toolRow->addWidget(m_counter);
    productListLayout->addLayout(toolRow);
    m_productList = new QTreeView(productListPanel);
    m_productList->setObjectName(QStringLiteral("ProductList"));
    m_productList->setRootIsDecorated(true);
    // The viewport is kept so eventFilter can tell its events apart; mouse tracking makes
    // MouseMove arrive without a pressed button, which the hover photo needs.
    m_listViewport = m_productList->viewport();
    m_listViewport->installEventFilter(this);
    m_listViewport->setMouseTracking(true);
    productListLayout->addWidget(m_productList, 1);
    listAreaLayout->addWidget(productListPanel, 1);

    // The parts-list panel sits under the list area in a vertical splitter; only the list area
    // (stretch 1) takes extra height.
    m_panelPartsList = panel("PanelPartsList");
    m_splitterPartsList = splitter("SplitterPartsList", Qt::Vertical);
    m_splitterPartsList->addWidget(listArea);
    m_splitterPartsList->addWidget(m_panelPartsList);
    m_splitterPartsList->setStretchFactor(0, 1);

    // The upper area (search and details) sits above the list and parts list; restoreLayout and
    // fitTopSplitterToPicture set its sizes.
    m_splitterTop = splitter("SplitterTop", Qt::Vertical);
    m_splitterTop->addWidget(m_panelSubTop);
    m_splitterTop->addWidget(m_splitterPartsList);
    m_splitterTop->setStretchFactor(1, 1);
    layout->addWidget(m_splitterTop);
    return client;
}

QWidget *TMainForm::buildDetailPanel()
{
    // Created without a parent; it is reparented when the caller adds it to the layout.
    m_detail = new DetailPanel;
    // Panels that open over the window with one picture; a click closes them.
    const auto overlay = [this](const char *name, const char *imageName, QLabel *&image, int bottomMargin) {
        auto *panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setAutoFillBackground(true);
        panel->setStyleSheet(u'#' + panel->objectName() + QStringLiteral(" { background: white; border: 1px solid #78828B; }"));
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(15, 15, 15, bottomMargin);
        image = new QLabel(panel);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image);
        panel->installEventFilter(this);
        image->installEventFilter(this);
        panel->hide();
        return panel;
    };
    // The high-resolution symbol, beside the tree.
    m_panelSymHiRes = overlay("PanelSymHiRes", "ImageSymHiRes", m_imageSymHiRes, 15);
    // The product picture enlarged, with the key features below it.
    m_panelPhotoHiRes = overlay("PanelPhotoHiRes", "ImagePICHiRes", m_imagePicHiRes, 5);
    // The cast holds because the overlay lambda always gives the panel a QVBoxLayout.
    auto *photoLayout = static_cast<QVBoxLayout *>(m_panelPhotoHiRes->layout());
    // Ten labels for five name/value pairs: odd numbers are bold names and even numbers are
    // values, and fillPhotoPanelLabels fills pair k into Label(2k+1) and Label(2k+2).
    for (int n = 1; n <= 10; ++n) {
        auto *label = new QLabel(m_panelPhotoHiRes);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setWordWrap(true);
        if (n % 2 == 1) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        label->hide();
        photoLayout->addWidget(label);
    }

    // The photo of the row under the mouse, from the local picture package.
    m_hoverPhoto = new QLabel(this);
    m_hoverPhoto->setObjectName(QStringLiteral("PanelDetails"));
    m_hoverPhoto->setStyleSheet(QStringLiteral("#PanelDetails { background: white; border: 1px solid #78828B; padding: 4px; }"));
    m_hoverPhoto->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hoverPhoto->hide();
    return m_detail;
}

void TMainForm::buildMultiSelectionBar()
{
    // Copy-all has no limit; compare uses the productComparison limit and is enabled only while
    // m_compareToolsEnabled, which showProductDetails updates.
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
    // These buttons are added with the message given for each of them.
    panel.addUnavailableButton(button("BtnAdd2BasketMulti"),
                               QStringLiteral("Several products go to the basket in a later version."));
    panel.addUnavailableButton(button("BtnAddToPartsListMulti"),
                               QStringLiteral("The parts lists come in a later version."));
    // Programs this computer does not have: their buttons stay hidden.
    for (const auto &[name, limit] : {std::pair{"ButtonAdd2DraftixMulti", &MultiSelectionLimits::drawingProgram},
                                      std::pair{"BtnCADCompare", &MultiSelectionLimits::cadComparison},
                                      std::pair{"BtnCADMulti", static_cast<bool MultiSelectionLimits::*>(nullptr)}}) {
        // All three are created hidden; BtnCADMulti is given a null member pointer instead of a
        // limit field.
        QAction *action = button(name);
        action->setVisible(false);
        panel.addButton(action, limit);
    }
}

void TMainForm::showMultiSelection(bool shown)
{
    // The panel takes the detail view's place, its tool bar the main one's.
    m_detail->setVisible(!shown);
    m_panelInput->setVisible(!shown);
    // The main tool bar shows outside multi-selection when no product is shown, or when the view
    // marks it as visible.
    m_toolBarMain->setVisible(!shown && (!m_view.hasProduct || m_view.isVisible(QStringLiteral("ToolBarMain"))));
}

// --- creation ---------------------------------------------------------------

void TMainForm::formCreate()
{
    // The order of these steps matters: tables before program strings, program strings before
    // language names, settings and folders before the quick starts, and layout before the first
    // applyLanguage.
    Session &s = *m_session;
    // A deployment file that was meant to replace the built-in hosts but cannot be
    // read must not send anything to the hosts it was meant to replace.
    if (!s.deployment().error().isEmpty())
        return failStartup(s.deployment().error());
    registerDropTarget();
    installSettingChangeFilter();
    installFunctionKeyHook();
    s.takeTempFolderAndOnlineState();
    // failStartup clears this flag, so formActivate does nothing after a failed start.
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
    // Reads the configuration that readAdditionalSettings just loaded.
    configureQuickStartButtons();
    setWindowTitle(QStringLiteral("Zelquist") + s.captionSuffix());
    // The copy entries for internal use show in internal mode only.
    for (QAction *action : std::as_const(m_internalActions))
        action->setVisible(s.internalMode());
    showLocaleInSettingsDialog();
    s.deriveUserId();
    if (!s.loadProgramStrings())
        return failStartup(s.catalogue().errorString());
    // The combo box rows are filled in language order, so a row index and the session's language
    // index are the same number.
    m_languageCb->addItems(s.languageNames());
    s.readOrCreateInstallationId();
    s.chooseLanguage();
    s.setCampaignCode();
    s.updateLanguageDependents();
    s.readProductRange();
    s.readSearchOptions();
    detectExternalTools();
    restoreLayout();
    // m_firstActivationPending is still true here, so applyLanguage neither rebuilds nor refreshes
    // the result list.
    applyLanguage(s.languageIndex());
    createHistoryMenu();
}

void TMainForm::createDialogs()
{
    // The copy-all dialog is made when first needed; its choices are read now.
    m_copy->readChoices();
}

void TMainForm::failStartup(const QString &message)
{
    // A damaged deployment file, or a catalogue folder given for testing that
    // lacks a table (the build embeds every one). Nothing else runs, and nothing is saved.
    m_startupError = message;
    // formActivate then returns at once, and applyLanguage treats the list as not activated.
    m_firstActivationPending = false;
    qCCritical(lcStartup).noquote() << message;
    // setCentralWidget deletes the old central widget with every panel inside it; the overlays and
    // the hover photo are children of the window and remain. formClose skips saveAll because
    // m_startupError is set.
    setCentralWidget(new QLabel(message));
}

void TMainForm::showNotice(const QString &text)
{
    // Not modal: start-up goes on, and nothing waits for the user.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, this);
    // The box deletes itself once closed, so nothing keeps a pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void TMainForm::sizeTopPanel()
{
    // saveAll writes this flag back as read, not the second field's visibility.
    m_topPanelExpanded = m_session->settings().read(Keys::TopPanelExpanded);
    m_editId2->setVisible(m_topPanelExpanded);
}

int TMainForm::topSplitterMinimum() const
{
    // With the second search line hidden the minimum is 132; shown, it is 132 + 28 = 160.
    return 132 + (m_topPanelExpanded ? kSecondSearchLineHeight : 0);
}

void TMainForm::configureQuickStartButtons()
{
    for (const AdditionalSettings::QuickStartButton &config :
         m_session->additionalSettings().quickStartButtons()) {
        // config.number counts from 1, like the button names, so button 3 is at index 2.
        QToolButton *button = m_quickStartButtons[config.number - 1];
        button->setIcon(QIcon(config.bitmapPath));
        // The tooltip holds the command template; runQuickStart reads it back from the tooltip.
        button->setToolTip(config.commandTemplate);
        button->setVisible(true);
        m_quickStartCloseFlags[config.number - 1] = config.closeOnStart;
    }
}

void TMainForm::runQuickStart(int number)
{
    QToolButton *button = m_quickStartButtons[number - 1];
    // The template is filled from the part number and type code shown, both search fields, the
    // program folder and the environment.
    const QuickStartCommand command = QuickStartCommand::resolve(
        button->toolTip(),
        {m_view.partNo, m_view.typeCode, m_editId1->text(), m_editId2->text(),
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
    // The window closes after the start only when that button's flag is set.
    if (m_quickStartCloseFlags[number - 1])
        close();
}

void TMainForm::restoreLayout()
{
    const SettingsStore &settings = m_session->settings();
    QHeaderView *header = m_productList->header();
    // The first column is a narrow marker; the style's minimum would widen it on every save.
    header->setMinimumSectionSize(Keys::kColumnWidthDefaults[0]);
    // Only the first five columns have stored widths; a missing value falls back to that column's
    // default.
    for (int column = 0; column < 5; ++column)
        header->resizeSection(column, settings.readInteger(Keys::numbered(Keys::ColWidthPrefix, column),
                                                           Keys::kColumnWidthDefaults[column]));
    resize(settings.read(Keys::WindowWidth), settings.read(Keys::WindowHeight));

    const int treeWidth = settings.read(Keys::TreeWidth);
    // The tree keeps its stored width and the client area takes the rest, at least 1: a window
    // 1000 wide with a tree of 250 gives {250, 750}.
    m_splitterVertikal->setSizes({treeWidth, qMax(1, width() - treeWidth)});
    const int minimum = topSplitterMinimum();
    m_panelSubTop->setMinimumHeight(minimum);
    // The upper area is never below its minimum. With a height of 800, an upper area of 150 and a
    // parts list of 200, the top splitter gets {150, 650} and the parts-list splitter {450, 200}.
    const int subTop = qMax(minimum, settings.readInteger(Keys::PanelSubTop.name, minimum));
    m_splitterTop->setSizes({subTop, qMax(1, height() - subTop)});
    const int partsList = settings.read(Keys::PanelPartsListHeight);
    m_splitterPartsList->setSizes({qMax(1, height() - subTop - partsList), partsList});
}

void TMainForm::applyLanguage(int index)
{
    Session &s = *m_session;
    // The user moved on: an answer still on its way must not replace the product shown.
    m_search->dropPendingLookups();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Link bases, market and sales region follow the row.
    const int regionBefore = s.regionIndex();
    s.setLanguageIndex(index);
    {
        // Signals are blocked while the combo box index is synchronised, so this change triggers
        // nothing.
        const QSignalBlocker blocker(m_languageCb);
        m_languageCb->setCurrentIndex(index);
    }
    showDeliveryDateButton(s.linkBases().deliveryDateAvailable);
    m_search->leaveMultiSelection();
    // TextBinder puts the session text for each line number into the named elements of the window.
    TextBinder::apply(this, [&s](int line) { return s.text(line); });
    m_actions->applyLanguage();
    m_copy->applyLanguage();
    // The parts-list status: until the parts-list window exists, whether it is to be shown.
    constexpr int kShowPartsList = 142;
    m_showPartslist->setText(s.text(kShowPartsList));
    // m_textsApplied stays false while the caption still equals the placeholder, and then
    // formClose saves nothing.
    m_textsApplied = m_showPartslist->text() != kPlaceholderCaption;
    setFeedbackHint();
    setLayoutDirection(s.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    showBasketButtons(s.basketShown());
    m_multiSelection->applyLanguage();
    // The list counts as activated only after a successful first activation and with at least one
    // row; during formCreate it is never activated.
    const bool activated = !m_firstActivationPending && m_startupError.isEmpty() && s.resultList().count() > 0;
    // A region change rebuilds the list and keeps the focused product by part number and type
    // code.
    if (activated && s.regionIndex() != regionBefore) {
        // The core range is the region's: stars, range marks and their order are built anew.
        const int focused = s.resultList().focused();
        const ProductRecord *record = focused >= 0 ? &s.resultList().record(focused) : nullptr;
        buildResultList(record ? record->partNo : QString(), record ? record->typeCode : QString());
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

// The tooltip starts as the button text, becomes kSpanishSupportHint for rows 20, 21, 22 and 24,
// and outside internal mode is always replaced by text 201, a space and text 202.
void TMainForm::setFeedbackHint()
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

void TMainForm::showBasketButtons(bool shown)
{
    // With the sales platform chosen instead of the online shop, the buttons say so.
    const QString shop = m_session->publicShop() ? QString() : QStringLiteral(" (OSP)");
    // Each basket element is found by name; names not present in the window are skipped.
    for (const char *name : {"BtnAdd2Basket", "BtnAdd2BasketMulti", "AT_OnlineBasket", "RET_Add2Basket"}) {
        if (auto *basket = findChild<QAction *>(QString::fromLatin1(name))) {
            basket->setVisible(shown);
            basket->setToolTip(basket->toolTip() + shop);
            basket->setText(basket->text() + shop);
        }
    }
}

void TMainForm::loadLogoAndDetectPackages()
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
    // Packages are detected first; the picture loader and the list model then get the picture
    // package path, or an empty path when there are no local pictures.
    m_session->detectPackages();
    const bool local = m_session->localPackages().localPictures;
    m_pictures->setWebClient(&m_session->webClient());
    m_pictures->setPicturePackage(local ? m_session->localPackages().picturePackage : QString());
    m_search->model()->setThumbnailPackage(local ? m_session->localPackages().picturePackage : QString());
    // The button to get local pictures shows only without them, and the photo column is hidden
    // without them.
    findChild<QWidget *>(QStringLiteral("ButtonGetLocalPIC"))->setVisible(!local);
    m_productList->setColumnHidden(ResultList::ColumnPhoto, !local);
}

void TMainForm::buildResultList(QString focusPartNo, QString focusTypeCode)
{
    // Rebuilds the session's list under a wait cursor; listRebuilt puts focus back on the given
    // part number and type code.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_session->buildProductList();
    m_search->listRebuilt(focusPartNo, focusTypeCode);
    QApplication::restoreOverrideCursor();
}

void TMainForm::selectLastProduct()
{
    static const QString kDefaultPartNo = QStringLiteral("8100554");
    const QString last = m_session->settings().read(Keys::LastPartNo);
    // The selection empties the length field; a length restored with its product stays.
    const QString length = m_editX->text();
    // selectProduct returns whether the stored part number was found; the saved length is put back
    // only for a product of variable length.
    if (m_search->selectProduct(last, true, true)) {
        const int focused = m_session->resultList().focused();
        if (focused >= 0 && m_session->resultList().record(focused).isVariableLength())
            m_editX->setText(length);
        return;
    }
    // Falls back to a fixed part number and writes a fixed search text when the last product
    // cannot be selected.
    m_search->selectProduct(kDefaultPartNo, true, true);
    m_editId1->setText(QStringLiteral("KGTZ-GF-10-10-P-A"));
}

void TMainForm::restoreColumnPositions()
{
    QHeaderView *header = m_productList->header();
    const SettingsStore &settings = m_session->settings();
    // Pairs of stored position and column, sorted stably so equal positions keep column order.
    // Stored positions 2, 0, 1 for columns 0, 1, 2 give the order column 1, column 2, column 0.
    // Each column is then moved to its place in turn.
    std::vector<std::pair<int, int>> wanted; // position, column
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        wanted.push_back({settings.readInteger(Keys::numbered(Keys::ColPosPrefix, column), column), column});
    std::stable_sort(wanted.begin(), wanted.end());
    for (int position = 0; position < int(wanted.size()); ++position)
        header->moveSection(header->visualIndex(wanted[static_cast<size_t>(position)].second), position);
    // The photo column always ends up at visual position 1, whatever was stored.
    header->moveSection(header->visualIndex(ResultList::ColumnPhoto), 1);
}

// Collects what buildProductDetails needs from the session and the fields; the callbacks capture
// the session, not the window.
DetailContext TMainForm::detailContext(bool fromCustomerList) const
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
    context.internalMode = s.internalMode();
    context.showSap = s.settings().read(Keys::ShowSAP);
    context.publicShop = s.publicShop();
    context.captionSuffix = s.captionSuffix();
    // The customer number counts only while its combo box is visible.
    if (const auto *customer = findChild<QComboBox *>(QStringLiteral("CBCustNo")); customer && customer->isVisible())
        context.customerNumber = customer->currentText();
    context.dataSheetPackage = !s.localPackages().dataSheetPackage.isEmpty();
    context.localPictures = s.localPackages().localPictures;
    context.shownRows = s.resultList().visibleCount();
    context.totalRows = s.resultList().count();
    // True only while the answered part number equals the one shown; showProductDetails sets its
    // own value after calling this.
    context.secondLineAnswered = !m_secondLinePartNo.isEmpty() && m_secondLinePartNo == m_view.partNo;
    context.compareToolsEnabled = m_compareToolsEnabled;
    context.appButtonCaption = m_view.appButtonCaption;
    context.appButtonImage = m_view.appButtonImage;
    // appCode is passed only while the caption holds an order number (image 1).
    context.appCode = m_view.appButtonImage == 1 ? m_view.appButtonCaption : QString();
    const Session *session = m_session.get();
    context.referenceType = [session](const QString &code) {
        return reliabilityReference(session->resultList(), session->catalogue(), code);
    };
    return context;
}

void TMainForm::showProductDetails(bool fromCustomerList)
{
    // Clears the search-on-enter state before the focused row is read.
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
    // The answered flag is read once and cleared: it binds the answer to the part number shown
    // now. The answer then lasts while that product stays and is dropped once another product is
    // shown.
    if (std::exchange(m_secondLineAnswered, false))
        m_secondLinePartNo = partNo;
    else if (m_secondLinePartNo != partNo)
        m_secondLinePartNo.clear();
    DetailContext context = detailContext(fromCustomerList);
    context.secondLineAnswered = !m_secondLinePartNo.isEmpty();
    const ProductDetails view = buildProductDetails(record, context);
    // Raising the round makes any feature answer still on its way be ignored in showTopFeatures,
    // and the old features and photo overlay go away.
    if (view.partNo != m_view.partNo) {
        // The features belong to the product they were asked for.
        ++m_featureRound;
        m_detail->setFeatures({});
        m_panelPhotoHiRes->hide();
    }
    applyDetails(view);
    m_view = view;
    // The compare state changes only when a product is shown, so an empty view keeps the last
    // state.
    if (view.hasProduct)
        m_compareToolsEnabled = view.isEnabled(QStringLiteral("BtnCompareMulti"));
    // loadPictures returns early when the product's pictures are unchanged, so typing a length
    // does not reload them.
    loadPictures(view);
    if (record)
        checkLength(*record);
}

void TMainForm::productKeyLookedUp(const QString &typed, bool found)
{
    // Found: the shown view is kept and changed for the typed key. Not found: a new view is built
    // and its pictures are loaded.
    ProductDetails view = found ? m_view : buildProductKeyNotFound(detailContext(false), typed);
    if (found)
        applyProductKeySearch(view, detailContext(false), typed);
    applyDetails(view);
    m_view = view;
    if (!found)
        loadPictures(view);
}

void TMainForm::applyDetails(const ProductDetails &view)
{
    m_detail->show(view);
    // A field is rewritten only when its text changes: rewriting moves the caret of a field being typed in.
    if (view.editId1 && m_editId1->text() != *view.editId1) {
        // Only the first field is written with its signals blocked; the second field and the
        // length field still emit change signals.
        const QSignalBlocker blocker(m_editId1);
        m_editId1->setText(*view.editId1);
    }
    if (view.editId2 && m_editId2->text() != *view.editId2)
        m_editId2->setText(*view.editId2);
    if (view.editX && m_editX->text() != *view.editX)
        m_editX->setText(*view.editX);
    m_editId2->setVisible(view.editId2Visible);
    // Both search fields get the same background colour from the view.
    const QString idStyle = QStringLiteral("QLineEdit { background-color: %1; }").arg(view.idFieldBackground.name());
    m_editId1->setStyleSheet(idStyle);
    m_editId2->setStyleSheet(idStyle);
    if (!view.lengthCaption.isEmpty())
        m_labelX->setText(view.lengthCaption);

    // States, captions and hints go to whatever element of the window carries
    // the name. The window's elements are all made with it: look them up once.
    if (m_namedObjects.isEmpty()) {
        // The names are read into QPointer entries once, on the first call; a deleted object then
        // reads as null and is skipped, and objects created later are not in the cache.
        const QHash<QString, QObject *> named = TextBinder::objectsByName(this);
        for (auto it = named.begin(); it != named.end(); ++it)
            m_namedObjects.insert(it.key(), it.value());
    }
    const QHash<QString, QPointer<QObject>> &byName = m_namedObjects;
    // For each name the action is tried first, then the widget; names with neither are ignored.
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
    // Captions go only to actions and buttons, so other widgets with a caption entry are left as
    // they are.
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
    // The app button shows its default caption when the view has none, and it is visible for any
    // image index of 0 or above.
    if (auto *app = findChild<QAction *>(QStringLiteral("BtnAppvale"))) {
        app->setText(view.appButtonCaption.isEmpty() ? QStringLiteral("Appvale") : view.appButtonCaption);
        app->setVisible(view.appButtonImage >= 0);
    }
    m_labelSearch->setAddress(view.link(QStringLiteral("LabelSearch")));
    m_editId1->setToolTip(view.searchHint);
    m_counter->setText(view.counter);
    // The window title changes only when the view gives one.
    if (!view.windowCaption.isEmpty())
        setWindowTitle(view.windowCaption);
}

void TMainForm::loadPictures(const ProductDetails &view)
{
    // Typing a length refills the view; the pictures stay those of the product.
    const QString key = view.picture.webAddress + view.picture.localFile + u'|' + view.symbol.webAddress
        + view.symbol.localFile;
    if (view.hasProduct && key == m_pictureKey)
        return;
    // The key is kept only with a product, so showing a product again after an empty view reloads
    // its pictures.
    m_pictureKey = view.hasProduct ? key : QString();
    m_pictures->beginProduct();
    if (!view.hasProduct)
        return;
    // Old images are cleared first; the callbacks fill in each image as it arrives.
    m_detail->setProductPicture({});
    m_detail->setSymbol({});
    m_pictures->load(view.picture, [this](const QImage &image) {
        m_detail->setProductPicture(image);
        // The upper area is fitted after the picture arrives, because its height is not known
        // until then.
        fitTopSplitterToPicture();
    });
    m_pictures->load(view.symbol, [this](const QImage &image) { m_detail->setSymbol(image); });
}

void TMainForm::fitTopSplitterToPicture()
{
    const QImage picture = m_detail->productPicture();
    if (picture.isNull() || !m_splitterTop)
        return;
    // Tall enough for the picture at its own height, one ID row more when the second line shows.
    constexpr int kTallestPicture = 180;
    // The height is the picture's height up to 180, plus the input panel, plus 28 with the second
    // line, bounded between the minimum and a third of the window. A picture 240 high, an input
    // panel of 60 and a window of 900 give 180 + 60 = 240, which is within 132 to 300.
    const int wanted = qBound(topSplitterMinimum(),
                              qMin(picture.height(), kTallestPicture) + m_panelInput->sizeHint().height()
                                  + (m_editId2->isVisible() ? kSecondSearchLineHeight : 0),
                              height() / 3);
    QList<int> sizes = m_splitterTop->sizes();
    // The upper area only grows here, never shrinks, and the list below gets what is left.
    if (sizes.size() == 2 && sizes[0] < wanted) {
        const int total = sizes[0] + sizes[1];
        m_splitterTop->setSizes({wanted, qMax(1, total - wanted)});
        centreFocusedRow(); // the list lost height
    }
}

void TMainForm::centreFocusedRow()
{
    // Only once the layout is final do the list's height and rows stay where they are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (const QModelIndex current = m_productList->currentIndex(); current.isValid())
        m_productList->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void TMainForm::showSymbolPanel()
{
    const ResultList &list = m_session->resultList();
    if (list.focused() < 0)
        return;
    const ProductRecord &record = list.record(list.focused());
    if (record.isGroupRow)
        return;
    QImage image;
    const QWidget *customerKeys = findChild<QWidget *>(QStringLiteral("PanelAddSearchKey"));
    // Next to the visible customer keys, and for any kind except "F", the normal symbol is
    // enlarged; otherwise the high-resolution symbol is loaded synchronously.
    const bool stretched = customerKeys && customerKeys->isVisible() && record.kind != u"F";
    if (stretched) {
        // Beside the customer keys the normal symbol is shown three times its size.
        image = m_detail->symbolPicture();
        if (!image.isNull())
            image = image.scaled(image.size() * 3);
    } else {
        image = m_pictures->loadNow(m_view.symbolHiRes);
    }
    if (image.isNull())
        return;
    m_imageSymHiRes->setPixmap(QPixmap::fromImage(image));
    // The extra 30 pixels cover the overlay's margins of 15 on each side.
    const QSize size = image.size() + QSize(30, 30);
    m_panelSymHiRes->resize(size);
    const QWidget *tree = findChild<QWidget *>(QStringLiteral("PanelTree"));
    const QPoint topRight = m_panelSubTop->mapTo(this, QPoint(0, 0));
    // The tree width cancels out, so the panel's right edge sits 10 pixels inside the upper area's
    // right edge: an area at x 250, 700 wide, with a panel 330 wide gives x = 250 + 700 - 330 - 10
    // = 610.
    const int left = (tree ? tree->width() : 0) + topRight.x() - size.width() - 10;
    m_panelSymHiRes->move(qMax(0, left + m_panelSubTop->width() - (tree ? tree->width() : 0)), topRight.y());
    m_panelSymHiRes->raise();
    m_panelSymHiRes->show();
}

void TMainForm::togglePhotoPanel()
{
    // Closing clears the feature labels, so the next opening does not show old pairs.
    if (m_panelPhotoHiRes->isVisible()) {
        m_panelPhotoHiRes->hide();
        fillPhotoPanelLabels({});
        return;
    }
    const ResultList &list = m_session->resultList();
    // Opening needs a focused product row that is not a group row and a product picture.
    if (list.focused() < 0 || list.record(list.focused()).isGroupRow || m_detail->productPicture().isNull())
        return;
    QImage picture = m_detail->productPicture();
    if (m_view.kind == u"A") {
        // A user product's picture is read from its file again.
        picture = m_pictures->loadNow(m_view.picture);
        m_detail->setProductPicture(picture);
    }
    m_imagePicHiRes->setPixmap(QPixmap::fromImage(picture));
    // Labels are cleared and the panel is sized before the features arrive asynchronously and fill
    // it again.
    fillPhotoPanelLabels({});
    m_panelPhotoHiRes->show();
    m_panelPhotoHiRes->raise();
    showTopFeatures(m_view.partNo, false);
}

void TMainForm::hoverPhoto(const QPoint &viewportPosition)
{
    const Session::LocalPackages &packages = m_session->localPackages();
    const QModelIndex index = m_productList->indexAt(viewportPosition);
    // Child rows are left out, as are rows without a record.
    const int id = index.isValid() ? m_search->model()->rowId(index) : -1;
    const ProductRecord *record = id >= 0 && !m_search->model()->isChild(index) ? &m_session->resultList().record(id) : nullptr;
    // Rows from source 8500 on are not catalogue products: the package has no photo of them.
    constexpr int kLastCatalogueSource = 8499;
    if (!packages.localPictures || index.column() != ResultList::ColumnPhoto || !record || record->photoId.isEmpty()
        || record->sourceNo() > kLastCatalogueSource) {
        m_hoverPhoto->hide();
        return;
    }
    // The photo id is cached on the label, so the picture is read from the package only when the
    // row under the mouse has another photo.
    if (m_hoverPhoto->property("photoId").toString() != record->photoId) {
        QImage photo;
        Packages::loadPackagePicture(packages.picturePackage, picturePackageEntry(PictureKind::Photo, record->photoId),
                                     photo, Packages::Source::Packages);
        if (photo.isNull()) {
            m_hoverPhoto->hide();
            return;
        }
        // Bounded to 320 by 320 and keeping its proportions: a 640 by 480 photo becomes 320 by
        // 240; smaller photos keep their size.
        m_hoverPhoto->setPixmap(QPixmap::fromImage(photo.scaled(photo.size().boundedTo(QSize(320, 320)), Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation)));
        m_hoverPhoto->setProperty("photoId", record->photoId);
        m_hoverPhoto->adjustSize();
    }
    // Beside the row, above it when it would not fit below.
    const QRect cell = m_productList->visualRect(index);
    QPoint at = m_listViewport->mapTo(this, QPoint(cell.right() + 4, cell.top()));
    // When the photo would pass the window's bottom it is placed so its bottom meets the cell's
    // top, and qMax keeps it from going above the window.
    if (at.y() + m_hoverPhoto->height() > height())
        at.setY(m_listViewport->mapTo(this, cell.topLeft()).y() - m_hoverPhoto->height());
    m_hoverPhoto->move(at.x(), qMax(0, at.y()));
    m_hoverPhoto->raise();
    m_hoverPhoto->show();
}

void TMainForm::fillPhotoPanelLabels(const QList<std::pair<QString, QString>> &pairs)
{
    for (int k = 0; k < 5; ++k) {
        auto *name = m_panelPhotoHiRes->findChild<QLabel *>(QStringLiteral("Label%1").arg(2 * k + 1));
        auto *value = m_panelPhotoHiRes->findChild<QLabel *>(QStringLiteral("Label%1").arg(2 * k + 2));
        // pairs.value(k) gives an empty pair past the list's end, so any list shorter than five
        // simply hides the rest.
        const auto pair = pairs.value(k);
        // A pair shows only when its value is not empty; the tooltip joins name and value with a
        // line break.
        const bool shown = !pair.second.isEmpty();
        name->setText(shown ? u' ' + pair.first : QString());
        value->setText(shown ? pair.second : QString());
        name->setToolTip(shown ? pair.first + QStringLiteral("\r\n") + pair.second : QString());
        value->setToolTip(name->toolTip());
        name->setVisible(shown);
        value->setVisible(shown);
    }
    // The panel takes the picture's width plus 30 and the height of what it shows,
    // and sits 5 pixels from the right edge of the upper area.
    const QSize picture = m_imagePicHiRes->pixmap().size();
    const int width = qMin(picture.width() + 30, m_panelSubTop->width() - 5);
    m_panelPhotoHiRes->setFixedWidth(qMax(60, width));
    m_panelPhotoHiRes->adjustSize();
    // The panel's top sits at the bottom of the top panel, and qMax keeps it inside the window on
    // the left.
    const QPoint bottomRight = m_panelTop->mapTo(this, QPoint(m_panelTop->width(), m_panelTop->height()));
    m_panelPhotoHiRes->move(qMax(0, bottomRight.x() - m_panelPhotoHiRes->width() - 5), bottomRight.y());
}

void TMainForm::refreshTopFeatures(bool wait)
{
    // Without a product there is nothing to ask features for.
    if (m_view.hasProduct)
        showTopFeatures(m_view.partNo, wait);
}

void TMainForm::showTopFeatures(const QString &partNo, bool wait)
{
    // Each request gets a new round; an answer applies only when its round is still current, and
    // QPointer drops it when the window is gone.
    const quint64 round = ++m_featureRound;
    QPointer<TMainForm> self(this);
    const auto apply = [self, round](const WebResponse &response) {
        if (!self || self->m_featureRound != round)
            return;
        const QList<TopFeatures::Pair> pairs =
            response.ok() ? TopFeatures::parse(response.text()) : QList<TopFeatures::Pair>(5);
        self->m_detail->setFeatures(TopFeatures::shown(pairs));
        self->fillPhotoPanelLabels(pairs);
    };
    WebRequest request;
    request.url = QUrl(TopFeatures::requestAddress(m_session->linkBases(), partNo));
    // With wait the request is sent synchronously and applied before this returns; otherwise the
    // answer is applied when it arrives.
    if (wait)
        apply(m_session->webClient().send(request));
    else
        m_session->webClient().sendAsync(request, apply);
}

CopySource TMainForm::copySource() const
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
    source.otrs = s.settings().read(Keys::OTRS);
    const QTableWidget *features = m_detail->featureList();
    // At most the first five feature rows are taken; a missing cell gives empty text.
    for (int row = 0; row < features->rowCount() && row < 5; ++row) {
        const auto item = [features, row](int column) {
            const QTableWidgetItem *cell = features->item(row, column);
            return cell ? cell->text() : QString();
        };
        source.features.append({item(0), item(1)});
    }
    source.relDataSheetShown = m_view.isVisible(QStringLiteral("ToolBarRelDataSheet"));
    source.basketShown = s.basketShown();
    return source;
}

QList<CopyFormats::TableRow> TMainForm::selectedTableRows() const
{
    const WebLinks links(m_session->linkBases());
    QList<CopyFormats::TableRow> rows;
    // Each product row gets its own links: details are built again with its type code as the first
    // search text and with no second text or length.
    for (const ProductRecord *selected : m_search->selectedRecords()) {
        const ProductRecord &record = *selected;
        if (record.isGroupRow)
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
        // For a user product, the file number is counted from source 8999: source 9001 gives 2.
        if (record.kind == u"A")
            row.userFileNumber = record.sourceNo() - 8999;
        rows.append(row);
    }
    return rows;
}

void TMainForm::buttonSearchClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultList &list = m_session->resultList();
    // Without a focused row the general search page opens; in dealer mode the dealer's shop opens;
    // otherwise the view's search link opens.
    if (list.focused() < 0) {
        m_actions->openLinkOf(QStringLiteral("LabelSearchSP"));
    } else if (m_session->dealerMode()) {
        m_actions->openLink(dealerShopAddress());
    } else {
        m_actions->openLink(m_view.link(QStringLiteral("LabelSearch")));
    }
    QApplication::restoreOverrideCursor();
}

QString TMainForm::dealerShopAddress() const
{
    QString address = m_session->dealerStrings().text(DealerStrings::ShopAddress);
    // %1 becomes the part number; %2 becomes the length only while the length panel shows and
    // otherwise stays in the address as it is.
    address.replace(QStringLiteral("%1"), m_view.partNo);
    if (m_panelXLength->isVisible())
        address.replace(QStringLiteral("%2"), m_editX->text());
    return address;
}

void TMainForm::applyDealerBranding()
{
    // A dealer's release shows the dealer beside the maker; a click opens the dealer's shop for the product.
    auto *dealer = findChild<QLabel *>(QStringLiteral("ImageDealer"));
    const DealerStrings &strings = m_session->dealerStrings();
    // The label shows the dealer's name, and its tooltip shows the dealer's web address.
    dealer->setVisible(m_session->dealerMode());
    dealer->setText(strings.text(DealerStrings::DisplayName));
    dealer->setToolTip(strings.text(DealerStrings::WebAddress));
}

void TMainForm::setZoom(int position)
{
    // Out-of-range positions are clamped: 19 becomes 18.
    m_zoom->setValue(qBound(m_zoom->minimum(), position, m_zoom->maximum()));
}

void TMainForm::applyZoom(int position)
{
    QFont treeFont = m_productTree->font();
    treeFont.setPointSize(position - 1);
    m_productTree->setFont(treeFont);
    // The tree font is one point smaller than the list; row height is 1.125 times the tree font's
    // height, so a height of 16 gives 18.
    const int rowHeight = qRound(QFontMetrics(treeFont).height() * 1.125);
    m_productTree->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(rowHeight));

    QFont listFont = m_productList->font();
    listFont.setPointSize(position);
    m_productList->setFont(listFont);
    m_productList->header()->setFont(listFont);
    m_productList->header()->setFixedHeight(rowHeight);
    if (auto *delegate = qobject_cast<ProductListDelegate *>(m_productList->itemDelegate())) {
        delegate->setRowHeight(rowHeight);
        // Uniform rows are measured once; make the view measure again.
        m_productList->setUniformRowHeights(false);
        m_productList->setUniformRowHeights(true);
    }
    m_detail->applyZoom(position, rowHeight);
    // Position 9 shows 75%, 12 shows 100%.
    m_labelZoom->setText(QString::number(position * 100 / 12) + u'%');

    QHeaderView *header = m_productList->header();
    // From the second call on, each zoom step widens or narrows the text columns by 9 pixels, down
    // to 10; the first call (position 0) leaves them as restored.
    if (m_zoomPosition > 0 && m_zoomPosition != position) {
        const int delta = (position - m_zoomPosition) * 9;
        for (int column = ResultList::ColumnType; column <= 4; ++column)
            header->resizeSection(column, qMax(10, header->sectionSize(column) + delta));
    }
    // The photo column is as wide as a row is high.
    header->resizeSection(ResultList::ColumnPhoto, rowHeight);
    m_zoomPosition = position;
    const QModelIndex current = m_productList->currentIndex();
    if (current.isValid())
        m_productList->scrollTo(current);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listViewport && event->type() == QEvent::MouseMove) {
        hoverPhoto(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (watched == m_listViewport && event->type() == QEvent::Leave) {
        m_hoverPhoto->hide();
    } else if (watched == m_listViewport && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Only the direction of the wheel counts, one step per event; with Ctrl the wheel is used
        // up even when its delta is zero, and without Ctrl it scrolls the list as usual.
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            if (steps != 0)
                setZoom(m_zoom->value() + (steps > 0 ? 1 : -1));
            return true;
        }
    } else if (watched->objectName() == u"ImageDealer" && event->type() == QEvent::MouseButtonRelease) {
        // The right button with Ctrl belongs to the file encryption, which brings its own menu.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_actions)
            m_actions->openLink(dealerShopAddress());
        // Any release is used up; only the left button acts. The check on m_actions is needed
        // because the filter is installed before the actions exist.
        return true;
    } else if (watched->objectName() == u"ImageSPIMS" && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The right button belongs to the file encryption, which brings its own menu.
        if (mouse->button() == Qt::LeftButton && m_actions)
            m_actions->internalToolsMenu()->popup(mouse->globalPosition().toPoint());
        return true;
    } else if (m_panelPhotoHiRes && (watched == m_panelPhotoHiRes || watched == m_imagePicHiRes)
               && event->type() == QEvent::MouseButtonRelease) {
        // A click on the photo overlay or its picture closes it through togglePhotoPanel.
        togglePhotoPanel();
        return true;
    } else if (m_panelSymHiRes && (watched == m_panelSymHiRes || watched == m_imageSymHiRes)
               && event->type() == QEvent::MouseButtonRelease) {
        m_panelSymHiRes->hide();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::checkLength(const ProductRecord &record)
{
    const auto check = QueryText::checkLength(m_session->catalogue().lengthInfo(), record.partNo, m_editX->text());
    // Without a length check the range text is cleared and the field's style is reset.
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
    // The typed length is put into the type code in the first search field, then the details are
    // shown again.
    m_editId1->setText(QueryText::insertLength(record.typeCode, m_editX->text()));
    // The type code label, the CAD and basket addresses all carry the length.
    showProductDetails(false);
}

// --- first activation ---------------------------------------------------------

bool TMainForm::event(QEvent *event)
{
    // Every activation calls formActivate, which counts it and works only on the first one.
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
    // The pending flag is cleared first, so activations that arrive during the loading return at
    // once.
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
    // When the catalogue fails, the cursor is restored and the splash is freed before the error is
    // shown.
    if (!s.loadCatalogue()) {
        QApplication::restoreOverrideCursor();
        delete m_splash;
        m_splash = nullptr;
        return failStartup(s.catalogue().errorString());
    }
    loadUserDataFiles();
    buildResultList();
    // The stored fields are restored before selectLastProduct, which reads the length field.
    m_editId1->setText(s.settings().read(Keys::LastID1));
    m_editId2->setText(s.settings().read(Keys::LastID2));
    m_editX->setText(s.settings().read(Keys::LastX));
    selectLastProduct();
    restoreClipboardOptionsAndPartsList();
    // If the stored value equals the slider's, no signal fires, so applyZoom is called directly.
    m_zoom->setValue(s.settings().read(Keys::ZoomFactor));
    applyZoom(m_zoom->value()); // also when the stored position is the slider's own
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
    emit firstActivationCompleted();

    // The screenshot waits until the event loop runs again.
    if (!s.switches().screenshotFile.isEmpty())
        QTimer::singleShot(0, this, &TMainForm::saveScreenshotAndClose);
}

void TMainForm::applyStayOnTopAndButtonCaptions()
{
    const SettingsStore &settings = m_session->settings();
    if (settings.read(Keys::StayOnTop) != bool(windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing a flag of a shown window hides it: show it again.
        const bool shown = isVisible();
        // setWindowFlag hides a window that is shown, so it is shown again afterwards.
        setWindowFlag(Qt::WindowStaysOnTopHint, settings.read(Keys::StayOnTop));
        if (shown)
            show();
    }
    const bool captions = settings.read(Keys::ButtonsWithText);
    for (FlowToolBar *bar : findChildren<FlowToolBar *>())
        bar->setCaptionsShown(captions);
}

void TMainForm::restoreWindowPosition()
{
    const SettingsStore &settings = m_session->settings();
    const QPoint stored(settings.read(Keys::WindowPositionLeft), settings.read(Keys::WindowPositionTop));
    // The screen holding the stored point is used, or the primary screen when none holds it; the
    // window is fitted onto that screen's free area.
    const QScreen *screen = QGuiApplication::screenAt(stored);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(screen ? WindowPlacement::fitOntoWorkArea(stored, size(), screen->availableGeometry()).topLeft() : stored);
}

void TMainForm::checkForNewVersion()
{
    SettingsStore &settings = m_session->settings();
    const QDate today = m_session->environment().today;
    // The date records a check that ran, not one that was merely due.
    if (WindowPlacement::versionCheckDue(settings.read(Keys::LastUpdateChecked), today) && startVersionCheck())
        settings.writeDate(Keys::LastUpdateChecked.name.toString(), SettingsStore::toDayNumber(today));
}

void TMainForm::saveScreenshotAndClose()
{
    // Pictures from the web arrive after the window is up: wait for them (each
    // load ends with its answer or its time-out).
    if (m_pictures->pending() > 0) {
        // A single-shot connection calls this again once the loader settles, and it checks the
        // pending loads again.
        connect(m_pictures, &PictureLoader::settled, this, &TMainForm::saveScreenshotAndClose, Qt::SingleShotConnection);
        return;
    }
    // Let pending layout and paint events settle before grabbing.
    QCoreApplication::processEvents();
    const QString file = m_session->switches().screenshotFile;
    // A failed save is logged, and the window closes either way.
    if (!grab().save(file, "PNG"))
        qCCritical(lcStartup).noquote() << "Could not save the screenshot to" << file;
    close();
}

// --- close and destruction ----------------------------------------------------

void TMainForm::closeEvent(QCloseEvent *event)
{
    // formClose runs before the base class handles the close.
    formClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::formClose()
{
    // Runs only once, however often the window is closed.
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
    // The batch groups all the writes below into one.
    const SettingsStore::Batch batch(settings);
    const auto writeInt = [&settings](QStringView name, int value) { settings.writeInteger(name.toString(), value); };
    const auto writeText = [&settings](QStringView name, const QString &value) { settings.writeText(name.toString(), value); };

    // The choice as read, not whether the product shown last has a second line.
    settings.writeBool(Keys::TopPanelExpanded.name.toString(), m_topPanelExpanded);
    writeText(Keys::LastID1.name, m_editId1->text());
    writeText(Keys::LastID2.name, m_editId2->text());
    writeText(Keys::LastX.name, m_editX->text());
    writeText(Keys::LastPartNo.name, m_view.partNo);
    writeInt(Keys::ProductRange, m_session->productRange());
    writeInt(Keys::WindowPositionLeft.name, x());
    writeInt(Keys::WindowPositionTop.name, y());
    writeInt(Keys::WindowWidth.name, width());
    writeInt(Keys::WindowHeight.name, height());
    writeInt(Keys::TreeWidth.name, m_splitterVertikal->sizes().value(0));
    writeInt(Keys::PanelPartsListHeight.name, m_splitterPartsList->sizes().value(1));
    // The upper area's height is written only when it is positive.
    if (const int subTop = m_splitterTop->sizes().value(0); subTop > 0)
        writeInt(Keys::PanelSubTop.name, subTop);
    writeInt(Keys::ZoomFactor.name, m_zoom->value());
    m_copy->saveChoices();
    // Widths are written for the first five columns, and the visual position of every column;
    // restoreLayout and restoreColumnPositions read them back.
    for (int column = 0; column < 5; ++column)
        writeInt(Keys::numbered(Keys::ColWidthPrefix, column), m_productList->header()->sectionSize(column));
    for (int column = 0; column < ResultList::ColumnCount; ++column)
        writeInt(Keys::numbered(Keys::ColPosPrefix, column), m_productList->header()->visualIndex(column));
}

void TMainForm::formDestroy()
{
    // The splash is freed here when the first activation never ran.
    delete m_splash;
    m_splash = nullptr;
    // The views read the session's result list until they are gone: free
    // them while the session still lives (it is a member, destroyed before
    // the widgets the base class would delete).
    delete takeCentralWidget();
    delete m_search;
    m_search = nullptr;
}
