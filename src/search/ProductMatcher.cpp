/*
 * Answers "which row does this key select" through indexes over the result list, giving the first
 * row in the list's current order that the passes would reach. Index is rebuilt completely when
 * the list's content revision changes; when only the order revision changes, just the list
 * positions are recomputed. select runs the passes in order: a numeric key goes to the part-number
 * and customer-key passes, and any other key goes to the type-code, compact and length passes. The
 * length pass runs only for keys from outside.
 */
#include "ProductMatcher.h"

#include "QueryText.h"
#include "ResultList.h"

#include <QHash>

#include <algorithm>
#include <climits>

namespace {

// Texts of one form (part number, type code, type code without separators)
// sorted, with a range-minimum tree over the list positions of their rows:
// the first row in list order among all entries equal to, or starting with,
// a key is one binary search and one range query away.
class SortedForm
{
public:
    void add(QString text, int row) { m_entries.push_back({std::move(text), row}); }

    void sort()
    {
        // Ties on text break by row, so the order is deterministic.
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            const int c = QStringView(a.text).compare(QStringView(b.text));
            return c != 0 ? c < 0 : a.row < b.row;
        });
    }

    // Builds a bottom-up minimum tree: leaf n + i holds the current list position of entry i, and
    // node i holds the smaller of nodes 2i and 2i + 1. Node 1 is the overall minimum.
    void buildPositions(const ResultList &list)
    {
        const size_t n = m_entries.size();
        m_tree.assign(2 * n, INT_MAX);
        for (size_t i = 0; i < n; ++i)
            m_tree[n + i] = list.positionOf(m_entries[i].row);
        for (size_t i = n - 1; i > 0 && n > 0; --i)
            m_tree[i] = std::min(m_tree[2 * i], m_tree[2 * i + 1]);
    }

    // Smallest list position among the entries equal to the key.
    int firstEqual(QStringView key) const
    {
        // Entries equal to the key form one run starting at the first entry not less than it; the
        // second search finds where that run ends. An empty run yields INT_MAX.
        const auto lower = std::partition_point(m_entries.begin(), m_entries.end(),
                                                [key](const Entry &e) { return QStringView(e.text).compare(key) < 0; });
        const auto upper = std::partition_point(lower, m_entries.end(),
                                                [key](const Entry &e) { return QStringView(e.text) == key; });
        return minPosition(lower - m_entries.begin(), upper - m_entries.begin());
    }

    // Smallest list position among the entries starting with the key.
    int firstWithPrefix(QStringView key) const
    {
        const auto lower = std::partition_point(m_entries.begin(), m_entries.end(),
                                                [key](const Entry &e) { return QStringView(e.text).compare(key) < 0; });
        // In sorted order every text starting with the key is at least the key and sits in one
        // run, so the same two searches bound it.
        const auto upper = std::partition_point(lower, m_entries.end(),
                                                [key](const Entry &e) { return QStringView(e.text).startsWith(key); });
        return minPosition(lower - m_entries.begin(), upper - m_entries.begin());
    }

private:
    struct Entry
    {
        QString text;
        int row;
    };

    // Finds the minimum over the half-open range [from, to) by walking both ends up the tree. With
    // n = 4, from 1 and to 3: l = 5 and r = 7, it takes nodes 5 and 6, and then l = r = 3 ends the
    // loop.
    int minPosition(ptrdiff_t from, ptrdiff_t to) const
    {
        const size_t n = m_entries.size();
        int best = INT_MAX;
        for (size_t l = size_t(from) + n, r = size_t(to) + n; l < r; l /= 2, r /= 2) {
            if (l & 1)
                best = std::min(best, m_tree[l++]);
            if (r & 1)
                best = std::min(best, m_tree[--r]);
        }
        return best;
    }

    std::vector<Entry> m_entries;
    std::vector<int> m_tree;
};

} // namespace

struct ProductMatcher::Index
{
    quint64 content = 0;
    quint64 order = 0;
    SortedForm partNos;
    SortedForm types;
    SortedForm strippedTypes;
    QHash<QString, std::vector<int>> compact; // second pass: type without separators -> rows
    // Third pass, in list order: the type code's parts before and after the
    // length placeholder without separators, so that most rows are passed
    // over without working out a length.
    struct Placeholder
    {
        int row;
        QString head;
        QString tail;
    };
    std::vector<Placeholder> placeholderRows;
};

ProductMatcher::ProductMatcher(const ResultList &list)
    : m_list(list)
{
}

ProductMatcher::~ProductMatcher() = default;

void ProductMatcher::refresh() const
{
    // Nothing has changed since the last build, so the index is kept as it is.
    if (m_index && m_index->content == m_list.contentRevision() && m_index->order == m_list.orderRevision())
        return;
    // New content means a full rebuild; a change of order alone skips straight to the positions.
    if (!m_index || m_index->content != m_list.contentRevision()) {
        auto index = std::make_unique<Index>();
        index->content = m_list.contentRevision();
        for (int row = 0; row < m_list.count(); ++row) {
            const ProductRecord &record = m_list.record(row);
            // Child rows, such as accessory placeholders, are never matched.
            if (record.isChildRow())
                continue;
            index->partNos.add(record.partNo, row);
            if (record.typeCode.isEmpty())
                continue;
            index->types.add(record.typeCode, row);
            QString stripped = QueryText::stripSeparators(record.typeCode);
            // Type codes starting with "LKBM" or "VTRAL" stay out of the compact pass.
            if (!record.typeCode.startsWith(u"LKBM") && !record.typeCode.startsWith(u"VTRAL"))
                index->compact[stripped].push_back(row);
            if (!stripped.isEmpty())
                index->strippedTypes.add(std::move(stripped), row);
            // The placeholder is a dash, four spaces and a dash; its separator-free head and tail
            // are stored so that the third pass can reject most rows without extracting a length.
            if (const qsizetype at = record.typeCode.indexOf(u"-    -"); at >= 0)
                index->placeholderRows.push_back({row, QueryText::stripSeparators(QStringView(record.typeCode).left(at)),
                                                  QueryText::stripSeparators(QStringView(record.typeCode).sliced(at + 6))});
        }
        index->partNos.sort();
        index->types.sort();
        index->strippedTypes.sort();
        // The bitwise complement always differs from the current order revision, so the new index
        // counts as unpositioned until the steps below have run.
        index->order = ~m_list.orderRevision();
        m_index = std::move(index);
    }
    m_index->partNos.buildPositions(m_list);
    m_index->types.buildPositions(m_list);
    m_index->strippedTypes.buildPositions(m_list);
    // Sorting by current position lets the third pass stop at the first hit in list order.
    std::sort(m_index->placeholderRows.begin(), m_index->placeholderRows.end(),
              [this](const Index::Placeholder &a, const Index::Placeholder &b) {
                  return m_list.positionOf(a.row) < m_list.positionOf(b.row);
              });
    m_index->order = m_list.orderRevision();
}

ProductMatcher::Match ProductMatcher::select(QStringView key, bool fromOutside, bool matchcode) const
{
    // An empty key matches nothing and leaves the index untouched.
    if (key.isEmpty())
        return {};
    refresh();
    // Turns a list position back into a row through the list's current order.
    const auto rowAt = [this](int position) { return m_list.order()[static_cast<size_t>(position)]; };

    // An integer key only ever reaches the part-number and customer-key passes, never the type
    // passes.
    if (QueryText::isPlatformInteger(key)) {
        if (const int position = m_index->partNos.firstEqual(key); position != INT_MAX)
            return {rowAt(position), Pass::PartNoExact, {}};
        if (!fromOutside) {
            if (const int position = m_index->partNos.firstWithPrefix(key); position != INT_MAX)
                return {rowAt(position), Pass::PartNoPrefix, {}};
        }
        // Customer keys are tried in file order; the first whose number starts with the key and
        // whose type text is an existing type code selects that code's first row.
        for (const CustomerKey &customer : m_customerKeys) {
            if (!customer.customerNo.startsWith(key))
                continue;
            if (const int position = m_index->types.firstEqual(customer.typeText); position != INT_MAX)
                return {rowAt(position), Pass::CustomerKey, {}};
        }
        return {};
    }

    const QString upper = key.toString().toUpper();
    const QString variant = QueryText::decimalVariant(upper);
    // The matchcode form is used only for keys typed in the search field.
    const SortedForm &form = !fromOutside && matchcode ? m_index->strippedTypes : m_index->types;
    int position = fromOutside ? form.firstEqual(upper) : form.firstWithPrefix(upper);
    // The decimal variant is compared only for equality, and the nearer of the two hits wins;
    // "2.5" is also tried as "2,5".
    if (!variant.isEmpty())
        position = std::min(position, form.firstEqual(variant));
    if (position != INT_MAX)
        return {rowAt(position), Pass::TypeCode, {}};

    const auto compact = m_index->compact.constFind(QueryText::alphaNumericOnly(upper));
    if (compact != m_index->compact.cend()) {
        // The hash lists rows in build order, not list order, so the earliest list position is
        // picked here.
        const int row = *std::min_element(compact->begin(), compact->end(), [this](int a, int b) {
            return m_list.positionOf(a) < m_list.positionOf(b);
        });
        return {row, Pass::Compact, {}};
    }

    if (fromOutside) {
        const QString compactKey = QueryText::stripSeparators(QueryText::alphaNumericOnly(upper));
        for (const Index::Placeholder &candidate : m_index->placeholderRows) {
            // The prefilter compares only head and tail; extractLength then checks that the middle
            // is a valid length and returns it.
            if (!compactKey.startsWith(candidate.head) || !compactKey.endsWith(candidate.tail))
                continue;
            if (std::optional<QString> length = QueryText::extractLength(m_list.record(candidate.row).typeCode, upper))
                return {candidate.row, Pass::Length, std::move(*length)};
        }
    }
    return {};
}
