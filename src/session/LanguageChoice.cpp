/*
 * Maps a locale's language abbreviation to an interface language row and turns either a row fixed
 * by the user or the locale into the start-up choice. It also tells, per row and day, whether the
 * new shop is live. indexForAbbreviation walks the whole rule table each time. choose calls it
 * only when no row is fixed, and newShopLive reads its own launch table.
 */
#include "LanguageChoice.h"

namespace LanguageChoice {

namespace {

// Rules are tried in order and later matches win: a two-letter rule compares
// the first two letters, a three-letter rule the whole abbreviation.
struct Rule
{
    const char16_t *code;
    int index;
};

constexpr Rule kRules[] = {
    {u"AR", 0}, {u"BG", 1}, {u"CA", 2}, {u"CS", 3},
    {u"DE", 4}, {u"DEA", 5}, {u"DES", 6},
    {u"DA", 7},
    {u"ENA", 8}, {u"ENC", 9}, {u"ENG", 10}, {u"ENI", 11}, {u"ENN", 12}, {u"ENM", 13},
    {u"ENZ", 14}, {u"ENP", 15}, {u"ENE", 16}, {u"ENU", 17}, {u"ENS", 18},
    {u"MSB", 13}, {u"MSL", 13},
    {u"ES", 19}, {u"ESS", 20}, {u"ESL", 21}, {u"ESO", 22}, {u"ESM", 23}, {u"ESR", 24},
    {u"ET", 25}, {u"FA", 26}, {u"FI", 27},
    {u"FR", 28}, {u"FRB", 29}, {u"FRL", 29}, {u"FRC", 30}, {u"FRS", 31},
    {u"EL", 32}, {u"HR", 33}, {u"HU", 34}, {u"HE", 35},
    {u"IND", 36},
    {u"IT", 37},
    {u"JA", 38}, {u"JP", 38},
    {u"KO", 39}, {u"KR", 39},
    {u"LT", 40}, {u"LV", 41},
    {u"NL", 43}, {u"NLB", 44},
    {u"NO", 45}, {u"FP", 46}, {u"PL", 47},
    {u"PTB", 48}, {u"PTG", 49},
    {u"RO", 50}, {u"RU", 51}, {u"SV", 52}, {u"SK", 53}, {u"SL", 54},
    {u"SR", 56}, {u"SRN", 55}, {u"SRQ", 42}, {u"SRB", 55}, {u"SRO", 55}, {u"SRS", 56},
    {u"SRP", 56}, {u"SRL", 56}, {u"SRM", 56},
    {u"TH", 57}, {u"TR", 58}, {u"UK", 59}, {u"VI", 60},
    {u"CHS", 61}, {u"CHT", 62},
    {u"ZHH", 63},
    {u"ZHI", 64},
};

} // namespace

int indexForAbbreviation(QStringView abbreviation)
{
    // Upper-casing first lets "deu" and "DEU" match the same rules.
    const QString upper = abbreviation.toString().toUpper();
    // A one-letter abbreviation gives a one-letter prefix, which no two-letter rule equals, so it
    // falls to the three-letter rules or the default.
    const QStringView two = QStringView(upper).left(2);
    int index = kDefaultIndex;
    // Every rule is checked and the last match wins. For "DES", rule DE sets 4, then DES sets 6.
    // For "DEU", only DE matches, giving 4. For "XY", nothing matches and the result stays 10.
    for (const Rule &rule : kRules) {
        const QStringView code(rule.code);
        if ((code.size() == 2 && two == code) || (code.size() == 3 && upper == code))
            index = rule.index;
    }
    return index;
}

Choice choose(bool overwriteLanguage, int overwriteIndex, QStringView abbreviation)
{
    if (overwriteLanguage) {
        // A fixed row outside 0 ... 64, say 70, becomes kDefaultIndex while still counting as
        // user-fixed.
        const bool valid = overwriteIndex >= 0 && overwriteIndex < kLanguageRows;
        return {valid ? overwriteIndex : kDefaultIndex, false, false};
    }
    // The US flag compares the whole abbreviation, so "ENUX" picks a row but is not US English.
    const bool us = abbreviation.compare(u"ENU", Qt::CaseInsensitive) == 0;
    return {indexForAbbreviation(abbreviation), true, us};
}

bool newShopLive(int languageIndex, QDate today)
{
    // Rows whose market moved to the new shop on a given day; the rows not
    // listed here have it always, except those without a shop at all.
    struct Launch
    {
        int row;
        int year, month, day;
    };
    static constexpr Launch kLaunches[] = {
        {33, 2022, 7, 21}, {42, 2022, 7, 21}, {54, 2022, 7, 21}, {55, 2022, 7, 21}, {56, 2022, 7, 21},
        {8, 2022, 9, 22}, {14, 2022, 9, 22}, {57, 2022, 9, 22}, {60, 2022, 9, 22},
        {47, 2022, 10, 20}, {59, 2022, 10, 20},
        {58, 2022, 11, 10},
        {51, 2023, 11, 30},
    };
    if (languageIndex < 0 || languageIndex >= kLanguageRows)
        return false;
    // These rows have no shop at all, whatever the date.
    if (languageIndex == 0 || languageIndex == 26 || languageIndex == 35)
        return false;
    for (const Launch &launch : kLaunches) {
        // A listed row is live from its launch day on: false the day before, true on the day
        // itself.
        if (launch.row == languageIndex)
            return today >= QDate(launch.year, launch.month, launch.day);
    }
    return true;
}

} // namespace LanguageChoice
