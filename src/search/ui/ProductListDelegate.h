#pragma once

#include <QStyledItemDelegate>

// Paints the markers at the right end of the type column: the blue star of
// the core range, rightmost.
class ProductListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
