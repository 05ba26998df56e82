#pragma once

#include <QIcon>
#include <QStringView>

// The pictures of the tool buttons, by the object name of their action: the desktop theme's
// icon where it has one, else a bundled drawing. Null for a name the table does not know.
namespace ToolIcons {

QIcon icon(QStringView actionName);
// The bundled drawing alone, whatever the theme has.
QIcon fallback(QStringView actionName);

} // namespace ToolIcons
