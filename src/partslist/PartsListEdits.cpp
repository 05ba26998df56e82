#include "PartsListEdits.h"

#include "search/QueryText.h"

#include <algorithm>

namespace PartsListEdits {

namespace {

std::optional<int> integer(const QString &text)
{
    return QueryText::platformInteger(text);
}

bool isSelected(const std::vector<int> &selected, int row)
{
    return std::binary_search(selected.begin(), selected.end(), row);
}

} // namespace

QString forcedQuantity(const QString &typed)
{
    const std::optional<int> quantity = integer(typed);
    return quantity && *quantity > 0 ? typed : QStringLiteral("1");
}

int consolidate(Lines &lines)
{
    int merged = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        PartsListLine &first = lines[i];
        if (first[PartsListLine::Id1].isEmpty())
            continue;
        for (size_t j = i + 1; j < lines.size();) {
            const PartsListLine &later = lines[j];
            const bool same = later[PartsListLine::Id1].compare(first[PartsListLine::Id1], Qt::CaseInsensitive) == 0
                && later[PartsListLine::Id2].compare(first[PartsListLine::Id2], Qt::CaseInsensitive) == 0;
            const std::optional<int> a = integer(first.quantity);
            const std::optional<int> b = integer(later.quantity);
            if (same && a && b) {
                first.quantity = QString::number(qint64(*a) + *b);
                lines.erase(lines.begin() + qsizetype(j));
                ++merged;
                continue; // the line that moved into place j is next
            }
            ++j;
        }
    }
    return merged;
}

void multiply(Lines &lines, const std::vector<int> &selected, int factor)
{
    for (const int row : selected) {
        if (row < 0 || row >= int(lines.size()))
            continue;
        QString &quantity = lines[size_t(row)].quantity;
        if (const std::optional<int> q = integer(quantity))
            quantity = QString::number(qint64(*q) * factor);
    }
}

void roundUpToPackingUnits(Lines &lines)
{
    for (PartsListLine &line : lines) {
        const std::optional<int> q = integer(line.quantity);
        const std::optional<int> p = integer(line[PartsListLine::PackingUnit]);
        if (!q || !p || *p == 0)
            continue;
        const qint64 units = (qint64(*q) + *p - 1) / *p;
        line.quantity = QString::number(units * *p);
    }
}

static std::vector<char> flags(const Lines &lines, const std::vector<int> &selected)
{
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
    if (i && j)
        return *i < *j;
    return x.compare(y, Qt::CaseInsensitive) < 0;
}

void sortByColumn(Lines &lines, int column, bool descending)
{
    if (column < 0 || column >= PartsListLine::ColumnCount)
        return;
    std::stable_sort(lines.begin(), lines.end(), [column, descending](const PartsListLine &a, const PartsListLine &b) {
        return descending ? columnLess(b, a, column) : columnLess(a, b, column);
    });
}

int removeRows(Lines &lines, const std::vector<int> &selected)
{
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
    return std::min(first, int(lines.size()) - 1);
}

} // namespace PartsListEdits
