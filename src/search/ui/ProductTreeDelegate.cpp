/*
 * Lays out and paints each catalogue tree node. layoutOf works out where the colour strip and the
 * caption go. paint draws the model's fill, lets the style draw selection and focus with the text
 * removed, then draws the strip and the elided caption itself. sizeHint widens the style's size by
 * the model's indent. All three read the fill, strip and indent roles of ProductTreeModel, so a
 * node's look comes from the model's data.
 */
#include "ProductTreeDelegate.h"

#include "ProductTreeModel.h"

#include <QApplication>
#include <QPainter>

namespace {

// Falls back to the application style when the option carries no widget, so an option built
// without a view still paints.
QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

ProductTreeDelegate::Layout ProductTreeDelegate::layoutOf(const QStyleOptionViewItem &option,
                                                          const QModelIndex &index) const
{
    // Works on a copy so the caller's option is untouched; initStyleOption fills in text, font
    // metrics and direction from the index.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const bool rightToLeft = item.direction == Qt::RightToLeft;
    const QRect cell = item.rect;
    const int indent = index.data(ProductTreeModel::IndentRole).toInt();
    Layout layout;
    // The strip is placed at the left, and QStyle::visualRect mirrors it in a right-to-left cell:
    // in a 200-pixel cell at x 0, the 9-pixel strip covers 0..8 left-to-right and 191..199
    // mirrored.
    if (index.data(ProductTreeModel::StripRole).isValid())
        layout.strip = QStyle::visualRect(item.direction, cell,
                                          QRect(cell.left(), cell.top(), ProductTreeModel::kStripWidth, cell.height()));
    // A non-negative indent places the text by hand from the leading edge; -1 leaves the text
    // rectangle to the style, which also allows for any icon or decoration.
    if (indent >= 0) {
        layout.text = cell;
        if (rightToLeft)
            layout.text.setRight(cell.right() - indent);
        else
            layout.text.setLeft(cell.left() + indent);
    } else {
        layout.text = styleOf(item)->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    }
    // Absolute: the painter must not mirror what is already placed for the direction.
    layout.alignment = Qt::AlignVCenter | Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // Elided to the final text width, so a caption too long for the cell ends in an ellipsis
    // instead of being cut off.
    layout.shownText = item.fontMetrics.elidedText(item.text, Qt::ElideRight, layout.text.width());
    return layout;
}

void ProductTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QVariant fill = index.data(ProductTreeModel::FillRole);
    const QVariant strip = index.data(ProductTreeModel::StripRole);
    const bool selected = item.state & QStyle::State_Selected;
    const Layout layout = layoutOf(option, index);

    // save and restore keep the pen and font set below from reaching the view's later painting.
    painter->save();
    // The fill is skipped on selected nodes so the style's selection highlight stays visible.
    if (fill.isValid() && !selected)
        painter->fillRect(item.rect, fill.value<QColor>());
    // The style draws the selection and focus; the text comes after, at its own place.
    item.text.clear();
    // Without this the style would paint the item's own background over the fill just drawn.
    if (fill.isValid() && !selected)
        item.backgroundBrush = Qt::NoBrush;
    styleOf(item)->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    // Drawn after the style's control so the selection highlight cannot cover the strip.
    if (strip.isValid())
        painter->fillRect(layout.strip, strip.value<QColor>());
    // Selected text uses the palette's highlighted text colour; the model's foreground wins only
    // on unselected nodes, so text stays readable on the highlight.
    QColor textColour = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid() && !selected)
        textColour = foreground.value<QColor>();
    painter->setPen(textColour);
    painter->setFont(item.font);
    painter->drawText(layout.text, int(layout.alignment) | Qt::TextSingleLine, layout.shownText);
    painter->restore();
}

QSize ProductTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The text starts after the strip instead of at the style's margin.
    if (const int indent = index.data(ProductTreeModel::IndentRole).toInt(); indent > 0)
        size.rwidth() += indent;
    return size;
}
