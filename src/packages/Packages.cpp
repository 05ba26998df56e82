/*
 * Keeps a process-wide list of package readers, one per path compared case-insensitively, and
 * builds the program's file operations on it. Lookups by name try the disk first unless the source
 * says packages only. They then try every registered reader in registration order, and the first
 * reader that both finds and fully inflates the entry wins. setProgramFolder must come before the
 * first reader is created, because each reader resolves its base directory against the folder at
 * construction. extractPackageFile uses its own short-lived reader instead of the registry, and
 * the checksum functions read files directly.
 */
#include "Packages.h"

#include "PackageReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace Packages {

namespace {

struct Registry
{
    QString programFolder;
    std::vector<std::unique_ptr<PackageReader>> readers; // in registration order
};

Registry &registry()
{
    // Created on first use. Readers live until clearRegistry or process exit, and each deletes its
    // extracted files when destroyed.
    static Registry instance;
    return instance;
}

// The bytes of a name: from disk, or from the first package that has it.
std::optional<QByteArray> findBytes(const QString &packagePath, const QString &name, Source source, QString *error)
{
    if (source != Source::Packages && QFileInfo(name).isFile()) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    // Registers the named package first, so it is among the candidates even on its first use.
    if (!packagePath.isEmpty())
        reader(packagePath);
    if (source != Source::Disk) {
        for (const auto &candidate : registry().readers) {
            if (const PackageReader::Entry *entry = candidate->find(name)) {
                // A reader that finds the name but cannot inflate it does not end the search;
                // later readers are still tried.
                if (std::optional<QByteArray> bytes = candidate->read(*entry))
                    return bytes;
            }
        }
    }
    *error = source == Source::Packages ? QStringLiteral("Not found: ") + name
                                        : QStringLiteral("Error while creating stream for file '") + name + u'\'';
    return std::nullopt;
}

} // namespace

void setProgramFolder(const QString &folder)
{
    registry().programFolder = folder;
}

// Creating a reader parses its header at once. An invalid package is still registered and simply
// finds nothing.
PackageReader &reader(const QString &packagePath)
{
    Registry &r = registry();
    for (const auto &existing : r.readers) {
        if (existing->path().compare(packagePath, Qt::CaseInsensitive) == 0)
            return *existing;
    }
    r.readers.push_back(std::make_unique<PackageReader>(packagePath, r.programFolder));
    return *r.readers.back();
}

void clearRegistry()
{
    registry().readers.clear();
}

QString extractPackageFile(const QString &packagePath, const QString &name, const QString &temporaryFolder)
{
    if (!QFileInfo::exists(packagePath))
        return QStringLiteral("Error: File does not exist");
    QString target;
    QString kept;
    {
        // The base directory is the package's own folder, so names match relative to where the
        // package lies rather than the folder its header names.
        PackageReader extractor(packagePath, registry().programFolder, QFileInfo(packagePath).absolutePath());
        const PackageReader::Entry *entry = extractor.find(name);
        if (!entry)
            return {};
        // Folders become part of the file name: whatever the entry is called,
        // the file lands in the xQVR folder and nowhere else.
        QString fileName = entry->name;
        // For example, "pics/sub/a.png" is written as "pics_sub_a.png".
        fileName.replace(u'/', u'_');
        fileName.replace(u'\\', u'_');
        if (fileName.isEmpty() || fileName == u"." || fileName == u"..")
            return {};
        const std::optional<QByteArray> bytes = extractor.read(*entry);
        if (!bytes)
            return {};
        const QString folder = QDir(temporaryFolder).filePath(QStringLiteral("xQVR"));
        if (!QDir().mkpath(folder))
            return {};
        target = QDir(folder).filePath(fileName);
        // Any older file of that name is replaced.
        QFile::remove(target);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size()) {
            QFile::remove(target);
            return {};
        }
        out.close();
        extractor.addExtractedFile(target);
        // The reader deletes what it extracted when it goes; this file is kept
        // out of its way under another name meanwhile.
        kept = target + QStringLiteral(".decompress");
        QFile::remove(kept);
        QFile::rename(target, kept);
    }
    // The reader's destructor has run by now, so the file takes its final name back.
    QFile::rename(kept, target);
    return target;
}

QString loadPackagePicture(const QString &packagePath, const QString &name, QImage &picture, Source source)
{
    const QString trimmed = name.trimmed();
    // A readable file on disk is used first, whatever the source.
    if (QFileInfo(trimmed).isFile() && picture.load(trimmed))
        return {};
    static const QStringList kKinds[] = {{QStringLiteral("jpg"), QStringLiteral("jpeg")}, {QStringLiteral("png")},
                                         {QStringLiteral("bmp")}, {QStringLiteral("ico")},
                                         {QStringLiteral("wmf"), QStringLiteral("emf")}};
    static const char *const kFormats[] = {"JPG", "PNG", "BMP", "ICO", nullptr};
    const QString extension = QFileInfo(trimmed).suffix().toLower();
    int kind = -1;
    // For example, "Logo.JPEG" gives "jpeg", kind 0, and is decoded as "JPG". wmf and emf are
    // recognised as a kind but have no decoder format, so they end in the decode error.
    for (int i = 0; i < 5; ++i) {
        if (kKinds[i].contains(extension))
            kind = i;
    }
    if (kind < 0)
        return QStringLiteral("Unknown Extension for Graphic: ") + (extension.isEmpty() ? QString() : u'.' + extension);
    QString error;
    const std::optional<QByteArray> bytes = findBytes(packagePath, trimmed, source, &error);
    if (!bytes)
        return error;
    if (!kFormats[kind] || !picture.loadFromData(*bytes, kFormats[kind]))
        return QStringLiteral("Cannot decode the picture ") + trimmed;
    return {};
}

QString loadPackageTextList(const QString &packagePath, const QString &name, QStringList &lines, Source source)
{
    QString error;
    const std::optional<QByteArray> bytes = findBytes(packagePath, name.trimmed(), source, &error);
    if (!bytes)
        return error;
    // Any mix of line endings splits the text: "a\r\nb\n" gives "a", "b" and a trailing empty
    // item, which the next lines remove.
    lines = QString::fromUtf8(*bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return {};
}

// Only checks that a registered reader's directory lists the name; it neither registers a package
// nor inflates the entry.
bool packageFileExists(const QString &name, Source source)
{
    if (source != Source::Packages && QFileInfo(name).isFile())
        return true;
    if (source == Source::Disk)
        return false;
    for (const auto &candidate : registry().readers) {
        if (candidate->find(name))
            return true;
    }
    return false;
}

quint32 checksumOf(const QByteArray &bytes)
{
    // The mask keeps the shifted value within 31 bits, so the shift cannot overflow. An empty
    // array gives the start value 5381.
    quint32 h = 5381;
    for (const char c : bytes)
        h = ((h & 0x01FFFFFFu) << 6) ^ h ^ quint32(static_cast<unsigned char>(c));
    return h;
}

quint32 packageChecksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Files up to 64 KiB are hashed whole in one read; larger ones are hashed by their last 65 536
    // bytes.
    constexpr qint64 kTail = 65536;
    const qint64 size = file.size();
    if (size <= 0)
        return 0;
    if (size > kTail)
        file.seek(size - kTail);
    const QByteArray tail = file.read(kTail);
    if (tail.isEmpty())
        return 0;
    quint32 h = checksumOf(tail);
    // A low tail hash is replaced by the hash of the whole file. For files within the tail size,
    // the tail already is the whole file.
    if (h < 10000 && size > kTail) {
        file.seek(0);
        h = checksumOf(file.readAll());
    }
    return h;
}

} // namespace Packages
