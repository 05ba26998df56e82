#pragma once

#include <QString>

#include <functional>

class Launcher;

// Opens a web address the way the settings ask: in the desktop's default
// browser or in a named one. Firefox and Chrome are found on the PATH;
// Internet Explorer does not exist here, Edge only where it is installed.
namespace BrowserChoice {

enum Browser { SystemDefault = 0, Firefox = 1, Chrome = 2, InternetExplorer = 3, Edge = 4 };

struct Result
{
    bool ok = true;
    QString title;   // of the message that tells the user why not
    QString message;
};

// The browser a link-menu entry names by its image index: 2 Firefox, 3 Chrome,
// 4 Internet Explorer, 7 Edge; the system default for any other.
Browser forMenuImage(int imageIndex);

// Finds an executable by name; empty when there is none.
using ExecutableFinder = std::function<QString(const QString &name)>;
ExecutableFinder pathFinder();

// The program to start for a browser choice; empty for the system default or
// when the browser is not installed.
QString browserExecutable(Browser browser, const ExecutableFinder &find);

// Whether the choice can be offered here: Internet Explorer never, Edge where
// it is installed. Firefox and Chrome always are; opening a link says when
// they are missing.
bool choosable(Browser browser, const ExecutableFinder &find = pathFinder());

// A local page ("...Export.html" that is not a web address) always goes to the
// desktop's handler; an empty address opens nothing.
Result open(Launcher &launcher, const QString &address, int browser, const ExecutableFinder &find = pathFinder());

} // namespace BrowserChoice
