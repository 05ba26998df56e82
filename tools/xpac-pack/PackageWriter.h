#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Writes "xPAC" packages: the header, the directory and the zlib-compressed
// entries, in one file or spread over numbered volumes.
struct PackageEntry
{
    QString name; // relative path, folders separated by "/"
    QByteArray data;
};

struct PackageOptions
{
    QString baseDirectory;
    qint32 volumeMode = 0;     // 1: readers close a volume after every read
    QStringList extensions;    // with their dots; empty: those of the entries
    qint64 volumeSize = 0;     // > 0: entries go to volumes .001, .002, ... of about this size
};

// False with error set when a file cannot be written.
bool writePackage(const QString &path, const std::vector<PackageEntry> &entries, const PackageOptions &options,
                  QString *error = nullptr);

// Appends a few bytes to a package so that its checksum (the program's
// PackageChecksum) becomes the given value, which the program compares with
// its release constant. Readers ignore bytes after the entries.
bool padToChecksum(const QString &path, quint32 checksum, QString *error = nullptr);
