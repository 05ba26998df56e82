/*
 * Builds what the copy commands put on the clipboard for a product or a result list. For single
 * fields, plainText picks one plain text by menu entry name. For a product's full information, a
 * link with its product header, or a table of result rows, a Buffers collects paired plain text
 * and HTML. Each addLine, prepareTableLine and addLinkRow call extends both forms together.
 * htmlClipboardFormat then wraps a finished HTML fragment with the byte offsets of the HTML
 * clipboard format. ExportChoices holds the items the user wants exported and reads and writes
 * them as named settings.
 */
#include "CopyFormats.h"

#include "desktop/TextLines.h"
#include "search/QueryText.h"

#include <QRegularExpression>

namespace CopyFormats {

namespace {

// Every plain-text line ends in CR LF, including the SAP lines and the feature lines.
const QString kCrLf = QStringLiteral("\r\n");
const QByteArray kFont = "<font size=\"3\" face=\"Arial,Geneva,Helvetica,sans-serif\">";
const QByteArray kCell = "<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">";
// fullProductInformation opens this table, fills it with prepareTableLine rows and closes it with
// "</tbody> </table>".
const QByteArray kDataTable =
    "<table cellpadding=\"1\" style=\"white-space:nowrap;border-collapse:collapse;border-color:black;border-bottom:2px "
    "solid; color:#000000;font-family: Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\">";

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

QString noWhiteSpace(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return text.remove(space);
}

QString joined(std::initializer_list<QString> fields)
{
    return QStringList(fields).join(u'\t');
}

const ProductDetails &viewOf(const CopySource &source)
{
    static const ProductDetails kEmpty;
    // Without a product view, every field reads as empty from this one static object, so the
    // callers need no null check of their own.
    return source.view ? *source.view : kEmpty;
}

QString descriptionField(const QString &description, int field)
{
    // Without a "|", the whole description serves as every field. With one, fields count from 1
    // and an out-of-range field is empty: "Valve|5/2|G1/4" gives "5/2" for field 2 and "" for
    // field 5.
    if (!description.contains(u'|'))
        return description;
    return description.split(u'|').value(field - 1);
}

QString tenDigits(qsizetype value)
{
    // Zero-padded to ten decimal digits, so 150 becomes "0000000150"; the clipboard header's
    // offsets need this fixed width.
    return QStringLiteral("%1").arg(value, 10, 10, QLatin1Char('0'));
}

} // namespace

QString codeColumn(const QString &editId1, const QString &typeCodeLabel)
{
    // The longer text wins, and a tie goes to the label: "ABC" against "ABCD-1" gives "ABCD-1".
    return editId1.size() > typeCodeLabel.size() ? editId1 : typeCodeLabel;
}

QString sapLines(const QString &editId1, const QString &editId2, bool withSecondLine)
{
    QStringList lines;
    // Each code always gives exactly seven lines of at most 120 characters, empty where the code
    // is shorter. Characters past 840 are left out. A 130-character code gives lines of 120 and 10
    // characters, then five empty ones.
    const auto cut = [&lines](const QString &text) {
        for (int piece = 0; piece < 7; ++piece)
            lines << text.mid(piece * 120, 120);
    };
    cut(editId1);
    if (withSecondLine)
        cut(editId2);
    return lines.join(kCrLf);
}

QStringList plainTextEntries()
{
    // The entries that plainText answers by fixed name; it also accepts the alternative entries,
    // which are not in this list.
    return {QStringLiteral("CopyPartNoToClipboard"),
            QStringLiteral("CopyPartNoandTypeToClipboard"),
            QStringLiteral("CopyPartNoandTypeAndRestToClipboard"),
            QStringLiteral("CopyPartNoAndTypeAndRestAndPUToClipboard"),
            QStringLiteral("CopyTypeCodeToClipboard"),
            QStringLiteral("CopyTypeAndPartNoToClipboard"),
            QStringLiteral("CopyTypeAndPartNoAndRestToClipboard"),
            QStringLiteral("CopyDescrAndPartNoAndTypeToClipboard"),
            QStringLiteral("CopyDescrAndTypeAndPartNoToClipboard"),
            QStringLiteral("CopyTypeCodeShortToClipboard"),
            QStringLiteral("CopyDescriptionToClipboard"),
            QStringLiteral("CopySMC2"),
            QStringLiteral("CopySMC3"),
            QStringLiteral("CopySMC4"),
            QStringLiteral("CopySMC5"),
            QStringLiteral("ID1CopyCode"),
            QStringLiteral("CopyID1MatchCode"),
            QStringLiteral("CopyIDforSAP"),
            QStringLiteral("MenuItemCopyAddInfo"),
            QStringLiteral("MenuItemCopyAddInfo2"),
            QStringLiteral("MenuItemCopyAddInfo3"),
            QStringLiteral("MenuItemCopyAddInfo4"),
            QStringLiteral("MenuItemCopyAddInfo5"),
            QStringLiteral("MenuItemCopyAddInfo6"),
            QStringLiteral("MenuItemCopyAddInfo7"),
            QStringLiteral("MenuItemCopyAddInfo8"),
            QStringLiteral("MenuItemCopyAddInfo9"),
            QStringLiteral("CopyQuickDataSheet1"),
            QStringLiteral("CopyQuickDataSheet2"),
            QStringLiteral("CopyQuickDataSheet3"),
            QStringLiteral("CopyQuickDataSheet4"),
            QStringLiteral("CopyQuickDataSheet5"),
            QStringLiteral("CopyQuickDataSheetAll")};
}

std::optional<PlainCopy> plainText(const QString &entry, const CopySource &s, int tag)
{
    // Names are compared case-sensitively, and any unknown name or out-of-range number gives
    // nullopt. A positive `tag` overrides the number at the end of the description, SMC and
    // alternative entries.
    const ProductDetails &view = viewOf(s);
    const QString &pn = view.labelPartNo;
    const QString &description = view.labelDescription;
    const QString code = codeColumn(s.editId1, view.labelTypeCode);
    // With a visible second ID code, the two codes fill separate tab-separated fields in place of
    // the single code column. Entries that also join the description then set the flag to false.
    const bool two = s.editId2Visible;
    const QString &id1 = s.editId1;
    const QString &id2 = s.editId2;

    if (entry == u"CopyPartNoToClipboard")
        return PlainCopy{pn, true};
    if (entry == u"CopyPartNoandTypeToClipboard")
        return PlainCopy{two ? joined({pn, id1, id2}) : joined({pn, code}), true};
    if (entry == u"CopyPartNoandTypeAndRestToClipboard")
        return PlainCopy{two ? joined({pn, id1, id2, description}) : joined({pn, code, description}), !two};
    if (entry == u"CopyPartNoAndTypeAndRestAndPUToClipboard")
        return PlainCopy{two ? joined({pn, id1, id2, description, s.packingUnit}) : joined({pn, code, description, s.packingUnit}),
                         !two};
    if (entry == u"CopyTypeCodeToClipboard")
        return PlainCopy{two ? joined({id1, id2}) : code, true};
    if (entry == u"CopyTypeAndPartNoToClipboard")
        return PlainCopy{two ? joined({id1, id2, pn}) : joined({code, pn}), true};
    if (entry == u"CopyTypeAndPartNoAndRestToClipboard")
        return PlainCopy{two ? joined({id1, id2, pn, description}) : joined({code, pn, description}), !two};
    if (entry == u"CopyDescrAndPartNoAndTypeToClipboard")
        return PlainCopy{two ? joined({description, pn, id1, id2}) : joined({description, pn, code}), !two};
    if (entry == u"CopyDescrAndTypeAndPartNoToClipboard")
        return PlainCopy{two ? joined({description, id1, id2, pn}) : joined({description, code, pn}), !two};
    if (entry == u"CopyTypeCodeShortToClipboard") {
        QString shortCode = view.labelTypeCode;
        // For example, "AB-12/3 .4" becomes "AB1234".
        for (const QChar c : {u'-', u'/', u' ', u'.'})
            shortCode.remove(c);
        return PlainCopy{shortCode, true};
    }
    if (entry == u"CopyDescriptionToClipboard")
        return PlainCopy{descriptionField(description, tag > 0 ? tag : 1), true};
    if (entry.startsWith(u"CopySMC")) {
        // The digits after "CopySMC" pick the description field, so "CopySMC3" gives field 3. Only
        // fields 2 to 5 are accepted; field 1 is reached only through CopyDescriptionToClipboard.
        const int field = tag > 0 ? tag : entry.mid(7).toInt();
        if (field < 2 || field > 5)
            return std::nullopt;
        return PlainCopy{descriptionField(description, field), true};
    }
    if (entry == u"ID1CopyCode")
        return PlainCopy{two ? joined({id1, id2}) : id1, true};
    if (entry == u"CopyID1MatchCode")
        return PlainCopy{two ? joined({matchCode(id1), matchCode(id2)}) : matchCode(id1), true};
    if (entry == u"CopyIDforSAP")
        return PlainCopy{sapLines(id1, id2, two), true};

    // Additional information, and the alternatives the fourth column may hold.
    if (entry.startsWith(u"MenuItemCopyAddInfo")) {
        // The bare name, 19 characters long, means column 1; otherwise the digits after it name
        // the column. "MenuItemCopyAddInfo7" gives 7 and index 6.
        const int column = entry.size() == 19 ? 1 : entry.mid(19).toInt();
        if (column < 1 || column > 9)
            return std::nullopt;
        // Whenever alternatives exist, column 4 copies the first alternative's type code in place
        // of its own text.
        if (column == 4 && !view.alternatives.isEmpty())
            return PlainCopy{view.alternatives[0].typeCode, false};
        return PlainCopy{view.addInfo[size_t(column - 1)].text, true};
    }
    const auto alternative = [&](QStringView prefix) -> int {
        const int n = tag > 0 ? tag : entry.mid(prefix.size()).toInt();
        // Any number outside 1 to the count of alternatives gives 0, which the callers turn into
        // nullopt, so the index n - 1 below stays in range.
        return n >= 1 && n <= view.alternatives.size() ? n : 0;
    };
    if (entry.startsWith(u"MenuItemCopyAlternative")) {
        const int n = alternative(u"MenuItemCopyAlternative");
        return n ? std::optional(PlainCopy{view.alternatives[n - 1].typeCode, false}) : std::nullopt;
    }
    if (entry.startsWith(u"MenuItemCopyPNAlternative")) {
        const int n = alternative(u"MenuItemCopyPNAlternative");
        return n ? std::optional(PlainCopy{view.alternatives[n - 1].partNo, true}) : std::nullopt;
    }
    if (entry.startsWith(u"MenuItemCopyAllAlternative")) {
        const int n = alternative(u"MenuItemCopyAllAlternative");
        if (!n)
            return std::nullopt;
        // The caption is looked up by menu name. Alternative 1 shares the fourth additional
        // information's entry; later ones use "MenuItemCopyAlternative" with their number.
        const QString name = n == 1 ? QStringLiteral("MenuItemCopyAddInfo4") : QStringLiteral("MenuItemCopyAlternative%1").arg(n);
        return PlainCopy{view.captions.value(name), true};
    }

    // This test must come before the prefix test below, where "All" would parse as 0 and be
    // rejected.
    if (entry == u"CopyQuickDataSheetAll") {
        QString all;
        for (const auto &[name, value] : s.features)
            all += name + QStringLiteral(" : ") + value + kCrLf;
        return PlainCopy{all, true};
    }
    if (entry.startsWith(u"CopyQuickDataSheet")) {
        const int row = entry.mid(18).toInt();
        if (row < 1 || row > 5)
            return std::nullopt;
        // value() yields an empty pair for a row beyond the features, so the copy is then just " :
        // ".
        const auto feature = s.features.value(row - 1);
        return PlainCopy{feature.first + QStringLiteral(" : ") + feature.second, true};
    }
    return std::nullopt;
}

QString Buffers::iconAddress(const QString &icon) const
{
    // Icons come from one fixed folder below the site base; an empty siteBase leaves a relative
    // address.
    return siteBase + QStringLiteral("cat/de_de/images/icons/") + icon;
}

void Buffers::addLine(const QString &line, const QString &url, const QString &icon)
{
    // The icon is added to the HTML only; the plain text never mentions it.
    const QByteArray iconPart = icon.isEmpty() ? QByteArray() : " <img src=\"" + utf8(iconAddress(icon)) + "\">";
    if (!url.isEmpty()) {
        // Plain text keeps the address after " --> ", so the line "Manual" with address A gives
        // "Manual --> A".
        text += line + QStringLiteral(" --> ") + url + kCrLf;
        html += "<a style=\"color: #0091DC;\" href=\"" + utf8(url) + "\">" + utf8(line) + "</a>" + iconPart + "<br>";
    } else {
        text += line + kCrLf;
        html += utf8(line) + iconPart + "<br>";
    }
}

void Buffers::prepareTableLine(const QString &title, const QString &value)
{
    // Each call adds a two-cell bordered row to the HTML and "title : value" to the text.
    html += "<tr>" + kCell + utf8(title) + "</td>" + kCell + utf8(value) + "</td></tr>";
    text += title + QStringLiteral(" : ") + value + kCrLf;
}

void Buffers::addLinkRow(const QString &icon, const QString &title, const QString &url, bool otrs)
{
    // With `otrs` the row is a single link cell, with no icon cell and no new-window target.
    if (otrs) {
        html += "<tr><td style=\"border: currentColor\"><a style=\"color: #0091DC;\" href=\"" + utf8(url) + "\">"
            + utf8(title) + "</a></td></tr>";
    } else {
        html += "<tr><td><a href=\"" + utf8(url) + "\" target=\"_blank\"><img src=\"" + utf8(iconAddress(icon))
            + "\"/></a></td><td><a style=\"color: #0091DC;\" href=\"" + utf8(url) + "\">" + utf8(title)
            + "</a></td></tr>";
    }
    text += title + QStringLiteral(" --> ") + url + kCrLf;
}

QByteArray htmlClipboardFormat(const QByteArray &fragment)
{
    // An empty fragment gives empty bytes, not a header with offsets around nothing.
    if (fragment.isEmpty())
        return {};
    static const QByteArray kBefore = "<html><head></head><body><!--StartFragment-->";
    static const QByteArray kAfter = "<!--EndFragment--></body></html>";
    // The header's fixed length: "Version:0.9" and four lines with ten-digit numbers, each ending
    // in CR LF, add up to 13+22+20+26+24 = 105 bytes. The assertion below checks this sum.
    constexpr qsizetype kHeader = 105;
    const qsizetype startFragment = kHeader + kBefore.size();
    // Offsets count bytes from the start of the data. kBefore is 45 bytes, so a 10-byte fragment
    // starts at 150 and ends at 160; EndHTML adds the 32 bytes of kAfter, giving 192.
    const qsizetype endFragment = startFragment + fragment.size();
    const qsizetype endHtml = endFragment + kAfter.size();
    QByteArray bytes = "Version:0.9\r\nStartHTML:" + tenDigits(kHeader).toLatin1() + "\r\nEndHTML:"
        + tenDigits(endHtml).toLatin1() + "\r\nStartFragment:" + tenDigits(startFragment).toLatin1()
        + "\r\nEndFragment:" + tenDigits(endFragment).toLatin1() + "\r\n";
    Q_ASSERT(bytes.size() == kHeader);
    bytes += kBefore + fragment + kAfter;
    // The terminating zero comes after EndHTML and is counted in no offset.
    bytes += '\0';
    return bytes;
}

void productHeader(Buffers &b, const CopySource &s)
{
    const ProductDetails &view = viewOf(s);
    const QString search = view.link(QStringLiteral("LabelSearch"));
    // When the first two characters of the entered code and of the label's type code differ, the
    // description line also names the type code. It links to the search only while no code was
    // entered.
    if (s.editId1.left(2) != view.labelTypeCode.left(2))
        b.addLine(view.labelDescription + u' ' + view.labelTypeCode, s.editId1.isEmpty() ? search : QString());
    else
        b.addLine(view.labelDescription);
    b.text += kCrLf;
    b.html += "<b>";
    // Kinds X, L and R take the type code with the entered length inserted. Kind F takes the
    // entered code when it equals the part number label, otherwise the label's type code. Every
    // other kind takes the label's type code. Blanks are removed from all but the length form.
    if (view.kind == u"X" || view.kind == u"L" || view.kind == u"R") {
        b.addLine(QueryText::insertLength(view.typeCode, s.editX), search);
    } else if (view.kind == u"F") {
        b.addLine(noWhiteSpace(s.editId1 == view.labelPartNo ? s.editId1 : view.labelTypeCode), search);
        if (s.editId2Visible && !s.editId2.isEmpty())
            b.addLine(noWhiteSpace(s.editId2), search);
    } else {
        b.addLine(noWhiteSpace(view.labelTypeCode), search);
    }
    // The part number line is never linked; it gets the blue star icon only while LabelStar is
    // shown.
    b.addLine(view.labelPartNo, {}, view.isVisible(QStringLiteral("LabelStar")) ? QStringLiteral("icon_seg_s_blue.png") : QString());
    b.text += kCrLf;
    b.html += "</b><br>";
}

Buffers linkCopy(const CopySource &s, const QString &title, const QString &address, bool withProductHeader)
{
    Buffers b;
    // Without link bases the site base stays empty, so icon addresses stay relative.
    b.siteBase = s.bases ? s.bases->siteBase : QString();
    b.html = kFont;
    if (withProductHeader)
        productHeader(b, s);
    // After the optional header come the language line, then the title linked to the address, then
    // an empty line that ends the block with a break.
    b.addLine(s.languageLine());
    b.addLine(title, address);
    b.addLine(QString());
    return b;
}

ExportChoices::ExportChoices()
{
    for (int item = 0; item < ItemCount; ++item)
        items[size_t(item)] = defaultOf(Item(item));
}

bool ExportChoices::defaultOf(Item item)
{
    // Every item declared up to Drawing, and PackingUnit, is on by default; the rest start off.
    return item <= Drawing || item == PackingUnit;
}

QString ExportChoices::settingName(Item item)
{
    // Item 0 is stored as "MulitSelect1". These names and the three flag names are the settings'
    // keys, so renaming them loses the saved choices.
    return QStringLiteral("MulitSelect%1").arg(int(item) + 1);
}

ExportChoices ExportChoices::read(const SettingsStore &settings)
{
    ExportChoices choices;
    for (int item = 0; item < ItemCount; ++item)
        choices.items[size_t(item)] = settings.readBool(settingName(Item(item)), defaultOf(Item(item)));
    choices.lineNumbers = settings.readBool(u"WithLineNumbersMulit", false);
    choices.star = settings.readBool(u"CB_StarMulit", false);
    choices.colourCodes = settings.readBool(u"CB_ColourCodesMulit", false);
    return choices;
}

void ExportChoices::write(SettingsStore &settings) const
{
    for (int item = 0; item < ItemCount; ++item)
        settings.writeBool(settingName(Item(item)), items[size_t(item)]);
    settings.writeBool(QStringLiteral("WithLineNumbersMulit"), lineNumbers);
    settings.writeBool(QStringLiteral("CB_StarMulit"), star);
    settings.writeBool(QStringLiteral("CB_ColourCodesMulit"), colourCodes);
}

ExportChoices::Item ExportChoices::addInfoItem(int column)
{
    static constexpr Item kItems[] = {AddInfo1, AddInfo2, AddInfo3, AddInfo4, AddInfo5,
                                      AddInfo6, AddInfo7, AddInfo8, AddInfo9};
    // Maps a 0-based column to its item; `column` must be 0 to 8, as the nine-column loops give
    // it.
    return kItems[column];
}

Buffers fullProductInformation(const CopySource &s, const ExportChoices &choices)
{
    const ProductDetails &view = viewOf(s);
    Buffers b;
    b.siteBase = s.bases ? s.bases->siteBase : QString();
    // With no product, or with kind A or O, the buffers stay empty apart from the site base.
    if (!view.hasProduct || view.kind == u"A" || view.kind == u"O")
        return b;
    using E = ExportChoices;
    // With `otrs`, every table and picture cell uses the border style, the pictures are smaller
    // and unlinked, and the logo cell is left out.
    b.html = s.otrs ? "<body><br><table style=\"border: currentColor\" width=\"100%\"><tr>"
                    : "<body><br><table border=\"0\"><tr>";
    QString photo;
    if (choices.has(E::Drawing) && !view.photo.webAddress.isEmpty()) {
        photo = view.photo.webAddress;
        b.text += photo + kCrLf;
        b.html += s.otrs ? "<td style=\"border: currentColor\"><img height = \"100\" src=\"" + utf8(photo) + "\"></td>"
                         : "<td><a href=\"" + utf8(photo) + "\" target=\"_blank\"><img height = \"150\" src=\""
                + utf8(photo) + "\"></a></td>";
    }
    if (choices.has(E::Symbol) && !view.symbolHiRes.webAddress.isEmpty()) {
        const QByteArray symbol = utf8(view.symbolHiRes.webAddress);
        b.text += view.symbolHiRes.webAddress + kCrLf;
        b.html += s.otrs ? "<td style=\"border: currentColor\"><img height = \"60\"  src=\"" + symbol + "\"/></td>"
                         : "<td valign=\"bottom\"><a href=\"" + symbol + "\" target=\"_blank\"><img height = \"100\"  src=\""
                + symbol + "\"/></a></td>";
    }
    if (!s.otrs) {
        // Without a photo the logo links to the site: a bare photo id would lead nowhere.
        const QString logoLink = photo.isEmpty() ? b.siteBase : photo;
        b.html += "<td valign=\"top\"><a href=\"" + utf8(logoLink) + "\" align=\"right\" target=\"_blank\"><img src=\""
            + utf8(b.siteBase) + "cat/de_de/images/logo.png\"/></a></td>";
    }
    b.html += "</tr></table><br><br>" + kFont;
    // The product header goes after the picture row and before the data table, inside the font
    // opened just above.
    productHeader(b, s);
    b.html += kDataTable + "<tbody>";

    if (choices.has(E::PartNo))
        b.prepareTableLine(s.t(TextLine::PartNoColumn), view.labelPartNo);
    if (choices.has(E::PackingUnit))
        b.prepareTableLine(s.t(TextLine::PackingUnitColumn), s.packingUnit);
    // A column's row appears only when the column is chosen and loaded and the view holds a helper
    // value for it.
    for (int column = 0; column < 9; ++column) {
        const AddInfoColumn &info = s.columns[size_t(column)];
        const QString &value = view.addInfo[size_t(column)].helper;
        if (choices.has(E::addInfoItem(column)) && info.loaded && !value.isEmpty())
            b.prepareTableLine(info.title, value);
    }
    // The customer number row depends on no choice, only on a number being present.
    if (!s.customerNumber.isEmpty())
        b.prepareTableLine(s.customerKeyTitle, s.customerNumber);
    if (choices.has(E::KeyFeatures)) {
        for (const auto &[name, value] : s.features) {
            if (!name.isEmpty() && !value.isEmpty())
                b.prepareTableLine(name, value);
        }
    }

    b.html += "</tbody> </table><br>";
    b.text += QStringLiteral("------------------------------------") + kCrLf;
    b.html += s.otrs ? "<table style=\"border: currentColor\" width=\"100%\">" : "<table border=\"0\">";
    const auto link = [&view](const char *name) { return view.link(QString::fromLatin1(name)); };
    if (choices.has(E::Documentation))
        b.addLinkRow(QStringLiteral("icon_doc.gif"), s.t(TextLine::Documentation), link("LnkLabelDocumentation"), s.otrs);
    if (choices.has(E::Manual))
        b.addLinkRow(QStringLiteral("icon_catalog.gif"), s.t(TextLine::Manual), link("LnkLabelManual"), s.otrs);
    if (choices.has(E::DataSheet)) {
        // With link bases, the data-sheet address is built afresh from the view's link input;
        // without them, the shown link is used.
        const QString sheet = s.bases ? WebLinks(*s.bases).dataSheetFor(view.linkInput, true) : link("LnkLabelDatasheet");
        b.addLinkRow(QStringLiteral("icon_file.gif"), s.t(TextLine::DataSheet), sheet, s.otrs);
    }
    // The related data sheet and basket rows also need their entries shown, through
    // `relDataSheetShown` and `basketShown`.
    if (choices.has(E::RelDataSheet) && s.relDataSheetShown)
        b.addLinkRow(QStringLiteral("icon_options.gif"), s.t(TextLine::RelDataSheet), link("LnkLabelRelDatasheet"), s.otrs);
    if (choices.has(E::Eplan))
        b.addLinkRow(QStringLiteral("icon_link_external.gif"), QStringLiteral("EPLAN Data Portal"), link("LnkLabelEPLAN"), s.otrs);
    if (choices.has(E::Accessories))
        b.addLinkRow(QStringLiteral("icon_accessories.gif"), s.t(TextLine::Accessories), link("LnkLabelAccessories"), s.otrs);
    if (choices.has(E::Cad))
        b.addLinkRow(QStringLiteral("icon_cad.gif"), s.t(TextLine::Cad) + QStringLiteral("/Eplan"), link("LnkLabelCAD"), s.otrs);
    if (choices.has(E::SpareParts))
        b.addLinkRow(QStringLiteral("icon_tool.gif"), s.t(TextLine::SpareParts), link("LnkLabelSpareParts"), s.otrs);
    if (choices.has(E::Basket) && s.basketShown)
        b.addLinkRow(QStringLiteral("icon_cart.gif"), s.t(TextLine::Basket), link("LabelAdd2OnlineBasket"), s.otrs);
    b.html += "</table></Font></body>";
    return b;
}

bool exportsRow(const ProductRecord &record, bool userProductsWithheld)
{
    // Group rows never export. Kind A rows are left out only while user products are withheld.
    return !record.isGroupRow && !(record.kind == u"A" && userProductsWithheld);
}

Buffers productTable(const QList<TableRow> &rows, const ExportChoices &choices, const TableContext &c)
{
    using E = ExportChoices;
    // Without a text source every caption is empty.
    const auto t = [&c](int line) { return c.text ? c.text(line) : QString(); };
    Buffers b;
    b.siteBase = c.siteBase;
    b.html = "<table role=\"presentation\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" style=\"white-space:nowrap;"
             "border-collapse:collapse;border-color:black;border-bottom:2px solid; color:#000000;font-family: "
             "Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\"><thead><tr>";

    QStringList titles;
    const auto header = [&](const QString &title) {
        titles << title;
        b.html += "<th style=\"text-align:left;font-weight:bold;border-bottom:2px solid\">" + utf8(title) + "</th>";
    };
    const bool anyLink = choices.has(E::Documentation) || choices.has(E::Manual) || choices.has(E::DataSheet)
        || choices.has(E::RelDataSheet) || choices.has(E::Eplan) || choices.has(E::Accessories) || choices.has(E::Cad)
        || choices.has(E::SpareParts) || choices.has(E::Basket);
    // Header cells are added in the same order as the row cells below, so each condition here must
    // match its counterpart in the row loop. Line numbers, colour codes and links get empty
    // captions.
    if (choices.lineNumbers)
        header({});
    if (choices.star)
        header(QStringLiteral("★"));
    if (choices.colourCodes)
        header({});
    if (choices.has(E::Drawing))
        header(t(TextLine::Photo));
    if (choices.has(E::Symbol))
        header(t(TextLine::Symbol));
    if (choices.has(E::PartNo))
        header(t(TextLine::PartNoColumn));
    if (choices.has(E::Type))
        header(t(TextLine::TypeColumn));
    if (choices.has(E::Description))
        header(t(TextLine::DescriptionColumn));
    if (choices.has(E::PackingUnit))
        header(t(TextLine::PackingUnitColumn));
    for (int column = 0; column < 9; ++column) {
        if (choices.has(E::addInfoItem(column)) && c.columns[size_t(column)].loaded)
            header(c.columns[size_t(column)].title);
    }
    if (choices.has(E::KeyFeatures))
        header(t(TextLine::KeyFeatures));
    if (anyLink)
        header({});
    b.text += titles.join(u'\t') + kCrLf;
    b.html += "</tr></thead><tbody>";

    // These flags record which marks appeared, so that only their legend lines follow the table.
    bool usedStar = false;
    bool usedX = false, usedC = false, usedV = false, usedT = false;
    std::array<bool, 8> usedUser{};
    int number = 0;
    for (const TableRow &row : rows) {
        const ProductRecord &r = row.record;
        if (r.isGroupRow) // accessory headings
            continue;
        // Group rows are skipped before counting, so numbers run 1, 2, 3 over exported rows only,
        // and the ten-row rule below counts the same way.
        ++number;
        QStringList cells;
        b.html += "<tr>";
        // A null `html` makes the HTML show the escaped text; a non-null one, even an empty one,
        // replaces it. An empty colour gives a white background.
        const auto cell = [&](const QString &text, const QByteArray &html = {}, const QString &colour = {}) {
            cells << text;
            const QString background = colour.isEmpty() ? QStringLiteral("#FFFFFF") : colour;
            b.html += "<td style=\"padding-right:6px;background-color:" + utf8(background) + "\">"
                + (html.isNull() ? utf8(text.toHtmlEscaped()) : html) + "</td>";
        };
        if (choices.lineNumbers)
            cell(QString::number(number));
        if (choices.star) {
            const bool core = r.rangeMark == u"A";
            usedStar |= core;
            cell(core ? QStringLiteral("[S]") : QString(), {}, core ? QStringLiteral("#0091DC") : QString());
        }
        if (choices.colourCodes) {
            QString code;
            QString colour;
            // The first matching case wins: kind O, then F, then variable length, then T, then
            // user files 1 to 8. A row that matches none gets an empty white cell.
            if (r.kind == u"O") {
                code = QStringLiteral("[X]"), colour = QStringLiteral("#D00019"), usedX = true;
            } else if (r.kind == u"F") {
                code = QStringLiteral("[C]"), colour = QStringLiteral("#3C9600"), usedC = true;
            } else if (r.isVariableLength()) {
                code = QStringLiteral("[V]"), colour = QStringLiteral("#FF9600"), usedV = true;
            } else if (r.kind == u"T") {
                code = QStringLiteral("[T]"), colour = QStringLiteral("#FFEBF3"), usedT = true;
            } else if (row.userFileNumber >= 1 && row.userFileNumber <= 8) {
                code = QStringLiteral("[%1]").arg(row.userFileNumber);
                // The user file's colour as upper-case "#RRGGBB", such as "#FF9600".
                colour = c.userFileColours[size_t(row.userFileNumber - 1)].name().toUpper();
                usedUser[size_t(row.userFileNumber - 1)] = true;
            }
            cell(code, {}, colour);
        }
        if (choices.has(E::Drawing)) {
            // An empty address gives an empty but non-null HTML, so the cell stays blank.
            cell(row.photoAddress, row.photoAddress.isEmpty() ? QByteArray("")
                     : "<a href=\"" + utf8(row.photoAddress) + "\"><img height=\"30\" src=\"" + utf8(row.photoAddress) + "\"></a>");
        }
        if (choices.has(E::Symbol)) {
            cell(row.symbolAddress, row.symbolAddress.isEmpty() ? QByteArray("")
                     : "<a href=\"" + utf8(row.symbolAddress) + "\"><img height=\"30\" src=\"" + utf8(row.symbolAddress) + "\"></a>");
        }
        if (choices.has(E::PartNo))
            cell(r.partNo);
        if (choices.has(E::Type))
            cell(r.typeCode);
        if (choices.has(E::Description))
            cell(r.description);
        if (choices.has(E::PackingUnit))
            cell(r.packingUnit);
        for (int column = 0; column < 9; ++column) {
            if (!choices.has(E::addInfoItem(column)) || !c.columns[size_t(column)].loaded)
                continue;
            // Columns the user data does not release for export show in the first ten rows only.
            const bool released = row.addInfoExportable[column] || number <= 10;
            cell(released ? r.addInfo[size_t(column)] : QString());
        }
        if (choices.has(E::KeyFeatures)) {
            QStringList features;
            for (const auto &[name, value] : row.features) {
                // Features without a value are left out; the others read "name: value", joined
                // with "; ".
                if (!value.isEmpty())
                    features << name + QStringLiteral(": ") + value;
            }
            cell(features.join(QStringLiteral("; ")));
        }
        if (anyLink) {
            QByteArray icons;
            QStringList addresses;
            const auto linkIcon = [&](bool wanted, const char *icon, const char *name) {
                // An address missing from the row's links counts as empty, so its icon is left out
                // even when chosen.
                const QString address = row.links.value(QString::fromLatin1(name));
                if (!wanted || address.isEmpty())
                    return;
                addresses << address;
                icons += "<a href=\"" + utf8(address) + "\" target=\"_blank\"><img src=\""
                    + utf8(b.iconAddress(QString::fromLatin1(icon))) + "\"/></a>";
            };
            linkIcon(choices.has(E::Documentation), "icon_doc.gif", "LnkLabelDocumentation");
            linkIcon(choices.has(E::Manual), "icon_catalog.gif", "LnkLabelManual");
            linkIcon(choices.has(E::DataSheet), "icon_file.gif", "LnkLabelDatasheet");
            linkIcon(choices.has(E::RelDataSheet), "icon_options.gif", "LnkLabelRelDatasheet");
            linkIcon(choices.has(E::Eplan), "icon_link_external.gif", "LnkLabelEPLAN");
            linkIcon(choices.has(E::Accessories), "icon_accessories.gif", "LnkLabelAccessories");
            linkIcon(choices.has(E::Cad), "icon_cad.gif", "LnkLabelCAD");
            linkIcon(choices.has(E::SpareParts), "icon_tool.gif", "LnkLabelSpareParts");
            linkIcon(choices.has(E::Basket), "icon_cart.gif", "LabelAdd2OnlineBasket");
            // The text gets the addresses separated by blanks; the HTML gets the icons followed by
            // two non-breaking spaces.
            cell(addresses.join(u' '), icons + "&nbsp;&nbsp;");
        }
        b.html += "</tr>";
        b.text += cells.join(u'\t') + kCrLf;
    }
    b.html += "</tbody></table>";

    // The legend lines follow the table in a fixed order: S, user files, X, C, V, T.
    if (usedStar)
        b.addLine(QStringLiteral("[S]= ") + t(TextLine::CoreRange));
    for (int n = 0; n < 8; ++n) {
        if (usedUser[size_t(n)])
            b.addLine(QStringLiteral("[%1]= ").arg(n + 1) + c.userFileNames[size_t(n)]);
    }
    if (usedX)
        b.addLine(QStringLiteral("[X]= ") + t(TextLine::Discontinued));
    if (usedC)
        b.addLine(QStringLiteral("[C]= ") + t(TextLine::Configurable));
    if (usedV)
        b.addLine(QStringLiteral("[V]= ") + t(TextLine::VariableLength));
    if (usedT)
        b.addLine(QStringLiteral("[T]= ") + t(TextLine::FastType));
    return b;
}

QString mailSubject(const QString &prefix, const CopySource &s, const QStringList &subjectAddInfo)
{
    const ProductDetails &view = viewOf(s);
    // A non-empty prefix is followed by ": ", so "Offer" gives "Offer: "; each label after it ends
    // in a blank.
    QString subject = prefix.isEmpty() ? QString() : prefix + QStringLiteral(": ");
    // A blank between description and type code, which would otherwise run together.
    subject += view.labelDescription + u' ' + view.labelTypeCode + u' ' + view.labelPartNo + u' ' + view.labelPartNo + u' ';
    // Only with `otrs` do the additional-information texts join the subject, each followed by a
    // blank, so the subject always ends in a blank.
    if (s.otrs) {
        for (const QString &info : subjectAddInfo)
            subject += info + u' ';
    }
    return subject;
}

} // namespace CopyFormats
