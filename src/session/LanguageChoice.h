#pragma once

#include <QDate>
#include <QString>

// The first choice of the interface language row (0 ... 64) from the user's
// three-letter language abbreviation, and what depends on the row.
namespace LanguageChoice {

inline constexpr int kDefaultIndex = 10;  // English (GB)
inline constexpr int kLanguageRows = 65;

// The row for an abbreviation such as "DEU", "ENU" or "PTB"; kDefaultIndex
// when nothing matches.
int indexForAbbreviation(QStringView abbreviation);

struct Choice
{
    int index = kDefaultIndex;
    bool automatic = true;    // chosen from the locale, not fixed by the user
    bool usEnglish = false;   // the locale is US English: the product range defaults to US
};

Choice choose(bool overwriteLanguage, int overwriteIndex, QStringView abbreviation);

// Whether the maker's new online shop is live for the row's market today.
bool newShopLive(int languageIndex, QDate today);

} // namespace LanguageChoice
