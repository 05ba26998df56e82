#include "ProductTreeDelegate.h"

#include "ProductTreeModel.h"

#include <QApplication>
#include <QPainter>

void ProductTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QVariant fill = index.data(ProductTreeModel::FillRole);
    const QVariant strip = index.data(ProductTreeModel::StripRole);
    const int indent = index.data(ProductTreeModel::IndentRole).toInt();
    const bool selected = item.state & QStyle::State_Selected;

    painter->save();
    if (fill.isValid() && !selected)
        painter->fillRect(item.rect, fill.value<QColor>());
    // The style draws the selection and focus; the text comes after, at its own place.
    const QString text = item.text;
    item.text.clear();
    if (fill.isValid() && !selected)
        item.backgroundBrush = Qt::NoBrush;
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (strip.isValid())
        painter->fillRect(QRect(item.rect.left(), item.rect.top(), ProductTreeModel::kStripWidth, item.rect.height()),
                          strip.value<QColor>());
    QRect textRect = item.rect;
    if (indent >= 0)
        textRect.setLeft(item.rect.left() + indent);
    else
        textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    QColor textColour = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid() && !selected)
        textColour = foreground.value<QColor>();
    painter->setPen(textColour);
    painter->setFont(item.font);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      item.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}
