/*
 * Builds the panel shown while several result rows are selected: a label with the count, a list of
 * the first rows' lines, and a tool bar kept outside the panel's layout so it can be placed
 * elsewhere. Each registered button keeps an optional MultiSelectionLimits flag and an optional
 * availability check. applyLimits evaluates these again for a given row count, and showSelection
 * calls it after filling the list.
 */
#include "MultiSelectionPanel.h"

#include "widgets/FlowToolBar.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

MultiSelectionPanel::MultiSelectionPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelMultiSelect"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LabelMultiSelect"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBoxMultiSelect"));
    // It takes the detail view's place and must not claim more height than that.
    m_list->setMinimumHeight(0);
    // The Ignored vertical policy lets the layout shrink the list to any height.
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(m_label);
    layout->addWidget(m_list, 1);
    // It is made without a parent and kept out of the layout, so whoever takes it through
    // toolBar() can put it in its own place.
    m_toolBar = new FlowToolBar;
    m_toolBar->setObjectName(QStringLiteral("ToolBarMulitSelect"));
    m_toolBar->setVisible(false);
    setVisible(false);
}

void MultiSelectionPanel::addButton(QAction *action, bool MultiSelectionLimits::*limit,
                                    std::function<bool()> available)
{
    m_toolBar->addAction(action);
    m_buttons.append({action, limit, std::move(available), {}});
}

void MultiSelectionPanel::addUnavailableButton(QAction *action, const QString &why)
{
    m_toolBar->addAction(action);
    // Its availability check always answers false, so applyLimits never enables it.
    m_buttons.append({action, nullptr, [] { return false; }, why});
    action->setToolTip(why);
}

void MultiSelectionPanel::applyLanguage()
{
    for (const Button &button : std::as_const(m_buttons)) {
        QAction *action = button.action;
        // An available button shows its hint as its caption; an empty hint leaves the caption as
        // it was.
        if (button.unavailableWhy.isEmpty()) {
            if (!action->toolTip().isEmpty())
                action->setText(action->toolTip());
            continue;
        }
        // The bound hint replaced the explanation; put both back together.
        const QString hint = action->toolTip().section(u'\n', 0, 0);
        // The first line of the tool tip is the hint. Once the texts are joined as hint, newline,
        // explanation, a later call finds the same hint and writes the same texts again.
        if (hint.isEmpty() || hint == button.unavailableWhy) {
            action->setToolTip(button.unavailableWhy);
            continue;
        }
        action->setText(hint);
        action->setToolTip(hint + u'\n' + button.unavailableWhy);
    }
}

void MultiSelectionPanel::showSelection(const QStringList &firstLines, int products,
                                        const QString &productsWord, int selectedRows)
{
    m_list->clear();
    m_list->addItems(firstLines.mid(0, kListedLines));
    // The ellipsis follows the product count, not the number of lines passed: 25 products give 19
    // lines and then "...".
    if (products > kListedLines)
        m_list->addItem(QStringLiteral("..."));
    m_list->scrollToBottom();
    m_label->setText(QString::number(products) + u' ' + productsWord);
    applyLimits(selectedRows);
}

void MultiSelectionPanel::applyLimits(int selectedRows)
{
    const MultiSelectionLimits limits = MultiSelectionLimits::forRows(selectedRows);
    for (const Button &button : std::as_const(m_buttons)) {
        // A button without a limit passes this test, and a button without an availability check
        // counts as available.
        const bool below = !button.limit || limits.*button.limit;
        button.action->setEnabled(below && (!button.available || button.available()));
    }
}
