/*
 * Shows colour swatches with their captions in a two-column grid on a white boxed frame that stays
 * hidden until showAt places it. setRows rebuilds the grid from scratch, and showAt sizes the
 * frame, clamps it into the parent and raises it.
 */
#include "ColourLegend.h"

#include <QGridLayout>
#include <QLabel>

ColourLegend::ColourLegend(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelHintColorCodes"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    new QGridLayout(this);
    setVisible(false);
}

void ColourLegend::setRows(const QList<Row> &rows)
{
    m_rows = rows;
    auto *grid = static_cast<QGridLayout *>(layout());
    // The old labels are deleted as well as their layout items, so repeated calls do not pile up
    // widgets.
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < rows.size(); ++i) {
        auto *mark = new QLabel(this);
        mark->setFixedSize(14, 14);
        mark->setStyleSheet(QStringLiteral("background-color: %1;").arg(rows[i].colour.name()));
        auto *text = new QLabel(rows[i].text, this);
        text->setObjectName(QStringLiteral("LabelColorCode%1").arg(i + 1));
        grid->addWidget(mark, i, 0);
        grid->addWidget(text, i, 1);
    }
    adjustSize();
}

void ColourLegend::showAt(int x, int y)
{
    adjustSize();
    if (const QWidget *area = parentWidget()) {
        // The qMax keeps the upper bound valid when the legend is larger than the parent: with a
        // parent 100 wide and a legend 150 wide, any x becomes 0.
        x = qBound(0, x, qMax(0, area->width() - width()));
        y = qBound(0, y, qMax(0, area->height() - height()));
    }
    move(x, y);
    raise();
    show();
}
