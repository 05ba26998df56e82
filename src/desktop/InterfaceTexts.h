#pragma once

#include <QString>

class Catalogue;

// The header of one interface language row: the codes from which the web
// links, the product-text language and the delivery-date service are derived.
struct LanguageRow
{
    QString displayName;      // line 0
    int textLanguage = 4;     // line 2: 1 ... 25, 98 Catalan, 99 Estonian
    QString countryCode;      // line 3: delivery-date country, "-" for none
    QString siteLocale;       // line 4: language[-country]_country
    QString secondLocale;     // line 5: language_country
    QString serviceLanguage;  // line 6
    QString documentLanguage; // line 7
    QString siteAddress;      // line 8: regional site, host and optional path
};

// The interface texts of the 65 language rows: one block of lines a row,
// the header first, then the texts of the interface elements.
class InterfaceTexts final
{
public:
    static constexpr int kRows = 65;
    static constexpr int kFirstText = 9;

    explicit InterfaceTexts(const Catalogue &catalogue);

    int blockLength() const;
    // Line k of row r; empty outside the table.
    QString text(int row, int line) const;
    LanguageRow header(int row) const;

    static bool isRightToLeft(int row) { return row == 0 || row == 26 || row == 35; }
    static bool onlineBasketAvailable(int row) { return row != 0 && row != 26 && row != 35 && row != 1 && row != 41; }

private:
    const Catalogue &m_catalogue;
};
