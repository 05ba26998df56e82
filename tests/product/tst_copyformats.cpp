// The clipboard copies of the detail view, compared whole: every separator,
// line end, colour and address shows up in the expected text, so a wrong or
// missing piece fails.
#include "product/CopyFormats.h"
#include "product/ProductDetails.h"
#include "web/LinkBases.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace CopyFormats;

using Pairs = QList<std::pair<QString, QString>>;

namespace {

// The base of every site address in the expected texts; gbBases() uses it as siteBase, so the icon
// and picture addresses the code builds start with it.
const QString kSite = u"https://www.norix.example/"_s;
const QString kIcons = kSite + u"cat/de_de/images/icons/"_s;
// Carries the same tracking id as gbBases(). kParam is appended with "&" to an address that
// already has a query, while kQuery starts a query with "?".
const QString kParam = u"&nwacid=0123456789abcdef"_s;
const QString kQuery = u"?nwacid=0123456789abcdef"_s;
const QString kCrLf = u"\r\n"_s;
// Closes the text of a full product information copy; it is 36 characters long, as
// fullInformation_ordinaryProduct checks.
const QString kDashes = u"------------------------------------"_s;
// Opens the HTML of link copies and of full information; the full copy closes it as "</Font>", and
// the comparison is literal.
const QString kFont = u"<font size=\"3\" face=\"Arial,Geneva,Helvetica,sans-serif\">"_s;
// The style of every cell in a title-and-value row.
const QString kCell =
    u"<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">"_s;
// Opens the data table of a full product information copy; "<tbody>" follows it.
const QString kDataTable =
    u"<table cellpadding=\"1\" style=\"white-space:nowrap;border-collapse:collapse;border-color:black;"
    "border-bottom:2px solid; color:#000000;font-family: Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\">"_s;
// Opens the multi-product table up to the first header row, so the header cells follow it
// directly.
const QString kMultiTable =
    u"<table role=\"presentation\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" "
    u"style=\"white-space:nowrap;"
    "border-collapse:collapse;border-color:black;border-bottom:2px solid; color:#000000;font-family: "
    "Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\"><thead><tr>"_s;
// Stands in for the address of LabelSearch in hand-made views.
const QString kSearch = u"https://search.norix.example/?q=1"_s;

QString interfaceText(int line)
{
    return u"T%1"_s.arg(line);
}

// The site search for plain text (no characters that need encoding).
QString onlineSearch(const QString &text)
{
    // Used where buildProductDetails made the view from context(), whose search text is the first
    // ID code; views built by hand link to kSearch instead.
    return kSite + u"gb/en/search/?text="_s + text +
           u"&tab=DOWNLOADS&supportPortalTab=technical_documentation"_s + kParam;
}

QString crLfs(int count)
{
    // crLfs(7) gives seven "\r\n" pairs, fourteen characters.
    return kCrLf.repeated(count);
}

// One line as a titled copy writes it, to the text and to the HTML.
QString textLine(const QString &text, const QString &url = {})
{
    // A line with an address becomes "text --> address" in the text copy.
    return url.isEmpty() ? text + kCrLf : text + u" --> "_s + url + kCrLf;
}
QString htmlLine(const QString &text, const QString &url = {}, const QString &icon = {})
{
    // In HTML the text becomes a coloured link when there is an address, the icon follows after a
    // blank, and every line ends with "<br>".
    const QString iconPart = icon.isEmpty() ? QString() : u" <img src=\""_s + kIcons + icon + u"\">"_s;
    if (url.isEmpty())
        return text + iconPart + u"<br>"_s;
    return u"<a style=\"color: #0091DC;\" href=\""_s + url + u"\">"_s + text + u"</a>"_s + iconPart +
           u"<br>"_s;
}

QString tableLineHtml(const QString &title, const QString &value)
{
    // One row of a data table: the title cell, then the value cell.
    return u"<tr>"_s + kCell + title + u"</td>"_s + kCell + value + u"</td></tr>"_s;
}

// The product header for a first line (linked or not), the code lines (all
// linked to the search) and the part number.
struct Header
{
    // The text form and the HTML form of the same header, built side by side.
    QString text;
    QString html;
};
// For example, first "Round cylinder" with no address, codes {"DSNU-25-PPV-A"}, search S and part
// number "1234" give the text "Round cylinder\r\n\r\nDSNU-25-PPV-A --> S\r\n1234\r\n\r\n". The
// HTML puts the code lines and the part number in bold, with the star icon after the part number
// when star is set.
Header expectedHeader(const QString &first, const QString &firstUrl, const QStringList &codes,
                      const QString &search, const QString &partNo, bool star)
{
    Header h;
    h.text = textLine(first, firstUrl) + kCrLf;
    h.html = htmlLine(first, firstUrl) + u"<b>"_s;
    for (const QString &code : codes) {
        h.text += textLine(code, search);
        h.html += htmlLine(code, search);
    }
    h.text += textLine(partNo) + kCrLf;
    h.html += htmlLine(partNo, {}, star ? u"icon_seg_s_blue.png"_s : QString()) + u"</b><br>"_s;
    return h;
}

// Fixed bases, so every address in the copies is predictable; trackingId matches kParam and
// kQuery.
LinkBases gbBases()
{
    LinkBases b;
    b.languageRow = 2;
    b.newShopLive = true;
    b.siteScheme = u"https"_s;
    b.siteBase = kSite;
    b.siteLocale = u"en-gb_gb"_s;
    b.countryLanguage = u"gb/en"_s;
    b.catalogueLocale = u"en_gb"_s;
    b.linkLanguage = u"engb"_s;
    b.documentLanguage = u"en"_s;
    b.salesCountryCode = u"GBEN"_s;
    b.trackingId = u"0123456789abcdef"_s;
    b.trackingParam = kParam;
    b.trackingQuery = kQuery;
    b.guestUser = u"Zododevuv"_s;
    b.archiveBase = u"https://files.norix.example/Public/"_s;
    b.eplanPartBase = u"https://eplan.norix.example/portal/auto/part/NRX."_s;
    b.internalAppBase = u"https://apps.norix.example/eap/"_s;
    return b;
}

// The smallest record the copies need. Its packing unit "1" differs from the "10" in source(), so
// a "10" in a copy shows that it came from the source.
ProductRecord cylinder()
{
    ProductRecord r;
    r.partNo = u"1234"_s;
    r.typeCode = u"DSNU-25-PPV-A"_s;
    r.description = u"Round cylinder"_s;
    r.packingUnit = u"1"_s;
    return r;
}

// A view filled by hand: only what the copies read.
ProductDetails handView(const QString &kind = {})
{
    ProductDetails view;
    view.hasProduct = true;
    view.kind = kind;
    view.partNo = u"1234"_s;
    view.typeCode = u"DSNU-25-PPV-A"_s;
    view.labelPartNo = u"1234"_s;
    view.labelTypeCode = u"DSNU-25-PPV-A"_s;
    view.labelDescription = u"Round cylinder"_s;
    view.links.insert(u"LabelSearch"_s, kSearch);
    return view;
}

// The same five pairs feed the five quick-data-sheet entries and their combined copy.
Pairs fiveFeatures()
{
    return {{u"Stroke"_s, u"25 mm"_s},
            {u"Piston diameter"_s, u"25 mm"_s},
            {u"Cushioning"_s, u"P: elastic"_s},
            {u"Mounting"_s, u"Thread"_s},
            {u"Pressure"_s, u"1 - 10 bar"_s}};
}

// A column that counts as loaded; columns made without this helper keep loaded false.
AddInfoColumn loadedColumn(const QString &title)
{
    AddInfoColumn column;
    column.loaded = true;
    column.title = title;
    return column;
}

ExportChoices nothingChecked()
{
    // Clears every item first, because a default ExportChoices already has some items checked, as
    // exportChoices_settingsAndDefaults shows.
    ExportChoices choices;
    choices.items.fill(false);
    return choices;
}

ExportChoices checked(const QList<int> &items)
{
    // Starts from nothing checked and then checks the listed items, each used as an index into
    // items.
    ExportChoices choices = nothingChecked();
    for (const int item : items)
        choices.items[size_t(item)] = true;
    return choices;
}

struct Cell
{
    // attributes is the raw text between "<td" and ">", leading blank included; content is the
    // inner text of the cell.
    QString attributes;
    QString content;
};
// The cells of every body row of a table copy.
QList<QList<Cell>> bodyCells(const QByteArray &html)
{
    const QString text = QString::fromUtf8(html);
    const qsizetype from = text.indexOf(u"<tbody>"_s);
    const qsizetype to = text.indexOf(u"</tbody>"_s);
    if (from < 0 || to < from)
        return {};
    const QString body = text.mid(from, to - from);
    static const QRegularExpression row(u"<tr>(.*?)</tr>"_s);
    static const QRegularExpression cell(u"<td([^>]*)>(.*?)</td>"_s);
    QList<QList<Cell>> rows;
    for (auto r = row.globalMatch(body); r.hasNext();) {
        QList<Cell> cells;
        const QString inner = r.next().captured(1);
        for (auto c = cell.globalMatch(inner); c.hasNext();) {
            const auto m = c.next();
            cells.append({m.captured(1), m.captured(2)});
        }
        rows.append(cells);
    }
    return rows;
}

} // namespace

// Tests the copy functions directly, without a window. Views come either from buildProductDetails
// with context() or are filled by hand, and each test compares whole strings or byte arrays
// against expectations built from the constants above.
class TestCopyFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void plainText_entries_data();
    void plainText_entries();
    void plainTextEntries_areTheMenuEntries();
    void codeColumn_longerTextWins_data();
    void codeColumn_longerTextWins();
    void cleanedCodes_data();
    void cleanedCodes();
    void description_fieldsSplitAtBar_data();
    void description_fieldsSplitAtBar();
    void sap_sevenLinesOf120PerIdCode_data();
    void sap_sevenLinesOf120PerIdCode();
    void addInfoAndAlternatives_data();
    void addInfoAndAlternatives();

    void htmlClipboardFormat_emptyFragmentGivesNothing();
    void htmlClipboardFormat_offsets_data();
    void htmlClipboardFormat_offsets();
    void htmlClipboardFormat_wholeBytes();

    void addLine_data();
    void addLine();
    void prepareTableLine();
    void addLinkRow_data();
    void addLinkRow();

    void productHeader_data();
    void productHeader();
    void linkCopy_data();
    void linkCopy();

    void fullInformation_ordinaryProduct_data();
    void fullInformation_ordinaryProduct();
    void fullInformation_variableLengthFillsInLength();
    void fullInformation_notForUserOrDiscontinued_data();
    void fullInformation_notForUserOrDiscontinued();
    void fullInformation_dataRows_data();
    void fullInformation_dataRows();
    void fullInformation_linkRows_data();
    void fullInformation_linkRows();

    void productTable_numbersMarksAndLegend();
    void productTable_legendOnlyForCodesThatOccur();
    void productTable_colourCode_data();
    void productTable_colourCode();
    void productTable_unreleasedAddInfoOnlyInFirstTenRows();

    void exportChoices_settingsAndDefaults_data();
    void exportChoices_settingsAndDefaults();
    void exportChoices_addInfoColumns();

    void mailSubject_data();
    void mailSubject();

private:
    // The first ID code "DSNU-25" is shorter than the type code, so codeColumn picks the label as
    // the code; its first two characters also match the type code's.
    DetailContext context() const;
    // The source keeps a pointer to the view, so the view has to outlive it; every test keeps its
    // view in a local variable for that reason.
    CopySource source(const ProductDetails &view) const;

    // A member, so the pointers that context() and source() hand out stay valid throughout each
    // test.
    LinkBases m_bases;
};

void TestCopyFormats::initTestCase()
{
    m_bases = gbBases();
}

DetailContext TestCopyFormats::context() const
{
    DetailContext c;
    c.bases = &m_bases;
    c.text = interfaceText;
    c.editId1 = u"DSNU-25"_s;
    return c;
}

CopySource TestCopyFormats::source(const ProductDetails &view) const
{
    CopySource s;
    s.view = &view;
    s.editId1 = u"DSNU-25"_s;
    s.text = interfaceText;
    s.bases = &m_bases;
    s.packingUnit = u"10"_s;
    return s;
}

// ---------------------------------------------------------------------------
// Plain-text copies

void TestCopyFormats::plainText_entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("secondLine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("own");

    // EditID1 is shorter than the type code label, so "the code" is the label
    // and differs from EditID1.
    const QString p = u"1234"_s, i1 = u"DSNU-25"_s, i2 = u"K2-S"_s, code = u"DSNU-25-PPV-A"_s,
                  d = u"Round cylinder"_s, pu = u"10"_s;
    // The fields of a multi-field copy are joined by tabs.
    const auto tabs = [](const QStringList &fields) { return fields.join(u'\t'); };
    // Gives each entry two rows, one with the second ID code shown and one with it hidden, each
    // with its own expected text and own flag.
    const auto both = [](const char *entry, const QString &withTwo, bool ownWithTwo, const QString &withOne,
                         bool ownWithOne) {
        QTest::addRow("%s, EditID2 shown", entry)
            << QString::fromLatin1(entry) << true << withTwo << ownWithTwo;
        QTest::addRow("%s, EditID2 hidden", entry)
            << QString::fromLatin1(entry) << false << withOne << ownWithOne;
    };

    // With the second ID code shown, the two ID codes take the place of the single code; with it
    // hidden, the code column applies.
    both("CopyPartNoToClipboard", p, true, p, true);
    both("CopyPartNoandTypeToClipboard", tabs({p, i1, i2}), true, tabs({p, code}), true);
    // When both ID codes are followed by the description the copy is not own; with the single code
    // it is.
    both("CopyPartNoandTypeAndRestToClipboard", tabs({p, i1, i2, d}), false, tabs({p, code, d}), true);
    both("CopyPartNoAndTypeAndRestAndPUToClipboard", tabs({p, i1, i2, d, pu}), false, tabs({p, code, d, pu}),
         true);
    both("CopyTypeCodeToClipboard", tabs({i1, i2}), true, code, true);
    both("CopyTypeAndPartNoToClipboard", tabs({i1, i2, p}), true, tabs({code, p}), true);
    both("CopyTypeAndPartNoAndRestToClipboard", tabs({i1, i2, p, d}), false, tabs({code, p, d}), true);
    both("CopyDescrAndPartNoAndTypeToClipboard", tabs({d, p, i1, i2}), false, tabs({d, p, code}), true);
    both("CopyDescrAndTypeAndPartNoToClipboard", tabs({d, i1, i2, p}), false, tabs({d, code, p}), true);
    // The short code comes from the label in both cases: "DSNU-25-PPV-A" gives "DSNU25PPVA".
    both("CopyTypeCodeShortToClipboard", u"DSNU25PPVA"_s, true, u"DSNU25PPVA"_s, true);
    for (const char *entry : {"CopyDescriptionToClipboard", "CopySMC2", "CopySMC3", "CopySMC4", "CopySMC5"})
        both(entry, d, true, d, true);
    both("ID1CopyCode", tabs({i1, i2}), true, i1, true);
    both("CopyID1MatchCode", tabs({u"DSNU25"_s, u"K2S"_s}), true, u"DSNU25"_s, true);
    // Seven lines per ID code. "DSNU-25" fills the first line and six empty lines follow, so one
    // code ends in six "\r\n", and with two codes there are seven between them.
    both("CopyIDforSAP", i1 + crLfs(7) + i2 + crLfs(6), true, i1 + crLfs(6), true);

    // An add-info copy is the column title, a blank and the record's value, as plainText_entries
    // fills them in.
    both("MenuItemCopyAddInfo", u"Col1 v1"_s, true, u"Col1 v1"_s, true);
    for (int n = 2; n <= 9; ++n) {
        const QByteArray entry = "MenuItemCopyAddInfo" + QByteArray::number(n);
        const QString caption = u"Col%1 v%1"_s.arg(n);
        both(entry.constData(), caption, true, caption, true);
    }

    const Pairs features = fiveFeatures();
    QString all;
    for (int n = 1; n <= 5; ++n) {
        // Each quick-data-sheet line is "name : value"; the combined copy ends every line with
        // "\r\n", the last one included.
        const QString line = features[n - 1].first + u" : "_s + features[n - 1].second;
        all += line + kCrLf;
        const QByteArray entry = "CopyQuickDataSheet" + QByteArray::number(n);
        both(entry.constData(), line, true, line, true);
    }
    both("CopyQuickDataSheetAll", all, true, all, true);
}

void TestCopyFormats::plainText_entries()
{
    QFETCH(QString, entry);
    QFETCH(bool, secondLine);
    QFETCH(QString, text);
    QFETCH(bool, own);

    ProductRecord record = cylinder();
    DetailContext c = context();
    // Loads and titles all nine columns, so every add-info entry has both a title and a value.
    for (size_t i = 0; i < 9; ++i) {
        c.addInfo[i].loaded = true;
        c.addInfo[i].title = u"Col%1"_s.arg(i + 1);
        record.addInfo[i] = u"v%1"_s.arg(i + 1);
    }
    // Built through buildProductDetails, so the copies read what the detail view would show.
    const ProductDetails view = buildProductDetails(&record, c);
    CopySource s = source(view);
    s.editId2 = u"K2-S"_s;
    s.editId2Visible = secondLine;
    s.features = fiveFeatures();

    // nullopt would mean the entry is not a plain-text copy.
    const std::optional<PlainCopy> copy = plainText(entry, s);
    QVERIFY(copy);
    QCOMPARE(copy->text, text);
    QCOMPARE(copy->own, own);
}

void TestCopyFormats::plainTextEntries_areTheMenuEntries()
{
    QStringList expected = {u"CopyPartNoToClipboard"_s,
                            u"CopyPartNoandTypeToClipboard"_s,
                            u"CopyPartNoandTypeAndRestToClipboard"_s,
                            u"CopyPartNoAndTypeAndRestAndPUToClipboard"_s,
                            u"CopyTypeCodeToClipboard"_s,
                            u"CopyTypeAndPartNoToClipboard"_s,
                            u"CopyTypeAndPartNoAndRestToClipboard"_s,
                            u"CopyDescrAndPartNoAndTypeToClipboard"_s,
                            u"CopyDescrAndTypeAndPartNoToClipboard"_s,
                            u"CopyTypeCodeShortToClipboard"_s,
                            u"CopyDescriptionToClipboard"_s,
                            u"CopySMC2"_s,
                            u"CopySMC3"_s,
                            u"CopySMC4"_s,
                            u"CopySMC5"_s,
                            u"ID1CopyCode"_s,
                            u"CopyID1MatchCode"_s,
                            u"CopyIDforSAP"_s,
                            u"MenuItemCopyAddInfo"_s};
    for (int n = 2; n <= 9; ++n)
        expected << u"MenuItemCopyAddInfo%1"_s.arg(n);
    for (int n = 1; n <= 5; ++n)
        expected << u"CopyQuickDataSheet%1"_s.arg(n);
    expected << u"CopyQuickDataSheetAll"_s;
    // Both lists are sorted, so only the set counts and not the order plainTextEntries gives: 19
    // named entries, 8 more add-info columns and 6 quick-data-sheet entries.
    QStringList entries = plainTextEntries();
    entries.sort();
    expected.sort();
    QCOMPARE(entries, expected);

    // Entries that are no plain-text copy give nothing.
    const ProductDetails view = handView();
    // An entry outside the list gives no copy.
    QVERIFY(!plainText(u"BtnCopyAll"_s, source(view)));
}

void TestCopyFormats::codeColumn_longerTextWins_data()
{
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("code");

    // The longer of the first ID code and the label becomes the code; equal lengths and an empty
    // ID code go to the label.
    QTest::newRow("shorter ID code") << u"KLBC-32"_s << u"KLBC-32-50-PQVA-N3"_s << u"KLBC-32-50-PQVA-N3"_s;
    QTest::newRow("longer ID code") << u"KLBC-32-50-PQVA-N3-K8"_s << u"KLBC-32-50-PQVA-N3"_s
                                    << u"KLBC-32-50-PQVA-N3-K8"_s;
    QTest::newRow("equal length goes to the label") << u"KLBC-32-99"_s << u"KLBC-32-50"_s << u"KLBC-32-50"_s;
    QTest::newRow("empty ID code") << QString() << u"KLBC-32"_s << u"KLBC-32"_s;
}

void TestCopyFormats::codeColumn_longerTextWins()
{
    QFETCH(QString, editId1);
    QFETCH(QString, label);
    QFETCH(QString, code);

    // Checked directly and through the two menu entries that use it.
    QCOMPARE(codeColumn(editId1, label), code);

    ProductDetails view = handView();
    view.labelTypeCode = label;
    CopySource s = source(view);
    s.editId1 = editId1;
    QCOMPARE(plainText(u"CopyTypeCodeToClipboard"_s, s)->text, code);
    QCOMPARE(plainText(u"CopyPartNoandTypeToClipboard"_s, s)->text, u"1234\t"_s + code);
}

void TestCopyFormats::cleanedCodes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<QString>("editId2");
    QTest::addColumn<bool>("secondLine");
    QTest::addColumn<QString>("text");

    // "A+B-C/D E.F,G_H*I" loses "+", "-", "/", the blank, "." and ",", but keeps "_" and "*",
    // giving "ABCDEFG_H*I"; the label plays no part.
    QTest::newRow("match code drops + - / blank . ,")
        << u"CopyID1MatchCode"_s << u"X"_s << u"A+B-C/D E.F,G_H*I"_s << QString() << false
        << u"ABCDEFG_H*I"_s;
    // Both ID codes are cleaned and joined by a tab: "1,5 + 2.0" becomes "1520".
    QTest::newRow("match codes of both ID codes")
        << u"CopyID1MatchCode"_s << u"X"_s << u"QS-8/6"_s << u"1,5 + 2.0"_s << true << u"QS86\t1520"_s;
    // The short code comes from the label and keeps "+" and ",": "VZ-8/6 A.1+B,C" becomes
    // "VZ86A1+B,C".
    QTest::newRow("short type code drops - / blank . only")
        << u"CopyTypeCodeShortToClipboard"_s << u"VZ-8/6 A.1+B,C"_s << u"ABC"_s << QString() << false
        << u"VZ86A1+B,C"_s;
}

void TestCopyFormats::cleanedCodes()
{
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QFETCH(QString, editId1);
    QFETCH(QString, editId2);
    QFETCH(bool, secondLine);
    QFETCH(QString, text);

    ProductDetails view = handView();
    view.labelTypeCode = label;
    CopySource s = source(view);
    s.editId1 = editId1;
    s.editId2 = editId2;
    s.editId2Visible = secondLine;
    const std::optional<PlainCopy> copy = plainText(entry, s);
    QVERIFY(copy);
    QCOMPARE(copy->text, text);
    // Every cleaned code comes back with own set.
    QVERIFY(copy->own);
}

void TestCopyFormats::description_fieldsSplitAtBar_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");

    const QString whole = u"Round cylinder, double-acting"_s;
    const QStringList entries = {u"CopyDescriptionToClipboard"_s, u"CopySMC2"_s, u"CopySMC3"_s, u"CopySMC4"_s,
                                 u"CopySMC5"_s};
    const QStringList fields = {u"a"_s, u"b"_s, u"c"_s, QString(), QString()};
    // Without a bar every entry copies the whole description. With "a|b|c", entry n copies field
    // n, so the fourth and fifth entries find no field and copy an empty text.
    for (int n = 1; n <= 5; ++n) {
        const QString &entry = entries[n - 1];
        QTest::addRow("%s, no bar", qPrintable(entry)) << whole << entry << n << whole;
        QTest::addRow("%s, a|b|c", qPrintable(entry)) << u"a|b|c"_s << entry << n << fields[n - 1];
    }
}

void TestCopyFormats::description_fieldsSplitAtBar()
{
    QFETCH(QString, description);
    QFETCH(QString, entry);
    QFETCH(int, field);
    QFETCH(QString, text);

    ProductDetails view = handView();
    view.labelDescription = description;
    const CopySource s = source(view);
    // The menu entries carry the field as their tag.
    const std::optional<PlainCopy> tagged = plainText(entry, s, field);
    QVERIFY(tagged);
    QCOMPARE(tagged->text, text);
    QVERIFY(tagged->own);
    // Without a tag, the entry name has to select the same field.
    const std::optional<PlainCopy> byName = plainText(entry, s);
    QVERIFY(byName);
    QCOMPARE(byName->text, text);
}

void TestCopyFormats::sap_sevenLinesOf120PerIdCode_data()
{
    QTest::addColumn<bool>("secondLine");
    QTest::addColumn<QList<int>>("lengths");

    // 250 characters split into pieces of 120, 120 and 10 followed by four empty lines. A second
    // code of 125 characters gives 120 and 5 followed by five empty lines, 14 lines in all.
    QTest::newRow("EditID1 only") << false << QList<int>{120, 120, 10, 0, 0, 0, 0};
    QTest::newRow("EditID2 shown") << true << QList<int>{120, 120, 10, 0, 0, 0, 0, 120, 5, 0, 0, 0, 0, 0};
}

void TestCopyFormats::sap_sevenLinesOf120PerIdCode()
{
    QFETCH(bool, secondLine);
    QFETCH(QList<int>, lengths);

    // Every position distinct, so a piece cut at the wrong place shows.
    QString id1;
    for (int i = 0; i < 250; ++i)
        id1 += QChar(u'A' + i % 26);
    // Positions 120 and 240 carry marks, so the second and third pieces have to start with them.
    id1[120] = u'#';
    id1[240] = u'$';
    const QString id2 = QString(120, u'y') + QString(5, u'z');

    const ProductDetails view = handView();
    CopySource s = source(view);
    s.editId1 = id1;
    s.editId2 = id2;
    s.editId2Visible = secondLine;
    const std::optional<PlainCopy> copy = plainText(u"CopyIDforSAP"_s, s);
    QVERIFY(copy);
    QVERIFY(copy->own);

    // Splitting at "\r\n" yields one piece per line, empty lines included, so the counts above
    // include the trailing empty lines.
    const QStringList lines = copy->text.split(kCrLf);
    QCOMPARE(lines.size(), lengths.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i].size(), lengths[i]);
    QCOMPARE(lines[0], id1.left(120));
    QCOMPARE(lines[1], id1.mid(120, 120));
    QCOMPARE(lines[2], id1.mid(240));
    if (secondLine) {
        // The second code's pieces start at index 7, after the first code's seven lines.
        QCOMPARE(lines[7], id2.left(120));
        QCOMPARE(lines[8], id2.mid(120));
    }
}

void TestCopyFormats::addInfoAndAlternatives_data()
{
    QTest::addColumn<bool>("alternatives");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("own");

    // With holdsAlternatives, the fourth column holds part-number and type-code pairs separated by
    // ";". Its own entry copies the first type code instead of the whole value, and own is false
    // for type codes.
    QTest::newRow("fourth column, first alternative's type code")
        << true << u"MenuItemCopyAddInfo4"_s << u"TYPE-A"_s << false;
    QTest::newRow("second alternative's type code")
        << true << u"MenuItemCopyAlternative2"_s << u"TYPE-B"_s << false;
    // The part-number entries pick the part numbers out of the pairs, with own set.
    QTest::newRow("first alternative's part number")
        << true << u"MenuItemCopyPNAlternative1"_s << u"111"_s << true;
    QTest::newRow("second alternative's part number")
        << true << u"MenuItemCopyPNAlternative2"_s << u"222"_s << true;
    QTest::newRow("first column beside alternatives")
        << true << u"MenuItemCopyAddInfo"_s << u"Stock 12"_s << true;
    // Without the flag, the fourth column is copied like any other: title, blank, raw value.
    QTest::newRow("fourth column without alternatives")
        << false << u"MenuItemCopyAddInfo4"_s << u"Alternative 111;TYPE-A;222;TYPE-B"_s << true;
}

void TestCopyFormats::addInfoAndAlternatives()
{
    QFETCH(bool, alternatives);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(bool, own);

    ProductRecord record = cylinder();
    record.addInfo[0] = u"12"_s;
    record.addInfo[3] = u"111;TYPE-A;222;TYPE-B"_s;
    DetailContext c = context();
    c.addInfo[0].loaded = true;
    c.addInfo[0].title = u"Stock"_s;
    c.addInfo[3].loaded = true;
    c.addInfo[3].title = u"Alternative"_s;
    // Only the fourth column is marked as holding alternatives.
    c.addInfo[3].holdsAlternatives = alternatives;
    const ProductDetails view = buildProductDetails(&record, c);

    const std::optional<PlainCopy> copy = plainText(entry, source(view));
    QVERIFY(copy);
    QCOMPARE(copy->text, text);
    QCOMPARE(copy->own, own);
}

// ---------------------------------------------------------------------------
// HTML Format

void TestCopyFormats::htmlClipboardFormat_emptyFragmentGivesNothing()
{
    // An empty fragment gives no header either.
    QVERIFY(htmlClipboardFormat(QByteArray()).isEmpty());
}

void TestCopyFormats::htmlClipboardFormat_offsets_data()
{
    QTest::addColumn<QByteArray>("fragment");
    QTest::addColumn<QByteArray>("endHtml");
    QTest::addColumn<QByteArray>("endFragment");

    // The header is 105 bytes and the opening tags 45, so the fragment starts at 150. EndFragment
    // adds the fragment's bytes and EndHTML adds the 32 bytes of the closing tags: for 1000 bytes
    // that makes 1150 and 1182.
    QTest::newRow("1000 bytes") << QByteArray(1000, 'x') << QByteArray("0000001182")
                                << QByteArray("0000001150");
    QTest::newRow("one byte") << QByteArray("x") << QByteArray("0000000183") << QByteArray("0000000151");
    // Offsets count bytes, not characters.
    QTest::newRow("UTF-8") << u"Ä€"_s.toUtf8() << QByteArray("0000000187") << QByteArray("0000000155");
}

void TestCopyFormats::htmlClipboardFormat_offsets()
{
    QFETCH(QByteArray, fragment);
    QFETCH(QByteArray, endHtml);
    QFETCH(QByteArray, endFragment);

    const QByteArray bytes = htmlClipboardFormat(fragment);
    const QByteArray header = "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:" + endHtml +
                              "\r\nStartFragment:0000000150\r\nEndFragment:" + endFragment + "\r\n";
    // Ten-digit, zero-padded numbers keep the header at 105 bytes whatever the offsets: 13 + 22 +
    // 20 + 26 + 24.
    QCOMPARE(header.size(), 105);
    QCOMPARE(bytes.left(105), header);

    // The numbers point where they say.
    const qsizetype start = 150;
    const qsizetype end = endFragment.toLongLong();
    QCOMPARE(bytes.mid(105, 45), QByteArray("<html><head></head><body><!--StartFragment-->"));
    QCOMPARE(bytes.mid(start, end - start), fragment);
    // The closing tags are followed by a zero byte, which is why the total size is EndHTML plus
    // one.
    QCOMPARE(bytes.mid(end), QByteArray("<!--EndFragment--></body></html>", 32) + '\0');
    QCOMPARE(bytes.size(), endHtml.toLongLong() + 1);
}

void TestCopyFormats::htmlClipboardFormat_wholeBytes()
{
    // The eight bytes of "<b>x</b>" end the fragment at 158 and the page at 190.
    const QByteArray expected(
        "Version:0.9\r\n"
        "StartHTML:0000000105\r\n"
        "EndHTML:0000000190\r\n"
        "StartFragment:0000000150\r\n"
        "EndFragment:0000000158\r\n"
        "<html><head></head><body><!--StartFragment--><b>x</b><!--EndFragment--></body></html>",
        190);
    QCOMPARE(htmlClipboardFormat("<b>x</b>"), expected + '\0');
}

// ---------------------------------------------------------------------------
// Buffers

void TestCopyFormats::addLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    // The ampersands in the address stay as they are in the HTML.
    const QString url = u"https://x.example/a?b=1&c=2"_s;
    QTest::newRow("plain") << u"Part"_s << QString() << QString() << u"Part\r\n"_s << u"Part<br>"_s;
    QTest::newRow("empty") << QString() << QString() << QString() << u"\r\n"_s << u"<br>"_s;
    QTest::newRow("link") << u"Data sheet"_s << url << QString() << u"Data sheet --> "_s + url + kCrLf
                          << u"<a style=\"color: #0091DC;\" href=\""_s + url + u"\">Data sheet</a><br>"_s;
    QTest::newRow("icon")
        << u"1234"_s << QString() << u"icon_seg_s_blue.png"_s << u"1234\r\n"_s
        << u"1234 <img src=\"https://www.norix.example/cat/de_de/images/icons/icon_seg_s_blue.png\"><br>"_s;
    // Non-ASCII text reaches the HTML as UTF-8, as the comparison below expects.
    QTest::newRow("link and icon")
        << u"Ventil Ä"_s << url << u"icon_doc.gif"_s << u"Ventil Ä --> "_s + url + kCrLf
        << u"<a style=\"color: #0091DC;\" href=\""_s + url +
               u"\">Ventil Ä</a> <img src=\"https://www.norix.example/cat/de_de/images/icons/icon_doc.gif\"><br>"_s;
}

void TestCopyFormats::addLine()
{
    QFETCH(QString, line);
    QFETCH(QString, url);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(QString, html);

    Buffers b;
    b.siteBase = kSite;
    // Both buffers start with content, so the check shows that addLine appends rather than
    // replaces.
    b.text = u"before\r\n"_s;
    b.html = "<p>";
    b.addLine(line, url, icon);
    QCOMPARE(b.text, u"before\r\n"_s + text);
    QCOMPARE(b.html, "<p>" + html.toUtf8());
}

void TestCopyFormats::prepareTableLine()
{
    Buffers b;
    b.siteBase = kSite;
    // Each call appends one row: "title : value\r\n" to the text and a two-cell row to the HTML.
    b.prepareTableLine(u"Part no."_s, u"1234"_s);
    b.prepareTableLine(u"Größe"_s, u"25"_s);
    QCOMPARE(b.text, u"Part no. : 1234\r\nGröße : 25\r\n"_s);
    const QString cell =
        u"<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">"_s;
    QCOMPARE(b.html, (u"<tr>"_s + cell + u"Part no.</td>"_s + cell + u"1234</td></tr>"_s + u"<tr>"_s + cell +
                      u"Größe</td>"_s + cell + u"25</td></tr>"_s)
                         .toUtf8());
}

void TestCopyFormats::addLinkRow_data()
{
    QTest::addColumn<bool>("otrs");
    QTest::addColumn<QString>("html");

    const QString url = u"https://docs.example/1234?a=1&b=2"_s;
    // The mail layout puts the linked icon in a cell of its own, before the titled link.
    QTest::newRow("icon and link")
        << false
        << u"<tr><td><a href=\""_s + url + u"\" target=\"_blank\"><img src=\""_s + kIcons +
               u"icon_doc.gif\"/></a></td><td><a style=\"color: #0091DC;\" href=\""_s + url +
               u"\">Documentation</a></td></tr>"_s;
    // The ticket layout uses one bordered cell with the link and no icon.
    QTest::newRow("ticket layout")
        << true
        << u"<tr><td style=\"border: currentColor\"><a style=\"color: #0091DC;\" href=\""_s + url +
               u"\">Documentation</a></td></tr>"_s;
}

void TestCopyFormats::addLinkRow()
{
    QFETCH(bool, otrs);
    QFETCH(QString, html);

    Buffers b;
    b.siteBase = kSite;
    b.addLinkRow(u"icon_doc.gif"_s, u"Documentation"_s, u"https://docs.example/1234?a=1&b=2"_s, otrs);
    QCOMPARE(b.html, html.toUtf8());
    // The text line is the same in both layouts.
    QCOMPARE(b.text, u"Documentation --> https://docs.example/1234?a=1&b=2\r\n"_s);
    // Icon addresses sit in the icon folder under siteBase, the same folder as kIcons.
    QCOMPARE(b.iconAddress(u"icon_cad.gif"_s),
             u"https://www.norix.example/cat/de_de/images/icons/icon_cad.gif"_s);
}

// ---------------------------------------------------------------------------
// Product header and link copies

void TestCopyFormats::productHeader_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<QString>("editId2");
    QTest::addColumn<bool>("secondLine");
    QTest::addColumn<QString>("editX");
    QTest::addColumn<QString>("partNoLabel");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<QString>("typeCodeLabel");
    QTest::addColumn<bool>("star");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstUrl");
    QTest::addColumn<QStringList>("codes");

    const QString label = u"DSNU-25-PPV-A"_s;
    const QString withLabel = u"Round cylinder DSNU-25-PPV-A"_s;
    const QString description = u"Round cylinder"_s;

    // An empty first ID code makes the first line the description plus the type code, linked to
    // the search.
    QTest::newRow("empty ID code: description and type code, linked")
        << u""_s << QString() << QString() << false << QString() << u"1234"_s << label << label << false
        << withLabel << kSearch << QStringList{label};
    // A first ID code whose first two characters differ from the type code's gives the same first
    // line, without a link.
    QTest::newRow("other first two characters: not linked")
        << u""_s << u"VZ-8"_s << QString() << false << QString() << u"1234"_s << label << label << false
        << withLabel << QString() << QStringList{label};
    // "DX" against "DS": one differing character is enough.
    QTest::newRow("one character differs in the first two")
        << u""_s << u"DX"_s << QString() << false << QString() << u"1234"_s << label << label << false
        << withLabel << QString() << QStringList{label};
    // When the first two characters are equal, the description stands alone on the first line.
    QTest::newRow("same first two characters: description alone")
        << u""_s << u"DSNU-25"_s << QString() << false << QString() << u"1234"_s << label << label << false
        << description << QString() << QStringList{label};
    // The code line loses its white space: "DSNU 25 PPV A" becomes "DSNU25PPVA".
    QTest::newRow("white space removed from the type code")
        << u""_s << u"DS"_s << QString() << false << QString() << u"1234"_s << u"DSNU 25 PPV A"_s
        << u"DSNU 25 PPV A"_s << false << description << QString() << QStringList{u"DSNU25PPVA"_s};
    // The star adds the icon after the part number.
    QTest::newRow("core-range star") << u""_s << u"DSNU-25"_s << QString() << false << QString() << u"1234"_s
                                     << label << label << true << description << QString()
                                     << QStringList{label};
    // Variable length: the type code with the length, as it is, blanks and all.
    for (const char *kind : {"X", "L", "R"}) {
        // The variable-length kinds X, L and R take the label as it is, and the first ID code is
        // not used for the code line.
        QTest::addRow("variable length %s", kind)
            << QString::fromLatin1(kind) << u"VZ 25-80"_s << QString() << false << u"80"_s << u"1234"_s
            << u"VZ 25-"_s << u"VZ 25-80"_s << false << description << QString()
            << QStringList{u"VZ 25-80"_s};
    }
    // A configurable product whose first ID code is the part number gets the description and type
    // code as its first line. Code lines follow for that ID code and for the second one, the
    // second without blanks.
    QTest::newRow("configurable, ID code is the part number, second ID code")
        << u"F"_s << u"564212"_s << u"K2 S"_s << true << QString() << u"564212"_s << u"DFPD-10-RP"_s
        << u"DFPD-10-RP"_s << false << u"Round cylinder DFPD-10-RP"_s << QString()
        << QStringList{u"564212"_s, u"K2S"_s};
    // Otherwise the label without blanks becomes the code line, "DFPD-10-RP 90" giving
    // "DFPD-10-RP90", and the description stands alone on the first line.
    QTest::newRow("configurable, type code label, empty second ID code")
        << u"F"_s << u"DFPD-10-RP-90"_s << QString() << true << QString() << u"564212"_s << u"DFPD-10-RP"_s
        << u"DFPD-10-RP 90"_s << false << description << QString() << QStringList{u"DFPD-10-RP90"_s};
    // With the second ID code hidden, a single code line follows, taken from the label.
    QTest::newRow("configurable, second ID code hidden")
        << u"F"_s << u"DFPD-10-RP-90"_s << u"K2"_s << false << QString() << u"564212"_s << u"DFPD-10-RP"_s
        << u"DFPD-10-RP-90"_s << false << description << QString() << QStringList{u"DFPD-10-RP-90"_s};
}

void TestCopyFormats::productHeader()
{
    QFETCH(QString, kind);
    QFETCH(QString, editId1);
    QFETCH(QString, editId2);
    QFETCH(bool, secondLine);
    QFETCH(QString, editX);
    QFETCH(QString, partNoLabel);
    QFETCH(QString, typeCode);
    QFETCH(QString, typeCodeLabel);
    QFETCH(bool, star);
    QFETCH(QString, first);
    QFETCH(QString, firstUrl);
    QFETCH(QStringList, codes);

    ProductDetails view = handView(kind);
    view.partNo = partNoLabel;
    view.labelPartNo = partNoLabel;
    view.typeCode = typeCode;
    view.labelTypeCode = typeCodeLabel;
    // The visible flag of LabelStar decides whether the star icon appears.
    view.visible.insert(u"LabelStar"_s, star);
    CopySource s = source(view);
    s.editId1 = editId1;
    s.editId2 = editId2;
    s.editId2Visible = secondLine;
    s.editX = editX;

    Buffers b;
    b.siteBase = kSite;
    CopyFormats::productHeader(b, s);
    const Header expected = expectedHeader(first, firstUrl, codes, kSearch, partNoLabel, star);
    QCOMPARE(b.text, expected.text);
    QCOMPARE(b.html, expected.html.toUtf8());
}

void TestCopyFormats::linkCopy_data()
{
    QTest::addColumn<bool>("withHeader");

    QTest::newRow("link alone") << false;
    QTest::newRow("after the product header") << true;
}

void TestCopyFormats::linkCopy()
{
    QFETCH(bool, withHeader);

    const ProductRecord record = cylinder();
    const ProductDetails view = buildProductDetails(&record, context());
    const QString address = u"https://www.norix.example/gb/en/a/1234/?x=1&y=2"_s;
    // The last argument decides whether the product header comes first.
    const Buffers b = CopyFormats::linkCopy(source(view), u"Documentation"_s, address, withHeader);

    Header header;
    if (withHeader)
        header = expectedHeader(u"Round cylinder"_s, {}, {u"DSNU-25-PPV-A"_s}, onlineSearch(u"DSNU-25"_s),
                                u"1234"_s, false);
    QCOMPARE(b.text, header.text + u"T12: T0\r\nDocumentation --> "_s + address + u"\r\n\r\n"_s);
    // The HTML opens with kFont, before the header.
    QCOMPARE(b.html, (kFont + header.html + u"T12: T0<br><a style=\"color: #0091DC;\" href=\""_s + address +
                      u"\">Documentation</a><br><br>"_s)
                         .toUtf8());
}

// ---------------------------------------------------------------------------
// Full product information

void TestCopyFormats::fullInformation_ordinaryProduct_data()
{
    QTest::addColumn<bool>("otrs");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("pictureCells");
    QTest::addColumn<QString>("linkTable");

    const QString photo = kSite + u"cat/xqvr/data/PIC/P100.jpg"_s;
    const QString symbol = kSite + u"cat/xqvr/data/SY1/S200.png"_s;
    // Mail layout: the photo is 150 high and the symbol 100, each linked, plus a logo cell linking
    // to the photo.
    QTest::newRow("mail layout") << false << u"<body><br><table border=\"0\"><tr>"_s
                                 << u"<td><a href=\""_s + photo +
                                        u"\" target=\"_blank\"><img height = \"150\" src=\""_s + photo +
                                        u"\"></a></td>"_s + u"<td valign=\"bottom\"><a href=\""_s + symbol +
                                        u"\" target=\"_blank\"><img height = \"100\"  src=\""_s + symbol +
                                        u"\"/></a></td>"_s + u"<td valign=\"top\"><a href=\""_s + photo +
                                        u"\" align=\"right\" target=\"_blank\"><img src=\""_s + kSite +
                                        u"cat/de_de/images/logo.png\"/></a></td>"_s
                                 << u"<table border=\"0\">"_s;
    // Ticket layout: smaller pictures, no links and no logo, in a bordered table of full width.
    QTest::newRow("ticket layout")
        << true << u"<body><br><table style=\"border: currentColor\" width=\"100%\"><tr>"_s
        << u"<td style=\"border: currentColor\"><img height = \"100\" src=\""_s + photo + u"\"></td>"_s +
               u"<td style=\"border: currentColor\"><img height = \"60\"  src=\""_s + symbol + u"\"/></td>"_s
        << u"<table style=\"border: currentColor\" width=\"100%\">"_s;
}

void TestCopyFormats::fullInformation_ordinaryProduct()
{
    QFETCH(bool, otrs);
    QFETCH(QString, opening);
    QFETCH(QString, pictureCells);
    QFETCH(QString, linkTable);

    ProductRecord record = cylinder();
    // The picture and symbol addresses are built from these ids and placed as lines at the top of
    // the text copy.
    record.photoId = u"P100"_s;
    record.symbolId = u"S200"_s;
    const ProductDetails view = buildProductDetails(&record, context());
    CopySource s = source(view);
    s.otrs = otrs;

    // With the default choices the data rows are the part number (T14) and the packing unit (T24);
    // type and description appear only in the header.
    const Buffers b = fullProductInformation(s, ExportChoices());

    const Header header = expectedHeader(u"Round cylinder"_s, {}, {u"DSNU-25-PPV-A"_s},
                                         onlineSearch(u"DSNU-25"_s), u"1234"_s, false);
    QCOMPARE(b.text, kSite + u"cat/xqvr/data/PIC/P100.jpg\r\n"_s + kSite +
                         u"cat/xqvr/data/SY1/S200.png\r\n"_s + header.text + u"T14 : 1234\r\nT24 : 10\r\n"_s +
                         kDashes + kCrLf);
    QCOMPARE(kDashes.size(), 36);

    // The link table is present but empty, because the view has no links.
    const QString html = opening + pictureCells + u"</tr></table><br><br>"_s + kFont + header.html +
                         kDataTable + u"<tbody>"_s + tableLineHtml(u"T14"_s, u"1234"_s) +
                         tableLineHtml(u"T24"_s, u"10"_s) + u"</tbody> </table><br>"_s + linkTable +
                         u"</table></Font></body>"_s;
    QCOMPARE(QString::fromUtf8(b.html), html);
}

void TestCopyFormats::fullInformation_variableLengthFillsInLength()
{
    ProductRecord record = cylinder();
    record.kind = u"X"_s;
    // Blanks stand where the length belongs, and the first ID code below carries the length 100.
    record.typeCode = u"DSBC-32-    -PPVA-N3"_s;
    record.description = u"Standard cylinder"_s;
    DetailContext c = context();
    c.editId1 = u"DSBC-32-100-PPVA-N3"_s;
    c.editX = u"100"_s;
    const ProductDetails view = buildProductDetails(&record, c);
    CopySource s = source(view);
    s.editId1 = c.editId1;
    s.editX = u"100"_s;

    const Buffers b = fullProductInformation(s, ExportChoices());
    // Both the code line and the search use the first ID code with its length.
    const Header header = expectedHeader(u"Standard cylinder"_s, {}, {u"DSBC-32-100-PPVA-N3"_s},
                                         onlineSearch(u"DSBC-32-100-PPVA-N3"_s), u"1234"_s, false);
    // There are no picture lines, because the record has no picture ids.
    QCOMPARE(b.text, header.text + u"T14 : 1234\r\nT24 : 10\r\n"_s + kDashes + kCrLf);
    QVERIFY(QString::fromUtf8(b.html).contains(header.html));
}

void TestCopyFormats::fullInformation_notForUserOrDiscontinued_data()
{
    QTest::addColumn<QString>("kind");

    // A user product and a discontinued one produce no copy at all, even with a photo.
    QTest::newRow("user product") << u"A"_s;
    QTest::newRow("discontinued") << u"O"_s;
}

void TestCopyFormats::fullInformation_notForUserOrDiscontinued()
{
    QFETCH(QString, kind);

    ProductRecord record = cylinder();
    record.kind = kind;
    record.photoId = u"P100"_s;
    const ProductDetails view = buildProductDetails(&record, context());
    const Buffers b = fullProductInformation(source(view), ExportChoices());
    QVERIFY(b.text.isEmpty());
    QVERIFY(b.html.isEmpty());
}

void TestCopyFormats::fullInformation_dataRows_data()
{
    using E = ExportChoices;
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<Pairs>("features");
    QTest::addColumn<QString>("customerNumber");
    QTest::addColumn<Pairs>("rows");

    const Pairs features = {{u"Stroke"_s, u"25 mm"_s},
                            {u"Size"_s, QString()},
                            {QString(), u"orphan"_s},
                            {u"Force"_s, u"300 N"_s}};
    const Pairs partAndUnit = {{u"T14"_s, u"1234"_s}, {u"T24"_s, u"10"_s}};
    // Loaded columns 1, 2 (empty text), 5 and 9; column 3 has a text but is not loaded.
    const QList<int> addInfo = {E::AddInfo1, E::AddInfo2, E::AddInfo3, E::AddInfo9};
    // Column 5 is loaded and has a text but is not checked, so of the checked columns only 1 and 9
    // give rows.
    const Pairs addInfoRows = {{u"Stock"_s, u"12"_s}, {u"Note"_s, u"n9"_s}};
    const Pairs featureRows = {{u"Stroke"_s, u"25 mm"_s}, {u"Force"_s, u"300 N"_s}};

    // With nothing checked, only the header and the dashes remain.
    QTest::newRow("nothing checked") << QList<int>{} << features << QString() << Pairs{};
    QTest::newRow("part number and packing unit")
        << QList<int>{E::PartNo, E::PackingUnit} << features << QString() << partAndUnit;
    QTest::newRow("packing unit alone")
        << QList<int>{E::PackingUnit} << features << QString() << Pairs{{u"T24"_s, u"10"_s}};
    QTest::newRow("loaded, checked add-info with a text") << addInfo << features << QString() << addInfoRows;
    // A customer number adds a row titled by customerKeyTitle, even with nothing checked.
    QTest::newRow("customer number") << QList<int>{} << features << u"C-77"_s
                                     << Pairs{{u"Our no."_s, u"C-77"_s}};
    // Features that lack a name or a value are dropped.
    QTest::newRow("features with name and value")
        << QList<int>{E::KeyFeatures} << features << QString() << featureRows;
    // The row order is part number, packing unit, add-info, customer number, then features.
    QTest::newRow("everything, in order")
        << QList<int>{E::PartNo, E::PackingUnit, E::AddInfo1, E::AddInfo9, E::KeyFeatures} << features
        << u"C-77"_s << partAndUnit + addInfoRows + Pairs{{u"Our no."_s, u"C-77"_s}} + featureRows;
}

void TestCopyFormats::fullInformation_dataRows()
{
    QFETCH(QList<int>, items);
    QFETCH(Pairs, features);
    QFETCH(QString, customerNumber);
    QFETCH(Pairs, rows);

    ProductDetails view = handView();
    // The add-info texts are read from the view's helper fields.
    view.addInfo[0].helper = u"12"_s;
    view.addInfo[2].helper = u"not loaded"_s;
    view.addInfo[4].helper = u"g5"_s;
    view.addInfo[8].helper = u"n9"_s;
    CopySource s = source(view);
    s.features = features;
    s.customerNumber = customerNumber;
    s.customerKeyTitle = u"Our no."_s;
    s.columns[0] = loadedColumn(u"Stock"_s);
    s.columns[1] = loadedColumn(u"Price"_s);
    s.columns[2].title = u"Hidden"_s;
    s.columns[4] = loadedColumn(u"Group"_s);
    s.columns[8] = loadedColumn(u"Note"_s);

    const Buffers b = fullProductInformation(s, checked(items));

    QString text;
    QString html;
    for (const auto &[title, value] : rows) {
        text += title + u" : "_s + value + kCrLf;
        html += tableLineHtml(title, value);
    }
    // The first ID code shares the type code's first two characters, so the first line is the
    // description, unlinked.
    const Header header =
        expectedHeader(u"Round cylinder"_s, {}, {u"DSNU-25-PPV-A"_s}, kSearch, u"1234"_s, false);
    QCOMPARE(b.text, header.text + text + kDashes + kCrLf);
    // In the HTML, only the data table is checked.
    QVERIFY(
        QString::fromUtf8(b.html).contains(kDataTable + u"<tbody>"_s + html + u"</tbody> </table><br>"_s));
}

void TestCopyFormats::fullInformation_linkRows_data()
{
    QTest::addColumn<bool>("otrs");
    QTest::addColumn<QString>("editId1");
    QTest::addColumn<bool>("relShown");
    QTest::addColumn<bool>("basketShown");
    QTest::addColumn<Pairs>("links"); // icon + " " + title, address

    // The data sheet address is rebuilt from the part number and the bases, so the stale link in
    // the view is not used.
    const QString sheet = kSite + u"gb/en/a/download-document/datasheet/1234/"_s + kQuery;
    const Pairs before = {{u"icon_doc.gif T17"_s, u"https://l.example/doc"_s},
                          {u"icon_catalog.gif T27"_s, u"https://l.example/manual"_s},
                          {u"icon_file.gif T18"_s, sheet}};
    const Pairs after = {{u"icon_link_external.gif EPLAN Data Portal"_s, u"https://l.example/eplan"_s},
                         {u"icon_accessories.gif T19"_s, u"https://l.example/acc"_s},
                         {u"icon_cad.gif T20/Eplan"_s, u"https://l.example/cad?a=1&b=2"_s},
                         {u"icon_tool.gif T26"_s, u"https://l.example/spare"_s}};
    // The related data sheet sits between the links before and after, and the basket comes last;
    // each appears only when shown.
    const Pairs rel = {{u"icon_options.gif T28"_s, u"https://l.example/rel"_s}};
    const Pairs basket = {{u"icon_cart.gif T89"_s, u"https://l.example/basket"_s}};

    QTest::newRow("mail layout, sheets and basket hidden")
        << false << u"DSNU-25"_s << false << false << before + after;
    QTest::newRow("ticket layout, sheets and basket shown")
        << true << u"DSNU-25"_s << true << true << before + rel + after + basket;
    // The data sheet is rebuilt, so a configuration code gets its own sheet.
    Pairs configured = before;
    // For the first ID code C1234567, the sheet address carries it as the product, followed by the
    // tracking parameter.
    configured[2].second = kSite + u"gb/en/npc/npc-datasheet-ui/datasheet.do?product=C1234567"_s + kParam;
    QTest::newRow("configuration code")
        << false << u"C1234567"_s << true << false << configured + rel + after;
}

void TestCopyFormats::fullInformation_linkRows()
{
    using E = ExportChoices;
    QFETCH(bool, otrs);
    QFETCH(QString, editId1);
    QFETCH(bool, relShown);
    QFETCH(bool, basketShown);
    QFETCH(Pairs, links);

    ProductDetails view = handView();
    view.links.insert(u"LnkLabelDocumentation"_s, u"https://l.example/doc"_s);
    view.links.insert(u"LnkLabelManual"_s, u"https://l.example/manual"_s);
    view.links.insert(u"LnkLabelDatasheet"_s, u"https://l.example/stale-sheet"_s);
    view.links.insert(u"LnkLabelRelDatasheet"_s, u"https://l.example/rel"_s);
    view.links.insert(u"LnkLabelEPLAN"_s, u"https://l.example/eplan"_s);
    view.links.insert(u"LnkLabelAccessories"_s, u"https://l.example/acc"_s);
    view.links.insert(u"LnkLabelCAD"_s, u"https://l.example/cad?a=1&b=2"_s);
    view.links.insert(u"LnkLabelSpareParts"_s, u"https://l.example/spare"_s);
    view.links.insert(u"LabelAdd2OnlineBasket"_s, u"https://l.example/basket"_s);
    // linkInput is what the sheet address is rebuilt from.
    view.linkInput.partNo = u"1234"_s;
    view.linkInput.typeCode = u"DSNU-25-PPV-A"_s;
    view.linkInput.editId1 = editId1;
    CopySource s = source(view);
    s.editId1 = editId1;
    s.otrs = otrs;
    s.relDataSheetShown = relShown;
    s.basketShown = basketShown;

    // Every link item is checked, so only the shown flags decide about the related sheet and the
    // basket.
    const Buffers b =
        fullProductInformation(s, checked({E::Documentation, E::Manual, E::DataSheet, E::RelDataSheet,
                                           E::Eplan, E::Accessories, E::Cad, E::SpareParts, E::Basket}));

    QString text;
    QString rows;
    for (const auto &[iconAndTitle, url] : links) {
        // The expected pairs keep icon and title in one string, split at the first blank.
        const QString icon = iconAndTitle.section(u' ', 0, 0);
        const QString title = iconAndTitle.section(u' ', 1);
        text += title + u" --> "_s + url + kCrLf;
        rows += otrs ? u"<tr><td style=\"border: currentColor\"><a style=\"color: #0091DC;\" href=\""_s +
                           url + u"\">"_s + title + u"</a></td></tr>"_s
                     : u"<tr><td><a href=\""_s + url + u"\" target=\"_blank\"><img src=\""_s + kIcons + icon +
                           u"\"/></a></td><td><a style=\"color: #0091DC;\" href=\""_s + url + u"\">"_s +
                           title + u"</a></td></tr>"_s;
    }
    // The link lines follow the dashes directly.
    QVERIFY(b.text.endsWith(kDashes + kCrLf + text));
    const QString table =
        otrs ? u"<table style=\"border: currentColor\" width=\"100%\">"_s : u"<table border=\"0\">"_s;
    // The link table comes after the data table, and the body closes after it.
    QVERIFY(QString::fromUtf8(b.html).endsWith(u"</tbody> </table><br>"_s + table + rows +
                                               u"</table></Font></body>"_s));
}

// ---------------------------------------------------------------------------
// Multi-product table

void TestCopyFormats::productTable_numbersMarksAndLegend()
{
    const auto row = [](const char *partNo, const char *typeCode, const char *description, const char *kind,
                        const char *rangeMark) {
        TableRow r;
        r.record.partNo = QString::fromLatin1(partNo);
        r.record.typeCode = QString::fromLatin1(typeCode);
        r.record.description = QString::fromLatin1(description);
        r.record.packingUnit = u"1"_s;
        r.record.kind = QString::fromLatin1(kind);
        r.record.rangeMark = QString::fromLatin1(rangeMark);
        return r;
    };
    // A group row gets no number and does not appear in the body: four products, numbered 1 to 4.
    TableRow heading;
    heading.record.isGroupRow = true;
    heading.record.description = u"Accessories"_s;
    const QList<TableRow> rows = {row("1234", "DSNU-25-PPV-A", "Round cylinder", "", "A"), heading,
                                  row("564212", "DFPD-10-RP", "Quarter turn actuator", "F", "F"),
                                  row("8100554", "DSBC-32-100-PPVA-N3", "Standard cylinder", "X", "X"),
                                  row("197330", "DNC-32-100", "Cylinder", "O", "Y")};
    using E = ExportChoices;
    ExportChoices choices = checked({E::PartNo, E::Type, E::Description, E::PackingUnit});
    // Line numbers, star and colour codes put three extra columns first.
    choices.lineNumbers = true;
    choices.star = true;
    choices.colourCodes = true;
    TableContext context;
    context.text = interfaceText;
    context.siteBase = kSite;

    const Buffers b = productTable(rows, choices, context);

    // Range mark "A" puts "[S]" in the star column, and kinds F, X and O put "[C]", "[V]" and
    // "[X]" in the colour column. The legend follows in a fixed order, S, X, C, V, not the order
    // in which the codes occur.
    QCOMPARE(b.text, u"\t★\t\tT14\tT15\tT16\tT24\r\n"
                     "1\t[S]\t\t1234\tDSNU-25-PPV-A\tRound cylinder\t1\r\n"
                     "2\t\t[C]\t564212\tDFPD-10-RP\tQuarter turn actuator\t1\r\n"
                     "3\t\t[V]\t8100554\tDSBC-32-100-PPVA-N3\tStandard cylinder\t1\r\n"
                     "4\t\t[X]\t197330\tDNC-32-100\tCylinder\t1\r\n"
                     "[S]= T123\r\n"
                     "[X]= T126\r\n"
                     "[C]= T124\r\n"
                     "[V]= T125\r\n"_s);

    const QString html = QString::fromUtf8(b.html);
    QVERIFY(html.startsWith(kMultiTable));
    QVERIFY(html.endsWith(u"</tbody></table>[S]= T123<br>[X]= T126<br>[C]= T124<br>[V]= T125<br>"_s));

    // Header cells: left-aligned, bold, with the bottom border.
    static const QRegularExpression headerCell(u"<th(?=[\\s>])([^>]*)>(.*?)</th>"_s);
    QStringList titles;
    for (auto m = headerCell.globalMatch(html); m.hasNext();) {
        const auto cell = m.next();
        QVERIFY(cell.captured(1).contains(u"left"_s));
        QVERIFY(cell.captured(1).contains(u"bold"_s));
        QVERIFY(cell.captured(1).contains(u"border-bottom:2px"_s));
        titles << cell.captured(2);
    }
    // Empty titles stand over the number and colour columns, and the star over its own column.
    QCOMPARE(titles, (QStringList{QString(), u"★"_s, QString(), u"T14"_s, u"T15"_s, u"T16"_s, u"T24"_s}));
    QVERIFY(html.contains(u"</tr></thead><tbody>"_s));

    const QList<QList<Cell>> cells = bodyCells(b.html);
    QCOMPARE(cells.size(), 4);
    // Per row, the colours of the number, star and colour cells: the star cell is coloured only on
    // the starred row, and the colour cell follows the kind.
    const QStringList colours[] = {{u"#FFFFFF"_s, u"#0091DC"_s, u"#FFFFFF"_s},
                                   {u"#FFFFFF"_s, u"#FFFFFF"_s, u"#3C9600"_s},
                                   {u"#FFFFFF"_s, u"#FFFFFF"_s, u"#FF9600"_s},
                                   {u"#FFFFFF"_s, u"#FFFFFF"_s, u"#D00019"_s}};
    const QStringList lines = b.text.split(kCrLf);
    for (qsizetype r = 0; r < cells.size(); ++r) {
        // lines[r + 1] skips the title line; each HTML cell has to hold the same text as the
        // matching tab-separated field.
        const QStringList texts = lines[r + 1].split(u'\t');
        QCOMPARE(cells[r].size(), texts.size());
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            QCOMPARE(cells[r][c].content, texts[c]);
            // Colours are checked only for the first three cells, and compared without regard to
            // case.
            if (c < 3)
                QVERIFY2(cells[r][c].attributes.contains(colours[r][c], Qt::CaseInsensitive),
                         qPrintable(cells[r][c].attributes));
        }
    }
}

void TestCopyFormats::productTable_legendOnlyForCodesThatOccur()
{
    TableRow row;
    row.record.partNo = u"1234"_s;
    // Range mark W with no kind gives no marks, so no legend is written, in the text or in the
    // HTML.
    row.record.rangeMark = u"W"_s;
    ExportChoices choices = checked({ExportChoices::PartNo});
    choices.lineNumbers = true;
    choices.star = true;
    choices.colourCodes = true;
    TableContext context;
    context.text = interfaceText;

    // The same row given twice is numbered 1 and 2.
    const Buffers b = productTable({row, row}, choices, context);
    QCOMPARE(b.text, u"\t★\t\tT14\r\n1\t\t\t1234\r\n2\t\t\t1234\r\n"_s);
    QVERIFY(b.html.endsWith("</tbody></table>"));
}

void TestCopyFormats::productTable_colourCode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("userFile");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("legend");

    QTest::newRow("discontinued") << u"O"_s << 0 << u"[X]"_s << u"#D00019"_s << u"[X]= T126"_s;
    QTest::newRow("configurable") << u"F"_s << 0 << u"[C]"_s << u"#3C9600"_s << u"[C]= T124"_s;
    for (const char *kind : {"X", "L", "R"}) {
        QTest::addRow("variable length %s", kind)
            << QString::fromLatin1(kind) << 0 << u"[V]"_s << u"#FF9600"_s << u"[V]= T125"_s;
    }
    QTest::newRow("customer entry") << u"T"_s << 0 << u"[T]"_s << u"#FFEBF3"_s << u"[T]= T235"_s;
    // User file numbers count from 1, so file 2 uses index 1 of the names and colours and file 8
    // uses index 7; the legend shows the file's name.
    QTest::newRow("user product file 2") << u"A"_s << 2 << u"[2]"_s << u"#123456"_s << u"[2]= Own parts"_s;
    QTest::newRow("user product file 8") << u"A"_s << 8 << u"[8]"_s << u"#ABCDEF"_s << u"[8]= Last file"_s;
    // An ordinary product gets an empty code cell on white and no legend.
    QTest::newRow("ordinary") << u""_s << 0 << QString() << u"#FFFFFF"_s << QString();
}

void TestCopyFormats::productTable_colourCode()
{
    QFETCH(QString, kind);
    QFETCH(int, userFile);
    QFETCH(QString, code);
    QFETCH(QString, colour);
    QFETCH(QString, legend);

    TableRow row;
    row.record.partNo = u"1234"_s;
    row.record.kind = kind;
    row.record.rangeMark = u"W"_s;
    row.userFileNumber = userFile;
    ExportChoices choices = checked({ExportChoices::PartNo});
    choices.colourCodes = true;
    TableContext context;
    context.text = interfaceText;
    context.userFileNames[1] = u"Own parts"_s;
    context.userFileColours[1] = QColor(0x12, 0x34, 0x56);
    context.userFileNames[7] = u"Last file"_s;
    context.userFileColours[7] = QColor(0xAB, 0xCD, 0xEF);

    const Buffers b = productTable({row}, choices, context);
    // Without line numbers and star, only the colour column comes before the part number.
    QCOMPARE(b.text,
             u"\tT14\r\n"_s + code + u"\t1234\r\n"_s + (legend.isEmpty() ? QString() : legend + kCrLf));
    const QList<QList<Cell>> cells = bodyCells(b.html);
    QCOMPARE(cells.size(), 1);
    QCOMPARE(cells[0].size(), 2);
    QCOMPARE(cells[0][0].content, code);
    QVERIFY2(cells[0][0].attributes.contains(colour, Qt::CaseInsensitive),
             qPrintable(cells[0][0].attributes));
    // A legend line, when there is one, follows the table in the HTML.
    QVERIFY(
        b.html.endsWith("</tbody></table>" + (legend.isEmpty() ? QByteArray() : legend.toUtf8() + "<br>")));
}

void TestCopyFormats::productTable_unreleasedAddInfoOnlyInFirstTenRows()
{
    using E = ExportChoices;
    QList<TableRow> rows;
    for (int n = 1; n <= 11; ++n) {
        TableRow row;
        row.record.partNo = u"P%1"_s.arg(n);
        row.record.addInfo[0] = u"s%1"_s.arg(n);
        row.record.addInfo[1] = u"p%1"_s.arg(n);
        row.record.addInfo[3] = u"never"_s;
        // None of the eleven rows is marked exportable for column 1.
        row.addInfoExportable[0] = false;
        rows << row;
    }
    TableContext context;
    context.text = interfaceText;
    context.columns[0] = loadedColumn(u"Stock"_s);
    context.columns[1] = loadedColumn(u"Price"_s);
    context.columns[2] = loadedColumn(u"Unchecked"_s);
    context.columns[3].title = u"Not loaded"_s;

    const Buffers b =
        productTable(rows, checked({E::PartNo, E::AddInfo1, E::AddInfo2, E::AddInfo4}), context);
    // Columns 1 and 2 are checked and loaded. Column 3 is loaded but unchecked and column 4 is
    // checked but not loaded, so neither of them appears.
    QString text = u"T14\tStock\tPrice\r\n"_s;
    for (int n = 1; n <= 10; ++n)
        text += u"P%1\ts%1\tp%1\r\n"_s.arg(n);
    // From the eleventh row on, column 1 is left empty, while column 2 still shows.
    text += u"P11\t\tp11\r\n"_s;
    QCOMPARE(b.text, text);
}

// ---------------------------------------------------------------------------
// Export choices and mail subject

void TestCopyFormats::exportChoices_settingsAndDefaults_data()
{
    using E = ExportChoices;
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("byDefault");

    // Setting number n names item order[n - 1]. Settings 1 to 5 and 17 are on by default: type,
    // part number, description, symbol, drawing and packing unit.
    const E::Item order[] = {
        E::Type,          E::PartNo,      E::Description, E::Symbol,      E::Drawing,
        E::Documentation, E::Manual,      E::DataSheet,   E::Accessories, E::Cad,
        E::SpareParts,    E::Basket,      E::AddInfo1,    E::AddInfo2,    E::Eplan,
        E::KeyFeatures,   E::PackingUnit, E::AddInfo3,    E::AddInfo4,    E::AddInfo5,
        E::AddInfo6,      E::AddInfo7,    E::AddInfo8,    E::AddInfo9,    E::RelDataSheet};
    // An item added without a place in the table makes this fail to compile.
    static_assert(std::size(order) == size_t(E::ItemCount));
    for (int n = 1; n <= 25; ++n) {
        const QString setting = u"MulitSelect%1"_s.arg(n);
        // The row names are the setting names, spelled as the code spells them.
        QTest::newRow(qPrintable(setting)) << int(order[n - 1]) << setting << (n <= 5 || n == 17);
    }
}

void TestCopyFormats::exportChoices_settingsAndDefaults()
{
    QFETCH(int, item);
    QFETCH(QString, setting);
    QFETCH(bool, byDefault);

    const auto i = ExportChoices::Item(item);
    QCOMPARE(ExportChoices::settingName(i), setting);
    QCOMPARE(ExportChoices::defaultOf(i), byDefault);
    // A default-built ExportChoices agrees with defaultOf for every item.
    QCOMPARE(ExportChoices().has(i), byDefault);
}

void TestCopyFormats::exportChoices_addInfoColumns()
{
    QStringList settings;
    for (int column = 0; column < 9; ++column)
        settings << ExportChoices::settingName(ExportChoices::addInfoItem(column));
    // Add-info columns 1 and 2 sit at settings 13 and 14, and columns 3 to 9 at 18 to 24.
    QCOMPARE(settings, (QStringList{u"MulitSelect13"_s, u"MulitSelect14"_s, u"MulitSelect18"_s,
                                    u"MulitSelect19"_s, u"MulitSelect20"_s, u"MulitSelect21"_s,
                                    u"MulitSelect22"_s, u"MulitSelect23"_s, u"MulitSelect24"_s}));
    const ExportChoices choices;
    // The three table flags are off by default.
    QVERIFY(!choices.lineNumbers);
    QVERIFY(!choices.star);
    QVERIFY(!choices.colourCodes);
}

void TestCopyFormats::mailSubject_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("otrs");
    QTest::addColumn<QString>("subject");

    // A blank keeps description and type code apart.
    QTest::newRow("without prefix") << QString() << false << u"Round cylinder DSNU-25-PPV-A 1234 1234 "_s;
    // A prefix is followed by ": ".
    QTest::newRow("with prefix") << u"Offer"_s << false << u"Offer: Round cylinder DSNU-25-PPV-A 1234 1234 "_s;
    // The otrs flag appends the given columns, each followed by a blank.
    QTest::newRow("ticket layout adds the subject columns")
        << u"Offer"_s << true << u"Offer: Round cylinder DSNU-25-PPV-A 1234 1234 Stock 12 Price 3 "_s;
}

void TestCopyFormats::mailSubject()
{
    QFETCH(QString, prefix);
    QFETCH(bool, otrs);
    QFETCH(QString, subject);

    const ProductDetails view = handView();
    CopySource s = source(view);
    s.otrs = otrs;
    QCOMPARE(CopyFormats::mailSubject(prefix, s, {u"Stock 12"_s, u"Price 3"_s}), subject);
}

QTEST_GUILESS_MAIN(TestCopyFormats)
#include "tst_copyformats.moc"
