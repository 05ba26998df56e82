/*
 * Drives the catalogue tree beside the result list. It builds the tree model from the session,
 * with colours from the user data, and turns the chosen node plus the filter bar's state into rows
 * shown or hidden in the result list. In the other direction, it opens the tree at the source node
 * of the list's current product, unless the tree itself picked the rows (m_treeSelection). While a
 * tree click reshapes the list, m_applying blocks that reverse sync so the two directions do not
 * set each other off. Clicks are taken on mouse and key release through an event filter.
 */
#include "ProductTreeController.h"

#include "FilterBar.h"
#include "ProductTreeDelegate.h"
#include "ProductListModel.h"
#include "SearchController.h"
#include "TreeColumnFitter.h"
#include "session/Session.h"
#include "userdata/UserData.h"
#include "widgets/BusyCursor.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeView>

ProductTreeController::ProductTreeController(Session &session, SearchController &search, const Widgets &widgets,
                                             QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_search(search)
    , m_widgets(widgets)
    , m_model(new ProductTreeModel(this))
{
    QTreeView *tree = m_widgets.tree;
    tree->setModel(m_model);
    tree->setItemDelegate(new ProductTreeDelegate(tree));
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    // Double-clicks do not toggle; the release filter below does the expanding on a caption click.
    tree->setExpandsOnDoubleClick(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    new TreeColumnFitter(tree);
    // The viewport gets the mouse releases, and the view itself gets the key releases.
    tree->viewport()->installEventFilter(this);
    tree->installEventFilter(this);

    connect(m_widgets.filters, &FilterBar::treeClickRequested, this, &ProductTreeController::productTreeClick);
    connect(m_widgets.filters, &FilterBar::filterTextChanged, this, &ProductTreeController::filterChange);
    if (m_widgets.customerKeyFilter)
        connect(m_widgets.customerKeyFilter, &QAbstractButton::clicked, this, [this] { productTreeClick(false); });

    connect(&m_search, &SearchController::filterButtonsReleaseRequested, m_widgets.filters, &FilterBar::releaseButtons);
    connect(&m_search, &SearchController::textFiltersOffRequested, this, [this] {
        m_widgets.filters->switchOffTextFilters();
        if (m_widgets.customerKeyFilter)
            m_widgets.customerKeyFilter->setChecked(false);
    });
    connect(&m_search, &SearchController::treeSelectionCleared, this, [this] { m_treeSelection = false; });
    connect(&m_search, &SearchController::treeSyncRequested, this, &ProductTreeController::syncTreeToProduct);
    connect(m_widgets.list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Skipped while productTreeClick is changing the list, since the list's current-row
        // changes would move the tree away from the node just clicked.
        if (!m_applying)
            syncTreeToProduct();
    });
}

void ProductTreeController::recaption()
{
    m_session.recaptionCatalogueTree();
    m_model->captionsChanged();
}

void ProductTreeController::applyLanguage()
{
    // Text number 243 of the interface texts; an empty text falls back to the English caption.
    constexpr int kFilterBy = 243;
    const QString filterBy = m_session.text(kFilterBy);
    const ProductListModel &model = *m_search.model();
    m_widgets.filters->setTexts(filterBy.isEmpty() ? QStringLiteral("Filter by") : filterBy,
                                model.headerData(ResultList::ColumnType, Qt::Horizontal).toString(),
                                model.headerData(ResultList::ColumnDescription, Qt::Horizontal).toString());
}

void ProductTreeController::build()
{
    Session &s = m_session;
    s.buildCatalogueTree();
    ProductTreeModel::Colours colours;
    // Without user product data, the group colours keep the defaults of ProductTreeModel::Colours;
    // the same holds for the keys and the additional nodes below.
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
    // Only filter lists that exist set colours, and slot k of the lists fills slot k of the
    // colours.
    for (size_t k = 0; k < lists.size(); ++k) {
        if (lists[k]) {
            colours.filterFont[k] = lists[k]->colour;
            colours.filterBack[k] = lists[k]->colourBack;
        }
    }
    m_model->setTree(&s.catalogueTree(), colours);
    m_widgets.filters->setLists(lists);
    std::array<FilterBar::InfoColumn, 9> columns;
    for (size_t k = 0; k < columns.size(); ++k) {
        // An information column without a file keeps a default InfoColumn.
        if (const auto &file = s.userData().information[k]) {
            columns[k].panelShown = file->filterPanelShown();
            columns[k].hints = file->filterHints();
        }
    }
    m_widgets.filters->setInfoColumns(columns);
}

void ProductTreeController::buildTree(qint32 node)
{
    build();
    // A node number missing from the rebuilt tree falls back to the products root.
    if (!focusNode(node))
        focusNode(CatalogueTree::kProducts);
    productTreeClick(false);
}

void ProductTreeController::buildTreeAtFocusedProduct()
{
    build();
    focusNode(CatalogueTree::kProducts);
    // Cleared so that syncTreeToProduct is not skipped and can open the tree at the focused
    // product.
    m_treeSelection = false;
    syncTreeToProduct();
    productTreeClick(false);
}

qint32 ProductTreeController::chosenNode() const
{
    const int index = m_model->nodeIndex(m_widgets.tree->currentIndex());
    // Returns -1 when nothing in the tree is current.
    return index < 0 ? -1 : m_session.catalogueTree().node(index).data.number;
}

void ProductTreeController::reapply()
{
    // With the products root chosen and no filter, the list already shows every row, so nothing
    // needs redoing.
    if (m_treeSelection || filterState().anyActive())
        productTreeClick(false);
}

FilterState ProductTreeController::filterState() const
{
    FilterState state = m_widgets.filters->state();
    // The customer key button counts only if it exists, would be visible within its window and is
    // checked. isVisibleTo keeps this true even while the window itself is hidden.
    state.customerKeys = m_widgets.customerKeyFilter && m_widgets.customerKeyFilter->isVisibleTo(m_widgets.customerKeyFilter->window())
        && m_widgets.customerKeyFilter->isChecked();
    return state;
}

bool ProductTreeController::focusNode(qint32 number)
{
    const QModelIndex index = m_model->indexOfNode(m_session.catalogueTree().find(number));
    if (!index.isValid())
        return false;
    m_widgets.tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

void ProductTreeController::productTreeClick(bool setEdit)
{
    const int node = m_model->nodeIndex(m_widgets.tree->currentIndex());
    if (node < 0)
        return;
    const CatalogueTree &tree = m_session.catalogueTree();
    ResultList &list = m_session.resultList();
    const std::function<bool(const ProductRecord &)> customerKey = UserData::customerKeyRule(m_session.userData());
    const RowFilter filter(filterState(), customerKey);
    // The list's own reaction to a new current row must not open the tree elsewhere meanwhile.
    const QScopedValueRollback applying(m_applying, true);
    const bool products = tree.node(node).data.number == CatalogueTree::kProducts;
    // Any node other than the products root means the tree decides the rows, which stops
    // syncTreeToProduct from moving it.
    m_treeSelection = !products;
    if (products && !filter.active() && list.visibleCount() == list.count()) {
        m_widgets.tree->collapseAll(); // every row shows already: nothing for the list to redo
        return;
    }
    // The list's rows are hidden or shown for this node and filter before the search side is told.
    tree.showRowsOf(node, list, filter, customerKey);
    m_search.rowsFiltered();
    if (products) {
        m_widgets.tree->collapseAll();
        // Under the products root only a filter changes which rows show, so only then does the
        // list scroll to the first shown row.
        if (filter.active())
            m_search.scrollToFirstShown();
        return;
    }
    if (list.count() > 0)
        m_search.showTreeSelection(setEdit);
}

void ProductTreeController::filterChange()
{
    const BusyCursor busy;
    productTreeClick(true);
    m_search.scrollToFirstShown();
}

void ProductTreeController::syncTreeToProduct()
{
    QTreeView *tree = m_widgets.tree;
    // A hidden tree, or one of zero width, is left alone.
    if (m_treeSelection || !tree->isVisible() || tree->width() == 0)
        return;
    const ResultList &list = m_session.resultList();
    // The view's current row: the list learns of a click only after the view moved its focus.
    const QModelIndex current = m_widgets.list->currentIndex();
    // Falls back to the list's focused row when the view has no current index.
    const int focused = current.isValid() ? m_search.model()->rowId(current) : list.focused();
    tree->collapseAll();
    if (focused < 0)
        return;
    const qint16 source = list.record(focused).sourceNo();
    // A product without a positive source number has no node to open.
    if (source <= 0)
        return;
    const QModelIndex index = m_model->indexOfNode(m_session.catalogueTree().find(source));
    if (!index.isValid())
        return;
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree->scrollTo(index); // opens its parents
}

bool ProductTreeController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a view being destroyed still sends its viewport events, and must not be asked anything.
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // Everything except mouse and key releases passes straight on.
    if (!release && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    QTreeView *tree = m_widgets.tree;
    if (release && watched == tree->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = tree->indexAt(mouse->position().toPoint());
        // Beside the caption (left of it, or right in a right-to-left window) is the
        // expand button: that only opens or closes.
        const QRect caption = index.isValid() ? tree->visualRect(index) : QRect();
        const int x = mouse->position().toPoint().x();
        // Only a left click inside the caption's own rectangle counts. A release on the
        // indentation with the expander, or outside any row, does nothing here.
        if (mouse->button() == Qt::LeftButton && index.isValid() && x >= caption.left() && x <= caption.right()) {
            // Queued so it runs after the view has handled this release and moved its current
            // index. If the click did not make this index current, or the row is gone, nothing
            // happens.
            QMetaObject::invokeMethod(
                this,
                [this, index = QPersistentModelIndex(index)] {
                    if (!index.isValid() || m_widgets.tree->currentIndex() != index)
                        return;
                    m_widgets.tree->setExpanded(index, !m_widgets.tree->isExpanded(index));
                    productTreeClick(true);
                },
                Qt::QueuedConnection);
        }
    } else if (!release && watched == tree) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            tree->expand(tree->currentIndex());
        // Any key release, arrows included, applies the current node; Return and Enter also expand
        // it first. The event still goes on to the view.
        productTreeClick(true);
    }
    return QObject::eventFilter(watched, event);
}
