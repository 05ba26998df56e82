/*
 * Converts parts-list lines into handover formats: an item file built by ToolFiles, a CAD basket
 * job text, and a plain list of part numbers. The CAD job needs a product row for each line, found
 * by part number through the caller's function. For configurable products it also needs an answer
 * from the configuration service, and a failed call ends the whole job with its error.
 */
#include "ListHandovers.h"

#include "catalogue/ProductRecord.h"
#include "product/ToolFiles.h"

namespace ListHandovers {

// Takes the third dash-separated field of the first code, reparsed as a decimal integer:
// "AB-20-0150-K" gives "150". Fewer than three fields or a non-numeric third field give none.
std::optional<QString> xStroke(const QString &id1)
{
    const QStringList fields = id1.split(u'-');
    if (fields.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int stroke = fields[2].toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return QString::number(stroke);
}

QByteArray draftixFile(const std::vector<PartsListLine> &lines)
{
    QList<ToolFiles::DraftixItem> items;
    // Attributes appear in a fixed order (x-stroke, id1, id2, cust-part-no), and empty values are
    // left out.
    for (const PartsListLine &line : lines) {
        ToolFiles::DraftixItem item;
        item.quantity = line.quantity;
        item.partNo = line[PartsListLine::PartNo];
        item.type = line[PartsListLine::Type];
        const QString &id1 = line[PartsListLine::Id1];
        if (const std::optional<QString> stroke = xStroke(id1))
            item.attributes.append({QStringLiteral("x-stroke"), *stroke});
        if (!id1.isEmpty())
            item.attributes.append({QStringLiteral("id1"), id1});
        if (const QString &id2 = line[PartsListLine::Id2]; !id2.isEmpty())
            item.attributes.append({QStringLiteral("id2"), id2});
        if (const QString &customer = line[PartsListLine::CustomerPartNo]; !customer.isEmpty())
            item.attributes.append({QStringLiteral("cust-part-no"), customer});
        items.append(item);
    }
    return ToolFiles::draftixFile(items);
}

CadJob cadBasketJob(const std::vector<PartsListLine> &lines, const FindCatalogueRow &findRow,
                    const AskConfiguration &askConfiguration)
{
    QStringList out{QStringLiteral("FILETYPE=ZUDEvevev_Tool_ASCII_File")};
    // Each line becomes a ten-entry block from START to END, with the type code filling two of the
    // fields.
    const auto block = [&out](const PartsListLine &line, const QString &stroke,
                              const QString &cadAttributes) {
        const QString &type = line[PartsListLine::Type];
        out << QStringLiteral("START:") << QStringLiteral("PN:=") + line[PartsListLine::PartNo]
            << QStringLiteral("O1:=") + line[PartsListLine::Id1]
            << QStringLiteral("O2:=") + line[PartsListLine::Id2] << QStringLiteral("FA:=") + type
            << QStringLiteral("TB:=") + type << QStringLiteral("XH:=") + stroke
            << QStringLiteral("CA:=") + cadAttributes << QStringLiteral("END:");
    };
    for (const PartsListLine &line : lines) {
        const QString &partNo = line[PartsListLine::PartNo];
        const ProductRecord *row = findRow ? findRow(partNo) : nullptr;
        // A line is left out when its part number has no catalogue row or no lookup function is
        // given.
        if (!row)
            continue;
        // Non-configurable products take the stroke cell, and the second additional-info cell as
        // customer number.
        if (row->kind != u"F") {
            block(line, line[PartsListLine::Stroke],
                  QStringLiteral("customer_number_cns=") + line[PartsListLine::AddInfo2]);
            continue;
        }
        const ConfigurationService::Result asked =
            askConfiguration ? askConfiguration(line[PartsListLine::Id1], line[PartsListLine::Id2], partNo)
                             : ConfigurationService::Result{};
        // A failure returns a job without bytes; an empty error text is replaced by a default
        // message.
        if (asked.status == ConfigurationService::Result::Status::Failed) {
            CadJob failed;
            failed.error = asked.error.isEmpty() ? QStringLiteral("The configuration service did not answer.")
                                                 : asked.error;
            return failed;
        }
        const ConfigurationService::Answer &answer = asked.answer;
        // A request that was not answered, or an answer without parameters or configuration, skips
        // only this line.
        if (!asked.answered() || answer.parameters.isEmpty() || answer.configured.isEmpty())
            continue;
        block(line, QString(), QString(answer.parameters).remove(QStringLiteral("#x26;")));
    }
    CadJob job;
    // The tool reads its job in the 8-bit code page of western systems; Latin-1 is its portable core.
    for (const QString &text : std::as_const(out))
        job.bytes += text.toLatin1() + "\r\n";
    return job;
}

// One entry per line in list order, empty part numbers included.
QStringList eplanPartNos(const std::vector<PartsListLine> &lines)
{
    QStringList partNos;
    for (const PartsListLine &line : lines)
        partNos << line[PartsListLine::PartNo];
    return partNos;
}

} // namespace ListHandovers
