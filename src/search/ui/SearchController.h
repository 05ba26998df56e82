#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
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
        QWidget *multiSelectPanel = nullptr;
        QListWidget *multiSelectList = nullptr;
        QLabel *multiSelectLabel = nullptr;
    };

    static constexpr int kMultiSelectLines = 19;
    // An identification code typed key by key goes out once typing pauses this long.
    static constexpr std::chrono::milliseconds kTypingPause{300};

    SearchController(Session &session, const Widgets &widgets, QObject *parent = nullptr);

    ProductListModel *model() const { return m_model; }

    // After the result list was built.
    void listRebuilt();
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
    // The selection in the list changed through the user.
    void productListClick();

    bool searchOnEnterPending() const { return m_searchOnEnterPending; }
    void clearSearchOnEnter() { m_searchOnEnterPending = false; }

signals:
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchFieldKeyRelease(int key);
    void focusRow(int rowId);
    void updateCounter();
    void uppercaseSearchField(const QString &text);

    void searchLocally(const QString &query);
    void lookUpProductKey(const QString &query);
    void lookUpOrderNumber(const QString &query);
    // Runs `after` when done, found or not.
    void lookUpIdentificationCode(const QString &code, std::function<void()> after = {});
    OnlineLookups &lookups();
    void clearSelection();

    // Steps that belong to other parts of the program.
    void releaseFilterButtons() {}
    void switchOffTextFilters() {}
    void synchroniseTree() {}
    void markHistoryPending() {}
    // The tool-bar actions it enables arrive with the basket, drawing, parts-list and comparison features.
    void applyMultiSelectionLimits(const struct MultiSelectionLimits &) {}

    Session &m_session;
    Widgets m_widgets;
    ProductListModel *m_model = nullptr;
    OnlineLookups *m_lookups = nullptr;
    QTimer m_typingPause;
    QString m_pausedIdCode; // sent when typing pauses
    bool m_searchOnEnterPending = false;
    bool m_selectingProgrammatically = false;
};
