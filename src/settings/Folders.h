#pragma once

#include <QString>

// The folders the program works in, each with a trailing "/".
struct Folders
{
    QString programFolder; // the running executable's folder
    QString profileFolder; // per-user data: XDG data home + Norix/Zelquist/
    QString dataFolder;    // where user data files are written; DataFolders has those read
    QString tempFolder;    // scratch space: TMPDIR, else /tmp

    static QString withTrailingSlash(const QString &folder);
};
