/*
 * Keeps the rows in build order and maps that order to the shown one through two inverse vectors:
 * m_order lists row ids by shown position, and m_position gives each id's shown position. Changes
 * to the rows bump the content revision and changes to the order bump the order revision. The
 * part-number index is rebuilt lazily whenever its stored revision lags the content revision.
 * Visibility is a per-row flag with a running hidden count, and selection and focus are plain ids
 * that sorting leaves alone.
 */
#include "ResultList.h"

#include "NaturalOrder.h"
#include "catalogue/ProductTexts.h"

#include <algorithm>

void ResultList::clear()
{
    m_rows.clear();
    m_order.clear();
    m_position.clear();
    m_selection.clear();
    m_focused = -1;
    m_hidden = 0;
    ++m_contentRevision;
    ++m_orderRevision;
}

void ResultList::reserve(int rows)
{
    m_rows.reserve(static_cast<size_t>(rows));
    m_order.reserve(static_cast<size_t>(rows));
    m_position.reserve(static_cast<size_t>(rows));
}

// The new id is the old count and goes last in both vectors, which keeps them inverse: after a
// sort to order {2,0,1}, appending id 3 gives order {2,0,1,3} and position 3, so the row shows
// last until the next sort.
int ResultList::append(ProductRecord record)
{
    const int id = count();
    m_rows.push_back({std::move(record), {}, true});
    m_order.push_back(id);
    m_position.push_back(id);
    ++m_contentRevision;
    ++m_orderRevision;
    return id;
}

// Children get no id or place in the order; they are reached only through their parent and the
// part-number index, which the revision bump marks as stale.
void ResultList::appendChild(int row, ProductRecord child)
{
    m_rows[static_cast<size_t>(row)].children.push_back(std::move(child));
    ++m_contentRevision;
}

void ResultList::clearChildren(int row)
{
    m_rows[static_cast<size_t>(row)].children.clear();
    ++m_contentRevision;
}

// A strict less-than, as std::stable_sort needs. Information column c compares addInfo[c - 5], so
// column 7 compares addInfo[2]; an unknown column finds every pair equal, so a sort by it keeps
// the current order.
bool ResultList::lessInColumn(const ProductRecord &a, const ProductRecord &b, int column)
{
    switch (column) {
    case ColumnMarker:
        return a.rangeMark < b.rangeMark;
    case ColumnType:
        return a.sortKey < b.sortKey;
    case ColumnPartNo:
        return naturalLess(a.partNo, b.partNo);
    case ColumnDescription:
        return naturalLess(a.description, b.description);
    case ColumnPackingUnit:
        return naturalLess(a.packingUnit, b.packingUnit);
    case ColumnPhoto:
        return naturalLess(a.typeCode, b.typeCode);
    default:
        if (column >= ColumnFirstAddInfo && column < ColumnFirstAddInfo + 9) {
            const size_t k = static_cast<size_t>(column - ColumnFirstAddInfo);
            return naturalLess(a.addInfo[k], b.addInfo[k]);
        }
        return false;
    }
}

void ResultList::sortBy(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    // Descending swaps the arguments instead of negating the result, so equal rows stay equal and
    // keep the order they had before this sort, which starts from the current order, not build
    // order.
    std::stable_sort(m_order.begin(), m_order.end(), [this, column, ascending](int a, int b) {
        return ascending ? lessInColumn(record(a), record(b), column) : lessInColumn(record(b), record(a), column);
    });
    resetOrder();
}

void ResultList::resetOrder()
{
    // Each id appears once in m_order, so every slot is written: order {2,0,1} gives id 0 position
    // 1, id 1 position 2 and id 2 position 0.
    m_position.resize(m_rows.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_position[static_cast<size_t>(m_order[i])] = static_cast<int>(i);
    ++m_orderRevision;
}

void ResultList::showAll()
{
    for (Row &row : m_rows)
        row.visible = true;
    m_hidden = 0;
}

// The predicate sees ids in build order; 10 rows with 7 shown give a hidden count of 3 and return
// 7. Visibility changes move no revision.
int ResultList::showOnly(const std::function<bool(int id)> &shown)
{
    int count = 0;
    for (size_t id = 0; id < m_rows.size(); ++id) {
        const bool visible = shown(int(id));
        m_rows[id].visible = visible;
        count += visible ? 1 : 0;
    }
    m_hidden = this->count() - count;
    return count;
}

// The hidden count moves only when the flag flips, so hiding an already hidden row changes
// nothing.
void ResultList::setVisible(int id, bool visible)
{
    Row &row = m_rows[static_cast<size_t>(id)];
    if (row.visible != visible)
        m_hidden += visible ? -1 : 1;
    row.visible = visible;
}

void ResultList::selectOnly(int id)
{
    m_selection.assign(1, id);
    m_focused = id;
}

void ResultList::setSelection(std::vector<int> ids, int focused)
{
    m_selection = std::move(ids);
    m_focused = focused;
}

void ResultList::clearSelection()
{
    m_selection.clear();
    m_focused = -1;
}

// Top-level rows are entered even with an empty part number, children only with one; refs for a
// repeated part number collect in build order. The stored revision starts at all ones, so the
// first call always builds.
void ResultList::prepareLookups() const
{
    if (m_byPartNoRevision == m_contentRevision)
        return;
    m_byPartNo.clear();
    for (int id = 0; id < count(); ++id) {
        m_byPartNo[record(id).partNo].push_back({id, -1});
        const std::vector<ProductRecord> &children = row(id).children;
        for (size_t child = 0; child < children.size(); ++child) {
            if (!children[child].partNo.isEmpty())
                m_byPartNo[children[child].partNo].push_back({id, int(child)});
        }
    }
    m_byPartNoRevision = m_contentRevision;
}

const ProductRecord *ResultList::findProductRecord(QStringView partNo) const
{
    prepareLookups();
    const auto it = m_byPartNo.constFind(partNo.toString());
    if (it == m_byPartNo.cend())
        return nullptr;
    // The one shown first wins; a child row comes right after its parent,
    // and the first child of a row before its later ones.
    const RowRef *best = nullptr;
    for (const RowRef &ref : *it) {
        if (!best || positionOf(ref.row) < positionOf(best->row))
            best = &ref;
    }
    // The result points into m_rows or a children vector, so appending rows or changing that row's
    // children can leave it dangling.
    return best->child < 0 ? &record(best->row) : &row(best->row).children[static_cast<size_t>(best->child)];
}

namespace {

QString fieldOf(const ProductRecord *record, QString ProductRecord::*field)
{
    return record ? record->*field : QString();
}

} // namespace

QString ResultList::getBNNForPartNo(QStringView partNo) const
{
    return fieldOf(findProductRecord(partNo), &ProductRecord::description);
}

QString ResultList::getPICForPartNo(QStringView partNo) const
{
    return fieldOf(findProductRecord(partNo), &ProductRecord::photoId);
}

QString ResultList::getSIGForPartNo(QStringView partNo) const
{
    return fieldOf(findProductRecord(partNo), &ProductRecord::pictureId);
}

QString ResultList::getSYMForPartNo(QStringView partNo) const
{
    return fieldOf(findProductRecord(partNo), &ProductRecord::symbolId);
}

QString ResultList::getBTNForPartNo(QStringView partNo) const
{
    return fieldOf(findProductRecord(partNo), &ProductRecord::kind);
}

// Rows without a description number keep their text; no revision moves, since the part numbers the
// index covers stay unchanged.
void ResultList::refreshDescriptions(const ProductTexts &texts, int language)
{
    const auto refresh = [&](ProductRecord &record) {
        if (!record.descriptionNo.isEmpty())
            record.description = texts.descriptionOf(record.descriptionNo, language);
    };
    for (Row &row : m_rows) {
        refresh(row.record);
        for (ProductRecord &child : row.children)
            refresh(child);
    }
}
