/*
 * Maps the object name of an action to its tool-button icon through one fixed table. Lookup is a
 * linear scan comparing whole names, so the first matching entry wins and an unknown name yields a
 * null icon. icon asks the desktop theme for the entry's theme name and passes the bundled
 * resource as the fallback; where an entry has no theme name, icon returns the bundled resource
 * alone. fallback always skips the theme.
 */
#include "ToolIcons.h"

#include <QString>

namespace {

struct Entry
{
    const char16_t *action;
    const char *themeName; // freedesktop icon naming; null where it names nothing fitting
    const char *file;      // under :/zelquist/icons/
};

constexpr Entry kEntries[] = {
    {u"BtnAddToPartsList", "list-add", "list-add.svg"},
    {u"BtnAddToPartsListMulti", "list-add", "list-add.svg"},
    {u"BtnCopyAll", "edit-copy", "edit-copy.svg"},
    {u"BtnCopyAllMulti", "edit-copy", "edit-copy.svg"},
    {u"BtnDocumentation", "x-office-document", "document.svg"},
    {u"BtnDataSheet", "document-properties", "data-sheet.svg"},
    {u"BtnRelDataSheet", "x-office-spreadsheet", "reliability.svg"},
    {u"BtnAccessories", "applications-accessories", "accessories.svg"},
    {u"BtnReverseAccessories", nullptr, "reverse-accessories.svg"},
    {u"BtnCAD", "applications-engineering", "cad.svg"},
    {u"BtnCADMulti", "applications-engineering", "cad.svg"},
    {u"BtnCADCompare", nullptr, "compare.svg"},
    {u"BtnCompareMulti", nullptr, "compare.svg"},
    {u"BtnSpareParts", "applications-system", "spare-parts.svg"},
    {u"BtnUserManual", "help-contents", "manual.svg"},
    {u"BtnAdd2Basket", nullptr, "basket.svg"},
    {u"BtnAdd2BasketMulti", nullptr, "basket.svg"},
    {u"BtnAppvale", "applications-internet", "web.svg"},
    {u"BtnFiori", "applications-internet", "web.svg"},
    {u"ButtonAdd2Draftix", "applications-graphics", "drawing.svg"},
    {u"ButtonAdd2DraftixMulti", "applications-graphics", "drawing.svg"},
};

const Entry *find(QStringView actionName)
{
    for (const Entry &entry : kEntries) {
        if (actionName == QStringView(entry.action))
            return &entry;
    }
    return nullptr;
}

QIcon bundled(const Entry &entry)
{
    // The file name is joined to the resource folder, so list-add.svg becomes
    // :/zelquist/icons/list-add.svg.
    return QIcon(QStringLiteral(":/zelquist/icons/") + QLatin1String(entry.file));
}

} // namespace

namespace ToolIcons {

QIcon icon(QStringView actionName)
{
    const Entry *entry = find(actionName);
    if (!entry)
        return {};
    if (!entry->themeName)
        return bundled(*entry);
    // QIcon::fromTheme returns the bundled icon given here when the theme has no icon of that
    // name.
    return QIcon::fromTheme(QLatin1String(entry->themeName), bundled(*entry));
}

QIcon fallback(QStringView actionName)
{
    const Entry *entry = find(actionName);
    return entry ? bundled(*entry) : QIcon();
}

} // namespace ToolIcons
