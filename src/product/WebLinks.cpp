/*
 * Builds every web address the program opens from one set of link bases. Each WebLinks method
 * joins a base held in m_b with a fixed path, the caller's part number or codes, and a tracking
 * suffix. Many methods branch on m_b.newShopLive and choose between a localised new-shop path and
 * the older catalogue-script path. Free text goes through one of the three UrlEncoding functions
 * first, while most part numbers are appended as they are. The class keeps nothing but the
 * reference to the bases, so its methods can be called in any order.
 */
#include "WebLinks.h"

#include "search/QueryText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const char kHex[] = "0123456789ABCDEF";

// Writes '%' and then exactly `digits` hex digits, most significant first. The shift starts at
// (digits-1)*4, so value 0xE9 with 2 digits reads the nibbles at shifts 4 and 0 and gives %E9, and
// 0x20AC with 4 digits gives %20AC. Bits above the requested digits are dropped, so the caller
// must pick enough digits for the value.
void appendHex(QString &out, unsigned value, int digits)
{
    out += u'%';
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += QLatin1Char(kHex[(value >> shift) & 0xF]);
}

// Only ASCII letters and digits pass; an accented or other Unicode letter falls through to the
// escaping branches of the callers.
bool isAsciiAlphaNumeric(uint c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

namespace UrlEncoding {

// Works per UTF-16 unit rather than per code point, so a character outside the basic plane becomes
// two %XXXX groups, one per surrogate. Examples: 'é' (0xE9) gives %E9, '€' (0x20AC) gives %20AC,
// and a space gives %20.
QString query(QStringView text)
{
    QString out;
    // Three characters per unit covers every unit up to 0xFF; a unit above that takes five, so the
    // buffer may still grow.
    out.reserve(text.size() * 3);
    for (const QChar ch : text) {
        const uint c = ch.unicode();
        // These are the unreserved characters: letters, digits and - . _ ~ are copied unchanged.
        if (isAsciiAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += ch;
        else if (c <= 0xFF)
            appendHex(out, c, 2);
        else
            appendHex(out, c, 4);
    }
    return out;
}

// Encodes the UTF-8 bytes, so 'é' (bytes C3 A9) becomes %C3%A9, and a space becomes '+' as in form
// submissions. Unlike query, it also keeps ! ' ( ) *.
QString form(QStringView text)
{
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        // Going through unsigned char keeps bytes 0x80 and above in 0..255 for the comparisons and
        // the hex digits.
        const uint c = static_cast<unsigned char>(byte);
        if (isAsciiAlphaNumeric(c) || QByteArrayView("!'()*-._~").contains(char(c)))
            out += QLatin1Char(char(c));
        else if (c == ' ')
            out += u'+';
        else
            appendHex(out, c, 2);
    }
    return out;
}

// Escapes every byte with no exceptions, so "A 1" becomes %41%20%31; newProducts uses it for the
// button caption.
QString full(QStringView text)
{
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size() * 3);
    for (const char byte : bytes)
        appendHex(out, static_cast<unsigned char>(byte), 2);
    return out;
}

} // namespace UrlEncoding

// Traces: "C123-2" leaves "123-2", the suffix is chopped to "123", and the result is true. "C-1"
// chops to an empty string and is false. "C12-5" keeps its '-' and is false. "C1-1-1" loses only
// one suffix, leaving "1-1", and is false.
bool isConfigurationCode(QStringView code)
{
    if (!code.startsWith(u'C'))
        return false;
    QStringView digits = code.mid(1);
    for (const QStringView suffix : {u"-1", u"-2", u"-3", u"-4"}) {
        if (digits.endsWith(suffix)) {
            // Each suffix is two characters long, and only the first one that matches is removed.
            digits.chop(2);
            break;
        }
    }
    // A lone "C", or "C" followed only by a suffix, is not a configuration code.
    if (digits.isEmpty())
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString WebLinks::documentation(const QString &partNo) const
{
    // Both branches open the part's documentation: the new shop shows it on the product page, and
    // the old catalogue has a dedicated script.
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/a/") + partNo + QStringLiteral("/?autoShowCatPDF=true") + m_b.trackingParam;
    return catalogue() + QStringLiteral("/QVR3WebDocuments.asp?part=") + partNo + m_b.trackingParam;
}

// Archived products do not depend on the shop switch; each has a static page under archiveBase.
QString WebLinks::documentationDiscontinued(const QString &partNo) const
{
    return m_b.archiveBase + QStringLiteral("Documentation/") + partNo + QStringLiteral(".html");
}

// The pdf flag only affects the old catalogue script; the new-shop download address ignores it.
QString WebLinks::dataSheet(const QString &partNo, bool pdf) const
{
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/a/download-document/datasheet/") + partNo + u'/' + m_b.trackingQuery;
    return catalogue() + QStringLiteral("/QVR3WebDataSheet.asp?part=") + partNo
        + (pdf ? QStringLiteral("&pdf=true") : QString()) + m_b.trackingParam;
}

// Always builds on the localised base, whatever newShopLive says, and puts the ID code into the
// product parameter without encoding.
QString WebLinks::configuredDataSheet(const QString &idCode, bool pdf) const
{
    return localised() + QStringLiteral("/npc/npc-datasheet-ui/datasheet.do?product=") + idCode
        + (pdf ? QStringLiteral("&outputformat=pdf") : QString()) + m_b.trackingParam;
}

QString WebLinks::dataSheetDiscontinued(const QString &partNo) const
{
    return m_b.archiveBase + QStringLiteral("DataSheet/") + partNo + QStringLiteral(".html");
}

// allowIdCode gates everything. After that, either editId1 is a configuration code on its own, or
// the product is on the configured-data-sheet list, has a first ID code and the caller passes
// configurationAccepted. For example, editId1 "C42-1" with allowIdCode true gives true whatever
// the other flags are.
bool WebLinks::usesConfiguredDataSheet(const ProductLinkInput &product, bool allowIdCode, bool configurationAccepted) const
{
    if (!allowIdCode)
        return false;
    return isConfigurationCode(product.editId1)
        || (product.npcProduct && !product.editId1.isEmpty() && configurationAccepted);
}

QString WebLinks::dataSheetFor(const ProductLinkInput &product, bool allowIdCode, bool pdf, bool configurationAccepted) const
{
    // The configured data sheet is keyed by the first ID code; the ordinary one is keyed by the
    // part number.
    if (usesConfiguredDataSheet(product, allowIdCode, configurationAccepted))
        return configuredDataSheet(product.editId1, pdf);
    return dataSheet(product.partNo, pdf);
}

QString WebLinks::reliabilityDataSheet(const QString &partNo, bool listed, const QString &referencePartNo, bool pdf) const
{
    QString part = partNo;
    // The configurable product takes the reference part's sheet and ignores `listed`. Any other
    // part that is not listed gets an empty address.
    if (partNo == kConfiguredReliabilityPartNo)
        part = referencePartNo;
    else if (!listed)
        return {};
    // Covers an empty reference part number and an empty partNo, so no address ever ends in a bare
    // path.
    if (part.isEmpty())
        return {};
    return localised() + (pdf ? QStringLiteral("/x/pdf-reliability-datasheet/") : QStringLiteral("/x/reliability-datasheet/"))
        + part + m_b.trackingQuery;
}

QString WebLinks::userManual(const QString &partNo) const
{
    // The new shop jumps to the technical-documentation tab of the product page; the older branch
    // searches the support portal for the part with tab=3.
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/a/") + partNo
            + QStringLiteral("/?tab=SUPPORT_PORTAL&jumpToAnchor=true&supportPortalTab=technical_documentation")
            + m_b.trackingParam;
    return supportPortal() + partNo + QStringLiteral("&tab=3") + m_b.trackingParam;
}

QString WebLinks::appManual(const QString &appCode) const
{
    // In the new shop an app code is looked up through the general search rather than through a
    // product page.
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/search/?text=") + appCode + m_b.trackingParam;
    return supportPortal() + appCode + QStringLiteral("&tab=3") + m_b.trackingParam;
}

QString WebLinks::accessories(const QString &partNo) const
{
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/a/") + partNo + QStringLiteral("/?tab=ACCESSORIES&jumpToAnchor=true")
            + m_b.trackingParam;
    return catalogue() + QStringLiteral("/QVR3WebAccessories.asp?part=") + partNo + m_b.trackingParam;
}

QString WebLinks::reverseAccessories(const QString &partNo) const
{
    // Built on siteBase whatever newShopLive says; guestUser fills both the xU and the xP
    // parameter.
    return m_b.siteBase + QStringLiteral("cat/xqvr/xqvr.asp?xR=QVR3WebMainAccV1&xU=") + m_b.guestUser
        + QStringLiteral("&xP=") + m_b.guestUser + QStringLiteral("&Reverse=-1&xL=") + m_b.linkLanguage
        + QStringLiteral("&CurrentNode=") + partNo + m_b.trackingParam;
}

QString WebLinks::sparePartsSearchTerm(const ProductLinkInput &product)
{
    // Order of preference: first, products in the ID-code tool list or with a configuration code
    // search by both ID codes joined with a raw '|', each code query-encoded, so "C12" and "A B"
    // give C12|A%20B. Otherwise the app code is used when it is set, and the part number last.
    if (product.idCodeTool || isConfigurationCode(product.editId1))
        return UrlEncoding::query(product.editId1) + u'|' + UrlEncoding::query(product.editId2);
    if (!product.appCode.isEmpty())
        return product.appCode;
    return product.partNo;
}

QString WebLinks::spareParts(const ProductLinkInput &product) const
{
    return m_b.siteBase + QStringLiteral("spc/") + m_b.siteLocale + QStringLiteral("/SparePartsCatalogue/?search=")
        + sparePartsSearchTerm(product) + m_b.trackingParam;
}

QString WebLinks::cadIdPart(const ProductLinkInput &product)
{
    QString part;
    // Kind "F" gets no ID-code parameters from the edit fields.
    if (product.kind != u"F") {
        // Variable-length kinds send the type code with the length from editX inserted by
        // QueryText::insertLength; other kinds send editId1, query-encoded.
        if (product.isVariableLength())
            part = QStringLiteral("&IDCODE1=") + QueryText::insertLength(product.typeCode, product.editX);
        else
            part = QStringLiteral("&IDCODE1=") + UrlEncoding::query(product.editId1);
        // IDCODE2 is added only when a second ID code exists.
        if (!product.editId2.isEmpty())
            part += QStringLiteral("&IDCODE2=") + UrlEncoding::query(product.editId2);
    }
    if (!product.appCode.isEmpty())
        part += QStringLiteral("&IDCODE1=") + product.appCode;
    return part;
}

QString WebLinks::cad(const ProductLinkInput &product, bool internalUser) const
{
    // Internal users go to the internal application server's CAD start page, and everyone else to
    // the catalogue's CAD script. Both carry the same ID-code part.
    if (internalUser)
        return m_b.internalAppBase + m_b.catalogueLocale + QStringLiteral("/QVR3CAD2Internal/start.do?PartNo=")
            + product.partNo + cadIdPart(product) + m_b.trackingParam;
    return catalogue() + QStringLiteral("/QVR3WebCAD.asp?part=") + product.partNo + cadIdPart(product) + m_b.trackingParam;
}

QString WebLinks::eplan(const QString &partNo) const
{
    return m_b.eplanPartBase + partNo + m_b.trackingParam;
}

QString WebLinks::partImage(const QString &partNo, QStringView type) const
{
    return catalogue() + QStringLiteral("/QVR3PartImage.asp?part=") + partNo + QStringLiteral("&type=") + type.toString();
}

QString WebLinks::onlineSearch(const QString &text) const
{
    // The search text is form-encoded, so spaces arrive as '+'.
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/search/?text=") + UrlEncoding::form(text)
            + QStringLiteral("&tab=DOWNLOADS&supportPortalTab=technical_documentation") + m_b.trackingParam;
    return supportPortal() + UrlEncoding::form(text) + m_b.trackingParam;
}

QString WebLinks::discontinuedSupportSearch(const QString &partNo) const
{
    // Only the new-shop branch encodes the part number (query style); the support-portal branch
    // appends it raw.
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/a/") + UrlEncoding::query(partNo)
            + QStringLiteral("?tab=DOWNLOADS&supportPortalTab=technical_documentation") + u'/' + m_b.trackingQuery;
    return supportPortal() + partNo + m_b.trackingParam;
}

QString WebLinks::comparison(const QStringList &partNos) const
{
    // The separator differs between the shops: a comma in the new shop and a semicolon for the old
    // script. Part numbers are joined without encoding, and an empty list gives an empty
    // parameter.
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/article-comparison/?articles=") + partNos.join(u',') + m_b.trackingParam;
    return catalogue() + QStringLiteral("/QVR3WebPartCompare.asp?parts=") + partNos.join(u';') + m_b.trackingParam;
}

QString WebLinks::newProducts(const QString &buttonCaption) const
{
    if (m_b.newShopLive)
        return localised() + QStringLiteral("/search/specific/?product=KYSD,KHWC,KHRC,VTKI,VTKP,PKRI&title=")
            + UrlEncoding::full(buttonCaption) + QStringLiteral(" 2022-07") + m_b.trackingParam;
    return catalogue() + QStringLiteral("/new-products") + m_b.trackingQuery;
}

QString WebLinks::appPortal() const
{
    return m_b.webServer + QStringLiteral("/appvale/") + m_b.trackingQuery;
}

QString WebLinks::internalDocumentSearch(const QString &dataSheetLink) const
{
    QString language;
    // languageRow 4 to 6 adds Language=DE, and 8 to 18 adds Language=EN. Any other row, such as 7
    // or 20, adds no language parameter.
    if (m_b.languageRow >= 4 && m_b.languageRow <= 6)
        language = QStringLiteral("&Language=DE");
    else if (m_b.languageRow >= 8 && m_b.languageRow <= 18)
        language = QStringLiteral("&Language=EN");
    return m_b.docSearchBase + dataSheetLink + language + m_b.trackingParam;
}

QString WebLinks::shopLogin(const QString &user, const QString &password) const
{
    // The user name is appended straight after m_b.shopLogin, so that base must end where the user
    // value begins. Both user name and password are form-encoded.
    return m_b.shopLogin + UrlEncoding::form(user) + QStringLiteral("&j_password=") + UrlEncoding::form(password)
        + QStringLiteral("&loginDirect=true");
}

QString WebLinks::feedback(bool internalUser) const
{
    constexpr int kMailFeedbackRow = 20;
    // Internal users always get the collaboration page. For everyone else, language row 20 gets a
    // mailto link to the support address and any other row gets the site's contact page.
    if (internalUser)
        return m_b.collaborationServer + QStringLiteral("/sites/softs/SitePages/Zelquist.aspx");
    if (m_b.languageRow == kMailFeedbackRow)
        return QStringLiteral("mailto:") + m_b.supportMail;
    return m_b.siteBase + QStringLiteral("Contact");
}

QString WebLinks::fioriMaterial(const QString &partNo) const
{
    return m_b.fioriLaunchpad
        + QStringLiteral("/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html?sap-client=001#Material-track&/Materials/Material:")
        + partNo;
}

QString WebLinks::fioriProductLookup() const
{
    return m_b.fioriLaunchpad + QStringLiteral("/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html#Product-lookup");
}

QString WebLinks::applicationsAndReferences(const QString &editId1) const
{
    // Only the part of editId1 before the first '-' is searched: "ABC-12-X" becomes "ABC", and an
    // ID code with no '-' is used whole.
    return m_b.internalAppServer + QStringLiteral("/ApplAndRefs/Public/Search.aspx?q=") + editId1.section(u'-', 0, 0)
        + QStringLiteral("&re=all&sts=Confidential,Public&cn=all&cnless=true");
}

QString WebLinks::configuratorTool(ConfiguratorTool tool) const
{
    switch (tool) {
    case ConfiguratorTool::Start: return m_b.configuratorStart + u'/' + m_b.trackingQuery;
    case ConfiguratorTool::AirSpring: return m_b.airSpringConfigurator + QStringLiteral("/#!configuration/") + m_b.trackingQuery;
    case ConfiguratorTool::FlowRate: return m_b.flowRateTool + u'/' + m_b.trackingQuery;
    case ConfiguratorTool::ServoPneumatics: return m_b.servoPneumaticsTool + u'/' + m_b.trackingQuery;
    }
    // Reached only for a value outside the enum, such as a cast integer, and yields an empty
    // address.
    return {};
}

QString WebLinks::unitConversion() const
{
    return m_b.webServer + QStringLiteral("/net/en-us_us/CalculationTools/default.aspx/") + m_b.trackingQuery;
}

QString WebLinks::shopBase(bool publicShop) const
{
    // The public shop lives at siteBase + "ols"; basket appends its path to whichever base is
    // chosen.
    return publicShop ? m_b.siteBase + QStringLiteral("ols") : m_b.orderingPlatform;
}

QString WebLinks::basket(const ProductLinkInput &product, bool publicShop, QChar decimalSeparator) const
{
    // m_1 carries the part and q_1 the quantity. The branches below fill ic1_1 and ic2_1 with ID
    // codes and xm_1 with a length.
    const QString prefix = shopBase(publicShop) + QStringLiteral("/addtobasket/wrap?m_1=") + product.partNo + QStringLiteral("&q_1=")
        + product.quantity;
    // Removes every whitespace match, including inner ones: "AB 12" becomes "AB12".
    const auto noSpace = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    if (product.kind == u"F") {
        // A kind-"F" product with an app code sends only the app code; otherwise it sends both ID
        // codes without whitespace.
        if (!product.appCode.isEmpty())
            return prefix + QStringLiteral("&ic1_1=") + UrlEncoding::query(product.appCode) + QStringLiteral("&xm_1=")
                + m_b.trackingParam;
        return prefix + QStringLiteral("&ic1_1=") + UrlEncoding::query(noSpace(product.editId1)) + QStringLiteral("&ic2_1=")
            + UrlEncoding::query(noSpace(product.editId2)) + QStringLiteral("&xm_1=") + m_b.trackingParam;
    }
    if (product.isVariableLength()) {
        QString length = product.editX;
        // The length follows the caller's decimal separator: "12.5" with ',' is sent as 12,5, and
        // ID codes stay empty.
        length.replace(u'.', decimalSeparator);
        return prefix + QStringLiteral("&ic1_1=&ic2_1=&xm_1=") + length + m_b.trackingParam;
    }
    // These three kinds send the app code even when it is empty; all remaining kinds send empty
    // ID-code fields.
    if (product.kind == u"OID" || product.kind == u"WPX" || product.kind == u"HQZ")
        return prefix + QStringLiteral("&ic1_1=") + UrlEncoding::query(product.appCode) + QStringLiteral("&xm_1=")
            + m_b.trackingParam;
    return prefix + QStringLiteral("&ic1_1=&ic2_1=&xm_1=") + m_b.trackingParam;
}

QString WebLinks::picture(PictureKind kind, const QString &id) const
{
    // An empty id gives an empty address instead of a path ending in "/.png".
    if (id.isEmpty())
        return {};
    const QString base = m_b.siteBase + QStringLiteral("cat/xqvr/data/");
    // Each kind has its own folder under the catalogue data; only Photo is a JPEG.
    switch (kind) {
    case PictureKind::ProductPicture: return base + QStringLiteral("SI1/") + id + QStringLiteral(".png");
    case PictureKind::Thumbnail: return base + QStringLiteral("SI0/") + id + QStringLiteral(".png");
    case PictureKind::Symbol: return base + QStringLiteral("SYM/") + id + QStringLiteral(".png");
    case PictureKind::SymbolHiRes: return base + QStringLiteral("SY1/") + id + QStringLiteral(".png");
    case PictureKind::Photo: return base + QStringLiteral("PIC/") + id + QStringLiteral(".jpg");
    }
    return {};
}

QString WebLinks::symbolDrawing(const QString &symbolId) const
{
    return m_b.archiveBase + QStringLiteral("Pictures/DXF/") + symbolId + QStringLiteral(".dxf");
}
