#pragma once

#include "catalogue/ProductRecord.h"

#include <QHash>

#include <functional>

#include <vector>

class ProductTexts;

// The rows of the result list: one record per row in the order they were
// built, child rows under their parents, the order the list shows them in,
// which rows are visible, and the selection and focus. The list is never
// filtered by a search: a search only moves the focus.
class ResultList final
{
public:
    struct Row
    {
        ProductRecord record;
        std::vector<ProductRecord> children;
        bool visible = true;
    };

    enum Column {
        ColumnMarker = 0,
        ColumnType = 1,
        ColumnPartNo = 2,
        ColumnDescription = 3,
        ColumnPackingUnit = 4,
        ColumnFirstAddInfo = 5, // ... 13
        ColumnPhoto = 14,
        ColumnCount = 15,
    };

    void clear();
    void reserve(int rows);
    // Adds a top-level row; returns its row id (its place in build order).
    int append(ProductRecord record);
    void appendChild(int row, ProductRecord child);
    // Before a row's accessories are put under it, in place of what was there.
    void clearChildren(int row);

    int count() const { return static_cast<int>(m_rows.size()); }
    const Row &row(int id) const { return m_rows[static_cast<size_t>(id)]; }
    const ProductRecord &record(int id) const { return row(id).record; }
    // For fields besides the part number, which the lookups index.
    ProductRecord &recordToChange(int id) { return m_rows[static_cast<size_t>(id)].record; }

    // Row ids in the order the list shows them.
    const std::vector<int> &order() const { return m_order; }
    int positionOf(int id) const { return m_position[static_cast<size_t>(id)]; }
    // Sorts by a column, stable; the default after a build is the type column ascending.
    void sortBy(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    static bool lessInColumn(const ProductRecord &a, const ProductRecord &b, int column);

    void showAll();
    void setVisible(int id, bool visible);
    // Shows exactly the rows `shown` takes; returns how many that are.
    int showOnly(const std::function<bool(int id)> &shown);
    int visibleCount() const { return count() - m_hidden; }

    int focused() const { return m_focused; }
    const std::vector<int> &selection() const { return m_selection; }
    // Clears the selection, then selects and focuses one row.
    void selectOnly(int id);
    void setSelection(std::vector<int> ids, int focused);
    void clearSelection();

    // The first record in list order, child rows included, with exactly this part number.
    const ProductRecord *findProductRecord(QStringView partNo) const;
    // The part-number index is built on first use and after every change of the
    // rows: a list read from several threads must have it built before it is shared.
    void prepareLookups() const;

    bool isValidPartNo(QStringView partNo) const { return findProductRecord(partNo) != nullptr; }
    // Description, photo, picture, symbol and kind of the record
    // findProductRecord finds; empty when there is none.
    QString getBNNForPartNo(QStringView partNo) const;
    QString getPICForPartNo(QStringView partNo) const;
    QString getSIGForPartNo(QStringView partNo) const;
    QString getSYMForPartNo(QStringView partNo) const;
    QString getBTNForPartNo(QStringView partNo) const;

    // After a change of language: every row with a description number gets
    // that description again; nothing is rebuilt or reordered.
    void refreshDescriptions(const ProductTexts &texts, int language);

    // Change counters: the content changes with a build, the order with a sort.
    quint64 contentRevision() const { return m_contentRevision; }
    quint64 orderRevision() const { return m_orderRevision; }

private:
    void resetOrder();

    std::vector<Row> m_rows;
    std::vector<int> m_order;
    std::vector<int> m_position;
    std::vector<int> m_selection;
    int m_focused = -1;
    int m_hidden = 0; // rows not visible; asked on every key release, so kept rather than counted
    int m_sortColumn = ColumnType;
    bool m_sortAscending = true;
    quint64 m_contentRevision = 0;
    quint64 m_orderRevision = 0;
    struct RowRef
    {
        int row;
        int child; // -1 for the row itself
    };
    mutable QHash<QString, std::vector<RowRef>> m_byPartNo; // in build order; built on first use
    mutable quint64 m_byPartNoRevision = ~0ULL;
};
