/*
 * Builds the accessory service's request address for a part number, reads its XML answer into
 * named groups of parts, and turns those groups into heading and accessory rows copied from the
 * result list's records. parse comes first; childRows then looks each part up in the ResultList,
 * and the first part not found there stops the rows. userProductRows does the same for a
 * comma-separated accessory list, first trying customer keys matched against the records' type
 * codes.
 */
#include "Accessories.h"

#include "search/ResultList.h"
#include "web/LinkBases.h"

#include <QXmlStreamReader>

#include <optional>

namespace Accessories {

QUrl address(const LinkBases &bases, const QString &partNo)
{
    // The guest user is sent as both xU and xP.
    return QUrl(bases.siteBase + QStringLiteral("cat/xqvr/xQVR.asp?xR=QVR3DatAccessoriesV1&xU=") + bases.guestUser
                + QStringLiteral("&xP=") + bases.guestUser + QStringLiteral("&xL=") + bases.linkLanguage
                + QStringLiteral("&PartNo=") + partNo + QStringLiteral("&format=X"));
}

namespace {

Part readPart(QXmlStreamReader &xml)
{
    Part part;
    while (xml.readNextStartElement()) {
        // Only pn and pt children are kept, trimmed; any other child is skipped whole, so the
        // reader stays at the right depth.
        if (xml.name() == u"pn")
            part.partNo = xml.readElementText().trimmed();
        else if (xml.name() == u"pt")
            part.typeText = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    return part;
}

Group readGroup(QXmlStreamReader &xml)
{
    Group group;
    QList<Part> own;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"n") {
            group.name = xml.readElementText();
        } else if (xml.name() == u"p") {
            own << readPart(xml);
        } else if (xml.name() == u"g") {
            // Once any g child appears, the parts come from the p elements directly inside the g
            // children; p elements read directly under the group stay in own and are used only
            // when no g appears.
            group.fromSubgroups = true;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"p")
                    group.parts << readPart(xml);
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!group.fromSubgroups)
        group.parts = own;
    return group;
}

} // namespace

QList<Group> parse(const QString &answerText)
{
    static const QStringList path{QStringLiteral("Document"), QStringLiteral("ApplicationParameter"), QStringLiteral("xQVRDocument")};
    QXmlStreamReader xml(answerText);
    QList<Group> groups;
    qsizetype depth = 0;
    // Descends Document, ApplicationParameter and xQVRDocument in turn, skipping other elements at
    // each level; if any level is missing, the answer yields no groups.
    while (depth < path.size() && xml.readNextStartElement()) {
        if (xml.name() == path[depth])
            ++depth;
        else
            xml.skipCurrentElement();
    }
    if (depth < path.size())
        return {};
    while (xml.readNextStartElement()) {
        if (xml.name() == u"g")
            groups << readGroup(xml);
        else
            xml.skipCurrentElement();
    }
    // An XML error after the groups discards everything read so far.
    return xml.hasError() ? QList<Group>() : groups;
}

namespace {

std::optional<ProductRecord> accessoryRow(const ResultList &list, const QString &partNo, const QString &typeText)
{
    const ProductRecord *found = list.findProductRecord(partNo);
    if (!found)
        return std::nullopt;
    ProductRecord row = *found;
    // The copy keeps the searched part number and, when the answer gave one, its type text in
    // place of the record's type code.
    row.partNo = partNo;
    if (!typeText.isEmpty())
        row.typeCode = typeText;
    row.isGroupRow = false;
    row.isAccessoryRow = true;
    return row;
}

} // namespace

std::vector<ProductRecord> childRows(const QList<Group> &groups, const ResultList &list)
{
    std::vector<ProductRecord> rows;
    // The first group read through subgroups leads, when it brought a row.
    std::optional<std::pair<size_t, size_t>> leading;
    for (const Group &group : groups) {
        const size_t start = rows.size();
        ProductRecord heading;
        heading.typeCode = group.name;
        heading.isGroupRow = true;
        rows.push_back(heading);
        bool complete = true;
        // The first part missing from the list ends this group and the outer loop, but the heading
        // and rows already pushed stay.
        for (const Part &part : group.parts) {
            std::optional<ProductRecord> row = accessoryRow(list, part.partNo, part.typeText);
            if (!row) {
                complete = false;
                break;
            }
            rows.push_back(std::move(*row));
        }
        // Records the half-open range of the first subgroup-read group that got at least one part
        // row, its heading included.
        if (group.fromSubgroups && !leading && rows.size() > start + 1)
            leading = std::make_pair(start, rows.size());
        if (!complete)
            break;
    }
    // That range moves to the front: rows H1 a H2 b c with the second group leading become H2 b c
    // H1 a. When it already starts at 0, nothing moves.
    if (leading && leading->first > 0) {
        std::vector<ProductRecord> moved(rows.begin() + std::ptrdiff_t(leading->first),
                                         rows.begin() + std::ptrdiff_t(leading->second));
        rows.erase(rows.begin() + std::ptrdiff_t(leading->first), rows.begin() + std::ptrdiff_t(leading->second));
        rows.insert(rows.begin(), moved.begin(), moved.end());
    }
    return rows;
}

std::vector<ProductRecord> userProductRows(const QString &accessoryList, const std::vector<CustomerKey> &keys,
                                           const ResultList &list)
{
    std::vector<ProductRecord> rows;
    // Each item is a part number, optionally followed by a bar and a quantity; without a bar the
    // quantity is "1". "123,456|5" gives 123 with 1 and 456 with 5.
    for (const QString &item : accessoryList.split(u',')) {
        const qsizetype bar = item.indexOf(u'|');
        const QString partNo = bar < 0 ? item : item.left(bar);
        const QString quantity = bar < 0 ? QStringLiteral("1") : item.mid(bar + 1);
        bool fromKey = false;
        // A key equal to the part number is resolved through the first record, in list order,
        // whose type code equals its identification; several matching keys can each add a row.
        for (const CustomerKey &key : keys) {
            if (key.key != partNo)
                continue;
            for (const int id : list.order()) {
                const ProductRecord &record = list.record(id);
                if (record.typeCode != key.identification)
                    continue;
                ProductRecord row = record;
                row.isGroupRow = false;
                row.isAccessoryRow = true;
                // A quantity of "1" keeps the record's own packing unit.
                if (quantity != u"1")
                    row.packingUnit = quantity;
                rows.push_back(std::move(row));
                fromKey = true;
                break;
            }
        }
        if (fromKey)
            continue;
        // With no key match the part number itself is looked up; the first one not found ends the
        // whole list, and here the quantity always replaces the packing unit.
        std::optional<ProductRecord> row = accessoryRow(list, partNo, {});
        if (!row)
            break;
        row->packingUnit = quantity;
        rows.push_back(std::move(*row));
    }
    return rows;
}

} // namespace Accessories
