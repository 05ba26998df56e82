/*
 * Chooses how a web address is opened: through the desktop's default handler or by starting a
 * browser executable located by an injectable finder. open() picks the route from the address and
 * the stored choice, and reports a failure as a Result whose title and message are meant for the
 * user.
 */
#include "BrowserChoice.h"

#include "Launcher.h"

#include <QStandardPaths>
#include <QUrl>

namespace BrowserChoice {

Browser forMenuImage(int imageIndex)
{
    // Image indices differ from the enum values: image 2 gives Firefox, whose value is 1.
    switch (imageIndex) {
    case 2: return Firefox;
    case 3: return Chrome;
    case 4: return InternetExplorer;
    case 7: return Edge;
    default: return SystemDefault;
    }
}

ExecutableFinder pathFinder()
{
    return [](const QString &name) { return QStandardPaths::findExecutable(name); };
}

QString browserExecutable(Browser browser, const ExecutableFinder &find)
{
    QStringList candidates;
    switch (browser) {
    case Firefox: candidates = {QStringLiteral("firefox"), QStringLiteral("firefox-esr")}; break;
    case Chrome:
        candidates = {QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
                      QStringLiteral("chromium"), QStringLiteral("chromium-browser")};
        break;
    case Edge: candidates = {QStringLiteral("microsoft-edge"), QStringLiteral("microsoft-edge-stable")}; break;
    case SystemDefault:
    case InternetExplorer: break;
    }
    // Candidates are tried in order and the first one the finder locates wins; choices without
    // candidates return empty.
    for (const QString &name : std::as_const(candidates)) {
        if (const QString path = find(name); !path.isEmpty())
            return path;
    }
    return {};
}

bool choosable(Browser browser, const ExecutableFinder &find)
{
    switch (browser) {
    case InternetExplorer: return false;
    case Edge: return !browserExecutable(Edge, find).isEmpty();
    case SystemDefault:
    case Firefox:
    case Chrome: break;
    }
    return true;
}

Result open(Launcher &launcher, const QString &address, int browser, const ExecutableFinder &find)
{
    if (address.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(address);
    // An address such as /home/u/Export.html becomes a file URL; one starting with http goes
    // through fromUserInput even if it ends that way.
    const bool localPage = !address.startsWith(u"http") && address.endsWith(u"Export.html");
    // A stored choice outside 1 to 4, such as 7, falls back to the desktop handler.
    if (localPage || browser <= SystemDefault || browser > Edge) {
        if (launcher.openUrl(localPage ? QUrl::fromLocalFile(address) : url))
            return {};
        return {false, QStringLiteral("Error"), QStringLiteral("Couldn't open ") + address};
    }
    const auto choice = static_cast<Browser>(browser);
    const QString executable = browserExecutable(choice, find);
    if (!executable.isEmpty() && launcher.startProgram(executable, {address}))
        return {};
    // Reached when no executable was found or it failed to start; choice is 1 to 4 here, so the
    // default case is Edge only.
    switch (choice) {
    case Firefox:
        return {false, QStringLiteral("Error"), QStringLiteral("Couldn't start Firefox - please change Browser.")};
    case Chrome:
        return {false, QStringLiteral("Error"), QStringLiteral("Couldn't start Chrome - please change Browser.")};
    case InternetExplorer:
        return {false, QStringLiteral("Error"), QStringLiteral("Couldn't start Internet Explorer")};
    default:
        return {false, QStringLiteral("Error"), QStringLiteral("Couldn't start Edge - please change Browser.")};
    }
}

} // namespace BrowserChoice
