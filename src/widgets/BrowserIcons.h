#pragma once

#include <QIcon>
#include <QString>

// The browsers a user can choose, as the settings list and the main window's
// browser button show them: the desktop's icon where it has one, else a badge.
namespace BrowserIcons {

inline constexpr int kCount = 5; // the desktop's default browser, Firefox, Chrome, Internet Explorer, Edge

QIcon icon(int browser);
QString name(int browser);

} // namespace BrowserIcons
