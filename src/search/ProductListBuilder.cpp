/*
 * Fills the result list from the catalogue's row-aligned tables in one fixed order: customer keys
 * are grouped by part number, user products go first when they sort on top, then each catalogue
 * row of the limited list or product range is added with its customer-key variants, user products
 * go at the end otherwise, and discontinued products come last. Each row is sorted by the type
 * column at the end. Builder holds the options, the list being filled and the key index as shared
 * state for one run. Sort keys keep the blocks apart: catalogue rows use their table value, user
 * products at the end start at 100000 and discontinued products start at 70000.
 */
#include "ProductListBuilder.h"

#include "ResultList.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"

#include <QHash>

using Table = Catalogue::Table;

namespace {

// Eight core-range tables, picked by the clamped region index 0 ... 7.
constexpr Table kCoreRanges[] = {Table::LFP_EMEA, Table::LFP_NAM, Table::LFP_GCN, Table::LFP_DACH,
                                 Table::LFP_NAS,  Table::LFP_SEA, Table::LFP_IN,  Table::LFP_SAM};
constexpr int kUserProductsAtEndBase = 100000;
constexpr int kDiscontinuedBase = 70000;
constexpr qint16 kDiscontinuedNode = 9999;

class Builder
{
public:
    Builder(const Catalogue &catalogue, const ProductTexts &texts, const ProductListOptions &options,
            ResultList &list)
        : m_catalogue(catalogue)
        , m_texts(texts)
        , m_options(options)
        , m_list(list)
    {
    }

    void run()
    {
        // Customer keys by part number: a key file may hold 100 000 of them.
        for (size_t k = 0; k < m_options.customerKeys.size(); ++k)
            m_keysByPartNo[m_options.customerKeys[k].partNo].push_back(k);
        // Clearing first makes a run rebuild the list rather than add to it.
        m_list.clear();
        // The reserve counts one row per catalogue part, user line and discontinued product;
        // customer-key variants and accessory placeholder children can push the list past it.
        m_list.reserve(m_catalogue.table(Table::PARTNO_).count() + m_options.userProductLines.size()
                       + m_catalogue.table(Table::OUTDATEDPRODUCTS).count());
        int sortOffset = 0;
        if (m_options.userProductsOnTop) {
            addUserProducts(QStringLiteral("C"), 0);
            // Lifts catalogue sort keys above the user products' keys 0 ... n-1; with 3 user lines
            // the offset is 2, so a catalogue SORTTYPE of 1 becomes 3.
            sortOffset = int(m_options.userProductLines.size()) - 1;
        }
        const std::vector<bool> included = catalogueRows();
        // Row 0 of the part-number table is never added, whatever the range.
        for (int r = 1; r < int(included.size()); ++r) {
            if (included[static_cast<size_t>(r)]) {
                const int id = addCatalogueRow(r, sortOffset);
                addCustomerKeyVariants(id, r);
            }
        }
        if (!m_options.userProductsOnTop)
            addUserProducts(QStringLiteral("Z"), kUserProductsAtEndBase);
        if (m_options.discontinued)
            addDiscontinued();
        m_list.sortBy(ResultList::ColumnType, true);
    }

private:
    const ResourceTable &t(Table table) const { return m_catalogue.table(table); }

    std::vector<bool> catalogueRows() const
    {
        const ResourceTable &parts = t(Table::PARTNO_);
        std::vector<bool> included(static_cast<size_t>(parts.count()), false);
        // A limited list replaces the product range completely; rows are kept by an upper-case
        // part-number lookup.
        if (m_options.limitedList) {
            for (int r = 1; r < parts.count(); ++r)
                included[static_cast<size_t>(r)] = m_options.limitedList->contains(parts.line(r).toUpper());
            return included;
        }
        // Any range other than Europe or Usa, such as Worldwide, keeps every row.
        if (m_options.productRange != ProductListOptions::Europe && m_options.productRange != ProductListOptions::Usa) {
            std::fill(included.begin(), included.end(), true);
            return included;
        }
        // The range table is an ordered subsequence of the part numbers: walk both.
        const ResourceTable &range = t(m_options.productRange == ProductListOptions::Europe ? Table::PARTNO_EU
                                                                                              : Table::PARTNO_US);
        int cursor = 1;
        // Because the range table follows the part-number order, one forward pass is enough: the
        // cursor advances only on a match, and the loop stops once every range line has been used.
        for (int r = 1; r < parts.count() && cursor < range.count(); ++r) {
            if (range.lineView(cursor) == parts.lineView(r)) {
                included[static_cast<size_t>(r)] = true;
                ++cursor;
            }
        }
        return included;
    }

    void fillCommon(ProductRecord &record) const
    {
        for (size_t k = 0; k < 9; ++k) {
            const auto &filter = m_options.filterLists[k];
            // A list that is not set marks no row; the part number is upper-cased to match the
            // upper-case sets.
            record.inFilter[k] = filter && filter->contains(record.partNo.toUpper());
            // Asks for all nine additional-information texts, passing the 1-based number, only
            // while a provider is set.
            if (m_options.addInfoFor)
                record.addInfo[k] = m_options.addInfoFor(record.partNo, int(k) + 1);
        }
    }

    bool isCoreRange(QStringView partNo) const
    {
        // An out-of-range region falls back to an end of the table, e.g. region 12 reads table 7
        // and region -1 reads table 0.
        const int region = std::clamp(m_options.regionIndex, 0, 7);
        return t(kCoreRanges[region]).indexOf(partNo) >= 0;
    }

    int addCatalogueRow(int r, int sortOffset)
    {
        ProductRecord record;
        record.partNo = t(Table::PARTNO_).line(r);
        record.typeCode = t(Table::TYPE_).line(r);
        record.kind = t(Table::BTN_).line(r);
        // The range mark is the row's kind, or "W" when the kind is empty, and membership of the
        // region's core range overrides it with "A".
        record.rangeMark = record.kind.isEmpty() ? QStringLiteral("W") : record.kind;
        if (isCoreRange(record.partNo))
            record.rangeMark = QStringLiteral("A");
        record.packingUnit = t(Table::PACKINGUNIT_).line(r);
        record.sortKey = t(Table::SORTTYPE_).line(r).toInt() + sortOffset;
        record.photoId = t(Table::PIC_).line(r);
        record.pictureId = t(Table::SIG_).line(r);
        record.symbolId = t(Table::SYM_).line(r);
        record.descriptionNo = t(Table::XYNO_).line(r);
        record.hasAccessories = !t(Table::HASACC_).lineView(r).isEmpty();
        // Rows beyond the documentation list get an empty reference.
        record.documentRef = m_options.documentationList.value(r);
        const Table treeNodes[] = {Table::TreeNode1, Table::TreeNode2, Table::TreeNode3, Table::TreeNode4,
                                   Table::TreeNode5};
        for (size_t i = 0; i < 5; ++i)
            record.catalogueNodes[i] = static_cast<qint16>(t(treeNodes[i]).lineOrEmpty(r - 1).toInt());
        fillCommon(record);
        record.description = m_texts.descriptionOf(record.descriptionNo, m_options.descriptionLanguage);
        // The flag is saved before the move, because the moved record can no longer be read.
        const bool hasAccessories = record.hasAccessories;
        const int id = m_list.append(std::move(record));
        if (hasAccessories)
            m_list.appendChild(id, {}); // expanded into the accessories on demand
        return id;
    }

    void addCustomerKeyVariants(int id, int r)
    {
        // The base row is copied once and serves as the template for every variant.
        const ProductRecord base = m_list.record(id);
        // Only variable-length rows or rows of kind "F" get variants, and only while customer keys
        // are set.
        if (m_options.customerKeys.empty() || (!base.isVariableLength() && base.kind != u"F"))
            return;
        const auto keys = m_keysByPartNo.constFind(base.partNo);
        if (keys == m_keysByPartNo.cend())
            return;
        for (const size_t k : *keys) {
            const CustomerSearchKey &key = m_options.customerKeys[k];
            // Keys without a type text add no row.
            if (key.typeText.isEmpty())
                continue;
            ProductRecord variant = base;
            // The second line, when present, joins the type as "type | second".
            variant.typeCode = key.secondLine.isEmpty() ? key.typeText : key.typeText + QStringLiteral(" | ") + key.secondLine;
            // A variant never takes the core-range "A" mark: it gets back the kind or "W", even
            // when its base row was marked "A".
            variant.rangeMark = base.kind.isEmpty() ? QStringLiteral("W") : base.kind;
            for (size_t k = 0; k < 4; ++k)
                variant.addInfo[k] = k == 3 ? QString(key.addInfo[k]).replace(u'|', u';') : key.addInfo[k];
            variant.kind = m_options.showFastType ? QStringLiteral("T") : t(Table::BTN_).line(r);
            variant.customerNo = key.customerNo;
            if (!key.photo.isEmpty())
                variant.photoId = key.photo;
            const int variantId = m_list.append(std::move(variant));
            if (base.hasAccessories)
                m_list.appendChild(variantId, {});
        }
    }

    void addUserProducts(const QString &mark, int base)
    {
        for (int i = 0; i < int(m_options.userProductLines.size()); ++i) {
            // Fields are semicolon-separated and 1-based; missing fields read as empty, so a short
            // line still makes a row.
            const QStringList fields = m_options.userProductLines[i].split(u';');
            const auto field = [&fields](int n) { return fields.value(n - 1); };
            ProductRecord record;
            record.partNo = field(1);
            record.typeCode = field(2);
            record.description = field(3);
            record.rangeMark = mark;
            record.kind = QStringLiteral("A");
            record.packingUnit = QStringLiteral("1");
            record.sortKey = base + i;
            record.documentRef = field(4);
            record.photoId = field(4);
            bool ok = false;
            const int group = field(5).toInt(&ok);
            // A numeric group n lands on node 8999 + n (group 3 gives 9002); a missing or
            // non-numeric group gives 9000.
            record.catalogueNodes[0] = static_cast<qint16>(ok ? 8999 + group : 9000);
            record.extra = field(6);
            record.symbolId = field(7);
            record.descriptionNo = field(8);
            // A user product offers accessories only when it names a description number in field
            // 8.
            record.hasAccessories = !record.descriptionNo.isEmpty();
            fillCommon(record);
            const bool hasAccessories = record.hasAccessories;
            const int id = m_list.append(std::move(record));
            if (hasAccessories)
                m_list.appendChild(id, {});
        }
    }

    void addDiscontinued()
    {
        const ResourceTable &outdated = t(Table::OUTDATEDPRODUCTS);
        for (int i = 0; i < outdated.count(); ++i) {
            const QStringList fields = outdated.line(i).split(u';');
            ProductRecord record;
            record.partNo = fields.value(0);
            record.typeCode = fields.value(1);
            record.kind = QStringLiteral("O");
            record.rangeMark = QStringLiteral("Y");
            record.packingUnit = QStringLiteral("1");
            // Discontinued rows use keys from 70000 up and all hang under node 9999.
            record.sortKey = i + kDiscontinuedBase;
            record.catalogueNodes[0] = kDiscontinuedNode;
            // The English text, translated when it equals a line of the English block.
            const QString english = fields.value(2);
            const int index = m_texts.englishIndex(english);
            // A text that matches no English line is shown as it stands.
            record.description = index < 0 ? english : m_texts.descriptionAt(index, m_options.descriptionLanguage);
            fillCommon(record);
            m_list.append(std::move(record));
        }
    }

    const Catalogue &m_catalogue;
    const ProductTexts &m_texts;
    const ProductListOptions &m_options;
    ResultList &m_list;
    QHash<QString, std::vector<size_t>> m_keysByPartNo;
};

} // namespace

void buildProductList(const Catalogue &catalogue, const ProductTexts &texts, const ProductListOptions &options,
                      ResultList &list)
{
    Builder(catalogue, texts, options, list).run();
}
