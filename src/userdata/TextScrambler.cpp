/*
 * Converts text to and from the scrambled form of encrypted user data values. toCodePage turns the
 * text into Windows-1252 bytes. scrambleBytes XORs each byte with the high byte of a 16-bit key,
 * which nextKey then advances from the scrambled byte. pack spreads every three bytes over four
 * characters of kAlphabet. unscramble does the reverse in a single pass. lineKey derives the
 * starting key for a numbered value, so a value must be read with the same key it was written
 * with.
 */
#include "TextScrambler.h"

#include <algorithm>
#include <array>

namespace TextScrambler {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr quint32 kMultiplier = 60920;
constexpr quint32 kIncrement = 43635;

// Windows-1252 bytes 0x80 ... 0x9F; the five bytes it leaves undefined map to the same code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Both directions advance the key from the scrambled byte, so unscrambling rebuilds the same key
// sequence from its own input. The arithmetic wraps to 16 bits in the return type.
quint16 nextKey(quint8 scrambled, quint16 key)
{
    return static_cast<quint16>((quint32(scrambled) + key) * kMultiplier + kIncrement);
}

QChar codePageChar(quint8 b)
{
    // Only bytes 0x80 ... 0x9F go through the table; every other byte is the code point of the
    // same value, as in Latin-1.
    return b >= 0x80 && b < 0xA0 ? QChar(kHighControls[b - 0x80]) : QChar(b);
}

// The inverse of kAlphabet: a character's value is its position there, 0 ... 63.
int valueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return u - u'A';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 26;
    if (u >= u'0' && u <= u'9')
        return u - u'0' + 52;
    if (u == u'+')
        return 62;
    if (u == u'/')
        return 63;
    // Anything outside the alphabet reads as 0, so unpacking never fails, though it may yield
    // wrong bytes.
    return 0;
}

} // namespace

QByteArray scrambleBytes(const QByteArray &bytes, quint16 key)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The byte is XORed with the key's high byte before the key moves on; with key 0x1234,
        // byte 0x41 becomes 0x41 ^ 0x12 = 0x53, and the next key is computed from 0x53.
        const auto c = static_cast<quint8>(static_cast<quint8>(bytes[i]) ^ (key >> 8));
        out[i] = static_cast<char>(c);
        key = nextKey(c, key);
    }
    return out;
}

QByteArray unscrambleBytes(const QByteArray &scrambled, quint16 key)
{
    QByteArray out(scrambled.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        // Here the input byte is the scrambled one, so the key advances from it unchanged,
        // matching scrambleBytes.
        const auto c = static_cast<quint8>(scrambled[i]);
        out[i] = static_cast<char>(c ^ (key >> 8));
        key = nextKey(c, key);
    }
    return out;
}

QString pack(const QByteArray &bytes)
{
    QString out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Bytes enter v least significant first, and characters leave it 6 bits at a time from the
    // bottom. One last byte b gives the two characters for b & 63 and b >> 6, with no padding.
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype group = std::min<qsizetype>(3, bytes.size() - i);
        quint32 v = 0;
        for (qsizetype k = 0; k < group; ++k)
            v |= quint32(static_cast<quint8>(bytes[i + k])) << (8 * k);
        // A group of k bytes needs k + 1 characters, since 8k bits fit into 6(k + 1).
        for (qsizetype k = 0; k <= group; ++k)
            out += QLatin1Char(kAlphabet[(v >> (6 * k)) & 63]);
    }
    return out;
}

QByteArray unpack(QStringView packed)
{
    QByteArray out;
    out.reserve(packed.size() * 3 / 4);
    // Four characters give three bytes; a last group of three gives two, of two gives one.
    for (qsizetype i = 0; i < packed.size(); i += 4) {
        const qsizetype group = std::min<qsizetype>(4, packed.size() - i);
        quint32 v = 0;
        for (qsizetype k = 0; k < group; ++k)
            v |= quint32(valueOf(packed[i + k])) << (6 * k);
        // A lone last character carries less than a byte.
        for (qsizetype k = 0; k < group - 1; ++k)
            out += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    return out;
}

QString scramble(const QString &text, quint16 key)
{
    return pack(scrambleBytes(toCodePage(text), key));
}

QString unscramble(QStringView packed, quint16 key)
{
    // unpack, unscrambleBytes and fromCodePage in one pass: encrypted information
    // files hold tens of thousands of values, and the byte arrays between them cost more than the work.
    const qsizetype groups = packed.size() / 4;
    const qsizetype rest = packed.size() % 4;
    // The size is traced as unpack would produce it: 6 characters make one full group (3) and a
    // rest of 2 (1), so 4 characters result.
    QString out(groups * 3 + std::max<qsizetype>(0, rest - 1), Qt::Uninitialized);
    QChar *to = out.data();
    for (qsizetype i = 0; i < packed.size(); i += 4) {
        const qsizetype group = std::min<qsizetype>(4, packed.size() - i);
        quint32 v = 0;
        for (qsizetype k = 0; k < group; ++k)
            v |= quint32(valueOf(packed[i + k])) << (6 * k);
        for (qsizetype k = 0; k < group - 1; ++k) {
            // The cast keeps the low byte, which is the scrambled byte, so the key advances from
            // it as in unscrambleBytes.
            const auto c = static_cast<quint8>(v >> (8 * k));
            *to++ = codePageChar(static_cast<quint8>(c ^ (key >> 8)));
            key = nextKey(c, key);
        }
    }
    return out;
}

quint16 lineKey(int n, quint16 base)
{
    // As the files' writers computed it, with the remainder of truncating division.
    const qint64 value = n; // wide enough for the magnitude of the smallest int
    const qint64 magnitude = value < 0 ? -value : value;
    // n = 10: magnitude 10, (9 % 9) + 1 - 10 = -9, so base + 9. n = 0: -1 % 9 is -1, giving 0. n =
    // -1: 0 + 1 + 1 = 2, so base + 2.
    const qint64 offset = ((magnitude - 1) % 9) + 1 - value;
    // The sum wraps modulo 65536, so a large n still yields a 16-bit key.
    return static_cast<quint16>(((offset < 0 ? -offset : offset) + base) & 0xFFFF);
}

QByteArray toCodePage(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII and 0xA0 ... 0xFF have the same values in Windows-1252. A character in between
        // gets a byte only where the table holds it, at that entry's offset from 0x80.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        const auto *found = std::find(kHighControls.begin(), kHighControls.end(), u);
        out += found != kHighControls.end() ? static_cast<char>(0x80 + (found - kHighControls.begin())) : '?';
    }
    return out;
}

qsizetype firstOutsideCodePage(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // The same test as the "?" case of toCodePage, so -1 here means toCodePage loses nothing.
        // Each UTF-16 unit is tested alone, so a surrogate pair reports its first unit.
        if (u >= 0x80 && (u < 0xA0 || u > 0xFF) && std::find(kHighControls.begin(), kHighControls.end(), u) == kHighControls.end())
            return i;
    }
    return -1;
}

QString fromCodePage(const QByteArray &bytes)
{
    // Latin-1 differs only in 0x80 ... 0x9F, and Qt converts it many bytes at a time.
    QString out = QString::fromLatin1(bytes);
    bool anyHighControl = false;
    for (const char byte : bytes) // without an early exit, so that the compiler can vectorise it
        anyHighControl |= (static_cast<quint8>(byte) & 0xE0) == 0x80;
    if (!anyHighControl)
        return out;
    for (QChar &c : out) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = codePageChar(static_cast<quint8>(c.unicode()));
    }
    return out;
}

} // namespace TextScrambler
