/*
 * Builds the main window's widget tree and stores each widget the window and its features need in
 * a MainWindowUi member. build lays out a top strip of buttons, a products area that takes all
 * spare height, and a bottom strip with language, zoom and tool buttons. It then adds the Parts
 * list and Copy menus to the window's menu bar. The products area nests splitters: the tree sits
 * beside a client panel, and the client panel puts the search input and detail above the product
 * list, which in turn sits above the parts-list window. Several widgets start hidden (the second
 * search line, the length fields, the country and customer fields, some images) and are shown by
 * code outside these builders.
 */
#include "MainWindowUi.h"

#include "desktop/ui/ActionMenus.h"
#include "desktop/ui/BrowserButton.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/ProductFinderMenu.h"
#include "product/ui/QuickStartButtons.h"
#include "search/ui/ColourLegend.h"
#include "search/ui/FilterBar.h"
#include "search/ui/MultiSelectionPanel.h"
#include "session/Session.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "widgets/FlowToolBar.h"
#include "widgets/LanguageComboBox.h"
#include "widgets/LinkLabel.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QWidget *panel(const char *name, QWidget *parent = nullptr)
{
    // Every panel is a plain QWidget named from the Latin-1 text; one created without a parent
    // becomes a child of whatever layout or splitter it is later added to.
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSplitter *splitter(const char *name, Qt::Orientation orientation)
{
    auto *widget = new QSplitter(orientation);
    widget->setObjectName(QString::fromLatin1(name));
    // Panes can be dragged down to their minimum size but not collapsed to zero, so a handle
    // cannot make a panel disappear.
    widget->setChildrenCollapsible(false);
    return widget;
}

} // namespace

void MainWindowUi::build(QMainWindow &window, Session &session, Launcher &launcher)
{
    auto *central = panel("PanelMain");
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel(window, session, launcher));
    // Only the products area has stretch 1, so the top and bottom strips keep their preferred
    // height and all extra height goes to the tree and lists.
    layout->addWidget(buildProductsPanel(window, session), 1);
    layout->addWidget(buildBottomPanel(window, session));
    window.setCentralWidget(central);

    // This must run after buildTopPanel, which is where showPartslist is created; the same action
    // then serves both the toolbar button and this menu entry.
    partsListMenu = window.menuBar()->addMenu(QStringLiteral("&Parts list"));
    partsListMenu->setObjectName(QStringLiteral("MenuPartsList"));
    partsListMenu->addAction(showPartslist);

    copyMenu = window.menuBar()->addMenu(QStringLiteral("&Copy"));
    copyMenu->setObjectName(QStringLiteral("MenuCopy"));
    // The search-text copy is everyone's; its caption comes with the product shown.
    copyMenu->addAction(QStringLiteral("ID1CopyCode"))->setObjectName(QStringLiteral("ID1CopyCode"));
    const std::pair<const char *, const char *> internalEntries[] = {
        {"CopyTypeCodeShortToClipboard", "Type code, short"},
        {"CopyID1MatchCode", "Search text as match code"},
        {"CrossReferenceTool", "Cross-reference tool"},
        {"CopyIDforSAP", "Identification for SAP"},
    };
    // Each internal entry starts hidden and is appended to internalActions, the list through which
    // the four can be reached as a group; their captions are fixed English text.
    for (const auto &[name, caption] : internalEntries) {
        QAction *action = copyMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(false);
        internalActions.append(action);
    }
}

QWidget *MainWindowUi::buildTopPanel(QMainWindow &window, Session &session, Launcher &launcher)
{
    panelTop = panel("PanelTop");
    auto *layout = new QHBoxLayout(panelTop);
    layout->setContentsMargins(4, 2, 4, 2);

    // Up here with the other bars: in the bottom strip it made that strip, and with it the
    // window at its first start, wider than 720 pixels.
    auto *newProducts = new QToolButton(panelTop);
    newProducts->setObjectName(QStringLiteral("ButtonNewProducts"));
    newProducts->setText(QStringLiteral("New products"));
    newProducts->setAutoRaise(true);
    layout->addWidget(newProducts);
    // The product-finder pages, beside the other pages that need no product.
    auto *finder = new QToolButton(panelTop);
    finder->setObjectName(QStringLiteral("BtnProductFinder"));
    finder->setText(QStringLiteral("Product finder"));
    finder->setAutoRaise(true);
    finder->setPopupMode(QToolButton::InstantPopup);
    productFinder = new ProductFinderMenu(session, finder);
    finder->setMenu(productFinder);
    layout->addWidget(finder);

    // Shows or hides the free parts-list window; its drop-down picks the list.
    auto *toggle = showPartslistBar = new QToolBar(panelTop);
    toggle->setObjectName(QStringLiteral("ShowHidePartsListWindow"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The action is owned by the window rather than the bar, since build also places it in the
    // Parts list menu.
    showPartslist = new QAction(kPlaceholderCaption, &window);
    showPartslist->setObjectName(QStringLiteral("ShowPartslist"));
    toggle->addAction(showPartslist);
    // MenuButtonPopup splits the button: a click on its face triggers the action and a click on
    // its arrow opens the action's menu, which is the drop-down that picks the list.
    qobject_cast<QToolButton *>(toggle->widgetForAction(showPartslist))->setPopupMode(QToolButton::MenuButtonPopup);
    layout->addWidget(toggle);

    // QuickStartButtons gets the row's layout before the stretch is added, so anything it adds
    // there sits to the left of the stretch.
    quickStart = new QuickStartButtons(session, launcher, layout, panelTop);

    // The stretch pushes the hidden local-pictures button to the right end of the row.
    layout->addStretch();
    localPicturesButton = new QPushButton(panelTop);
    localPicturesButton->setObjectName(QStringLiteral("ButtonGetLocalPIC"));
    localPicturesButton->setVisible(false);
    layout->addWidget(localPicturesButton);
    return panelTop;
}

QWidget *MainWindowUi::buildBottomPanel(QMainWindow &window, Session &session)
{
    panelBottom = panel("Panel_Bottom");
    auto *layout = new QHBoxLayout(panelBottom);
    layout->setContentsMargins(4, 2, 4, 2);

    languageCb = new LanguageComboBox(panelBottom);
    languageCb->setObjectName(QStringLiteral("LanguageCB"));
    // The box is kept wide enough for 18 characters, so its width holds steady whichever language
    // row is chosen.
    languageCb->setMinimumContentsLength(18);
    layout->addWidget(languageCb);

    auto *zoomPanel = panel("PanelZoomMain", panelBottom);
    auto *zoomLayout = new QHBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    const auto toolButton = [](const char *name, const QString &text, QWidget *parent) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setAutoRaise(true);
        return button;
    };
    zoomMinus = toolButton("ButtonZoomMinus", QStringLiteral("−"), zoomPanel);
    zoomSlider = new QSlider(Qt::Horizontal, zoomPanel);
    zoomSlider->setObjectName(QStringLiteral("TrackBarZoom"));
    // Positions 6 to 18 are the range setZoom accepts, and a page step of 1 makes a click on the
    // track move a single position.
    zoomSlider->setRange(6, 18);
    zoomSlider->setPageStep(1);
    // The slider starts at position 12, which matches the label's starting text of "100%".
    zoomSlider->setValue(12);
    zoomSlider->setFixedWidth(120);
    // No language row has a word for it; the percentage beside it is no name.
    zoomSlider->setAccessibleName(QStringLiteral("Zoom"));
    zoomPlus = toolButton("ButtonZoomPlus", QStringLiteral("+"), zoomPanel);
    zoomLabel = new QLabel(QStringLiteral("100%"), zoomPanel);
    zoomLabel->setObjectName(QStringLiteral("LabelZoom"));
    // The label reserves the width of "150%" plus 4 pixels, so the row does not shift when a text
    // no wider replaces "100%".
    zoomLabel->setMinimumWidth(zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("150%")) + 4);
    zoomLayout->addWidget(zoomMinus);
    zoomLayout->addWidget(zoomSlider);
    zoomLayout->addWidget(zoomPlus);
    zoomLayout->addWidget(zoomLabel);
    layout->addWidget(zoomPanel);
    layout->addStretch();

    auto *spims = new QLabel(QStringLiteral("🔎"), panelBottom);
    spims->setObjectName(QStringLiteral("ImageSPIMS"));
    spims->setCursor(Qt::PointingHandCursor);
    spims->setVisible(false);
    layout->addWidget(spims);
    sapImage = new QLabel(QStringLiteral("SAP"), panelBottom);
    sapImage->setObjectName(QStringLiteral("ImageSAP"));
    sapImage->setVisible(false);
    layout->addWidget(sapImage);
    settingsButton = toolButton("BtnSettings", QString(), panelBottom);
    // The button has no caption; its icon comes from the desktop theme when that theme has
    // preferences-system, and otherwise from the style's detailed-view icon.
    settingsButton->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system"),
                                             window.style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    layout->addWidget(settingsButton);
    browserButton = new BrowserButton(session, panelBottom);
    layout->addWidget(browserButton);
    // ActionMenus is parented to the window, not to the strip; only its two buttons are laid out
    // here, and adding them to the layout makes them children of panelBottom.
    actionMenus = new ActionMenus(session.actionChoices(), &window);
    layout->addWidget(actionMenus->clipboardButton());
    layout->addWidget(actionMenus->returnButton());
    QToolButton *feedback = toolButton("ButtonFeedback", QStringLiteral("Feedback"), panelBottom);
    feedback->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(feedback);
    auto *dealer = new QLabel(panelBottom);
    dealer->setObjectName(QStringLiteral("ImageDealer"));
    dealer->setCursor(Qt::PointingHandCursor);
    dealer->setVisible(false);
    layout->addWidget(dealer);
    QToolButton *logo = toolButton("LOGO", QStringLiteral("NORIX"), panelBottom);
    // The style sheet applies only to this button, giving the logo its colour, bold weight and
    // letter spacing.
    logo->setStyleSheet(QStringLiteral("QToolButton { color: #0091DC; font-weight: bold; letter-spacing: 2px; }"));
    layout->addWidget(logo);

    // The country and customer fields come last in the strip and start hidden.
    country = new QLineEdit(panelBottom);
    country->setObjectName(QStringLiteral("EditCountry"));
    country->setVisible(false);
    layout->addWidget(country);
    customers = new QComboBox(panelBottom);
    customers->setObjectName(QStringLiteral("CBCustNo"));
    customers->setVisible(false);
    layout->addWidget(customers);
    return panelBottom;
}

QWidget *MainWindowUi::buildProductsPanel(QMainWindow &window, Session &session)
{
    QWidget *products = panel("PanelProducts");
    auto *layout = new QHBoxLayout(products);
    layout->setContentsMargins(0, 0, 0, 0);

    // A horizontal splitter whose handle moves the border between the tree and the client panel.
    splitterVertikal = splitter("SplitterVertikal", Qt::Horizontal);
    QWidget *tree = panel("PanelTree");
    auto *treeLayout = new QVBoxLayout(tree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    productTree = new QTreeView(tree);
    productTree->setObjectName(QStringLiteral("ProductTree"));
    productTree->setHeaderHidden(true);
    treeLayout->addWidget(productTree);

    splitterVertikal->addWidget(tree);
    splitterVertikal->addWidget(buildClientPanel(window, session));
    // Index 1, the client panel, takes all extra width on a resize, while the tree keeps its size.
    splitterVertikal->setStretchFactor(1, 1);
    layout->addWidget(splitterVertikal);
    return products;
}

QWidget *MainWindowUi::buildClientPanel(QMainWindow &window, Session &session)
{
    QWidget *client = panel("PanelClient");
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);

    panelSubTop = panel("PanelSubTop");
    auto *subTopLayout = new QVBoxLayout(panelSubTop);
    subTopLayout->setContentsMargins(4, 4, 4, 4);
    panelInput = panel("PanelInput", panelSubTop);
    auto *inputLayout = new QGridLayout(panelInput);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    editId1 = new QLineEdit(panelInput);
    editId1->setObjectName(QStringLiteral("EditID1"));
    editId2 = new QLineEdit(panelInput);
    editId2->setObjectName(QStringLiteral("EditID2"));
    editId2->setVisible(false);
    panelXLength = panel("Panel_XLength", panelInput);
    auto *lengthLayout = new QHBoxLayout(panelXLength);
    lengthLayout->setContentsMargins(0, 0, 0, 0);
    labelX = new QLabel(panelXLength);
    labelX->setObjectName(QStringLiteral("Label_X"));
    lengthLayout->addWidget(labelX);
    editX = new QLineEdit(panelXLength);
    editX->setObjectName(QStringLiteral("Edit_X"));
    editX->setMaximumWidth(90);
    labelX2 = new QLabel(panelXLength);
    labelX2->setObjectName(QStringLiteral("LabelX2"));
    lengthLayout->addWidget(editX);
    lengthLayout->addWidget(labelX2);
    panelXLength->setVisible(false);
    labelSearch = new LinkLabel(QStringLiteral("LabelSearch"), panelInput);
    inputLayout->addWidget(labelSearch, 0, 0);
    // Each line edit gets a trailing search icon; searchButtons holds them in order, editId1's
    // first and editId2's second.
    for (QLineEdit *edit : {editId1, editId2}) {
        QAction *search = edit->addAction(window.style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        if (edit == editId1)
            search->setObjectName(QStringLiteral("RightButton"));
        searchButtons.append(search);
    }
    inputLayout->addWidget(editId1, 0, 1);
    inputLayout->addWidget(panelXLength, 0, 2);
    // editId2 sits in the second grid row under editId1; while editId2 and the length panel are
    // hidden, the grid shows a single row.
    inputLayout->addWidget(editId2, 1, 1);
    subTopLayout->addWidget(panelInput);
    // DetailPanel is created without a parent; adding it to the layout makes it a child of
    // panelSubTop.
    detail = new DetailPanel;
    subTopLayout->addWidget(detail, 1);
    multiSelection = new MultiSelectionPanel(panelSubTop);
    // The detail panel and the multi-selection panel both have stretch 1, so they share the height
    // equally whenever both are visible.
    subTopLayout->addWidget(multiSelection, 1);

    QWidget *listArea = panel("PanelListArea");
    auto *listAreaLayout = new QVBoxLayout(listArea);
    listAreaLayout->setContentsMargins(0, 0, 0, 0);
    customerKeys = new CustomerKeyPanel(listArea);
    listAreaLayout->addWidget(customerKeys);

    QWidget *productListPanel = panel("PanelProductList", listArea);
    auto *productListLayout = new QVBoxLayout(productListPanel);
    productListLayout->setContentsMargins(0, 0, 0, 0);
    toolBarMain = new FlowToolBar(productListPanel);
    toolBarMain->setObjectName(QStringLiteral("ToolBarMain"));
    counter = new QLabel(productListPanel);
    counter->setObjectName(QStringLiteral("NoOfItemsInProductList"));
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(toolBarMain, 1);
    // The multi-selection panel's own tool bar is moved into the list's tool row, where it shares
    // the spare width equally with toolBarMain, and the counter stays at the right end.
    toolRow->addWidget(multiSelection->toolBar(), 1);
    toolRow->addWidget(counter);
    productListLayout->addLayout(toolRow);
    productList = new QTreeView(productListPanel);
    productList->setObjectName(QStringLiteral("ProductList"));
    productList->setRootIsDecorated(true);
    // The filter bar is given the product list it filters and sits directly above it.
    filterBar = new FilterBar(productList, productListPanel);
    productListLayout->addWidget(filterBar);
    productListLayout->addWidget(productList, 1);
    colourLegend = new ColourLegend(productListPanel);
    listAreaLayout->addWidget(productListPanel, 1);

    panelPartsList = panel("PanelPartsList");
    auto *partsListLayout = new QVBoxLayout(panelPartsList);
    partsListLayout->setContentsMargins(0, 0, 0, 0);
    partsListWindow = new PartsListWindow(session.partsLists(), panelPartsList);
    partsListLayout->addWidget(partsListWindow);
    // The vertical splitter puts the list area above the parts-list window, and stretch goes to
    // the list area so the parts list keeps its height.
    splitterPartsList = splitter("SplitterPartsList", Qt::Vertical);
    splitterPartsList->addWidget(listArea);
    splitterPartsList->addWidget(panelPartsList);
    splitterPartsList->setStretchFactor(0, 1);

    // The outer vertical splitter puts the search input, detail and multi-selection panels above
    // the lists, and all extra height goes to the lower part.
    splitterTop = splitter("SplitterTop", Qt::Vertical);
    splitterTop->addWidget(panelSubTop);
    splitterTop->addWidget(splitterPartsList);
    splitterTop->setStretchFactor(1, 1);
    layout->addWidget(splitterTop);
    return client;
}
