/*
 * Assembles the web address parts for one interface language row from its header row, the
 * deployment's hosts and the https choice.
 */
#include "LinkBases.h"

#include "desktop/InterfaceTexts.h"
#include "settings/Deployment.h"

LinkBases LinkBases::forRow(int row, const LanguageRow &header, bool forceHttps, const Deployment &deployment)
{
    constexpr int kChineseSiteRow = 61;
    LinkBases bases;
    bases.siteScheme = forceHttps ? QStringLiteral("https") : QStringLiteral("http");
    // Row 61 alone uses the deployment's Chinese host.
    const QString host = row == kChineseSiteRow ? deployment.webHostChina() : deployment.webHost();
    // A host given with its scheme (a test service, say) is taken as it is.
    bases.siteBase = (host.contains(QStringLiteral("://")) ? host : bases.siteScheme + QStringLiteral("://") + host) + u'/';
    bases.siteLocale = header.siteLocale;
    bases.secondLocale = header.secondLocale;
    // From "de-at_at" the last two characters and the first two give "at/de".
    bases.countryLanguage = header.siteLocale.right(2) + u'/' + header.siteLocale.left(2);
    bases.serviceLanguage = header.serviceLanguage;
    bases.documentLanguage = header.documentLanguage;
    bases.deliveryCountry = header.countryCode;
    bases.deliveryDateAvailable = header.countryCode != u"-";
    bases.regionalSite = QStringLiteral("https://www.") + header.siteAddress;
    return bases;
}
