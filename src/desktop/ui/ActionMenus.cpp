/*
 * Builds the clipboard and Return popup menus as checkable items bound to ActionChoices, then a
 * tool button for each. Every click on an item or a button writes the choice, calls refresh to
 * bring all marks, group marks and button icons back in line with the choices, and emits changed.
 * Group submenus are kept in m_groups so refresh can mark a submenu's own entry when its group is
 * marked. m_items holds every item for refresh and setAvailability, which match items to choices
 * by object name.
 */
#include "ActionMenus.h"

#include "desktop/FollowUps.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

using Group = ActionChoices::Group;

ActionMenus::ActionMenus(ActionChoices &choices, QWidget *parent)
    : QObject(parent)
    , m_choices(choices)
{
    // Both menus are built before their buttons, and refresh runs only after both buttons exist
    // because it sets their check state and icons.
    m_clipboardButton = button("BtnClipBrdMonitoring", buildClipboardMenu(parent), QStringLiteral("ClipboardMonitoringOnOff"), parent);
    m_returnButton = button("ButtonActionOnReturn", buildReturnMenu(parent), QStringLiteral("RET_Enabled"), parent);
    refresh();
}

QAction *ActionMenus::addItem(QMenu *menu, const ActionChoices::Item &item)
{
    QAction *action = menu->addAction(item.name);
    // The object name doubles as the choice's key: refresh and setAvailability read it back to
    // look the item up in the choices.
    action->setObjectName(item.name);
    action->setCheckable(true);
    // A radio item clicked is chosen, even when it was already.
    connect(action, &QAction::triggered, this, [this, name = item.name, radio = item.radio](bool checked) {
        m_choices.set(name, radio || checked);
        refresh();
        emit changed();
    });
    m_items << action;
    return action;
}

void ActionMenus::addItems(QMenu *menu, Group group)
{
    for (const ActionChoices::Item &item : ActionChoices::items()) {
        if (item.group == group)
            addItem(menu, item);
    }
}

QMenu *ActionMenus::buildClipboardMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuActionOnClipboard"));
    menu->setToolTipsVisible(true);
    addItem(menu, *ActionChoices::item(u"ClipboardMonitoringOnOff"));
    menu->addSeparator();
    // Each pair gives a submenu's object name and first caption, and the group whose items it
    // holds.
    const std::pair<const char *, Group> groups[] = {
        {"AT_Addto", Group::AddTo}, {"DO_DirectlyOpen", Group::DirectlyOpen}, {"CB_Copybacktoclipboard", Group::CopyBack}};
    for (const auto &[name, group] : groups) {
        QMenu *sub = menu->addMenu(QString::fromLatin1(name));
        sub->setObjectName(QString::fromLatin1(name));
        sub->setToolTipsVisible(true);
        // The submenu's own entry is checkable so that refresh can show whether anything in its
        // group is marked.
        sub->menuAction()->setCheckable(true);
        addItems(sub, group);
        m_groups.append({sub, group});
    }
    menu->addSeparator();
    addItem(menu, *ActionChoices::item(u"MNU_WindowFlash"));
    return menu;
}

QMenu *ActionMenus::buildReturnMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenuActionOnReturn"));
    menu->setToolTipsVisible(true);
    addItem(menu, *ActionChoices::item(u"RET_Enabled"));
    menu->addSeparator();
    addItems(menu, Group::Return);
    QMenu *copy = menu->addMenu(QStringLiteral("RET_CopyToClip"));
    copy->setObjectName(QStringLiteral("RET_CopyToClip"));
    copy->setToolTipsVisible(true);
    copy->menuAction()->setCheckable(true);
    addItems(copy, Group::ReturnCopy);
    m_groups.append({copy, Group::ReturnCopy});
    return menu;
}

QToolButton *ActionMenus::button(const char *name, QMenu *menu, const QString &first, QWidget *parent)
{
    auto *tool = new QToolButton(parent);
    tool->setObjectName(QString::fromLatin1(name));
    tool->setCheckable(true);
    tool->setMenu(menu);
    tool->setPopupMode(QToolButton::MenuButtonPopup);
    // A plain click flips the choice named first, the menu's leading item such as
    // ClipboardMonitoringOnOff, so the button and that item switch together.
    connect(tool, &QToolButton::clicked, this, [this, first] {
        m_choices.set(first, !m_choices.isOn(first));
        refresh();
        emit changed();
    });
    return tool;
}

void ActionMenus::setAvailability(const std::function<bool(const QString &itemName)> &available)
{
    for (QAction *item : std::as_const(m_items)) {
        const bool on = available(item->objectName());
        item->setEnabled(on);
        // An enabled item gets an empty hint, so an item that becomes available again loses the
        // hint.
        item->setToolTip(on ? QString() : FollowUps::notAvailableYet());
    }
}

void ActionMenus::refresh()
{
    for (QAction *item : std::as_const(m_items)) {
        // The blocker keeps setChecked from emitting the action's signals while the marks are
        // copied from the choices.
        const QSignalBlocker blocker(item);
        item->setChecked(m_choices.isOn(item->objectName()));
    }
    for (const auto &[menu, group] : std::as_const(m_groups))
        menu->menuAction()->setChecked(m_choices.groupMarked(group));
    const QStyle *style = QApplication::style();
    m_clipboardButton->setChecked(m_choices.monitoring());
    m_clipboardButton->setIcon(style->standardIcon(m_choices.monitoring() ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    m_returnButton->setChecked(m_choices.returnEnabled());
    m_returnButton->setIcon(style->standardIcon(m_choices.returnEnabled() ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
}
