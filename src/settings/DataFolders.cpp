/*
 * Keeps an ordered list of data folders with one cached listing per folder, filled lazily by
 * listingOf through the injected lister or listFolder; matching, folderOf and pathOf read only
 * those listings, while currentPathOf and pathForWriting go to the file system each time.
 * searchOrder and choose build the folder list, and noteWritten keeps the first folder's cached
 * listing in step with files written there.
 */
#include "DataFolders.h"

#include "Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const QString kSubFolder = QStringLiteral("Norix/Zelquist/");

QString normalised(const QString &folder)
{
    return Folders::withTrailingSlash(QDir::cleanPath(folder));
}

} // namespace

// One empty cache slot per folder; listingOf indexes it in parallel with m_folders.
DataFolders::DataFolders(QStringList folders, Lister lister)
    : m_folders(std::move(folders))
    , m_lister(std::move(lister))
    , m_names(size_t(m_folders.size()))
{
}

QStringList DataFolders::searchOrder(const QString &programFolder, const QProcessEnvironment &environment)
{
    if (!programFolder.isEmpty() && QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("deployment.ini"))))
        return {normalised(programFolder)};

    QStringList folders;
    const auto add = [&folders](const QString &base) {
        const QString folder = normalised(base) + kSubFolder;
        if (!folders.contains(folder))
            folders << folder;
    };
    // A relative entry would depend on the folder the program was started from.
    QString home = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // An empty or relative value is replaced: with HOME=/home/u this gives /home/u/.local/share,
    // to which add appends kSubFolder.
    if (!QDir::isAbsolutePath(home)) {
        QString userHome = environment.value(QStringLiteral("HOME"));
        if (!QDir::isAbsolutePath(userHome))
            userHome = QDir::homePath();
        home = userHome + QStringLiteral("/.local/share");
    }
    add(home);

    QStringList sites = environment.value(QStringLiteral("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    if (sites.isEmpty())
        sites = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString &site : std::as_const(sites)) {
        if (QDir::isAbsolutePath(site))
            add(site);
    }
    return folders;
}

DataFolders DataFolders::choose(const QString &folderLocation, const QStringList &searchOrder)
{
    if (!folderLocation.isEmpty())
        return DataFolders({Folders::withTrailingSlash(folderLocation)});
    return DataFolders(searchOrder);
}

QStringList DataFolders::listFolder(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
}

void DataFolders::sortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Names equal without regard to case are ordered by code unit, so "A.txt" precedes "a.txt"
        // and the order never depends on the sort's stability.
        return order != 0 ? order < 0 : a < b;
    });
}

const QStringList &DataFolders::listingOf(qsizetype index) const
{
    std::optional<QStringList> &names = m_names[size_t(index)];
    // A nullopt slot means not yet listed; an empty list is a real, cached result and is not
    // listed again.
    if (!names) {
        const QString &folder = m_folders[index];
        names = m_lister ? m_lister(folder) : listFolder(folder);
        ++m_listings;
    }
    return *names;
}

QStringList DataFolders::matching(const QString &pattern) const
{
    const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                      QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    QSet<QString> seen;
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        for (const QString &name : listingOf(i)) {
            // seen is case-sensitive, so a name repeated in a later folder is dropped, but "A.txt"
            // and "a.txt" both stay.
            if (wildcard.match(name).hasMatch() && !seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        }
    }
    sortNames(names);
    return names;
}

QString DataFolders::folderOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_folders.size(); ++i) {
        if (listingOf(i).contains(name, Qt::CaseSensitive))
            return m_folders[i];
    }
    return {};
}

QString DataFolders::pathOf(const QString &name) const
{
    const QString folder = folderOf(name);
    return folder.isEmpty() ? QString() : folder + name;
}

QString DataFolders::currentPathOf(const QString &name) const
{
    for (const QString &folder : m_folders) {
        // isFile passes over folders and absent entries, so a folder of that name does not count.
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    }
    return {};
}

QString DataFolders::pathForWriting(const QString &name) const
{
    const QString folder = writeFolder();
    // mkpath also succeeds when the folder already exists; with no folders at all nothing is
    // returned.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return folder + name;
}

void DataFolders::noteWritten(const QString &name)
{
    if (m_folders.isEmpty())
        return;
    // Listing first may already pick up the new file from disk, hence the check against adding it
    // twice.
    const QStringList &names = listingOf(0);
    if (!names.contains(name, Qt::CaseSensitive))
        m_names[0]->append(name);
}
