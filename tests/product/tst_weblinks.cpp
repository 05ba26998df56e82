// The web addresses of the program, compared whole: every piece of an address
// (base, locale, path, encoding, campaign code) shows up in the expected text,
// so a wrong or missing piece fails.
#include "desktop/InterfaceTexts.h"
#include "product/PartDocuments.h"
#include "product/TopFeatures.h"
#include "product/WebLinks.h"
#include "settings/Deployment.h"
#include "web/LinkBases.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using Builder = std::function<QString(const WebLinks &)>;

namespace {

// Bases of the Austrian German entry as the main window publishes them. The
// locales differ from each other so that a mixed-up base shows.
LinkBases austrianBases(bool currentLayout)
{
    LinkBases b;
    b.languageRow = 5;
    b.newShopLive = currentLayout;
    b.siteScheme = u"https"_s;
    b.siteBase = u"https://www.norix.example/"_s;
    b.siteLocale = u"de-at_at"_s;
    b.countryLanguage = u"at/de"_s;
    b.catalogueLocale = u"de_at"_s;
    b.linkLanguage = u"de"_s;
    b.documentLanguage = u"de"_s;
    b.salesCountryCode = u"ATDE"_s;
    b.homePage = u"https://www.norix.example/at"_s;
    b.shopLogin = u"https://www.norix.example/jsl/de-at_at/FORMDS/login?l_user="_s;
    b.trackingId = u"0123456789abcdef"_s;
    b.trackingParam = u"&nwacid=0123456789abcdef"_s;
    b.trackingQuery = u"?nwacid=0123456789abcdef"_s;
    b.guestUser = u"Ravuzedaz"_s;
    b.webServer = u"https://www.norix.example"_s;
    b.archiveBase = u"https://files.norix.example/Public/PNEUMATIC/SOFTWARE_SERVICE/"_s;
    b.internalAppServer = u"https://app.intra.norix.example"_s;
    b.internalAppBase = u"https://app.intra.norix.example/eap/"_s;
    b.publicAppBase = u"https://www.norix.example/eap/"_s;
    b.docSearchBase = u"http://docs.intra.norix.example/Murvane/DocumentSearch_ps.aspx?Tpkz="_s;
    b.eplanPartBase = u"https://eplan.norix.example/portal/auto/part/NRX."_s;
    b.collaborationServer = u"https://share.intra.norix.example"_s;
    b.fioriLaunchpad = u"https://sap.intra.norix.example"_s;
    b.orderingPlatform = u"https://osp.intra.norix.example"_s;
    b.supportMail = u"support@norix.example"_s;
    b.configuratorStart = u"https://configurator.norix.example"_s;
    b.airSpringConfigurator = u"https://airspring.norix.example"_s;
    b.flowRateTool = u"https://flowrate.norix.example"_s;
    b.servoPneumaticsTool = u"https://servo.norix.example"_s;
    return b;
}

// Hosts unlike the built-in defaults, so that the bases must come from the file.
Deployment testDeployment()
{
    return Deployment(IniFile::fromText(u"[Hosts]\n"
                                        "Web=web.test.example\n"
                                        "WebChina=web.test.example.cn\n"
                                        "Files=files.test.example\n"
                                        "App=app.test.example\n"
                                        "Documents=docs.test.example\n"
                                        "EPLAN=eplan.test.example\n"
                                        "[Links]\n"
                                        "EplanManufacturer=QRT\n"
                                        "[Secrets]\n"
                                        "GuestWorld=Zododevuv\n"
                                        "GuestEurope=Ravuzedaz\n"
                                        "GuestUSA=Zoradarov\n"_s));
}

// A product as the detail view shows it, part number 1234567; only the fields
// a case is about are set.
class Product
{
public:
    Product() { m_input.partNo = u"1234567"_s; }

    Product &kind(const QString &kind) { m_input.kind = kind; return *this; }
    Product &typeCode(const QString &typeCode) { m_input.typeCode = typeCode; return *this; }
    Product &id1(const QString &id) { m_input.editId1 = id; return *this; }
    Product &id2(const QString &id) { m_input.editId2 = id; return *this; }
    Product &length(const QString &length) { m_input.editX = length; return *this; }
    Product &quantity(const QString &quantity) { m_input.quantity = quantity; return *this; }
    Product &app(const QString &appCode) { m_input.appCode = appCode; return *this; }
    Product &idCodeTool() { m_input.idCodeTool = true; return *this; }
    Product &npc() { m_input.npcProduct = true; return *this; }

    operator const ProductLinkInput &() const { return m_input; }

private:
    ProductLinkInput m_input;
};

LanguageRow languageRow(const QString &siteLocale, const QString &catalogueLocale, const QString &linkLanguage,
                        const QString &countryCode, const QString &siteAddress)
{
    LanguageRow row;
    row.siteLocale = siteLocale;
    row.secondLocale = catalogueLocale;
    row.serviceLanguage = linkLanguage;
    row.countryCode = countryCode;
    row.siteAddress = siteAddress;
    return row;
}

} // namespace

Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(LanguageRow)
Q_DECLARE_METATYPE(Product)

class TestWebLinks : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs every private slot as a test, and a slot named with the _data suffix fills the
    // table of rows that its partner of the same name then reads with QFETCH, once per row.
    void encodings_data();
    void encodings();
    void configurationCode_data();
    void configurationCode();
    void addresses_data();
    void addresses();
    void dataSheetFor_data();
    void dataSheetFor();
    void reliabilityDataSheet_data();
    void reliabilityDataSheet();
    void spareParts_data();
    void spareParts();
    void cad_data();
    void cad();
    void basket_data();
    void basket();
    void internalDocumentSearch_data();
    void internalDocumentSearch();
    void feedback_data();
    void feedback();
    void basesForRow_data();
    void basesForRow();
    void runValues_data();
    void runValues();
    void addressesFromDeployedBases();
    void partDocuments_data();
    void partDocuments();
    void topFeatures_data();
    void topFeatures();
};

// Each row gives one input text and the expected output of the three encoders: query, form and
// full.
void TestWebLinks::encodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("full");

    // A null QString must come out as empty text from all three encoders rather than failing.
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
    // Only the full encoding escapes letters and digits too, so "A" becomes %41 and "9" becomes
    // %39; the other two leave them as they are.
    QTest::newRow("letters and digits") << u"Az09"_s << u"Az09"_s << u"Az09"_s << u"%41%7A%30%39"_s;
    QTest::newRow("kept by both") << u"-._~"_s << u"-._~"_s << u"-._~"_s << u"%2D%2E%5F%7E"_s;
    // These five marks split the encoders: form keeps them literal while query escapes each one,
    // so a row mixing up the two encoders fails here.
    QTest::newRow("kept by form only") << u"!'()*"_s << u"%21%27%28%29%2A"_s << u"!'()*"_s << u"%21%27%28%29%2A"_s;
    // A blank is %20 for query and full but "+" for form, which is why a form-encoded text must
    // not be decoded as a query.
    QTest::newRow("space") << u"a b"_s << u"a%20b"_s << u"a+b"_s << u"%61%20%62"_s;
    QTest::newRow("reserved characters")
        << u"/?&=+%#|"_s << u"%2F%3F%26%3D%2B%25%23%7C"_s << u"%2F%3F%26%3D%2B%25%23%7C"_s << u"%2F%3F%26%3D%2B%25%23%7C"_s;
    QTest::newRow("tab") << u"\t"_s << u"%09"_s << u"%09"_s << u"%09"_s;
    // Query writes a character up to 255 as its single Latin-1 byte (%C4 for Ä), while form and
    // full write its UTF-8 bytes (%C3%84).
    QTest::newRow("A umlaut") << u"Ä"_s << u"%C4"_s << u"%C3%84"_s << u"%C3%84"_s;
    QTest::newRow("a umlaut, upper-case hex") << u"ä"_s << u"%E4"_s << u"%C3%A4"_s << u"%C3%A4"_s;
    QTest::newRow("last Latin-1 character") << u"ÿ"_s << u"%FF"_s << u"%C3%BF"_s << u"%C3%BF"_s;
    // Above 255, query writes the code point as four hex digits after one percent sign (%0100),
    // not UTF-8; form and full switch to the UTF-8 bytes.
    QTest::newRow("first character above 255") << u"Ā"_s << u"%0100"_s << u"%C4%80"_s << u"%C4%80"_s;
    QTest::newRow("euro sign") << u"€"_s << u"%20AC"_s << u"%E2%82%AC"_s << u"%E2%82%AC"_s;
    // A realistic type code combines the cases above: dash and digits kept, blank, umlaut, slash
    // and euro sign each encoded by its own rule per encoder.
    QTest::newRow("type code") << u"DSBC-32 Ä/€"_s << u"DSBC-32%20%C4%2F%20AC"_s << u"DSBC-32+%C3%84%2F%E2%82%AC"_s
                               << u"%44%53%42%43%2D%33%32%20%C3%84%2F%E2%82%AC"_s;
}

void TestWebLinks::encodings()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QString, form);
    QFETCH(QString, full);

    QCOMPARE(UrlEncoding::query(text), query);
    QCOMPARE(UrlEncoding::form(text), form);
    QCOMPARE(UrlEncoding::full(text), full);
}

// The expected results show the rule: an upper-case C, at least one digit and nothing but digits,
// with an optional single suffix of dash plus 1, 2 or 4.
void TestWebLinks::configurationCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("configuration");

    QTest::newRow("digits") << u"C1234567"_s << true;
    QTest::newRow("one digit") << u"C1"_s << true;
    QTest::newRow("suffix -1") << u"C1234567-1"_s << true;
    QTest::newRow("suffix -2") << u"C1234567-2"_s << true;
    QTest::newRow("suffix -4") << u"C1234567-4"_s << true;
    // Suffix 5 is refused, so only some digits after the dash count as a configuration suffix.
    QTest::newRow("suffix -5") << u"C1234-5"_s << false;
    QTest::newRow("letter among digits") << u"C12A4"_s << false;
    QTest::newRow("C alone") << u"C"_s << false;
    QTest::newRow("suffix without digits") << u"C-1"_s << false;
    QTest::newRow("lower-case c") << u"c123"_s << false;
    QTest::newRow("two suffixes") << u"C123-1-1"_s << false;
    QTest::newRow("trailing dash") << u"C123-"_s << false;
    QTest::newRow("blank inside") << u"C12 34"_s << false;
    QTest::newRow("other first letter") << u"D1234567"_s << false;
    QTest::newRow("digits only") << u"1234567"_s << false;
    // A null string is not a configuration code and must not crash the check.
    QTest::newRow("empty") << QString() << false;
}

void TestWebLinks::configurationCode()
{
    QFETCH(QString, code);
    QFETCH(bool, configuration);

    QCOMPARE(isConfigurationCode(code), configuration);
}

// Each row names the layout, a function that builds one address from a WebLinks, and the whole
// address it must give.
void TestWebLinks::addresses_data()
{
    QTest::addColumn<bool>("currentLayout");
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QString>("expected");

    // The layout goes into the row name so that the rows added twice by the same case still have
    // names that differ.
    const auto current = [](const char *name, const Builder &build, const QString &expected) {
        QTest::addRow("%s, current layout", name) << true << build << expected;
    };
    const auto classic = [](const char *name, const Builder &build, const QString &expected) {
        QTest::addRow("%s, classic layout", name) << false << build << expected;
    };
    // Captures the two helpers by reference and adds one row per layout with the same expected
    // text, for addresses that do not depend on the layout.
    const auto both = [&](const char *name, const Builder &build, const QString &expected) {
        current(name, build, expected);
        classic(name, build, expected);
    };
    const QString part = u"1234567"_s;

    // The lambda captures the part number by value, because the rows are run only after this
    // function has returned and its locals are gone.
    const Builder documentation = [part](const WebLinks &l) { return l.documentation(part); };
    // In the current layout the address is the site base, the country/language pair, "a/" and the
    // part; the tracking parameter follows with "&" because a query already exists.
    current("documentation", documentation,
            u"https://www.norix.example/at/de/a/1234567/?autoShowCatPDF=true&nwacid=0123456789abcdef"_s);
    // The classic layout puts the site locale under "cat/" and passes the part as a query
    // parameter instead.
    classic("documentation", documentation,
            u"https://www.norix.example/cat/de-at_at/QVR3WebDocuments.asp?part=1234567&nwacid=0123456789abcdef"_s);
    // Discontinued documents come from the archive base as a static page named by the part, with
    // no tracking parameter.
    both("discontinued documentation", [part](const WebLinks &l) { return l.documentationDiscontinued(part); },
         u"https://files.norix.example/Public/PNEUMATIC/SOFTWARE_SERVICE/Documentation/1234567.html"_s);

    // The current layout has one data-sheet address; the PDF is what it delivers.
    const Builder dataSheet = [part](const WebLinks &l) { return l.dataSheet(part); };
    // The second argument asks for the PDF form of the data sheet.
    const Builder dataSheetPdf = [part](const WebLinks &l) { return l.dataSheet(part, true); };
    current("data sheet", dataSheet,
            u"https://www.norix.example/at/de/a/download-document/datasheet/1234567/?nwacid=0123456789abcdef"_s);
    current("data sheet as PDF", dataSheetPdf,
            u"https://www.norix.example/at/de/a/download-document/datasheet/1234567/?nwacid=0123456789abcdef"_s);
    classic("data sheet", dataSheet,
            u"https://www.norix.example/cat/de-at_at/QVR3WebDataSheet.asp?part=1234567&nwacid=0123456789abcdef"_s);
    // Only the classic layout adds pdf=true, placed before the tracking parameter.
    classic("data sheet as PDF", dataSheetPdf,
            u"https://www.norix.example/cat/de-at_at/QVR3WebDataSheet.asp?part=1234567&pdf=true&nwacid=0123456789abcdef"_s);
    // A configuration code goes to the configured-sheet service under the country/language pair in
    // both layouts.
    both("configured data sheet", [](const WebLinks &l) { return l.configuredDataSheet(u"C1234567-2"_s); },
         u"https://www.norix.example/at/de/npc/npc-datasheet-ui/datasheet.do?product=C1234567-2&nwacid=0123456789abcdef"_s);
    // The PDF form of the configured sheet is asked for with an output-format parameter, again
    // before the tracking parameter.
    both("configured data sheet as PDF", [](const WebLinks &l) { return l.configuredDataSheet(u"C1234567-2"_s, true); },
         u"https://www.norix.example/at/de/npc/npc-datasheet-ui/datasheet.do?product=C1234567-2&outputformat=pdf&nwacid=0123456789abcdef"_s);
    // Like discontinued documentation, this is a static page from the archive base with no
    // tracking.
    both("discontinued data sheet", [part](const WebLinks &l) { return l.dataSheetDiscontinued(part); },
         u"https://files.norix.example/Public/PNEUMATIC/SOFTWARE_SERVICE/DataSheet/1234567.html"_s);

    const Builder userManual = [part](const WebLinks &l) { return l.userManual(part); };
    // The manual is reached through the support tab of the part page, with the
    // technical-documentation sub-tab chosen.
    current("user manual", userManual,
            u"https://www.norix.example/at/de/a/1234567/?tab=SUPPORT_PORTAL&jumpToAnchor=true&supportPortalTab=technical_documentation&nwacid=0123456789abcdef"_s);
    classic("user manual", userManual,
            u"https://www.norix.example/net/de-at_at/SupportPortal/default.aspx?q=1234567&tab=3&nwacid=0123456789abcdef"_s);
    // An app code takes the place of the part number; the current layout turns it into a search
    // and the classic one into a support-portal query with tab 3.
    const Builder appManual = [](const WebLinks &l) { return l.appManual(u"APP-42"_s); };
    current("app manual", appManual, u"https://www.norix.example/at/de/search/?text=APP-42&nwacid=0123456789abcdef"_s);
    classic("app manual", appManual,
            u"https://www.norix.example/net/de-at_at/SupportPortal/default.aspx?q=APP-42&tab=3&nwacid=0123456789abcdef"_s);

    const Builder accessories = [part](const WebLinks &l) { return l.accessories(part); };
    // The current layout opens the accessories tab of the part page; the classic one has its own
    // accessories page.
    current("accessories", accessories,
            u"https://www.norix.example/at/de/a/1234567/?tab=ACCESSORIES&jumpToAnchor=true&nwacid=0123456789abcdef"_s);
    classic("accessories", accessories,
            u"https://www.norix.example/cat/de-at_at/QVR3WebAccessories.asp?part=1234567&nwacid=0123456789abcdef"_s);
    // The guest user signs in twice, as user and as password, and the link language fills xL; the
    // address is the same in both layouts.
    both("reverse accessories", [part](const WebLinks &l) { return l.reverseAccessories(part); },
         u"https://www.norix.example/cat/xqvr/xqvr.asp?xR=QVR3WebMainAccV1&xU=Ravuzedaz&xP=Ravuzedaz&Reverse=-1&xL=de&CurrentNode=1234567&nwacid=0123456789abcdef"_s);

    // A Product with no ID codes makes the part number the search term, under "spc/" and the site
    // locale.
    both("spare parts", [part](const WebLinks &l) { return l.spareParts(Product()); },
         u"https://www.norix.example/spc/de-at_at/SparePartsCatalogue/?search=1234567&nwacid=0123456789abcdef"_s);
    // External users get the catalogue page under the site locale, with the first ID field as
    // IDCODE1.
    both("CAD", [part](const WebLinks &l) { return l.cad(Product().id1(u"AB"_s), false); },
         u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=AB&nwacid=0123456789abcdef"_s);
    // Internal users get the internal application base with the catalogue locale (de_at, not
    // de-at_at) and the parameter PartNo.
    both("CAD, internal", [part](const WebLinks &l) { return l.cad(Product().id1(u"AB"_s), true); },
         u"https://app.intra.norix.example/eap/de_at/QVR3CAD2Internal/start.do?PartNo=1234567&IDCODE1=AB&nwacid=0123456789abcdef"_s);
    // The part number is appended straight after the EPLAN base, which ends in the manufacturer
    // prefix and a dot; tracking follows in its "&" form.
    both("EPLAN", [part](const WebLinks &l) { return l.eplan(part); },
         u"https://eplan.norix.example/portal/auto/part/NRX.1234567&nwacid=0123456789abcdef"_s);

    // Image addresses carry no tracking parameter and differ only in the type value.
    both("photo", [part](const WebLinks &l) { return l.photo(part); },
         u"https://www.norix.example/cat/de-at_at/QVR3PartImage.asp?part=1234567&type=photo"_s);
    both("line drawing", [part](const WebLinks &l) { return l.lineDrawing(part); },
         u"https://www.norix.example/cat/de-at_at/QVR3PartImage.asp?part=1234567&type=linedraw"_s);
    both("symbol", [part](const WebLinks &l) { return l.symbol(part); },
         u"https://www.norix.example/cat/de-at_at/QVR3PartImage.asp?part=1234567&type=symbolhires"_s);

    // The search text must be form-encoded: blanks become "+", the slash %2F and Ä its UTF-8
    // bytes.
    const Builder onlineSearch = [](const WebLinks &l) { return l.onlineSearch(u"Ventil 5/2 Ä"_s); };
    current("online search", onlineSearch,
            u"https://www.norix.example/at/de/search/?text=Ventil+5%2F2+%C3%84&tab=DOWNLOADS&supportPortalTab=technical_documentation&nwacid=0123456789abcdef"_s);
    classic("online search", onlineSearch,
            u"https://www.norix.example/net/de-at_at/SupportPortal/default.aspx?q=Ventil+5%2F2+%C3%84&nwacid=0123456789abcdef"_s);
    // The current layout encodes the part number; the classic one takes it as it is.
    const Builder supportSearch = [](const WebLinks &l) { return l.discontinuedSupportSearch(u"MS6-LFR 1/2"_s); };
    // Here the part number is query-encoded, so the blank is %20 and the slash %2F, and the
    // tracking query follows as "/?".
    current("discontinued support search", supportSearch,
            u"https://www.norix.example/at/de/a/MS6-LFR%201%2F2?tab=DOWNLOADS&supportPortalTab=technical_documentation/?nwacid=0123456789abcdef"_s);
    classic("discontinued support search", supportSearch,
            u"https://www.norix.example/net/de-at_at/SupportPortal/default.aspx?q=MS6-LFR 1/2&nwacid=0123456789abcdef"_s);

    // The part list is joined with commas in the current layout and with semicolons in the classic
    // one.
    const Builder comparison = [](const WebLinks &l) { return l.comparison({u"1234567"_s, u"7654321"_s, u"555"_s}); };
    current("comparison", comparison,
            u"https://www.norix.example/at/de/article-comparison/?articles=1234567,7654321,555&nwacid=0123456789abcdef"_s);
    classic("comparison", comparison,
            u"https://www.norix.example/cat/de-at_at/QVR3WebPartCompare.asp?parts=1234567;7654321;555&nwacid=0123456789abcdef"_s);
    const Builder newProducts = [](const WebLinks &l) { return l.newProducts(u"Neu Ä"_s); };
    // The title is encoded with the full encoding, every character escaped (N is %4E); a fixed
    // product list and a fixed suffix follow, while the classic layout ignores the title.
    current("new products", newProducts,
            u"https://www.norix.example/at/de/search/specific/?product=KYSD,KHWC,KHRC,VTKI,VTKP,PKRI&title=%4E%65%75%20%C3%84 2022-07&nwacid=0123456789abcdef"_s);
    classic("new products", newProducts, u"https://www.norix.example/cat/de-at_at/new-products?nwacid=0123456789abcdef"_s);

    // The app portal hangs off the web server rather than the site base; the deployed-bases test
    // shows this where the two hosts differ.
    both("app portal", [](const WebLinks &l) { return l.appPortal(); },
         u"https://www.norix.example/appvale/?nwacid=0123456789abcdef"_s);
    // The home page comes straight from the bases, with no tracking parameter added.
    both("home page", [](const WebLinks &l) { return l.homePage(); }, u"https://www.norix.example/at"_s);
    // User and password are form-encoded after the login base, which ends with "l_user=", so "&"
    // and "+" in the password are escaped while "!" stays; no tracking is added.
    both("shop login", [](const WebLinks &l) { return l.shopLogin(u"Max Müller"_s, u"p&ss w+rd!"_s); },
         u"https://www.norix.example/jsl/de-at_at/FORMDS/login?l_user=Max+M%C3%BCller&j_password=p%26ss+w%2Brd!&loginDirect=true"_s);
    // The material number follows a fixed launchpad path and client parameter inside the fragment.
    both("Fiori material", [part](const WebLinks &l) { return l.fioriMaterial(part); },
         u"https://sap.intra.norix.example/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html?sap-client=001#Material-track&/Materials/Material:1234567"_s);
    both("Fiori product lookup", [](const WebLinks &l) { return l.fioriProductLookup(); },
         u"https://sap.intra.norix.example/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html#Product-lookup"_s);

    // Only the text before the first dash of the first ID field is searched.
    both("applications and references", [](const WebLinks &l) { return l.applicationsAndReferences(u"DSBC-32-125-PPVA-N3"_s); },
         u"https://app.intra.norix.example/ApplAndRefs/Public/Search.aspx?q=DSBC&re=all&sts=Confidential,Public&cn=all&cnless=true"_s);
    // With no dash the whole text is searched.
    both("applications and references without a dash",
         [](const WebLinks &l) { return l.applicationsAndReferences(u"C1234567"_s); },
         u"https://app.intra.norix.example/ApplAndRefs/Public/Search.aspx?q=C1234567&re=all&sts=Confidential,Public&cn=all&cnless=true"_s);

    using Tool = WebLinks::ConfiguratorTool;
    // Each configurator tool has its own base in the bases, and all of them add tracking as a
    // query.
    both("configurator start page", [](const WebLinks &l) { return l.configuratorTool(Tool::Start); },
         u"https://configurator.norix.example/?nwacid=0123456789abcdef"_s);
    // The air-spring tool puts a hash-bang route before the tracking query.
    both("air-spring configurator", [](const WebLinks &l) { return l.configuratorTool(Tool::AirSpring); },
         u"https://airspring.norix.example/#!configuration/?nwacid=0123456789abcdef"_s);
    both("flow-rate tool", [](const WebLinks &l) { return l.configuratorTool(Tool::FlowRate); },
         u"https://flowrate.norix.example/?nwacid=0123456789abcdef"_s);
    both("servo-pneumatics tool", [](const WebLinks &l) { return l.configuratorTool(Tool::ServoPneumatics); },
         u"https://servo.norix.example/?nwacid=0123456789abcdef"_s);
    // The conversion page always uses the en-us_us locale, not the site locale of the bases.
    both("unit conversion", [](const WebLinks &l) { return l.unitConversion(); },
         u"https://www.norix.example/net/en-us_us/CalculationTools/default.aspx/?nwacid=0123456789abcdef"_s);

    // The picture kind picks the folder under "cat/xqvr/data/": SI1 for pictures, SI0 thumbnails,
    // SYM symbols, SY1 high-resolution symbols and PIC photos.
    both("product picture", [](const WebLinks &l) { return l.picture(PictureKind::ProductPicture, u"P4711"_s); },
         u"https://www.norix.example/cat/xqvr/data/SI1/P4711.png"_s);
    both("thumbnail", [](const WebLinks &l) { return l.picture(PictureKind::Thumbnail, u"P4711"_s); },
         u"https://www.norix.example/cat/xqvr/data/SI0/P4711.png"_s);
    both("circuit symbol", [](const WebLinks &l) { return l.picture(PictureKind::Symbol, u"S0815"_s); },
         u"https://www.norix.example/cat/xqvr/data/SYM/S0815.png"_s);
    both("high-resolution symbol", [](const WebLinks &l) { return l.picture(PictureKind::SymbolHiRes, u"S0815"_s); },
         u"https://www.norix.example/cat/xqvr/data/SY1/S0815.png"_s);
    // Photos end in .jpg; the other picture kinds end in .png.
    both("photo picture", [](const WebLinks &l) { return l.picture(PictureKind::Photo, u"F0042"_s); },
         u"https://www.norix.example/cat/xqvr/data/PIC/F0042.jpg"_s);
    // DXF drawings come from the archive base, not from the site.
    both("DXF drawing", [](const WebLinks &l) { return l.symbolDrawing(u"S0815"_s); },
         u"https://files.norix.example/Public/PNEUMATIC/SOFTWARE_SERVICE/Pictures/DXF/S0815.dxf"_s);
}

void TestWebLinks::addresses()
{
    QFETCH(bool, currentLayout);
    QFETCH(Builder, build);
    QFETCH(QString, expected);

    // New bases are built for each row, so only the layout flag differs between the two rows of a
    // case.
    const LinkBases bases = austrianBases(currentLayout);
    const WebLinks links(bases);
    QCOMPARE(build(links), expected);
}

// Checks how dataSheetFor chooses between the configured sheet and the plain sheet from the
// product and the two flags.
void TestWebLinks::dataSheetFor_data()
{
    QTest::addColumn<Product>("product");
    QTest::addColumn<bool>("allowIdCode");
    QTest::addColumn<bool>("configurationAccepted");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("expected");

    const QString plain = u"https://www.norix.example/cat/de-at_at/QVR3WebDataSheet.asp?part=1234567&nwacid=0123456789abcdef"_s;
    const QString plainPdf =
        u"https://www.norix.example/cat/de-at_at/QVR3WebDataSheet.asp?part=1234567&pdf=true&nwacid=0123456789abcdef"_s;
    // Kind F with a configuration code in the first ID field.
    const Product configured = Product().kind(u"F"_s).id1(u"C7654321-2"_s);
    // The npc flag asks for the configured sheet with an ordinary ID code.
    const Product npc = Product().kind(u"F"_s).id1(u"DSBC-32-125"_s).npc();
    const Product npcWithoutId = Product().kind(u"F"_s).npc();
    const Product ordinary = Product().kind(u"F"_s).id1(u"DSBC-32-125"_s);

    // With ID-code sheets allowed, a configuration code gets the configured sheet even though
    // configurationAccepted is false; that flag matters only for npc products.
    QTest::newRow("configuration code")
        << configured << true << false << false
        << u"https://www.norix.example/at/de/npc/npc-datasheet-ui/datasheet.do?product=C7654321-2&nwacid=0123456789abcdef"_s;
    QTest::newRow("configuration code as PDF")
        << configured << true << false << true
        << u"https://www.norix.example/at/de/npc/npc-datasheet-ui/datasheet.do?product=C7654321-2&outputformat=pdf&nwacid=0123456789abcdef"_s;
    // Once ID-code sheets are not allowed, even a configuration code falls back to the plain
    // classic sheet.
    QTest::newRow("configuration code, ID-code sheets not allowed") << configured << false << true << false << plain;
    QTest::newRow("configuration code, ID-code sheets not allowed, PDF") << configured << false << true << true << plainPdf;
    // An npc product that is accepted sends its first ID code as the product parameter.
    QTest::newRow("configured-data-sheet product accepted")
        << npc << true << true << false
        << u"https://www.norix.example/at/de/npc/npc-datasheet-ui/datasheet.do?product=DSBC-32-125&nwacid=0123456789abcdef"_s;
    QTest::newRow("configured-data-sheet product not accepted") << npc << true << false << false << plain;
    // Without a first ID code an npc product has nothing to send, so the plain sheet is used.
    QTest::newRow("configured-data-sheet product without ID code") << npcWithoutId << true << true << false << plain;
    QTest::newRow("configured-data-sheet product, ID-code sheets not allowed") << npc << false << true << false << plain;
    // An ordinary product always gets the plain sheet, here in its PDF form.
    QTest::newRow("ordinary product accepted") << ordinary << true << true << true << plainPdf;
}

void TestWebLinks::dataSheetFor()
{
    QFETCH(Product, product);
    QFETCH(bool, allowIdCode);
    QFETCH(bool, configurationAccepted);
    QFETCH(bool, pdf);
    QFETCH(QString, expected);

    // Classic-layout bases, which is why the plain sheets above have the classic data-sheet form.
    const LinkBases bases = austrianBases(false);
    const WebLinks links(bases);
    // The call takes pdf before configurationAccepted, the reverse of the column order.
    QCOMPARE(links.dataSheetFor(product, allowIdCode, pdf, configurationAccepted), expected);
    // usesConfiguredDataSheet must agree with dataSheetFor: true exactly when the chosen address
    // is the configured-sheet one, which alone contains "/npc/".
    QCOMPARE(links.usesConfiguredDataSheet(product, allowIdCode, configurationAccepted), expected.contains(u"/npc/"));
}

void TestWebLinks::reliabilityDataSheet_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("referencePartNo");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("expected");

    // A listed part gets the reliability sheet under "x/" with the tracking query; the PDF variant
    // differs only in the "pdf-" prefix.
    QTest::newRow("listed") << u"1234567"_s << true << QString() << false
                            << u"https://www.norix.example/at/de/x/reliability-datasheet/1234567?nwacid=0123456789abcdef"_s;
    QTest::newRow("listed, PDF") << u"1234567"_s << true << QString() << true
                                 << u"https://www.norix.example/at/de/x/pdf-reliability-datasheet/1234567?nwacid=0123456789abcdef"_s;
    // An unlisted part with no reference part gets an empty address, PDF or not.
    QTest::newRow("not listed") << u"1234567"_s << false << QString() << false << QString();
    QTest::newRow("not listed, PDF") << u"1234567"_s << false << QString() << true << QString();
    // The configurable product stands for its configured type's reference part.
    QTest::newRow("configurable with reference")
        << u"564212"_s << false << u"8001234"_s << false
        << u"https://www.norix.example/at/de/x/reliability-datasheet/8001234?nwacid=0123456789abcdef"_s;
    // With a reference, the reference part is placed in the address and the part number passed in
    // does not appear.
    QTest::newRow("configurable with reference, PDF")
        << u"564212"_s << false << u"8001234"_s << true
        << u"https://www.norix.example/at/de/x/pdf-reliability-datasheet/8001234?nwacid=0123456789abcdef"_s;
    // Unlisted and without a reference there is no address even for a configurable part.
    QTest::newRow("configurable without reference") << u"564212"_s << false << QString() << false << QString();
}

void TestWebLinks::reliabilityDataSheet()
{
    QFETCH(QString, partNo);
    QFETCH(bool, listed);
    QFETCH(QString, referencePartNo);
    QFETCH(bool, pdf);
    QFETCH(QString, expected);

    // The address is the same in both layouts.
    for (const bool currentLayout : {true, false}) {
        const LinkBases bases = austrianBases(currentLayout);
        const WebLinks links(bases);
        QCOMPARE(links.reliabilityDataSheet(partNo, listed, referencePartNo, pdf), expected);
    }
}

// Each row gives a product and the spare-parts search term it must produce.
void TestWebLinks::spareParts_data()
{
    QTest::addColumn<Product>("product");
    QTest::addColumn<QString>("searchTerm");

    // An ordinary ID code is ignored and the part number is searched.
    QTest::newRow("part number") << Product().id1(u"DSBC-32"_s) << u"1234567"_s;
    // For an ID-code tool the two ID fields are joined by "|" and each is query-encoded, so Ä
    // becomes %C4 and "/" %2F.
    QTest::newRow("ID-code tool part")
        << Product().id1(u"DSBC-32-125 Ä"_s).id2(u"A/B"_s).idCodeTool()
        << u"DSBC-32-125%20%C4|A%2FB"_s;
    // A configuration code in the first ID field also joins both fields with "|".
    QTest::newRow("configuration code")
        << Product().id1(u"C7654321-2"_s).id2(u"X Y"_s) << u"C7654321-2|X%20Y"_s;
    // The "|" stays even when the second ID field is empty.
    QTest::newRow("configuration code without second ID")
        << Product().id1(u"C7654321"_s) << u"C7654321|"_s;
    // An app code replaces the part number when no ID-code rule applies.
    QTest::newRow("app code")
        << Product().id1(u"DSBC-32"_s).app(u"APP-42"_s) << u"APP-42"_s;
    // When the first ID field holds a configuration code, the ID-code term wins over the app code.
    QTest::newRow("ID codes before app code")
        << Product().id1(u"C7654321-1"_s).id2(u"Z"_s).app(u"APP-42"_s)
        << u"C7654321-1|Z"_s;
}

void TestWebLinks::spareParts()
{
    QFETCH(Product, product);
    QFETCH(QString, searchTerm);

    const LinkBases bases = austrianBases(true);
    const WebLinks links(bases);
    // The search term is checked on its own through the static helper, then inside the full
    // address.
    QCOMPARE(WebLinks::sparePartsSearchTerm(product), searchTerm);
    // The term is inserted without further encoding, so "|" stays literal in the address.
    QCOMPARE(links.spareParts(product),
             u"https://www.norix.example/spc/de-at_at/SparePartsCatalogue/?search="_s + searchTerm + u"&nwacid=0123456789abcdef"_s);
}

void TestWebLinks::cad_data()
{
    QTest::addColumn<Product>("product");
    QTest::addColumn<bool>("internalUser");
    QTest::addColumn<QString>("expected");

    // The first ID field is query-encoded: blank %20, slash %2F and Ä as the Latin-1 %C4.
    QTest::newRow("one ID code")
        << Product().kind(u"T"_s).id1(u"DSBC 32/Ä"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=DSBC%2032%2F%C4&nwacid=0123456789abcdef"_s;
    QTest::newRow("two ID codes")
        << Product().kind(u"T"_s).id1(u"AB-1"_s).id2(u"X Y"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=AB-1&IDCODE2=X%20Y&nwacid=0123456789abcdef"_s;
    QTest::newRow("two ID codes, internal")
        << Product().kind(u"T"_s).id1(u"AB-1"_s).id2(u"X Y"_s) << true
        << u"https://app.intra.norix.example/eap/de_at/QVR3CAD2Internal/start.do?PartNo=1234567&IDCODE1=AB-1&IDCODE2=X%20Y&nwacid=0123456789abcdef"_s;
    // Without any ID code an empty IDCODE1 parameter is still sent.
    QTest::newRow("no ID code") << Product() << false
                                << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=&nwacid=0123456789abcdef"_s;
    // A configurable product (kind F) sends no ID codes at all, even though a second one is set.
    QTest::newRow("configurable")
        << Product().kind(u"F"_s).id1(u"C7654321-2"_s).id2(u"Z"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&nwacid=0123456789abcdef"_s;
    QTest::newRow("configurable, internal")
        << Product().kind(u"F"_s).id1(u"C7654321-2"_s) << true
        << u"https://app.intra.norix.example/eap/de_at/QVR3CAD2Internal/start.do?PartNo=1234567&nwacid=0123456789abcdef"_s;
    // For kind F the app code is sent as IDCODE1.
    QTest::newRow("configurable with app code")
        << Product().kind(u"F"_s).id1(u"C7654321-2"_s).app(u"APP-42"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=APP-42&nwacid=0123456789abcdef"_s;
    // For kind T both the ID code and the app code are sent, each as IDCODE1.
    QTest::newRow("ID code with app code")
        << Product().kind(u"T"_s).id1(u"AB"_s).app(u"APP-42"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=AB&IDCODE1=APP-42&nwacid=0123456789abcdef"_s;
    // Variable lengths send the type code with the length in place of the first ID code.
    QTest::newRow("kind X, four-blank placeholder")
        << Product().kind(u"X"_s).typeCode(u"DSBC-32-    -PPVA-N3"_s).id1(u"DSBC-32-100-PPVA-N3"_s).length(u"125"_s)
        << false << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=DSBC-32-125-PPVA-N3&nwacid=0123456789abcdef"_s;
    // For kinds X, L and R the address holds the type code with the length put in place of the
    // placeholder; the first ID field is never used, as the row above shows with its other length.
    QTest::newRow("kind X, internal")
        << Product().kind(u"X"_s).typeCode(u"DSBC-32-    -PPVA-N3"_s).length(u"125"_s)
        << true
        << u"https://app.intra.norix.example/eap/de_at/QVR3CAD2Internal/start.do?PartNo=1234567&IDCODE1=DSBC-32-125-PPVA-N3&nwacid=0123456789abcdef"_s;
    // The second ID field is still sent as IDCODE2, query-encoded.
    QTest::newRow("kind X with second ID code")
        << Product().kind(u"X"_s).typeCode(u"DSBC-32-    -PPVA-N3"_s).id2(u"K 1"_s).length(u"125"_s)
        << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=DSBC-32-125-PPVA-N3&IDCODE2=K%201&nwacid=0123456789abcdef"_s;
    // A single blank between two dashes is also a placeholder.
    QTest::newRow("kind L, dash blank dash")
        << Product().kind(u"L"_s).typeCode(u"DGC-25- -GF"_s).length(u"250"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=DGC-25-250-GF&nwacid=0123456789abcdef"_s;
    // An ellipsis character between dashes is replaced the same way.
    QTest::newRow("kind R, ellipsis")
        << Product().kind(u"R"_s).typeCode(u"EGC-80-…-TB"_s).length(u"500"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=EGC-80-500-TB&nwacid=0123456789abcdef"_s;
    // With no placeholder, the length is appended after the trailing dash, keeping its decimal
    // point.
    QTest::newRow("kind X, trailing dash, decimal length")
        << Product().kind(u"X"_s).typeCode(u"NEBU-M12G5-K-"_s).length(u"2.5"_s) << false
        << u"https://www.norix.example/cat/de-at_at/QVR3WebCAD.asp?part=1234567&IDCODE1=NEBU-M12G5-K-2.5&nwacid=0123456789abcdef"_s;
}

void TestWebLinks::cad()
{
    QFETCH(Product, product);
    QFETCH(bool, internalUser);
    QFETCH(QString, expected);

    // The current layout is used; the addresses test shows the CAD address is the same in both
    // layouts.
    const LinkBases bases = austrianBases(true);
    const WebLinks links(bases);
    QCOMPARE(links.cad(product, internalUser), expected);
}

void TestWebLinks::basket_data()
{
    QTest::addColumn<Product>("product");
    QTest::addColumn<bool>("publicShop");
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<QString>("expected");

    // The ID fields hold blanks and a tab, so the rows show where white space is removed; length
    // 12.5 and quantity 3 are common to all rows.
    const auto product = [](const QString &kind) {
        return Product().kind(kind).typeCode(u"DSBC-32-    -PPVA-N3"_s).id1(u"DSBC 32 "_s).id2(u"A /B\t"_s).length(u"12.5"_s).quantity(u"3"_s);
    };
    // Captures the helper above by reference and adds an app code with a blank in it.
    const auto withApp = [&](const QString &kind) {
        return product(kind).app(u"APP 42"_s);
    };

    // Kind T sends the part and quantity, but the ID-code and length parameters stay empty
    // although the fields are set.
    QTest::newRow("ordinary, public shop")
        << product(u"T"_s) << true << QChar(u'.')
        << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=&ic2_1=&xm_1=&nwacid=0123456789abcdef"_s;
    // With publicShop false the ordering-platform host is used, and the "ols/" path segment is
    // left out.
    QTest::newRow("ordinary, ordering platform")
        << product(u"T"_s) << false << QChar(u'.')
        << u"https://osp.intra.norix.example/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=&ic2_1=&xm_1=&nwacid=0123456789abcdef"_s;
    // White space inside the ID codes goes before they are encoded.
    QTest::newRow("configurable")
        << product(u"F"_s) << true << QChar(u'.')
        << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=DSBC32&ic2_1=A%2FB&xm_1=&nwacid=0123456789abcdef"_s;
    // The ID codes are cleaned and encoded the same way on the ordering platform.
    QTest::newRow("configurable, ordering platform")
        << product(u"F"_s) << false << QChar(u'.')
        << u"https://osp.intra.norix.example/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=DSBC32&ic2_1=A%2FB&xm_1=&nwacid=0123456789abcdef"_s;
    // With an app code, ic1 carries the query-encoded app code and the ic2 parameter is left out
    // entirely.
    QTest::newRow("configurable with app code")
        << withApp(u"F"_s) << true << QChar(u'.')
        << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=APP%2042&xm_1=&nwacid=0123456789abcdef"_s;
    // For kinds X, L and R the length goes into xm with its decimal point replaced by the
    // separator passed in, so 12.5 becomes 12,5; the ID codes stay empty.
    QTest::newRow("kind X, comma separator")
        << product(u"X"_s) << true << QChar(u',')
        << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=&ic2_1=&xm_1=12,5&nwacid=0123456789abcdef"_s;
    QTest::newRow("kind X, point separator")
        << product(u"X"_s) << true << QChar(u'.')
        << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=&ic2_1=&xm_1=12.5&nwacid=0123456789abcdef"_s;
    QTest::newRow("kind L")
        << product(u"L"_s) << false << QChar(u',')
        << u"https://osp.intra.norix.example/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=&ic2_1=&xm_1=12,5&nwacid=0123456789abcdef"_s;
    QTest::newRow("kind R")
        << product(u"R"_s) << true << QChar(u',')
        << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=&ic2_1=&xm_1=12,5&nwacid=0123456789abcdef"_s;
    // These kinds with an app code give the same address as the configurable product with an app
    // code.
    for (const QString &kind : {u"OID"_s, u"WPX"_s, u"HQZ"_s}) {
        // qPrintable's buffer lives only until the end of this statement, which is long enough
        // since addRow formats the name at once.
        QTest::addRow("kind %s", qPrintable(kind))
            << withApp(kind) << true << QChar(u'.')
            << u"https://www.norix.example/ols/addtobasket/wrap?m_1=1234567&q_1=3&ic1_1=APP%2042&xm_1=&nwacid=0123456789abcdef"_s;
    }
}

void TestWebLinks::basket()
{
    QFETCH(Product, product);
    QFETCH(bool, publicShop);
    QFETCH(QChar, decimalSeparator);
    QFETCH(QString, expected);

    const LinkBases bases = austrianBases(true);
    const WebLinks links(bases);
    // The deployed-bases test calls basket with two arguments only, so the separator has a
    // default.
    QCOMPARE(links.basket(product, publicShop, decimalSeparator), expected);
}

// Each row is a language row and the Language parameter the document search must add for it, or
// none.
void TestWebLinks::internalDocumentSearch_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("language");

    // Rows 4, 5 and 6 add DE, rows 8, 12 and 18 add EN, and the other rows listed, row 0 included,
    // add nothing.
    const std::pair<int, const char16_t *> rows[] = {
        {3, u""}, {4, u"&Language=DE"}, {5, u"&Language=DE"}, {6, u"&Language=DE"}, {7, u""}, {8, u"&Language=EN"},
        {12, u"&Language=EN"}, {18, u"&Language=EN"}, {19, u""}, {0, u""}, {61, u""},
    };
    // fromUtf16 turns each literal into a QString; the empty literals give empty strings, so
    // nothing is added to the address.
    for (const auto &[row, language] : rows)
        QTest::addRow("row %d", row) << row << QString::fromUtf16(language);
}

void TestWebLinks::internalDocumentSearch()
{
    QFETCH(int, row);
    QFETCH(QString, language);

    // The Austrian bases are copied and only the row is changed, so any other difference in the
    // address would fail.
    LinkBases bases = austrianBases(true);
    bases.languageRow = row;
    const WebLinks links(bases);
    // The document identifier is appended unencoded after the search base, which stays on http;
    // the language part and then tracking follow.
    QCOMPARE(links.internalDocumentSearch(u"NRX-DS-4711"_s),
             u"http://docs.intra.norix.example/Murvane/DocumentSearch_ps.aspx?Tpkz=NRX-DS-4711"_s + language
                 + u"&nwacid=0123456789abcdef"_s);
}

// Internal users get the collaboration page whatever the row; external users get a mail link for
// row 20 and the contact page for the other rows listed.
void TestWebLinks::feedback_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("internalUser");
    QTest::addColumn<QString>("expected");

    const QString collaboration = u"https://share.intra.norix.example/sites/softs/SitePages/Zelquist.aspx"_s;
    QTest::newRow("internal user") << 5 << true << collaboration;
    // The mail link is built from the support address in the bases.
    QTest::newRow("row 20") << 20 << false << u"mailto:support@norix.example"_s;
    QTest::newRow("row 5") << 5 << false << u"https://www.norix.example/Contact"_s;
    QTest::newRow("row 19") << 19 << false << u"https://www.norix.example/Contact"_s;
    QTest::newRow("row 21") << 21 << false << u"https://www.norix.example/Contact"_s;
}

void TestWebLinks::feedback()
{
    QFETCH(int, row);
    QFETCH(bool, internalUser);
    QFETCH(QString, expected);

    // Both layouts must give the same feedback address.
    for (const bool currentLayout : {true, false}) {
        LinkBases bases = austrianBases(currentLayout);
        bases.languageRow = row;
        const WebLinks links(bases);
        QCOMPARE(links.feedback(internalUser), expected);
    }
}

// Each row gives a language row number, its header, the https flag and the bases it must produce
// from the test deployment.
void TestWebLinks::basesForRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<LanguageRow>("header");
    QTest::addColumn<bool>("forceHttps");
    QTest::addColumn<QString>("siteBase");
    QTest::addColumn<QString>("countryLanguage");
    QTest::addColumn<QString>("shopLogin");

    // The site base comes from the deployment's Web host, not from the header's site address; the
    // country/language pair is taken from the site locale, so de-at_at gives at/de.
    QTest::newRow("Austria")
        << 5 << languageRow(u"de-at_at"_s, u"de_at"_s, u"de"_s, u"ATDE"_s, u"norix.example/at"_s) << true
        << u"https://web.test.example/"_s << u"at/de"_s << u"https://web.test.example/jsl/de-at_at/FORMDS/login?l_user="_s;
    // The login page keeps https whatever the site links use.
    QTest::newRow("Austria without forced https")
        << 5 << languageRow(u"de-at_at"_s, u"de_at"_s, u"de"_s, u"ATDE"_s, u"norix.example/at"_s) << false
        << u"http://web.test.example/"_s << u"at/de"_s << u"https://web.test.example/jsl/de-at_at/FORMDS/login?l_user="_s;
    // A country code of "-" marks a row without a sales country, which turns deliveryDateAvailable
    // off.
    QTest::newRow("Jordan")
        << 40 << languageRow(u"en-jo_jo"_s, u"en_gb"_s, u"engb"_s, u"-"_s, u"norix.example/jo"_s) << true
        << u"https://web.test.example/"_s << u"jo/en"_s << u"https://web.test.example/jsl/en-jo_jo/FORMDS/login?l_user="_s;
    // Row 61 takes the WebChina host for its site base and its login page.
    QTest::newRow("China mainland")
        << 61 << languageRow(u"zh_cn"_s, u"zh_cn"_s, u"zh"_s, u"CNZH"_s, u"norix.example.cn"_s) << true
        << u"https://web.test.example.cn/"_s << u"cn/zh"_s << u"https://web.test.example.cn/jsl/zh_cn/FORMDS/login?l_user="_s;
    QTest::newRow("China mainland without forced https")
        << 61 << languageRow(u"zh_cn"_s, u"zh_cn"_s, u"zh"_s, u"CNZH"_s, u"norix.example.cn"_s) << false
        << u"http://web.test.example.cn/"_s << u"cn/zh"_s << u"https://web.test.example.cn/jsl/zh_cn/FORMDS/login?l_user="_s;
    // Row 60 keeps the main host although its header is Chinese too.
    QTest::newRow("row 60")
        << 60 << languageRow(u"zh_tw"_s, u"zh_tw"_s, u"tw"_s, u"TWZH"_s, u"norix.example.tw"_s) << true
        << u"https://web.test.example/"_s << u"tw/zh"_s << u"https://web.test.example/jsl/zh_tw/FORMDS/login?l_user="_s;
}

void TestWebLinks::basesForRow()
{
    QFETCH(int, row);
    QFETCH(LanguageRow, header);
    QFETCH(bool, forceHttps);
    QFETCH(QString, siteBase);
    QFETCH(QString, countryLanguage);
    QFETCH(QString, shopLogin);

    // forRow fills the bases from the row number, the header and the deployment's hosts.
    const LinkBases bases = LinkBases::forRow(row, header, forceHttps, testDeployment());
    QCOMPARE(bases.languageRow, row);
    // Only the site scheme follows the https flag.
    QCOMPARE(bases.siteScheme, forceHttps ? u"https"_s : u"http"_s);
    QCOMPARE(bases.siteBase, siteBase);
    QCOMPARE(bases.siteLocale, header.siteLocale);
    QCOMPARE(bases.countryLanguage, countryLanguage);
    QCOMPARE(bases.catalogueLocale, header.secondLocale);
    QCOMPARE(bases.linkLanguage, header.serviceLanguage);
    QCOMPARE(bases.salesCountryCode, header.countryCode);
    // Delivery dates are available for every country code except "-".
    QCOMPARE(bases.deliveryDateAvailable, header.countryCode != u"-");
    QCOMPARE(bases.homePage, u"https://www."_s + header.siteAddress);
    QCOMPARE(bases.shopLogin, shopLogin);

    // The other servers are the same for every row, the Chinese one included.
    QCOMPARE(bases.webServer, u"https://web.test.example"_s);
    QCOMPARE(bases.publicAppBase, u"https://web.test.example/eap/"_s);
    QCOMPARE(bases.archiveBase, u"https://files.test.example/Public/PNEUMATIC/SOFTWARE_SERVICE/"_s);
    QCOMPARE(bases.internalAppBase, u"https://app.test.example/eap/"_s);
    // The document search base stays on http even with https forced.
    QCOMPARE(bases.docSearchBase, u"http://docs.test.example/Murvane/DocumentSearch_ps.aspx?Tpkz="_s);
    // The EPLAN base ends with the manufacturer prefix from the deployment's Links section,
    // followed by a dot.
    QCOMPARE(bases.eplanPartBase, u"https://eplan.test.example/portal/auto/part/QRT."_s);
}

// Each row is a product range and the guest user that setRunValues must pick from the deployment's
// Secrets section.
void TestWebLinks::runValues_data()
{
    QTest::addColumn<int>("productRange");
    QTest::addColumn<QString>("guestUser");

    QTest::newRow("Europe") << 0 << u"Ravuzedaz"_s;
    QTest::newRow("USA") << 1 << u"Zoradarov"_s;
    QTest::newRow("world") << 2 << u"Zododevuv"_s;
    // Any range other than 0 and 1, negative ones included, gets the world guest.
    QTest::newRow("unknown range") << 7 << u"Zododevuv"_s;
    QTest::newRow("negative range") << -1 << u"Zododevuv"_s;
}

void TestWebLinks::runValues()
{
    QFETCH(int, productRange);
    QFETCH(QString, guestUser);

    LinkBases bases;
    // From the one tracking identifier, setRunValues derives both the "&" and the "?" parameter
    // forms.
    bases.setRunValues(u"fedcba9876543210"_s, productRange, testDeployment());
    QCOMPARE(bases.trackingId, u"fedcba9876543210"_s);
    QCOMPARE(bases.trackingParam, u"&nwacid=fedcba9876543210"_s);
    QCOMPARE(bases.trackingQuery, u"?nwacid=fedcba9876543210"_s);
    QCOMPARE(bases.guestUser, guestUser);

    // No site base or link language is set here, so the address starts at the relative path and xL
    // stays empty.
    const WebLinks links(bases);
    // The guest account signs in for the reverse accessories (no site base set here).
    QCOMPARE(links.reverseAccessories(u"1234567"_s),
             u"cat/xqvr/xqvr.asp?xR=QVR3WebMainAccV1&xU="_s + guestUser + u"&xP="_s + guestUser
                 + u"&Reverse=-1&xL=&CurrentNode=1234567&nwacid=fedcba9876543210"_s);
}

// Row 61 takes the Chinese host for its own pages and the main host for the
// servers shared by all rows.
void TestWebLinks::addressesFromDeployedBases()
{
    // One deployment serves both calls, so the row and the guest user come from the same hosts and
    // secrets.
    const Deployment deployment = testDeployment();
    LinkBases bases = LinkBases::forRow(61, languageRow(u"zh_cn"_s, u"zh_cn"_s, u"zh"_s, u"CNZH"_s, u"norix.example.cn"_s),
                                        true, deployment);
    // Switches to the current layout, which forRow does not set.
    bases.newShopLive = true;
    // Range 2 picks the world guest.
    bases.setRunValues(u"00112233aabbccdd"_s, 2, deployment);
    const WebLinks links(bases);

    // Row 61's own pages use the Chinese host and the cn/zh pair.
    QCOMPARE(links.documentation(u"1234567"_s),
             u"https://web.test.example.cn/cn/zh/a/1234567/?autoShowCatPDF=true&nwacid=00112233aabbccdd"_s);
    // Reverse accessories also use the Chinese host, with zh as the link language.
    QCOMPARE(links.reverseAccessories(u"1234567"_s),
             u"https://web.test.example.cn/cat/xqvr/xqvr.asp?xR=QVR3WebMainAccV1&xU=Zododevuv&xP=Zododevuv&Reverse=-1&xL=zh&CurrentNode=1234567&nwacid=00112233aabbccdd"_s);
    // Internal CAD runs on the shared App host, with zh_cn as the catalogue locale.
    QCOMPARE(links.cad(Product().id1(u"AB"_s), true),
             u"https://app.test.example/eap/zh_cn/QVR3CAD2Internal/start.do?PartNo=1234567&IDCODE1=AB&nwacid=00112233aabbccdd"_s);
    // The app portal and unit conversion use the main Web host even for row 61.
    QCOMPARE(links.appPortal(), u"https://web.test.example/appvale/?nwacid=00112233aabbccdd"_s);
    QCOMPARE(links.unitConversion(), u"https://web.test.example/net/en-us_us/CalculationTools/default.aspx/?nwacid=00112233aabbccdd"_s);
    // A product without a quantity orders 1, and the public shop is on the Chinese host.
    QCOMPARE(links.basket(Product(), true),
             u"https://web.test.example.cn/ols/addtobasket/wrap?m_1=1234567&q_1=1&ic1_1=&ic2_1=&xm_1=&nwacid=00112233aabbccdd"_s);
    // The login page is on the Chinese host; plain user and password pass through unchanged.
    QCOMPARE(links.shopLogin(u"li"_s, u"pw"_s),
             u"https://web.test.example.cn/jsl/zh_cn/FORMDS/login?l_user=li&j_password=pw&loginDirect=true"_s);
}

// Checks which document addresses PartDocuments picks from a part-info answer for a given row and
// link language.
void TestWebLinks::partDocuments_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("linkLanguage");
    QTest::addColumn<QString>("docs"); // lngid=name pairs, ";"-separated
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Both "engb" and "ENGB" entries are present, so the rows show that the upper-case one also
    // counts as an English match.
    const QString all = u"de=pdf/de.pdf;engb=pdf/engb.pdf;ENGB=pdf/engb_assembly.pdf;zhcn=pdf/zh.pdf"_s;
    // When a document in the row's own language exists, only that one is chosen.
    QTest::newRow("own language, one document") << 5 << u"de"_s << all << u"pdf/de.pdf"_s << QString();
    // For an English link language both English entries are taken, in document order.
    QTest::newRow("own language is the fallback: both in order")
        << 10 << u"engb"_s << all << u"pdf/engb.pdf"_s << u"pdf/engb_assembly.pdf"_s;
    // Without a document in the own language, the two English ones are used.
    QTest::newRow("no own document: the English ones") << 20 << u"fr"_s << all << u"pdf/engb.pdf"_s
                                                        << u"pdf/engb_assembly.pdf"_s;
    // Row 63 with zhtw falls back to the zhcn document, not to the English ones.
    QTest::newRow("Chinese rows fall back to Chinese") << 63 << u"zhtw"_s << all << u"pdf/zh.pdf"_s << QString();
    // The first match fills the first slot and each later match overwrites the second, so b is
    // lost and c remains.
    QTest::newRow("later matches replace the second")
        << 5 << u"de"_s << u"de=a.pdf;de=b.pdf;de=c.pdf"_s << u"a.pdf"_s << u"c.pdf"_s;
    // Once an own-language document is found, the English ones do not fill the empty second slot.
    QTest::newRow("own first, fallback does not fill the second")
        << 5 << u"de"_s << u"de=a.pdf;engb=b.pdf"_s << u"a.pdf"_s << QString();
    // No match leaves both slots empty.
    QTest::newRow("nothing that fits") << 5 << u"de"_s << u"fr=a.pdf"_s << QString() << QString();
}

void TestWebLinks::partDocuments()
{
    QFETCH(int, row);
    QFETCH(QString, linkLanguage);
    QFETCH(QString, docs);
    QFETCH(QString, first);
    QFETCH(QString, second);

    // Only the fields the chooser and the request address read are set.
    LinkBases bases;
    bases.languageRow = row;
    bases.siteBase = u"https://www.norix.example/"_s;
    bases.siteLocale = u"xx_xx"_s;
    bases.linkLanguage = linkLanguage;
    // The answer XML is built by hand, with each pair turned into one doc element holding its
    // language id and name.
    QString xml = u"<?xml version=\"1.0\"?><xQVR:Document xmlns:xQVR=\"urn:norix:xqvr\"><response><parts><part no=\"1\"><docs>"_s;
    for (const QString &pair : docs.split(u';')) {
        // Splitting on "=" requires that no name in the test data contains "=".
        const QStringList parts = pair.split(u'=');
        xml += u"<doc lngid=\""_s + parts[0] + u"\" name=\""_s + parts[1] + u"\"/>"_s;
    }
    xml += u"</docs></part></parts></response></xQVR:Document>"_s;

    // Chosen names are prefixed with the site base, "cat/" and the site locale.
    const QString folder = u"https://www.norix.example/cat/xx_xx/"_s;
    const PartDocuments::Documents documents = PartDocuments::choose(bases, xml);
    QCOMPARE(documents.first, first.isEmpty() ? QString() : folder + first);
    QCOMPARE(documents.second, second.isEmpty() ? QString() : folder + second);

    // Malformed XML must give an empty result, not an error.
    QVERIFY(PartDocuments::choose(bases, u"<not xml"_s).first.isEmpty());
    // The query XML is embedded without encoding, and the language is always engb whatever the
    // link language of the row.
    QCOMPARE(PartDocuments::requestAddress(bases, u"8100554"_s),
             u"https://www.norix.example/cat/xx_xx/QVR3DatPartInfo.asp?xml=<query><defaults PD=\"X\" /><parts>"
             "<part no=\"8100554\"/></parts></query>&lang=engb"_s);
}

void TestWebLinks::topFeatures_data()
{
    QTest::addColumn<QStringList>("values"); // of features 1 ... 5, names are "N1" ... "N5"
    QTest::addColumn<QStringList>("shown");  // name=value of the pairs shown, in order
    QTest::addColumn<QStringList>("pairNames"); // the five pair names after the shift
    QTest::newRow("all five") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
                              << QStringList{u"N1=a"_s, u"N2=b"_s, u"N3=c"_s, u"N4=d"_s, u"N5=e"_s}
                              << QStringList{u"N1"_s, u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s};
    // An empty first feature makes every later pair move up one place, and the last name is
    // repeated to keep five pairs.
    QTest::newRow("only the second") << QStringList{{}, u"b"_s, {}, {}, {}} << QStringList{u"N2=b"_s}
                                     << QStringList{u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"N5"_s};
    // One pass closes single gaps only: pair 2 stays empty.
    QTest::newRow("first and fourth") << QStringList{u"a"_s, {}, {}, u"d"_s, {}} << QStringList{u"N1=a"_s, u"N4=d"_s}
                                      << QStringList{u"N1"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"N5"_s};
    // With no values the same one-place shift happens and nothing is shown.
    QTest::newRow("none") << QStringList{{}, {}, {}, {}, {}} << QStringList{}
                          << QStringList{u"N2"_s, u"N3"_s, u"N4"_s, u"N5"_s, u"N5"_s};
}

void TestWebLinks::topFeatures()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, pairNames);
    // Builds the feature XML: feature k+1 is named N<k+1>, and an empty value gives an empty v
    // element.
    QString xml = u"<?xml version=\"1.0\"?><topFeatures><p no=\"1\"><n>"_s;
    for (int k = 0; k < 5; ++k)
        xml += u"<f no=\"%1\"><n>N%1</n><v>%2</v></f>"_s.arg(k + 1).arg(values[k]);
    xml += u"</n></p></topFeatures>"_s;
    const QList<TopFeatures::Pair> pairs = TopFeatures::parse(xml);
    // parse always returns exactly five pairs.
    QCOMPARE(pairs.size(), 5);
    QStringList names;
    for (const auto &pair : pairs)
        names << pair.first;
    QCOMPARE(names, pairNames);
    QStringList result;
    // shown keeps only the pairs that have a value, in their order.
    for (const auto &[name, value] : TopFeatures::shown(pairs))
        result << name + u'=' + value;
    QCOMPARE(result, shown);
    // Even broken XML yields the five pairs.
    QCOMPARE(TopFeatures::parse(u"<broken"_s).size(), 5);

    LinkBases bases;
    bases.siteBase = u"https://www.norix.example/"_s;
    bases.siteLocale = u"en-gb_gb"_s;
    // The request address is the site base, "cat/" and the site locale, and the site locale is
    // repeated as the lang parameter.
    QCOMPARE(TopFeatures::requestAddress(bases, u"8100554"_s),
             u"https://www.norix.example/cat/en-gb_gb/QVR3DatTopFeatures.asp?lang=en-gb_gb&parts=8100554"_s);
}

// QTEST_GUILESS_MAIN supplies a main that starts a QCoreApplication and runs the test object, so
// no GUI is needed.
QTEST_GUILESS_MAIN(TestWebLinks)
#include "tst_weblinks.moc"
