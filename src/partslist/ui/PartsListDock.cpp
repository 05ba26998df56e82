/*
 * Connects the parts-list window to the main window. It builds the actions and menus that add
 * search results to a list, empty a list or show it, and keeps their captions in step with the
 * lists' names. It also fills the window's callback hooks (lookups, basket, downloads, delivery
 * dates, handovers) with closures over the session. Autosave only answers edits once restore has
 * loaded the lists and set m_restored. From then on each listEdited records its list number and
 * restarts a single-shot timer that writes just those lists, while save writes everything and
 * drops the pending batch. Placement either puts the window into the main window's panel or makes
 * it a top-level window that snapWindow keeps beside the main frame.
 */
#include "PartsListDock.h"

#include "desktop/ExternalTools.h"
#include "desktop/TextLines.h"
#include "partslist/ui/PartsListHandovers.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/BasketPage.h"
#include "product/ConfigurationService.h"
#include "product/ProductDetails.h"
#include "product/WebLinks.h"
#include "product/ui/DeliveryDateButton.h"
#include "product/ui/DetailController.h"
#include "product/ui/EplanCredentialsDialog.h"
#include "product/ui/ProductActions.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "userdata/UserData.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "widgets/FlowToolBar.h"
#include "widgets/FramePlacement.h"
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cstdio>
#include <utility>

// The entries are built first. The autosave handler checks m_restored, so edits signalled before
// restore has run are never queued.
PartsListDock::PartsListDock(Session &session, SearchController &search, DetailController &detail,
                             CustomerKeyPanel &keys, const Widgets &widgets, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_search(search)
    , m_detail(detail)
    , m_keys(keys)
    , m_widgets(widgets)
    , m_window(widgets.lists)
{
    // findChild yields null when the main window has no such action; context checks the pointer
    // before reading its text.
    m_appButton = widgets.window->findChild<QAction *>(QStringLiteral("BtnAppvale"));
    // The actions stay the main window's: its text bindings and the detail view's states find them there.
    m_addSelected = new QAction(QStringLiteral("BtnAddToPartsListMulti"), widgets.window);
    m_addSelected->setObjectName(QStringLiteral("BtnAddToPartsListMulti"));
    // The current list number is read when the action fires, not here, so it follows later changes
    // of the current list.
    connect(m_addSelected, &QAction::triggered, this, [this] { addSelectedResults(m_session.partsLists().currentNumber()); });
    buildEntries();

    // Lists are otherwise written only at the close: a crash or a power cut would take every change since the start.
    m_autosave = new QTimer(this);
    m_autosave->setSingleShot(true);
    m_autosave->setInterval(AutosaveDelayMs);
    // Each edit restarts the timer, so a burst of edits gives one write. For example, edits at 0 s
    // and 1.5 s are written at about 3.5 s. A list edited twice is queued once.
    connect(m_window, &PartsListWindow::listEdited, this, [this](int number) {
        if (!m_restored)
            return;
        if (!m_edited.contains(number))
            m_edited << number;
        m_autosave->start();
    });
    connect(m_autosave, &QTimer::timeout, this, [this] {
        // std::exchange hands over the collected numbers and leaves m_edited empty, so edits after
        // this write start a new batch.
        PartsListStorage::saveLists(m_session.settings(), m_session.partsLists(), std::exchange(m_edited, {}));
    });
}

// Makes the add button with its own context menu, the result list's popup with one add and one
// empty entry per list, and the show menu. It then connects the window's signals and installs the
// window's callbacks.
void PartsListDock::buildEntries()
{
    PartsListWindow *window = m_window;
    PartsLists &lists = m_session.partsLists();
    QWidget *owner = m_widgets.window;
    m_add = new QAction(QStringLiteral("BtnAddToPartsList"), owner);
    m_add->setObjectName(QStringLiteral("BtnAddToPartsList"));
    connect(m_add, &QAction::triggered, this, [this, &lists] { addSelectedResults(lists.currentNumber()); });
    // When the tool bar gives no button, m_clearCurrent stays null; refreshEntries and
    // clearCurrentList check for that.
    if (QToolButton *button = m_widgets.toolBar->addAction(m_add)) {
        // Its own menu empties the current list, without asking.
        auto *menu = new QMenu(button);
        m_clearCurrent = menu->addAction(QString());
        m_clearCurrent->setObjectName(QStringLiteral("DelAllCurrentPL"));
        connect(m_clearCurrent, &QAction::triggered, this, [window, &lists] { window->clearList(lists.currentNumber()); });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is parented to the button, and the click position is mapped to screen
        // coordinates for popup.
        connect(button, &QWidget::customContextMenuRequested, menu,
                [menu, button](const QPoint &at) { menu->popup(button->mapToGlobal(at)); });
    }

    // The result list's menu adds to any list or empties it.
    QTreeView *productList = m_widgets.productList;
    auto *listMenu = new QMenu(productList);
    listMenu->setObjectName(QStringLiteral("PopupMenuProductList"));
    QMenu *addTo = listMenu->addMenu(QStringLiteral("Add to"));
    QMenu *clearAll = listMenu->addMenu(QStringLiteral("Delete all"));
    m_showMenu = new QMenu(owner);
    m_showMenu->setObjectName(QStringLiteral("PopupMenuShowPartslist"));
    m_widgets.partsListMenu->addMenu(m_showMenu);
    // The show action's tool button drops down the same menu that the parts-list menu carries.
    qobject_cast<QToolButton *>(m_widgets.showBar->widgetForAction(m_widgets.showAction))->setMenu(m_showMenu);
    // For list n, the loop makes three actions named, for n = 2, "DMAdd2Partslist2", "DelAllPL2"
    // and "PL2". They are stored at index n - 1 in the order add to, empty, show, so
    // refreshEntries can rename all three together.
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QAction *to = addTo->addAction(Mnemonics::escaped(lists.caption(n)));
        to->setObjectName(QStringLiteral("DMAdd2Partslist%1").arg(n));
        connect(to, &QAction::triggered, this, [this, n] { addSelectedResults(n); });
        QAction *clear = clearAll->addAction(Mnemonics::escaped(lists.caption(n)));
        clear->setObjectName(QStringLiteral("DelAllPL%1").arg(n));
        connect(clear, &QAction::triggered, this, [window, n] { window->clearList(n); });
        QAction *pl = m_showMenu->addAction(Mnemonics::escaped(lists.caption(n)));
        pl->setObjectName(QStringLiteral("PL%1").arg(n));
        connect(pl, &QAction::triggered, this, [window, n] { window->setCurrent(n); });
        m_listEntries[size_t(n - 1)] = {to, clear, pl};
    }
    productList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(productList, &QWidget::customContextMenuRequested, listMenu,
            [productList, listMenu](const QPoint &at) { listMenu->popup(productList->viewport()->mapToGlobal(at)); });

    // With the integrated placement the window lives in the panel and the button does nothing.
    // Otherwise it toggles the free window, raises it when shown and updates the tooltip's show or
    // hide text.
    connect(m_widgets.showAction, &QAction::triggered, this, [this] {
        if (m_session.options().partsListPlacement == PartsListPlacement::Integrated)
            return;
        m_window->setVisible(!m_window->isVisible());
        if (m_window->isVisible())
            m_window->raise();
        refreshEntries();
    });
    connect(window, &PartsListWindow::hidden, this, &PartsListDock::refreshEntries);
    connect(window, &PartsListWindow::geometrySettled, this, &PartsListDock::snapWindow);
    connect(window, &PartsListWindow::captionsChanged, this, &PartsListDock::refreshEntries);
    connect(window, &PartsListWindow::lineChosen, this, &PartsListDock::showLine);
    connect(window, &PartsListWindow::placementChosen, this,
            [this](PartsListPlacement placement) { applyPlacement(placement); });
    window->addInfo = [this](const QString &partNo, int k) { return m_session.addInfoFor(partNo, k); };
    // Baskets go to the ordering platform only outside the public shop.
    window->basketToOrderingPlatform = [this] { return !m_session.publicShop(); };
    window->openBasket = [this](const std::vector<PartsListLine> &lines, const QString &caption, bool roundUp) {
        const Session &s = m_session;
        const bool publicShop = s.publicShop();
        const BasketPageTexts texts = BasketPage::texts([&s](int line) { return s.text(line); }, publicShop);
        m_detail.actions().openBasketPage(
            BasketPage::partsListPage(lines, caption, roundUp, texts, s.linkBases(), publicShop));
    };
    window->webClient = &m_session.webClient();
    window->temporaryFolder = m_session.folders().tempFolder;
    // Builds a fresh set of sources at each call, so settings changed since the last download are
    // taken up.
    window->massDownloadSources = [this] {
        const Session &s = m_session;
        MassDownload::Sources sources;
        sources.linkLanguage = s.linkBases().linkLanguage;
        sources.siteBase = s.linkBases().siteBase;
        sources.dataSheetPackage = s.localPackages().dataSheetPackage;
        // Without local pictures, the picture package is left at its default.
        if (s.localPackages().localPictures)
            sources.picturePackage = s.localPackages().picturePackage;
        sources.dataSheetAddress = [&s](const QString &partNo, const QString &id1) {
            ProductLinkInput product;
            product.partNo = partNo;
            product.editId1 = id1;
            return WebLinks(s.linkBases()).dataSheetFor(product, true, true);
        };
        sources.reliabilityAddress = [&s](const QString &partNo, const QString &id1) {
            // The part number counts as listed when it appears in the catalogue's reliability
            // data-sheet table.
            const bool listed = s.catalogue().table(Catalogue::Table::RelDataSheet).indexOf(partNo) >= 0;
            QString reference;
            // Only the configured reliability part number needs a reference. It comes from the
            // record found by the ID1 code, and stays empty when no record is found.
            if (partNo == WebLinks::kConfiguredReliabilityPartNo) {
                const ProductRecord *record = reliabilityReference(s.resultList(), s.catalogue(), id1);
                reference = record ? record->partNo : QString();
            }
            return WebLinks(s.linkBases()).reliabilityDataSheet(partNo, listed, reference, true);
        };
        sources.photoId = [&s](const QString &partNo) { return s.resultList().getPICForPartNo(partNo); };
        sources.pictureId = [&s](const QString &partNo) { return s.resultList().getSIGForPartNo(partNo); };
        sources.symbolId = [&s](const QString &partNo) { return s.resultList().getSYMForPartNo(partNo); };
        return sources;
    };
    // No catalogue row for the key gives nullopt and the old line stays. Otherwise the new line is
    // built from the old one with the search fields as they are now.
    window->lookUp = [this](const QString &key, const PartsListLine &old) -> std::optional<PartsListLine> {
        const ProductRecord *record = LineBuilder::findCatalogueRow(m_session.resultList(), key);
        if (!record)
            return std::nullopt;
        return LineBuilder::lookedUpLine(old, *record, context());
    };
}

// Renames every per-list action to its list's caption, and names the show action after the current
// list. It points both add actions at the current list by name and sets the empty entry's text.
void PartsListDock::refreshEntries()
{
    const Session &s = m_session;
    const PartsLists &lists = s.partsLists();
    for (int n = 1; n <= PartsLists::Count; ++n) {
        for (QAction *entry : m_listEntries[size_t(n - 1)])
            entry->setText(Mnemonics::escaped(lists.caption(n)));
    }
    const QString current = Mnemonics::escaped(lists.caption(lists.currentNumber()));
    QAction *show = m_widgets.showAction;
    show->setText(current);
    m_showMenu->setTitle(lists.label());
    const bool shown = m_window->isVisible();
    const QString hint = s.text(shown ? TextLine::HidePartsList : TextLine::ShowPartsList);
    // When the session has no text for the hint, an English fallback is used.
    show->setToolTip(!hint.isEmpty() ? hint : shown ? QStringLiteral("Hide parts list") : QStringLiteral("Show parts list"));
    for (QAction *add : {m_add, m_addSelected}) {
        add->setText(Mnemonics::escaped(lists.current().name));
        add->setToolTip(s.text(TextLine::AddToPartsList) + QStringLiteral(": ") + lists.current().name);
    }
    // Null when the tool bar gave no button for the add action.
    if (m_clearCurrent)
        m_clearCurrent->setText(s.text(TextLine::DeleteAllEntries) + QStringLiteral(" > ") + current);
}

// New lines are numbered after the list's existing ones: a list with 4 lines gets its first new
// line as number 5. The wait cursor covers the search and the addition.
void PartsListDock::addSelectedResults(int number)
{
    const Session &s = m_session;
    const LineBuilder::AddContext c = context();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int first = int(s.partsLists().list(number).lines.size()) + 1;
    QList<const ProductRecord *> selected;
    // Child rows are no part of the list's own selection, yet an accessory is added like any product.
    if (!s.resultList().selection().empty() || m_widgets.productList->selectionModel()->hasSelection())
        selected = m_search.selectedRecords(SearchController::Order::Shown);
    m_window->addLines(number, LineBuilder::selectedResults(selected, c, first));
    QApplication::restoreOverrideCursor();
    // Selecting the ID1 text lets the next typed code replace it.
    m_widgets.editId1->selectAll();
}

// Fires the menu action so the same handler runs. It does nothing when no add button was made.
void PartsListDock::clearCurrentList()
{
    if (m_clearCurrent)
        m_clearCurrent->trigger();
}

// Snapshots the search fields, the app button, the delivery caption and the user data for one
// addition. The closures hold pointers into the session's user files and key file.
LineBuilder::AddContext PartsListDock::context() const
{
    const Session &s = m_session;
    LineBuilder::AddContext c;
    c.editId1 = m_widgets.editId1->text();
    c.editId2 = m_widgets.editId2->text();
    c.editX = m_widgets.editX->text();
    c.quantity = m_widgets.quantity->text();
    // The app button's text is only taken while the button is visible.
    if (m_appButton && m_appButton->isVisible())
        c.appButton = m_appButton->text();
    // Once useDeliveryDates has run, the caption comes from the button; before that it comes from
    // the product details.
    c.deliveryCaption = m_deliveryDates ? m_deliveryDates->caption() : m_detail.details().deliveryDateCaption;
    const UserData::Files &files = s.userData();
    for (size_t k = 0; k < c.addInfoLoaded.size(); ++k)
        c.addInfoLoaded[k] = files.information[k].has_value();
    if (files.products) {
        c.userProductsWithheld = files.products->encrypted;
        const auto *products = &*files.products;
        c.userFileColour = [products](const ProductRecord &record) {
            // sourceNo - 8999, bounded to 1..10, picks one of ten groups. For example, 9001 gives
            // 2 and so groups[1]; anything up to 9000 gives groups[0], and anything from 9009 up
            // gives groups[9].
            const QColor colour = products->groups[size_t(qBound(1, record.sourceNo() - 8999, 10) - 1)].colourBack;
            // Packs the colour with red in the low byte and blue in the high byte: pure red gives
            // 0x0000FF.
            return BgrColour(colour.red() | colour.green() << 8 | colour.blue() << 16);
        };
    }
    if (const UserData::SearchKeyFile *keys = m_keys.keys()) {
        c.customerKeysShown = true;
        c.customerNumberAsPartNo = keys->showFastType;
        c.customerKeyColour = BgrColour(keys->backColour.red() | keys->backColour.green() << 8 | keys->backColour.blue() << 16);
        // The first key of each type text, found once per addition rather than by a walk for every row.
        auto byTypeText = std::make_shared<QHash<QString, int>>();
        c.keyForTypeCode = [keys, byTypeText](const QString &typeCode) -> std::optional<LineBuilder::CustomerKey> {
            // The map is filled on the first call. The walk runs backwards so an earlier index
            // overwrites a later one with the same type text: with entries 2 and 5 alike, 5 is
            // inserted and then replaced by 2. The shared_ptr lets copies of this closure share
            // the map.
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
        c.chosenCustomerKey = m_keys.shownCustomerNo();
        // Goes through the keys carrying the record's part number and returns the first whose type
        // text is empty, whose record is neither kind F nor X, or whose joined text equals the
        // type code. Fields "A" and "B" join as "A | B". It returns an empty string when no key
        // fits.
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

// KeepFocus puts the focus back on its destruction, so on every return path. It only does so when
// the focused widget lay inside the parts-list window and the focus has moved; QPointer guards
// against either widget having been deleted.
void PartsListDock::showLine(const PartsListLine &line)
{
    // Showing the product selects it in the result list, which takes the focus; the user goes on in the parts list.
    struct KeepFocus
    {
        QPointer<QWidget> focused = QApplication::focusWidget();
        QPointer<PartsListWindow> window;
        ~KeepFocus()
        {
            if (focused && window && window->isAncestorOf(focused) && QApplication::focusWidget() != focused)
                focused->setFocus(Qt::OtherFocusReason);
        }
    } keepFocus{QApplication::focusWidget(), m_window};
    const QString id1 = line[PartsListLine::Id1];
    const QString id2 = line[PartsListLine::Id2];
    // A configured product written down by its app code: the code goes on the app button, the part number is searched.
    static const QRegularExpression appCode(QStringLiteral("^[Cc][0-9]+(-[1-4])?$"));
    if (id2.isEmpty() && appCode.match(id1).hasMatch() && !line[PartsListLine::PartNo].isEmpty()) {
        m_detail.showAppCode(id1, line[PartsListLine::PartNo]);
        m_widgets.editId1->setText(line[PartsListLine::PartNo]);
        m_search.runSearch();
        return;
    }
    // Codes first, then the type code: the line's product, however it was written down.
    bool found = false;
    // Tries the code (ID1 "A" with ID2 "B" gives "A|B"), then the type, then the part number.
    // Empty keys are skipped and the first successful selection wins.
    for (const QString &key : {id2.isEmpty() ? id1 : id1 + u'|' + id2, line[PartsListLine::Type], line[PartsListLine::PartNo]}) {
        if (!key.isEmpty() && m_search.selectProduct(key, true, true)) {
            found = true;
            break;
        }
    }
    // When nothing could be selected, the search fields and details stay as they were.
    if (!found)
        return;
    m_widgets.editX->setText(line[PartsListLine::Stroke]);
    m_widgets.editId1->setText(id1);
    m_widgets.editId2->setText(id2);
    m_detail.showProductDetails(false);
}

// Stores the choice in the options. The integrated placement moves the window into the panel
// layout and shows both. Any other placement makes the window top-level, remaking it only when
// needed.
void PartsListDock::applyPlacement(PartsListPlacement placement)
{
    m_session.options().partsListPlacement = placement;
    const bool integrated = placement == PartsListPlacement::Integrated;
    QWidget *panel = m_widgets.panel;
    if (integrated) {
        m_window->setParent(panel);
        panel->layout()->addWidget(m_window);
        m_window->show();
        panel->show();
    } else {
        // Read before setParent, which hides a widget whose parent changes and leaves its position
        // to the new parent.
        const bool shown = m_window->isVisible();
        const bool wasWindow = m_window->isWindow();
        const QPoint frameCorner = m_window->pos();
        const QSize size = m_window->size();
        // Stay on top as chosen, also before the main window has taken the choice at the start.
        const Qt::WindowFlags flags = Qt::Window | (m_session.options().stayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget);
        // Taken out of the panel, or its flags changed: a new window, hidden, which is placed again.
        const bool remade = !wasWindow
            || (m_window->windowFlags() & (Qt::Window | Qt::WindowStaysOnTopHint)) != flags;
        if (remade) {
            m_window->setParent(m_widgets.window, flags);
            m_window->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
        }
        panel->hide();
        // The stored size and place are the start's; a window already out keeps what the user made of it.
        // Compositors on Wayland place windows themselves: the size stays, the place is theirs.
        const PartsListWindowState &state = m_session.partsListWindow();
        // Only a window coming out of the panel takes the stored size, fitted by FramePlacement.
        if (!wasWindow)
            m_window->resize(FramePlacement::fittingSize(*m_window, {state.width, state.height}));
        m_window->setVisible(shown);
        // Once shown, a frame position is the window manager's to honour.
        if (wasWindow && remade)
            FramePlacement::place(*m_window, frameCorner, size);
        else if (!wasWindow && placement == PartsListPlacement::None && state.left && state.top)
            FramePlacement::place(*m_window, {*state.left, *state.top}, {state.width, state.height});
        snapWindow();
    }
    // The show bar only makes sense for a free window.
    m_widgets.showBar->setVisible(!integrated);
    refreshEntries();
}

// Left puts the window's frame against the main frame's left edge at the same top. Right puts it
// at the main frame's right edge and keeps its own y. Top goes above with the same left, and
// Bottom goes below keeping its own x. For example, a main frame at x 100 with width 800 gives x
// 900 for Right. The move is skipped when the window is already there.
void PartsListDock::snapWindow()
{
    if (!m_window->isWindow() || !m_window->isVisible())
        return;
    // Frame rectangles: the window managers' borders belong to the windows on X11.
    const QRect main = m_widgets.window->frameGeometry();
    const QSize size = m_window->frameGeometry().size();
    const QPoint at = m_window->frameGeometry().topLeft();
    QPoint to = at;
    switch (m_session.options().partsListPlacement) {
    case PartsListPlacement::Left: to = {main.left() - size.width(), main.top()}; break;
    case PartsListPlacement::Right: to = {main.left() + main.width(), at.y()}; break;
    case PartsListPlacement::Top: to = {main.left(), main.top() - size.height()}; break;
    case PartsListPlacement::Bottom: to = {at.x(), main.top() + main.height()}; break;
    case PartsListPlacement::Integrated:
    case PartsListPlacement::None: break;
    }
    if (to != at)
        m_window->move(to);
}

// Label and default names are set before loading, so lists missing from the store keep their
// default names. Autosave is enabled only at the end.
QStringList PartsListDock::restore()
{
    Session &s = m_session;
    s.partsLists().setLabel(s.text(TextLine::PartsList));
    for (int n = 1; n <= PartsLists::Count; ++n)
        s.partsLists().list(n).name = s.partsLists().defaultName(n);
    const QStringList problems = s.loadPartsLists();
    refreshTexts();
    for (int n = 1; n <= PartsLists::Count; ++n) {
        const PartsLists::List &list = s.partsLists().list(n);
        QTableView *table = m_window->table(n);
        // Columns 0 to 19 are the line columns and column 20 is the line-number column. This
        // matches the 21 titles refreshTexts sets.
        for (int column = 0; column < 20; ++column)
            table->setColumnWidth(column, list.widths[size_t(column)]);
        table->setColumnWidth(20, list.lineNoWidth);
    }
    m_window->setCurrent(s.partsLists().currentNumber());
    m_window->profileFolder = s.folders().profileFolder;
    // An action counts as shown only when the main window has it under that name and it is
    // visible.
    const auto shown = [this](const char *name) {
        const QAction *action = m_widgets.window->findChild<QAction *>(QString::fromLatin1(name));
        return action && action->isVisible();
    };
    PartsListWindow::ToolVisibility tools;
    tools.internalMode = s.internalMode();
    tools.basket = s.basketShown();
    tools.draftix = shown("ButtonAdd2DraftixMulti");
    tools.cadBasket = shown("BtnCADMulti");
    tools.cadCompare = shown("BtnCADCompare");
    // Before handOverTools has run, these three entries keep their defaults.
    if (m_tools) {
        tools.cadBasketEntry = m_tools->cadMultiMenuShown();
        tools.eplan = m_tools->eplanShown();
        tools.draftixEditions = m_tools->draftixEditionMenuShown();
    }
    m_window->setToolVisibility(tools);
    const Catalogue *catalogue = &s.catalogue();
    m_window->idCodeToolListed = [catalogue](const QString &partNo) {
        return !partNo.isEmpty() && catalogue->table(Catalogue::Table::PartNoIDCodeTool).indexOf(partNo) >= 0;
    };
    // Each zoom step gives the tables the product tree's font again.
    connect(m_widgets.zoom, &QSlider::valueChanged, m_window,
            [this] { m_window->setTableFont(m_widgets.productTree->font()); });
    const PartsListPlacement placement = s.options().partsListPlacement;
    // The integrated placement always shows the window; otherwise the stored shown flag decides.
    m_window->setVisible(s.partsListWindow().shown || placement == PartsListPlacement::Integrated);
    applyPlacement(placement);
    m_restored = true;
    return problems;
}

// The closures hold a reference to the button, so it has to outlive the window's use of them. From
// now on context takes the button's caption.
void PartsListDock::useDeliveryDates(DeliveryDateButton &dates)
{
    m_deliveryDates = &dates;
    PartsListWindow &lists = *m_window;
    lists.deliveryDate = [&dates](const PartsListLine &line, bool noSap) {
        return dates.queryLine(line.quantity, line[PartsListLine::PartNo], line[PartsListLine::Id1],
                               line[PartsListLine::Id2], noSap);
    };
    lists.cancelDeliveryDate = [&dates] { dates.cancelLineQuery(); };
    lists.countryFieldShown = [&dates] { return dates.countryFieldShown(); };
    // Wider while the customer box shows: its dates carry prices.
    lists.deliveryColumnWidth = [this, &dates] {
        // With a zoom value of 10, the column is 150 wide while the customer box shows and 90
        // otherwise.
        return m_widgets.zoom->value() * (dates.customersShown() ? 15 : 9);
    };
    // Each product shown updates the tooltip of the list's delivery-date action, when the window
    // has one.
    connect(&m_detail, &DetailController::productShown, this, [this] {
        if (auto *run = m_window->findChild<QAction *>(QStringLiteral("ButtonDeliveryDatePartsList")))
            run->setToolTip(m_detail.details().deliveryDateCaption);
    });
}

// Keeps the tools for the tool visibility in restore, and gives the handovers their catalogue
// lookups, the configuration query and the EPLAN login.
void PartsListDock::handOverTools(ExternalTools &tools, Launcher &launcher)
{
    m_tools = &tools;
    PartsListHandovers &handovers = m_window->handovers();
    handovers.tools = &tools;
    handovers.launcher = &launcher;
    handovers.findCatalogueRow = [this](const QString &partNo) {
        return LineBuilder::findCatalogueRow(m_session.resultList(), partNo);
    };
    handovers.kindOf = [this](const QString &partNo) {
        const ProductRecord *row = LineBuilder::findCatalogueRow(m_session.resultList(), partNo);
        return row ? row->kind : QString();
    };
    handovers.askConfiguration = [this](const QString &id1, const QString &id2, const QString &partNo) {
        return ConfigurationService::ask(m_session.webClient(), m_session.linkBases().siteBase, id1, id2, partNo);
    };
    handovers.askEplanCredentials = [this]() -> std::optional<std::pair<QString, QString>> {
        const std::optional<EplanCredentialsDialog::Credentials> login = EplanCredentialsDialog::ask(m_session, m_window);
        // A cancelled login dialog gives nullopt.
        if (!login)
            return std::nullopt;
        return std::pair{login->user, login->password};
    };
}

void PartsListDock::refreshTexts()
{
    Session &s = m_session;
    s.partsLists().setLabel(s.text(TextLine::PartsList));
    // Thirteen named titles, then AddInfo3 to AddInfo9, then "#": 21 titles, one per column index
    // 0 to 20.
    QStringList titles{s.text(TextLine::Quantity),        s.text(TextLine::PartNoColumn), s.text(TextLine::TypeColumn),
                       s.text(TextLine::DescriptionColumn), QStringLiteral("ID1"),         QStringLiteral("ID2"),
                       s.text(TextLine::Length),           QStringLiteral("Remarks"),     s.text(TextLine::DeliveryTime),
                       QStringLiteral("AddInfo"),          QStringLiteral("AddInfo2"),    QStringLiteral("CustPartNo"),
                       s.text(TextLine::PackingUnitColumn)};
    for (int k = 3; k <= 9; ++k)
        titles << QStringLiteral("AddInfo%1").arg(k);
    titles << QStringLiteral("#");
    m_window->setTexts(s.partsLists().label(), titles);
    m_window->applyTexts([&s](int line) { return s.text(line); });
    // Runs last, so the menus take the label just set.
    refreshEntries();
}

bool PartsListDock::loadDropped(const QMimeData *data)
{
    return m_window->loadDropped(data);
}

// Files recognised as parts lists are loaded in one call. The rest are returned in their given
// order, and duplicates of a loaded file are dropped each time.
QStringList PartsListDock::openFiles(const QStringList &files)
{
    const QStringList lists = PartsListStorage::partsListFiles(files);
    if (!lists.isEmpty())
        m_window->loadFiles(lists);
    QStringList others;
    for (const QString &file : files) {
        if (!lists.contains(file))
            others << file;
    }
    return others;
}

void PartsListDock::save(SettingsStore &settings, bool ask)
{
    PartsListWindowState &state = m_session.partsListWindow();
    // Geometry is stored only for a free window; while it sits in the panel, the stored values
    // from before stay.
    if (m_window->isWindow()) {
        state.left = m_window->x();
        state.top = m_window->y();
        state.width = m_window->width();
        state.height = m_window->height();
    }
    state.shown = m_window->isVisible();
    // Large lists are kept whole; the user only hears that the next start will take longer.
    for (const QString &warning : PartsListStorage::largeListWarnings(m_session.partsLists())) {
        if (ask)
            QMessageBox::information(m_widgets.window, QStringLiteral("Please Note"), warning);
        else
            std::fprintf(stderr, "%s\n", qPrintable(QString(warning).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    }
    // The full write below covers every list, so a pending autosave and its queue are dropped.
    m_autosave->stop();
    m_edited.clear();
    PartsListStorage::save(settings, m_session.partsLists(), state);
}

void PartsListDock::commitEdits()
{
    // m_window is a QPointer and may already be gone.
    if (m_window)
        m_window->commitEdits();
}
