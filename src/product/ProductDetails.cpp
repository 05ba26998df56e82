/*
 * Turns a product record and the surrounding DetailContext into a ProductDetails value: captions,
 * hints, links, and enabled and visible flags keyed by control object name, plus colours, pictures
 * and the link input. buildProductDetails either hands a missing record to fillCleared or walks
 * identity, customer keys, standard links, kind-specific controls, length, core range, pictures,
 * remaining links and additional information in that order. Later steps override earlier map
 * entries and colours. Both paths end in composeSearchCaptions, describeCopyEntries and
 * finishCommon, which read what was already placed in the view. buildProductKeyNotFound reuses the
 * cleared path and then overwrites the search parts with the typed key.
 */
#include "ProductDetails.h"

#include "catalogue/Catalogue.h"
#include "desktop/TextLines.h"
#include "search/QueryText.h"
#include "search/ResultList.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// The app button caption this view sets itself for listed products; an incoming caption equal to
// it is dropped in buildProductDetails.
const QString kAppPortalCaption = QStringLiteral("Appvale");

// False without a catalogue or a part number; otherwise, whether the part number appears in the
// named table.
bool listed(const DetailContext &c, Catalogue::Table table, const QString &partNo)
{
    return c.catalogue && !partNo.isEmpty() && c.catalogue->table(table).indexOf(partNo) >= 0;
}

QString text(const DetailContext &c, int line)
{
    // A context without a text source yields empty captions instead of failing.
    return c.text ? c.text(line) : QString();
}

QString framed(const QString &text, int blanks)
{
    // E.g. blanks 1 turns "Length" into " Length ".
    const QString pad(blanks, u' ');
    return pad + text + pad;
}

// The text after the last "/", or after the last backslash when there is none.
QString lastPathElement(const QString &address)
{
    // An address with a "/" keeps everything after it, backslashes included; with neither
    // separator, cut is -1 and the whole text is returned.
    int cut = address.lastIndexOf(u'/');
    if (cut < 0)
        cut = address.lastIndexOf(u'\\');
    return address.mid(cut + 1);
}

// ".jpg" wins when both exist.
QString userPicture(const QString &folder, const QString &stem)
{
    // The folder and stem are joined with no separator between them.
    for (const char *extension : {".jpg", ".png"}) {
        const QString path = folder + stem + QLatin1String(extension);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

void describeCopyEntries(ProductDetails &view, const DetailContext &c);

// enabledState picks the map: the enabled map when true, the visible map otherwise. A later call
// for the same name replaces the value.
void setControls(ProductDetails &view, std::initializer_list<const char *> names, bool on, bool enabledState)
{
    for (const char *name : names) {
        if (enabledState)
            view.enabled.insert(QString::fromLatin1(name), on);
        else
            view.visible.insert(QString::fromLatin1(name), on);
    }
}

// The buttons that act on the product shown.
const std::initializer_list<const char *> kProductButtons = {
    "BtnDataSheet", "BtnCAD", "BtnCopyAll", "ButtonAdd2Draftix", "BtnAdd2Basket", "BtnReverseAccessories",
    "BtnSpareParts", "BtnUserManual"};

// The copy, mail and browser entries of the online-search label's menu.
void composeOnlineSearchEntries(ProductDetails &view, const DetailContext &c, const QString &caption)
{
    view.captions.insert(QStringLiteral("CopyOnlineSearchFor"),
                         caption + QStringLiteral(" -> ") + text(c, TextLine::CopyToClipboard));
    view.captions.insert(QStringLiteral("OutlookOnlineSearchFor"), caption + QStringLiteral(" -> Outlook"));
    view.captions.insert(QStringLiteral("FFOnlineSearchFor"), caption + QStringLiteral(" -> Firefox"));
    view.captions.insert(QStringLiteral("CHOnlineSearchFor"), caption + QStringLiteral(" -> Chrome"));
    view.captions.insert(QStringLiteral("IEOnlineSearchFor"), caption + QStringLiteral(" -> Internet Explorer"));
    view.captions.insert(QStringLiteral("EDOnlineSearchFor"), caption + QStringLiteral(" -> Edge"));
    view.captions.insert(QStringLiteral("CopyLinkOnlineSearchFor"),
                         caption + QStringLiteral(" -> ") + text(c, TextLine::CopyLinkOnly));
}

void composeSearchCaptions(ProductDetails &view, const DetailContext &c, const QString &hint)
{
    const QString copyAll = text(c, TextLine::CopyToClipboard);
    view.searchHint = hint;
    view.hints.insert(QStringLiteral("RightButton"), hint);
    view.captions.insert(QStringLiteral("CopySearch"), hint + QStringLiteral(" -> ") + copyAll);
    view.captions.insert(QStringLiteral("OutlookSearch"), hint + QStringLiteral(" -> Outlook"));
    view.captions.insert(QStringLiteral("CopyLinkSearch"), hint + QStringLiteral(" -> ") + text(c, TextLine::CopyLinkOnly));
    // The browser entries get captions only when the context shows them; the copy, mail and link
    // entries always get them.
    if (c.browserEntriesVisible) {
        view.captions.insert(QStringLiteral("IESearch"), hint + QStringLiteral(" -> Internet Explorer"));
        view.captions.insert(QStringLiteral("FFSearch"), hint + QStringLiteral(" -> Firefox"));
        view.captions.insert(QStringLiteral("CHSearch"), hint + QStringLiteral(" -> Chrome"));
        view.captions.insert(QStringLiteral("EDSearch"), hint + QStringLiteral(" -> Edge"));
    }
}

QString searchFieldsText(const QString &editId1, const QString &editId2, bool withSecondLine)
{
    // The second line is joined only when it is visible.
    return withSecondLine ? editId1 + u'\n' + editId2 : editId1;
}

// Steps shared by the filled and the cleared view.
void finishCommon(ProductDetails &view, const DetailContext &c, const QString &editId1, const QString &editId2)
{
    const QString copyAll = text(c, TextLine::CopyToClipboard);
    // The match-code entry gets a caption only in internal mode, built from both search texts
    // after matchCode strips them.
    if (c.internalMode) {
        view.captions.insert(QStringLiteral("CopyID1MatchCode"),
                             copyAll + QStringLiteral(": '") + matchCode(editId1 + editId2) + u'\'');
    }
    view.captions.insert(QStringLiteral("ID1CopyCode"),
                         copyAll + QStringLiteral(": '") + editId1 + QStringLiteral("' ") + editId2 + u'\'');

    const QString shipping = text(c, TextLine::ShippingDate);
    // With no customer number the caption ends in the country name in brackets; otherwise it ends
    // in a symbol and the customer number.
    view.deliveryDateCaption = c.customerNumber.isEmpty()
        ? shipping + QStringLiteral(" [") + text(c, TextLine::CountryName) + u']'
        : shipping + QStringLiteral("  \U0001F4B2") + c.customerNumber + QStringLiteral("  ");
    for (const char *name : {"BtnDeliveryDate", "RET_ShippingDate", "AT_ShippingDate"})
        view.captions.insert(QString::fromLatin1(name), view.deliveryDateCaption);
    view.hints.insert(QStringLiteral("ButtonDeliveryDatePartsList"), view.deliveryDateCaption);

    view.visible.insert(QStringLiteral("ImageSPIMS"), c.internalMode);
    // This reads BtnDocumentation from the view, so callers must set it first; the cleared view
    // disables it and so always hides ImageSAP.
    view.visible.insert(QStringLiteral("ImageSAP"),
                        view.isEnabled(QStringLiteral("BtnDocumentation")) && c.showSap && c.internalMode);
    // E.g. 12 rows shown of 40 gives "12/40".
    view.counter = QString::number(c.shownRows) + u'/' + QString::number(c.totalRows);
}

void fillCleared(ProductDetails &view, const DetailContext &c, const WebLinks &links)
{
    view.hasProduct = false;
    view.customerKey = -1;
    view.panelColour = DetailColours::NoProduct;
    view.idFieldBackground = DetailColours::NoProduct;
    view.editId2Visible = true;
    view.enabled.insert(QStringLiteral("BtnDocumentation"), false);
    view.enabled.insert(QStringLiteral("BtnDataSheet"), false);
    setControls(view, {"BtnDeliveryDate", "BtnFiori", "ToolBarRelDataSheet", "BtnConfigure", "BtnAppvale",
                       "BtnCheckConfiguration", "LabelStar", "LabelStarVoll", "LabelStar3", "Panel_XLength",
                       "PanelOutdatedProducts"},
                false, false);
    view.visible.insert(QStringLiteral("LabelSearchSP"), true);
    view.captions.insert(QStringLiteral("Label_Add_Message"), QString());
    // Only loaded columns are recoloured: the first four take the no-product panel colour, later
    // ones white.
    for (size_t i = 0; i < view.addInfo.size(); ++i) {
        if (c.addInfo[i].loaded)
            view.addInfo[i].colour = i < 4 ? view.panelColour : QColor(Qt::white);
    }

    const QString searchCaption = text(c, TextLine::SearchFor) + QStringLiteral(" >") + c.editId1 + QStringLiteral("< Online");
    view.captions.insert(QStringLiteral("LabelSearchSP"), searchCaption);
    view.links.insert(QStringLiteral("LabelSearchSP"), links.onlineSearch(c.editId1));
    composeOnlineSearchEntries(view, c, searchCaption);
    // No product: nothing may act on the one shown before.
    setControls(view, kProductButtons, false, true);
    setControls(view, {"BtnAccessories", "BtnRelDataSheet", "BtnCompareMulti", "BtnCADCompare", "MenuItemCADOnline"},
                false, true);

    composeSearchCaptions(view, c,
                          text(c, TextLine::SearchFieldHint) + QStringLiteral(" (Support Portal):\n")
                              + searchFieldsText(c.editId1, c.editId2, view.editId2Visible));
    view.appButtonImage = -1;
    describeCopyEntries(view, c);
    finishCommon(view, c, c.editId1, c.editId2);
}

void applyAlternatives(ProductDetails &view, const DetailContext &c, const AddInfoColumn &column, const QString &raw,
                       bool lengthShown, const QString &editX)
{
    // The raw text alternates part number and type code: "111;A-1;222;B-2" yields two
    // alternatives. An odd trailing item is ignored, empty part numbers are skipped, and at most
    // four are taken.
    const QStringList items = raw.split(u';');
    for (int i = 0; i + 1 < items.size() && view.alternatives.size() < 4; i += 2) {
        const QString partNo = items[i].trimmed();
        if (partNo.isEmpty())
            continue;
        QString typeCode = items[i + 1].trimmed();
        // For variable-length products, the shown length is written into each alternative's type
        // code.
        if (lengthShown)
            typeCode = QueryText::insertLength(typeCode, editX);
        view.alternatives.append({partNo, typeCode});
    }
    if (view.alternatives.isEmpty())
        return;

    // Alternatives always go to the fourth additional-information label, which is recoloured and
    // underlined.
    AddInfoLabel &label = view.addInfo[3];
    label.colour = DetailColours::Alternatives;
    label.underline = true;
    if (view.alternatives.size() == 1) {
        label.text = column.title + QStringLiteral(": ") + view.alternatives[0].typeCode;
    } else {
        // With two or more, the first two go on separate lines, and any third and fourth are
        // appended to the second line as " 3:" and " 4:".
        label.text = column.title + QStringLiteral(" 1: ") + view.alternatives[0].typeCode + u'\n' + column.title
            + QStringLiteral(" 2: ") + view.alternatives[1].typeCode;
        for (int n = 2; n < view.alternatives.size(); ++n)
            label.text += QStringLiteral(" %1:").arg(n + 1) + view.alternatives[n].typeCode;
    }

    const QString copyAll = text(c, TextLine::CopyToClipboard);
    // The first alternative's entry is the fourth column's copy entry. Its caption set here
    // survives describeCopyEntries, which only fills captions that are still absent.
    static const char *const kEntries[] = {"MenuItemCopyAddInfo4", "MenuItemCopyAlternative2",
                                           "MenuItemCopyAlternative3", "MenuItemCopyAlternative4"};
    for (int n = 0; n < 4; ++n) {
        const QString name = QString::fromLatin1(kEntries[n]);
        const bool present = n < view.alternatives.size();
        view.visible.insert(name, present);
        if (!present)
            continue;
        const Alternative &alternative = view.alternatives[n];
        const QString caption = column.title + QStringLiteral(" %1: ").arg(n + 1) + alternative.typeCode;
        view.captions.insert(name, caption);
        view.hints.insert(name, alternative.typeCode);
        view.captions.insert(QStringLiteral("MenuItemCopyPNAlternative%1").arg(n + 1),
                             copyAll + QStringLiteral(": '") + alternative.partNo + u'\'');
        view.captions.insert(QStringLiteral("MenuItemCopyAllAlternative%1").arg(n + 1), caption);
    }
    for (int n = 1; n <= 4; ++n) {
        const bool present = n <= view.alternatives.size();
        view.visible.insert(QStringLiteral("MenuItemCopyPNAlternative%1").arg(n), present);
        view.visible.insert(QStringLiteral("MenuItemCopyAllAlternative%1").arg(n), present);
    }
    view.visible.insert(QStringLiteral("MNUAlternativesCompare"), true);
    view.visible.insert(QStringLiteral("MNUAlternativesCompareCOPY"), true);
    view.visible.insert(QStringLiteral("CopyA4O"), false);
}

// The copy entries that follow the product: fields of a description split at
// "|", the additional lines, and no alternatives unless the view has them.
void describeCopyEntries(ProductDetails &view, const DetailContext &c)
{
    // A description without "|" hides every field entry. With "a|b|c", fields 2 and 3 show (field
    // 2 as "b") and fields 4 and 5 stay hidden, though each still gets a caption.
    const bool split = view.labelDescription.contains(u'|');
    const QStringList fields = view.labelDescription.split(u'|');
    for (int field = 2; field <= 5; ++field) {
        const QString name = QStringLiteral("CopySMC%1").arg(field);
        view.visible.insert(name, split && field <= fields.size());
        view.captions.insert(name, text(c, TextLine::DescriptionColumn) + QStringLiteral(" %1: ").arg(field)
                                       + fields.value(field - 1));
    }
    for (int column = 1; column <= 9; ++column) {
        // Column 1's entry has no number suffix. Entries that already have a caption, such as the
        // first alternative's, keep it.
        const QString name = QStringLiteral("MenuItemCopyAddInfo") + (column == 1 ? QString() : QString::number(column));
        if (!view.captions.contains(name))
            view.captions.insert(name, view.addInfo[size_t(column - 1)].text);
    }
    // With alternatives, the visibility set by applyAlternatives stands; otherwise every
    // alternative entry is hidden and CopyA4O is shown.
    if (!view.alternatives.isEmpty())
        return;
    for (int n = 1; n <= 4; ++n) {
        if (n > 1)
            view.visible.insert(QStringLiteral("MenuItemCopyAlternative%1").arg(n), false);
        view.visible.insert(QStringLiteral("MenuItemCopyPNAlternative%1").arg(n), false);
        view.visible.insert(QStringLiteral("MenuItemCopyAllAlternative%1").arg(n), false);
    }
    view.visible.insert(QStringLiteral("MNUAlternativesCompare"), false);
    view.visible.insert(QStringLiteral("MNUAlternativesCompareCOPY"), false);
    view.visible.insert(QStringLiteral("CopyA4O"), true);
}

// Shows the first of the product's customer keys that fits what the search
// fields hold; configurable and variable-length products need the key's own
// texts, the others match by part number and take its length.
void matchCustomerKey(ProductDetails &view, const ProductRecord &r, const DetailContext &c, const QString &editId1,
                      const QString &editId2, QString &editX)
{
    // Outside the customer list the key is first set to -1, which stays if no key matches.
    if (!c.fromCustomerList)
        view.customerKey = -1;
    if (!c.customerKeys)
        return;
    // Kinds T, F and X match on their own search texts. A T product with a customer number shows
    // that number as its part number before any key is tried.
    const bool ownTexts = r.kind == u"T" || r.kind == u"F" || r.kind == u"X";
    if (ownTexts && r.kind == u"T" && !r.customerNo.isEmpty())
        view.labelPartNo = r.customerNo;
    for (const CustomerKeyEntry &key : c.customerKeys(r.partNo)) {
        if (ownTexts) {
            // The first search text must equal the key's; the second must match only when the key
            // has one.
            if (key.idCode1 != editId1 || (!key.idCode2.isEmpty() && key.idCode2 != editId2))
                continue;
            if (c.customerNumberShown)
                view.labelPartNo = key.customerNo;
        } else if (r.isVariableLength()) {
            // editX is passed by reference, so the key's extracted length also feeds the length
            // handling and links built later; a failed extraction clears it.
            editX = QueryText::extractLength(r.typeCode, key.idCode1).value_or(QString());
            view.editX = editX;
            view.linkInput.editX = editX;
        }
        // The first key that passes wins; for kinds that are neither own-text nor variable-length,
        // that is simply the first key.
        view.customerKey = key.index;
        return;
    }
}

} // namespace

const ProductRecord *reliabilityReference(const ResultList &list, const Catalogue &catalogue, const QString &configuredCode)
{
    const ResourceTable &reliable = catalogue.table(Catalogue::Table::RelDataSheet);
    // The code is shortened one "-" segment at a time: "AB-12-X" tries "AB-12-X", then "AB-12",
    // then "AB". The first list record with that exact type code and a reliability data sheet is
    // returned.
    QString prefix = configuredCode.trimmed().toUpper();
    while (!prefix.isEmpty()) {
        for (int id = 0; id < list.count(); ++id) {
            const ProductRecord &record = list.record(id);
            if (record.typeCode == prefix && reliable.indexOf(record.partNo) >= 0)
                return &record;
        }
        const int cut = prefix.lastIndexOf(u'-');
        // A code with no "-", or with only a leading one, ends the search.
        if (cut <= 0)
            break;
        prefix.truncate(cut);
    }
    return nullptr;
}

QString matchCode(const QString &text)
{
    QString code = text;
    // E.g. "AB-12 /3.4" becomes "AB1234".
    for (const QChar c : {u'+', u'-', u'/', u' ', u'.', u','})
        code.remove(c);
    return code;
}

QString picturePackageEntry(PictureKind kind, const QString &id)
{
    // An empty id gives no package entry for any kind.
    if (id.isEmpty())
        return {};
    switch (kind) {
    case PictureKind::ProductPicture: return QStringLiteral("SI1\\") + id + QStringLiteral(".png");
    case PictureKind::Thumbnail: return QStringLiteral("Si0\\") + id + QStringLiteral(".png");
    case PictureKind::Symbol: return QStringLiteral("sym\\") + id + QStringLiteral(".png");
    case PictureKind::SymbolHiRes: return QStringLiteral("Sy1\\") + id + QStringLiteral(".png");
    case PictureKind::Photo: return QStringLiteral("pic\\") + id + QStringLiteral(".jpg");
    }
    return {};
}

ProductDetails buildProductDetails(const ProductRecord *record, const DetailContext &c)
{
    Q_ASSERT(c.bases);
    const WebLinks links(*c.bases);
    ProductDetails view;
    // The portal caption is never taken over from the context; it is set again below only for
    // listed products. An empty caption means no app image.
    view.appButtonCaption = c.appButtonCaption == kAppPortalCaption ? QString() : c.appButtonCaption;
    view.appButtonImage = view.appButtonCaption.isEmpty() ? -1 : c.appButtonImage;
    // A null record, or one without a part number, builds the cleared view.
    if (!record || record->partNo.isEmpty()) {
        fillCleared(view, c, links);
        return view;
    }
    const ProductRecord &r = *record;
    using T = Catalogue::Table;
    const QString &kind = r.kind;
    const bool variable = r.isVariableLength();
    const bool configurable = kind == u"F";
    const bool user = kind == u"A";
    const bool discontinued = kind == u"O";
    const std::optional<UserProductFile> file =
        user && c.userFile ? c.userFile(r) : std::optional<UserProductFile>();

    view.hasProduct = true;
    view.kind = kind;
    view.partNo = r.partNo;
    view.typeCode = r.typeCode;
    if (c.message)
        view.captions.insert(QStringLiteral("Label_Add_Message"), c.message(r.partNo));

    // Identity.
    view.labelPartNo = r.partNo;
    // User products whose part number starts with "-" show the file's display name instead.
    if (r.partNo.startsWith(u'-') && file)
        view.labelPartNo = file->displayName;
    // Customer search keys: while their panel shows, a choice from the customer
    // box puts the type code into the search field (the keys come with the user data).
    if (c.customerKeyPanelVisible && c.fromCustomerList) {
        const CustomerChoice choice = c.customerChoice.value_or(CustomerChoice{});
        // An empty or absent choice puts the type code into the first search field.
        view.editId1 = choice.idCode1.isEmpty() ? r.typeCode : choice.idCode1;
        view.editId2 = choice.idCode2;
        view.editX = choice.length;
    }
    view.editNo = r.packingUnit;
    // A packing unit other than "1" marks the field with the no-product colour.
    view.editNoBackground = r.packingUnit != u"1" ? DetailColours::NoProduct : QColor(Qt::white);
    view.enabled.insert(QStringLiteral("BtnAccessories"), r.hasAccessories);
    // Its tool bar shows it where it applies; only the cleared view disables it.
    view.enabled.insert(QStringLiteral("BtnRelDataSheet"), true);
    view.labelTypeCode = r.typeCode;
    view.labelDescription = r.description;
    view.panelColour = DetailColours::Ordinary;
    view.configureButtonTop = 72;
    // The second search line shows for parts in the two-line table, or when the context says one
    // was answered.
    view.editId2Visible = listed(c, T::ZweiZeiligerIDCode, r.partNo) || c.secondLineAnswered;
    view.idFieldBackground = Qt::white;
    setControls(view, {"BtnConfigure", "BtnCheckConfiguration", "Panel_XLength", "LabelStar", "LnkLabelFilter9",
                       "PanelOutdatedProducts"},
                false, false);

    // Values chosen from the customer box override the context's search texts for everything
    // below.
    const QString editId1 = view.editId1.value_or(c.editId1);
    const QString editId2 = view.editId2.value_or(c.editId2);
    QString editX = view.editX.value_or(c.editX);

    ProductLinkInput &in = view.linkInput;
    in.partNo = view.labelPartNo;
    in.kind = kind;
    in.typeCode = r.typeCode;
    in.editId1 = editId1;
    in.editId2 = editId2;
    in.editX = editX;
    in.quantity = r.packingUnit;
    // The app code goes into the links only when the incoming app image is 1.
    in.appCode = view.appButtonImage == 1 ? c.appCode : QString();
    in.idCodeTool = listed(c, T::PartNoIDCodeTool, r.partNo);
    in.npcProduct = listed(c, T::PARTNO_NPC, r.partNo);
    if (c.customerKeyPanelVisible)
        matchCustomerKey(view, r, c, editId1, editId2, editX);

    // The four standard links.
    const bool relListed = listed(c, T::RelDataSheet, r.partNo);
    if (discontinued) {
        view.links.insert(QStringLiteral("LnkLabelDocumentation"), links.documentationDiscontinued(r.partNo));
        view.links.insert(QStringLiteral("LnkLabelDatasheet"), links.dataSheetDiscontinued(r.partNo));
    } else {
        view.links.insert(QStringLiteral("LnkLabelDocumentation"), links.documentation(r.partNo));
        view.links.insert(QStringLiteral("LnkLabelDatasheet"), links.dataSheetFor(in, true));
    }
    // A reference type is looked up only for the configured reliability part number, using the
    // first search text; its part number goes into the reliability link.
    const ProductRecord *reference =
        r.partNo == WebLinks::kConfiguredReliabilityPartNo && c.referenceType ? c.referenceType(editId1) : nullptr;
    view.links.insert(QStringLiteral("LnkLabelRelDatasheet"),
                      links.reliabilityDataSheet(r.partNo, relListed, reference ? reference->partNo : QString()));
    view.links.insert(QStringLiteral("LnkLabelManual"), links.userManual(r.partNo));

    // The kind decides the rest.
    bool documentation = true;
    // User products have documentation only when they carry a document reference; all other kinds
    // always have it.
    if (user)
        documentation = !r.documentRef.isEmpty();
    view.enabled.insert(QStringLiteral("BtnDocumentation"), documentation);
    // User and discontinued products hide the delivery, internal, search and reliability controls
    // and show the main tool bar. The basket is enabled only in internal mode.
    if (user || discontinued) {
        setControls(view, {"BtnDeliveryDate", "BtnFiori", "LabelSearchSP", "ToolBarRelDataSheet", "QuickDatasheet"},
                    false, false);
        view.visible.insert(QStringLiteral("ToolBarMain"), true);
        view.enabled.insert(QStringLiteral("BtnAdd2Basket"), c.internalMode);
        if (user) {
            view.enabled.insert(QStringLiteral("BtnDataSheet"), !r.extra.isEmpty());
            setControls(view, {"BtnCAD", "BtnCopyAll", "BtnReverseAccessories", "BtnSpareParts"}, false, true);
            view.enabled.insert(QStringLiteral("ButtonAdd2Draftix"), true);
            view.enabled.insert(QStringLiteral("BtnUserManual"), !r.symbolId.isEmpty());
        } else {
            // Discontinued products keep these five buttons enabled but lose copy-all and reverse
            // accessories.
            setControls(view, {"BtnDataSheet", "BtnCAD", "ButtonAdd2Draftix", "BtnSpareParts", "BtnUserManual"}, true,
                        true);
            setControls(view, {"BtnCopyAll", "BtnReverseAccessories"}, false, true);
        }
    } else {
        // Here documentation is always true, since only user products can clear it. So the product
        // buttons are enabled, LabelSearchSP is hidden, and the delivery and internal buttons
        // depend only on the bases and internal mode.
        view.visible.insert(QStringLiteral("BtnDeliveryDate"), documentation && c.bases->deliveryDateAvailable);
        view.visible.insert(QStringLiteral("BtnFiori"), documentation && c.internalMode);
        view.visible.insert(QStringLiteral("LabelSearchSP"), !documentation);
        setControls(view, kProductButtons, documentation, true);
        view.visible.insert(QStringLiteral("ToolBarMain"), documentation);
        view.visible.insert(QStringLiteral("QuickDatasheet"), documentation);
        // Configurable products show the reliability tool bar only for the configured reliability
        // part number; other kinds show it when listed.
        view.visible.insert(QStringLiteral("ToolBarRelDataSheet"),
                            configurable ? r.partNo == WebLinks::kConfiguredReliabilityPartNo : relListed);
    }
    // Variable-length, configurable and user products leave the comparison tools as the product before had them.
    const bool comparing = discontinued ? false : (user || variable || configurable) ? c.compareToolsEnabled : true;
    setControls(view, {"MenuItemCADOnline", "BtnCompareMulti", "BtnCADCompare"}, comparing, true);
    // Configuration controls show for configurable products, and for user products in the
    // KMAT_KOREA table.
    const bool configureShown = configurable || (user && listed(c, T::KMAT_KOREA, r.partNo));
    setControls(view, {"BtnConfigure", "BtnCheckConfiguration"}, configureShown, false);
    // Such user products move the configure button up from 72 to 56.
    if (user && configureShown)
        view.configureButtonTop = 56;
    view.visible.insert(QStringLiteral("Panel_XLength"), variable);

    if (variable) {
        // X products label the length as stroke, L as length, and any other variable kind as
        // rotation angle.
        if (kind == u"X")
            view.lengthCaption = framed(text(c, TextLine::StrokeLength), 1);
        else
            view.lengthCaption = framed(text(c, kind == u"L" ? TextLine::Length : TextLine::RotationAngle), 1);
        // The shown type code carries the length, which is then read back from it, keeping the
        // typed value if that fails. The view and the link input both use the result.
        view.labelTypeCode = QueryText::insertLength(r.typeCode, editX);
        editX = QueryText::extractLength(r.typeCode, view.labelTypeCode).value_or(editX);
        view.editX = editX;
        in.editX = editX;
    } else if (configurable) {
        view.panelColour = DetailColours::Configurable;
    }
    // The variable-length colour wins over the configurable one.
    if (variable)
        view.panelColour = DetailColours::VariableLength;

    // User products take their colour and banner from their file when one exists, and replace the
    // standard links with their own references where given.
    if (user) {
        view.enabled.insert(QStringLiteral("BtnAccessories"), false);
        if (file)
            view.panelColour = file->panelColour;
        view.banner.visible = true;
        view.banner.text = framed(file ? file->displayName : QString(), 6);
        if (file) {
            view.banner.background = file->bannerBackground;
            view.banner.foreground = file->bannerText;
        }
        if (!r.extra.isEmpty())
            view.links.insert(QStringLiteral("LnkLabelDatasheet"), r.extra);
        if (!r.documentRef.isEmpty())
            view.links.insert(QStringLiteral("LnkLabelDocumentation"), r.documentRef);
        if (!r.symbolId.isEmpty())
            view.links.insert(QStringLiteral("LnkLabelManual"), r.symbolId);
        view.captions.insert(QStringLiteral("LabelSearchSP"), QString());
        // A photo reference becomes the search label's link, and the banner shows its last path
        // element instead of the display name.
        if (!r.photoId.isEmpty()) {
            view.links.insert(QStringLiteral("LabelSearchSP"), r.photoId);
            view.banner.text = lastPathElement(r.photoId);
        } else {
            view.links.insert(QStringLiteral("LabelSearchSP"), links.onlineSearch(editId1));
        }
    } else if (discontinued) {
        view.banner.visible = true;
        view.banner.text = framed(text(c, TextLine::DiscontinuedBanner), 6);
        view.links.insert(QStringLiteral("LabelSearchSP"), links.discontinuedSupportSearch(r.partNo));
        view.links.insert(QStringLiteral("LnkLabelDatasheet"), links.dataSheetDiscontinued(r.partNo));
    } else {
        view.links.insert(QStringLiteral("LabelSearchSP"), links.onlineSearch(editId1));
        const QString searchCaption = text(c, TextLine::SearchFor) + QStringLiteral(" >") + editId1 + QStringLiteral("< Online");
        view.captions.insert(QStringLiteral("LabelSearchSP"), searchCaption);
        composeOnlineSearchEntries(view, c, searchCaption);
    }
    // The outdated-products panel follows the banner, so it shows for user and discontinued
    // products.
    view.visible.insert(QStringLiteral("PanelOutdatedProducts"), view.banner.visible);

    // Core range, applied last.
    const bool coreRange = r.rangeMark == u"A";
    // This overrides every colour set above; the additional-information labels below take it for
    // the first four columns.
    if (coreRange)
        view.panelColour = DetailColours::CoreRange;
    view.visible.insert(QStringLiteral("LabelStar"), coreRange);
    view.visible.insert(QStringLiteral("LabelStarVoll"), coreRange);

    // The app button: the portal caption is this view's own; a configuration's stays.
    if (listed(c, T::PartNo_Appvale, r.partNo)) {
        view.appButtonCaption = kAppPortalCaption;
        view.appButtonImage = 0;
    }
    view.visible.insert(QStringLiteral("BtnAppvale"), view.appButtonImage >= 0);
    // The filter-9 link shows only when the context asks for it, and then for products in the
    // ninth filter.
    if (c.filter9ShowsHints)
        view.visible.insert(QStringLiteral("LnkLabelFilter9"), r.inFilter[8]);
    view.visible.insert(QStringLiteral("LabelStar3"), coreRange && !configureShown);

    // Pictures.
    if (user) {
        // Without a picture folder, user products get no picture files; symbolHiRes shares the
        // normal symbol file.
        const QString folder = file ? file->pictureFolder : QString();
        if (!folder.isEmpty()) {
            view.picture.localFile = userPicture(folder, r.pictureId);
            view.symbol.localFile = userPicture(folder, r.symbolId + QStringLiteral("_SYM"));
            view.symbolHiRes.localFile = view.symbol.localFile;
        }
    } else {
        // Other products get a source for each id, built from the picture link and the package
        // entry.
        const auto source = [&](PictureKind pictureKind, const QString &id) {
            return PictureSource{links.picture(pictureKind, id), picturePackageEntry(pictureKind, id), {}};
        };
        view.picture = source(PictureKind::ProductPicture, r.pictureId);
        view.symbol = source(PictureKind::Symbol, r.symbolId);
        view.symbolHiRes = source(PictureKind::SymbolHiRes, r.symbolId);
        view.photo = source(PictureKind::Photo, r.photoId);
    }
    if (!r.symbolId.isEmpty())
        view.symbolDrawing = links.symbolDrawing(user ? r.symbolId + r.partNo : r.symbolId);

    // The remaining links.
    view.links.insert(QStringLiteral("LnkLabelEPLAN"), links.eplan(r.partNo));
    view.links.insert(QStringLiteral("LnkLabelAccessories"), links.accessories(r.partNo));
    view.links.insert(QStringLiteral("LabelPhoto"), links.photo(r.partNo));
    view.links.insert(QStringLiteral("LabelDrawing"), links.lineDrawing(r.partNo));
    view.links.insert(QStringLiteral("LabelSymbol"), links.symbol(r.partNo));
    view.links.insert(QStringLiteral("LnkLabelSpareParts"), links.spareParts(in));
    view.links.insert(QStringLiteral("LnkLabelCAD"), links.cad(in, false));
    view.links.insert(QStringLiteral("LabelAdd2OnlineBasket"),
                      links.basket(in, c.publicShop || !c.internalMode, QLocale().decimalPoint().at(0)));
    view.links.insert(QStringLiteral("LnkLabelRevAccessories"), links.reverseAccessories(r.partNo));
    // An empty first search text falls back to the part number.
    const QString searchText = editId1.isEmpty() ? r.partNo : editId1;
    view.links.insert(QStringLiteral("LabelSearch"), links.onlineSearch(searchText));
    view.links.insert(QStringLiteral("LabelSPIMS"), links.internalDocumentSearch(r.extra));

    // Additional information.
    const bool lengthShown = variable;
    for (size_t i = 0; i < view.addInfo.size(); ++i) {
        const AddInfoColumn &column = c.addInfo[i];
        if (!column.loaded)
            continue;
        AddInfoLabel &label = view.addInfo[i];
        const QString &value = r.addInfo[i];
        // A column with a non-white highlight marks values that differ from its reference.
        // Otherwise the first four columns take the panel colour and later ones white.
        const bool highlight = column.highlight != QColor(Qt::white) && value != column.referenceValue;
        label.colour = highlight ? column.highlight : (i < 4 ? view.panelColour : QColor(Qt::white));
        label.helper = value;
        label.text = column.title + u' ' + value;
        // Only the fourth column can hold alternatives; when any parse, applyAlternatives replaces
        // the label text just set.
        if (i == 3 && column.holdsAlternatives)
            applyAlternatives(view, c, column, value, lengthShown, editX);
    }

    // E.g. "123 - AB-1  Valve", followed by the first four label texts (each after two spaces) and
    // the context's suffix.
    view.windowCaption = view.labelPartNo + QStringLiteral(" - ") + view.labelTypeCode + QStringLiteral("  ")
        + view.labelDescription;
    for (size_t i = 0; i < 4; ++i)
        view.windowCaption += QStringLiteral("  ") + view.addInfo[i].text;
    view.windowCaption += c.captionSuffix;

    // The hint names the shop according to whether the context uses the public one.
    const QString shop = text(c, c.publicShop ? TextLine::OnlineShop : TextLine::AlternativeShop);
    composeSearchCaptions(view, c,
                          text(c, TextLine::SearchFieldHint) + QStringLiteral(" (") + shop + QStringLiteral("):\n")
                              + searchFieldsText(editId1, editId2, view.editId2Visible));
    describeCopyEntries(view, c);
    // This runs last because it reads the final enabled state of BtnDocumentation.
    finishCommon(view, c, editId1, editId2);
    return view;
}

void applyProductKeySearch(ProductDetails &view, const DetailContext &c, const QString &typed)
{
    // c.bases must be set here, as in buildProductDetails.
    const WebLinks links(*c.bases);
    const QString search = links.onlineSearch(typed);
    view.captions.insert(QStringLiteral("LabelSearchSP"),
                         text(c, TextLine::SearchFor) + QStringLiteral(" Product Key >") + typed + QStringLiteral("< Online"));
    view.links.insert(QStringLiteral("LabelSearchSP"), search);
    // A link input that holds only the typed key as its part number; the other fields keep their
    // defaults.
    ProductLinkInput key;
    key.partNo = typed;
    view.links.insert(QStringLiteral("LnkLabelSpareParts"), links.spareParts(key));
    // The manual link falls back to the same online search.
    view.links.insert(QStringLiteral("LnkLabelManual"), search);
}

ProductDetails buildProductKeyNotFound(const DetailContext &c, const QString &typed)
{
    // Starts from the cleared view and overrides it; the ID field takes the core-range colour.
    ProductDetails view = buildProductDetails(nullptr, c);
    view.idFieldBackground = DetailColours::CoreRange;
    view.enabled.insert(QStringLiteral("BtnDocumentation"), false);
    setControls(view, {"BtnConfigure", "BtnCheckConfiguration", "BtnAppvale", "LabelStar", "LabelStarVoll",
                       "LabelStar3", "Panel_XLength", "Label_Add_Message", "PanelOutdatedProducts"},
                false, false);
    view.appButtonImage = -1;
    view.appButtonCaption.clear();
    applyProductKeySearch(view, c, typed);

    // Rebuilt because applyProductKeySearch replaced the LabelSearchSP caption that fillCleared
    // used for these entries.
    composeOnlineSearchEntries(view, c, view.captions.value(QStringLiteral("LabelSearchSP")));
    // LF CR here, unlike the other hints.
    view.searchHint = text(c, TextLine::SearchFieldHint) + QStringLiteral(" (Support Portal):\n\r") + typed;
    view.hints.insert(QStringLiteral("RightButton"), view.searchHint);
    return view;
}
