/*
 * Shows one list of a PartsLists store as an editable table of 21 columns. It reads and writes
 * that list's lines in place through m_lists and m_number instead of holding a copy. setData and
 * setLine keep the quantity a positive integer and report the whole row as changed. append inserts
 * rows at the end and emits linesChanged.
 */
#include "PartsListModel.h"

#include <QColor>

PartsListModel::PartsListModel(PartsLists &lists, int number, QObject *parent)
    : QAbstractTableModel(parent)
    , m_lists(lists)
    , m_number(number)
{
}

void PartsListModel::setColumnTitles(const QStringList &titles)
{
    m_titles = titles;
    // Every column's header is reported as changed. headerData shows a missing title as an empty
    // header.
    emit headerDataChanged(Qt::Horizontal, 0, PartsListLine::ColumnCount - 1);
}

int PartsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list().lines.size());
}

int PartsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PartsListLine::ColumnCount;
}

QVariant PartsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PartsListLine &l = line(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return l.column(index.column());
    case Qt::BackgroundRole: {
        const BgrColour bgr = l.links.rowColour;
        // Colours are stored as 0x00BBGGRR, so the low byte is red. For example, 0x000000FF gives
        // pure red.
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
    case Qt::TextAlignmentRole:
        // Columns are one ahead of the sub-cells, because column 0 is the quantity.
        if (index.column() == 1 + PartsListLine::PartNo || index.column() == 1 + PartsListLine::LineNo)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant PartsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_titles.value(section);
}

Qt::ItemFlags PartsListModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool PartsListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    PartsListLine &l = list().lines[size_t(index.row())];
    // An edit of any column forces the quantity again, so the whole row is reported as changed.
    l.column(index.column()) = value.toString();
    l.quantity = PartsListEdits::forcedQuantity(l.quantity);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), PartsListLine::ColumnCount - 1));
    return true;
}

void PartsListModel::setLine(int row, PartsListLine line)
{
    if (row < 0 || row >= rowCount())
        return;
    line.quantity = PartsListEdits::forcedQuantity(line.quantity);
    list().lines[size_t(row)] = std::move(line);
    emit dataChanged(index(row, 0), index(row, PartsListLine::ColumnCount - 1));
}

void PartsListModel::append(std::vector<PartsListLine> lines)
{
    if (lines.empty())
        return;
    std::vector<PartsListLine> &target = list().lines;
    const int first = int(target.size());
    // The inserted range is announced before the lines are moved in, as the model protocol
    // requires.
    beginInsertRows({}, first, first + int(lines.size()) - 1);
    std::move(lines.begin(), lines.end(), std::back_inserter(target));
    endInsertRows();
    emit linesChanged();
}
