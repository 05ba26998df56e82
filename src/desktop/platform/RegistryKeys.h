#pragma once

#include "settings/IniFile.h"

#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The registry keys other programs leave for us to find them, read-only.
// Here they are INI files that an installer or administrator writes, one
// section per key path as the registry writes it ("[Software\Norix\CAD]",
// "/" taken as "\", a trailing "\" ignored, case ignored), its values as
// strings (one pair of surrounding double quotes is dropped):
//   current user:  $XDG_CONFIG_HOME/Norix/Zelquist/registry.ini (~/.config when unset);
//   local machine: Norix/Zelquist/registry.ini in each folder of $XDG_CONFIG_DIRS
//                  (/etc/xdg when unset), the first that holds the value wins.
class RegistryKeys final
{
public:
    enum class Hive { CurrentUser, LocalMachine };

    RegistryKeys() = default;
    // Absent files hold no keys.
    static RegistryKeys load(const QString &userFile, const QStringList &machineFiles);
    static RegistryKeys load(const QProcessEnvironment &environment);

    // Empty when the environment names no home folder either.
    static QString userFile(const QProcessEnvironment &environment);
    static QStringList machineFiles(const QProcessEnvironment &environment);

    // Empty when the key or the value is missing.
    QString value(Hive hive, QStringView keyPath, QStringView name) const;
    // The current user's value; where it is missing or empty, the local machine's.
    QString userThenMachine(QStringView keyPath, QStringView name) const;

private:
    struct File
    {
        IniFile ini;
        QHash<QString, QString> sections; // normalised key path -> section name as written
    };
    static File read(const QString &path);
    static QString normalisedKey(QStringView keyPath);

    QList<File> m_user;
    QList<File> m_machine;
};
