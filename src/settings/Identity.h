#pragma once

#include <QString>

#include <optional>

class QRandomGenerator;

// Identity values derived once at start.
namespace Identity {

// Sum over the UTF-16 units of text, unit i shifted left by (8 * i) mod 32
// bits (i from 0) and truncated to 32 bits, added into 64 bits.
quint64 nameSum(QStringView text);

// Four digits of the decimal name sum (1st, 3rd, 4th, 5th), or nullopt when
// the sum has fewer than five digits.
std::optional<int> userIdFromName(QStringView userName);
// Four digits of the decimal name sum (1st, 3rd, 5th, 2nd).
std::optional<int> domainIdFromName(QStringView domain);

// A new installation id: 8 upper-case hexadecimal digits of a number below 268435455.
QString newInstallationId(QRandomGenerator &random);

// "Zelquist" + version without its last two characters + "[" + locale + "];" + id.
QString userAgentText(const QString &versionText, const QString &localeAbbreviation,
                      const QString &installationId);

// The user belongs to the maker's domain and did not ask to be treated as outside.
bool internalMode(const QString &userDomain, bool outsideSwitch);

} // namespace Identity
