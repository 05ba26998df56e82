#include "ProductListDelegate.h"

#include "ProductListModel.h"

#include <QPainter>

void ProductListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != ResultList::ColumnType || !index.data(ProductListModel::CoreRangeRole).toBool())
        return;
    painter->save();
    painter->setPen(QColor(0x00, 0x91, 0xDC));
    const QRect area = option.rect.adjusted(0, 0, -3, 0);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("★"));
    painter->restore();
}
