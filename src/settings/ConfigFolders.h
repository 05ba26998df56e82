#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the administrator's files (deployment.ini, AdditionalSettings.txt)
// are looked for. The first folder that holds the file wins:
//   1. the program's own folder, so a portable copy carries its files along;
//   2. Norix/Zelquist/ in each folder of $XDG_CONFIG_DIRS, in order
//      (/etc/xdg when unset or empty; relative entries are ignored);
//   3. Norix/Zelquist/ in the installation's own <sysconfdir>/xdg, when the
//      program is installed under a prefix that $XDG_CONFIG_DIRS leaves out:
//      the one beside the program's folder (an installation moved to another
//      prefix), then the one the build was configured for.
// A deployment file named by ZELQUIST_DEPLOYMENT comes before all of them.
namespace ConfigFolders {

// The installation's <sysconfdir>/xdg folders (step 3).
QStringList installedFolders(const QString &programFolder);

// The folders in search order, each with a trailing slash, without repeats.
QStringList searchOrder(const QString &programFolder, const QProcessEnvironment &environment);
QStringList searchOrder(const QString &programFolder, const QProcessEnvironment &environment,
                        const QStringList &installed);

// The first existing file of that name in the folders; empty when none has it.
QString find(const QStringList &folders, const QString &fileName);

// The deployment file to read: ZELQUIST_DEPLOYMENT when set, else the first
// deployment.ini found; empty when there is none (the built-in values).
QString deploymentFile(const QStringList &folders, const QProcessEnvironment &environment);

} // namespace ConfigFolders
