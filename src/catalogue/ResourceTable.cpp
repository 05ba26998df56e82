/*
 * Turns raw table bytes into one decoded string plus line spans and answers case-insensitive exact
 * lookups through a lazily built open-addressing hash over those spans. decode picks UTF-8,
 * UTF-16LE or code page 1252 from a leading byte-order mark, and fromBytes splits the text on CR,
 * LF or CRLF. indexOf, prepareLookups and append share m_slots and m_indexed. The first lookup
 * sizes the slot array to a power of two at least twice the line count, and append keeps it
 * current from then on. Hashing and comparison fold case through the same upper(), so lines that
 * differ only in case hash alike.
 */
#include "ResourceTable.h"

#include <QStringList>

#include <array>
#include <bit>

namespace {

// Bytes 0x80 .. 0x9F of Windows code page 1252; the rest equals Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeAnsi(QByteArrayView bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the output length equals the byte count.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

char16_t upper(char16_t c)
{
    // ASCII letters are folded directly; other units use Qt's Unicode upper-case mapping.
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    return QChar::toUpper(c);
}

} // namespace

ResourceTable::Encoding ResourceTable::detectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    // Text without one of the two marks above is decoded as code page 1252.
    return Encoding::Ansi;
}

QString ResourceTable::decode(QByteArrayView bytes)
{
    switch (detectEncoding(bytes)) {
    case Encoding::Utf8:
        return QString::fromUtf8(bytes.sliced(3));
    case Encoding::Utf16LE: {
        const QByteArrayView body = bytes.sliced(2);
        // A trailing odd byte is dropped: 5 body bytes give 2 units.
        QString text(body.size() / 2, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i + 1 < body.size(); i += 2)
            *out++ = char16_t(static_cast<unsigned char>(body[i])
                              | (static_cast<unsigned char>(body[i + 1]) << 8));
        return text;
    }
    case Encoding::Ansi:
        break;
    }
    return decodeAnsi(bytes);
}

ResourceTable ResourceTable::fromBytes(QByteArrayView bytes)
{
    ResourceTable table;
    table.m_text = decode(bytes);

    const QChar *begin = table.m_text.constData();
    const qsizetype size = table.m_text.size();
    // The reserve is an estimate of eight units per line; the vector still grows past it when
    // needed.
    table.m_lines.reserve(static_cast<size_t>(size / 8 + 1));

    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = begin[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        table.m_lines.push_back({start, i - start});
        // CRLF counts as one break, while a lone CR or LF each end a line, so "a\r\rb" gives "a",
        // "" and "b".
        if (c == u'\r' && i + 1 < size && begin[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end ends the last line; it does not open another.
    if (start < size)
        table.m_lines.push_back({start, size - start});
    return table;
}

ResourceTable ResourceTable::fromLines(const QStringList &lines)
{
    ResourceTable table;
    for (const QString &line : lines)
        table.append(line);
    return table;
}

QStringView ResourceTable::lineView(int index) const
{
    // The range is checked only by the assertion; callers that may pass any index use lineOrEmpty.
    Q_ASSERT(index >= 0 && index < count());
    const Span span = m_lines[static_cast<size_t>(index)];
    return QStringView(m_text).sliced(span.offset, span.length);
}

QString ResourceTable::lineOrEmpty(int index) const
{
    return index >= 0 && index < count() ? line(index) : QString();
}

QStringList ResourceTable::toStringList() const
{
    QStringList lines;
    lines.reserve(count());
    for (int i = 0; i < count(); ++i)
        lines.append(line(i));
    return lines;
}

void ResourceTable::append(QStringView text)
{
    m_lines.push_back({m_text.size(), text.size()});
    m_text.append(text);
    // With 8 lines in 16 slots, a 9th line makes 18 > 16 and rebuilds the index into 32 slots.
    if (m_indexed) {
        // Keep the load factor at or below one half.
        if (m_lines.size() * 2 > m_slots.size())
            buildIndex();
        else
            insertIntoIndex(count() - 1, foldedHash(text));
    }
}

// Seeding with the length and folding each unit through upper() makes "abc" and "ABC" hash alike,
// which indexOf relies on.
size_t ResourceTable::foldedHash(QStringView text)
{
    // A cheap rotate-and-xor per unit (no multiply in the loop, which would
    // make each unit wait for the last), then one strong mix at the end.
    quint64 hash = quint64(text.size());
    for (const QChar c : text)
        hash = std::rotl(hash, 7) ^ upper(c.unicode());
    hash ^= hash >> 31;
    hash *= 0x7FB5D329728EA185ULL;
    hash ^= hash >> 27;
    hash *= 0x81DADEF4BC2DD44DULL;
    hash ^= hash >> 33;
    return static_cast<size_t>(hash);
}

bool ResourceTable::equalFolded(QStringView a, QStringView b)
{
    // Texts of different length never match, even when their case forms would.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && upper(x) != upper(y))
            return false;
    }
    return true;
}

void ResourceTable::prepareLookups() const
{
    // An empty table is not indexed; indexOf answers -1 for it without building.
    if (!m_indexed && !m_lines.empty())
        buildIndex();
}

void ResourceTable::buildIndex() const
{
    // A power of two of at least 16 slots, so the mask wraps probes: 10 lines give bit_ceil(20) =
    // 32.
    const size_t capacity = std::bit_ceil(std::max<size_t>(16, m_lines.size() * 2));
    m_slots.assign(capacity, Slot{});
    m_indexed = true;
    for (int i = 0; i < count(); ++i)
        insertIntoIndex(i, foldedHash(lineView(i)));
}

void ResourceTable::insertIntoIndex(int lineIndex, size_t hash) const
{
    const QStringView text = lineView(lineIndex);
    // The high 32 bits become the slot tag and the low bits pick the start slot, so most
    // collisions are rejected without comparing text.
    const auto tag = static_cast<quint32>(hash >> 32);
    const size_t mask = m_slots.size() - 1;
    // Probing always ends because at most half the slots are filled, which leaves an empty one.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot existing = m_slots[slot];
        if (existing.line < 0) {
            m_slots[slot] = {tag, lineIndex};
            return;
        }
        // The first of several equal lines answers; later ones are never found.
        if (existing.hash == tag && equalFolded(lineView(existing.line), text))
            return;
    }
}

int ResourceTable::indexOf(QStringView text) const
{
    if (m_lines.empty())
        return -1;
    if (!m_indexed)
        buildIndex();
    const size_t hash = foldedHash(text);
    const auto tag = static_cast<quint32>(hash >> 32);
    const size_t mask = m_slots.size() - 1;
    // Entries are never removed, so an equal line would sit before the first empty slot; reaching
    // that slot means there is none.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot candidate = m_slots[slot];
        if (candidate.line < 0)
            return -1;
        if (candidate.hash == tag && equalFolded(lineView(candidate.line), text))
            return candidate.line;
    }
}
