#pragma once

#include <QString>

class Deployment;
struct LanguageRow;

// The parts every web address of a product starts from, published for the
// chosen interface language.
struct LinkBases
{
    QString siteScheme;       // "https", or "http" when links are not forced to https
    QString siteBase;         // scheme + the maker's web host + "/"; its Chinese host for row 61
    QString siteLocale;       // e.g. "de-at_at"
    QString secondLocale;     // e.g. "de_de"
    QString countryLanguage;  // country "/" language from the site locale, e.g. "at/de"
    QString serviceLanguage;
    QString documentLanguage;
    QString deliveryCountry;  // "-" when the delivery-date service does not exist for the row
    QString regionalSite;     // "https://www." + the regional site address
    bool deliveryDateAvailable = true;

    static LinkBases forRow(int row, const LanguageRow &header, bool forceHttps, const Deployment &deployment);
};
