/*
 * Writes xPAC package files and appends bytes that steer a package's tail hash to a chosen value.
 * writePackage builds the whole layout in memory: a header, a directory with one record per entry,
 * and the zlib-compressed entry data. It then writes the main file and any numbered volume files.
 * padToChecksum runs after writePackage on the finished file. It hashes the file's last 64 KiB
 * with hashStep and uses solvePadding to find the few bytes to append.
 */
#include "PackageWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zlib.h>

#include <optional>
#include <vector>

namespace {

// Little-endian, low byte first; example: 0x01020304 is appended as 04 03 02 01. Negative values
// are written in two's complement through the quint32 cast.
void put32(QByteArray &out, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(value) >> (8 * i)) & 0xFF));
}

// Same little-endian order as put32, over eight bytes.
void put64(QByteArray &out, qint64 value)
{
    for (int i = 0; i < 8; ++i)
        out.append(char((quint64(value) >> (8 * i)) & 0xFF));
}

QByteArray deflateBytes(const QByteArray &data)
{
    // compressBound is zlib's worst-case output size, so the buffer is large enough. compress2
    // writes the real length back into size, which the resize then uses.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), Z_BEST_COMPRESSION);
    out.resize(qsizetype(size));
    return out;
}

// Volume 0 is the path itself, and later volumes get a three-digit suffix; example: "a.pac" with
// volume 2 becomes "a.pac.002".
QString volumeName(const QString &path, int volume)
{
    return volume == 0 ? path : path + QStringLiteral(".%1").arg(volume, 3, 10, QLatin1Char('0'));
}

} // namespace

bool writePackage(const QString &path, const std::vector<PackageEntry> &entries, const PackageOptions &options,
                  QString *error)
{
    // Every failure path returns through this helper, so the caller's error text is set only when
    // a pointer was given.
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    // Without given extensions, the list holds each distinct upper-cased suffix in order of first
    // appearance; example: "x.png", "y.PNG", "z" give just ".PNG". A name without a suffix yields
    // ".", which the size check skips.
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

    // Header layout: the "xPAC" tag, the length and bytes of the base folder, the volume mode,
    // then the length and bytes of the ';'-joined extension list. The 8-byte directory length is
    // appended further down.
    QByteArray header("xPAC");
    const QByteArray base = options.baseDirectory.toLatin1();
    put32(header, qint32(base.size()));
    header += base;
    put32(header, options.volumeMode);
    const QByteArray extensionList = extensions.join(u';').toLatin1();
    put32(header, qint32(extensionList.size()));
    header += extensionList;
    // The extension list takes at least 1024 bytes; a longer list is written in full with no
    // padding.
    if (extensionList.size() < 1024)
        header += QByteArray(1024 - extensionList.size(), '\0');

    // Each directory record is a 4-byte name length, the name, an 8-byte offset, an 8-byte size
    // and two 4-byte fields, which is 28 bytes plus the name. Example: "a/b.png" takes 35 bytes.
    qint64 directoryLength = 0;
    for (const PackageEntry &entry : entries)
        directoryLength += entry.name.toLatin1().size() + 28;
    // The 8 counts the directory-length field that is only put into the header after the loop.
    const qint64 dataStart = header.size() + 8 + directoryLength;

    // Place the compressed entries: after the directory, or in volumes of the given size.
    std::vector<QByteArray> volumes(1);
    QByteArray directory;
    for (const PackageEntry &entry : entries) {
        const QByteArray packed = deflateBytes(entry.data);
        int volume = 0;
        // Once volumes are on, entries never go to volume 0, which then holds just the header and
        // directory. Example with volumeSize 100 and packed sizes 60, 50, 30: volume 1 gets 60;
        // 60+50 overflows, so volume 2 starts with 50; then 30 joins it at offset 50. An entry
        // larger than volumeSize still fills a volume of its own.
        if (options.volumeSize > 0) {
            if (volumes.size() == 1 || volumes.back().size() + packed.size() > options.volumeSize)
                volumes.emplace_back();
            volume = int(volumes.size()) - 1;
        }
        // Offsets in volume 0 count from the start of the file, past header and directory; in
        // other volumes they count from the start of that volume's file.
        const qint64 offset = (volume == 0 ? dataStart : 0) + volumes[size_t(volume)].size();
        volumes[size_t(volume)] += packed;
        const QByteArray name = entry.name.toLatin1();
        put32(directory, qint32(name.size()));
        directory += name;
        put64(directory, offset);
        // The size recorded is the uncompressed length; the compressed length is not stored.
        put64(directory, entry.data.size());
        put32(directory, volume);
        put32(directory, 0);
    }
    put64(header, directoryLength);

    // Volume 0 is written first, with the header and directory in front of its data. A failing
    // volume stops the loop and leaves the files already written in place.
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

namespace {

quint32 hashStep(quint32 h, quint32 byte)
{
    // The mask keeps the low 25 bits, so the shifted copy fits in 32 bits. Because the step only
    // XORs shifted copies of h with the byte, the hash of any byte sequence is linear over GF(2),
    // which solvePadding depends on.
    return ((h & 0x01FFFFFFu) << 6) ^ h ^ byte;
}

// The step without its byte is linear over GF(2): M(h) = ((h & mask) << 6) ^ h.
quint32 linearStep(quint32 h)
{
    return ((h & 0x01FFFFFFu) << 6) ^ h;
}

// Bytes b1 ... bk with hash(h0, b1 ... bk) = target, by Gaussian elimination
// over GF(2); nullopt when the system has no solution for this k.
std::optional<QByteArray> solvePadding(quint32 h0, quint32 target, int k)
{
    // Column for bit j of byte i: M^(k-i)(1 << j).
    std::vector<quint32> columns;
    // The unknown for bit j of byte i sits at index u = 8(i-1)+j, which is the order the bytes are
    // packed back in at the end. Byte i still passes through k-i more steps after it is mixed in.
    for (int i = 1; i <= k; ++i) {
        for (int j = 0; j < 8; ++j) {
            quint32 v = 1u << j;
            for (int s = 0; s < k - i; ++s)
                v = linearStep(v);
            columns.push_back(v);
        }
    }
    // The right-hand side is M^k(h0) ^ target: what the padding bits must contribute on top of the
    // unpadded state.
    quint32 rhs = h0;
    for (int s = 0; s < k; ++s)
        rhs = linearStep(rhs);
    rhs ^= target;
    // Rows are the 32 bits; each row a bitset over the 8k unknowns plus the right-hand side.
    const int unknowns = 8 * k;
    std::vector<std::vector<bool>> rows(32, std::vector<bool>(size_t(unknowns) + 1));
    for (int bit = 0; bit < 32; ++bit) {
        for (int u = 0; u < unknowns; ++u)
            rows[size_t(bit)][size_t(u)] = (columns[size_t(u)] >> bit) & 1u;
        rows[size_t(bit)][size_t(unknowns)] = (rhs >> bit) & 1u;
    }
    std::vector<int> pivotOfRow(32, -1);
    int row = 0;
    // Gauss-Jordan elimination: each pivot column is cleared in all other rows, not only the lower
    // ones, so each pivot row reads off its unknown directly. The loop ends early once all 32 rows
    // hold pivots.
    for (int u = 0; u < unknowns && row < 32; ++u) {
        int pivot = row;
        while (pivot < 32 && !rows[size_t(pivot)][size_t(u)])
            ++pivot;
        if (pivot == 32)
            continue;
        std::swap(rows[size_t(pivot)], rows[size_t(row)]);
        for (int other = 0; other < 32; ++other) {
            if (other != row && rows[size_t(other)][size_t(u)]) {
                for (int x = 0; x <= unknowns; ++x)
                    rows[size_t(other)][size_t(x)] = rows[size_t(other)][size_t(x)] != rows[size_t(row)][size_t(x)];
            }
        }
        pivotOfRow[size_t(row)] = u;
        ++row;
    }
    // Rows past the rank have all-zero coefficients, so a set right-hand bit there is a
    // contradiction and this k has no solution.
    for (int r = row; r < 32; ++r) {
        if (rows[size_t(r)][size_t(unknowns)])
            return std::nullopt;
    }
    std::vector<bool> solution(size_t(unknowns), false); // free unknowns stay 0
    for (int r = 0; r < row; ++r)
        solution[size_t(pivotOfRow[size_t(r)])] = rows[size_t(r)][size_t(unknowns)];
    // Bit u goes to byte u/8, bit u%8; example: u = 13 sets bit 5 of the second byte.
    QByteArray bytes(k, '\0');
    for (int u = 0; u < unknowns; ++u) {
        if (solution[size_t(u)])
            bytes[u / 8] = char(bytes[u / 8] | char(1 << (u % 8)));
    }
    return bytes;
}

} // namespace

bool padToChecksum(const QString &path, quint32 checksum, QString *error)
{
    // ReadWrite keeps the existing content; the file is read whole and only the padding is
    // written, at its end.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const QByteArray content = file.readAll();
    constexpr qsizetype kTail = 65536;
    // Five bytes give 40 unknowns for the 32 equations; each longer padding adds eight more
    // columns when a shorter one leaves the system unsolvable.
    for (int k = 5; k <= 12; ++k) {
        // The checksum covers the last 64 KiB, padding included.
        const QByteArray window = content.right(kTail - k);
        quint32 h = 5381;
        for (const char c : window)
            h = hashStep(h, quint32(static_cast<unsigned char>(c)));
        if (const std::optional<QByteArray> padding = solvePadding(h, checksum, k)) {
            // Success means all k bytes were written after the old end.
            file.seek(content.size());
            return file.write(*padding) == k;
        }
    }
    if (error)
        *error = QStringLiteral("no padding reaches the checksum");
    return false;
}
