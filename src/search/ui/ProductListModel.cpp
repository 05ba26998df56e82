/*
 * Presents the ResultList as a two-level Qt model. Top-level rows are the visible row ids in list
 * order, held in m_visible, with m_modelRowOf as the reverse map; rebuildVisible recomputes both,
 * and the constructor, reload and sort call it. Child rows are the records in a row's children
 * vector. A child's index carries its parent's row id plus one as internal id, while top-level
 * indexes carry 0. data picks texts and colours per role from the record and from what the setters
 * store: the user group colours, the customer key rule and the information highlights.
 */
#include "ProductListModel.h"

#include "packages/Packages.h"
#include "product/ProductDetails.h"

#include <QFont>

namespace {

const QColor kDiscontinuedBack(0xFF, 0xEB, 0xF3);
const QColor kConfigurableBack(0xF0, 0xFF, 0xF7);
const QColor kVariableBack(0xFF, 0xF7, 0xF0);
const QColor kCoreRangeBack(0xF2, 0xF8, 0xFC);
const QColor kGroupRowBack(0xE5, 0xE9, 0xEC);
const QColor kBlue(0x00, 0x91, 0xDC);

} // namespace

ProductListModel::ProductListModel(ResultList &list, QObject *parent)
    : QAbstractItemModel(parent)
    , m_list(list)
    , m_titles{QStringLiteral("★"), QStringLiteral("Type"), QStringLiteral("PartNo"), QStringLiteral("Description"),
               QStringLiteral("PU")}
{
    // Columns from the first information column on start untitled until setColumnTitle fills them
    // in.
    for (int column = ResultList::ColumnFirstAddInfo; column < ResultList::ColumnCount; ++column)
        m_titles << QString();
    rebuildVisible();
}

void ProductListModel::reload()
{
    beginResetModel();
    rebuildVisible();
    endResetModel();
}

void ProductListModel::rebuildVisible()
{
    m_visible.clear();
    // The map is sized to every row of the list, hidden or not, so any row id can be looked up;
    // hidden rows keep -1.
    m_modelRowOf.assign(static_cast<size_t>(m_list.count()), -1);
    for (const int id : m_list.order()) {
        if (m_list.row(id).visible) {
            m_modelRowOf[static_cast<size_t>(id)] = static_cast<int>(m_visible.size());
            m_visible.push_back(id);
        }
    }
}

void ProductListModel::setColumnTitle(int column, const QString &title)
{
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int ProductListModel::rowId(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // A child's internal id holds its parent's row id plus one, so this returns the parent's id,
    // not the child's.
    if (index.internalId() != 0)
        return static_cast<int>(index.internalId() - 1);
    return m_visible[static_cast<size_t>(index.row())];
}

QModelIndex ProductListModel::indexOfRow(int rowId, int column) const
{
    // Hidden rows and ids out of range get an invalid index, which callers take as not shown.
    if (rowId < 0 || rowId >= int(m_modelRowOf.size()) || m_modelRowOf[static_cast<size_t>(rowId)] < 0)
        return {};
    return createIndex(m_modelRowOf[static_cast<size_t>(rowId)], column, quintptr(0));
}

void ProductListModel::replaceChildren(int rowId, std::vector<ProductRecord> children)
{
    const QModelIndex parent = indexOfRow(rowId);
    const int shown = shownChildren(rowId);
    // The removal is announced with the count the view sees now, measured before the children are
    // cleared; a lone placeholder child counts as none.
    if (parent.isValid() && shown > 0)
        beginRemoveRows(parent, 0, shown - 1);
    m_list.clearChildren(rowId);
    if (parent.isValid() && shown > 0)
        endRemoveRows();
    if (children.empty())
        return;
    // For a hidden parent the list changes without any signals, since the view has no rows under
    // it.
    if (parent.isValid())
        beginInsertRows(parent, 0, int(children.size()) - 1);
    for (ProductRecord &child : children)
        m_list.appendChild(rowId, std::move(child));
    if (parent.isValid())
        endInsertRows();
}

const ProductRecord &ProductListModel::recordAt(const QModelIndex &index) const
{
    // A child index is resolved by its row within its parent's children vector.
    if (index.internalId() != 0)
        return m_list.row(rowId(index)).children[static_cast<size_t>(index.row())];
    return m_list.record(rowId(index));
}

QModelIndex ProductListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ResultList::ColumnCount)
        return {};
    if (!parent.isValid())
        return row < int(m_visible.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Children have no children of their own.
    if (parent.internalId() != 0)
        return {};
    const int id = m_visible[static_cast<size_t>(parent.row())];
    if (row >= shownChildren(id))
        return {};
    // Adding 1 keeps row id 0 apart from the 0 that marks top-level indexes.
    return createIndex(row, column, quintptr(id) + 1);
}

QModelIndex ProductListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return indexOfRow(static_cast<int>(child.internalId() - 1));
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return static_cast<int>(m_visible.size());
    // Only column 0 of a top-level row has children, as a tree view expects.
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return shownChildren(m_visible[static_cast<size_t>(parent.row())]);
}

int ProductListModel::shownChildren(int id) const
{
    // The empty child only marks a row whose accessories can be asked for;
    // until they are, the row shows no expander rather than an empty line.
    const std::vector<ProductRecord> &children = m_list.row(id).children;
    // Group and accessory rows are real children, so a lone one of those still shows.
    if (children.size() == 1 && !children[0].isGroupRow && !children[0].isAccessoryRow)
        return 0;
    return static_cast<int>(children.size());
}

int ProductListModel::columnCount(const QModelIndex &) const
{
    return ResultList::ColumnCount;
}

void ProductListModel::setUserProductColours(const std::array<GroupColours, 10> &groups)
{
    m_groups = groups;
    // The notice covers every top-level row, from the first column to the last.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ResultList::ColumnCount - 1),
                         {Qt::BackgroundRole, Qt::DisplayRole});
}

void ProductListModel::setCustomerKeyColours(CustomerKeyColours colours)
{
    m_customerKeys = std::move(colours);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ResultList::ColumnCount - 1), {Qt::BackgroundRole});
}

void ProductListModel::setInfoHighlights(const std::array<InfoHighlight, 9> &highlights)
{
    m_infoHighlights = highlights;
    if (rowCount() > 0)
        emit dataChanged(index(0, ResultList::ColumnFirstAddInfo), index(rowCount() - 1, ResultList::ColumnFirstAddInfo + 8),
                         {Qt::BackgroundRole});
}

const ProductListModel::GroupColours &ProductListModel::groupOf(const ProductRecord &record) const
{
    // Source numbers from 9000 on map to groups: 9000 to index 0 and 9003 to index 3. Anything
    // below 9000 falls to the first group, and anything above 9009 to the last.
    return m_groups[size_t(qBound(1, record.sourceNo() - 8999, 10) - 1)];
}

bool ProductListModel::colouredByCustomerKey(const ProductRecord &record) const
{
    // Child rows are never coloured by a customer key, and without a rule no row is.
    return m_customerKeys.colours && !record.isChildRow() && m_customerKeys.colours(record);
}

QColor ProductListModel::rowBackground(const ProductRecord &record) const
{
    // Later rules win over earlier ones.
    QColor colour(Qt::white);
    // A discontinued core-range row therefore shows the core-range colour, and a group row always
    // shows the group-row colour.
    if (record.kind == u"O")
        colour = kDiscontinuedBack;
    if (record.kind == u"F")
        colour = kConfigurableBack;
    if (record.isVariableLength())
        colour = kVariableBack;
    if (record.rangeMark == u"A")
        colour = kCoreRangeBack;
    if (colouredByCustomerKey(record))
        colour = m_customerKeys.back;
    if (record.kind == u"A") {
        const GroupColours &group = groupOf(record);
        // A row without a description number takes the group's font colour as its background. An
        // invalid colour keeps the earlier choice.
        const QColor &own = record.descriptionNo.isEmpty() ? group.font : group.back;
        if (own.isValid())
            colour = own;
    }
    if (record.isGroupRow)
        colour = kGroupRowBack;
    return colour;
}

QColor ProductListModel::markerColour(const ProductRecord &record) const
{
    // Unlike the background, the marker is decided by the first rule that matches.
    if (record.kind == u"A") {
        const QColor &back = groupOf(record).back;
        if (back.isValid())
            return back;
    }
    if (record.kind == u"O")
        return QColor(0xD0, 0x00, 0x19);
    if (record.kind == u"F")
        return QColor(0x00, 0x96, 0x3C);
    if (record.isVariableLength())
        return QColor(0xFF, 0x96, 0x00);
    // A row of kind T takes the customer key marker colour whenever that colour is set, without
    // asking the key rule.
    if (record.kind == u"T" && m_customerKeys.marker.isValid())
        return m_customerKeys.marker;
    if (record.rangeMark == u"A")
        return kBlue;
    if (record.isGroupRow)
        return QColor(0x78, 0x82, 0x8B);
    if (colouredByCustomerKey(record))
        return m_customerKeys.marker;
    return QColor(0x37, 0x37, 0x37);
}

void ProductListModel::setThumbnailPackage(const QString &packagePath)
{
    beginResetModel();
    // A reset, because every photo cell may change with the package.
    m_thumbnailPackage = packagePath;
    m_thumbnails.clear();
    endResetModel();
}

QImage ProductListModel::thumbnail(const QString &pictureId) const
{
    // The cache holds up to 2000 images at a cost of 1 each, so a picture loaded once comes from
    // memory until it is evicted.
    if (const QImage *cached = m_thumbnails.object(pictureId))
        return *cached;
    QImage image;
    Packages::loadPackagePicture(m_thumbnailPackage, picturePackageEntry(PictureKind::Thumbnail, pictureId), image,
                                 Packages::Source::Packages);
    // The cache takes ownership of the new copy and deletes it on eviction or clear.
    m_thumbnails.insert(pictureId, new QImage(image));
    return image;
}

QString ProductListModel::partNoText(const ProductRecord &record) const
{
    if (record.kind == u"T" && !record.customerNo.isEmpty())
        return record.customerNo;
    // On user group rows, a part number that starts with a minus shows the group's name instead.
    if (record.kind == u"A" && record.partNo.startsWith(u'-'))
        return groupOf(record).description;
    return record.partNo;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ProductRecord &record = recordAt(index);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case ResultList::ColumnType: return record.typeCode;
        case ResultList::ColumnPartNo: return partNoText(record);
        case ResultList::ColumnDescription: return record.description;
        case ResultList::ColumnPackingUnit: return record.packingUnit;
        default:
            // Information columns run up to the photo column, and group rows leave them blank.
            if (column >= ResultList::ColumnFirstAddInfo && column < ResultList::ColumnPhoto)
                return record.isGroupRow ? QString() : record.addInfo[static_cast<size_t>(column - ResultList::ColumnFirstAddInfo)];
            return {};
        }
    case Qt::BackgroundRole:
        if (column == ResultList::ColumnMarker)
            return markerColour(record);
        if (column >= ResultList::ColumnFirstAddInfo && column < ResultList::ColumnFirstAddInfo + 9 && !record.isGroupRow) {
            const size_t k = size_t(column - ResultList::ColumnFirstAddInfo);
            const InfoHighlight &highlight = m_infoHighlights[k];
            // A highlight applies only to the first nine information columns, only when its colour
            // is not white, and only where the row's text differs from the column's default text.
            if (highlight.colour != Qt::white && record.addInfo[k] != highlight.defaultText)
                return highlight.colour;
        }
        return rowBackground(record);
    case Qt::ForegroundRole:
        return record.isGroupRow ? QVariant(kBlue) : QVariant();
    case Qt::FontRole:
        if (record.isGroupRow) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::DecorationRole:
        // Without a package or a picture id there is no decoration and no lookup.
        if (column == ResultList::ColumnPhoto && !m_thumbnailPackage.isEmpty() && !record.pictureId.isEmpty())
            return thumbnail(record.pictureId);
        return {};
    case Qt::AccessibleTextRole:
        // A reader starts a row at the marker, which shows no text: there it hears what the row is.
        if (column == ResultList::ColumnMarker) {
            QStringList parts{partNoText(record), record.typeCode, record.description};
            // Empty parts are dropped so the reader hears no empty pieces between commas.
            parts.removeAll(QString());
            return parts.join(QStringLiteral(", "));
        }
        return {};
    case CoreRangeRole:
        return record.rangeMark == u"A";
    default:
        return {};
    }
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultList::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_titles.value(section);
    if (role == Qt::ToolTipRole && section == ResultList::ColumnPhoto)
        return QStringLiteral("x");
    // Untitled information columns get no tool tip.
    if (role == Qt::ToolTipRole && section >= ResultList::ColumnFirstAddInfo && !m_titles.value(section).isEmpty())
        return QStringLiteral("Click to sort by ") + m_titles.value(section);
    return {};
}

bool ProductListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultList::ColumnCount
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // Both roles set the same title and emit headerDataChanged.
    setColumnTitle(section, value.toString());
    return true;
}

void ProductListModel::sort(int column, Qt::SortOrder order)
{
    // A layout change, not a reset: the view keeps the selected rows and the focused one.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex &index : before)
        ids.push_back(index.internalId() != 0 ? -1 : m_visible[static_cast<size_t>(index.row())]);
    m_list.sortBy(column, order == Qt::AscendingOrder);
    rebuildVisible();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QModelIndex &index = before[i];
        // A child keeps its place under its parent; only the parents move.
        after << (ids[static_cast<size_t>(i)] < 0 ? index : indexOfRow(ids[static_cast<size_t>(i)], index.column()));
    }
    // Each persistent top-level index moves to its row id's new model row, and an id that is no
    // longer visible gets an invalid index.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
