/*
 * Draws the rows of the language list plainly at one fixed height, and widens the drop-down list
 * before it can open. Each time the mouse enters the box, popupWidth measures every item's text in
 * the box's font, and the list gets the result as its minimum width.
 */
#include "LanguageComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class PlainItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), LanguageComboBox::kItemHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        // Selected and hovered rows both take the palette's highlight. All other rows are white
        // with black text, whatever the style draws.
        painter->fillRect(option.rect, highlighted ? option.palette.highlight() : QBrush(Qt::white));
        painter->setPen(highlighted ? option.palette.highlightedText().color() : QColor(Qt::black));
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeading,
                          index.data().toString());
    }
};

} // namespace

LanguageComboBox::LanguageComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new PlainItemDelegate(this));
    setMaxVisibleItems(40);
}

int LanguageComboBox::popupWidth() const
{
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    // A widest name of 120 pixels in a box 150 wide gives max(150, 120 + 68) = 188.
    return std::max(width(), widest + kExtraPopupWidth);
}

void LanguageComboBox::enterEvent(QEnterEvent *event)
{
    view()->setMinimumWidth(popupWidth());
    QComboBox::enterEvent(event);
}
