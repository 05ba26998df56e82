/*
 * Paints the type column of core-range rows in two parts. First the default painting runs in a
 * rect narrowed at the right, then a star is drawn in the freed strip over the row's background.
 * All other cells are painted unchanged, and sizeHint applies the row height set by the zoom.
 */
#include "ProductListDelegate.h"

#include "ProductListModel.h"

#include <QPainter>

void ProductListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != ResultList::ColumnType || !index.data(ProductListModel::CoreRangeRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The star keeps its place at the right end; the type code gives way.
    static const QString kStar = QStringLiteral("★");
    // Six pixels beyond the star's advance leave a gap after the text; the star itself is inset 3
    // pixels from the right edge.
    const int starWidth = option.fontMetrics.horizontalAdvance(kStar) + 6;
    QStyleOptionViewItem textOption(option);
    textOption.rect.setRight(option.rect.right() - starWidth);
    QStyledItemDelegate::paint(painter, textOption, index);

    const QRect starArea(textOption.rect.right() + 1, option.rect.top(), starWidth, option.rect.height());
    // save and restore keep the pen change from reaching the cells painted later.
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(starArea, option.palette.highlight());
    else
        painter->fillRect(starArea, index.data(Qt::BackgroundRole).value<QColor>());
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(0x00, 0x91, 0xDC));
    painter->drawText(starArea.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, kStar);
    painter->restore();
}

QSize ProductListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A height of 0 keeps the style's height.
    if (m_rowHeight > 0)
        size.setHeight(m_rowHeight);
    return size;
}
