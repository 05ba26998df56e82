#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

class PackageReader;

// The operations the program uses on its local data packages, over one
// process-wide registry of package readers (one per package file, names
// compared without regard to case).
namespace Packages {

enum class Source { Disk = 0, Packages = 1, Either = 2 };

// The program's folder, against which packages resolve their base directory.
void setProgramFolder(const QString &folder);
// The reader of a package, created and registered on first use.
PackageReader &reader(const QString &packagePath);
// Forgets every registered reader (tests).
void clearRegistry();

// Takes an entry out into <temporary folder>/xQVR/ under its name with every
// "/" as "_" and returns that file's path; "Error: File does not exist" when
// the package is missing, empty when the entry is not there.
QString extractPackageFile(const QString &packagePath, const QString &name, const QString &temporaryFolder);

// Loads a picture from a file on disk or a registered package; empty on
// success, else the error text.
QString loadPackagePicture(const QString &packagePath, const QString &name, QImage &picture, Source source = Source::Either);
QString loadPackageTextList(const QString &packagePath, const QString &name, QStringList &lines, Source source = Source::Either);
bool packageFileExists(const QString &name, Source source);

// Hash of the last 64 KiB of a file (of the whole file when that gives a
// value below 10 000); 0 when it cannot be read.
quint32 packageChecksum(const QString &path);
quint32 checksumOf(const QByteArray &bytes);

} // namespace Packages
