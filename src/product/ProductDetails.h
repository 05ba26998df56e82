#pragma once

#include "WebLinks.h"
#include "catalogue/ProductRecord.h"

#include <QColor>
#include <QHash>
#include <QList>

#include <array>
#include <functional>
#include <optional>

class Catalogue;

namespace DetailColours {
inline const QColor NoProduct{0xFF, 0xEB, 0xF3};
inline const QColor Ordinary{0xF3, 0xF3, 0xF3};
inline const QColor VariableLength{0xFF, 0xF7, 0xF0};
inline const QColor Configurable{0xF0, 0xFF, 0xF7};
inline const QColor CoreRange{0xF2, 0xF8, 0xFC};
inline const QColor BannerBackground{0xD0, 0x00, 0x19};
inline const QColor BannerText{0xFF, 0xEB, 0xF3};
inline const QColor Alternatives{0xD0, 0x00, 0x19};
} // namespace DetailColours

// One additional-information column as loaded from its user file.
struct AddInfoColumn
{
    bool loaded = false;
    QString title;
    QColor highlight = Qt::white;  // white: no highlight
    QString referenceValue;        // texts equal to it are not highlighted
    bool holdsAlternatives = false; // only the fourth column can
};

// What a user product's file contributes to the view.
struct UserProductFile
{
    QString displayName;
    QColor panelColour = DetailColours::Ordinary;
    QColor bannerBackground = DetailColours::BannerBackground;
    QColor bannerText = DetailColours::BannerText;
    bool encrypted = false;
    QString pictureFolder; // AdditionalPictures/ beside the user files
};

// A customer's search key for a product, as the detail view matches it.
struct CustomerKeyEntry
{
    int index = -1;     // its entry in the customer box
    QString customerNo; // the customer's own number
    QString idCode1;    // the type code or order text the customer uses
    QString idCode2;    // the second search line
};

// An entry chosen in the customer box: the search fields take its texts.
struct CustomerChoice
{
    QString idCode1;
    QString idCode2;
    QString length;
};

// Everything besides the record that the view is filled from: the search
// fields, the mode of the user, the catalogue lists and the interface texts.
struct DetailContext
{
    const Catalogue *catalogue = nullptr;
    const LinkBases *bases = nullptr;
    std::function<QString(int line)> text;

    QString editId1;
    QString editId2;
    QString editX;
    bool fromCustomerList = false;
    bool customerKeyPanelVisible = false;
    // The customer keys of a part number in their order, while their panel shows.
    std::function<std::vector<CustomerKeyEntry>(const QString &partNo)> customerKeys;
    bool customerNumberShown = false; // the part-number label shows a matching key's number
    std::optional<CustomerChoice> customerChoice; // with fromCustomerList
    bool secondLineAnswered = false; // an identification-code answer filled the second search line
    bool compareToolsEnabled = true;  // as the last product shown left the comparison tools

    bool internalMode = false;
    bool showSap = false;         // the SAP hand-over is switched on in the settings
    bool publicShop = true;       // the shop link goes to the public online shop
    QString captionSuffix;
    QString customerNumber;       // the chosen customer number, when its box shows
    bool browserEntriesVisible = true;
    bool dataSheetPackage = false;
    bool localPictures = false;
    int shownRows = 0;
    int totalRows = 0;
    bool filter9ShowsHints = false;

    // Set by the configuration check; "Appvale" is the portal caption this view sets itself.
    QString appButtonCaption;
    int appButtonImage = -1;      // -1 none, 0 app portal, 1 app of a configuration
    QString appCode;

    std::array<AddInfoColumn, 9> addInfo{};
    std::function<std::optional<UserProductFile>(const ProductRecord &)> userFile;
    // The message the user data hold for a part number; empty for none.
    std::function<QString(const QString &partNo)> message;
    // The catalogue product whose reliability data stand for a configured type; null for none.
    std::function<const ProductRecord *(const QString &configuredCode)> referenceType;
};

struct PictureSource
{
    QString webAddress;
    QString packageEntry; // entry in the local picture package
    QString localFile;    // a user product's picture on disk
    bool isEmpty() const { return webAddress.isEmpty() && localFile.isEmpty(); }
};

struct AddInfoLabel
{
    QString text;    // title + " " + value, or the alternatives caption
    QString helper;  // the raw value
    QColor colour;
    bool underline = false;
};

struct Alternative
{
    QString partNo;
    QString typeCode;
};

// The detail view as plain data: every text, colour, state and address the
// main window shows for the focused product, and that the copy formats,
// links and exports read. Rebuilt completely by every fill.
struct ProductDetails
{
    bool hasProduct = false;
    QString kind;
    QString partNo;          // of the record
    QString typeCode;        // of the record, without a length
    QString labelPartNo;
    QString labelTypeCode;
    QString labelDescription;
    QString editNo;
    QColor editNoBackground = Qt::white;
    QColor panelColour = DetailColours::NoProduct;
    QColor idFieldBackground = Qt::white;
    bool editId2Visible = true;
    std::optional<QString> editId1;  // set when the view replaces the field's text
    std::optional<QString> editId2;
    std::optional<QString> editX;
    QString lengthCaption;    // of Label_X; empty keeps the bound caption
    // The customer box: none leaves it as it is, -1 empties it, else the entry it shows in the legend colour.
    std::optional<int> customerKey;
    int configureButtonTop = 72;

    struct Banner
    {
        bool visible = false;
        QString text;
        QColor background = DetailColours::BannerBackground;
        QColor foreground = DetailColours::BannerText;
    } banner;

    // By object name of a widget or action; names not present stay as they are.
    QHash<QString, bool> visible;
    QHash<QString, bool> enabled;
    QHash<QString, QString> links;    // the address each link label holds
    QHash<QString, QString> captions; // texts of labels, buttons and menu entries
    QHash<QString, QString> hints;

    QString windowCaption;    // empty: the caption is left as it is
    QString searchHint;
    QString deliveryDateCaption;
    QString counter;
    QString appButtonCaption;
    int appButtonImage = -1;

    PictureSource picture;
    PictureSource symbol;
    PictureSource symbolHiRes;
    PictureSource photo;
    QString symbolDrawing;

    std::array<AddInfoLabel, 9> addInfo{};
    QList<Alternative> alternatives;

    ProductLinkInput linkInput; // what the link actions rebuild their addresses from

    bool isVisible(const QString &name) const { return visible.value(name, false); }
    bool isEnabled(const QString &name) const { return enabled.value(name, false); }
    QString link(const QString &name) const { return links.value(name); }
};

// Fills the view for a record, or the cleared state for none.
ProductDetails buildProductDetails(const ProductRecord *record, const DetailContext &context);

// After a product-key lookup, found or not: the online search, spare-parts
// and manual links search for the typed key.
void applyProductKeySearch(ProductDetails &view, const DetailContext &context, const QString &typed);
// The view for a product key the service does not know.
ProductDetails buildProductKeyNotFound(const DetailContext &context, const QString &typed);

class ResultList;
// The product whose reliability data stand for a configured type code: the
// longest leading part of the code, cut at a "-", that is the type code of a
// product with a reliability data sheet.
const ProductRecord *reliabilityReference(const ResultList &list, const Catalogue &catalogue, const QString &configuredCode);

// The match code of a search text: "+", "-", "/", " ", "." and "," removed.
QString matchCode(const QString &text);

// The entry of a picture in the local picture package.
QString picturePackageEntry(PictureKind kind, const QString &id);
