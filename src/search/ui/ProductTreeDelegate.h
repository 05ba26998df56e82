#pragma once

#include <QStyledItemDelegate>

// Draws the tree's nodes: the fill and colour strip of the special nodes,
// and their text where the strip leaves room for it. Strip and text start
// at the node's leading edge, the right one in a right-to-left window.
class ProductTreeDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductTreeDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where a node's parts go in the cell the view gives it.
    struct Layout
    {
        QRect strip; // empty without a strip
        QRect text;
        QString shownText; // the caption as far as it fits
        Qt::Alignment alignment;
    };
    Layout layoutOf(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
