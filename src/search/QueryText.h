#pragma once

#include "catalogue/LengthInfo.h"

#include <QString>

#include <optional>

// The classifications and normalisations of typed or copied codes that the
// selection passes and the online lookups share.
namespace QueryText {

// Removes every "-", "/", " ", "." and ",".
QString stripSeparators(QStringView text);
// Keeps only the ASCII letters and digits.
QString alphaNumericOnly(QStringView text);
// Points become commas, or else commas become points; empty when the text has neither.
QString decimalVariant(QStringView text);

// The integer test of the platform the program comes from: optional leading
// blanks and sign, decimal digits or "$"/"0x" and hexadecimal digits, within
// 32 bits.
bool isPlatformInteger(QStringView text);
// Its value, when it is one.
std::optional<int> platformInteger(QStringView text);

// "C" followed by a digit: the search waits for Enter.
bool waitsForEnter(QStringView upperQuery);

enum class ProductKeyCheck { Valid, WrongLength, InvalidCharacter, WrongCheckCharacter };
ProductKeyCheck checkProductKey(QStringView text);
inline bool isProductKey(QStringView text)
{
    return checkProductKey(text) == ProductKeyCheck::Valid;
}
// "C" and an integer, optionally followed by "-1" ... "-4".
bool isOrderNumber(QStringView text);

// The length a query gives a type code with the four-space placeholder:
// the query, written with or without separators, must start with what comes
// before "-    -" and end with what comes after; the length between them
// must be an integer not starting with "0".
std::optional<QString> extractLength(QStringView typeCode, QStringView query);
// The full type code for a length written with "." as decimal separator;
// the type code unchanged when the length does not parse.
QString insertLength(const QString &typeCode, const QString &length);

struct LengthCheck
{
    QString rangeText; // " min..max" followed by the unit
    bool valid = false;
};
// The allowed range of a variable-length product and whether the entered
// length lies in it (both limits inclusive); nullopt when the part has no range.
std::optional<LengthCheck> checkLength(const TXLengthInfoList &list, QStringView partNo, QStringView length);

} // namespace QueryText
