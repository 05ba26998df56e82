#pragma once

#include <QStyledItemDelegate>

// Draws the tree's nodes: the fill and colour strip of the special nodes,
// and their text where the strip leaves room for it.
class ProductTreeDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductTreeDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
