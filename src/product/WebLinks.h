#pragma once

#include "web/LinkBases.h"

#include <QString>
#include <QStringList>

// The three ways text is put into an address. Hex digits are upper case.
namespace UrlEncoding {
// Unreserved characters stay; others up to 255 become %XX, above 255 %XXXX
// of the UTF-16 code (not UTF-8: the catalogue scripts read it that way).
QString query(QStringView text);
// UTF-8 bytes; a space becomes "+", letters, digits and !'()*-._~ stay.
QString form(QStringView text);
// Every UTF-8 byte as %XX, letters included.
QString full(QStringView text);
} // namespace UrlEncoding

// "C" followed by digits only, after one trailing "-1" ... "-4" is removed.
bool isConfigurationCode(QStringView code);

// What the product addresses are built from: the product as the detail view
// shows it and the search fields beside it.
struct ProductLinkInput
{
    QString partNo;    // as shown
    QString kind;
    QString typeCode;
    QString editId1;
    QString editId2;
    QString editX;
    QString quantity = QStringLiteral("1");
    QString appCode;          // set while the app button offers an app (image 1)
    bool idCodeTool = false;  // the part number is in the ID-code tool list
    bool npcProduct = false;  // the part number is in the configured-data-sheet list

    bool isVariableLength() const { return kind == u"X" || kind == u"L" || kind == u"R"; }
};

enum class PictureKind { ProductPicture, Thumbnail, Symbol, SymbolHiRes, Photo };

// Every web address of the program, built from the bases of the current
// language. Pure: the same bases and input always give the same address.
class WebLinks final
{
public:
    explicit WebLinks(const LinkBases &bases) : m_b(bases) {}

    // The configurable product whose reliability data sheet is that of a reference type.
    static inline const QString kConfiguredReliabilityPartNo = QStringLiteral("564212");

    const LinkBases &bases() const { return m_b; }

    QString documentation(const QString &partNo) const;
    QString documentationDiscontinued(const QString &partNo) const;
    QString dataSheet(const QString &partNo, bool pdf = false) const;
    QString configuredDataSheet(const QString &idCode, bool pdf = false) const;
    QString dataSheetDiscontinued(const QString &partNo) const;
    // The configured data sheet when ID-code data sheets are allowed and the
    // first ID code is a configuration code, or names a configured-data-sheet
    // product the configuration service accepts; the part's data sheet otherwise.
    QString dataSheetFor(const ProductLinkInput &product, bool allowIdCode, bool pdf = false,
                         bool configurationAccepted = false) const;
    bool usesConfiguredDataSheet(const ProductLinkInput &product, bool allowIdCode, bool configurationAccepted) const;
    // Empty when the product has no reliability data sheet; referencePartNo
    // stands in for the configurable product 564212.
    QString reliabilityDataSheet(const QString &partNo, bool listed, const QString &referencePartNo = {},
                                 bool pdf = false) const;
    QString userManual(const QString &partNo) const;
    QString appManual(const QString &appCode) const;
    QString accessories(const QString &partNo) const;
    QString reverseAccessories(const QString &partNo) const;
    QString spareParts(const ProductLinkInput &product) const;
    static QString sparePartsSearchTerm(const ProductLinkInput &product);
    QString cad(const ProductLinkInput &product, bool internalUser) const;
    static QString cadIdPart(const ProductLinkInput &product);
    QString eplan(const QString &partNo) const;
    QString photo(const QString &partNo) const { return partImage(partNo, u"photo"); }
    QString lineDrawing(const QString &partNo) const { return partImage(partNo, u"linedraw"); }
    QString symbol(const QString &partNo) const { return partImage(partNo, u"symbolhires"); }
    QString onlineSearch(const QString &text) const;
    QString discontinuedSupportSearch(const QString &partNo) const;
    QString comparison(const QStringList &partNos) const;
    QString newProducts(const QString &buttonCaption) const;
    QString appPortal() const;
    QString internalDocumentSearch(const QString &dataSheetLink) const;
    QString homePage() const { return m_b.homePage; }
    QString shopLogin(const QString &user, const QString &password) const;
    QString feedback(bool internalUser) const;
    QString fioriMaterial(const QString &partNo) const;
    QString fioriProductLookup() const;
    QString applicationsAndReferences(const QString &editId1) const;
    enum class ConfiguratorTool { Start, AirSpring, FlowRate, ServoPneumatics };
    QString configuratorTool(ConfiguratorTool tool) const;
    QString unitConversion() const;
    // The single-product basket address: the public shop unless the internal
    // ordering platform is chosen (internal users only).
    QString basket(const ProductLinkInput &product, bool publicShop, QChar decimalSeparator = u'.') const;
    // Where the shop's basket lives, for the address and the basket page alike.
    QString shopBase(bool publicShop) const;

    QString picture(PictureKind kind, const QString &id) const;
    QString symbolDrawing(const QString &symbolId) const;

private:
    QString partImage(const QString &partNo, QStringView type) const;
    QString localised() const { return m_b.siteBase + m_b.countryLanguage; }
    QString catalogue() const { return m_b.siteBase + QStringLiteral("cat/") + m_b.siteLocale; }
    QString supportPortal() const { return m_b.siteBase + QStringLiteral("net/") + m_b.siteLocale + QStringLiteral("/SupportPortal/default.aspx?q="); }

    const LinkBases &m_b;
};
