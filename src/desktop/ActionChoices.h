#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class SettingsStore;

// The check marks of the clipboard and Return menus: which follow-up actions
// run when another program's copy shows a product, and which when Return is
// pressed. Items of a radio group exclude each other; exactly one is on.
class ActionChoices
{
public:
    enum class Group { None, AddTo, DirectlyOpen, CopyBack, Return, ReturnCopy };

    struct Item
    {
        QString name;    // the menu item's object name
        QString key;     // its stored value; empty when not stored
        Group group = Group::None;
        bool defaultOn = false;
        bool radio = false;
    };
    static const QList<Item> &items();
    static const Item *item(QStringView name);

    ActionChoices();
    static ActionChoices read(const SettingsStore &store);
    void write(SettingsStore &store) const;

    bool isOn(QStringView name) const;
    // A radio item switched on switches its group's others off; one switched off gives way to "no action".
    void set(QStringView name, bool on);
    // The group's own mark: anything of the group chosen ("no action" counts as nothing).
    bool groupMarked(Group group) const;

    bool monitoring() const { return isOn(u"ClipboardMonitoringOnOff"); }
    bool returnEnabled() const { return isOn(u"RET_Enabled"); }
    // The copy chosen for a clipboard hit, empty for "no action".
    QString clipboardCopy() const;
    // Ticked follow-ups of a clipboard hit, in the order they run.
    QStringList clipboardFollowUps() const;
    // Ticked actions of Return, in the order they run.
    QStringList returnActions() const;

private:
    QHash<QString, bool> m_on;
};
