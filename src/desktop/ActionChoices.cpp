#include "ActionChoices.h"

#include "settings/SettingsStore.h"

namespace {

using Group = ActionChoices::Group;

QList<ActionChoices::Item> build()
{
    QList<ActionChoices::Item> items;
    const auto add = [&items](const char16_t *name, const char16_t *key, Group group, bool on = false, bool radio = false) {
        items.append({QString::fromUtf16(name), key ? QString::fromUtf16(key) : QString(), group, on, radio});
    };
    add(u"ClipboardMonitoringOnOff", u"ClipboardMonitoring", Group::None, true);
    for (const char16_t *name : {u"AT_ShippingDate", u"AT_Partslist", u"AT_OnlineBasket", u"AT_Draftix"})
        add(name, name, Group::AddTo);
    for (const char16_t *name : {u"DO_Documentation", u"DO_Datasheet", u"DO_Spareparts", u"DO_Accessories", u"DO_LocalCAD"})
        add(name, name, Group::DirectlyOpen);
    for (const char16_t *name :
         {u"CB_PartNo", u"CB_PartNoType", u"CB_PartNotypeDesignation", u"CB_PartNoTypeDesignationPU", u"CB_Type",
          u"CB_TypePartNo", u"CB_TypePartNoDesignation", u"CB_Designation", u"CB_LineDrawing", u"CB_Photo", u"CB_Symbol",
          u"CB_FullProductinformation", u"CB_FullProductinformationTableLine", u"PR_Worddocument", u"PR_Outlookfullinfo",
          u"PR_Outlookmailtableline"})
        add(name, name, Group::CopyBack, false, true);
    add(u"CB_DoNothing", nullptr, Group::CopyBack, true, true);
    add(u"MNU_WindowFlash", u"MNU_WindowFlash", Group::None, true);

    add(u"RET_Enabled", u"ActionOnReturn", Group::None, true);
    add(u"RET_Search", u"RET_Search", Group::Return, true);
    for (const char16_t *name : {u"RET_ShippingDate", u"RET_VED90", u"RET_PDF", u"RET_CAD", u"RET_PDM", u"RET_Accessories",
                                 u"RET_Datasheet", u"RET_SPC", u"RET_UserManual", u"RET_Add2Basket", u"RET_PL", u"RET_Draftix"})
        add(name, name, Group::Return);
    for (const char16_t *name :
         {u"RET_PartNo", u"RET_PartNoType", u"RET_PartNoTypeDes", u"RET_PartNoTypeDesPU", u"RET_Type", u"RET_Des",
          u"RET_LineDrawing", u"RET_Photo", u"RET_Symbol", u"RET_Complete", u"RET_CompleteTableline", u"RET_WordComplete",
          u"RET_OutlookComplete", u"RET_OutlookTableLine"})
        add(name, name, Group::ReturnCopy, false, true);
    add(u"RET_NoAction", nullptr, Group::ReturnCopy, true, true);
    return items;
}

QString noAction(Group group)
{
    return group == Group::CopyBack ? QStringLiteral("CB_DoNothing") : QStringLiteral("RET_NoAction");
}

} // namespace

const QList<ActionChoices::Item> &ActionChoices::items()
{
    static const QList<Item> all = build();
    return all;
}

const ActionChoices::Item *ActionChoices::item(QStringView name)
{
    for (const Item &entry : items()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

ActionChoices::ActionChoices()
{
    for (const Item &entry : items())
        m_on.insert(entry.name, entry.defaultOn);
}

ActionChoices ActionChoices::read(const SettingsStore &store)
{
    ActionChoices choices;
    for (const Item &entry : items()) {
        if (entry.key.isEmpty())
            continue;
        const bool on = store.readBool(entry.key, entry.defaultOn);
        // The first stored radio item wins; a store with several cannot tick more than one.
        if (!entry.radio || (on && choices.isOn(noAction(entry.group))))
            choices.set(entry.name, on);
    }
    return choices;
}

void ActionChoices::write(SettingsStore &store) const
{
    for (const Item &entry : items()) {
        if (!entry.key.isEmpty())
            store.writeBool(entry.key, isOn(entry.name));
    }
}

bool ActionChoices::isOn(QStringView name) const
{
    return m_on.value(name.toString());
}

void ActionChoices::set(QStringView name, bool on)
{
    const Item *entry = item(name);
    if (!entry)
        return;
    if (entry->radio) {
        const QString none = noAction(entry->group);
        for (const Item &other : items()) {
            if (other.group == entry->group)
                m_on[other.name] = false;
        }
        m_on[on ? entry->name : none] = true;
        return;
    }
    m_on[entry->name] = on;
}

bool ActionChoices::groupMarked(Group group) const
{
    for (const Item &entry : items()) {
        if (entry.group == group && isOn(entry.name) && entry.name != noAction(group))
            return true;
    }
    return false;
}

QString ActionChoices::clipboardCopy() const
{
    for (const Item &entry : items()) {
        if (entry.group == Group::CopyBack && entry.name != u"CB_DoNothing" && isOn(entry.name))
            return entry.name;
    }
    return {};
}

QStringList ActionChoices::clipboardFollowUps() const
{
    static const QStringList order{
        QStringLiteral("AT_ShippingDate"), QStringLiteral("CB_PartNo"), QStringLiteral("CB_PartNoType"),
        QStringLiteral("CB_PartNotypeDesignation"), QStringLiteral("CB_PartNoTypeDesignationPU"),
        QStringLiteral("CB_Designation"), QStringLiteral("CB_Type"), QStringLiteral("CB_TypePartNo"),
        QStringLiteral("CB_TypePartNoDesignation"), QStringLiteral("CB_LineDrawing"), QStringLiteral("CB_Photo"),
        QStringLiteral("CB_Symbol"), QStringLiteral("CB_FullProductinformation"),
        QStringLiteral("CB_FullProductinformationTableLine"), QStringLiteral("PR_Worddocument"),
        QStringLiteral("PR_Outlookmailtableline"), QStringLiteral("PR_Outlookfullinfo"), QStringLiteral("AT_Draftix"),
        QStringLiteral("AT_OnlineBasket"), QStringLiteral("DO_Documentation"), QStringLiteral("DO_Accessories"),
        QStringLiteral("DO_Datasheet"), QStringLiteral("DO_Spareparts"), QStringLiteral("AT_Partslist"),
        QStringLiteral("DO_LocalCAD")};
    QStringList ticked;
    for (const QString &name : order) {
        if (isOn(name))
            ticked << name;
    }
    return ticked;
}

QStringList ActionChoices::returnActions() const
{
    static const QStringList order{
        QStringLiteral("RET_ShippingDate"), QStringLiteral("RET_Search"), QStringLiteral("RET_VED90"),
        QStringLiteral("RET_PDF"), QStringLiteral("RET_CAD"), QStringLiteral("RET_Accessories"),
        QStringLiteral("RET_Datasheet"), QStringLiteral("RET_Add2Basket"), QStringLiteral("RET_SPC"),
        QStringLiteral("RET_UserManual"), QStringLiteral("RET_PL"), QStringLiteral("RET_PDM"),
        QStringLiteral("RET_Draftix"), QStringLiteral("RET_PartNo"), QStringLiteral("RET_PartNoType"),
        QStringLiteral("RET_PartNoTypeDes"), QStringLiteral("RET_PartNoTypeDesPU"), QStringLiteral("RET_Type"),
        QStringLiteral("RET_Des"), QStringLiteral("RET_Photo"), QStringLiteral("RET_LineDrawing"),
        QStringLiteral("RET_Symbol"), QStringLiteral("RET_OutlookComplete"), QStringLiteral("RET_Complete"),
        QStringLiteral("RET_CompleteTableline"), QStringLiteral("RET_WordComplete"), QStringLiteral("RET_OutlookTableLine")};
    QStringList ticked;
    for (const QString &name : order) {
        if (isOn(name))
            ticked << name;
    }
    return ticked;
}
