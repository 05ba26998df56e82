#include "FunctionKeys.h"

#include "settings/SettingsStore.h"

namespace FunctionKeys {

namespace {

struct GroupEntry
{
    Group group;
    int line;
};

// The captions of the groups come from the elements they stand for.
constexpr GroupEntry kGroups[] = {
    {Group::Add, 105},       // "Add"
    {Group::PartsList, 141}, // "Parts list"
    {Group::Show, 91},       // "Show.."
    {Group::Copy, 32},       // "Copy to clipboard"
    {Group::Settings, 53},   // "Settings"
    {Group::Language, 12},   // "Language"
    {Group::None, 93},       // "[No action]"
};

QList<Action> buildCatalogue()
{
    QList<Action> list;
    const auto add = [&list](int code, Group group, int line, Offer offer = Offer::Always) {
        Action action;
        action.code = code;
        action.group = group;
        action.line = line;
        action.offer = offer;
        list.append(action);
        return &list.last();
    };

    add(1, Group::Add, 88);   // "Add to Parts List"
    add(2, Group::Add, 89);   // "Add to Online Basket"
    add(3, Group::Add, 90);   // "Open in Draftix"
    add(95, Group::Add, 100); // "Check ID Code"
    add(4, Group::Add, 99, Offer::WithSap); // "SAP VED90"

    add(11, Group::PartsList, 149); // "Delete all items"
    add(13, Group::PartsList, 162); // "Copy all items"
    add(14, Group::PartsList, 178); // "CAD basket"
    add(15, Group::PartsList, 117); // "Shipping date"
    add(16, Group::PartsList, 180); // "Mass download"
    // "Quick add: " and what the lines are taken as.
    for (const auto &[code, taken] : {std::pair{18, 14}, std::pair{19, 15}, std::pair{20, 127}}) {
        Action *quickAdd = add(code, Group::PartsList, 106);
        quickAdd->fixedCaption = QStringLiteral(": ");
        quickAdd->secondLine = taken;
    }
    add(22, Group::PartsList, 163); // "Export to Excel"
    add(23, Group::PartsList, 89);  // "Add to Online Basket"
    add(24, Group::PartsList, 90);  // "Open in Draftix"

    add(51, Group::Show, 117); // "Shipping date"
    add(52, Group::Show, 17);  // "Documentation"
    add(53, Group::Show, 19);  // "Accessories"
    add(54, Group::Show, 18);  // "Data sheet"
    add(55, Group::Show, 26);  // "Spare parts"
    add(56, Group::Show, 98);  // "Local CAD program"
    add(96, Group::Show, 27);  // "User manual"

    add(81, Group::Copy, 14);  // "Part no."
    add(82, Group::Copy, 127); // "Part no. + Type"
    add(83, Group::Copy, 128); // "Part no. + Type + Description"
    add(99, Group::Copy, 129); // "Part no. + Type + Description + PU"
    add(84, Group::Copy, 16);  // "Description"
    add(85, Group::Copy, 15);  // "Type"
    add(97, Group::Copy, 130); // "Type + Part no."
    add(98, Group::Copy, 131); // "Type + Part no. + Description"
    add(86, Group::Copy, 22);  // "Drawing"
    add(87, Group::Copy, 21);  // "Photo"
    add(88, Group::Copy, 23);  // "Symbol"
    add(94, Group::Copy, 101, Offer::WithSap); // "IC -> SAP =*"
    add(89, Group::Copy, 136); // "Complete product information"
    add(90, Group::Copy, 137); // "Complete product information as table line"
    add(91, Group::Copy, 138); // "Word document"
    add(92, Group::Copy, 140); // "Outlook mail with table line"
    add(93, Group::Copy, 139); // "Outlook mail with complete product information"

    // The browser names are the same in every language.
    const char *browsers[] = {"Firefox", "Chrome", "Internet Explorer", "Edge"};
    for (int n = 1; n <= 4; ++n)
        add(500 + n, Group::Settings, 0)->fixedCaption = QStringLiteral("Browser: ") + QLatin1String(browsers[n - 1]);
    add(511, Group::Settings, 63, Offer::WithBothShops); // "Online Sales Platform OSP"
    add(512, Group::Settings, 62, Offer::WithBothShops); // "Online Shop (OLS)"

    for (int row = 0; row < kLanguages; ++row)
        add(kFirstLanguage + row, Group::Language, 0);

    add(kNone, Group::None, 93); // "[No action]"
    return list;
}

} // namespace

const QList<Action> &catalogue()
{
    static const QList<Action> list = buildCatalogue();
    return list;
}

const QList<Group> &groups()
{
    static const QList<Group> list = [] {
        QList<Group> result;
        for (const GroupEntry &entry : kGroups)
            result.append(entry.group);
        return result;
    }();
    return list;
}

const Action *find(int code)
{
    for (const Action &action : catalogue()) {
        if (action.code == code)
            return &action;
    }
    return nullptr;
}

bool offered(const Action &action, const Availability &availability)
{
    switch (action.offer) {
    case Offer::WithSap: return availability.sapHandOver;
    case Offer::WithBothShops: return availability.bothShops;
    case Offer::Always: break;
    }
    return true;
}

QString groupCaption(Group group, const Texts &texts)
{
    for (const GroupEntry &entry : kGroups) {
        if (entry.group == group)
            return texts.line(entry.line);
    }
    return {};
}

QString itemCaption(const Action &action, const Texts &texts)
{
    if (action.group == Group::Language)
        return texts.languageName(action.code - kFirstLanguage);
    QString caption = action.line > 0 ? texts.line(action.line) : QString();
    caption += action.fixedCaption;
    if (action.secondLine > 0)
        caption += texts.line(action.secondLine);
    return caption;
}

QString plainKeyCaption(int key, const Texts &texts)
{
    return texts.line(kKeyCaptionLine) + QStringLiteral(" F") + QString::number(key);
}

QString assignedKeyCaption(const Action &action, const Texts &texts)
{
    return groupCaption(action.group, texts) + QStringLiteral(" > ") + itemCaption(action, texts);
}

Assignments Assignments::read(const SettingsStore &store)
{
    Assignments assignments;
    for (int key = 1; key <= kKeys; ++key)
        assignments.assign(key, store.readInteger(settingName(key), kNone));
    return assignments;
}

void Assignments::write(SettingsStore &store) const
{
    for (int key = 1; key <= kKeys; ++key)
        store.writeInteger(settingName(key), code(key));
}

void Assignments::assign(int key, int code)
{
    m_codes.at(key - 1) = find(code) ? code : kNone;
}

QString Assignments::settingName(int key)
{
    return QStringLiteral("F%1L").arg(key);
}

} // namespace FunctionKeys
