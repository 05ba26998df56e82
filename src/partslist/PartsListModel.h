#pragma once

#include "PartsListEdits.h"
#include "PartsLists.h"

#include <QAbstractTableModel>

#include <functional>

// One of the ten parts lists as its table shows it: 21 columns, the line's
// colour as background, the quantity rule on every edit.
class PartsListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsListModel)

public:
    PartsListModel(PartsLists &lists, int number, QObject *parent = nullptr);

    int number() const { return m_number; }
    PartsLists::List &list() { return m_lists.list(m_number); }
    const PartsLists::List &list() const { return m_lists.list(m_number); }
    const PartsListLine &line(int row) const { return list().lines[size_t(row)]; }

    void setColumnTitles(const QStringList &titles);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Any edit forces the line's quantity to a positive integer.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void append(std::vector<PartsListLine> lines);
    // Replaces a whole line, as the edit dialog does; the quantity rule applies.
    void setLine(int row, PartsListLine line);
    // Runs an editing command on the lines; the view is told the rows may all have changed.
    template<typename Command>
    auto change(Command &&command)
    {
        beginResetModel();
        struct End
        {
            PartsListModel *model;
            ~End()
            {
                model->endResetModel();
                emit model->linesChanged();
            }
        } end{this};
        return command(list().lines);
    }

signals:
    // The number of lines or the lines themselves changed: captions follow.
    void linesChanged();

private:
    PartsLists &m_lists;
    int m_number;
    QStringList m_titles;
};
