/*
 * Text helpers for search keys: stripping separators or keeping only letters and digits, swapping
 * the decimal mark, parsing integers with the platform's rules, checking product keys and order
 * numbers, and taking a length out of a variable-length type code or putting one back in. Each
 * function stands alone and keeps no state.
 */
#include "QueryText.h"

#include <QLocale>

namespace QueryText {

QString stripSeparators(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The separators are dash, slash, space, dot and comma.
        if (c != u'-' && c != u'/' && c != u' ' && c != u'.' && c != u',')
            out += c;
    }
    return out;
}

QString alphaNumericOnly(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits are kept.
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            out += c;
    }
    return out;
}

QString decimalVariant(QStringView text)
{
    // A dot wins when both marks are present; text with neither mark gets an empty result, which
    // callers skip.
    if (text.contains(u'.'))
        return text.toString().replace(u'.', u',');
    if (text.contains(u','))
        return text.toString().replace(u',', u'.');
    return {};
}

bool isPlatformInteger(QStringView text)
{
    return platformInteger(text).has_value();
}

std::optional<int> platformInteger(QStringView text)
{
    qsizetype i = 0;
    // Accepted: leading spaces, one sign, then "$" or "0x" for hexadecimal, then at least one
    // digit and nothing after it.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // The per-digit limit stops qint64 overflow; decimal allows 2147483648 so that
        // "-2147483648" passes.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL))
            return std::nullopt;
    }
    if (base == 16) // hexadecimal wraps into the sign, as on that platform
        return static_cast<int>(static_cast<quint32>(negative ? 0 - quint32(value) : quint32(value)));
    // A positive decimal stops at 2147483647; a negative one stops at 2147483648.
    if (value > (negative ? 2147483648LL : 2147483647LL))
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

bool waitsForEnter(QStringView upperQuery)
{
    return upperQuery.size() >= 2 && upperQuery[0] == u'C' && upperQuery[1] >= u'0' && upperQuery[1] <= u'9';
}

ProductKeyCheck checkProductKey(QStringView text)
{
    static constexpr QStringView kAlphabet = u"0123456789BCDFGHJKLMNPQRSTVWXYZ";
    const QString key = text.trimmed().toString().toUpper();
    if (key.size() != 11)
        return ProductKeyCheck::WrongLength;
    quint64 sum = 0;
    for (int i = 0; i < 10; ++i) {
        const qsizetype position = kAlphabet.indexOf(key[i]);
        if (position < 0)
            return ProductKeyCheck::InvalidCharacter;
        // Character i is weighted by 2^i, and the check character is the alphabet entry at sum mod
        // 31. For "0000000001", the sum is 1 << 9 = 512, 512 mod 31 = 16, so "0000000001J" is
        // valid.
        sum += quint64(position) << i;
    }
    if (kAlphabet.indexOf(key[10]) < 0)
        return ProductKeyCheck::InvalidCharacter;
    return key[10] == kAlphabet[qsizetype(sum % 31)] ? ProductKeyCheck::Valid : ProductKeyCheck::WrongCheckCharacter;
}

bool isOrderNumber(QStringView text)
{
    if (text.isEmpty() || (text[0] != u'C' && text[0] != u'c'))
        return false;
    QStringView rest = text.sliced(1);
    // At most one suffix "-1" ... "-4" is removed, e.g. "C12345-2" leaves "12345".
    for (const QStringView suffix : {u"-1", u"-2", u"-3", u"-4"}) {
        if (rest.endsWith(suffix)) {
            rest.chop(2);
            break;
        }
    }
    return isPlatformInteger(rest);
}

std::optional<QString> extractLength(QStringView typeCode, QStringView query)
{
    static constexpr QStringView kPlaceholder = u"-    -";
    const qsizetype at = typeCode.indexOf(kPlaceholder);
    if (at < 0)
        return std::nullopt;
    const QString head = stripSeparators(typeCode.left(at));
    const QString tail = stripSeparators(typeCode.sliced(at + kPlaceholder.size()));
    const QString compact = stripSeparators(alphaNumericOnly(query));
    // The key must keep at least one character between head and tail. With type "ABC-    -X" and
    // key "abc-250-x" upper-cased, the compact key "ABC250X" yields "250".
    if (compact.size() <= head.size() + tail.size() || !compact.startsWith(head) || !compact.endsWith(tail))
        return std::nullopt;
    const QString length = compact.mid(head.size(), compact.size() - head.size() - tail.size());
    for (const QChar c : length) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // A leading zero, or a number beyond the platform integer range, is rejected.
    if (length.startsWith(u'0') || !isPlatformInteger(length))
        return std::nullopt;
    return length;
}

QString insertLength(const QString &typeCode, const QString &length)
{
    bool ok = false;
    // The length must read as a C-locale number, otherwise the type code comes back unchanged.
    QLocale::c().toDouble(length, &ok);
    if (!ok)
        return typeCode;
    QString result = typeCode;
    // Only the first form found is filled, in this order, and every occurrence of it is replaced:
    // "ABC-    -X" with "250" gives "ABC-250-X".
    if (result.contains(u"    "))
        return result.replace(QStringLiteral("    "), length);
    if (result.contains(u"- -"))
        return result.replace(QStringLiteral("- -"), u'-' + length + u'-');
    if (result.contains(u"-…-"))
        return result.replace(QStringLiteral("-…-"), u'-' + length + u'-');
    // A code ending in "-" or "X" gets the length appended.
    if (result.endsWith(u'-') || result.endsWith(u'X'))
        return result + length;
    return result;
}

std::optional<LengthCheck> checkLength(const TXLengthInfoList &list, QStringView partNo, QStringView length)
{
    const TXLengthInfo *info = findLengthInfo(list, partNo);
    if (!info)
        return std::nullopt;
    LengthCheck check;
    // The range text reads as, e.g., " 10..500mm".
    check.rangeText = u' ' + info->minimum + QStringLiteral("..") + info->maximum + info->unit;
    bool valueOk = false, minOk = false, maxOk = false;
    const QLocale c = QLocale::c();
    const double value = c.toDouble(length, &valueOk);
    const double minimum = c.toDouble(info->minimum, &minOk);
    const double maximum = c.toDouble(info->maximum, &maxOk);
    // The check is invalid when any of the three values fails to parse; both bounds count as
    // inside the range.
    check.valid = valueOk && minOk && maxOk && minimum <= value && maximum >= value;
    return check;
}

} // namespace QueryText
