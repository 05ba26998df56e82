/*
 * Builds, once, the fixed list of every stored value with its kind, default, read and write
 * moments and closing-pass step, and answers lookups into it by name. A small builder stamps each
 * entry with its current step and carried flag, so the order in which build() sets those two and
 * adds entries decides each entry's step. CarriedValues uses the list to take a copy of the
 * carried values from a SettingsStore at start and write them back one closing step at a time.
 * readHistory and writeHistory map a list of history entries onto the numbered history slots of
 * the store.
 */
#include "SettingsTable.h"

#include "SettingsKeys.h"
#include "UserOptions.h"

namespace SettingsTable {

namespace {

constexpr int kResultListColumns = 15;
constexpr int kPartsLists = 10;
// As many history slots as the largest history UserOptions allows, so every permitted length fits.
constexpr int kHistorySlots = UserOptions::kMaxHistoryItemsLimit;

// Collects entries in call order; step and carried are not arguments but the builder's current
// state, copied into each entry added until build() changes them.
struct Builder
{
    QList<Entry> list;
    int step = 3;
    bool carried = false;

    // The returned reference points into list and holds only until the next append, which may move
    // the elements; use it at once, as runDependent does.
    Entry &add(const QString &name, Type type, const QString &defaultValue, Moment read = Moment::Creation,
               Moment written = Moment::Close)
    {
        Entry entry;
        entry.name = name;
        entry.type = type;
        entry.defaultValue = defaultValue;
        entry.read = read;
        entry.written = written;
        entry.saveStep = step;
        entry.carried = carried;
        list.append(entry);
        return list.last();
    }
    // Booleans get the texts "1" and "0" as their default, the form in which the store keeps them.
    void flag(const QString &name, bool defaultValue) { add(name, Type::Bool, defaultValue ? QStringLiteral("1") : QStringLiteral("0")); }
    void flags(std::initializer_list<const char16_t *> names, bool defaultValue)
    {
        for (const char16_t *name : names)
            flag(QString::fromUtf16(name), defaultValue);
    }
    void integer(const QString &name, int defaultValue) { add(name, Type::Integer, QString::number(defaultValue)); }
    // The keys of SettingsKeys.h bring their names and defaults.
    void flag(const BoolKey &key) { flag(key.name.toString(), key.defaultValue); }
    void integer(const IntKey &key, Moment read = Moment::Creation)
    {
        add(key.name.toString(), Type::Integer, QString::number(key.defaultValue), read);
    }
    void text(const TextKey &key, Moment read = Moment::Creation)
    {
        add(key.name.toString(), Type::Text, key.defaultValue.toString(), read);
    }
    // The default stays empty and the entry is marked, so the code that reads the value computes
    // it for the run.
    Entry &runDependent(const QString &name, Type type, Moment read = Moment::Creation)
    {
        Entry &entry = add(name, type, QString(), read);
        entry.runDependent = true;
        return entry;
    }
};

// Joins a prefix and a decimal number: (u"PartsList", 3) gives "PartsList3".
QString numbered(const char16_t *prefix, int n)
{
    return QString::fromUtf16(prefix) + QString::number(n);
}

// Each section sets step before its adds, and carried is switched on and off around runs of
// entries; moving an add across one of these assignments changes its step or its carried flag.
QList<Entry> build()
{
    using namespace Qt::StringLiterals;
    Builder b;

    // 1: the parts lists (written by their storage, in its order).
    b.step = 1;
    b.runDependent(u"ClpBrdLeft"_s, Type::Integer);
    b.runDependent(u"ClpBrdTop"_s, Type::Integer);
    b.integer(u"ClpBrdWidth"_s, 500);
    b.integer(u"ClpBrdHeight"_s, 350);
    b.integer(u"TabIndex"_s, 0);
    // PartsList1 ... PartsList10, one per parts list, each with a default left to the run.
    for (int n = 1; n <= kPartsLists; ++n)
        b.runDependent(numbered(u"PartsList", n), Type::Text);
    b.flag(u"FieldSeparatorTAB"_s, true);
    b.flag(u"QuickAddRB1"_s, true);
    b.flag(u"NewStylePartsList"_s, false);
    for (int n = 1; n <= kPartsLists; ++n) {
        b.add(numbered(u"PartsListStream", n), Type::Stream, QString());
        // Here the number leads: n = 3 gives "3ColW20", default 25.
        b.integer(QString::number(n) + u"ColW20"_s, 25);
    }

    // 2: the function keys, read when their menu is built.
    b.step = 2;
    // F1L ... F12L, each defaulting to 200 and read only at the first activation.
    for (int n = 1; n <= 12; ++n)
        b.add(u"F%1L"_s.arg(n), Type::Integer, u"200"_s, Moment::Activation);

    // 3: everything else.
    b.step = 3;
    // ColPos0 ... ColPos14 default to their own index, so the columns start in their natural
    // order.
    for (int n = 0; n < kResultListColumns; ++n)
        b.integer(numbered(u"ColPos", n), n);
    b.flag(u"Show_ClipBoard"_s, false);
    // From here to the next reset every entry is carried: the closing pass writes back what was
    // read at start.
    b.carried = true;
    b.flags({u"ExpSym", u"ExpDrw", u"TypeLink", u"WithTableHeader"}, true);
    b.flags({u"ExpPhoto", u"AsLinks", u"QRCode", u"QRCodeType", u"QRCodePartNo", u"QuickData", u"QuickDataSingleCell",
             u"MultiLine", u"WithLineNumbers", u"ColourCodes"},
            false);
    // The item index defaults of AddLinkLanguage1 ... 4 in order: n = 2 takes
    // linkLanguageItems[1], which is 6.
    const int linkLanguageItems[] = {5, 6, 9, 10};
    for (int n = 1; n <= 4; ++n) {
        b.flag(numbered(u"AddLinkLanguage", n), false);
        b.integer(numbered(u"AddLinkLanguageItemIndex", n), linkLanguageItems[n - 1]);
    }
    for (int n = 0; n < 20; ++n) {
        // Exp0 ... Exp4 default to on, Exp5 ... Exp19 to off; SortExp n defaults to n.
        b.flag(numbered(u"Exp", n), n < 5);
        b.integer(numbered(u"SortExp", n), n);
    }
    for (int n = 0; n < 12; ++n)
        b.flag(numbered(u"ExpL", n), false);
    b.carried = false;
    b.flag(Keys::TopPanelExpanded);
    for (const TextKey &key : {Keys::LastID1, Keys::LastID2, Keys::LastX})
        b.text(key, Moment::Activation);
    for (const TextKey &key : {Keys::LastPartNo, Keys::SAPLanguage, Keys::WaitUntilReturn})
        b.text(key);
    b.integer(Keys::MaxHistoryItems);
    b.integer(Keys::Browser);
    b.text(Keys::SAPDescription);
    b.add(u"EditCustNo"_s, Type::Text, QString());
    for (const char16_t *name : {u"OLSUSR", u"OLSPW", u"EPlanUserName", u"EPlanPassword"})
        b.add(QString::fromUtf16(name), Type::Text, QString());
    // No default here: UserOptions::load derives it from the run.
    b.runDependent(Keys::ProductRange.toString(), Type::Integer);
    for (const IntKey &key : {Keys::WindowPositionLeft, Keys::WindowPositionTop})
        b.integer(key, Moment::Activation);
    for (const IntKey &key : {Keys::WindowWidth, Keys::WindowHeight, Keys::TreeWidth})
        b.integer(key);
    b.carried = true;
    b.runDependent(u"Window3DPreviewLeft"_s, Type::Integer, Moment::Activation);
    b.runDependent(u"Window3DPreviewTop"_s, Type::Integer, Moment::Activation);
    b.integer(u"Window3DPreviewWidth"_s, 450);
    b.integer(u"Window3DPreviewHeight"_s, 450);
    b.flag(u"3DWindowAlligned"_s, true);
    b.carried = false;
    b.integer(Keys::PanelPartsListHeight);
    b.runDependent(Keys::PanelSubTop.name.toString(), Type::Integer);
    // The choices of the clipboard and Return menus.
    b.flag(u"MNU_WindowFlash"_s, true);
    b.flags({u"CB_PartNo", u"CB_PartNoType", u"CB_Designation", u"CB_PartNotypeDesignation", u"CB_PartNotypeDesignationPU",
             u"CB_Type", u"CB_TypePartNo", u"CB_TypePartNoDesignation", u"CB_LineDrawing", u"CB_Photo", u"CB_Symbol",
             u"CB_FullProductinformation", u"CB_FullProductinformationTableLine", u"PR_Worddocument",
             u"PR_Outlookmailtableline", u"PR_Outlookfullinfo", u"AT_ShippingDate", u"AT_Draftix", u"AT_OnlineBasket",
             u"AT_PartsList", u"DO_Documentation", u"DO_Accessories", u"DO_Datasheet", u"DO_Spareparts", u"DO_LocalCAD"},
            false);
    b.flag(u"RET_Search"_s, true);
    b.flags({u"RET_ShippingDate", u"RET_VED90", u"RET_PDF", u"RET_CAD", u"RET_Accessories", u"RET_Datasheet",
             u"RET_Add2Basket", u"RET_SPC", u"RET_PL", u"RET_PDM", u"RET_Draftix", u"RET_UserManual", u"RET_PartNo",
             u"RET_PartNoType", u"RET_PartNoTypeDes", u"RET_PartNoTypeDesPU", u"RET_Type", u"RET_Des", u"RET_Photo",
             u"RET_LineDrawing", u"RET_Symbol", u"RET_OutlookComplete", u"RET_Complete", u"RET_CompleteTableLine",
             u"RET_WordComplete", u"RET_OutlookTableline"},
            false);
    // The options of the settings dialog.
    for (const BoolKey &key : {Keys::Matchcode, Keys::LiveIDSearch, Keys::ForceHTTPS})
        b.flag(key);
    b.runDependent(Keys::OutdatedProducts.toString(), Type::Bool);
    for (const BoolKey &key : {Keys::OTRS, Keys::ButtonsWithText, Keys::StayOnTop, Keys::UseOLS,
                               Keys::ShowSAP, Keys::OverwriteLanguage})
        b.flag(key);
    b.integer(Keys::OverwriteLanguageIndex);
    for (const BoolKey &key : {Keys::PL_TOP, Keys::PL_BOTTOM, Keys::PL_LEFT, Keys::PL_RIGHT, Keys::PL_NONE, Keys::PL_INTEGRATED})
        b.flag(key);
    b.flags({u"ClipboardMonitoring", u"ActionOnReturn"}, true);
    b.integer(Keys::ZoomFactor);
    for (int n = 0; n < 14; ++n)
        b.integer(numbered(u"ColWidth", n), n < 5 ? Keys::kColumnWidthDefaults[n] : 50);
    for (int n = 1; n <= 25; ++n)
        b.flag(numbered(u"MulitSelect", n), n <= 5 || n == 17);
    b.flags({u"WithLineNumbersMulit", u"CB_StarMulit", u"CB_ColourCodesMulit"}, false);

    // 4: the history, newest entries only; an empty slot holds "X" in its part number.
    b.step = 4;
    // One group of five text entries per slot; only the part number has a default, "X", which
    // readHistory treats as an empty slot.
    for (int n = 0; n < kHistorySlots; ++n) {
        b.add(numbered(u"HistPARTNO_", n), Type::Text, u"X"_s);
        for (const char16_t *name : {u"HistTYPE_", u"HistID1_", u"HistID2_", u"HistTIMESTAMP_"})
            b.add(numbered(name, n), Type::Text, QString());
    }

    // Written by what they belong to, not by the closing pass.
    b.step = 0;
    b.add(Keys::Guid.name.toString(), Type::Text, Keys::Guid.defaultValue.toString(), Moment::Creation, Moment::Creation);
    b.add(Keys::LastUpdateChecked.name.toString(), Type::Date, u"0"_s, Moment::Activation, Moment::Feature);
    b.add(u"WaylandClipboardNoticeShown"_s, Type::Bool, u"0"_s, Moment::Activation, Moment::Feature);
    // OLSU and OLSP are read but never written; StoredCredentials::load falls back to them.
    for (const char16_t *name : {u"OLSU", u"OLSP"})
        b.add(QString::fromUtf16(name), Type::Text, QString(), Moment::Creation, Moment::Never);
    return b.list;
}

} // namespace

// Built on the first call and kept for the life of the program, so the addresses of its entries
// stay valid for find and CarriedValues.
const QList<Entry> &entries()
{
    static const QList<Entry> table = build();
    return table;
}

const Entry *find(QStringView name)
{
    // Maps lower-cased names to positions and is built once, on first use; if two entries shared a
    // name, insert would keep the later position.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> byName;
        const QList<Entry> &table = entries();
        for (qsizetype i = 0; i < table.size(); ++i)
            byName.insert(table[i].name.toLower(), i);
        return byName;
    }();
    // Lower-casing the query matches the form of the keys, so "clpbrdleft" finds "ClpBrdLeft".
    const auto it = index.constFind(name.toString().toLower());
    return it == index.cend() ? nullptr : &entries()[*it];
}

CarriedValues CarriedValues::read(const SettingsStore &store)
{
    CarriedValues carried;
    // Only carried entries are taken, in table order.
    for (const Entry &entry : entries()) {
        if (!entry.carried)
            continue;
        // kind is empty when the store holds no value of that name.
        const std::optional<SettingsStore::Kind> kind = store.kind(entry.name);
        // Defaults that depend on the run are the feature's to compute.
        if (!kind && entry.runDependent)
            continue;
        Value value;
        value.entry = &entry;
        // For a missing value, integer entries become Integer and every other type Text; text and
        // integer both come from the default, so "25" gives 25 and "1" gives 1.
        if (!kind) {
            value.kind = entry.type == Type::Integer ? SettingsStore::Kind::Integer : SettingsStore::Kind::Text;
            value.text = entry.defaultValue;
            value.integer = entry.defaultValue.toInt();
        } else {
            value.kind = *kind;
            // All three forms are read whatever the kind; write later uses only the one that
            // matches kind.
            value.text = store.readText(entry.name);
            value.integer = store.readInteger(entry.name, 0);
            value.bytes = store.readStream(entry.name);
        }
        carried.m_values.append(value);
    }
    return carried;
}

void CarriedValues::write(SettingsStore &store, int saveStep) const
{
    for (const Value &value : m_values) {
        // An entry has a single saveStep, so calling write once for each closing step writes every
        // kept value exactly once.
        if (value.entry->saveStep != saveStep)
            continue;
        switch (value.kind) {
        case SettingsStore::Kind::Text: store.writeText(value.entry->name, value.text); break;
        case SettingsStore::Kind::Integer: store.writeInteger(value.entry->name, value.integer); break;
        case SettingsStore::Kind::Binary: store.writeStream(value.entry->name, value.bytes); break;
        }
    }
}

// A linear search with case ignored; integers come back as decimal text. nullopt when the name is
// not carried, or was run-dependent and absent at read.
std::optional<QString> CarriedValues::text(QStringView name) const
{
    for (const Value &value : m_values) {
        if (value.entry->name.compare(name, Qt::CaseInsensitive) == 0)
            return value.kind == SettingsStore::Kind::Integer ? QString::number(value.integer) : value.text;
    }
    return std::nullopt;
}

namespace {
// In the order of HistoryEntry's fields; index 0, the part number, is the one that marks a slot
// empty.
const QString kHistoryNames[] = {QStringLiteral("HistPARTNO_"), QStringLiteral("HistTYPE_"), QStringLiteral("HistID1_"),
                                 QStringLiteral("HistID2_"), QStringLiteral("HistTIMESTAMP_")};
}

QList<HistoryEntry> readHistory(const SettingsStore &store, int maxItems)
{
    QList<HistoryEntry> history;
    // maxItems is clamped to 0 ... kHistorySlots: 120 reads 99 slots, a negative value reads none.
    for (int slot = 0; slot < qBound(0, maxItems, kHistorySlots); ++slot) {
        const QString n = QString::number(slot);
        // A missing part number counts as "X", the empty mark, and the slot is skipped; the
        // entries that remain keep slot order.
        const QString partNo = store.readText(kHistoryNames[0] + n, QStringLiteral("X"));
        if (partNo == u"X")
            continue;
        history.append({partNo, store.readText(kHistoryNames[1] + n), store.readText(kHistoryNames[2] + n),
                        store.readText(kHistoryNames[3] + n), store.readText(kHistoryNames[4] + n)});
    }
    return history;
}

void writeHistory(SettingsStore &store, const QList<HistoryEntry> &history, int maxItems)
{
    // One batch, so all the slot writes below replace the file only once.
    const SettingsStore::Batch batch(store);
    // Keeps the newest entries, the tail of the list: 7 entries with maxItems 5 give count 5 and
    // first 2, so history[2] ... history[6] land in slots 0 ... 4.
    const qsizetype count = qMin<qsizetype>(history.size(), qBound(0, maxItems, kHistorySlots));
    const qsizetype first = history.size() - count;
    // Covers every slot, not just the first count, so slots beyond the current limit are cleared
    // too.
    for (qsizetype slot = 0; slot < kHistorySlots; ++slot) {
        const QString n = QString::number(slot);
        // An entry with an empty part number is stored as an empty slot, the same as a slot past
        // count.
        if (slot < count && !history[first + slot].partNo.isEmpty()) {
            const HistoryEntry &entry = history[first + slot];
            const QString values[] = {entry.partNo, entry.type, entry.id1, entry.id2, entry.timestamp};
            for (int i = 0; i < 5; ++i)
                store.writeText(kHistoryNames[i] + n, values[i]);
            continue;
        }
        // Slots of an earlier, longer history would come back at the next start: they are emptied.
        if (slot < count || store.readText(kHistoryNames[0] + n, QStringLiteral("X")) != u"X")
            store.writeText(kHistoryNames[0] + n, QStringLiteral("X"));
        // The other four values are cleared only where they still hold text, so slots that are
        // already empty cause no writes.
        for (int i = 1; i < 5; ++i) {
            if (!store.readText(kHistoryNames[i] + n).isEmpty())
                store.writeText(kHistoryNames[i] + n, QString());
        }
    }
}

} // namespace SettingsTable
