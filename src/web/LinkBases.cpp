/*
 * Builds the set of URL bases for one language row from the row's header texts and the
 * deployment's hosts, and later adds the values of one run. forRow fills the site and locale
 * fields, then the service bases, which depend on the row only for the China variants.
 * setRunValues must follow to set the tracking forms and guestUser.
 */
#include "LinkBases.h"

#include "desktop/InterfaceTexts.h"
#include "settings/Deployment.h"

namespace {

// A host given with its scheme (a test service, say) is taken as it is.
QString withScheme(const QString &host, const QString &scheme)
{
    return host.contains(QStringLiteral("://")) ? host : scheme + QStringLiteral("://") + host;
}

} // namespace

LinkBases LinkBases::forRow(int row, const LanguageRow &header, bool forceHttps, const Deployment &deployment)
{
    // Row 61 takes the China web host and the China energy-saving server.
    constexpr int kChineseSiteRow = 61;
    const QString https = QStringLiteral("https");
    LinkBases bases;
    bases.languageRow = row;
    // Only the site scheme follows forceHttps; the shop login and service bases always use https,
    // and the document search always uses http.
    bases.siteScheme = forceHttps ? https : QStringLiteral("http");
    const QString host = row == kChineseSiteRow ? deployment.webHostChina() : deployment.webHost();
    const QString siteServer = withScheme(host, bases.siteScheme);
    bases.siteBase = siteServer + u'/';
    bases.siteLocale = header.siteLocale;
    bases.catalogueLocale = header.secondLocale;
    bases.linkLanguage = header.serviceLanguage;
    bases.documentLanguage = header.documentLanguage;
    // Swaps the two halves of the site locale: a locale "xx_YY" gives "YY/xx".
    bases.countryLanguage = header.siteLocale.right(2) + u'/' + header.siteLocale.left(2);
    bases.salesCountryCode = header.countryCode;
    // A country code of "-" marks a row without delivery dates.
    bases.deliveryDateAvailable = header.countryCode != u"-";
    bases.homePage = QStringLiteral("https://www.") + header.siteAddress;
    bases.shopLogin = withScheme(host, https) + QStringLiteral("/jsl/") + bases.siteLocale
        + QStringLiteral("/FORMDS/login?l_user=");

    using S = Deployment::Server;
    // Unlike the site base, this always uses the default host, even on the China row.
    bases.webServer = withScheme(deployment.webHost(), https);
    bases.archiveBase = withScheme(deployment.server(S::Files), https) + QStringLiteral("/Public/PNEUMATIC/SOFTWARE_SERVICE/");
    bases.internalAppServer = withScheme(deployment.server(S::App), https);
    bases.internalAppBase = bases.internalAppServer + QStringLiteral("/eap/");
    bases.publicAppBase = bases.webServer + QStringLiteral("/eap/");
    bases.docSearchBase = withScheme(deployment.server(S::Documents), QStringLiteral("http"))
        + QStringLiteral("/Murvane/DocumentSearch_ps.aspx?Tpkz=");
    bases.eplanPartBase = withScheme(deployment.server(S::Eplan), https) + QStringLiteral("/portal/auto/part/")
        + deployment.eplanManufacturerCode() + u'.';
    bases.collaborationServer = withScheme(deployment.server(S::Collaboration), https);
    bases.fioriLaunchpad = withScheme(deployment.server(S::Sap), https);
    bases.orderingPlatform = withScheme(deployment.server(S::OrderingPlatform), https);
    bases.supportMail = deployment.supportMail();
    bases.configuratorStart = withScheme(deployment.server(S::Configurator), https);
    bases.airSpringConfigurator = withScheme(deployment.server(S::AirSpringConfigurator), https);
    bases.flowRateTool = withScheme(deployment.server(S::FlowRateTool), https);
    bases.servoPneumaticsTool = withScheme(deployment.server(S::ServoPneumaticsTool), https);
    bases.energySavingSite =
        withScheme(deployment.server(row == kChineseSiteRow ? S::EnergySavingChina : S::EnergySaving), https) + u'/';
    // The downloads path is read from the deployment's Links section, with the shown path as the
    // default.
    bases.identCodeToolDownloads = bases.collaborationServer
        + deployment.value(u"Links", u"IdentCodeToolDownloads",
                           QStringLiteral("/sites/engineering-tools/Lists/Downloads/AllItems.aspx"));
    return bases;
}

void LinkBases::setRunValues(const QString &campaignCode, int productRange, const Deployment &deployment)
{
    trackingId = campaignCode;
    // The campaign code is kept plain, as a parameter to append after an existing query, and as
    // the start of a new query.
    trackingParam = QStringLiteral("&nwacid=") + campaignCode;
    trackingQuery = QStringLiteral("?nwacid=") + campaignCode;
    // Ranges 0 and 1 take their own guest secret; every other value, negative ones included, takes
    // the world secret.
    switch (productRange) {
    case 0: guestUser = deployment.secret(u"GuestEurope"); break;
    case 1: guestUser = deployment.secret(u"GuestUSA"); break;
    default: guestUser = deployment.secret(u"GuestWorld"); break;
    }
}
