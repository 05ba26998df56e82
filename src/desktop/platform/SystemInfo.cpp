/*
 * Answers questions about the user and the machine from the passwd database, the environment, the
 * network interfaces and Qt's standard locations; every folder path ends in '/'.
 */
#include "SystemInfo.h"

#include "LocaleAbbreviation.h"
#include "settings/Folders.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace SystemInfo {

QProcessEnvironment environment()
{
    return QProcessEnvironment::systemEnvironment();
}

QString userName()
{
    // Uses the passwd entry of the real user id, and falls back to USER from the process
    // environment only when there is no entry.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString localeAbbreviation(const QProcessEnvironment &environment)
{
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; the chosen name is then turned into the
    // abbreviation.
    return LocaleAbbreviation::fromPosixLocale(LocaleAbbreviation::posixMessagesLocale(
        environment.value(QStringLiteral("LC_ALL")), environment.value(QStringLiteral("LC_MESSAGES")),
        environment.value(QStringLiteral("LANG"))));
}

bool isOnline()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // One interface that is up, running, not loopback and holding any address is enough;
    // reachability is not tested.
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (!interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

QString programFolder()
{
    return Folders::withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString profileFolder()
{
    return Folders::withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        + QStringLiteral("Norix/Zelquist/");
}

QString tempFolder(const QProcessEnvironment &environment)
{
    const QString tmp = environment.value(QStringLiteral("TMPDIR"));
    // An empty TMPDIR counts as unset.
    return Folders::withTrailingSlash(tmp.isEmpty() ? QStringLiteral("/tmp") : tmp);
}

QString settingsFile()
{
    return Folders::withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        + QStringLiteral("Norix/Zelquor.ini");
}

} // namespace SystemInfo
