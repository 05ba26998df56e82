#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The folders the user data files (filter lists, search keys, information
// files, …) are read from and the one they are written to. Of two files of
// the same name the one in the earlier folder is read. Each folder is listed
// at most once, when a name is first asked for, and that listing serves the
// whole run; a file this run writes joins it.
class DataFolders final
{
public:
    using Lister = std::function<QStringList(const QString &folder)>;

    DataFolders() = default;
    // `folders` in order of precedence, each with a trailing slash; files are
    // written to the first. `lister` replaces the file system's listing (tests).
    explicit DataFolders(QStringList folders, Lister lister = {});

    // Where a start looks, FolderLocation aside: a portable copy (deployment.ini
    // beside the executable) keeps its files in its own folder; an installed
    // copy reads $XDG_DATA_HOME/Norix/Zelquist/ (~/.local/share by default),
    // then Norix/Zelquist/ in each folder of $XDG_DATA_DIRS (/usr/local/share
    // and /usr/share by default). Relative entries are ignored.
    static QStringList searchOrder(const QString &programFolder, const QProcessEnvironment &environment);
    // The administrator's FolderLocation, when set and there, is the only folder.
    static DataFolders choose(const QString &folderLocation, const QStringList &searchOrder);

    const QStringList &folders() const { return m_folders; }
    // Where files are written: the user's folder, FolderLocation or a portable copy's folder.
    QString writeFolder() const { return m_folders.value(0); }

    // The listed names matching `pattern` ("*" any run of characters, without
    // regard to case), each name once, sorted by name without regard to case.
    QStringList matching(const QString &pattern) const;
    // The file a listed name stands for; empty when no folder lists it.
    QString pathOf(const QString &name) const;
    // The folder of that file, as messages name it.
    QString folderOf(const QString &name) const;
    // The file of that exact name as the folders hold it now, without the
    // listing: for a file read again while the program runs. Empty when none.
    QString currentPathOf(const QString &name) const;

    // Where a file of that name is written; the write folder is made first.
    // Empty when it cannot be made.
    QString pathForWriting(const QString &name) const;
    // A file written to pathForWriting(name) now shadows the others of its name.
    void noteWritten(const QString &name);

    // How many folders were listed so far.
    int listings() const { return m_listings; }

    // The names of the files in one folder, as the file system lists them.
    static QStringList listFolder(const QString &folder);
    // Sorted as the original platform's file system gives them, whatever this one does.
    static void sortNames(QStringList &names);

private:
    const QStringList &listingOf(qsizetype index) const;

    QStringList m_folders;
    Lister m_lister;
    mutable std::vector<std::optional<QStringList>> m_names; // per folder, once listed
    mutable int m_listings = 0;
};
