/*
 * Builds the ordered, repeat-free list of folders where administrator files are searched and picks
 * the first that holds a given name; searchOrder combines the program folder, $XDG_CONFIG_DIRS and
 * installedFolders, and deploymentFile lets an environment variable override the search.
 */
#include "ConfigFolders.h"

#include "Folders.h"

#include <QDir>
#include <QFileInfo>

#ifndef ZELQUIST_INSTALLED_XDG_DIR
// Both folders can be set when building; the second is taken relative to the program folder.
#define ZELQUIST_INSTALLED_XDG_DIR "/etc/xdg"
#endif
#ifndef ZELQUIST_XDG_DIR_FROM_PROGRAM
#define ZELQUIST_XDG_DIR_FROM_PROGRAM "../etc/xdg"
#endif

namespace ConfigFolders {

namespace {

const QString kSubFolder = QStringLiteral("Norix/Zelquist/");

QString normalised(const QString &folder)
{
    return Folders::withTrailingSlash(QDir::cleanPath(folder));
}

} // namespace

QStringList installedFolders(const QString &programFolder)
{
    QStringList folders;
    if (!programFolder.isEmpty())
        folders << QDir(programFolder).filePath(QStringLiteral(ZELQUIST_XDG_DIR_FROM_PROGRAM));
    folders << QStringLiteral(ZELQUIST_INSTALLED_XDG_DIR);
    return folders;
}

QStringList searchOrder(const QString &programFolder, const QProcessEnvironment &environment)
{
    return searchOrder(programFolder, environment, installedFolders(programFolder));
}

QStringList searchOrder(const QString &programFolder, const QProcessEnvironment &environment,
                        const QStringList &installed)
{
    QStringList folders;
    const auto add = [&folders](const QString &folder) {
        if (!folders.contains(folder))
            folders << folder;
    };
    if (!programFolder.isEmpty())
        add(normalised(programFolder));

    // For example XDG_CONFIG_DIRS=/etc/xdg with the program in /opt/app/bin adds /etc/xdg/ plus
    // kSubFolder, then /opt/app/etc/xdg/ plus kSubFolder after cleaning, and drops the repeated
    // /etc/xdg.
    QStringList xdg = environment.value(QStringLiteral("XDG_CONFIG_DIRS")).split(u':', Qt::SkipEmptyParts);
    if (xdg.isEmpty())
        xdg << QStringLiteral("/etc/xdg");
    xdg << installed;
    for (const QString &base : std::as_const(xdg)) {
        // Relative entries would depend on the folder the program was started from.
        if (QDir::isAbsolutePath(base))
            add(normalised(base) + kSubFolder);
    }
    return folders;
}

QString find(const QStringList &folders, const QString &fileName)
{
    for (const QString &folder : folders) {
        // A folder of that name is taken too: reading it then says what is wrong.
        if (QFileInfo::exists(folder + fileName))
            return folder + fileName;
    }
    return {};
}

QString deploymentFile(const QStringList &folders, const QProcessEnvironment &environment)
{
    const QString named = environment.value(QStringLiteral("ZELQUIST_DEPLOYMENT"));
    // A named file wins even when it is absent; reading it then reports the error.
    return named.isEmpty() ? find(folders, QStringLiteral("deployment.ini")) : named;
}

} // namespace ConfigFolders
