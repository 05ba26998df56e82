/*
 * Builds the request address for a part's top features and reads up to five name-value pairs from
 * the XML answer, moving filled pairs forward over empty ones.
 */
#include "TopFeatures.h"

#include "web/XmlAnswer.h"

namespace TopFeatures {

QString requestAddress(const LinkBases &bases, const QString &partNo)
{
    return bases.siteBase + QStringLiteral("cat/") + bases.siteLocale + QStringLiteral("/QVR3DatTopFeatures.asp?lang=")
        + bases.siteLocale + QStringLiteral("&parts=") + partNo;
}

QList<Pair> parse(const QString &answerText)
{
    // An invalid answer leaves five empty pairs, so the result always has five entries.
    QList<Pair> pairs(5);
    const XmlAnswer answer = XmlAnswer::parse(answerText);
    if (answer.isValid()) {
        for (int k = 0; k < 5; ++k) {
            const QString feature = QStringLiteral("topFeatures/p/n/f[@no=\"%1\"]/").arg(k + 1);
            pairs[k] = {answer.textAt(feature + u'n'), answer.textAt(feature + u'v')};
        }
    }
    // One forward pass: values "", "a", "b", "", "" become "a", "b", "", "", "".
    for (int k = 0; k < 4; ++k) {
        if (pairs[k].second.isEmpty()) {
            pairs[k] = pairs[k + 1];
            pairs[k + 1].second.clear();
        }
    }
    return pairs;
}

QList<Pair> shown(const QList<Pair> &pairs)
{
    QList<Pair> result;
    for (const Pair &pair : pairs) {
        if (!pair.second.isEmpty())
            result << pair;
    }
    return result;
}

} // namespace TopFeatures
