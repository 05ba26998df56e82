/*
 * Scrambles the values and product lines of files with [Additional_Information] or
 * [Additional_Products] sections for an audience, and unscrambles them for a reader. Markers in
 * [Settings] sections name the audience. readMarkers collects them, valueKey and
 * decryptProductLine pick the key a Reader holds, and TextScrambler does the scrambling.
 * encryptFile detects a file's encoding, inserts a marker before the last section header,
 * scrambles what follows and writes it back in that encoding. An X marker derives a per-line key
 * from the number left of "=", while one without X uses an id or key as it stands and is never
 * written.
 */
#include "FileEncryption.h"

#include "TextScrambler.h"
#include "search/QueryText.h"
#include "settings/DealerStrings.h"
#include "settings/Deployment.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace FileEncryption {

namespace {

const QString kInformationHeader = QStringLiteral("[Additional_Information]");
const QString kProductsHeader = QStringLiteral("[Additional_Products]");

// `older` marks a key from a marker without X, used as it stands rather than per line;
// encryptInformationValue refuses to write with it.
struct ValueKey
{
    quint16 key = 0;
    bool older = false; // from a marker that is only read
};

// The key an information value under `key` is unscrambled with; none when it is stored as it stands.
std::optional<ValueKey> valueKey(QStringView key, const Markers &markers, const Reader &reader)
{
    // A key left of "=" that is no number has no per-line key, so its value is taken as stored.
    const std::optional<int> n = QueryText::platformInteger(key);
    if (!n)
        return std::nullopt;
    using TextScrambler::lineKey;
    // A dealer installation reads only the everybody and internal X markers, the latter with its
    // dealer key; every other marker leaves the value as stored.
    if (reader.dealerMode) {
        if (markers.everybodyX)
            return ValueKey{lineKey(*n, reader.commonKey)};
        if (markers.internalX)
            return ValueKey{lineKey(*n, reader.dealerKey)};
        return std::nullopt;
    }
    // Outside dealer mode the first set marker in this order wins: user, user X, internal and
    // internal X (internal mode only), everybody X, domain, domain X. A file with both user and
    // domain markers is therefore read with the user's key.
    if (markers.user)
        return ValueKey{reader.userId, true};
    if (markers.userX)
        return ValueKey{lineKey(*n, reader.userId)};
    if (markers.internal && reader.internalMode)
        return ValueKey{reader.internalKey, true};
    if (markers.internalX && reader.internalMode)
        return ValueKey{lineKey(*n, reader.internalKey)};
    if (markers.everybodyX)
        return ValueKey{lineKey(*n, reader.commonKey)};
    if (markers.domain)
        return ValueKey{reader.domainId, true};
    if (markers.domainX)
        return ValueKey{lineKey(*n, reader.domainId)};
    return std::nullopt;
}

std::optional<quint16> informationKey(QStringView key, const Markers &markers, const Reader &reader)
{
    const std::optional<ValueKey> found = valueKey(key, markers, reader);
    return found ? std::optional<quint16>(found->key) : std::nullopt;
}

} // namespace

// Each audience gets an X marker; the names without X are only recognised by readMarkers. The
// return after the switch covers a value outside the enum.
QString markerOf(Audience audience)
{
    switch (audience) {
    case Audience::User: return QStringLiteral("CryptedX");
    case Audience::Domain: return QStringLiteral("DCryptedX");
    case Audience::Internal: return QStringLiteral("FCryptedX");
    case Audience::Everybody: return QStringLiteral("ECryptedX");
    }
    return {};
}

Result encryptLines(const QStringList &lines, Audience audience, const Keys &keys)
{
    qsizetype header = -1;
    bool products = false;
    // `header` ends at the last line that is either header, so the marker goes before the last
    // section; `products` becomes true if a products header appears anywhere.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] == kInformationHeader || lines[i] == kProductsHeader)
            header = i;
        products = products || lines[i] == kProductsHeader;
    }
    if (header < 0)
        return {{}, QStringLiteral("The file has no [Additional_Information] or [Additional_Products] section.")};
    // Scrambled twice, no reader could read it. The marker goes just before the
    // header, so lines there count even without a Settings section of their own.
    if (readMarkers(lines).any() || readMarkers(QStringList{QStringLiteral("[Settings]")} + lines.first(header)).any())
        return {{}, QStringLiteral("The file is already encrypted: it carries an encryption marker.")};
    // Only user and domain files scramble the lines without "=" in an information section.
    const bool byAudience = audience == Audience::User || audience == Audience::Domain;

    QStringList out = lines;
    out.insert(header, markerOf(audience) + QStringLiteral("=1"));
    // `i` counts from 0 in `out`, which holds the marker: it is the line's number in the file.
    QString error;
    // Text the code page can't hold stops the whole file; a surrogate pair is quoted with both
    // halves, so the message shows the whole character.
    const auto scrambled = [&error](qsizetype i, const QString &text, quint16 key) -> std::optional<QString> {
        const qsizetype outside = TextScrambler::firstOutsideCodePage(text);
        if (outside < 0)
            return TextScrambler::scramble(text, key);
        const qsizetype size = text[outside].isHighSurrogate() && outside + 1 < text.size() ? 2 : 1;
        error = QStringLiteral("Line %1: \"%2\" has no place in Windows-1252, in which encrypted text is kept.")
                    .arg(i)
                    .arg(text.mid(outside, size));
        return std::nullopt;
    };
    for (qsizetype i = header + 2; i < out.size(); ++i) {
        QString &line = out[i];
        const qsizetype equals = line.indexOf(u'=');
        // Product lines are read back whole, whatever they hold; free lines of
        // an information file only by a user or a domain.
        if (products || (equals < 0 && byAudience)) {
            // Product lines are scrambled whole under keys.base. Keyed information lines get a
            // per-line key from keys.value and their number, and their key part stays readable.
            std::optional<QString> whole = scrambled(i, line, keys.base);
            if (!whole)
                return {{}, error};
            line = *whole;
            continue;
        }
        // In an information file for the internal or everybody audience, a line without "=" stays
        // as written.
        if (equals < 0)
            continue;
        const QStringView key = QStringView(line).left(equals);
        const std::optional<int> n = QueryText::platformInteger(key);
        // A keyed line whose key is no number stops the whole file, since a reader would take its
        // value as stored.
        if (!n)
            return {{}, QStringLiteral("Line %1: \"%2\" is no number.").arg(i).arg(key.toString())};
        std::optional<QString> value = scrambled(i, line.mid(equals + 1), TextScrambler::lineKey(*n, keys.value));
        if (!value)
            return {{}, error};
        line = key.toString() + u'=' + *value;
    }
    return {out, {}};
}

QString decodeText(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8WithoutMark: return QString::fromUtf8(bytes);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(bytes);
    }
    // CodePage leaves the switch for the code-page conversion below, as would a value outside the
    // enum.
    case Encoding::CodePage: break;
    }
    return TextScrambler::fromCodePage(bytes.toByteArray());
}

QByteArray encodeText(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8WithoutMark: return text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringEncoder encoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return encoder(text);
    }
    case Encoding::CodePage: break;
    }
    return TextScrambler::toCodePage(text);
}

QByteArray byteOrderMark(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QByteArray("\xEF\xBB\xBF");
    case Encoding::Utf16LE: return QByteArray("\xFF\xFE");
    case Encoding::Utf16BE: return QByteArray("\xFE\xFF");
    case Encoding::CodePage:
    case Encoding::Utf8WithoutMark: break;
    }
    return {};
}

QString decodeFile(const QByteArray &bytes, Encoding *encoding)
{
    Encoding found = Encoding::CodePage;
    // UTF-8's mark is tested first; none of the three marks is a prefix of another.
    for (const Encoding marked : {Encoding::Utf8, Encoding::Utf16LE, Encoding::Utf16BE}) {
        if (bytes.startsWith(byteOrderMark(marked))) {
            found = marked;
            break;
        }
    }
    // Without a mark: UTF-8 is what this system writes, and 8-bit text beyond
    // ASCII is hardly ever valid UTF-8.
    if (found == Encoding::CodePage) {
        // Stateless, so hasError reports this call alone.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError()) {
            // Only ASCII gives as many characters as bytes. It reads alike either
            // way and stays in the code page the files share between installations.
            if (encoding)
                *encoding = text.size() == bytes.size() ? Encoding::CodePage : Encoding::Utf8WithoutMark;
            return text;
        }
    }
    if (encoding)
        *encoding = found;
    // A marked file has its mark cut off before decoding. Unmarked text that is no valid UTF-8 is
    // read in the code page with nothing cut.
    return decodeText(QByteArrayView(bytes).sliced(byteOrderMark(found).size()), found);
}

QByteArray encodeFile(const QString &text, Encoding encoding)
{
    return byteOrderMark(encoding) + encodeText(text, encoding);
}

QString encryptFile(const QString &path, Audience audience, const Keys &keys)
{
    // Returns an empty string on success, otherwise the message. The file keeps the encoding it
    // was read in, so an ASCII file stays in the code page.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    Encoding encoding = Encoding::CodePage;
    const QString text = decodeFile(file.readAll(), &encoding);
    file.close();
    const Result result = encryptLines(splitLines(text), audience, keys);
    if (!result.ok())
        return result.error;
    // Written beside the file and put in its place only when complete.
    QSaveFile target(path);
    // Lines are joined with CR LF and end with one, whatever endings the file had.
    if (!target.open(QIODevice::WriteOnly)
        || target.write(encodeFile(result.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), encoding)) < 0
        || !target.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, target.errorString());
    return {};
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    for (const QStringView line : lineViews(text))
        lines << line.toString();
    return lines;
}

// Splits at CR LF, lone CR or lone LF: "a\r\nb\n\nc" gives "a", "b", "", "c". A final line break
// adds no empty line, empty text gives no lines, and the views point into `text`, which must
// outlive them.
QList<QStringView> lineViews(QStringView text)
{
    QList<QStringView> lines;
    const char16_t *begin = text.utf16();
    const char16_t *end = begin + text.size();
    const char16_t *start = begin;
    for (const char16_t *at = begin; at != end; ++at) {
        if (*at > u'\r' || (*at != u'\n' && *at != u'\r')) // the first test settles nearly every character
            continue;
        lines << QStringView(start, at - start);
        if (*at == u'\r' && at + 1 != end && at[1] == u'\n')
            ++at;
        start = at + 1;
    }
    if (start != end)
        lines << QStringView(start, end - start); // a last line without its end
    return lines;
}

Markers readMarkers(const QStringList &lines)
{
    return readMarkers(QList<QStringView>(lines.cbegin(), lines.cend()));
}

Markers readMarkers(const QList<QStringView> &lines)
{
    Markers markers;
    bool inSettings = false;
    for (const QStringView line : lines) {
        // Only an empty line or one starting with "[" or whitespace can be a header after
        // trimming, so an indented header still counts.
        if (!inSettings && !line.isEmpty() && line.front() != u'[' && !line.front().isSpace())
            continue; // neither a header nor a setting: most lines of a large file
        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // Any header ends the settings section, matched ignoring case; several [Settings]
            // sections are all read.
            inSettings = trimmed.compare(u"[Settings]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSettings)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        // Names are compared trimmed and in lower case, so " DCryptedX = 1" sets domainX.
        const QString name = line.left(equals).trimmed().toString().toLower();
        const std::optional<int> number = QueryText::platformInteger(line.mid(equals + 1).trimmed());
        // A value that is no number, or is 0, turns the marker off: "CryptedX=yes" counts as off.
        const bool on = number && *number != 0;
        bool *flag = name == u"cryptedx" ? &markers.userX
            : name == u"dcryptedx"       ? &markers.domainX
            : name == u"ecryptedx"       ? &markers.everybodyX
            : name == u"fcryptedx"       ? &markers.internalX
            : name == u"crypted"         ? &markers.user
            : name == u"dcrypted"        ? &markers.domain
            : name == u"fcrypted"        ? &markers.internal
                                         : nullptr;
        if (flag)
            *flag = on; // the last value of a key holds, as for every other key
    }
    return markers;
}

QStringList decryptLines(const QStringList &lines, const Reader &reader)
{
    // Markers are read over the whole file first, so a marker in any settings section applies to
    // every section, even those above it.
    const Markers markers = readMarkers(lines);
    QStringList out;
    out.reserve(lines.size());
    enum class Section { Other, Products, Information } section = Section::Other;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // Headers are copied as they stand and only switch the section, matched ignoring case.
            section = trimmed.compare(kProductsHeader, Qt::CaseInsensitive) == 0 ? Section::Products
                : trimmed.compare(kInformationHeader, Qt::CaseInsensitive) == 0 ? Section::Information
                                                                                 : Section::Other;
            out << line;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Every line of a products section goes through decryptProductLine, keyed or not. In an
        // information section only lines with a non-empty key left of "=" are touched, and the key
        // and "=" are kept.
        if (section == Section::Products)
            out << decryptProductLine(line, markers, reader);
        else if (section == Section::Information && equals > 0)
            out << line.left(equals + 1) + decryptInformationValue(QStringView(line).left(equals), line.mid(equals + 1), markers, reader);
        else
            out << line;
    }
    return out;
}

std::optional<quint16> baseKey(const Deployment &deployment, QStringView secret)
{
    bool ok = false;
    // The secret is trimmed and must be a whole number up to 65535; anything else gives no key.
    const uint value = deployment.secret(secret).trimmed().toUInt(&ok);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return static_cast<quint16>(value);
}

Reader readerFor(const Deployment &deployment, const DealerStrings &dealer, quint16 userId, quint16 domainId,
                 bool internalMode)
{
    Reader reader;
    reader.userId = userId;
    reader.domainId = domainId;
    // A missing or invalid base key becomes 0.
    reader.commonKey = baseKey(deployment, u"CommonBaseKey").value_or(0);
    reader.internalKey = baseKey(deployment, u"InternalBaseKey").value_or(0);
    // Only the low 16 bits of the dealer key are kept, so 70000 becomes 4464; text that is no
    // number gives 0.
    reader.dealerKey = static_cast<quint16>(dealer.text(DealerStrings::Key).trimmed().toUInt() & 0xFFFF);
    reader.internalMode = internalMode;
    reader.dealerMode = dealer.dealerMode();
    return reader;
}

QString decryptProductLine(const QString &line, const Markers &markers, const Reader &reader)
{
    // Product lines use only the X markers, each with a whole-file key, in this order: user,
    // internal (internal mode only), everybody, domain; otherwise the line comes back unchanged.
    if (markers.userX)
        return TextScrambler::unscramble(line, reader.userId);
    if (markers.internalX && reader.internalMode)
        return TextScrambler::unscramble(line, reader.internalKey);
    if (markers.everybodyX)
        return TextScrambler::unscramble(line, reader.commonKey);
    if (markers.domainX)
        return TextScrambler::unscramble(line, reader.domainId);
    return line;
}

QString decryptInformationValue(QStringView key, const QString &value, const Markers &markers, const Reader &reader)
{
    const std::optional<quint16> valueKey = informationKey(key, markers, reader);
    return valueKey ? TextScrambler::unscramble(value, *valueKey) : value;
}

// Same as the QString overload, for a view; an unchanged value is copied into a new string.
QString decryptInformationValue(QStringView key, QStringView value, const Markers &markers, const Reader &reader)
{
    const std::optional<quint16> valueKey = informationKey(key, markers, reader);
    return valueKey ? TextScrambler::unscramble(value, *valueKey) : value.toString();
}

std::optional<QString> encryptInformationValue(QStringView key, const QString &value, const Markers &markers,
                                               const Reader &reader, QString *refusal)
{
    // A file without any marker takes values as written.
    if (!markers.any())
        return value;
    const auto refuse = [refusal](const QString &why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // Without a number left of "=" every reader takes the value as stored: it would stand in the clear.
    if (!QueryText::platformInteger(key))
        return refuse(QStringLiteral("the part number %1 is no number, which an encrypted file needs").arg(key));
    const std::optional<ValueKey> found = valueKey(key, markers, reader);
    if (!found)
        return refuse(QStringLiteral("the file is encrypted for readers whose key this user does not have"));
    // A marker without X would use the key as it stands; only X markers are written.
    if (found->older)
        return refuse(QStringLiteral("the file's older encryption marker is only read, never written"));
    return TextScrambler::scramble(value, found->key);
}

} // namespace FileEncryption
