/*
 * Ties the search fields, the result list view and the online lookups together. The view shows
 * ResultList through ProductListModel. Selections the user makes go through productListClick into
 * ResultList and the search fields; selections made here set m_selectingProgrammatically so the
 * view's signal does not feed back. Key releases in the search fields start runSearch, which tries
 * a product key, an order number, then a local match and a delayed identification code lookup.
 * Answers arrive in callbacks that fill the fields and emit signals. dropPendingLookups runs
 * before each new search or choice.
 */
#include "SearchController.h"

#include "MultiSelectionPanel.h"
#include "ProductListDelegate.h"
#include "ProductListModel.h"
#include "session/Session.h"
#include "search/MultiSelection.h"
#include "search/OnlineLookups.h"
#include "search/QueryText.h"
#include "catalogue/ProductRecord.h"
#include "widgets/FlowToolBar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr int kProductsWordLine = 119; // "products", after the count of selected rows
}

// The delegate is parented to the view and the model to this controller, so each lives as long as
// its owner.
SearchController::SearchController(Session &session, const Widgets &widgets, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_widgets(widgets)
    , m_model(new ProductListModel(session.resultList(), this))
{
    QTreeView *list = m_widgets.list;
    list->setModel(m_model);
    list->setItemDelegate(new ProductListDelegate(list));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(true);
    list->header()->setSectionsMovable(true);
    // Starts sorted by type, the same indicator listRebuilt sets after each build.
    list->header()->setSortIndicator(ResultList::ColumnType, Qt::AscendingOrder);
    for (int column = ResultList::ColumnFirstAddInfo; column < ResultList::ColumnCount; ++column)
        list->setColumnHidden(column, true);

    // Selection changes made in this class set m_selectingProgrammatically around the change, so
    // only the user's changes run productListClick.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_selectingProgrammatically)
            productListClick();
    });
    // Sorting keeps the selection; the focused row comes back into view.
    connect(list->header(), &QHeaderView::sectionClicked, this, [this] {
        m_widgets.list->scrollTo(m_widgets.list->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    for (QLineEdit *edit : {m_widgets.edit1, m_widgets.edit2}) {
        // textEdited fires only on user edits, not on setText, so the uppercase rewrite does not
        // start itself again.
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) { uppercaseSearchField(edit, text); });
        // What the user types replaces what an answer still on its way would write.
        connect(edit, &QLineEdit::textEdited, this, &SearchController::dropPendingLookups);
    }
    // One-shot: searchLocally restarts it on each search, so the identification code lookup goes
    // out only after typing pauses for kTypingPause.
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(kTypingPause);
    connect(&m_typingPause, &QTimer::timeout, this, [this] { lookUpIdentificationCode(m_pausedIdCode); });
    // The filter sees key and mouse events of both search fields, the list and the length field
    // before they do.
    for (QObject *watched : {static_cast<QObject *>(m_widgets.edit1), static_cast<QObject *>(m_widgets.edit2),
                             static_cast<QObject *>(list), static_cast<QObject *>(m_widgets.editX)})
        watched->installEventFilter(this);
}

// Reloads the view after a full rebuild and focuses the row with part number focusPartNo,
// preferring one whose type code matches too. With rows A (part 1, type X) and B (part 1, type Y),
// type Y focuses B; type Z focuses A, the first in list order.
void SearchController::listRebuilt(const QString &focusPartNo, const QString &focusTypeCode)
{
    m_model->reload();
    {
        // The build sorted the rows by type already.
        const QSignalBlocker blocker(m_widgets.list->header());
        m_widgets.list->header()->setSortIndicator(ResultList::ColumnType, Qt::AscendingOrder);
    }
    m_widgets.list->header()->viewport()->update();
    updateCounter();
    setMultiSelectionShown(false);
    if (focusPartNo.isEmpty())
        return;
    const ResultList &list = m_session.resultList();
    // Stays -1 when no row has the part number, and focusRow then does nothing.
    int found = -1;
    for (const int id : list.order()) {
        const ProductRecord &record = list.record(id);
        if (record.partNo != focusPartNo)
            continue;
        if (found < 0)
            found = id;
        if (record.typeCode == focusTypeCode) {
            found = id;
            break;
        }
    }
    focusRow(found);
}

// After the visible rows changed, makes the focused record the view's current row again if it is
// still visible.
void SearchController::rowsFiltered()
{
    m_model->reload();
    const ResultList &list = m_session.resultList();
    const int focused = list.focused();
    // Keeps the selection change below from running productListClick.
    m_selectingProgrammatically = true;
    if (focused >= 0 && list.row(focused).visible) {
        m_widgets.list->selectionModel()->setCurrentIndex(m_model->indexOfRow(focused),
                                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        // Without this the view would make its first row current when it next gets the
        // keyboard, and the tree would follow a row nobody chose.
        m_widgets.list->setCurrentIndex(QModelIndex());
    }
    m_selectingProgrammatically = false;
    updateCounter();
}

// Focuses the focused record if it is still visible, else the first visible row in list order.
// With nothing visible the selection is cleared and details are not shown. setEdit also writes
// that record's type code into the first field.
void SearchController::showTreeSelection(bool setEdit)
{
    ResultList &list = m_session.resultList();
    int focused = list.focused();
    if (focused < 0 || !list.row(focused).visible) {
        focused = -1;
        for (const int id : list.order()) {
            if (list.row(id).visible) {
                focused = id;
                break;
            }
        }
    }
    if (focused < 0) {
        clearSelection();
        return;
    }
    focusRow(focused);
    if (setEdit)
        m_widgets.edit1->setText(list.record(focused).typeCode);
    setMultiSelectionShown(false);
    emit showProductDetails(false);
}

void SearchController::scrollToFirstShown()
{
    // Row 0 under the root is the first shown row; an empty list gives an invalid index and no
    // scrolling.
    const QModelIndex first = m_model->index(0, 0);
    if (first.isValid())
        m_widgets.list->scrollTo(first, QAbstractItemView::PositionAtCenter);
}

void SearchController::descriptionsChanged()
{
    // One dataChanged over the description column of all top-level rows makes the view fetch the
    // texts again; an empty list emits nothing.
    const QModelIndex first = m_model->index(0, ResultList::ColumnDescription);
    const QModelIndex last = m_model->index(m_model->rowCount() - 1, ResultList::ColumnDescription);
    if (first.isValid())
        emit m_model->dataChanged(first, last, {Qt::DisplayRole});
}

void SearchController::uppercaseSearchField(QLineEdit *edit, const QString &text)
{
    const QString upper = text.toUpper();
    // Rewrites only when uppercasing changes something, and puts the cursor back where it was,
    // since setText moves it to the end.
    if (upper == text)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

// Events are handled per watched object: the list, the length field and the two search fields.
// Returning true keeps an event from its target.
bool SearchController::eventFilter(QObject *watched, QEvent *event)
{
    const bool searchField = watched == m_widgets.edit1 || watched == m_widgets.edit2;
    if (searchField && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A code is one word to the user, however many dashes it holds.
        static_cast<QLineEdit *>(watched)->selectAll();
        return true;
    }
    // Everything but key events goes on to the default handling.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress;

    if (watched == m_widgets.list) {
        if (press && key->key() == Qt::Key_Control)
            m_session.clipboardMarks().ignoreNextAfterCtrl(); // a copy from inside is no search
        // Handled here instead of by the view, so selectAllRows can skip building the panel's list
        // for a large selection.
        if (press && key->matches(QKeySequence::SelectAll)) {
            selectAllRows();
            return true;
        }
        // Tab leaves the list for the first search field, its text selected so typing replaces it.
        if (press && key->key() == Qt::Key_Tab) {
            m_widgets.edit1->setFocus();
            m_widgets.edit1->selectAll();
            return true;
        }
        // Return acts on release, once per press, since auto-repeated releases are skipped.
        if (!press && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            emit returnPressed();
            return true;
        }
        // Typing into the list starts a new search.
        const QString text = key->text();
        // Only printable ASCII without Ctrl or Alt, and only with one row selected; the character,
        // uppercased, replaces the first field's text with the cursor after it.
        if (press && text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && m_widgets.list->selectionModel()->selectedRows().size() == 1) {
            m_widgets.edit1->setFocus();
            m_widgets.edit1->setText(text.toUpper());
            m_widgets.edit1->setCursorPosition(1);
            return true;
        }
        // On release, Up and Down apply the row they moved to, as a click would.
        if (!press && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !key->isAutoRepeat())
            productListClick();
        return QObject::eventFilter(watched, event);
    }

    // In the length field only key releases act: Return runs the search, any other key reports an
    // edit.
    if (watched == m_widgets.editX) {
        if (press)
            return QObject::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runSearch();
            // Focus returns to the length field after the search, as long as the field is shown.
            if (m_widgets.editX->isVisible())
                m_widgets.editX->setFocus();
        } else {
            emit lengthEdited();
        }
        return QObject::eventFilter(watched, event);
    }

    // The search fields.
    if (press) {
        switch (key->key()) {
        case Qt::Key_Tab:
            // Tab goes to the quantity field only when it and the main toolbar exist and are
            // visible; otherwise it goes to the list.
            if (m_widgets.quantity && m_widgets.mainToolBar && m_widgets.mainToolBar->isVisible()
                && m_widgets.quantity->isVisible()) {
                m_widgets.quantity->setFocus(Qt::TabFocusReason);
                m_widgets.quantity->selectAll();
                return true;
            }
            m_widgets.list->setFocus();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            m_widgets.list->setFocus();
            return true;
        // Escape selects the field's text so the next key replaces it.
        case Qt::Key_Escape:
            static_cast<QLineEdit *>(watched)->selectAll();
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    // Auto-repeated releases are ignored, so holding a key searches once, when it is let go.
    if (!key->isAutoRepeat())
        searchFieldKeyRelease(key->key());
    return QObject::eventFilter(watched, event);
}

// On a key release in a search field, decides whether to search now, wait for Return or do
// nothing.
void SearchController::searchFieldKeyRelease(int key)
{
    switch (key) {
    case Qt::Key_Control:
        m_session.clipboardMarks().ignoreNextAfterCtrl();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Once the text has asked to wait for Return, Return runs the search; otherwise it goes on
        // as returnPressed.
        if (m_searchOnEnterPending)
            runSearch();
        else
            emit returnPressed();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
        // Navigation and modifier keys change no text, so they start no search.
        return;
    default:
        break;
    }
    // waitsForEnter judges the uppercased first field; when it says wait, the search is put off
    // until Return.
    if (QueryText::waitsForEnter(m_widgets.edit1->text().toUpper())) {
        m_searchOnEnterPending = true;
        return;
    }
    runSearch();
}

bool SearchController::lookupPending() const
{
    // True while the typing pause runs, or while OnlineLookups, once created, is busy.
    return m_typingPause.isActive() || (m_lookups && m_lookups->busy());
}

void SearchController::dropPendingLookups()
{
    m_typingPause.stop();
    // lookups() creates m_lookups on first use, so it may still be null here.
    if (m_lookups)
        m_lookups->cancel();
}

void SearchController::runSearch()
{
    // A new search supersedes the answers still awaited for an earlier one.
    dropPendingLookups();
    // Product key first, then order number, then a local search. The first two return once their
    // request is sent and finish in callbacks.
    const QString query = m_widgets.edit1->text();
    if (QueryText::isProductKey(query))
        return lookUpProductKey(query);
    if (QueryText::isOrderNumber(query))
        return lookUpOrderNumber(query);
    searchLocally(query);
}

void SearchController::searchLocally(const QString &query)
{
    // The query is tried as typed, then with separators stripped when matchcode is on.
    bool selected = selectProduct(query, false, false);
    if (!selected && m_session.matchcode())
        selected = selectProduct(QueryText::stripSeparators(query), false, false);
    if (!selected && m_session.liveIdSearch()) {
        QString code = query;
        // With the second field shown, its text joins the code after a tab.
        if (m_widgets.edit2->isVisible())
            code += u'\t' + m_widgets.edit2->text();
        // Only codes that may go out wait; the others end here as before.
        const ResourceTable &startCodes = m_session.catalogue().table(Catalogue::Table::LBStartIDCode);
        if (IdentificationCodes::mayLookUp(code, startCodes, m_session.onlineAtStart())) {
            // The latest code is kept, and the timeout looks up m_pausedIdCode, the last value
            // stored.
            m_pausedIdCode = code;
            m_typingPause.start();
        }
    }
    // Details are refreshed whether or not a lookup was started.
    emit showProductDetails(false);
}

// Created on first use and parented to this controller; its idle signal ends the busy state each
// lookup starts with lookupBusy(true).
OnlineLookups &SearchController::lookups()
{
    if (!m_lookups) {
        m_lookups = new OnlineLookups(m_session.webClient(), m_session.linkBases(), this);
        connect(m_lookups, &OnlineLookups::idle, this, [this] { emit lookupBusy(false); });
    }
    return *m_lookups;
}

// Clears the selection in ResultList and in the view, the latter without running productListClick.
void SearchController::clearSelection()
{
    m_session.resultList().clearSelection();
    m_selectingProgrammatically = true;
    m_widgets.list->selectionModel()->clear();
    m_selectingProgrammatically = false;
    selectionChangedByProgram();
}

void SearchController::selectionChangedByProgram()
{
    // What the user selected before is gone; the search fields keep what the user typed.
    setMultiSelectionShown(false);
}

void SearchController::setMultiSelectionShown(bool shown)
{
    MultiSelectionPanel *panel = m_widgets.multiSelection;
    // Returns when the panel is already in the wanted state, so multiSelectionShown is emitted
    // only on a change.
    if (panel->isHidden() != shown)
        return;
    panel->setVisible(shown);
    panel->toolBar()->setVisible(shown);
    emit multiSelectionShown(shown);
}

void SearchController::selectAllRows()
{
    // Selecting a whole catalogue is one step; listing it would not be.
    m_selectingProgrammatically = true;
    m_widgets.list->selectAll();
    m_selectingProgrammatically = false;
    // Below kSelectAllShownBelow rows the selection is handled as a click, which may list it in
    // the panel; at or above it, it is only stored in ResultList.
    if (m_widgets.list->selectionModel()->selectedRows().size() < kSelectAllShownBelow)
        productListClick();
    else
        recordSelection();
}

// An unknown key clears the selection. A known key fills both fields. An integer in the first
// field is selected locally; otherwise the pair goes to an identification code lookup. finish runs
// after either path.
void SearchController::lookUpProductKey(const QString &query)
{
    emit lookupBusy(true);
    lookups().productKey(query, [this, query](const IdentificationCodes::ProductKeyAnswer &answer) {
        if (!answer.known) {
            clearSelection();
            emit productKeyLookedUp(query, false);
            return;
        }
        m_widgets.edit1->setText(answer.editId1);
        m_widgets.edit2->setText(answer.editId2);
        if (!answer.editId2.isEmpty())
            emit searchFieldsAnswered();
        const auto finish = [this, query] {
            emit showProductDetails(false);
            emit productKeyLookedUp(query, true);
        };
        if (QueryText::isPlatformInteger(answer.editId1)) {
            selectProduct(answer.editId1, false, false);
            return finish();
        }
        QString code = answer.editId1;
        // Joined with a tab, as in searchLocally.
        if (!answer.editId2.isEmpty())
            code += u'\t' + answer.editId2;
        lookUpIdentificationCode(code, finish);
    });
}

void SearchController::lookUpOrderNumber(const QString &query)
{
    emit lookupBusy(true);
    lookups().orderNumber(query, [this, query](const QString &partNo) {
        // An empty part number means the order is unknown, and the query is searched locally
        // instead.
        if (partNo.isEmpty())
            return searchLocally(query);
        // The product is selected by the next search, as the field now names it.
        emit orderNumberFound(query, partNo);
        m_widgets.edit1->setText(partNo);
    });
}

// Tries copied text in a fixed order and reports to done the path that hit: a local match, then an
// identification code lookup of lines, then a product key, then an order number. Each online step
// is reached only when the step before found nothing.
void SearchController::searchCopiedText(const QString &searchText, const QString &lines,
                                        std::function<void(ClipboardHit)> done)
{
    // A newer copy drops the answers awaited for an older one: one lookup in flight at most.
    dropPendingLookups();
    const QString text = trimLeadingZeros(searchText);
    // fromOutside true: the list is not reset first, and a hit fills the fields and syncs the
    // tree.
    if (selectProduct(text, true, false))
        return done(ClipboardHit::Local);
    const auto afterIdCode = [this, text, done] {
        if (QueryText::isProductKey(text)) {
            m_widgets.edit1->setText(text);
            m_widgets.edit2->hide();
            lookUpProductKey(text);
            // ProductKey is reported while the key's answer is still on its way.
            return done(ClipboardHit::ProductKey);
        }
        if (!QueryText::isOrderNumber(text))
            return done(ClipboardHit::None);
        emit lookupBusy(true);
        lookups().orderNumber(text, [this, text, done](const QString &partNo) {
            if (partNo.isEmpty())
                return done(ClipboardHit::None);
            emit orderNumberFound(text, partNo);
            m_widgets.edit1->setText(partNo);
            // Unlike lookUpOrderNumber, the part number found here is selected at once.
            selectProduct(partNo, false, false);
            emit showProductDetails(false);
            done(ClipboardHit::OrderNumber);
        });
    };
    const ResourceTable &startCodes = m_session.catalogue().table(Catalogue::Table::LBStartIDCode);
    // A code that may not go out goes straight on to the product key and order number steps.
    if (!IdentificationCodes::mayLookUp(lines, startCodes, m_session.onlineAtStart()))
        return afterIdCode();
    emit lookupBusy(true);
    lookups().idCode(
        lines, QString(), [this](const QString &partNo) { return selectProduct(partNo, true, false); },
        [this, done, afterIdCode](const OnlineLookups::IdCodeResult &result) {
            if (!result.selected)
                return afterIdCode();
            m_widgets.edit1->setText(result.editId1);
            m_widgets.edit2->setText(result.editId2);
            m_widgets.editX->setText(result.editX);
            emit searchFieldsAnswered();
            done(ClipboardHit::IdCode);
        });
}

void SearchController::lookUpIdentificationCode(const QString &code, std::function<void()> after)
{
    const ResourceTable &startCodes = m_session.catalogue().table(Catalogue::Table::LBStartIDCode);
    // When the code may not go out, after still runs at once, so a caller's finishing step is not
    // lost.
    if (!IdentificationCodes::mayLookUp(code, startCodes, m_session.onlineAtStart())) {
        if (after)
            after();
        return;
    }
    emit lookupBusy(true);
    // The lambda lets OnlineLookups select a part number on the list and learn from selectProduct
    // whether a row matched.
    lookups().idCode(
        code, m_widgets.edit2->text(), [this](const QString &partNo) { return selectProduct(partNo, false, false); },
        [this, after = std::move(after)](const OnlineLookups::IdCodeResult &result) {
            if (result.selected) {
                m_widgets.edit1->setText(result.editId1);
                m_widgets.edit2->setText(result.editId2);
                m_widgets.editX->setText(result.editX);
                emit searchFieldsAnswered();
                emit showProductDetails(false);
            }
            if (after)
                after();
        });
}

// Finds key through the matcher and focuses its row. Typed searches (fromOutside false) reset
// first: filter buttons released, all rows shown, tree choice and selection cleared. Outside
// searches keep the list, set the fields from the match, show hidden rows only when needed and
// sync the tree. keepEdit keeps the user's fields except after a length match. Returns whether a
// row matched.
bool SearchController::selectProduct(const QString &key, bool fromOutside, bool keepEdit)
{
    ResultList &list = m_session.resultList();
    // An empty key returns before any reset happens.
    if (key.isEmpty())
        return false;
    if (!fromOutside) {
        releaseFilterButtons();
        if (list.visibleCount() != list.count()) {
            list.showAll();
            m_model->reload();
        }
        emit treeSelectionCleared();
        clearSelection();
        updateCounter();
    }

    const ProductMatcher::Match match = m_session.matcher().select(key, fromOutside, m_session.matchcode());
    if (!match) {
        // On a miss, an outside search that keeps the edit also clears the earlier selection;
        // other searches leave it.
        if (fromOutside && keepEdit)
            clearSelection();
        return false;
    }

    const ProductRecord &record = list.record(match.row);
    // The type code goes into the first field only for outside searches that do not keep the edit,
    // and not when a compact match already starts with it or a length match has written its own
    // text.
    bool setTypeCode = fromOutside && !keepEdit;
    if (fromOutside) {
        m_widgets.editX->clear();
        if (match.pass == ProductMatcher::Pass::PartNoExact && !keepEdit)
            m_widgets.edit2->clear();
        // A key whose uppercase already starts with the record's type code keeps the text as
        // given.
        if (match.pass == ProductMatcher::Pass::Compact && key.toUpper().startsWith(record.typeCode))
            setTypeCode = false;
        if (match.pass == ProductMatcher::Pass::Length) {
            m_widgets.editX->setText(match.length);
            m_widgets.edit1->setText(QueryText::insertLength(record.typeCode, match.length));
            setTypeCode = false;
            keepEdit = false;
        }
    }
    // A filtered-out row has no view index, so all rows are shown before focusRow.
    if (fromOutside && !list.row(match.row).visible) {
        list.showAll();
        m_model->reload();
    }
    focusRow(match.row);
    switchOffTextFilters();

    if (fromOutside) {
        if (setTypeCode)
            m_widgets.edit1->setText(record.typeCode);
        emit showProductDetails(keepEdit);
        // If any rows are still hidden here, all are shown, and the row is focused again, since
        // the reload resets the view.
        if (list.visibleCount() != list.count()) {
            list.showAll();
            m_model->reload();
            focusRow(match.row);
        }
        emit treeSelectionCleared();
        m_widgets.list->setFocus();
        synchroniseTree();
    } else {
        // Only typed searches reach markHistoryPending.
        markHistoryPending();
    }
    return true;
}

void SearchController::focusRow(int rowId)
{
    // Negative ids and rows with no index in the model are ignored.
    if (rowId < 0)
        return;
    ResultList &list = m_session.resultList();
    const QModelIndex index = m_model->indexOfRow(rowId);
    if (!index.isValid())
        return;
    // ResultList and the view both select only this row; the view's change does not run
    // productListClick.
    list.selectOnly(rowId);
    m_selectingProgrammatically = true;
    m_widgets.list->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selectingProgrammatically = false;
    selectionChangedByProgram();
    m_widgets.list->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void SearchController::updateCounter()
{
    const ResultList &list = m_session.resultList();
    // Shown as visible over total: 12/340 when the filters leave 12 of 340 rows.
    m_widgets.counter->setText(QStringLiteral("%1/%2").arg(list.visibleCount()).arg(list.count()));
}

const ProductRecord &SearchController::recordAt(const QModelIndex &index) const
{
    const ResultList &list = m_session.resultList();
    // For a child index, rowId names the row whose children hold it and index.row() picks the
    // child; a top-level index maps straight to its record.
    return m_model->isChild(index) ? list.row(m_model->rowId(index)).children[static_cast<size_t>(index.row())]
                                   : list.record(m_model->rowId(index));
}

// Copies the view's selection into ResultList. Only top-level rows count. The current top-level
// row becomes the focus; a current child row keeps the earlier focus, and no current row clears
// it.
void SearchController::recordSelection()
{
    ResultList &list = m_session.resultList();
    const QModelIndex current = m_widgets.list->selectionModel()->currentIndex();
    std::vector<int> ids;
    for (const QModelIndex &row : m_widgets.list->selectionModel()->selectedRows()) {
        if (!m_model->isChild(row))
            ids.push_back(m_model->rowId(row));
    }
    int focused = list.focused();
    if (!current.isValid())
        focused = -1;
    else if (!m_model->isChild(current))
        focused = m_model->rowId(current);
    list.setSelection(std::move(ids), focused);
}

QList<const ProductRecord *> SearchController::selectedRecords(Order order) const
{
    QList<const ProductRecord *> records;
    const QItemSelectionModel *selection = m_widgets.list->selectionModel();
    QModelIndexList rows = selection->selectedRows();
    // Sorting rows by their path of row numbers puts them in display order: path {1,5} comes
    // before {2,0}, which comes before {2,1}.
    if (order == Order::Shown) {
        // A row's place in the tree: its row numbers from the top level down.
        std::vector<std::pair<std::vector<int>, QModelIndex>> placed;
        placed.reserve(size_t(rows.size()));
        for (const QModelIndex &row : rows) {
            std::vector<int> place;
            for (QModelIndex at = row; at.isValid(); at = at.parent())
                place.insert(place.begin(), at.row());
            placed.emplace_back(std::move(place), row);
        }
        std::sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i] = placed[size_t(i)].second;
    }
    // With no selected rows, the focused record, if any, stands in for the selection.
    if (rows.isEmpty()) {
        const ResultList &list = m_session.resultList();
        if (list.focused() >= 0)
            records << &list.record(list.focused());
        return records;
    }
    for (const QModelIndex &row : rows)
        records << &recordAt(row);
    return records;
}

void SearchController::productListClick()
{
    // The user's choice wins over an answer still on its way.
    dropPendingLookups();
    // Stored before anything returns, so ResultList follows even a child or group row.
    recordSelection();
    const QModelIndex current = m_widgets.list->selectionModel()->currentIndex();
    if (!current.isValid())
        return;

    const QModelIndexList rows = m_widgets.list->selectionModel()->selectedRows();
    // Several rows: the panel lists at most kListedLines non-group rows as type, part number and
    // description but counts them all. If all selected rows are group rows, the panel stays
    // hidden.
    if (rows.size() > 1) {
        QStringList lines;
        int listed = 0;
        for (const QModelIndex &row : rows) {
            const ProductRecord &record = recordAt(row);
            if (record.isGroupRow)
                continue;
            if (listed < MultiSelectionPanel::kListedLines)
                lines << record.typeCode + u'\t' + record.partNo + u'\t' + record.description;
            ++listed;
        }
        if (listed > 0)
            m_widgets.multiSelection->showSelection(lines, listed, m_session.text(kProductsWordLine), int(rows.size()));
        setMultiSelectionShown(listed > 0);
        return;
    }

    setMultiSelectionShown(false);
    // Child rows show nothing of their own yet; the search stays as it is.
    if (m_model->isChild(current))
        return;
    const ProductRecord &record = recordAt(current);
    if (record.isGroupRow)
        return;
    // Both fields are cleared first, so a type code without a bar leaves the second field empty.
    m_widgets.edit1->clear();
    m_widgets.edit2->clear();
    // A type code holding " | " is split over both fields: "A | B" gives "A" and "B", the 3
    // skipping the separator.
    const qsizetype bar = record.typeCode.indexOf(QStringLiteral(" | "));
    if (bar >= 0) {
        m_widgets.edit1->setText(record.typeCode.left(bar));
        m_widgets.edit2->setText(record.typeCode.mid(bar + 3));
    } else {
        m_widgets.edit1->setText(record.typeCode);
    }
    emit showProductDetails(false);
}

// Selects partNo as an outside search that keeps the fields. When it is not found, selects a fixed
// default part number and writes a fixed code into the first field.
void SearchController::restoreLastProduct(const QString &partNo)
{
    static const QString kDefaultPartNo = QStringLiteral("8100554");
    // The selection empties the length field; a length restored with its product stays.
    const QString length = m_widgets.editX->text();
    if (selectProduct(partNo, true, true)) {
        const int focused = m_session.resultList().focused();
        // The saved length is written back only for a variable-length product.
        if (focused >= 0 && m_session.resultList().record(focused).isVariableLength())
            m_widgets.editX->setText(length);
        return;
    }
    selectProduct(kDefaultPartNo, true, true);
    m_widgets.edit1->setText(QStringLiteral("KGTZ-GF-10-10-P-A"));
}
