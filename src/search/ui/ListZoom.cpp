/*
 * Keeps the zoom of the result list, the catalogue tree and the detail panel in step with one
 * slider. The buttons and Ctrl with the wheel over the list only move the slider, clamped to its
 * range; the slider's valueChanged then runs apply, which sets fonts and row heights, widens the
 * list's columns by the change since the last apply, and updates the percentage label. reapply
 * calls apply directly, because setting the slider to the value it already holds emits no change.
 */
#include "ListZoom.h"

#include "ProductListDelegate.h"
#include "product/ui/DetailPanel.h"
#include "search/ResultList.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QTreeView>
#include <QWheelEvent>

ListZoom::ListZoom(const Widgets &widgets, QObject *parent)
    : QObject(parent)
    , m_widgets(widgets)
{
    connect(m_widgets.smaller, &QAbstractButton::clicked, this, [this] { setPosition(position() - 1); });
    connect(m_widgets.larger, &QAbstractButton::clicked, this, [this] { setPosition(position() + 1); });
    connect(m_widgets.slider, &QSlider::valueChanged, this, &ListZoom::apply);
    // The filter sits on the viewport, which receives the wheel events, rather than on the view
    // itself.
    m_widgets.list->viewport()->installEventFilter(this);
}

int ListZoom::position() const
{
    return m_widgets.slider->value();
}

void ListZoom::setPosition(int position)
{
    QSlider *slider = m_widgets.slider;
    slider->setValue(qBound(slider->minimum(), position, slider->maximum()));
}

void ListZoom::reapply()
{
    apply(position());
}

void ListZoom::apply(int position)
{
    QTreeView *tree = m_widgets.tree;
    QFont treeFont = tree->font();
    // The tree is drawn one point smaller than the list, and the row height derived from that
    // smaller font is used for the list, its header and the detail panel too.
    treeFont.setPointSize(position - 1);
    tree->setFont(treeFont);
    // A row is an eighth taller than the font's line height: a font 16 pixels high gives
    // qRound(18.0) = 18 pixels.
    const int rowHeight = qRound(QFontMetrics(treeFont).height() * 1.125);
    tree->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(rowHeight));

    QTreeView *list = m_widgets.list;
    QFont listFont = list->font();
    listFont.setPointSize(position);
    list->setFont(listFont);
    list->header()->setFont(listFont);
    list->header()->setFixedHeight(rowHeight);
    if (auto *delegate = qobject_cast<ProductListDelegate *>(list->itemDelegate())) {
        delegate->setRowHeight(rowHeight);
        // Uniform rows are measured once; make the view measure again.
        list->setUniformRowHeights(false);
        list->setUniformRowHeights(true);
    }
    m_widgets.detail->applyZoom(position, rowHeight);
    // Position 12 is 100%, so 6 gives 50% and 18 gives 150%; integer division drops any fraction,
    // so 13 gives 108%.
    m_widgets.percentage->setText(QString::number(position * 100 / 12) + u'%');

    QHeaderView *header = list->header();
    // The first apply has no earlier position, so it widens nothing. After that, each step widens
    // or narrows the text columns by 9 pixels, never below 10: going from 12 to 14 adds 18 pixels
    // to each.
    if (m_appliedPosition > 0 && m_appliedPosition != position) {
        const int delta = (position - m_appliedPosition) * 9;
        for (int column = ResultList::ColumnType; column <= ResultList::ColumnPackingUnit; ++column)
            header->resizeSection(column, qMax(10, header->sectionSize(column) + delta));
    }
    // The photo column is as wide as a row is high, so each thumbnail gets a square cell.
    header->resizeSection(ResultList::ColumnPhoto, rowHeight);
    m_appliedPosition = position;
    const QModelIndex current = list->currentIndex();
    if (current.isValid())
        list->scrollTo(current);
}

bool ListZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched == m_widgets.list->viewport()) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            // One step per wheel event, whatever its size. With Ctrl held the event is consumed
            // even when the vertical delta is 0, so the list never scrolls then.
            if (steps != 0)
                setPosition(position() + (steps > 0 ? 1 : -1));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
