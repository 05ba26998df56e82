#include "ProductFilters.h"

#include "catalogue/Catalogue.h"
#include "userdata/UserData.h"
#include "userdata/UserDataText.h"

#include <QDir>
#include <QFile>

namespace {

const QString kSettings = QStringLiteral("Settings");

ProductFilterList fromText(const QString &fileName, const UserDataText &text)
{
    ProductFilterList list;
    list.fileName = fileName;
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
        const QStringView partNo = line.trimmed();
        if (!partNo.isEmpty())
            list.partNumbers.insert(partNo.toString().toUpper());
    }
    return list;
}

char16_t upper(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
    return c.toUpper().unicode();
}

// Where a piece with "?" for any one character first fits into `subject` from `from`; -1 when nowhere.
template<bool UpperCased>
qsizetype findPiece(QStringView subject, qsizetype from, QStringView piece)
{
    const qsizetype last = subject.size() - piece.size();
    for (qsizetype start = from; start <= last; ++start) {
        qsizetype i = 0;
        while (i < piece.size()
               && (piece[i] == u'?' || piece[i].unicode() == (UpperCased ? upper(subject[start + i]) : subject[start + i].unicode())))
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
        if (lists[k])
            options.filterLists[k] = lists[k]->partNumbers;
        else
            options.filterLists[k].reset();
    }
}

ProductFilterLists load(const Catalogue &catalogue, const QString &dataFolder)
{
    ProductFilterLists lists;
    QStringList names;
    bool listed = false;
    for (int k = 1; k <= 9; ++k) {
        auto &slot = lists[size_t(k - 1)];
        if (const std::optional<ResourceTable> table = catalogue.optionalTable(QStringLiteral("PRODUCTFILTER%1").arg(k))) {
            QStringList lines;
            for (int i = 0; i < table->count(); ++i)
                lines << table->line(i);
            slot = fromText({}, UserDataText::parse(lines.join(u'\n')));
            continue;
        }
        if (!listed) {
            names = UserData::listFiles(dataFolder, QStringLiteral("ProductFilter*.txt"));
            listed = true;
        }
        const QString prefix = QStringLiteral("ProductFilter") + QString::number(k);
        QString chosen;
        for (const QString &name : std::as_const(names)) {
            if (name.startsWith(prefix))
                chosen = name;
        }
        if (chosen.isEmpty())
            continue;
        QFile file(QDir(dataFolder).filePath(chosen));
        if (!file.open(QIODevice::ReadOnly))
            continue; // gone since it was listed
        slot = read(chosen, file.readAll());
    }
    return lists;
}

} // namespace ProductFilters

FilterPattern::FilterPattern(const QString &text)
{
    for (const QString &piece : text.toUpper().split(u'*', Qt::SkipEmptyParts))
        m_pieces << piece;
}

template<bool UpperCased>
static bool matchPieces(const QStringList &pieces, QStringView subject)
{
    // Stars stand before and after the text, so each piece may float: the
    // leftmost fit of every piece in turn finds a match whenever one exists.
    qsizetype from = 0;
    for (const QString &piece : pieces) {
        const qsizetype at = findPiece<UpperCased>(subject, from, piece);
        if (at < 0)
            return false;
        from = at + piece.size();
    }
    return true;
}

bool FilterPattern::matches(QStringView subject) const
{
    return matchPieces<false>(m_pieces, subject);
}

bool FilterPattern::matchesUpperCased(QStringView subject) const
{
    return matchPieces<true>(m_pieces, subject);
}

bool FilterState::anyActive() const
{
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

bool RowFilter::passes(const ProductRecord &record) const
{
    if (m_coreRange && record.rangeMark != u"A")
        return false;
    for (size_t k = 0; k < 9; ++k) {
        if (m_lists[k] && !record.inFilter[k])
            return false;
    }
    if (m_type && !m_type->matches(record.typeCode))
        return false;
    if (m_description && !m_description->matchesUpperCased(record.description))
        return false;
    for (size_t k = 0; k < 9; ++k) {
        if (m_addInfo[k] && !m_addInfo[k]->matchesUpperCased(record.addInfo[k]))
            return false;
    }
    return !m_customerKey || m_customerKey(record);
}
