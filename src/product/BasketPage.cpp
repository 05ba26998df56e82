/*
 * Builds the HTML page that hands basket items to the online shop: a styled table of the items for
 * the user to check, and a GET form whose hidden fields carry each item's part number,
 * identification codes, quantity and length to the shop's add-to-basket address. itemOf first
 * turns parts-list lines and product records into BasketItem values, optionally rounding
 * quantities up to whole packing units. texts takes the title and column captions from the
 * interface text lines, and partsListPage ties these steps together for one list.
 */
#include "BasketPage.h"

#include "WebLinks.h"
#include "catalogue/ProductRecord.h"
#include "desktop/TextBindings.h"
#include "partslist/PartsListLine.h"

#include <QStringList>

namespace BasketPage {

namespace {

// Compared with the link bases' languageRow when page writes the form tag.
constexpr int kChineseSiteRow = 61;

QString escaped(const QString &text)
{
    // Every text from items, texts and bases passes through this before it goes into markup or an
    // attribute value.
    return text.toHtmlEscaped();
}

QString cell(const QString &text)
{
    return QStringLiteral("<td>") + escaped(text) + QStringLiteral("</td>");
}

QString hiddenField(const QString &name, int number, const QString &value)
{
    // Fields are named name_number, e.g. q_3 for the third item's quantity; the value is
    // HTML-escaped for the attribute.
    return QStringLiteral("<input name=\"%1_%2\" value=\"%3\" type=\"hidden\">").arg(name).arg(number).arg(escaped(value));
}

const QStringList &styleSheet()
{
    static const QStringList rules{
        QStringLiteral("body {margin-top: 0px; font: 1.2em/1.25 \"Trebuchet MS\";background-color: rgb(243, 244, 246);min-width: 980px;}"),
        QStringLiteral("h2 {font-size: 24px;line-height: 20px;font-weight: normal;}"),
        QStringLiteral("table {min-width: 760px;font-size: 16px;border-collapse: collapse;border-spacing: 0;max-width: 1440px;background-color: white;}"),
        QStringLiteral("tr {height: 48px;color: #333333;border-top: 2px solid #F2F3F5;border-bottom: 1px solid rgba(0, 0, 0, 0.12);}"),
        QStringLiteral("tr:first-child {font-weight: bold;}"),
        QStringLiteral("td {height: 48px;font-size: 16px;padding: 14px 12px;}"),
        QStringLiteral("td:first-child {padding-left: 25px;}"),
        QStringLiteral("button {background-color: #0091DC;color: white;height: 48px;border: none;border-radius: 4px;font-size: 16px;padding: 0 20px;cursor: pointer;}"),
        QStringLiteral("button:hover {background-color: #0587CB;}"),
        QStringLiteral("button:active {background-color: #0A7EBA;}"),
        QStringLiteral("button:disabled {background-color: #F3F5F6;color: #B9BABB;cursor: default;}"),
        QStringLiteral(".typo-icon {position: relative;padding-left: 20px;}"),
        QStringLiteral(".typo-icon svg {position: absolute;left: 24px;top: 12px;width: 24px;height: 24px;}"),
        QStringLiteral(".typo-icon span {padding-left: 36px;}"),
        QStringLiteral(".tertiary {background-color: white;color: #0091DC;border: 1px solid #0091DC;}"),
        QStringLiteral("img.header-image {height: 20px;}"),
        QStringLiteral(".st0{clip-path:url(#SVGID_2_);fill:#0091dc;}"),
    };
    return rules;
}

// The maker's word mark, drawn in its blue.
QString logo()
{
    return QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 795.2 142.4\" height=\"20px\" fill=\"#0091dc\">"
        "<path d=\"M0 142.4V0h34l72 92V0h34v142.4h-34L34 50v92.4z"
        "M170 71.2C170 29 202 0 245 0s75 29 75 71.2-32 71.2-75 71.2-75-29-75-71.2zm34 0c0 24 17 41 41 41s41-17 41-41-17-41-41-41-41 17-41 41z"
        "M350 142.4V0h70c32 0 52 17 52 45 0 20-11 35-29 41l35 56.4h-38l-31-52h-25v52z"
        "M384 61h34c13 0 20-6 20-16s-7-16-20-16h-34z"
        "M505 142.4V0h34v142.4z"
        "M570 142.4L622 70 572 0h40l31 45 31-45h40l-50 70 52 72.4h-40l-33-47-33 47z\"/></svg>");
}

QString cartIcon()
{
    return QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"20\" viewBox=\"0 0 24 20\" fill=\"white\">"
        "<path d=\"M0 0h4l1 3h19l-3 9H7.5l-.7 2H21v2H4l1.8-4.6L2.6 2H0z\"/>"
        "<circle cx=\"7\" cy=\"18\" r=\"2\"/><circle cx=\"19\" cy=\"18\" r=\"2\"/></svg>");
}

// The line of the interface texts an element shows.
int lineOf(QStringView objectName, TextProperty property, int column = 0)
{
    // The first binding that matches element name, property and column wins; -1 when none does,
    // and that -1 is passed on to the text function as it is.
    for (const TextBinding &binding : textBindings()) {
        if (objectName == binding.objectName && binding.property == property && binding.column == column)
            return binding.line;
    }
    return -1;
}

} // namespace

BasketPageTexts texts(const std::function<QString(int line)> &text, bool publicShop)
{
    // These line numbers are looked up once, on the first call; the texts themselves are fetched
    // anew on every call.
    static const int title = lineOf(u"BtnAdd2Basket", TextProperty::ToolTip);
    static const int quantity = lineOf(u"EditNo", TextProperty::ToolTip);
    static const int partNo = lineOf(u"ProductList", TextProperty::Header, 2);
    static const int typeCode = lineOf(u"ProductList", TextProperty::Header, 1);
    static const int description = lineOf(u"ProductList", TextProperty::Header, 3);
    BasketPageTexts t;
    // The title gets " (OSP)" unless the public shop takes the basket.
    t.title = text(title) + (publicShop ? QString() : QStringLiteral(" (OSP)"));
    t.quantity = text(quantity);
    t.partNo = text(partNo);
    t.typeCode = text(typeCode);
    t.description = text(description);
    return t;
}

QString partsListPage(const std::vector<PartsListLine> &lines, const QString &caption, bool roundUp,
                      BasketPageTexts texts, const LinkBases &bases, bool publicShop)
{
    QList<BasketItem> items;
    for (const PartsListLine &line : lines)
        items << itemOf(line, roundUp);
    // texts is taken by value, so setting the caption as its heading leaves the caller's copy
    // alone.
    texts.heading = caption;
    return page(items, texts, bases, publicShop);
}

BasketItem itemOf(const ProductRecord &record, const QString &partNoShown)
{
    BasketItem item;
    item.partNo = partNoShown;
    // A product record's packing unit serves as its quantity; it brings no identification codes
    // and no length.
    item.quantity = record.packingUnit;
    item.typeCode = record.typeCode;
    item.description = record.description;
    return item;
}

BasketItem itemOf(const PartsListLine &line, bool roundUp)
{
    BasketItem item;
    item.partNo = line[PartsListLine::PartNo];
    // With roundUp the quantity becomes a multiple of the line's packing unit; otherwise the
    // line's quantity is used as written.
    item.quantity = roundUp ? roundedUp(line.quantity, line[PartsListLine::PackingUnit]) : line.quantity;
    item.typeCode = line[PartsListLine::Type];
    item.description = line[PartsListLine::Designation];
    item.idCode1 = line[PartsListLine::Id1];
    item.idCode2 = line[PartsListLine::Id2];
    item.length = line[PartsListLine::Stroke];
    return item;
}

QString roundedUp(const QString &quantity, const QString &packingUnit)
{
    bool quantityWhole = false;
    bool unitWhole = false;
    const qlonglong q = quantity.toLongLong(&quantityWhole);
    const qlonglong p = packingUnit.toLongLong(&unitWhole);
    // If either text is not a whole number, or the packing unit is zero or less, the quantity
    // stays as given.
    if (!quantityWhole || !unitWhole || p <= 0)
        return quantity;
    // Integer division rounds up to the next multiple: quantity 7 with unit 5 gives (7 + 4) / 5 *
    // 5 = 10, while 10 with 5 stays 10.
    return QString::number((q + p - 1) / p * p);
}

QString page(const QList<BasketItem> &items, const BasketPageTexts &texts, const LinkBases &bases, bool publicShop)
{
    QStringList lines{
        QStringLiteral("<html><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"><head>"),
        QStringLiteral("<title>") + escaped(texts.title) + QStringLiteral("</title><style>"),
    };
    // The style rules go between the opening and closing style tags, one per line.
    lines += styleSheet();
    lines += {
        QStringLiteral("</style></head><body>"),
        QStringLiteral("<div style=\"background: white; width: 100%; height: 60px; position: fixed;\"></div>"),
        QStringLiteral("<div style=\"display: flex; justify-content: center;\"><div>"),
        // Positioned, or the fixed white bar is painted over it.
        QStringLiteral("<div class=\"norix-logo\" style=\"position: relative; text-align: right; margin-bottom: 52px; "
                       "margin-top: 20px;\"><a href=\"")
            + escaped(bases.homePage) + QStringLiteral("\">") + logo() + QStringLiteral("</a></div>"),
        QStringLiteral("<div style=\"display: flex;\">"),
        QStringLiteral("<h2 style=\"width: 100%; margin-top:0px\">") + escaped(texts.heading) + QStringLiteral("</h2>"),
        QStringLiteral("<div style=\"display: flex; justify-content: flex-end; margin-bottom: 32px; width: 100%\">"),
    };

    QStringList fields;
    QStringList rows;
    // Counts from 1 and ties each table row to its hidden fields through the shared number.
    int number = 0;
    for (const BasketItem &item : items) {
        ++number;
        rows << QStringLiteral("<tr>") << QStringLiteral("<td>") + QString::number(number) + QStringLiteral("</td>");
        // The table shows quantity, part number, type, description and both identification codes;
        // the length goes only into a hidden field.
        for (const QString *text : {&item.quantity, &item.partNo, &item.typeCode, &item.description, &item.idCode1,
                                    &item.idCode2})
            rows << cell(*text);
        rows << QStringLiteral("</tr>");
        // ic1 and ic2 are query-encoded first, then HTML-escaped like the other values; the empty
        // string leaves a blank line between one item's fields and the next.
        fields << hiddenField(QStringLiteral("m"), number, item.partNo)
               << hiddenField(QStringLiteral("ic1"), number, UrlEncoding::query(item.idCode1))
               << hiddenField(QStringLiteral("ic2"), number, UrlEncoding::query(item.idCode2))
               << hiddenField(QStringLiteral("q"), number, item.quantity)
               << hiddenField(QStringLiteral("xm"), number, item.length) << QString();
    }

    // The form's target is the shop base chosen by publicShop, followed by /addtobasket/wrap.
    const QString action = escaped(WebLinks(bases).shopBase(publicShop) + QStringLiteral("/addtobasket/wrap"));
    // The internal platform of the Chinese site has always been asked this way.
    const bool chineseOrderingPlatform = bases.languageRow == kChineseSiteRow && !publicShop;
    lines << (chineseOrderingPlatform ? QStringLiteral("<form method=\"GET\" action= \"")
                                      : QStringLiteral("<form method=\"GET\" action=\""))
            + action + QStringLiteral("\">");
    // The submit button shows the cart icon next to the title.
    lines << QStringLiteral("<button id=\"addToBasket\" type=\"submit\" class=\"typo-icon\">") + cartIcon()
            + QStringLiteral("<span>") + escaped(texts.title) + QStringLiteral("</span>")
          << QStringLiteral("</button>");
    lines += fields;
    // nwacid sends the bases' tracking id along with the items.
    lines << QStringLiteral("<input name=\"nwacid\" value=\"") + escaped(bases.trackingId)
            + QStringLiteral(" \" type=\"hidden\">")
          << QStringLiteral("</form>") << QStringLiteral("</div></div><table border=\"0\"><tbody>")
          << QStringLiteral("<tr class=\"table-header\">") << cell(QStringLiteral("No.")) << cell(texts.quantity)
          << cell(texts.partNo) << cell(texts.typeCode) << cell(texts.description) << cell(QStringLiteral("ID1"))
          << cell(QStringLiteral("ID2")) << QStringLiteral("</tr>");
    // The item rows follow the header row written just above, in the same column order.
    lines += rows;
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>") << QStringLiteral("</div></div>")
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    // Lines are joined with CRLF.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace BasketPage
