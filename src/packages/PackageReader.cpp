/*
 * Opens a package by parsing its header and directory once in the constructor, then serves lookups
 * and zlib-inflated reads of its entries. The header gives a base folder, a volume mode, an
 * extension list and a directory of entries. The entries are sorted case-insensitively so that
 * find can binary-search them with the same comparison. Volume files are created lazily, cached by
 * number and reopened on request, because the reader may close them after each read. Files
 * registered as extracted are deleted by the destructor.
 */
#include "PackageReader.h"

#include "BufferedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Upper bound for the base-folder text and for each entry name, so a corrupt length cannot force a
// large allocation.
constexpr qint32 kMaxNameLength = 4096;
// The header reserves this many bytes for the extension list. A shorter list is followed by
// padding that readHeader skips; a longer one has none.
constexpr qint32 kExtensionFiller = 1024;

// Assembles the value byte by byte, least significant first, so the result does not depend on host
// byte order: the bytes 0x34 0x12 read as a qint16 give 0x1234. Going through the unsigned type
// keeps the shifts defined for negative values.
template<typename T>
bool readValue(BufferedFile &file, T &value)
{
    char bytes[sizeof(T)];
    if (!file.readExactly(bytes, sizeof(T)))
        return false;
    // Little-endian on every platform.
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= std::make_unsigned_t<T>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    value = static_cast<T>(v);
    return true;
}

// Refuses negative lengths and any beyond the limit before allocating. The bytes are taken as
// Latin-1, one character per byte.
bool readText(BufferedFile &file, qint32 length, qint64 limit, QString &text)
{
    if (length < 0 || length > limit)
        return false;
    QByteArray bytes(length, Qt::Uninitialized);
    if (!file.readExactly(bytes.data(), length))
        return false;
    text = QString::fromLatin1(bytes);
    return true;
}

bool lessFolded(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

// The header is parsed here. On failure the directory is emptied so find and read return nothing,
// and a generic message is used when no specific one was set.
PackageReader::PackageReader(const QString &path, const QString &programFolder, std::optional<QString> baseDirectory,
                             std::optional<bool> closeAfterRead)
    : m_path(path)
    , m_programFolder(programFolder)
{
    m_valid = readHeader(std::move(baseDirectory), closeAfterRead);
    if (!m_valid) {
        m_entries.clear();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Error reading file");
    }
}

// Deletes every file registered through addExtractedFile; extractPackageFile depends on this when
// its temporary reader goes.
PackageReader::~PackageReader()
{
    for (const QString &file : std::as_const(m_extracted))
        QFile::remove(file);
}

// Volume 0 is the package file itself; others append a three-digit suffix, so "data.pak" with
// volume 7 becomes "data.pak.007".
QString PackageReader::volumePath(const QString &packagePath, int volume)
{
    return volume == 0 ? packagePath : packagePath + QStringLiteral(".%1").arg(volume, 3, 10, QLatin1Char('0'));
}

bool PackageReader::readHeader(std::optional<QString> baseDirectory, std::optional<bool> closeAfterRead)
{
    BufferedFile *file = volume(0);
    if (!file)
        return false;
    const qint64 fileSize = file->size();
    file->seek(0);

    char magic[4];
    if (!file->readExactly(magic, 4) || std::memcmp(magic, "xPAC", 4) != 0)
        return false;
    qint32 baseLength = 0;
    QString base;
    if (!readValue(*file, baseLength) || !readText(*file, baseLength, std::min<qint64>(fileSize, kMaxNameLength), base))
        return false;
    // Backslashes become slashes and trailing slashes are dropped, so "Pics\Small\" resolves as
    // "Pics/Small" below the program folder.
    base.replace(u'\\', u'/');
    while (base.endsWith(u'/'))
        base.chop(1);
    if (baseDirectory)
        m_baseDirectory = *baseDirectory;
    else
        m_baseDirectory = base.isEmpty() ? m_programFolder : QDir(m_programFolder).filePath(base);
    // Normalized the same way as the header's folder, so that find can strip it from names as a
    // plain prefix.
    m_baseDirectory.replace(u'\\', u'/');
    while (m_baseDirectory.endsWith(u'/'))
        m_baseDirectory.chop(1);

    qint32 volumeMode = 0;
    if (!readValue(*file, volumeMode))
        return false;
    // Mode 1 in the file means the volume is closed after each read, unless the caller overrode
    // it.
    m_closeAfterRead = closeAfterRead.value_or(volumeMode == 1);

    qint32 extensionLength = 0;
    QString extensionList;
    if (!readValue(*file, extensionLength)
        || !readText(*file, extensionLength, std::min<qint64>(fileSize, std::numeric_limits<qint32>::max()), extensionList))
        return false;
    if (extensionLength < kExtensionFiller && !file->seek(file->position() + (kExtensionFiller - extensionLength)))
        return false;
    for (const QString &extension : extensionList.split(u';', Qt::SkipEmptyParts))
        m_extensions.append(extension.trimmed().toUpper());

    qint64 directoryLength = 0;
    // The directory must fit in what remains of the file after its length field.
    if (!readValue(*file, directoryLength) || directoryLength < 0 || directoryLength > fileSize - file->position())
        return false;
    qint64 remaining = directoryLength;
    while (remaining > 0) {
        Entry entry;
        qint32 nameLength = 0;
        // Each directory record is a 4-byte name length, the name, an 8-byte offset, an 8-byte
        // size, then a 4-byte volume and 4 reserved bytes: 28 bytes besides the name. A
        // 10-character name therefore consumes 38 bytes of the remaining directory length.
        if (!readValue(*file, nameLength) || nameLength < 0 || qint64(nameLength) + 28 > remaining
            || !readText(*file, nameLength, kMaxNameLength, entry.name) || !readValue(*file, entry.offset)
            || !readValue(*file, entry.size) || !readValue(*file, entry.volume) || !readValue(*file, entry.reserved))
            return false;
        remaining -= qint64(nameLength) + 28;
        m_entries.push_back(std::move(entry));
    }
    // stable_sort keeps names that differ only in case in file order, and lower_bound in find then
    // returns the first of them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry &a, const Entry &b) { return lessFolded(a.name, b.name); });
    if (m_closeAfterRead)
        file->close();
    return true;
}

// Slots grow to the highest number requested. Each file is created once, but open is requested on
// every call because a previous read may have closed it.
BufferedFile *PackageReader::volume(int number)
{
    // Volume numbers come from the package: only plausible ones open a file.
    if (number < 0 || number > 999)
        return nullptr;
    if (size_t(number) >= m_volumes.size())
        m_volumes.resize(size_t(number) + 1);
    auto &slot = m_volumes[size_t(number)];
    if (!slot)
        slot = std::make_unique<BufferedFile>(volumePath(m_path, number));
    if (!slot->open())
        return nullptr;
    return slot.get();
}

const PackageReader::Entry *PackageReader::find(const QString &name) const
{
    if (!m_valid)
        return nullptr;
    // A name is only looked up when its extension, upper-cased and with a leading dot, appears in
    // the header's list; names without an extension never match.
    const QString extension = QFileInfo(name).suffix().toUpper();
    if (extension.isEmpty() || !m_extensions.contains(u'.' + extension))
        return nullptr;
    QString key = name;
    key.replace(u'\\', u'/');
    // The base directory is stripped case-insensitively: with base "C:/Prog/Data",
    // "C:\Prog\Data\pics\a.png" becomes the key "pics/a.png".
    if (!m_baseDirectory.isEmpty() && key.startsWith(m_baseDirectory, Qt::CaseInsensitive)) {
        key.remove(0, m_baseDirectory.size());
        if (key.startsWith(u'/'))
            key.remove(0, 1);
    }
    // Uses the same comparison as the sort, so lower_bound lands on the first entry not below the
    // key. An exact case-insensitive compare then confirms the match.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                     [](const Entry &entry, const QString &k) { return lessFolded(entry.name, k); });
    if (it == m_entries.end() || it->name.compare(key, Qt::CaseInsensitive) != 0)
        return nullptr;
    return &*it;
}

std::optional<QByteArray> PackageReader::read(const Entry &entry)
{
    if (!m_valid || entry.size < 0 || entry.size > kMaxEntrySize || entry.offset < 0)
        return std::nullopt;
    BufferedFile *file = volume(entry.volume);
    if (!file)
        return std::nullopt;
    // Runs on every return below, success included, so a reader in close-after-read mode does not
    // leave the volume open.
    const auto closeWhenAsked = qScopeGuard([&] {
        if (m_closeAfterRead)
            file->close();
    });
    if (entry.offset >= file->size() || !file->seek(entry.offset))
        return std::nullopt;
    // zlib cannot inflate more than about 1032 bytes from one: a size beyond
    // that for the bytes left in the volume is a lie, refused before allocating.
    constexpr qint64 kMaxRatio = 1032;
    // For example, 1 000 bytes left after the offset allow at most 1 032 064 stated bytes.
    if (entry.size > (file->size() - entry.offset) * kMaxRatio + 64)
        return std::nullopt;

    QByteArray out(qsizetype(entry.size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // Releases zlib's state on every exit path once inflateInit has succeeded.
    const auto endStream = qScopeGuard([&] { inflateEnd(&stream); });
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(entry.size);
    char chunk[BufferedFile::kBufferSize];
    int status = Z_OK;
    // Input is refilled one buffer at a time, only when zlib has consumed the previous one; output
    // goes straight into the preallocated array.
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const qint64 got = file->read(chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt; // the stream ends before its data does
            stream.next_in = reinterpret_cast<Bytef *>(chunk);
            stream.avail_in = uInt(got);
        }
        status = inflate(&stream, Z_NO_FLUSH);
        // With the output space used up and no stream end yet, the compressed data holds more than
        // the stated size.
        if (status == Z_BUF_ERROR && stream.avail_out == 0)
            return std::nullopt; // more data than the stated size
        if (status != Z_OK && status != Z_STREAM_END)
            return std::nullopt;
    }
    if (stream.total_out != uLong(entry.size))
        return std::nullopt; // fewer bytes than the stated size
    return out;
}
