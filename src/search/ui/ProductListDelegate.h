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
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Rows take this height at the current zoom; 0 leaves it to the style.
    void setRowHeight(int height) { m_rowHeight = height; }

private:
    int m_rowHeight = 0;
};
