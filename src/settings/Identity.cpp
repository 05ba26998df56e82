/*
 * Derives start-up identity values from names and chance. nameSum gives the numeric basis for the
 * user and domain ids, which pick digits from its decimal form. newInstallationId and
 * userAgentText build the text sent with requests, and internalMode decides the internal mode from
 * the domain and a switch.
 */
#include "Identity.h"

#include <QRandomGenerator>

namespace Identity {

quint64 nameSum(QStringView text)
{
    quint64 sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The shift cycles 0, 8, 16, 24 bits; in quint32 the bits a unit pushes past 32 are lost
        // before the term is added. Example "ab": 97 + (98 << 8) = 97 + 25088 = 25185.
        const quint32 term = quint32(text[i].unicode()) << ((8 * i) % 32);
        sum += term;
    }
    return sum;
}

namespace {

// Positions are 1-based into the decimal sum. With "ab" the sum is "25185", so {1, 3, 4, 5} picks
// "2185" and {1, 3, 5, 2} picks "2155".
std::optional<int> pickDigits(QStringView text, std::initializer_list<int> positions)
{
    const QString digits = QString::number(nameSum(text));
    QString picked;
    for (const int position : positions) {
        // Any position past the last digit gives no id at all, not a shorter one.
        if (position > digits.size())
            return std::nullopt;
        picked += digits[position - 1];
    }
    return picked.toInt();
}

} // namespace

std::optional<int> userIdFromName(QStringView userName)
{
    return pickDigits(userName, {1, 3, 4, 5});
}

std::optional<int> domainIdFromName(QStringView domain)
{
    return pickDigits(domain, {1, 3, 5, 2});
}

QString newInstallationId(QRandomGenerator &random)
{
    const quint32 number = random.bounded(268435455u);
    return QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
}

QString userAgentText(const QString &versionText, const QString &localeAbbreviation,
                      const QString &installationId)
{
    // The chop is capped at the text's length, so a version of one character or none adds nothing
    // instead of failing.
    return QStringLiteral("Zelquist") + versionText.chopped(qMin<qsizetype>(2, versionText.size()))
        + u'[' + localeAbbreviation + QStringLiteral("];") + installationId;
}

bool internalMode(const QString &userDomain, bool outsideSwitch)
{
    return userDomain == u"NORIX" && !outsideSwitch;
}

} // namespace Identity
