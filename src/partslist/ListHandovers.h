#pragma once

#include "partslist/PartsListLine.h"
#include "product/ConfigurationService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct ProductRecord;

// What the parts list hands to the engineering programs, built from its lines:
// the circuit-diagram program's parts list, the CAD basket tool's job, the
// part numbers for the EPLAN client. The window and zelquist-partslist write
// the same bytes.
namespace ListHandovers {

// The catalogue row of a line's part number; none when the catalogue has none.
using FindCatalogueRow = std::function<const ProductRecord *(const QString &partNo)>;
// The configuration service asked for a configurable line: ID1, ID2, part number.
using AskConfiguration = std::function<ConfigurationService::Result(const QString &id1, const QString &id2,
                                                                    const QString &partNo)>;

// The stroke an ID1 carries in its third "-"-separated field, in plain decimal form; none when that is no
// integer.
std::optional<QString> xStroke(const QString &id1);

// The circuit-diagram program's parts list of every line, UTF-8.
QByteArray draftixFile(const std::vector<PartsListLine> &lines);

struct CadJob
{
    QByteArray bytes;
    // Not empty when the configuration service failed: then there is no job.
    QString error;
};
// The CAD basket tool's job of every line with a catalogue row; configurable
// lines only when the service has their CAD parameters.
CadJob cadBasketJob(const std::vector<PartsListLine> &lines, const FindCatalogueRow &findRow,
                    const AskConfiguration &askConfiguration);

// The part numbers of every line, for the EPLAN client, in list order.
QStringList eplanPartNos(const std::vector<PartsListLine> &lines);

} // namespace ListHandovers
