/*
 * Turns a POSIX locale string into a three-letter abbreviation by trying ever less specific keys
 * against a fixed table. fromPosixLocale strips the codeset, splits off any @modifier, lower-cases
 * the language and upper-cases the territory, then looks up language_TERRITORY@modifier,
 * language_TERRITORY, language@modifier and language in that order. posixMessagesLocale picks
 * which environment value to feed it.
 */
#include "LocaleAbbreviation.h"

#include <QStringList>

namespace LocaleAbbreviation {

namespace {

struct Entry
{
    const char16_t *locale; // language, or language_TERRITORY, or with @modifier
    const char16_t *abbreviation;
};

// Most specific first within a language; the bare language is its default.
constexpr Entry kTable[] = {
    {u"ar", u"ARA"}, {u"ar_EG", u"ARE"}, {u"ar_AE", u"ARU"}, {u"ar_JO", u"ARJ"}, {u"ar_MA", u"ARM"},
    {u"bg", u"BGR"},
    {u"ca", u"CAT"},
    {u"cs", u"CSY"},
    {u"da", u"DAN"},
    {u"de", u"DEU"}, {u"de_AT", u"DEA"}, {u"de_CH", u"DES"}, {u"de_LU", u"DEL"}, {u"de_LI", u"DEC"},
    {u"el", u"ELL"},
    {u"en", u"ENU"}, {u"en_US", u"ENU"}, {u"en_GB", u"ENG"}, {u"en_AU", u"ENA"}, {u"en_CA", u"ENC"},
    {u"en_IE", u"ENI"}, {u"en_IN", u"ENN"}, {u"en_MY", u"ENM"}, {u"en_NZ", u"ENZ"}, {u"en_PH", u"ENP"},
    {u"en_SG", u"ENE"}, {u"en_ZA", u"ENS"}, {u"en_JM", u"ENJ"}, {u"en_BZ", u"ENL"}, {u"en_TT", u"ENT"},
    {u"en_ZW", u"ENW"},
    {u"es", u"ESN"}, {u"es_AR", u"ESS"}, {u"es_CL", u"ESL"}, {u"es_CO", u"ESO"}, {u"es_MX", u"ESM"},
    {u"es_PE", u"ESR"}, {u"es_VE", u"ESV"}, {u"es_EC", u"ESF"}, {u"es_GT", u"ESG"}, {u"es_CR", u"ESC"},
    {u"es_PA", u"ESA"}, {u"es_DO", u"ESD"}, {u"es_BO", u"ESB"}, {u"es_PY", u"ESZ"}, {u"es_UY", u"ESY"},
    {u"es_SV", u"ESE"}, {u"es_HN", u"ESH"}, {u"es_NI", u"ESI"}, {u"es_PR", u"ESU"}, {u"es_US", u"EST"},
    {u"et", u"ETI"},
    {u"fa", u"FAR"},
    {u"fi", u"FIN"},
    {u"fil", u"FPO"},
    {u"fr", u"FRA"}, {u"fr_BE", u"FRB"}, {u"fr_CA", u"FRC"}, {u"fr_CH", u"FRS"}, {u"fr_LU", u"FRL"},
    {u"fr_MC", u"FRM"},
    {u"he", u"HEB"},
    {u"hr", u"HRV"}, {u"hr_BA", u"HRB"},
    {u"hu", u"HUN"},
    {u"id", u"IND"},
    {u"it", u"ITA"}, {u"it_CH", u"ITS"},
    {u"ja", u"JPN"},
    {u"ko", u"KOR"},
    {u"lt", u"LTH"},
    {u"lv", u"LVI"},
    {u"ms", u"MSL"}, {u"ms_BN", u"MSB"},
    {u"nb", u"NOR"}, {u"nn", u"NON"}, {u"no", u"NOR"},
    {u"nl", u"NLD"}, {u"nl_BE", u"NLB"},
    {u"pl", u"PLK"},
    {u"pt", u"PTG"}, {u"pt_BR", u"PTB"},
    {u"ro", u"ROM"},
    {u"ru", u"RUS"},
    {u"sk", u"SKY"},
    {u"sl", u"SLV"},
    {u"sr", u"SRO"}, {u"sr@latin", u"SRM"},
    {u"sr_RS", u"SRO"}, {u"sr_RS@latin", u"SRM"},
    {u"sr_ME", u"SRQ"}, {u"sr_ME@latin", u"SRP"},
    {u"sr_BA", u"SRN"}, {u"sr_BA@latin", u"SRS"},
    {u"sv", u"SVE"}, {u"sv_FI", u"SVF"},
    {u"th", u"THA"},
    {u"tl", u"FPO"},
    {u"tr", u"TRK"},
    {u"uk", u"UKR"},
    {u"vi", u"VIT"},
    {u"zh", u"CHS"}, {u"zh_CN", u"CHS"}, {u"zh_TW", u"CHT"}, {u"zh_HK", u"ZHH"}, {u"zh_MO", u"ZHM"},
    {u"zh_SG", u"ZHI"},
};

// Linear, case-sensitive exact match; the first entry with the key wins, so table keys must use
// the same case as the built candidates.
const char16_t *lookup(QStringView key)
{
    for (const Entry &entry : kTable) {
        if (key == QStringView(entry.locale))
            return entry.abbreviation;
    }
    return nullptr;
}

} // namespace

QString fromPosixLocale(QStringView locale)
{
    // language[_TERRITORY][.codeset][@modifier]
    QStringView name = locale.trimmed();
    QStringView modifier;
    // The modifier keeps its @ so it can be appended unchanged, e.g. "@latin".
    if (const qsizetype at = name.indexOf(u'@'); at >= 0) {
        modifier = name.sliced(at);
        name = name.left(at);
    }
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    // "C.UTF-8" reaches this check as "C" once the codeset is cut.
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return QStringLiteral("ENG");

    const qsizetype underscore = name.indexOf(u'_');
    // Without an underscore the whole name is the language and the territory is empty.
    const QString language = name.left(underscore < 0 ? name.size() : underscore).toString().toLower();
    const QString territory = underscore < 0 ? QString() : name.sliced(underscore + 1).toString().toUpper();

    QStringList candidates;
    if (!territory.isEmpty()) {
        if (!modifier.isEmpty())
            candidates << language + u'_' + territory + modifier.toString();
        candidates << language + u'_' + territory;
    }
    if (!modifier.isEmpty())
        candidates << language + modifier.toString();
    // Example: "sr_RS.UTF-8@latin" tries sr_RS@latin, sr_RS, sr@latin, sr and stops at the first,
    // giving SRM; "de_at" tries de_AT and gives DEA.
    candidates << language;
    for (const QString &candidate : candidates) {
        if (const char16_t *abbreviation = lookup(candidate))
            return QString::fromUtf16(abbreviation);
    }
    // No entry: the first two letters, upper-cased, plus X, so "eo_XX" gives EOX and a one-letter
    // language gives a two-letter result.
    return language.left(2).toUpper() + u'X';
}

QString posixMessagesLocale(const QString &lcAll, const QString &lcMessages, const QString &lang)
{
    // The first non-empty value wins, LC_ALL over LC_MESSAGES over LANG; all empty returns empty,
    // which fromPosixLocale reads as ENG.
    if (!lcAll.isEmpty())
        return lcAll;
    if (!lcMessages.isEmpty())
        return lcMessages;
    return lang;
}

} // namespace LocaleAbbreviation
