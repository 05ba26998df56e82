/*
 * Widens the tree's first column to the larger of the viewport's width and the width its rows
 * need, so long rows scroll sideways and short ones still fill the view. The constructor fixes the
 * header's sizing, then connects the tree's and model's content signals and filters the events
 * that change sizes; each of these calls fitLater, which queues one zero-delay fit however many
 * arrive before the event loop runs. fit clears that pending flag and resizes only when the width
 * differs.
 */
#include "TreeColumnFitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <utility>

TreeColumnFitter::TreeColumnFitter(QTreeView *tree)
    : QObject(tree)
    , m_tree(tree)
    , m_viewport(tree->viewport())
{
    QHeaderView *header = tree->header();
    // No stretching and a fixed mode leave the width to fit alone; a stretched section would
    // follow the viewport and cut long captions.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(tree, &QTreeView::expanded, this, &TreeColumnFitter::fitLater);
    connect(tree, &QTreeView::collapsed, this, &TreeColumnFitter::fitLater);
    // Only the model present now is watched; one set later sends no signals here.
    if (QAbstractItemModel *model = tree->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &TreeColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TreeColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TreeColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TreeColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::dataChanged, this, &TreeColumnFitter::fitLater);
    }
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
}

void TreeColumnFitter::fit()
{
    m_pending = false;
    QHeaderView *header = m_tree->header();
    if (header->count() == 0)
        return;
    // Public on the base class only; the tree's own answer adds each row's indentation.
    const QAbstractItemView *view = m_tree;
    // Viewport 300 and widest row 450 give 450 and a scroll bar; widest row 120 gives 300.
    const int wanted = qMax(m_tree->viewport()->width(), view->sizeHintForColumn(0));
    if (header->sectionSize(0) != wanted)
        header->resizeSection(0, wanted);
}

void TreeColumnFitter::fitLater()
{
    // exchange returns the earlier flag: true means a fit is already queued.
    if (std::exchange(m_pending, true))
        return;
    QTimer::singleShot(0, this, &TreeColumnFitter::fit);
}

bool TreeColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_viewport)
            fitLater();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        if (watched == m_tree)
            fitLater();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
