#pragma once

#include <QString>

namespace Mnemonics {

// Buttons, tabs, menus and check boxes take "&" as the mark of a shortcut
// letter; a name the user typed shows its "&" as it is.
inline QString escaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace Mnemonics
