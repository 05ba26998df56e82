/*
 * Implements the list-editing commands as plain functions over a vector of lines, which the model
 * runs inside one reset. Quantities are read through QueryText::platformInteger. The sums and
 * products these commands write stay within 1 ... MaxQuantity; a result that would leave that
 * range leaves the line unchanged and is counted. consolidate groups lines by a case-folded key of
 * ID1 and ID2. The move functions carry a parallel flag vector so that selections follow their
 * lines, and removeRows returns the row to select next.
 */
#include "PartsListEdits.h"

#include "search/QueryText.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace PartsListEdits {

namespace {

std::optional<int> integer(const QString &text)
{
    return QueryText::platformInteger(text);
}

bool inRange(qint64 quantity)
{
    return quantity >= 1 && quantity <= MaxQuantity;
}

// The first and second code folded as QString::compare folds them without
// regard to case, unit by unit, so that equal keys are exactly the codes it calls equal.
std::u32string lineKey(const PartsListLine &line)
{
    const QString &id1 = line[PartsListLine::Id1];
    const QString &id2 = line[PartsListLine::Id2];
    std::u32string key;
    key.reserve(size_t(id1.size() + 1 + id2.size()));
    const auto fold = [&key](const QString &text) {
        char32_t last = 0;
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            char32_t ucs4 = unit;
            // A low surrogate right after a high one is joined with it into one code point before
            // folding. The high unit has already been pushed on its own, so a pair adds two
            // entries, and equal texts still give equal keys.
            if (QChar::isLowSurrogate(ucs4) && QChar::isHighSurrogate(last))
                ucs4 = QChar::surrogateToUcs4(char16_t(last), unit);
            last = unit;
            key.push_back(QChar::toCaseFolded(ucs4));
        }
    };
    fold(id1);
    // The separator keeps ID1 "AB" with ID2 "C" apart from ID1 "A" with ID2 "BC".
    key.push_back(char32_t(0x110000)); // beyond every code point
    fold(id2);
    return key;
}

bool isSelected(const std::vector<int> &selected, int row)
{
    // Relies on the ascending order the selections are given in; binary_search finds rows only in
    // a sorted vector.
    return std::binary_search(selected.begin(), selected.end(), row);
}

} // namespace

QString forcedQuantity(const QString &typed)
{
    const std::optional<int> quantity = integer(typed);
    // "0", "-3" and "abc" all become "1". A positive integer keeps exactly the text that was
    // typed.
    return quantity && *quantity > 0 ? typed : QStringLiteral("1");
}

Consolidation consolidate(Lines &lines)
{
    // Heads are the kept lines later ones may merge into: per key the first
    // line with an integer quantity, and any line that did not fit the heads before it.
    struct Head
    {
        size_t at;
        int quantity;
        bool grown;
    };
    std::unordered_map<std::u32string, std::vector<Head>> headsByKey;
    Consolidation result;
    Lines kept;
    kept.reserve(lines.size());
    for (PartsListLine &line : lines) {
        // A line with an empty ID1 or a non-integer quantity is kept as it is and never becomes a
        // head.
        const std::optional<int> q = line[PartsListLine::Id1].isEmpty() ? std::nullopt : integer(line.quantity);
        if (q) {
            std::vector<Head> &heads = headsByKey[lineKey(line)];
            // The first head whose sum stays in range takes the line. Example: heads 2147483000
            // and then 1000 (which did not fit the first). A later 700 would make 2147483700 with
            // the first head, which is out of range, so it joins the second and makes 1700.
            const auto fits = std::find_if(heads.begin(), heads.end(),
                                           [&q](const Head &head) { return inRange(qint64(head.quantity) + *q); });
            if (fits != heads.end()) {
                fits->quantity += *q;
                fits->grown = true;
                ++result.merged;
                continue;
            }
            // A line that opens another head counts as out of range only when its key already has
            // a head.
            if (!heads.empty())
                ++result.outOfRange;
            // The head records the position the line is about to take in `kept`; that position
            // stays valid because `kept` only grows.
            heads.push_back({kept.size(), *q, false});
        }
        kept.push_back(std::move(line));
    }
    // Quantities are written back after the pass, and only for heads that took something in, so an
    // untouched head keeps its original text.
    for (const auto &[key, heads] : headsByKey) {
        for (const Head &head : heads) {
            if (head.grown)
                kept[head.at].quantity = QString::number(head.quantity);
        }
    }
    lines = std::move(kept);
    return result;
}

int multiply(Lines &lines, const std::vector<int> &selected, int factor)
{
    // A factor below 1 changes nothing and counts nothing.
    if (factor < 1)
        return 0;
    int outOfRange = 0;
    for (const int row : selected) {
        // Rows outside the list and quantities that are not integers are skipped without being
        // counted.
        if (row < 0 || row >= int(lines.size()))
            continue;
        QString &quantity = lines[size_t(row)].quantity;
        const std::optional<int> q = integer(quantity);
        if (!q)
            continue;
        // Multiplied in 64 bits, so 100000 × 100000 is seen as out of range instead of wrapping.
        const qint64 product = qint64(*q) * factor;
        if (inRange(product))
            quantity = QString::number(product);
        else
            ++outOfRange;
    }
    return outOfRange;
}

int roundUpToPackingUnits(Lines &lines)
{
    int outOfRange = 0;
    for (PartsListLine &line : lines) {
        const std::optional<int> q = integer(line.quantity);
        const std::optional<int> p = integer(line[PartsListLine::PackingUnit]);
        // A packing unit that is missing, not an integer or below 1 leaves the line alone.
        if (!q || !p || *p < 1)
            continue;
        // Integer ceiling division: quantity 7 with packing unit 5 gives 2 units, so 10. The range
        // check is on that product, computed in 64 bits.
        const qint64 units = (qint64(*q) + *p - 1) / *p;
        if (inRange(units * *p))
            line.quantity = QString::number(units * *p);
        else
            ++outOfRange;
    }
    return outOfRange;
}

static std::vector<char> flags(const Lines &lines, const std::vector<int> &selected)
{
    // Rows outside the list are ignored, and a row given twice is simply flagged twice.
    std::vector<char> flagged(lines.size(), 0);
    for (const int row : selected) {
        if (row >= 0 && row < int(lines.size()))
            flagged[size_t(row)] = true;
    }
    return flagged;
}

static std::vector<int> rowsOf(const std::vector<char> &flagged)
{
    std::vector<int> rows;
    for (size_t row = 0; row < flagged.size(); ++row) {
        if (flagged[row])
            rows.push_back(int(row));
    }
    return rows;
}

std::vector<int> moveUp(Lines &lines, const std::vector<int> &selected)
{
    // The selection moves with the lines, so a line moved past stays selected where it lands.
    std::vector<char> flagged = flags(lines, selected);
    // Working from the top down, a selected block moves up as a whole. For example, rows 2 and 3
    // of five end at 1 and 2, and the line that was at 1 drops to 3.
    for (size_t row = 1; row < lines.size(); ++row) {
        if (flagged[row]) {
            std::swap(lines[row], lines[row - 1]);
            std::swap(flagged[row], flagged[row - 1]);
        }
    }
    return rowsOf(flagged);
}

std::vector<int> moveDown(Lines &lines, const std::vector<int> &selected)
{
    std::vector<char> flagged = flags(lines, selected);
    // A signed index, so a list of zero or one line starts below 0 and the loop does not run.
    for (qsizetype row = qsizetype(lines.size()) - 2; row >= 0; --row) {
        if (flagged[size_t(row)]) {
            std::swap(lines[size_t(row)], lines[size_t(row + 1)]);
            std::swap(flagged[size_t(row)], flagged[size_t(row + 1)]);
        }
    }
    return rowsOf(flagged);
}

// The selected lines before or after the others, each group in its order.
static std::vector<int> moveTogether(Lines &lines, const std::vector<int> &selected, bool toTop)
{
    Lines moved;
    Lines rest;
    // Every line is moved into one of two groups, keeping its order, and the groups are then
    // joined. For example, five lines with rows 1 and 3 selected, moved to the bottom, end with
    // those lines at rows 3 and 4.
    for (int row = 0; row < int(lines.size()); ++row)
        (isSelected(selected, row) ? moved : rest).push_back(std::move(lines[size_t(row)]));
    std::vector<int> after(moved.size());
    const int first = toTop ? 0 : int(rest.size());
    for (size_t i = 0; i < after.size(); ++i)
        after[i] = first + int(i);
    lines = toTop ? std::move(moved) : std::move(rest);
    Lines &tail = toTop ? rest : moved;
    std::move(tail.begin(), tail.end(), std::back_inserter(lines));
    return after;
}

std::vector<int> moveFirst(Lines &lines, const std::vector<int> &selected)
{
    return moveTogether(lines, selected, true);
}

std::vector<int> moveLast(Lines &lines, const std::vector<int> &selected)
{
    return moveTogether(lines, selected, false);
}

bool columnLess(const PartsListLine &a, const PartsListLine &b, int column)
{
    const QString &x = a.column(column);
    const QString &y = b.column(column);
    const std::optional<int> i = integer(x);
    const std::optional<int> j = integer(y);
    // Cells compare as numbers only when both are integers, so "9" sorts before "10". A mixed pair
    // falls back to case-insensitive text.
    if (i && j)
        return *i < *j;
    return x.compare(y, Qt::CaseInsensitive) < 0;
}

void sortByColumn(Lines &lines, int column, bool descending)
{
    if (column < 0 || column >= PartsListLine::ColumnCount)
        return;
    // Stable, so equal cells keep their order. Descending swaps the arguments rather than negating
    // the result, so equal cells stay in order that way too.
    std::stable_sort(lines.begin(), lines.end(), [column, descending](const PartsListLine &a, const PartsListLine &b) {
        return descending ? columnLess(b, a, column) : columnLess(a, b, column);
    });
}

int removeRows(Lines &lines, const std::vector<int> &selected)
{
    // With nothing selected, the row to select is 0, or -1 for an empty list.
    if (selected.empty())
        return lines.empty() ? -1 : 0;
    const int first = selected.front();
    Lines kept;
    kept.reserve(lines.size());
    for (int row = 0; row < int(lines.size()); ++row) {
        if (!isSelected(selected, row))
            kept.push_back(std::move(lines[size_t(row)]));
    }
    lines = std::move(kept);
    if (lines.empty())
        return -1;
    // For example, removing rows 3 and 4 of five leaves three lines, so the selection moves to row
    // 2.
    return std::min(first, int(lines.size()) - 1);
}

} // namespace PartsListEdits
