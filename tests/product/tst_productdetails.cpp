/*
 * Checks buildProductDetails, which turns one ProductRecord (or nullptr for no product) and a
 * DetailContext into a ProductDetails value. That value holds colours, captions, hints, link
 * addresses, picture sources, and enabled and visible states keyed by widget object name. The
 * catalogue fixture is loaded once in initTestCase and provides the lists that make some part
 * numbers special. context() gives each test the same starting context, which the test copies and
 * changes before building. Text lines come from a lookup that returns "T" plus the line number, so
 * an expected caption such as T122 names the text line used.
 */
#include "TestSupport.h"
#include "catalogue/Catalogue.h"
#include "product/ProductDetails.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// States by object name; a name missing from the map is not looked at.
using States = QMap<QString, bool>;

// Link bases shared by every test. kParam is appended to addresses that already have a query, and
// kQuery to those that do not.
const QString kSite = u"https://www.norix.example/"_s;
const QString kArchive = u"https://files.norix.example/Public/PNEUMATIC/SOFTWARE_SERVICE/"_s;
const QString kTrackingId = u"0123456789abcdef"_s;
const QString kParam = u"&nwacid="_s + kTrackingId;
const QString kQuery = u"?nwacid="_s + kTrackingId;

// Fixture lists: 8100554 has a reliability data sheet, 536256 two ID rows,
// 8024299 an app, 564212 is the configurable product with the Korean
// configuration buttons; 1234 and 197330 are in none of them.
const QString kPlain = u"1234"_s;
const QString kReliable = u"8100554"_s;
const QString kTwoLines = u"536256"_s;
const QString kAppPart = u"8024299"_s;
const QString kConfigurable = u"564212"_s;

// Colours of the user product file. The kind tests expect them on the panel and banner of kind A
// products.
const QColor kUserPanel{0xE6, 0xE6, 0xFA};
const QColor kUserBanner{0x12, 0x34, 0x56};
const QColor kUserBannerText{0xFE, 0xDC, 0xBA};

// Buttons that every catalogue kind enables.
const QStringList kProductButtons = {u"BtnDataSheet"_s,      u"BtnCAD"_s,        u"BtnCopyAll"_s,
                                     u"ButtonAdd2Draftix"_s, u"BtnAdd2Basket"_s, u"BtnReverseAccessories"_s,
                                     u"BtnSpareParts"_s,     u"BtnUserManual"_s};
// Enabled only for ordinary kinds. For variable-length, configurable and user products they are
// not expected enabled, and must not turn on when compare tools were off before.
const QStringList kCompareEntries = {u"MenuItemCADOnline"_s, u"BtnCompareMulti"_s, u"BtnCADCompare"_s};

// The user product file that context() returns for every record, so any kind A record finds a file
// named "Own parts".
UserProductFile ownFile()
{
    UserProductFile file;
    file.displayName = u"Own parts"_s;
    file.panelColour = kUserPanel;
    file.bannerBackground = kUserBanner;
    file.bannerText = kUserBannerText;
    return file;
}

// A record with a fixed type code, description, packing unit 1 and accessories. Tests overwrite
// only the fields they vary.
ProductRecord product(const QString &partNo, const QString &kind = {})
{
    ProductRecord record;
    record.partNo = partNo;
    record.kind = kind;
    record.typeCode = u"DSNU-25-PPV-A"_s;
    record.description = u"Round cylinder"_s;
    record.packingUnit = u"1"_s;
    record.hasAccessories = true;
    return record;
}

// Expected enabled states for catalogue kinds. The compare entries are included only for kinds
// that set them.
States catalogueEnabled(bool compareEntries)
{
    States states{{u"BtnDocumentation"_s, true}, {u"BtnAccessories"_s, true}};
    for (const QString &name : kProductButtons)
        states.insert(name, true);
    if (compareEntries) {
        for (const QString &name : kCompareEntries)
            states.insert(name, true);
    }
    return states;
}

// Expected visible states for catalogue kinds. The four flags decide the internal button, the
// reliability toolbar, both configuration buttons and the length panel.
States catalogueVisible(bool internal, bool relToolBar, bool configure, bool lengthPanel)
{
    return {{u"BtnDeliveryDate"_s, true},      {u"BtnFiori"_s, internal},
            {u"LabelSearchSP"_s, false},       {u"ToolBarMain"_s, true},
            {u"QuickDatasheet"_s, true},       {u"ToolBarRelDataSheet"_s, relToolBar},
            {u"BtnConfigure"_s, configure},    {u"BtnCheckConfiguration"_s, configure},
            {u"Panel_XLength"_s, lengthPanel}, {u"PanelOutdatedProducts"_s, false}};
}

// With links, a user product enables its document, data sheet and manual buttons. The basket
// follows internal mode, the draft button is always on, and catalogue-only actions are off.
States userEnabled(bool links, bool internal)
{
    return {{u"BtnDocumentation"_s, links}, {u"BtnDataSheet"_s, links},
            {u"BtnUserManual"_s, links},    {u"BtnCAD"_s, false},
            {u"BtnCopyAll"_s, false},       {u"BtnReverseAccessories"_s, false},
            {u"BtnSpareParts"_s, false},    {u"ButtonAdd2Draftix"_s, true},
            {u"BtnAdd2Basket"_s, internal}, {u"BtnAccessories"_s, false}};
}

// A discontinued product keeps most actions on but turns copy and reverse accessories off. Unlike
// the other banner kind, it sets its compare entries off explicitly.
States discontinuedEnabled(bool internal)
{
    return {
        {u"BtnDocumentation"_s, true},  {u"BtnDataSheet"_s, true},           {u"BtnCAD"_s, true},
        {u"ButtonAdd2Draftix"_s, true}, {u"BtnSpareParts"_s, true},          {u"BtnUserManual"_s, true},
        {u"BtnCopyAll"_s, false},       {u"BtnReverseAccessories"_s, false}, {u"BtnAdd2Basket"_s, internal},
        {u"BtnAccessories"_s, true},    {u"MenuItemCADOnline"_s, false},     {u"BtnCompareMulti"_s, false},
        {u"BtnCADCompare"_s, false}};
}

// User and discontinued products share the hidden catalogue controls.
States bannerKindVisible(bool configure)
{
    return {{u"BtnDeliveryDate"_s, false},  {u"BtnFiori"_s, false},
            {u"LabelSearchSP"_s, false},    {u"ToolBarMain"_s, true},
            {u"QuickDatasheet"_s, false},   {u"ToolBarRelDataSheet"_s, false},
            {u"BtnConfigure"_s, configure}, {u"BtnCheckConfiguration"_s, configure},
            {u"Panel_XLength"_s, false},    {u"PanelOutdatedProducts"_s, true}};
}

// name() gives #RRGGBB without alpha. Upper case makes expected and actual strings compare alike
// and show readably in a failure message.
QString colourName(const QColor &colour)
{
    return colour.name().toUpper();
}

} // namespace

class TestProductDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void kind_setsColoursBannerAndControls_data();
    void kind_setsColoursBannerAndControls();
    void standardLinks_followKindAndLayout_data();
    void standardLinks_followKindAndLayout();
    void reliabilityDataSheet_ofConfigurableUsesReferenceType_data();
    void reliabilityDataSheet_ofConfigurableUsesReferenceType();
    void userProduct_takesLinksFromItsLine_data();
    void userProduct_takesLinksFromItsLine();
    void userProduct_dashPartNumberShowsFileName_data();
    void userProduct_dashPartNumberShowsFileName();

    void packingUnit_coloursQuantityField_data();
    void packingUnit_coloursQuantityField();
    void secondIdField_onlyForTwoLineParts_data();
    void secondIdField_onlyForTwoLineParts();
    void customerListChoice_writesTypeCodeIntoSearchFields();
    void customerKeys_matchTheShownProduct_data();
    void customerKeys_matchTheShownProduct();
    void variableLength_fillsLengthIntoTypeCode_data();
    void variableLength_fillsLengthIntoTypeCode();
    void coreRange_overridesKindColourAndShowsStars_data();
    void coreRange_overridesKindColourAndShowsStars();
    void relDataSheetToolBar_data();
    void relDataSheetToolBar();
    void filter9Label_followsProductWhenShowingHints_data();
    void filter9Label_followsProductWhenShowingHints();
    void appButton_portalCaptionIsOwnedByTheView_data();
    void appButton_portalCaptionIsOwnedByTheView();

    void cleared_withoutProduct();
    void windowCaption_joinsIdentityAndFirstFourColumns_data();
    void windowCaption_joinsIdentityAndFirstFourColumns();
    void searchHint_namesShopAndSearchFields_data();
    void searchHint_namesShopAndSearchFields();
    void internalCopyCaptions_data();
    void internalCopyCaptions();
    void deliveryDateCaptionAndCounter_data();
    void deliveryDateCaptionAndCounter();
    void internalImages_data();
    void internalImages();

    void addInfo_colourTextAndHelper_data();
    void addInfo_colourTextAndHelper();
    void alternatives_inFourthColumn_data();
    void alternatives_inFourthColumn();
    void alternatives_noneHideTheirEntries();
    void descriptionFieldEntries();

    void pictures_webAddressAndPackageEntry_data();
    void pictures_webAddressAndPackageEntry();
    void pictures_thumbnailPackageEntry();
    void pictures_emptyIdentifierGivesNoSource();
    void pictures_symbolDrawing_data();
    void pictures_symbolDrawing();
    void userPictures_comeFromTheFolderBesideTheFiles_data();
    void userPictures_comeFromTheFolderBesideTheFiles();

private:
    DetailContext context() const;

    std::unique_ptr<Catalogue> m_catalogue;
    LinkBases m_bases;
};

void TestProductDetails::initTestCase()
{
    // One catalogue serves every test. Each load must succeed, or the fixture lists the tests rely
    // on would be empty.
    m_catalogue = std::make_unique<Catalogue>(TestSupport::fixtureCatalogue());
    QVERIFY(m_catalogue->loadCreateTables());
    QVERIFY(m_catalogue->loadProgramStrings());
    QVERIFY(m_catalogue->loadActivationTables());

    // Filled once. Tests that need another layout copy these bases instead of changing them.
    m_bases.languageRow = 4;
    m_bases.newShopLive = false;
    m_bases.siteScheme = u"https"_s;
    m_bases.siteBase = kSite;
    m_bases.siteLocale = u"de_de"_s;
    m_bases.countryLanguage = u"de/de"_s;
    m_bases.catalogueLocale = u"de_de"_s;
    m_bases.linkLanguage = u"de"_s;
    m_bases.documentLanguage = u"de"_s;
    m_bases.salesCountryCode = u"DEDE"_s;
    m_bases.deliveryDateAvailable = true;
    m_bases.trackingId = kTrackingId;
    m_bases.trackingParam = kParam;
    m_bases.trackingQuery = kQuery;
    m_bases.guestUser = u"Zododevuv"_s;
    m_bases.archiveBase = kArchive;
    m_bases.docSearchBase = u"http://docs.norix.example/Murvane/DocumentSearch_ps.aspx?Tpkz="_s;
    m_bases.eplanPartBase = u"https://eplan.example/portal/auto/part/NRX."_s;
    m_bases.internalAppBase = u"https://apps.norix.example/eap/"_s;
    m_bases.orderingPlatform = u"https://order.norix.example"_s;
}

// A fresh copy for each build. editId1 defaults to the record's type code, and userFile always
// succeeds, so kind A records always get colours and a banner.
DetailContext TestProductDetails::context() const
{
    DetailContext c;
    c.catalogue = m_catalogue.get();
    c.bases = &m_bases;
    c.text = [](int line) { return u"T%1"_s.arg(line); };
    c.editId1 = u"DSNU-25-PPV-A"_s;
    c.userFile = [](const ProductRecord &) { return std::optional<UserProductFile>(ownFile()); };
    return c;
}

// ---------------------------------------------------------------------------
// Kinds

void TestProductDetails::kind_setsColoursBannerAndControls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<bool>("userLinks");
    QTest::addColumn<QColor>("panel");
    // An empty banner text means the row expects the banner hidden, and the banner colours are
    // then not compared.
    QTest::addColumn<QString>("bannerText"); // empty: banner hidden
    QTest::addColumn<QColor>("bannerBackground");
    QTest::addColumn<QColor>("bannerForeground");
    QTest::addColumn<int>("configureTop");
    QTest::addColumn<States>("enabled");
    QTest::addColumn<States>("visible");
    QTest::addColumn<QStringList>("untouchedEnabled");

    // The default-constructed colour in rows where no banner colour is checked.
    const QColor none;
    const QString userBanner = u"      Own parts      "_s;
    const QString discontinuedBanner = u"      T120      "_s;
    const QStringList noneUntouched;

    // The internal ordinary row uses the reliability-listed part and so shows the reliability
    // toolbar. The T row uses an unlisted part and does not.
    QTest::newRow("ordinary") << u""_s << kPlain << false << false << DetailColours::Ordinary << QString()
                              << none << none << 72 << catalogueEnabled(true)
                              << catalogueVisible(false, false, false, false) << noneUntouched;
    QTest::newRow("ordinary, internal")
        << u""_s << kReliable << true << false << DetailColours::Ordinary << QString() << none << none << 72
        << catalogueEnabled(true) << catalogueVisible(true, true, false, false) << noneUntouched;
    QTest::newRow("customer-key variant T")
        << u"T"_s << kPlain << true << false << DetailColours::Ordinary << QString() << none << none << 72
        << catalogueEnabled(true) << catalogueVisible(true, false, false, false) << noneUntouched;
    QTest::newRow("engineering tool HQZ")
        << u"HQZ"_s << kPlain << false << false << DetailColours::Ordinary << QString() << none << none << 72
        << catalogueEnabled(true) << catalogueVisible(false, false, false, false) << noneUntouched;
    // Variable-length kinds X, L and R share one panel colour and show the length panel. They
    // leave the compare entries out.
    QTest::newRow("variable length X")
        << u"X"_s << kPlain << false << false << DetailColours::VariableLength << QString() << none << none
        << 72 << catalogueEnabled(false) << catalogueVisible(false, false, false, true) << kCompareEntries;
    QTest::newRow("variable length L, internal")
        << u"L"_s << kReliable << true << false << DetailColours::VariableLength << QString() << none << none
        << 72 << catalogueEnabled(false) << catalogueVisible(true, true, false, true) << kCompareEntries;
    QTest::newRow("variable length R")
        << u"R"_s << kPlain << false << false << DetailColours::VariableLength << QString() << none << none
        << 72 << catalogueEnabled(false) << catalogueVisible(false, false, false, true) << kCompareEntries;
    // Configurable products show both configuration buttons. Only part 564212 also shows the
    // reliability toolbar.
    QTest::newRow("configurable") << u"F"_s << kConfigurable << false << false << DetailColours::Configurable
                                  << QString() << none << none << 72 << catalogueEnabled(false)
                                  << catalogueVisible(false, true, true, false) << kCompareEntries;
    QTest::newRow("configurable, internal")
        << u"F"_s << kPlain << true << false << DetailColours::Configurable << QString() << none << none << 72
        << catalogueEnabled(false) << catalogueVisible(true, false, true, false) << kCompareEntries;
    QTest::newRow("user product with links")
        << u"A"_s << kReliable << false << true << kUserPanel << userBanner << kUserBanner << kUserBannerText
        << 72 << userEnabled(true, false) << bannerKindVisible(false) << kCompareEntries;
    QTest::newRow("user product without links, internal")
        << u"A"_s << kPlain << true << false << kUserPanel << userBanner << kUserBanner << kUserBannerText
        << 72 << userEnabled(false, true) << bannerKindVisible(false) << kCompareEntries;
    // Only this row moves the configure button's top, from 72 to 56, because the part is the one
    // with configuration buttons.
    QTest::newRow("user product with configuration buttons")
        << u"A"_s << kConfigurable << false << false << kUserPanel << userBanner << kUserBanner
        << kUserBannerText << 56 << userEnabled(false, false) << bannerKindVisible(true) << kCompareEntries;
    // Discontinued products keep the ordinary panel colour but show a banner in the DetailColours
    // banner colours.
    QTest::newRow("discontinued") << u"O"_s << kReliable << false << false << DetailColours::Ordinary
                                  << discontinuedBanner << DetailColours::BannerBackground
                                  << DetailColours::BannerText << 72 << discontinuedEnabled(false)
                                  << bannerKindVisible(false) << noneUntouched;
    QTest::newRow("discontinued, internal")
        << u"O"_s << kPlain << true << false << DetailColours::Ordinary << discontinuedBanner
        << DetailColours::BannerBackground << DetailColours::BannerText << 72 << discontinuedEnabled(true)
        << bannerKindVisible(false) << noneUntouched;
}

void TestProductDetails::kind_setsColoursBannerAndControls()
{
    QFETCH(QString, kind);
    QFETCH(QString, partNo);
    QFETCH(bool, internal);
    QFETCH(bool, userLinks);
    QFETCH(QColor, panel);
    QFETCH(QString, bannerText);
    QFETCH(QColor, bannerBackground);
    QFETCH(QColor, bannerForeground);
    QFETCH(int, configureTop);
    QFETCH(States, enabled);
    QFETCH(States, visible);
    QFETCH(QStringList, untouchedEnabled);

    ProductRecord record = product(partNo, kind);
    // For user products these three fields carry the data sheet, documentation and manual
    // addresses, which turns their buttons on.
    if (userLinks) {
        record.extra = u"https://own.example/sheet.pdf"_s;
        record.documentRef = u"https://own.example/doc.pdf"_s;
        record.symbolId = u"https://own.example/manual.pdf"_s;
    }
    DetailContext c = context();
    c.internalMode = internal;
    // Compare tools start off here, so kinds that leave them untouched must not report them
    // enabled.
    c.compareToolsEnabled = false; // as a discontinued product before left them
    const ProductDetails view = buildProductDetails(&record, c);

    QVERIFY(view.hasProduct);
    QCOMPARE(colourName(view.panelColour), colourName(panel));
    QCOMPARE(view.banner.visible, !bannerText.isEmpty());
    if (!bannerText.isEmpty()) {
        QCOMPARE(view.banner.text, bannerText);
        QCOMPARE(colourName(view.banner.background), colourName(bannerBackground));
        QCOMPARE(colourName(view.banner.foreground), colourName(bannerForeground));
    }
    QCOMPARE(view.configureButtonTop, configureTop);
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
        // A name must be in the map, not just default to false, because a name missing from the
        // view would leave the widget as the previous product set it.
        QVERIFY2(view.enabled.contains(it.key()), qPrintable(it.key() + u" not set"_s));
        QVERIFY2(view.isEnabled(it.key()) == it.value(), qPrintable(it.key() + u" enabled state"_s));
    }
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        QVERIFY2(view.visible.contains(it.key()), qPrintable(it.key() + u" not set"_s));
        QVERIFY2(view.isVisible(it.key()) == it.value(), qPrintable(it.key() + u" visible state"_s));
    }
    // isEnabled is false for these names, since the previous state set through the context has
    // them off.
    for (const QString &name : untouchedEnabled)
        QVERIFY2(!view.isEnabled(name), qPrintable(name + u" must stay as the product before left it"_s));
}

// ---------------------------------------------------------------------------
// Links

void TestProductDetails::standardLinks_followKindAndLayout_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<bool>("currentLayout");
    QTest::addColumn<QString>("documentation");
    QTest::addColumn<QString>("dataSheet");
    QTest::addColumn<QString>("reliability");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("searchSP");

    // Classic support-portal search. A query built from a search field has its spaces turned into
    // plus signs.
    const QString classicSearch = kSite + u"net/de_de/SupportPortal/default.aspx?q="_s;

    // The classic layout uses the catalogue pages with part=. A plain part has no reliability
    // link, and the manual goes to the portal with tab=3.
    QTest::newRow("ordinary, classic layout")
        << u""_s << kPlain << u"DSNU 25"_s << false
        << kSite + u"cat/de_de/QVR3WebDocuments.asp?part=1234"_s + kParam
        << kSite + u"cat/de_de/QVR3WebDataSheet.asp?part=1234"_s + kParam << QString()
        << classicSearch + u"1234&tab=3"_s + kParam << classicSearch + u"DSNU+25"_s + kParam;
    // The current layout builds addresses from the part number. The reliability sheet appears only
    // because 8100554 is in the reliability list.
    QTest::newRow("ordinary with reliability data sheet, current layout")
        << u""_s << kReliable << u"DSNU 25"_s << true
        << kSite + u"de/de/a/8100554/?autoShowCatPDF=true"_s + kParam
        << kSite + u"de/de/a/download-document/datasheet/8100554/"_s + kQuery
        << kSite + u"de/de/x/reliability-datasheet/8100554"_s + kQuery
        << kSite +
               u"de/de/a/8100554/?tab=SUPPORT_PORTAL&jumpToAnchor=true&supportPortalTab=technical_documentation"_s +
               kParam
        << kSite + u"de/de/search/?text=DSNU+25&tab=DOWNLOADS&supportPortalTab=technical_documentation"_s +
               kParam;
    // A first search line of C followed by digits switches the data sheet to the configuration
    // data sheet, which takes that code, and the search uses the code too.
    QTest::newRow("configuration code in first ID field")
        << u""_s << kPlain << u"C1234567"_s << false
        << kSite + u"cat/de_de/QVR3WebDocuments.asp?part=1234"_s + kParam
        << kSite + u"de/de/npc/npc-datasheet-ui/datasheet.do?product=C1234567"_s + kParam << QString()
        << classicSearch + u"1234&tab=3"_s + kParam << classicSearch + u"C1234567"_s + kParam;
    // Discontinued products take documentation and data sheet from the archive in both layouts,
    // and their searches use the part number instead of the search text.
    QTest::newRow("discontinued, classic layout")
        << u"O"_s << kReliable << u"C1234567"_s << false << kArchive + u"Documentation/8100554.html"_s
        << kArchive + u"DataSheet/8100554.html"_s
        << kSite + u"de/de/x/reliability-datasheet/8100554"_s + kQuery
        << classicSearch + u"8100554&tab=3"_s + kParam << classicSearch + u"8100554"_s + kParam;
    QTest::newRow("discontinued, current layout")
        << u"O"_s << kPlain << u"DSNU 25"_s << true << kArchive + u"Documentation/1234.html"_s
        << kArchive + u"DataSheet/1234.html"_s << QString()
        << kSite +
               u"de/de/a/1234/?tab=SUPPORT_PORTAL&jumpToAnchor=true&supportPortalTab=technical_documentation"_s +
               kParam
        << kSite + u"de/de/a/1234?tab=DOWNLOADS&supportPortalTab=technical_documentation/"_s + kQuery;
}

void TestProductDetails::standardLinks_followKindAndLayout()
{
    QFETCH(QString, kind);
    QFETCH(QString, partNo);
    QFETCH(QString, editId1);
    QFETCH(bool, currentLayout);

    // The local copy keeps the layout change from leaking into m_bases. c.bases points at it, so
    // it must outlive the build.
    LinkBases bases = m_bases;
    bases.newShopLive = currentLayout;
    DetailContext c = context();
    c.bases = &bases;
    c.editId1 = editId1;
    const ProductRecord record = product(partNo, kind);
    const ProductDetails view = buildProductDetails(&record, c);

    QTEST(view.link(u"LnkLabelDocumentation"_s), "documentation");
    QTEST(view.link(u"LnkLabelDatasheet"_s), "dataSheet");
    QTEST(view.link(u"LnkLabelRelDatasheet"_s), "reliability");
    QTEST(view.link(u"LnkLabelManual"_s), "manual");
    QTEST(view.link(u"LabelSearchSP"_s), "searchSP");
}

void TestProductDetails::reliabilityDataSheet_ofConfigurableUsesReferenceType_data()
{
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<QString>("expected");
    QTest::newRow("reference type known")
        << u"DSBC-32-100-PPVA"_s << kSite + u"de/de/x/reliability-datasheet/8100554"_s + kQuery;
    QTest::newRow("no reference type") << u"VTUG-10"_s << QString();
}

void TestProductDetails::reliabilityDataSheet_ofConfigurableUsesReferenceType()
{
    QFETCH(QString, editId1);
    const ProductRecord reference = product(kReliable);
    DetailContext c = context();
    c.editId1 = editId1;
    // Returns the address of the local reference record, which lives until the test ends, or
    // nullptr for any other code.
    c.referenceType = [&reference](const QString &code) -> const ProductRecord * {
        return code == u"DSBC-32-100-PPVA"_s ? &reference : nullptr;
    };
    // The configurable part itself is not in the reliability list, so the link can come only from
    // the reference type found through editId1.
    const ProductRecord record = product(kConfigurable, u"F"_s);
    QTEST(buildProductDetails(&record, c).link(u"LnkLabelRelDatasheet"_s), "expected");
}

void TestProductDetails::userProduct_takesLinksFromItsLine_data()
{
    QTest::addColumn<QString>("dataSheetLink");
    QTest::addColumn<QString>("documentLink");
    QTest::addColumn<QString>("manualLink");
    QTest::addColumn<QString>("searchLink");
    QTest::addColumn<QString>("expectedDataSheet");
    QTest::addColumn<QString>("expectedDocumentation");
    QTest::addColumn<QString>("expectedManual");
    QTest::addColumn<QString>("expectedSearch");
    QTest::addColumn<QString>("bannerText");

    // For user products the record's extra, documentRef and symbolId fields carry the data sheet,
    // documentation and manual addresses.
    const QString sheet = u"https://own.example/sheets/valve.pdf"_s;
    const QString doc = u"https://own.example/docs/valve.pdf"_s;
    const QString manual = u"https://own.example/manuals/valve.pdf"_s;
    // The banner shows the last path part of the search link, after the final slash or backslash,
    // so a file path works like a web address.
    QTest::newRow("every link, web search link")
        << sheet << doc << manual << u"https://own.example/search/Valve-42"_s << sheet << doc << manual
        << u"https://own.example/search/Valve-42"_s << u"Valve-42"_s;
    QTest::newRow("search link as a file path")
        << sheet << doc << manual << u"C:\\Own\\Search\\Valve 43.html"_s << sheet << doc << manual
        << u"C:\\Own\\Search\\Valve 43.html"_s << u"Valve 43.html"_s;
    // With no links, the catalogue addresses are used and the search looks up editId1. The banner
    // falls back to the file's display name.
    QTest::newRow("no links: catalogue addresses and online search")
        << QString() << QString() << QString() << QString()
        << kSite + u"cat/de_de/QVR3WebDataSheet.asp?part=1234"_s + kParam
        << kSite + u"cat/de_de/QVR3WebDocuments.asp?part=1234"_s + kParam
        << kSite + u"net/de_de/SupportPortal/default.aspx?q=1234&tab=3"_s + kParam
        << kSite + u"net/de_de/SupportPortal/default.aspx?q=Own+Valve"_s + kParam << u"Own parts"_s;
}

void TestProductDetails::userProduct_takesLinksFromItsLine()
{
    QFETCH(QString, dataSheetLink);
    QFETCH(QString, documentLink);
    QFETCH(QString, manualLink);
    QFETCH(QString, searchLink);

    ProductRecord record = product(kPlain, u"A"_s);
    record.extra = dataSheetLink;
    record.documentRef = documentLink;
    record.symbolId = manualLink;
    // photoId carries the user product's search link.
    record.photoId = searchLink;
    DetailContext c = context();
    c.editId1 = u"Own Valve"_s;
    const ProductDetails view = buildProductDetails(&record, c);

    QTEST(view.link(u"LnkLabelDatasheet"_s), "expectedDataSheet");
    QTEST(view.link(u"LnkLabelDocumentation"_s), "expectedDocumentation");
    QTEST(view.link(u"LnkLabelManual"_s), "expectedManual");
    QTEST(view.link(u"LabelSearchSP"_s), "expectedSearch");
    // The caption key must be present and empty, so the widget's previous caption is cleared
    // rather than kept.
    QVERIFY(view.captions.contains(u"LabelSearchSP"_s));
    QVERIFY(view.captions.value(u"LabelSearchSP"_s).isEmpty());
    QVERIFY(view.banner.visible);
    QTEST(view.banner.text.trimmed(), "bannerText");
}

void TestProductDetails::userProduct_dashPartNumberShowsFileName_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("labelPartNo");
    // A part number starting with a dash shows the file name in the label, while partNo keeps the
    // real value.
    QTest::newRow("part number starting with a dash") << u"-17"_s << u"Own parts"_s;
    QTest::newRow("ordinary part number") << kReliable << kReliable;
}

void TestProductDetails::userProduct_dashPartNumberShowsFileName()
{
    QFETCH(QString, partNo);
    const ProductRecord record = product(partNo, u"A"_s);
    const ProductDetails view = buildProductDetails(&record, context());
    QTEST(view.labelPartNo, "labelPartNo");
    QCOMPARE(view.partNo, partNo);
}

// ---------------------------------------------------------------------------
// Fields and markers

void TestProductDetails::packingUnit_coloursQuantityField_data()
{
    QTest::addColumn<QString>("packingUnit");
    QTest::addColumn<QColor>("background");
    // Any packing unit other than "1" colours the quantity field with the no-product colour, and
    // "1" leaves it white.
    QTest::newRow("10") << u"10"_s << DetailColours::NoProduct;
    QTest::newRow("100") << u"100"_s << DetailColours::NoProduct;
    QTest::newRow("1") << u"1"_s << QColor(Qt::white);
}

void TestProductDetails::packingUnit_coloursQuantityField()
{
    QFETCH(QString, packingUnit);
    QFETCH(QColor, background);
    ProductRecord record = product(kPlain);
    record.packingUnit = packingUnit;
    const ProductDetails view = buildProductDetails(&record, context());
    QCOMPARE(view.editNo, packingUnit);
    QCOMPARE(colourName(view.editNoBackground), colourName(background));
}

void TestProductDetails::secondIdField_onlyForTwoLineParts_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("visible");
    QTest::newRow("in two-line list") << kTwoLines << true;
    QTest::newRow("not in two-line list") << kPlain << false;
}

void TestProductDetails::secondIdField_onlyForTwoLineParts()
{
    QFETCH(QString, partNo);
    const ProductRecord record = product(partNo);
    const ProductDetails view = buildProductDetails(&record, context());
    // The second ID field is shown only for parts in the two-line list. The ID field is white for
    // any product.
    QTEST(view.editId2Visible, "visible");
    QCOMPARE(colourName(view.idFieldBackground), u"#FFFFFF"_s);
}

void TestProductDetails::customerListChoice_writesTypeCodeIntoSearchFields()
{
    ProductRecord record = product(kPlain, u"X"_s);
    record.typeCode = u"DSNU-25-    -PPV-A"_s;
    DetailContext c = context();
    c.editId1 = u"typed text"_s;
    c.editId2 = u"K3"_s;
    c.editX = u"100"_s;

    // Without a customer-list choice, editId1 and editId2 are nullopt, which leaves the fields as
    // typed. The label fills the four-blank run with editX: "DSNU-25-    -PPV-A" with 100 gives
    // "DSNU-25-100-PPV-A".
    const ProductDetails typed = buildProductDetails(&record, c);
    QVERIFY(!typed.editId1.has_value());
    QVERIFY(!typed.editId2.has_value());
    QCOMPARE(typed.labelTypeCode, u"DSNU-25-100-PPV-A"_s);

    // The choice counts only while the customer-key panel shows.
    c.fromCustomerList = true;
    const ProductDetails panelHidden = buildProductDetails(&record, c);
    QVERIFY(!panelHidden.editId1.has_value());
    QCOMPARE(panelHidden.labelTypeCode, u"DSNU-25-100-PPV-A"_s);

    c.customerKeyPanelVisible = true;
    // With the panel visible, the choice writes the type code into the first field and empties the
    // second field and the length. An empty optional string means clear the field, while nullopt
    // means leave it.
    const ProductDetails chosen = buildProductDetails(&record, c);
    QVERIFY(chosen.editId1.has_value());
    QCOMPARE(*chosen.editId1, record.typeCode);
    QVERIFY(chosen.editId2.has_value());
    QVERIFY(chosen.editId2->isEmpty());
    QVERIFY(chosen.editX.has_value());
    QVERIFY(chosen.editX->isEmpty());
    // Without a length the type code keeps its placeholder.
    QCOMPARE(chosen.labelTypeCode, record.typeCode);
    // The search hint now uses the written type code instead of the typed text.
    QCOMPARE(chosen.searchHint, u"T122 (T62):\n"_s + record.typeCode);
}

void TestProductDetails::customerKeys_matchTheShownProduct_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<QString>("editId2");
    QTest::addColumn<bool>("fromList");
    QTest::addColumn<bool>("numberShown");
    // -2 is used only as the value_or fallback, so it stands for a view with no key set at all.
    // This is unlike -1, which the view sets when nothing matches.
    QTest::addColumn<int>("shownKey"); // -2: the box is left as it is
    QTest::addColumn<QString>("labelPartNo");
    QTest::addColumn<QString>("editX"); // "-": not touched; typed "5"

    const QString length = u"DSNU-25-80-PPV-A"_s;
    // An ordinary part takes key 5 even though "typed" matches neither entry, and its label keeps
    // the part number although the number is shown.
    QTest::newRow("ordinary: the part number is enough") << QString() << u"typed"_s << QString() << false << true << 5
                                                         << kPlain << u"-"_s;
    // A configurable part needs both lines to match an entry: MINE-2 and LINE2 match key 7, while
    // OTHER gives -1.
    QTest::newRow("configurable: both texts match") << u"F"_s << u"MINE-2"_s << u"LINE2"_s << false << false << 7 << kPlain
                                                    << u"-"_s;
    QTest::newRow("configurable: the second line differs") << u"F"_s << u"MINE-2"_s << u"OTHER"_s << false << false << -1
                                                           << kPlain << u"-"_s;
    // The typed text equals key 5's type code, so the number C-5 replaces the part number in the
    // label and the typed length 5 is kept.
    QTest::newRow("variable: matched, the number shown") << u"X"_s << length << QString() << false << true << 5 << u"C-5"_s
                                                         << u"5"_s;
    // A T row shows the record's own customerNo (C-7, set in the test) even though numberShown is
    // false.
    QTest::newRow("customer row: its own number") << u"T"_s << u"MINE-2"_s << u"LINE2"_s << false << false << 7 << u"C-7"_s
                                                  << u"-"_s;
    // For L the record's blank run lines up with key 5's "80", so the length field is set to 80
    // and the typed 5 is replaced.
    QTest::newRow("L: the length comes from the key") << u"L"_s << u"typed"_s << QString() << false << false << 5 << kPlain
                                                      << u"80"_s;
    // A chosen entry that matches nothing leaves the key unset and sets the length to an empty
    // string.
    QTest::newRow("chosen entry, no match: the box keeps it") << u"F"_s << u"NOPE"_s << QString() << true << false << -2
                                                              << kPlain << QString();
}

void TestProductDetails::customerKeys_matchTheShownProduct()
{
    QFETCH(QString, kind);
    QFETCH(QString, editId1);
    QFETCH(QString, editId2);
    QFETCH(bool, fromList);
    QFETCH(bool, numberShown);
    QFETCH(int, shownKey);
    QFETCH(QString, labelPartNo);
    QFETCH(QString, editX);

    ProductRecord record = product(kPlain, kind);
    if (kind == u"L")
        record.typeCode = u"DSNU-25-    -PPV-A"_s;
    if (kind == u"T")
        record.customerNo = u"C-7"_s;
    DetailContext c = context();
    c.customerKeyPanelVisible = true;
    c.customerNumberShown = numberShown;
    c.editId1 = editId1;
    c.editId2 = editId2;
    c.editX = u"5"_s;
    c.fromCustomerList = fromList;
    if (fromList)
        c.customerChoice = CustomerChoice{editId1, editId2, QString()};
    // Collects each part number passed to the key lookup. The test expects exactly one call, with
    // the maker's part number.
    QStringList asked;
    c.customerKeys = [&asked](const QString &partNo) {
        asked << partNo;
        return std::vector<CustomerKeyEntry>{{5, u"C-5"_s, u"DSNU-25-80-PPV-A"_s, QString()},
                                             {7, u"C-7"_s, u"MINE-2"_s, u"LINE2"_s}};
    };
    const ProductDetails view = buildProductDetails(&record, c);
    QCOMPARE(asked, QStringList{kPlain});
    QCOMPARE(view.customerKey.value_or(-2), shownKey);
    QCOMPARE(view.labelPartNo, labelPartNo);
    QCOMPARE(view.editX.value_or(u"-"_s), editX);
    // Links keep the maker's part number whatever the label shows.
    QCOMPARE(view.linkInput.partNo, kPlain);
}

void TestProductDetails::variableLength_fillsLengthIntoTypeCode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("labelTypeCode");

    // The run of four blanks in the type code is replaced by the length in the label, whatever the
    // blanks' position or the length's digits.
    QTest::newRow("X") << u"X"_s << u"DSNU-25-    -PPV-A"_s << u"100"_s << u"DSNU-25-100-PPV-A"_s;
    QTest::newRow("L") << u"L"_s << u"SMT-8M-A-PS-24V-E-    -M8D"_s << u"2500"_s
                       << u"SMT-8M-A-PS-24V-E-2500-M8D"_s;
    QTest::newRow("R") << u"R"_s << u"DRVS-16-    -P"_s << u"90"_s << u"DRVS-16-90-P"_s;
}

void TestProductDetails::variableLength_fillsLengthIntoTypeCode()
{
    QFETCH(QString, kind);
    QFETCH(QString, typeCode);
    QFETCH(QString, length);

    ProductRecord record = product(kPlain, kind);
    record.typeCode = typeCode;
    DetailContext c = context();
    c.editX = length;
    const ProductDetails view = buildProductDetails(&record, c);

    QTEST(view.labelTypeCode, "labelTypeCode");
    // typeCode keeps the placeholder, and only labelTypeCode shows the filled-in length.
    QCOMPARE(view.typeCode, typeCode);
    QVERIFY(view.editX.has_value());
    QCOMPARE(*view.editX, length);
    QVERIFY(view.isVisible(u"Panel_XLength"_s));
    if (kind == u"X")
        QCOMPARE(view.lengthCaption, u" T11 "_s);
}

void TestProductDetails::coreRange_overridesKindColourAndShowsStars_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("rangeMark");
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<bool>("star");
    QTest::addColumn<bool>("star3");

    // Range mark "A" puts the core-range colour over every kind's own panel colour and shows both
    // star labels.
    QTest::newRow("variable length in core range")
        << u"X"_s << kPlain << u"A"_s << DetailColours::CoreRange << true << true;
    QTest::newRow("ordinary in core range")
        << u""_s << kPlain << u"A"_s << DetailColours::CoreRange << true << true;
    // LabelStar3 stays hidden for configurable parts and for the part with configuration buttons,
    // even inside the core range.
    QTest::newRow("configurable in core range")
        << u"F"_s << kConfigurable << u"A"_s << DetailColours::CoreRange << true << false;
    QTest::newRow("user product in core range")
        << u"A"_s << kPlain << u"A"_s << DetailColours::CoreRange << true << true;
    QTest::newRow("user product with configuration buttons in core range")
        << u"A"_s << kConfigurable << u"A"_s << DetailColours::CoreRange << true << false;
    // Any other range mark keeps the kind's colour and hides every star.
    QTest::newRow("variable length outside core range")
        << u"X"_s << kPlain << u"X"_s << DetailColours::VariableLength << false << false;
    QTest::newRow("ordinary outside core range")
        << u""_s << kPlain << u"W"_s << DetailColours::Ordinary << false << false;
}

void TestProductDetails::coreRange_overridesKindColourAndShowsStars()
{
    QFETCH(QString, kind);
    QFETCH(QString, partNo);
    QFETCH(QString, rangeMark);
    QFETCH(QColor, panel);
    QFETCH(bool, star);
    QFETCH(bool, star3);

    ProductRecord record = product(partNo, kind);
    record.rangeMark = rangeMark;
    const ProductDetails view = buildProductDetails(&record, context());
    QCOMPARE(colourName(view.panelColour), colourName(panel));
    QCOMPARE(view.isVisible(u"LabelStar"_s), star);
    QCOMPARE(view.isVisible(u"LabelStarVoll"_s), star);
    QCOMPARE(view.isVisible(u"LabelStar3"_s), star3);
}

void TestProductDetails::relDataSheetToolBar_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("visible");
    QTest::newRow("ordinary listed") << u""_s << kReliable << true;
    QTest::newRow("ordinary not listed") << u""_s << kPlain << false;
    QTest::newRow("variable length listed") << u"X"_s << kReliable << true;
    // Among configurable products only 564212 shows the toolbar. A part that is in the reliability
    // list does not show it when its kind is F.
    QTest::newRow("configurable 564212") << u"F"_s << kConfigurable << true;
    QTest::newRow("configurable listed") << u"F"_s << kReliable << false;
    QTest::newRow("configurable not listed") << u"F"_s << kPlain << false;
}

void TestProductDetails::relDataSheetToolBar()
{
    QFETCH(QString, kind);
    QFETCH(QString, partNo);
    const ProductRecord record = product(partNo, kind);
    const ProductDetails view = buildProductDetails(&record, context());
    // Every row needs an explicit visible state for the toolbar, so a previous product's toolbar
    // cannot stay on.
    QVERIFY(view.visible.contains(u"ToolBarRelDataSheet"_s));
    QTEST(view.isVisible(u"ToolBarRelDataSheet"_s), "visible");
}

void TestProductDetails::filter9Label_followsProductWhenShowingHints_data()
{
    QTest::addColumn<bool>("showsHints");
    QTest::addColumn<bool>("inFilter9");
    QTest::addColumn<bool>("visible");
    QTest::newRow("hints, in filter") << true << true << true;
    QTest::newRow("hints, not in filter") << true << false << false;
    QTest::newRow("no hints, in filter") << false << true << false;
}

void TestProductDetails::filter9Label_followsProductWhenShowingHints()
{
    QFETCH(bool, showsHints);
    QFETCH(bool, inFilter9);
    ProductRecord record = product(kPlain);
    // Index 8 is the ninth filter, the one the LnkLabelFilter9 label reflects.
    record.inFilter[8] = inFilter9;
    DetailContext c = context();
    // The label shows only when hints are on and the product is in the filter.
    c.filter9ShowsHints = showsHints;
    QTEST(buildProductDetails(&record, c).isVisible(u"LnkLabelFilter9"_s), "visible");
}

void TestProductDetails::appButton_portalCaptionIsOwnedByTheView_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("expectedCaption");
    QTest::addColumn<int>("expectedImage");
    QTest::addColumn<bool>("visible");

    // The context's caption and image are what the button showed before. An app part takes the app
    // caption with image 0.
    QTest::newRow("app part") << kAppPart << QString() << -1 << u"Appvale"_s << 0 << true;
    // The app caption left by a previous app part is cleared for a part without an app, giving
    // image -1 and a hidden button.
    QTest::newRow("portal caption of the previous product")
        << kPlain << u"Appvale"_s << 0 << QString() << -1 << false;
    // A configuration-check caption with image 1 is kept, unless an app part replaces it as in the
    // next row.
    QTest::newRow("caption of a configuration check") << kPlain << u"XYZ"_s << 1 << u"XYZ"_s << 1 << true;
    QTest::newRow("app part after a configuration check")
        << kAppPart << u"XYZ"_s << 1 << u"Appvale"_s << 0 << true;
    QTest::newRow("no caption") << kPlain << QString() << -1 << QString() << -1 << false;
}

void TestProductDetails::appButton_portalCaptionIsOwnedByTheView()
{
    QFETCH(QString, partNo);
    QFETCH(QString, caption);
    QFETCH(int, image);
    DetailContext c = context();
    c.appButtonCaption = caption;
    c.appButtonImage = image;
    const ProductRecord record = product(partNo);
    const ProductDetails view = buildProductDetails(&record, c);
    QTEST(view.appButtonCaption, "expectedCaption");
    QTEST(view.appButtonImage, "expectedImage");
    QVERIFY(view.visible.contains(u"BtnAppvale"_s));
    QTEST(view.isVisible(u"BtnAppvale"_s), "visible");
}

// ---------------------------------------------------------------------------
// Cleared view and composed captions

void TestProductDetails::cleared_withoutProduct()
{
    DetailContext c = context();
    c.editId1 = u"DSNU 25"_s;
    c.editId2 = u"K3"_s;
    c.captionSuffix = u" (Test)"_s;
    c.appButtonCaption = u"XYZ"_s;
    c.appButtonImage = 1;
    // Every column is loaded and highlighted, to show that without a product none of them keeps
    // text or a highlight.
    for (size_t i = 0; i < c.addInfo.size(); ++i) {
        c.addInfo[i].loaded = true;
        c.addInfo[i].title = u"Info%1"_s.arg(i + 1);
        c.addInfo[i].highlight = Qt::red;
    }
    // nullptr means no product. The view must still set every state and caption, since the window
    // keeps whatever it is not told.
    const ProductDetails view = buildProductDetails(nullptr, c);

    QVERIFY(!view.hasProduct);
    QCOMPARE(colourName(view.panelColour), u"#FFEBF3"_s);
    QCOMPARE(colourName(view.idFieldBackground), u"#FFEBF3"_s);
    QVERIFY(view.editId2Visible);
    QVERIFY(view.windowCaption.isEmpty());
    QVERIFY(view.labelPartNo.isEmpty());
    QVERIFY(view.labelTypeCode.isEmpty());
    QVERIFY(view.labelDescription.isEmpty());
    QVERIFY(view.picture.isEmpty());
    QVERIFY(view.symbol.isEmpty());
    QVERIFY(!view.banner.visible);
    QVERIFY(view.captions.contains(u"Label_Add_Message"_s));
    QVERIFY(view.captions.value(u"Label_Add_Message"_s).isEmpty());

    // Nothing may act on a product no longer shown.
    States enabled;
    for (const QString &name : {u"BtnDocumentation"_s, u"BtnDataSheet"_s, u"BtnCAD"_s, u"BtnCopyAll"_s,
                                u"BtnAdd2Basket"_s, u"BtnReverseAccessories"_s, u"BtnSpareParts"_s,
                                u"BtnUserManual"_s, u"BtnAccessories"_s, u"BtnCompareMulti"_s, u"BtnRelDataSheet"_s})
        enabled.insert(name, false);
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
        QVERIFY2(view.enabled.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(view.isEnabled(it.key()), it.value());
    }
    const States visible{{u"LabelSearchSP"_s, true},  {u"BtnDeliveryDate"_s, false},
                         {u"BtnFiori"_s, false},      {u"ToolBarRelDataSheet"_s, false},
                         {u"BtnConfigure"_s, false},  {u"BtnCheckConfiguration"_s, false},
                         {u"BtnAppvale"_s, false},    {u"LabelStar"_s, false},
                         {u"Panel_XLength"_s, false}, {u"PanelOutdatedProducts"_s, false}};
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        QVERIFY2(view.visible.contains(it.key()), qPrintable(it.key()));
        QVERIFY2(view.isVisible(it.key()) == it.value(), qPrintable(it.key()));
    }
    QCOMPARE(view.appButtonImage, -1);

    // The search caption uses only the first search line, although the second line is also set.
    const QString searchCaption = u"T121 >DSNU 25< Online"_s;
    QCOMPARE(view.captions.value(u"LabelSearchSP"_s), searchCaption);
    QCOMPARE(view.link(u"LabelSearchSP"_s),
             kSite + u"net/de_de/SupportPortal/default.aspx?q=DSNU+25"_s + kParam);
    QCOMPARE(view.captions.value(u"CopyOnlineSearchFor"_s), searchCaption + u" -> T32"_s);
    for (const auto &[name, suffix] : {std::pair{u"OutlookOnlineSearchFor"_s, u" -> Outlook"_s},
                                       {u"FFOnlineSearchFor"_s, u" -> Firefox"_s},
                                       {u"CHOnlineSearchFor"_s, u" -> Chrome"_s},
                                       {u"IEOnlineSearchFor"_s, u" -> Internet Explorer"_s}})
        QCOMPARE(view.captions.value(name), searchCaption + suffix);

    const QString hint = u"T122 (Support Portal):\nDSNU 25\nK3"_s;
    QCOMPARE(view.searchHint, hint);
    QCOMPARE(view.hints.value(u"RightButton"_s), hint);

    for (size_t i = 0; i < view.addInfo.size(); ++i) {
        const QString column = u"column %1"_s.arg(i + 1);
        QVERIFY2(view.addInfo[i].text.isEmpty(), qPrintable(column));
        QVERIFY2(view.addInfo[i].helper.isEmpty(), qPrintable(column));
        // The first four columns take the no-product colour and the rest stay white.
        const QColor expected = i < 4 ? DetailColours::NoProduct : QColor(Qt::white);
        QVERIFY2(view.addInfo[i].colour == expected, qPrintable(column));
    }
}

void TestProductDetails::windowCaption_joinsIdentityAndFirstFourColumns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<int>("loadedColumns");
    QTest::addColumn<QString>("expected");

    // Each of the four caption columns adds two blanks before its text, so four unloaded columns
    // still add eight spaces.
    const QString nothingLoaded =
        QString(8, u' ') + u" (Test)"_s; // four empty columns, each after two blanks
    // The caption is the part number, " - ", the label type code, two spaces, the description, the
    // four columns and the suffix.
    QTest::newRow("no add-info columns") << u""_s << kPlain << u"DSNU-25-PPV-A"_s << 0
                                         << u"1234 - DSNU-25-PPV-A  Round cylinder"_s + nothingLoaded;
    // A fifth loaded column is left out, because only the first four columns go into the caption.
    QTest::newRow("five columns, only four in the caption")
        << u""_s << kPlain << u"DSNU-25-PPV-A"_s << 5
        << u"1234 - DSNU-25-PPV-A  Round cylinder  Info1 v1  Info2 v2  Info3 v3  Info4 v4 (Test)"_s;
    QTest::newRow("variable length with the length filled in")
        << u"X"_s << kPlain << u"DSNU-25-    -PPV-A"_s << 0
        << u"1234 - DSNU-25-100-PPV-A  Round cylinder"_s + nothingLoaded;
    // Two loaded columns plus two empty ones give "Info2 v2" followed by four blanks and then "
    // (Test)".
    QTest::newRow("user product named by its file")
        << u"A"_s << u"-17"_s << u"OWN-1"_s << 2
        << u"Own parts - OWN-1  Round cylinder  Info1 v1  Info2 v2     (Test)"_s;
}

void TestProductDetails::windowCaption_joinsIdentityAndFirstFourColumns()
{
    QFETCH(QString, kind);
    QFETCH(QString, partNo);
    QFETCH(QString, typeCode);
    QFETCH(int, loadedColumns);

    ProductRecord record = product(partNo, kind);
    record.typeCode = typeCode;
    DetailContext c = context();
    c.editX = u"100"_s;
    c.captionSuffix = u" (Test)"_s;
    for (int i = 0; i < loadedColumns; ++i) {
        c.addInfo[size_t(i)].loaded = true;
        c.addInfo[size_t(i)].title = u"Info%1"_s.arg(i + 1);
        record.addInfo[size_t(i)] = u"v%1"_s.arg(i + 1);
    }
    QTEST(buildProductDetails(&record, c).windowCaption, "expected");
}

void TestProductDetails::searchHint_namesShopAndSearchFields_data()
{
    QTest::addColumn<bool>("publicShop");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("browserEntries");
    QTest::addColumn<QString>("hint");

    QTest::newRow("public shop, one ID row") << true << kPlain << true << u"T122 (T62):\nDSNU 25"_s;
    QTest::newRow("other shop, two ID rows") << false << kTwoLines << true << u"T122 (T63):\nDSNU 25\nK3"_s;
    // Hiding browser entries does not change the hint. It only removes the browser captions from
    // the map.
    QTest::newRow("browser entries hidden") << true << kTwoLines << false << u"T122 (T62):\nDSNU 25\nK3"_s;
}

void TestProductDetails::searchHint_namesShopAndSearchFields()
{
    QFETCH(bool, publicShop);
    QFETCH(QString, partNo);
    QFETCH(bool, browserEntries);
    QFETCH(QString, hint);

    DetailContext c = context();
    c.publicShop = publicShop;
    c.browserEntriesVisible = browserEntries;
    c.editId1 = u"DSNU 25"_s;
    c.editId2 = u"K3"_s;
    const ProductRecord record = product(partNo);
    const ProductDetails view = buildProductDetails(&record, c);

    QCOMPARE(view.searchHint, hint);
    QCOMPARE(view.hints.value(u"RightButton"_s), hint);
    QCOMPARE(view.captions.value(u"CopySearch"_s), hint + u" -> T32"_s);
    QCOMPARE(view.captions.value(u"OutlookSearch"_s), hint + u" -> Outlook"_s);
    const std::pair<QString, QString> browsers[] = {{u"IESearch"_s, u" -> Internet Explorer"_s},
                                                    {u"FFSearch"_s, u" -> Firefox"_s},
                                                    {u"CHSearch"_s, u" -> Chrome"_s},
                                                    {u"EDSearch"_s, u" -> Edge"_s}};
    for (const auto &[name, suffix] : browsers) {
        if (browserEntries)
            QCOMPARE(view.captions.value(name), hint + suffix);
        else
            QVERIFY2(!view.captions.contains(name), qPrintable(name));
    }
}

void TestProductDetails::internalCopyCaptions_data()
{
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<bool>("fromCustomerList");
    QTest::addColumn<QString>("matchCaption"); // empty: no caption
    QTest::addColumn<QString>("copyCaption");

    const QString typed1 = u"DSNU-25/100 P.A,B+C"_s;
    // The match code keeps only letters and digits of both lines: "DSNU-25/100 P.A,B+C" and "K3-1"
    // give DSNU25100PABC and K31.
    QTest::newRow("internal") << true << true << false << u"T32: 'DSNU25100PABCK31'"_s
                              << u"T32: '"_s + typed1 + u"' K3-1'"_s;
    // Both captions are built from the search fields, so they appear without a product too.
    QTest::newRow("internal, no product")
        << false << true << false << u"T32: 'DSNU25100PABCK31'"_s << u"T32: '"_s + typed1 + u"' K3-1'"_s;
    // A customer-list choice replaces the typed lines with the type code and an empty second line.
    QTest::newRow("internal, type code taken from customer list")
        << true << true << true << u"T32: 'DSNU25PPVA'"_s << u"T32: 'DSNU-25-PPV-A' '"_s;
    // The search-text copy is offered to everyone; the match code only inside the company.
    QTest::newRow("not internal") << true << false << false << QString() << u"T32: '"_s + typed1 + u"' K3-1'"_s;
}

void TestProductDetails::internalCopyCaptions()
{
    QFETCH(bool, withProduct);
    QFETCH(bool, internal);
    QFETCH(bool, fromCustomerList);
    QFETCH(QString, matchCaption);
    QFETCH(QString, copyCaption);

    DetailContext c = context();
    c.internalMode = internal;
    c.fromCustomerList = fromCustomerList;
    c.customerKeyPanelVisible = fromCustomerList;
    c.editId1 = u"DSNU-25/100 P.A,B+C"_s;
    c.editId2 = u"K3-1"_s;
    const ProductRecord record = product(kPlain);
    const ProductDetails view = buildProductDetails(withProduct ? &record : nullptr, c);

    QCOMPARE(view.captions.contains(u"CopyID1MatchCode"_s), !matchCaption.isEmpty());
    QCOMPARE(view.captions.value(u"CopyID1MatchCode"_s), matchCaption);
    QCOMPARE(view.captions.contains(u"ID1CopyCode"_s), !copyCaption.isEmpty());
    QCOMPARE(view.captions.value(u"ID1CopyCode"_s), copyCaption);
}

void TestProductDetails::deliveryDateCaptionAndCounter_data()
{
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<QString>("customerNumber");
    QTest::addColumn<QString>("caption");
    QTest::newRow("country") << true << QString() << u"T117 [T202]"_s;
    QTest::newRow("customer number") << true << u"4711"_s << u"T117  \U0001F4B24711  "_s;
    QTest::newRow("no product, customer number") << false << u"4711"_s << u"T117  \U0001F4B24711  "_s;
    QTest::newRow("no product, country") << false << QString() << u"T117 [T202]"_s;
}

void TestProductDetails::deliveryDateCaptionAndCounter()
{
    QFETCH(bool, withProduct);
    QFETCH(QString, customerNumber);
    QFETCH(QString, caption);

    DetailContext c = context();
    c.customerNumber = customerNumber;
    // The counter is shown rows, a slash, then total rows: 3 and 10 give "3/10", with or without a
    // product.
    c.shownRows = 3;
    c.totalRows = 10;
    const ProductRecord record = product(kPlain);
    const ProductDetails view = buildProductDetails(withProduct ? &record : nullptr, c);

    QCOMPARE(view.deliveryDateCaption, caption);
    // The same caption is set on the button, both shipping-date entries and the parts-list hint.
    for (const QString &name : {u"BtnDeliveryDate"_s, u"RET_ShippingDate"_s, u"AT_ShippingDate"_s})
        QCOMPARE(view.captions.value(name), caption);
    QCOMPARE(view.hints.value(u"ButtonDeliveryDatePartsList"_s), caption);
    QCOMPARE(view.counter, u"3/10"_s);
}

void TestProductDetails::internalImages_data()
{
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<bool>("showSap");
    QTest::addColumn<bool>("spims");
    QTest::addColumn<bool>("sap");

    // ImageSPIMS follows internal mode alone, even with no product. ImageSAP also needs showSap
    // and a product that is not kind A.
    QTest::newRow("internal with SAP") << true << u""_s << true << true << true << true;
    QTest::newRow("internal without SAP") << true << u""_s << true << false << true << false;
    QTest::newRow("SAP but not internal") << true << u""_s << false << true << false << false;
    QTest::newRow("user product without document") << true << u"A"_s << true << true << true << false;
    QTest::newRow("no product") << false << u""_s << true << true << true << false;
}

void TestProductDetails::internalImages()
{
    QFETCH(bool, withProduct);
    QFETCH(QString, kind);
    QFETCH(bool, internal);
    QFETCH(bool, showSap);

    DetailContext c = context();
    c.internalMode = internal;
    c.showSap = showSap;
    const ProductRecord record = product(kPlain, kind);
    const ProductDetails view = buildProductDetails(withProduct ? &record : nullptr, c);
    QTEST(view.isVisible(u"ImageSPIMS"_s), "spims");
    QTEST(view.isVisible(u"ImageSAP"_s), "sap");
}

// ---------------------------------------------------------------------------
// Additional information

void TestProductDetails::addInfo_colourTextAndHelper_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("rangeMark");
    // Columns are numbered from 1 in the rows and turned into a zero-based index in the test.
    QTest::addColumn<int>("column"); // 1 ... 9
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour");

    const QColor white(Qt::white);
    const QColor red(0xC0, 0x10, 0x10);
    const QColor green(0x10, 0xC0, 0x10);
    // A column with no differing reference takes the panel colour in columns 1 to 4 and white from
    // column 5 on.
    QTest::newRow("1, no highlight") << u""_s << QString() << 1 << white << QString() << u"5 pcs"_s
                                     << DetailColours::Ordinary;
    // A value that differs from the reference gets the highlight colour. An equal value falls back
    // to the column's normal colour.
    QTest::newRow("1, differs from reference")
        << u""_s << QString() << 1 << red << u"Yes"_s << u"No"_s << red;
    QTest::newRow("1, equals reference")
        << u""_s << QString() << 1 << red << u"Yes"_s << u"Yes"_s << DetailColours::Ordinary;
    // Columns 1 to 4 follow the panel colour, so core range and variable length colour them too.
    QTest::newRow("2, core range panel")
        << u""_s << u"A"_s << 2 << white << QString() << u"x"_s << DetailColours::CoreRange;
    QTest::newRow("4, variable length panel")
        << u"X"_s << QString() << 4 << red << u"x"_s << u"x"_s << DetailColours::VariableLength;
    QTest::newRow("5, no highlight") << u""_s << QString() << 5 << white << QString() << u"x"_s << white;
    QTest::newRow("6, differs from reference")
        << u"F"_s << QString() << 6 << green << u"A"_s << u"B"_s << green;
    QTest::newRow("6, equals reference") << u"F"_s << QString() << 6 << green << u"A"_s << u"A"_s << white;
    // An empty value against a reference counts as differing, so it is highlighted.
    QTest::newRow("9, empty value differs")
        << u""_s << QString() << 9 << green << u"A"_s << QString() << green;
}

void TestProductDetails::addInfo_colourTextAndHelper()
{
    QFETCH(QString, kind);
    QFETCH(QString, rangeMark);
    QFETCH(int, column);
    QFETCH(QColor, highlight);
    QFETCH(QString, reference);
    QFETCH(QString, value);
    QFETCH(QColor, colour);

    const size_t index = size_t(column - 1);
    ProductRecord record = product(kPlain, kind);
    record.rangeMark = rangeMark;
    record.addInfo[index] = value;
    // The next column, wrapping from the ninth to the first, has a value but is not loaded, so it
    // must stay empty.
    record.addInfo[(index + 1) % 9] = u"not loaded"_s;
    DetailContext c = context();
    c.addInfo[index].loaded = true;
    c.addInfo[index].title = u"Stock:"_s;
    c.addInfo[index].highlight = highlight;
    c.addInfo[index].referenceValue = reference;
    const ProductDetails view = buildProductDetails(&record, c);

    const AddInfoLabel &label = view.addInfo[index];
    QCOMPARE(colourName(label.colour), colourName(colour));
    // The text is the title, a space and the value. The helper holds the raw value.
    QCOMPARE(label.text, u"Stock: "_s + value);
    QCOMPARE(label.helper, value);
    QVERIFY(!label.underline);
    const AddInfoLabel &unloaded = view.addInfo[(index + 1) % 9];
    QVERIFY(unloaded.text.isEmpty());
    QVERIFY(unloaded.helper.isEmpty());
}

void TestProductDetails::alternatives_inFourthColumn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromCustomerList");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("partNos");
    QTest::addColumn<QStringList>("typeCodes");

    // The column holds "partNo;typeCode" pairs separated by semicolons. One alternative is
    // labelled "Alt" without a number.
    QTest::newRow("one") << u""_s << false << u"111;ADN-25"_s << u"Alt: ADN-25"_s << QStringList{u"111"_s}
                         << QStringList{u"ADN-25"_s};
    // Empty pairs after the last one are dropped and produce no alternative.
    QTest::newRow("one, empty pairs after it") << u""_s << false << u"111;ADN-25;;;;;;"_s << u"Alt: ADN-25"_s
                                               << QStringList{u"111"_s} << QStringList{u"ADN-25"_s};
    QTest::newRow("two") << u""_s << false << u"111;ADN-25;222;ADVU-25"_s
                         << u"Alt 1: ADN-25\nAlt 2: ADVU-25"_s << QStringList{u"111"_s, u"222"_s}
                         << QStringList{u"ADN-25"_s, u"ADVU-25"_s};
    // From the third alternative on, each is appended to the second line as " n:code" instead of
    // getting its own line.
    QTest::newRow("three") << u""_s << false << u"111;ADN-25;222;ADVU-25;333;DSBC-25"_s
                           << u"Alt 1: ADN-25\nAlt 2: ADVU-25 3:DSBC-25"_s
                           << QStringList{u"111"_s, u"222"_s, u"333"_s}
                           << QStringList{u"ADN-25"_s, u"ADVU-25"_s, u"DSBC-25"_s};
    QTest::newRow("four") << u""_s << false << u"111;ADN-25;222;ADVU-25;333;DSBC-25;444;DSNU-25"_s
                          << u"Alt 1: ADN-25\nAlt 2: ADVU-25 3:DSBC-25 4:DSNU-25"_s
                          << QStringList{u"111"_s, u"222"_s, u"333"_s, u"444"_s}
                          << QStringList{u"ADN-25"_s, u"ADVU-25"_s, u"DSBC-25"_s, u"DSNU-25"_s};
    // For a variable-length kind the blank run in each alternative is filled with editX, as in the
    // label type code.
    QTest::newRow("variable length: length filled in")
        << u"X"_s << false << u"111;ADN-25-    -A;222;ADVU-25-    -P"_s
        << u"Alt 1: ADN-25-100-A\nAlt 2: ADVU-25-100-P"_s << QStringList{u"111"_s, u"222"_s}
        << QStringList{u"ADN-25-100-A"_s, u"ADVU-25-100-P"_s};
    // A customer-list choice clears the length, so the alternatives keep their placeholder.
    QTest::newRow("variable length: length cleared by customer-list choice")
        << u"X"_s << true << u"111;ADN-25-    -A"_s << u"Alt: ADN-25-    -A"_s << QStringList{u"111"_s}
        << QStringList{u"ADN-25-    -A"_s};
    QTest::newRow("fixed length: type code kept")
        << u""_s << false << u"111;ADN-25-    -A"_s << u"Alt: ADN-25-    -A"_s << QStringList{u"111"_s}
        << QStringList{u"ADN-25-    -A"_s};
}

void TestProductDetails::alternatives_noneHideTheirEntries()
{
    // The window keeps the states of the product before: a view without
    // alternatives must hide their entries itself.
    ProductRecord record = product(kPlain);
    DetailContext c = context();
    c.addInfo[3].loaded = true;
    c.addInfo[3].title = u"Alt"_s;
    c.addInfo[3].holdsAlternatives = true;
    // The casts give the initializer list one element type, so one loop builds the view both with
    // and without a product.
    for (const ProductRecord *shown : {static_cast<const ProductRecord *>(&record), static_cast<const ProductRecord *>(nullptr)}) {
        const ProductDetails view = buildProductDetails(shown, c);
        for (const QString &name : {u"MenuItemCopyAlternative2"_s, u"MenuItemCopyPNAlternative1"_s,
                                    u"MenuItemCopyAllAlternative4"_s, u"MNUAlternativesCompare"_s}) {
            // Each entry must be present and hidden, because an absent entry would keep the
            // previous product's state.
            QVERIFY2(view.visible.contains(name) && !view.isVisible(name), qPrintable(name));
        }
        // CopyA4O is shown when there are no alternatives and hidden when there are.
        QVERIFY(view.isVisible(u"CopyA4O"_s));
    }
}

void TestProductDetails::descriptionFieldEntries()
{
    ProductRecord record = product(kPlain);
    // A description split at "|" gets an entry for each part after the first: three parts fill
    // CopySMC2 and CopySMC3 and hide CopySMC4.
    record.description = u"valve|5/2-way|G1/8"_s;
    const ProductDetails view = buildProductDetails(&record, context());
    QVERIFY(view.isVisible(u"CopySMC2"_s) && view.isVisible(u"CopySMC3"_s));
    QVERIFY(view.visible.contains(u"CopySMC4"_s) && !view.isVisible(u"CopySMC4"_s));
    QCOMPARE(view.captions.value(u"CopySMC3"_s), u"T16 3: G1/8"_s);
    record.description = u"valve"_s;
    // A one-part description gives no second entry.
    QVERIFY(!buildProductDetails(&record, context()).isVisible(u"CopySMC2"_s));
}

void TestProductDetails::alternatives_inFourthColumn()
{
    QFETCH(QString, kind);
    QFETCH(bool, fromCustomerList);
    QFETCH(QString, raw);
    QFETCH(QString, text);
    QFETCH(QStringList, partNos);
    QFETCH(QStringList, typeCodes);

    ProductRecord record = product(kPlain, kind);
    record.typeCode = u"DSNU-25-    -PPV-A"_s;
    record.addInfo[3] = raw;
    DetailContext c = context();
    c.editX = u"100"_s;
    c.fromCustomerList = fromCustomerList;
    c.customerKeyPanelVisible = fromCustomerList;
    c.addInfo[3].loaded = true;
    c.addInfo[3].title = u"Alt"_s;
    c.addInfo[3].holdsAlternatives = true;
    const ProductDetails view = buildProductDetails(&record, c);

    const AddInfoLabel &label = view.addInfo[3];
    QCOMPARE(label.text, text);
    QCOMPARE(label.helper, raw);
    // The alternatives column has a fixed colour and an underline, whatever the highlight or panel
    // colour.
    QCOMPARE(colourName(label.colour), u"#D00019"_s);
    QVERIFY(label.underline);

    QCOMPARE(view.alternatives.size(), partNos.size());
    for (qsizetype n = 0; n < view.alternatives.size(); ++n) {
        QCOMPARE(view.alternatives[n].partNo, partNos[n]);
        QCOMPARE(view.alternatives[n].typeCode, typeCodes[n]);
    }

    // The first alternative uses the copy entry of column 4. The second to fourth have their own
    // entries, and each is visible only if that alternative exists.
    const QStringList entries = {u"MenuItemCopyAddInfo4"_s, u"MenuItemCopyAlternative2"_s,
                                 u"MenuItemCopyAlternative3"_s, u"MenuItemCopyAlternative4"_s};
    for (qsizetype n = 0; n < entries.size(); ++n) {
        const bool present = n < partNos.size();
        QVERIFY2(view.visible.contains(entries[n]), qPrintable(entries[n]));
        QVERIFY2(view.isVisible(entries[n]) == present, qPrintable(entries[n]));
        if (!present)
            continue;
        // The caption is numbered from 1 even when there is one alternative, unlike the label's
        // "Alt".
        QCOMPARE(view.captions.value(entries[n]), u"Alt %1: "_s.arg(n + 1) + typeCodes[n]);
        QCOMPARE(view.hints.value(entries[n]), typeCodes[n]);
        QCOMPARE(view.captions.value(u"MenuItemCopyPNAlternative%1"_s.arg(n + 1)), u"T32: '"_s + partNos[n] + u"'"_s);
        QCOMPARE(view.captions.value(u"MenuItemCopyAllAlternative%1"_s.arg(n + 1)), view.captions.value(entries[n]));
    }
    // All four part-number and copy-all entries carry a state, visible only up to the number of
    // alternatives.
    for (qsizetype n = 0; n < 4; ++n) {
        for (const QString &prefix : {u"MenuItemCopyPNAlternative"_s, u"MenuItemCopyAllAlternative"_s}) {
            const QString name = prefix + QString::number(n + 1);
            QVERIFY2(view.visible.contains(name) && view.isVisible(name) == (n < partNos.size()), qPrintable(name));
        }
    }
    QVERIFY(view.isVisible(u"MNUAlternativesCompare"_s));
    QVERIFY(view.isVisible(u"MNUAlternativesCompareCOPY"_s));
    QVERIFY(view.visible.contains(u"CopyA4O"_s));
    QVERIFY(!view.isVisible(u"CopyA4O"_s));
}

// ---------------------------------------------------------------------------
// Pictures

void TestProductDetails::pictures_webAddressAndPackageEntry_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("webAddress");
    QTest::addColumn<QString>("packageEntry");

    // With local pictures on, each source gets a web address under the catalogue data folder and a
    // package entry with backslashes. Folder names and their case differ by picture kind.
    const QString data = kSite + u"cat/xqvr/data/"_s;
    QTest::newRow("product picture") << 0 << data + u"SI1/P100.png"_s << u"SI1\\P100.png"_s;
    // The symbol and its high-resolution form both come from symbolId, in different folders.
    QTest::newRow("circuit symbol") << 1 << data + u"SYM/S200.png"_s << u"sym\\S200.png"_s;
    QTest::newRow("symbol, high resolution") << 2 << data + u"SY1/S200.png"_s << u"Sy1\\S200.png"_s;
    QTest::newRow("photo") << 3 << data + u"PIC/F300.jpg"_s << u"pic\\F300.jpg"_s;
}

void TestProductDetails::pictures_webAddressAndPackageEntry()
{
    QFETCH(int, which);
    ProductRecord record = product(kPlain);
    record.pictureId = u"P100"_s;
    record.symbolId = u"S200"_s;
    record.photoId = u"F300"_s;
    DetailContext c = context();
    c.localPictures = true;
    const ProductDetails view = buildProductDetails(&record, c);

    // Indexed by the row's which column, in the same order as the rows.
    const PictureSource *sources[] = {&view.picture, &view.symbol, &view.symbolHiRes, &view.photo};
    const PictureSource &source = *sources[which];
    QTEST(source.webAddress, "webAddress");
    QTEST(source.packageEntry, "packageEntry");
    // Catalogue products never get a local file.
    QVERIFY(source.localFile.isEmpty());
}

void TestProductDetails::pictures_thumbnailPackageEntry()
{
    QCOMPARE(picturePackageEntry(PictureKind::Thumbnail, u"P100"_s), u"Si0\\P100.png"_s);
    // An empty identifier gives an empty package entry, not a bare folder path.
    QVERIFY(picturePackageEntry(PictureKind::Thumbnail, QString()).isEmpty());
}

void TestProductDetails::pictures_emptyIdentifierGivesNoSource()
{
    // product() sets no picture identifiers, so every source and the drawing stay empty.
    const ProductRecord record = product(kPlain);
    const ProductDetails view = buildProductDetails(&record, context());
    for (const PictureSource *source : {&view.picture, &view.symbol, &view.symbolHiRes, &view.photo}) {
        QVERIFY(source->isEmpty());
        QVERIFY(source->packageEntry.isEmpty());
    }
    QVERIFY(view.symbolDrawing.isEmpty());
}

void TestProductDetails::pictures_symbolDrawing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // The drawing is the archive's DXF folder plus the symbol identifier and .dxf.
    QTest::newRow("catalogue product") << u""_s << kArchive + u"Pictures/DXF/S200.dxf"_s;
    // For a user product the part number follows the symbol identifier in the file name.
    QTest::newRow("user product") << u"A"_s << kArchive + u"Pictures/DXF/S2008100554.dxf"_s;
}

void TestProductDetails::pictures_symbolDrawing()
{
    QFETCH(QString, kind);
    ProductRecord record = product(kReliable, kind);
    record.symbolId = u"S200"_s;
    QTEST(buildProductDetails(&record, context()).symbolDrawing, "expected");
}

void TestProductDetails::userPictures_comeFromTheFolderBesideTheFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("symbol");

    // The picture is looked up by its identifier, with .jpg preferred over .png.
    QTest::newRow("jpg wins over png")
        << QStringList{u"P1.png"_s, u"P1.jpg"_s, u"S1_SYM.png"_s} << u"P1.jpg"_s << u"S1_SYM.png"_s;
    QTest::newRow("png only, symbol as jpg")
        << QStringList{u"P1.png"_s, u"S1_SYM.jpg"_s} << u"P1.png"_s << u"S1_SYM.jpg"_s;
    // Symbols are found by identifier plus _SYM. A plain S1.png is not used for either picture, so
    // there is no picture without a P1 file.
    QTest::newRow("symbol jpg wins, no picture")
        << QStringList{u"S1_SYM.png"_s, u"S1_SYM.jpg"_s, u"S1.png"_s} << QString() << u"S1_SYM.jpg"_s;
    QTest::newRow("no files") << QStringList() << QString() << QString();
}

void TestProductDetails::userPictures_comeFromTheFolderBesideTheFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, picture);
    QFETCH(QString, symbol);

    // The folder and its files are removed when the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + u"/AdditionalPictures/"_s;
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : files) {
        QFile file(folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }

    ProductRecord record = product(kPlain, u"A"_s);
    record.pictureId = u"P1"_s;
    record.symbolId = u"S1"_s;
    DetailContext c = context();
    // Captures folder by value. Files come only from the user file's picture folder, never from
    // the web.
    c.userFile = [folder](const ProductRecord &) {
        UserProductFile file = ownFile();
        file.pictureFolder = folder;
        return std::optional<UserProductFile>(file);
    };
    const ProductDetails view = buildProductDetails(&record, c);

    QCOMPARE(view.picture.localFile, picture.isEmpty() ? QString() : folder + picture);
    QCOMPARE(view.symbol.localFile, symbol.isEmpty() ? QString() : folder + symbol);
    QVERIFY(view.picture.webAddress.isEmpty());
    QVERIFY(view.symbol.webAddress.isEmpty());
}

// No widgets are built here. The view is plain data, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestProductDetails)
#include "tst_productdetails.moc"
