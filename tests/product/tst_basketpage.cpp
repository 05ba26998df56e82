// The basket page: what its form sends and what its table shows, read back
// the way a browser would (entities resolved), so that a text inserted raw or
// escaped twice fails.
#include "catalogue/ProductRecord.h"
#include "partslist/PartsListLine.h"
#include "product/BasketPage.h"
#include "product/CopyFormats.h"
#include "product/WebLinks.h"

#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Language row 61 switches the shop's site base; all other fields stay the same for every row.
LinkBases bases(int row = 5)
{
    LinkBases b;
    b.languageRow = row;
    b.siteBase = row == 61 ? u"https://www.norix.example.cn/"_s : u"https://www.norix.example/"_s;
    b.homePage = u"https://www.norix.example/at"_s;
    b.orderingPlatform = u"https://osp.intra.norix.example"_s;
    b.trackingId = u"0123456789abcdef"_s;
    b.trackingParam = u"&nwacid=0123456789abcdef"_s;
    return b;
}

BasketPageTexts texts()
{
    // Fields in order: title, heading, quantity, part number, type, description. The title goes
    // into <title> and the button, and the heading into the <h2>.
    return {u"Add to basket"_s, u"3 products"_s, u"Quantity"_s, u"Part no."_s, u"Type"_s, u"Description"_s};
}

QString unescaped(QString text)
{
    // "&amp;" is resolved last, so each entity is resolved only once: "&amp;lt;" becomes "&lt;",
    // not "<". A text escaped twice therefore still differs after this.
    text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
    return text.replace(u"&amp;"_s, u"&"_s);
}

// The value a browser submits for a field: the attribute with its entities resolved.
std::optional<QString> fieldValue(const QString &page, const QString &name)
{
    // The pattern fixes the attribute order to name, value, type. The value stops at the first
    // quote, which works because quotes inside values are escaped.
    const QRegularExpression field(u"<input name=\""_s + QRegularExpression::escape(name)
                                   + u"\" value=\"([^\"]*)\" type=\"hidden\">"_s);
    const QRegularExpressionMatch match = field.match(page);
    if (!match.hasMatch())
        return std::nullopt;
    return unescaped(match.captured(1));
}

// The cells of the table's rows after the header row, entities resolved.
QList<QStringList> tableRows(const QString &page)
{
    QList<QStringList> rows;
    const QStringList lines = page.split(u"\r\n"_s);
    // If there is no header row, indexOf gives -1 and the scan starts at the first line.
    const qsizetype header = lines.indexOf(u"<tr class=\"table-header\">"_s);
    QStringList row;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line == u"<tr>")
            row.clear();
        else if (line == u"</tr>" && i > header + 8)
            rows << row;
        else if (line.startsWith(u"<td>"_s) && line.endsWith(u"</td>"_s))
            row << unescaped(line.mid(4, line.size() - 9));
    }
    return rows;
}

ProductRecord record(const QString &partNo, const QString &kind = {}, bool heading = false)
{
    ProductRecord r;
    r.partNo = partNo;
    r.kind = kind;
    r.isGroupRow = heading;
    r.typeCode = u"DSBC-"_s + partNo;
    r.description = u"Cylinder "_s + partNo;
    r.packingUnit = u"10"_s;
    return r;
}

} // namespace

class TestBasketPage : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void itemsNumberedFromOneWithoutHeadings();
    void textsArriveUnchanged_data();
    void textsArriveUnchanged();
    void formAction_data();
    void formAction();
    void partsListLines();
    void interfaceTexts();
    void roundedUp_data();
    void roundedUp();
};

void TestBasketPage::layout()
{
    // Item fields in order: part number, quantity, type, description, ID1, ID2 and the xm value.
    const QString page = BasketPage::page({{u"536256"_s, u"3"_s, u"KRNU-10"_s, u"Clevis"_s, {}, {}, {}}}, texts(),
                                          bases(), true);
    // Every line break must be CRLF, as split on "\r\n" below expects.
    QVERIFY(!page.contains(u'\n') || page.count(u'\n') == page.count(u"\r\n"_s));
    const QStringList lines = page.split(u"\r\n"_s);
    QCOMPARE(lines.mid(0, 3),
             (QStringList{u"<html><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"><head>"_s,
                          u"<title>Add to basket</title><style>"_s,
                          u"body {margin-top: 0px; font: 1.2em/1.25 \"Trebuchet MS\";background-color: rgb(243, 244, 246);min-width: 980px;}"_s}));
    const qsizetype styleEnd = lines.indexOf(u"</style></head><body>"_s);
    QCOMPARE(lines[styleEnd - 1], u".st0{clip-path:url(#SVGID_2_);fill:#0091dc;}"_s);
    QCOMPARE(lines[styleEnd - 2], u"img.header-image {height: 20px;}"_s);
    QVERIFY(page.contains(u"<h2 style=\"width: 100%; margin-top:0px\">3 products</h2>"_s));
    QVERIFY(page.contains(u"<span>Add to basket</span>"_s));
    // The submit button, its fields, the campaign code, then the table.
    const qsizetype form = lines.indexOf(u"<form method=\"GET\" action=\"https://www.norix.example/ols/addtobasket/wrap\">"_s);
    QVERIFY(form > styleEnd);
    QVERIFY(lines[form + 1].startsWith(u"<button id=\"addToBasket\" type=\"submit\" class=\"typo-icon\">"_s));
    // Each item gives five hidden fields (m_, ic1_, ic2_, q_, xm_) numbered from 1, followed by a
    // blank line, the tracking field and the form end.
    QCOMPARE(lines.mid(form + 3, 10),
             (QStringList{u"<input name=\"m_1\" value=\"536256\" type=\"hidden\">"_s,
                          u"<input name=\"ic1_1\" value=\"\" type=\"hidden\">"_s,
                          u"<input name=\"ic2_1\" value=\"\" type=\"hidden\">"_s,
                          u"<input name=\"q_1\" value=\"3\" type=\"hidden\">"_s,
                          u"<input name=\"xm_1\" value=\"\" type=\"hidden\">"_s, QString(),
                          u"<input name=\"nwacid\" value=\"0123456789abcdef \" type=\"hidden\">"_s, u"</form>"_s,
                          u"</div></div><table border=\"0\"><tbody>"_s, u"<tr class=\"table-header\">"_s}));
    QCOMPARE(lines.mid(form + 13, 8),
             (QStringList{u"<td>No.</td>"_s, u"<td>Quantity</td>"_s, u"<td>Part no.</td>"_s, u"<td>Type</td>"_s,
                          u"<td>Description</td>"_s, u"<td>ID1</td>"_s, u"<td>ID2</td>"_s, u"</tr>"_s}));
    QCOMPARE(lines.mid(lines.size() - 5),
             (QStringList{u"</tbody>"_s, u"</table>"_s, u"</div></div>"_s, u"</body>"_s, u"</html>"_s}));
}

void TestBasketPage::itemsNumberedFromOneWithoutHeadings()
{
    // A heading between two products, and a user product of an encrypted file.
    const QList<ProductRecord> selected{record(u"8100554"_s), record(u"Accessories"_s, {}, true),
                                        record(u"536256"_s), record(u"-900"_s, u"A"_s)};
    QList<BasketItem> items;
    for (const ProductRecord &r : selected) {
        if (CopyFormats::exportsRow(r, true))
            items << BasketPage::itemOf(r, r.partNo);
    }
    QVERIFY(CopyFormats::exportsRow(selected[3], false));
    const QString page = BasketPage::page(items, texts(), bases(), true);
    QCOMPARE(tableRows(page),
             (QList<QStringList>{{u"1"_s, u"10"_s, u"8100554"_s, u"DSBC-8100554"_s, u"Cylinder 8100554"_s, {}, {}},
                                 {u"2"_s, u"10"_s, u"536256"_s, u"DSBC-536256"_s, u"Cylinder 536256"_s, {}, {}}}));
    // Numbering follows the exported items, not the selection. 536256 is the third record but
    // becomes m_2, and no m_3 or _0 field exists.
    QCOMPARE(fieldValue(page, u"m_1"_s), u"8100554"_s);
    QCOMPARE(fieldValue(page, u"q_1"_s), u"10"_s);
    QCOMPARE(fieldValue(page, u"m_2"_s), u"536256"_s);
    QCOMPARE(fieldValue(page, u"m_3"_s), std::nullopt);
    QVERIFY(!page.contains(u"_0\""_s));
}

void TestBasketPage::textsArriveUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("tags") << u"<b>bold</b> & <i>"_s;
    QTest::newRow("quotes") << u"12\" \"inch\" 'single'"_s;
    QTest::newRow("entity-looking") << u"&amp; &lt; AT&T"_s;
    QTest::newRow("non-ASCII") << u"Zylinder Größe ∅ 32"_s;
}

void TestBasketPage::textsArriveUnchanged()
{
    QFETCH(QString, text);
    // Every field gets the same text, so each position is checked for the same escaping.
    const BasketItem item{text, text, text, text, text, text, text};
    BasketPageTexts t = texts();
    t.heading = text;
    const QString page = BasketPage::page({item}, t, bases(), true);
    // Nothing of the text is markup: the only tags are the page's own.
    QVERIFY(!page.contains(u"<b>"_s));
    QVERIFY(!page.contains(u"<i>"_s));
    // Each cell resolves back to the exact text after one unescape. A raw insert would leave the
    // tags in the page, and double escaping would leave "&amp;" behind.
    QCOMPARE(tableRows(page), (QList<QStringList>{{u"1"_s, text, text, text, text, text, text}}));
    QCOMPARE(fieldValue(page, u"m_1"_s), text);
    QCOMPARE(fieldValue(page, u"q_1"_s), text);
    QCOMPARE(fieldValue(page, u"xm_1"_s), text);
    // The ID codes go out query-encoded, so the shop decodes them once more.
    QCOMPARE(fieldValue(page, u"ic1_1"_s), UrlEncoding::query(text));
    QCOMPARE(fieldValue(page, u"ic2_1"_s), UrlEncoding::query(text));
    // The heading is expected escaped exactly as toHtmlEscaped does it.
    QVERIFY(page.contains(u"<h2 style=\"width: 100%; margin-top:0px\">"_s + text.toHtmlEscaped() + u"</h2>"_s));
}

void TestBasketPage::formAction_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("publicShop");
    QTest::addColumn<QString>("form");
    // The public shop posts to the site base plus "ols/addtobasket/wrap", otherwise to the
    // ordering platform plus "/addtobasket/wrap". Row 61 changes only the shop address.
    QTest::newRow("shop") << 5 << true
                          << u"<form method=\"GET\" action=\"https://www.norix.example/ols/addtobasket/wrap\">"_s;
    QTest::newRow("ordering platform")
        << 5 << false << u"<form method=\"GET\" action=\"https://osp.intra.norix.example/addtobasket/wrap\">"_s;
    QTest::newRow("61 shop") << 61 << true
                             << u"<form method=\"GET\" action=\"https://www.norix.example.cn/ols/addtobasket/wrap\">"_s;
    QTest::newRow("61 ordering platform")
        << 61 << false << u"<form method=\"GET\" action= \"https://osp.intra.norix.example/addtobasket/wrap\">"_s;
}

void TestBasketPage::formAction()
{
    QFETCH(int, row);
    QFETCH(bool, publicShop);
    QFETCH(QString, form);
    // Even with no items the page has exactly one form line.
    const QStringList lines = BasketPage::page({}, texts(), bases(row), publicShop).split(u"\r\n"_s);
    QCOMPARE(lines.filter(u"<form"_s), QStringList{form});
}

void TestBasketPage::partsListLines()
{
    PartsListLine line;
    line.quantity = u"7"_s;
    line[PartsListLine::PartNo] = u"8100554"_s;
    line[PartsListLine::Type] = u"DSBC-32-100"_s;
    line[PartsListLine::Designation] = u"Cylinder"_s;
    line[PartsListLine::Id1] = u"DSBC-32-100-PPVA"_s;
    line[PartsListLine::Id2] = u"+PRS"_s;
    line[PartsListLine::Stroke] = u"100"_s;
    line[PartsListLine::PackingUnit] = u"5"_s;
    const BasketItem expected{u"8100554"_s, u"7"_s, u"DSBC-32-100"_s, u"Cylinder"_s,
                              u"DSBC-32-100-PPVA"_s, u"+PRS"_s, u"100"_s};
    // The stroke goes into the xm field, and the packing unit is not a field of its own.
    QCOMPARE(BasketPage::itemOf(line, false), expected);
    BasketItem rounded = expected;
    rounded.quantity = u"10"_s;
    // With true the quantity is rounded up to the packing unit: 7 with unit 5 becomes 10.
    QCOMPARE(BasketPage::itemOf(line, true), rounded);

    // The list name becomes the heading, and the second copy of the line gets fields numbered _2
    // with the rounded quantity 10.
    const QString page = BasketPage::partsListPage({line, line}, u"Cylinders[2]"_s, true, texts(), bases(), true);
    QVERIFY(page.contains(u"<h2 style=\"width: 100%; margin-top:0px\">Cylinders[2]</h2>"_s));
    QCOMPARE(fieldValue(page, u"q_2"_s), u"10"_s);
    QCOMPARE(fieldValue(page, u"ic1_2"_s), u"DSBC-32-100-PPVA"_s);
    QCOMPARE(fieldValue(page, u"ic2_2"_s), u"%2BPRS"_s);
    QCOMPARE(fieldValue(page, u"xm_2"_s), u"100"_s);
}

void TestBasketPage::interfaceTexts()
{
    // The callback echoes the number it is asked for, so the comparison pins which numbered text
    // each field uses. The non-public variant adds " (OSP)" to the title.
    const auto line = [](int number) { return u"line "_s + QString::number(number); };
    const BasketPageTexts shop = BasketPage::texts(line, true);
    QCOMPARE((QStringList{shop.title, shop.quantity, shop.partNo, shop.typeCode, shop.description}),
             (QStringList{u"line 89"_s, u"line 25"_s, u"line 14"_s, u"line 15"_s, u"line 16"_s}));
    QCOMPARE(BasketPage::texts(line, false).title, u"line 89 (OSP)"_s);
}

void TestBasketPage::roundedUp_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("packingUnit");
    QTest::addColumn<QString>("expected");
    // Quantities round up to the next multiple of a positive packing unit: 1 becomes 10, and 21
    // becomes 30.
    QTest::newRow("below one unit") << u"1"_s << u"10"_s << u"10"_s;
    QTest::newRow("a multiple stays") << u"20"_s << u"10"_s << u"20"_s;
    QTest::newRow("just above") << u"21"_s << u"10"_s << u"30"_s;
    // A unit that is 1, empty, zero or negative leaves the quantity as it is.
    QTest::newRow("unit of one") << u"7"_s << u"1"_s << u"7"_s;
    QTest::newRow("no unit") << u"7"_s << QString() << u"7"_s;
    QTest::newRow("zero unit") << u"7"_s << u"0"_s << u"7"_s;
    QTest::newRow("negative unit") << u"7"_s << u"-5"_s << u"7"_s;
    // A quantity that is not a whole number, such as "2.5" or plain text, comes back unchanged.
    QTest::newRow("decimal quantity") << u"2.5"_s << u"10"_s << u"2.5"_s;
    QTest::newRow("text quantity") << u"some"_s << u"10"_s << u"some"_s;
}

void TestBasketPage::roundedUp()
{
    QFETCH(QString, quantity);
    QFETCH(QString, packingUnit);
    QFETCH(QString, expected);
    QCOMPARE(BasketPage::roundedUp(quantity, packingUnit), expected);
}

QTEST_GUILESS_MAIN(TestBasketPage)
#include "tst_basketpage.moc"
