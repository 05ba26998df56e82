/*
 * Loads up to nine product filter lists and turns the filter settings into a RowFilter that tests
 * each product row. For each slot k, the list comes from the catalogue table PRODUCTFILTERk when
 * that table exists, and otherwise from a ProductFilterk*.txt file in the data folders. applyTo
 * copies each list's part numbers into the list options. FilterPattern splits a star pattern into
 * pieces, and RowFilter combines the core-range mark, the lists, the text patterns and the
 * customer-key test. passes() accepts a record only when every active condition holds.
 */
#include "ProductFilters.h"

#include "catalogue/Catalogue.h"
#include "userdata/UserData.h"
#include "userdata/UserDataText.h"
#include "settings/Folders.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const QString kSettings = QStringLiteral("Settings");

ProductFilterList fromText(const QString &fileName, const UserDataText &text)
{
    ProductFilterList list;
    list.fileName = fileName;
    // Missing settings fall back in a chain: the long description takes the short one, the hint
    // takes the long one, and a missing short description reads "ERROR".
    list.shortDescription = text.text(kSettings, u"FilterDescriptionShort", QStringLiteral("ERROR"));
    list.showInTree = text.boolean(kSettings, u"ShowInTree", true);
    list.allowEdit = text.boolean(kSettings, u"AllowEdit", false);
    list.longDescription = text.text(kSettings, u"FilterDescriptionLong", list.shortDescription);
    list.hint = text.text(kSettings, u"FilterHint", list.longDescription);
    list.colour = UserData::colourSetting(text, u"Color", list.colour);
    list.colourBack = UserData::colourSetting(text, u"ColorBack", list.colourBack);
    list.showDescriptionOnImage = text.boolean(kSettings, u"FilterShowDescriptionOnImage", false);
    list.link = text.text(kSettings, u"FilterLink");
    for (const QStringView line : text.lineViews(u"PartNumbers")) {
        // Each part number is trimmed and stored in upper case. Blank lines are skipped.
        const QStringView partNo = line.trimmed();
        if (!partNo.isEmpty())
            list.partNumbers.insert(partNo.toString().toUpper());
    }
    return list;
}

// Where a piece with "?" for any one character first fits into `subject` from `from`; -1 when nowhere.
qsizetype findPiece(QStringView subject, qsizetype from, QStringView piece)
{
    // When the piece is longer than the subject, last is negative and the result is -1. For
    // example, the piece "B?2" fits into "AB12" at position 1.
    const qsizetype last = subject.size() - piece.size();
    for (qsizetype start = from; start <= last; ++start) {
        qsizetype i = 0;
        while (i < piece.size() && (piece[i] == u'?' || piece[i] == subject[start + i]))
            ++i;
        if (i == piece.size())
            return start;
    }
    return -1;
}

} // namespace

namespace ProductFilters {

ProductFilterList read(const QString &fileName, const QByteArray &bytes)
{
    return fromText(fileName, UserDataText::fromBytes(bytes));
}

void applyTo(const ProductFilterLists &lists, ProductListOptions &options)
{
    for (size_t k = 0; k < lists.size(); ++k) {
        // A slot without a list clears the option's slot, so a list loaded earlier does not stay
        // in force.
        if (lists[k])
            options.filterLists[k] = lists[k]->partNumbers;
        else
            options.filterLists[k].reset();
    }
}

ProductFilterLists load(const Catalogue &catalogue, const QString &dataFolder)
{
    return load(catalogue, DataFolders({Folders::withTrailingSlash(dataFolder)}));
}

ProductFilterLists load(const Catalogue &catalogue, const DataFolders &folders)
{
    ProductFilterLists lists;
    QStringList names;
    bool listed = false;
    for (int k = 1; k <= 9; ++k) {
        auto &slot = lists[size_t(k - 1)];
        // A catalogue table takes precedence over a file for the same slot. The folders are listed
        // at most once, and only when some slot has no table.
        if (const std::optional<ResourceTable> table = catalogue.optionalTable(QStringLiteral("PRODUCTFILTER%1").arg(k))) {
            QStringList lines;
            for (int i = 0; i < table->count(); ++i)
                lines << table->line(i);
            slot = fromText({}, UserDataText::parse(lines.join(u'\n')));
            continue;
        }
        if (!listed) {
            names = folders.matching(QStringLiteral("ProductFilter*.txt"));
            listed = true;
        }
        const QString prefix = QStringLiteral("ProductFilter") + QString::number(k);
        QString chosen;
        for (const QString &name : std::as_const(names)) {
            // When several names start with the prefix, the last one in the listing is used.
            if (name.startsWith(prefix))
                chosen = name;
        }
        if (chosen.isEmpty())
            continue;
        QFile file(folders.pathOf(chosen));
        if (!file.open(QIODevice::ReadOnly))
            continue; // gone since it was listed
        slot = read(chosen, file.readAll());
    }
    return lists;
}

} // namespace ProductFilters

void foldCase(QStringView text, QString &folded)
{
    // Simple folding maps each character to one, so "ß" stays apart from "ss"
    // and a subject can be folded into a buffer of its own length.
    folded.resize(text.size());
    QChar *out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // ASCII letters are lowered directly; every other character below 0x80 is copied
        // unchanged.
        if (c < 0x80) {
            out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A surrogate pair is folded as one code point. When the folded code point fits in a
            // single unit, the original pair is kept, so the output always has the subject's
            // length.
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            const bool paired = QChar::requiresSurrogates(f);
            out[i] = paired ? QChar::highSurrogate(f) : c;
            out[i + 1] = paired ? QChar::lowSurrogate(f) : text[i + 1].unicode();
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(c)));
        }
    }
}

QString foldCase(QStringView text)
{
    QString folded;
    foldCase(text, folded);
    return folded;
}

FilterPattern::FilterPattern(const QString &text)
{
    // The case-sensitive pieces are upper-cased, and the folded pieces serve matchesIgnoringCase.
    // For example, "*ab*c*" gives "AB" and "C". Text without any piece produces an empty list,
    // which matches every subject.
    for (const QString &piece : text.toUpper().split(u'*', Qt::SkipEmptyParts))
        m_pieces << piece;
    for (const QString &piece : foldCase(text).split(u'*', Qt::SkipEmptyParts))
        m_foldedPieces << piece;
}

static bool matchPieces(const QStringList &pieces, QStringView subject)
{
    // Stars stand before and after the text, so each piece may float: the
    // leftmost fit of every piece in turn finds a match whenever one exists.
    qsizetype from = 0;
    for (const QString &piece : pieces) {
        const qsizetype at = findPiece(subject, from, piece);
        if (at < 0)
            return false;
        from = at + piece.size();
    }
    return true;
}

bool FilterPattern::matches(QStringView subject) const
{
    return matchPieces(m_pieces, subject);
}

bool FilterPattern::matchesIgnoringCase(QStringView subject) const
{
    // A pattern without pieces matches every subject, and the subject is not even folded.
    if (m_foldedPieces.isEmpty())
        return true;
    // Reused from row to row, so that filtering the list allocates nothing.
    thread_local QString folded;
    foldCase(subject, folded);
    return matchPieces(m_foldedPieces, folded);
}

bool FilterState::anyActive() const
{
    // Only the text patterns, the core range, the customer keys and the nine lists count; the
    // filter is active when any of them is set.
    if (typeText || descriptionText || coreRange || customerKeys)
        return true;
    for (size_t k = 0; k < 9; ++k) {
        if (addInfoTexts[k] || lists[k])
            return true;
    }
    return false;
}

RowFilter::RowFilter(const FilterState &state, std::function<bool(const ProductRecord &)> customerKey)
    : m_coreRange(state.coreRange)
    , m_lists(state.lists)
    , m_active(state.anyActive())
{
    if (state.typeText)
        m_type.emplace(*state.typeText);
    if (state.descriptionText)
        m_description.emplace(*state.descriptionText);
    for (size_t k = 0; k < 9; ++k) {
        if (state.addInfoTexts[k])
            m_addInfo[k].emplace(*state.addInfoTexts[k]);
    }
    if (state.customerKeys)
        m_customerKey = customerKey ? std::move(customerKey) : [](const ProductRecord &) { return false; };
}

RowFilter RowFilter::textsOnly() const
{
    // The copy keeps only the text patterns, and it counts as active only when one of them is set.
    RowFilter texts = *this;
    texts.m_coreRange = false;
    texts.m_lists = {};
    texts.m_customerKey = {};
    texts.m_active = m_type || m_description
        || std::any_of(m_addInfo.begin(), m_addInfo.end(), [](const auto &pattern) { return pattern.has_value(); });
    return texts;
}

bool RowFilter::passes(const ProductRecord &record) const
{
    // With the core-range filter on, only records whose range mark is "A" pass. The checks run in
    // turn, and the first one that fails rejects the row.
    if (m_coreRange && record.rangeMark != u"A")
        return false;
    for (size_t k = 0; k < 9; ++k) {
        if (m_lists[k] && !record.inFilter[k])
            return false;
    }
    if (m_type && !m_type->matches(record.typeCode))
        return false;
    if (m_description && !m_description->matchesIgnoringCase(record.description))
        return false;
    for (size_t k = 0; k < 9; ++k) {
        if (m_addInfo[k] && !m_addInfo[k]->matchesIgnoringCase(record.addInfo[k]))
            return false;
    }
    return !m_customerKey || m_customerKey(record);
}
