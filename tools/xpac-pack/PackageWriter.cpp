#include "PackageWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zlib.h>

namespace {

void put32(QByteArray &out, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(value) >> (8 * i)) & 0xFF));
}

void put64(QByteArray &out, qint64 value)
{
    for (int i = 0; i < 8; ++i)
        out.append(char((quint64(value) >> (8 * i)) & 0xFF));
}

QByteArray deflateBytes(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), Z_BEST_COMPRESSION);
    out.resize(qsizetype(size));
    return out;
}

QString volumeName(const QString &path, int volume)
{
    return volume == 0 ? path : path + QStringLiteral(".%1").arg(volume, 3, 10, QLatin1Char('0'));
}

} // namespace

bool writePackage(const QString &path, const std::vector<PackageEntry> &entries, const PackageOptions &options,
                  QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    QStringList extensions = options.extensions;
    if (extensions.isEmpty()) {
        QSet<QString> seen;
        for (const PackageEntry &entry : entries) {
            const QString extension = u'.' + QFileInfo(entry.name).suffix().toUpper();
            if (extension.size() > 1 && !seen.contains(extension)) {
                seen.insert(extension);
                extensions << extension;
            }
        }
    }

    QByteArray header("xPAC");
    const QByteArray base = options.baseDirectory.toLatin1();
    put32(header, qint32(base.size()));
    header += base;
    put32(header, options.volumeMode);
    const QByteArray extensionList = extensions.join(u';').toLatin1();
    put32(header, qint32(extensionList.size()));
    header += extensionList;
    if (extensionList.size() < 1024)
        header += QByteArray(1024 - extensionList.size(), '\0');

    qint64 directoryLength = 0;
    for (const PackageEntry &entry : entries)
        directoryLength += entry.name.toLatin1().size() + 28;
    const qint64 dataStart = header.size() + 8 + directoryLength;

    // Place the compressed entries: after the directory, or in volumes of the given size.
    std::vector<QByteArray> volumes(1);
    QByteArray directory;
    for (const PackageEntry &entry : entries) {
        const QByteArray packed = deflateBytes(entry.data);
        int volume = 0;
        if (options.volumeSize > 0) {
            if (volumes.size() == 1 || volumes.back().size() + packed.size() > options.volumeSize)
                volumes.emplace_back();
            volume = int(volumes.size()) - 1;
        }
        const qint64 offset = (volume == 0 ? dataStart : 0) + volumes[size_t(volume)].size();
        volumes[size_t(volume)] += packed;
        const QByteArray name = entry.name.toLatin1();
        put32(directory, qint32(name.size()));
        directory += name;
        put64(directory, offset);
        put64(directory, entry.data.size());
        put32(directory, volume);
        put32(directory, 0);
    }
    put64(header, directoryLength);

    for (size_t volume = 0; volume < volumes.size(); ++volume) {
        QFile file(volumeName(path, int(volume)));
        if (!file.open(QIODevice::WriteOnly))
            return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
        if (volume == 0 && (file.write(header) != header.size() || file.write(directory) != directory.size()))
            return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
        if (file.write(volumes[volume]) != volumes[volume].size())
            return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    }
    return true;
}
