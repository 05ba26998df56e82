#pragma once

#include "desktop/ActionChoices.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The clipboard and Return menus and their tool buttons: check items bound
// to the choices, the groups' own marks, and the buttons showing whether
// monitoring and the Return actions are on. A click on a button switches
// its menu's first item; its arrow opens the menu.
class ActionMenus final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionMenus)

public:
    ActionMenus(ActionChoices &choices, QWidget *parent);

    QToolButton *clipboardButton() const { return m_clipboardButton; }
    QToolButton *returnButton() const { return m_returnButton; }
    // Marks, group marks and buttons after the choices changed.
    void refresh();
    // Items whose follow-up cannot run are shown disabled with a hint; their marks stay as stored.
    void setAvailability(const std::function<bool(const QString &itemName)> &available);

signals:
    void changed();

private:
    QMenu *buildClipboardMenu(QWidget *parent);
    QMenu *buildReturnMenu(QWidget *parent);
    void addItems(QMenu *menu, ActionChoices::Group group);
    QAction *addItem(QMenu *menu, const ActionChoices::Item &item);
    QToolButton *button(const char *name, QMenu *menu, const QString &first, QWidget *parent);

    ActionChoices &m_choices;
    QList<QAction *> m_items;
    QList<std::pair<QMenu *, ActionChoices::Group>> m_groups;
    QToolButton *m_clipboardButton = nullptr;
    QToolButton *m_returnButton = nullptr;
};
