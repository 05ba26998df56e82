/*
 * Reads registry-style keys from INI files. load reads the user's file and then each machine file
 * in the order given, and read indexes every section by its normalised key path. value looks the
 * key up in the chosen hive's files in that order and returns the first non-empty value, with one
 * pair of quotes removed.
 */
#include "RegistryKeys.h"

#include <QDir>

namespace {

const QString kRelativePath = QStringLiteral("Norix/Zelquist/registry.ini");

} // namespace

RegistryKeys RegistryKeys::load(const QString &userFile, const QStringList &machineFiles)
{
    RegistryKeys keys;
    // An empty path means no home folder is known, and the user hive then stays empty.
    if (!userFile.isEmpty())
        keys.m_user << read(userFile);
    for (const QString &path : machineFiles)
        keys.m_machine << read(path);
    return keys;
}

RegistryKeys RegistryKeys::load(const QProcessEnvironment &environment)
{
    return load(userFile(environment), machineFiles(environment));
}

QString RegistryKeys::userFile(const QProcessEnvironment &environment)
{
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    // A relative XDG folder counts as unset, as for every other XDG lookup.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = environment.value(QStringLiteral("HOME"));
        if (home.isEmpty())
            return {};
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + u'/' + kRelativePath);
}

QStringList RegistryKeys::machineFiles(const QProcessEnvironment &environment)
{
    QStringList folders =
        environment.value(QStringLiteral("XDG_CONFIG_DIRS")).split(u':', Qt::SkipEmptyParts);
    if (folders.isEmpty())
        folders << QStringLiteral("/etc/xdg");
    QStringList files;
    for (const QString &folder : std::as_const(folders)) {
        const QString file = QDir::cleanPath(folder + u'/' + kRelativePath);
        // Relative folders are dropped, and a folder named twice is read once, compared after
        // cleanPath.
        if (QDir::isAbsolutePath(folder) && !files.contains(file))
            files << file;
    }
    return files;
}

QString RegistryKeys::normalisedKey(QStringView keyPath)
{
    // Example: "Software/Norix\CAD\" becomes "software\norix\cad": it is lowered, '/' is turned
    // into '\', and the empty parts left by doubled or trailing separators are dropped.
    QString key = keyPath.toString().toLower();
    key.replace(u'/', u'\\');
    return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

RegistryKeys::File RegistryKeys::read(const QString &path)
{
    File file{IniFile::load(path), {}};
    for (const QString &section : file.ini.sections()) {
        const QString key = normalisedKey(section);
        // Where two sections normalise alike, the first one written wins.
        if (!file.sections.contains(key))
            file.sections.insert(key, section);
    }
    return file;
}

QString RegistryKeys::value(Hive hive, QStringView keyPath, QStringView name) const
{
    const QString key = normalisedKey(keyPath);
    for (const File &file : hive == Hive::CurrentUser ? m_user : m_machine) {
        const auto section = file.sections.constFind(key);
        if (section == file.sections.cend())
            continue;
        QString text = file.ini.value(*section, name);
        // Pasted from an exported key, the string keeps its quotes.
        if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
            text = text.mid(1, text.size() - 2);
        // An empty value falls through to the next file of the hive, so an empty entry cannot hide
        // a later one.
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString RegistryKeys::userThenMachine(QStringView keyPath, QStringView name) const
{
    const QString user = value(Hive::CurrentUser, keyPath, name);
    return user.isEmpty() ? value(Hive::LocalMachine, keyPath, name) : user;
}
