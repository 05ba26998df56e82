#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;
class QLineEdit;
class MultiSelectionPanel;
struct ProductRecord;
class QTreeView;
class QWidget;
class OnlineLookups;
class ProductListModel;
class Session;

// The search field and the result list working together: a search on every
// key release, the selection of the first matching row, and the reaction to
// rows the user selects in the list.
class SearchController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchController)

public:
    struct Widgets
    {
        QLineEdit *edit1 = nullptr;
        QLineEdit *edit2 = nullptr;
        QLineEdit *editX = nullptr;
        QTreeView *list = nullptr;
        QLabel *counter = nullptr;
        MultiSelectionPanel *multiSelection = nullptr;
        QLineEdit *quantity = nullptr; // Tab goes here from the search fields while the main tool bar shows
        QWidget *mainToolBar = nullptr;
    };

    // Ctrl+A over this many rows or more selects them but shows nothing of them.
    static constexpr int kSelectAllShownBelow = 10000;
    // An identification code typed key by key goes out once typing pauses this long.
    static constexpr std::chrono::milliseconds kTypingPause{300};

    SearchController(Session &session, const Widgets &widgets, QObject *parent = nullptr);

    ProductListModel *model() const { return m_model; }
    QTreeView *list() const { return m_widgets.list; }

    // After the result list was built; the product named stays focused.
    void listRebuilt(const QString &focusPartNo = {}, const QString &focusTypeCode = {});
    // After a language change: the descriptions, without rebuilding or reordering.
    void descriptionsChanged();

    // Classifies the text of the search field and selects what it names.
    void runSearch();
    // The online lookups under way, or null before the first.
    const OnlineLookups *onlineLookups() const { return m_lookups; }
    // An online lookup is waiting for typing to pause or for its answer.
    bool lookupPending() const;
    // Drops every lookup waiting or under way: the user chose something else.
    void dropPendingLookups();
    // Selects the first row the key names; true when a row was selected.
    bool selectProduct(const QString &key, bool fromOutside, bool keepEdit);
    // Selects the product shown when the program last closed, or the introductory one.
    void restoreLastProduct(const QString &partNo);
    // Another program's copy: the search text, then the copy's lines as an identification code, then a
    // product key or an order number online. `done` says whether a product was found, perhaps later.
    enum class ClipboardHit { None, Local, IdCode, ProductKey, OrderNumber };
    void searchCopiedText(const QString &searchText, const QString &lines, std::function<void(ClipboardHit)> done);
    // The selection in the list changed through the user.
    void productListClick();
    // Asks the online service which product an identification code names, as a search does.
    void lookUpIdCode(const QString &code) { lookUpIdentificationCode(code); }
    // Hides the multi-selection panel whatever is selected (a language change does).
    void leaveMultiSelection() { setMultiSelectionShown(false); }
    // The selected records in the order they were selected, or in the order the list
    // shows them; child rows included. With none selected, the focused one.
    enum class Order { Selection, Shown };
    QList<const ProductRecord *> selectedRecords(Order order = Order::Selection) const;

    // After the tree or a filter showed or hid rows: the list and its counter follow.
    void rowsFiltered();
    // The tree or a filter chose the rows: the focused row, or the first one shown, becomes the product shown.
    void showTreeSelection(bool setEdit);
    // Brings the first row shown into view.
    void scrollToFirstShown();

    bool searchOnEnterPending() const { return m_searchOnEnterPending; }
    void clearSearchOnEnter() { m_searchOnEnterPending = false; }

signals:
    // Return in a search field or the list that no waiting search takes.
    void returnPressed();
    // The focused row should be shown in the detail view.
    void showProductDetails(bool keepEdit);
    // A key was released in the length field.
    void lengthEdited();
    // A product-key lookup has ended; the view shows the product or the not-found state.
    void productKeyLookedUp(const QString &typed, bool found);
    // A configuration order number named a product: the app button takes the number.
    void orderNumberFound(const QString &orderNumber, const QString &partNo);
    // An online answer filled the search fields (both lines) for the product it selected.
    void searchFieldsAnswered();
    // Whether an online lookup is under way.
    void lookupBusy(bool busy);
    // The multi-selection panel takes the place of the detail view, or gives it back.
    void multiSelectionShown(bool shown);
    // A row was selected from the search field: the history waits for it to stay.
    void historyPending();
    // A search from the search field releases the core-range and filter-list buttons.
    void filterButtonsReleaseRequested();
    // A row was selected: the text filters go off and the customer-key filter is released.
    void textFiltersOffRequested();
    // Every row shows again: the tree no longer chooses them.
    void treeSelectionCleared();
    // A product was selected from outside: the tree opens at its group.
    void treeSyncRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchFieldKeyRelease(int key);
    void focusRow(int rowId);
    void updateCounter();
    void uppercaseSearchField(QLineEdit *edit, const QString &text);
    void selectAllRows();
    // Takes the list's selection over into the result list; the focused row stays when a child is current.
    void recordSelection();
    // A selection the program made leaves at most one row selected.
    void selectionChangedByProgram();
    void setMultiSelectionShown(bool shown);
    const ProductRecord &recordAt(const QModelIndex &index) const;

    void searchLocally(const QString &query);
    void lookUpProductKey(const QString &query);
    void lookUpOrderNumber(const QString &query);
    // Runs `after` when done, found or not.
    void lookUpIdentificationCode(const QString &code, std::function<void()> after = {});
    OnlineLookups &lookups();
    void clearSelection();

    // Steps that belong to other parts of the program.
    void releaseFilterButtons() { emit filterButtonsReleaseRequested(); }
    void switchOffTextFilters() { emit textFiltersOffRequested(); }
    void synchroniseTree() { emit treeSyncRequested(); }
    void markHistoryPending() { emit historyPending(); }

    Session &m_session;
    Widgets m_widgets;
    ProductListModel *m_model = nullptr;
    OnlineLookups *m_lookups = nullptr;
    QTimer m_typingPause;
    QString m_pausedIdCode; // sent when typing pauses
    bool m_searchOnEnterPending = false;
    bool m_selectingProgrammatically = false;
};
