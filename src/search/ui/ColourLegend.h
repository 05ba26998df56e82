#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

// What the colours of the result list's first column mean, shown beside that
// column at the height of the row the user clicked.
class ColourLegend final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourLegend)

public:
    struct Row
    {
        QColor colour;
        QString text;
    };

    explicit ColourLegend(QWidget *parent);

    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }
    // Shows the legend with its left edge at x and its top at y, kept inside the parent.
    void showAt(int x, int y);

private:
    QList<Row> m_rows;
};
