// libFuzzer target: any bytes as a package, read through every operation
// that takes entries out of it. A crash, an over-read or a huge allocation
// is a finding.
#include "packages/PackageReader.h"
#include "packages/Packages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.PIC"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
        // The same bytes as volume 1, so that entries naming it are read too.
        QFile volume(PackageReader::volumePath(path, 1));
        if (volume.open(QIODevice::WriteOnly))
            volume.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    PackageReader reader(path, dir.path());
    for (const PackageReader::Entry &entry : reader.entries()) {
        if (const PackageReader::Entry *found = reader.find(entry.name))
            (void)reader.read(*found);
    }
    if (!reader.entries().empty()) {
        const QString extracted = Packages::extractPackageFile(path, reader.entries().front().name, dir.path());
        // Nothing may land outside the xQVR folder.
        if (!extracted.isEmpty() && !extracted.startsWith(QDir(dir.path()).filePath(QStringLiteral("xQVR/"))))
            __builtin_trap();
        if (!extracted.isEmpty())
            QFile::remove(extracted);
    }
    return 0;
}
