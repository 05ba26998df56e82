#pragma once

#include "search/ProductFilters.h"

#include <QWidget>

#include <array>

class QHeaderView;
class QLineEdit;
class QToolButton;
class QTreeView;

// The filter controls over the result list's column headers: the core-range
// button, the nine filter-list buttons and the text filters on the type, the
// description and each information column. Each sits at the end of its
// column (the right end, the left one right to left) and follows the columns
// as they are moved and sized and the window changes direction.
class FilterBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterBar)

public:
    static constexpr int kPanelClosed = 22;
    static constexpr int kTextPanelOpen = 122;
    static constexpr int kInfoPanelOpen = 82;

    explicit FilterBar(QTreeView *list, QWidget *parent = nullptr);

    // The buttons of the lists present; hidden for the rest.
    void setLists(const ProductFilterLists &lists);
    // Which information columns have a filter panel, and their titles.
    struct InfoColumn
    {
        bool panelShown = false;
        std::optional<std::pair<QString, QString>> hints; // switch on, switch off
    };
    void setInfoColumns(const std::array<InfoColumn, 9> &columns);
    // "Filter by" and the column titles, for the hints of the type and description images.
    void setTexts(const QString &filterBy, const QString &typeTitle, const QString &descriptionTitle);

    // Everything but the customer-key filter, whose button lives with the keys.
    FilterState state() const;
    // A search from the search field: the core-range and list buttons come up.
    void releaseButtons();
    // A selected row: the text filters go off, without showing rows again.
    void switchOffTextFilters();

    QToolButton *coreRangeButton() const { return m_coreRange; }
    QToolButton *listButton(int k) const { return m_lists[size_t(k - 1)]; }
    // The image that switches a text filter on or off: "Type", "Designation" or the information column 1 ... 9.
    QToolButton *typeSwitch(bool on) const { return on ? m_type.on : m_type.off; }
    QToolButton *descriptionSwitch(bool on) const { return on ? m_description.on : m_description.off; }
    QToolButton *infoSwitch(int k, bool on) const;
    QLineEdit *typeEdit() const { return m_type.edit; }
    QLineEdit *descriptionEdit() const { return m_description.edit; }
    QLineEdit *infoEdit(int k) const { return m_info[size_t(k - 1)].edit; }

    // Places the controls over the columns again.
    void layOut();

signals:
    // A button changed which rows pass: the tree applies its node again.
    void treeClickRequested(bool setEdit);
    // A filter text changed or a text filter came on.
    void filterTextChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct TextFilter
    {
        QWidget *panel = nullptr;
        QToolButton *on = nullptr;
        QToolButton *off = nullptr;
        QLineEdit *edit = nullptr;
        int openWidth = kTextPanelOpen;
        int column = 0;
    };
    // The filter is a member: its controls' handlers keep a reference to it.
    void makeTextFilter(TextFilter &filter, const QString &panelName, const QString &onName, const QString &offName,
                        const QString &editName, int openWidth, int column);
    void showSwitchedOn(TextFilter &filter, bool on);
    void switchTextFilter(TextFilter &filter, bool on);
    bool isOn(const TextFilter &filter) const;
    // The visual left and right edges of a column in this bar's coordinates.
    struct Span
    {
        int left = 0;
        int right = 0;
    };
    // None while the column is hidden.
    std::optional<Span> columnSpan(int column) const;

    QHeaderView *m_header = nullptr; // of the result list, which must outlive this bar
    QToolButton *m_coreRange = nullptr;
    std::array<QToolButton *, 9> m_lists{};
    TextFilter m_type;
    TextFilter m_description;
    std::array<TextFilter, 9> m_info;
    std::array<bool, 9> m_infoShown{};
};
