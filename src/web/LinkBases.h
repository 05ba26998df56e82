#pragma once

#include <QString>

class Deployment;
struct LanguageRow;

// The parts every web address starts from, published for the chosen
// interface language. The campaign code and the guest user are fixed for the
// run; the rest follows every language change.
struct LinkBases
{
    int languageRow = 10;
    bool newShopLive = false;  // current web-site layout instead of the classic one
    QString siteScheme;        // "https", or "http" when links are not forced to https
    QString siteBase;          // scheme + the maker's web host + "/"; its Chinese host for row 61
    QString siteLocale;        // e.g. "de-at_at"
    QString countryLanguage;   // country "/" language from the site locale, e.g. "at/de"
    QString catalogueLocale;   // e.g. "de_de"
    QString linkLanguage;      // e.g. "de", "engb"
    QString documentLanguage;
    QString salesCountryCode;  // "-" when the delivery-date service does not exist for the row
    QString homePage;          // "https://www." + the regional site address
    QString shopLogin;         // login address, the user name follows
    bool deliveryDateAvailable = true;

    QString trackingId;        // the run's campaign code
    QString trackingParam;     // "&nwacid=" + code
    QString trackingQuery;     // "?nwacid=" + code
    QString guestUser;         // guest account of the product range

    // Servers other than the web site, each with its scheme.
    QString webServer;         // the main public web server, also for row 61
    QString archiveBase;
    QString internalAppServer;
    QString internalAppBase;
    QString publicAppBase;
    QString docSearchBase;
    QString eplanPartBase;
    QString collaborationServer;
    QString fioriLaunchpad;
    QString orderingPlatform;
    QString supportMail;
    QString configuratorStart;
    QString airSpringConfigurator;
    QString flowRateTool;
    QString servoPneumaticsTool;
    QString energySavingSite;       // scheme + host + "/"; its Chinese host for row 61
    QString identCodeToolDownloads; // the internal download list that offers the ID-code tool

    static LinkBases forRow(int row, const LanguageRow &header, bool forceHttps, const Deployment &deployment);
    // Fixed once per run: the campaign code of the language chosen at start and
    // the guest account of the product range (0 Europe, 1 USA, else world).
    void setRunValues(const QString &campaignCode, int productRange, const Deployment &deployment);
};
