/*
 * Turns the argument list into switch flags: each flag comes from a separate scan by hasSwitch,
 * the screenshot file from the word after "--screenshot", and skipsAddInfo then answers per
 * information file.
 */
#include "StartupSwitches.h"

bool StartupSwitches::hasSwitch(const QStringList &arguments, QStringView name)
{
    for (const QString &argument : arguments) {
        // Too short or without "/" or "-" it is no switch, so a lone "-" is skipped.
        if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
            continue;
        if (QStringView(argument).sliced(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

StartupSwitches StartupSwitches::parse(const QStringList &arguments)
{
    StartupSwitches switches;
    if (arguments.isEmpty())
        return switches;
    switches.outside = hasSwitch(arguments, u"S");
    switches.noAddInfoFiles = hasSwitch(arguments, u"N");
    for (int n = 1; n <= 9; ++n)
        switches.skipAddInfo[static_cast<size_t>(n)] = hasSwitch(arguments, QString::number(n));
    // A trailing "--screenshot" with nothing after it sets no file.
    const qsizetype screenshot = arguments.indexOf(QStringLiteral("--screenshot"));
    if (screenshot >= 0 && screenshot + 1 < arguments.size())
        switches.screenshotFile = arguments[screenshot + 1];
    return switches;
}

bool StartupSwitches::skipsAddInfo(int number) const
{
    return noAddInfoFiles || (number >= 1 && number <= 9 && skipAddInfo[static_cast<size_t>(number)]);
}
