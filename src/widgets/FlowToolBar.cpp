/*
 * A widget that holds tool buttons in a custom flow layout, which wraps them into rows and reports
 * its height for a given width, so parent layouts give it as many rows as its width needs. Each
 * inserted action gets its own tool button, whose visibility and style follow the action's changed
 * signal. applyStyle picks the button style and the minimum row height from m_captionsShown. Other
 * widgets, such as nested bars, sit in the same layout as items of their own.
 */
#include "FlowToolBar.h"

#include "ToolIcons.h"

#include <QAction>
#include <QLayout>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kIconSize = 24;
// One row of pictures alone, and one with captions under them.
constexpr int kRowHeight = 40;
constexpr int kCaptionedRowHeight = 57;

// Lays its items out left to right and starts a new row when one is full.
class FlowLayout final : public QLayout
{
public:
    // Passing the widget as parent makes this layout that widget's layout.
    explicit FlowLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~FlowLayout() override
    {
        // The layout owns its items; deleting a widget item leaves its widget alone.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    // It invalidates itself, so the new button is placed on the next layout pass.
    void insertItemAt(int index, QLayoutItem *item) { m_items.insert(index, item); invalidate(); }
    int count() const override { return int(m_items.size()); }
    // value() gives null out of range, which ends the destructor's loop.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    // The hint equals the widest single item, so a parent may narrow the bar down to one button
    // per row. For items of 40x40 and 80x57 it gives 80x57.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
        const QMargins margins = contentsMargins();
        return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

private:
    // For a rect 100 wide at x 0, three items 40 wide and 40 high: the first goes at 0, the second
    // at 42, and the third would end at 124, past 100, so it wraps to y 42. The result is 42 + 40
    // = 82.
    int arrange(const QRect &rect, bool place) const
    {
        const int gap = 2;
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem *item : m_items) {
            // A hidden button's item counts as empty, so a hidden action takes no place in the
            // rows.
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            // The x > rect.x() test puts an item wider than the whole row on a row of its own,
            // instead of leaving an empty row before it.
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + gap;
            rowHeight = qMax(rowHeight, hint.height());
        }
        // The height is measured from the rect's top; with no visible items it is 0.
        return y + rowHeight - rect.y();
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

FlowToolBar::FlowToolBar(QWidget *parent)
    : QWidget(parent)
{
    new FlowLayout(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // This makes parent layouts ask heightForWidth, so the bar grows a row when it wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QToolButton *FlowToolBar::addAction(QAction *action)
{
    return insertAction(nullptr, action);
}

QToolButton *FlowToolBar::insertAction(QAction *before, QAction *action)
{
    // Only a missing icon is filled in, from the action's object name.
    if (action->icon().isNull())
        action->setIcon(ToolIcons::icon(action->objectName()));
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    applyStyle(button);
    button->setVisible(action->isVisible());
    // changed also covers icon and text changes, so the style is recomputed each time; the
    // connection ends with the button.
    connect(action, &QAction::changed, button, [this, button, action] {
        button->setVisible(action->isVisible());
        applyStyle(button);
    });
    auto *flow = static_cast<FlowLayout *>(layout());
    int index = flow->count();
    // An action that has no button here leaves the index at the end.
    if (QToolButton *anchor = before ? buttonFor(before) : nullptr)
        index = flow->indexOf(anchor);
    flow->insertItemAt(index, new QWidgetItem(button));
    return button;
}

void FlowToolBar::addWidget(QWidget *widget)
{
    layout()->addWidget(widget);
}

QList<QAction *> FlowToolBar::buttonActions() const
{
    QList<QAction *> actions;
    for (int i = 0; i < layout()->count(); ++i) {
        // Only buttons placed directly in this layout count; buttons inside a nested widget are
        // not listed.
        if (auto *button = qobject_cast<QToolButton *>(layout()->itemAt(i)->widget()))
            actions << button->defaultAction();
    }
    return actions;
}

void FlowToolBar::setCaptionsShown(bool shown)
{
    m_captionsShown = shown;
    // Direct children only: buttons of nested bars keep their own setting.
    for (QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        applyStyle(button);
    // The layouts around keep the heights they asked for before: a bar in a bar would stay as high.
    layout()->invalidate();
    updateGeometry();
}

void FlowToolBar::applyStyle(QToolButton *button) const
{
    // A button without an icon, even after ToolIcons, shows its text whatever the caption setting.
    if (button->icon().isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        button->setToolButtonStyle(m_captionsShown ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // A larger font may ask for more; the rows keep their height otherwise, whatever a button shows.
    button->setMinimumHeight(m_captionsShown ? kCaptionedRowHeight : kRowHeight);
}

QToolButton *FlowToolBar::buttonFor(QAction *action) const
{
    // Linear search; the first direct child button with this action wins.
    for (QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}
