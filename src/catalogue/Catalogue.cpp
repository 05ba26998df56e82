/*
 * Loads the fixed list of catalogue tables from a TableSource by stage and keeps each decoded
 * table and a loaded flag in arrays indexed by the Table enum. kTables is generated from the same
 * CatalogueTables.def list as the enum, so it maps each table to its name and stage in enum order.
 * Each public loader reads one or more stages. loadActivationTables also appends fixed texts to
 * two tables and then turns the four LengthInfo tables into the length list, after which those
 * tables are freed. The first missing table stops a load and leaves its message in m_error.
 */
#include "Catalogue.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCatalogue, "zelquist.catalogue")

namespace {

using Table = Catalogue::Table;
using Stage = Catalogue::Stage;

// Entries follow the .def order, which is also the enum order, so kTables[index(t)].table == t,
// and loadStage loads a stage's tables in this order.
constexpr std::array<Catalogue::TableInfo, Catalogue::kTableCount> kTables = {{
#define ZQ_TABLE(name, stage) {Table::name, u"" #name, Stage::stage},
#include "CatalogueTables.def"
#undef ZQ_TABLE
}};

// Texts the program adds to two tables after loading them.
const char16_t *const kExtraTwoLineIdCodes[] = {u"197330", u"547965"};
// These are appended after the file's own lines, so indexOf finds one only when the file has no
// equal line.
const char16_t *const kExtraIdCodeStarts[] = {u"HM", u"KM", u"KS", u"FE", u"EA"};

} // namespace

// Exact, case-sensitive linear scan; a later duplicate part number is never returned.
const TXLengthInfo *findLengthInfo(const TXLengthInfoList &list, QStringView partNo)
{
    for (const TXLengthInfo &info : list) {
        if (info.partNo == partNo)
            return &info;
    }
    return nullptr;
}

const std::array<Catalogue::TableInfo, Catalogue::kTableCount> &Catalogue::tables()
{
    return kTables;
}

const Catalogue::TableInfo &Catalogue::info(Table table)
{
    return kTables[index(table)];
}

// Case-insensitive, so "strings_et" finds Strings_ET; the first match in table order wins.
std::optional<Catalogue::Table> Catalogue::tableByName(QStringView name)
{
    for (const TableInfo &info : kTables) {
        if (name.compare(QStringView(info.name), Qt::CaseInsensitive) == 0)
            return info.table;
    }
    return std::nullopt;
}

Catalogue::Catalogue(TableSource source)
    : m_source(std::move(source))
{
}

// On a missing table the slot keeps its previous contents and loaded flag.
bool Catalogue::loadTable(Table table)
{
    const QStringView name(info(table).name);
    const std::optional<QByteArray> bytes = m_source.read(name);
    if (!bytes) {
        m_error = QStringLiteral("The catalogue table %1 is missing.").arg(name);
        qCCritical(lcCatalogue) << m_error;
        return false;
    }
    m_tables[index(table)] = ResourceTable::fromBytes(*bytes);
    m_loaded[index(table)] = true;
    return true;
}

bool Catalogue::loadStage(Stage stage)
{
    // Stops at the first failure; tables of the stage loaded before it stay loaded.
    for (const TableInfo &entry : kTables) {
        if (entry.stage == stage && !loadTable(entry.table))
            return false;
    }
    return true;
}

void Catalogue::prepareLookups() const
{
    // Runs over every slot; empty, unloaded tables are skipped by ResourceTable and stay
    // unindexed.
    for (const ResourceTable &table : m_tables)
        table.prepareLookups();
}

bool Catalogue::loadCreateTables()
{
    return loadStage(Stage::Create);
}

bool Catalogue::loadProgramStrings()
{
    return loadStage(Stage::Strings);
}

bool Catalogue::loadActivationTables()
{
    if (!loadStage(Stage::Activate))
        return false;
    for (const char16_t *code : kExtraTwoLineIdCodes)
        m_tables[index(Table::ZweiZeiligerIDCode)].append(QStringView(code));
    for (const char16_t *start : kExtraIdCodeStarts)
        m_tables[index(Table::LBStartIDCode)].append(QStringView(start));
    // The extra codes above stay appended even when this stage fails.
    if (!loadStage(Stage::LengthInfo))
        return false;
    buildLengthInfo();
    return true;
}

void Catalogue::buildLengthInfo()
{
    const ResourceTable &partNos = table(Table::X_PARTNO);
    const ResourceTable &minima = table(Table::VALMIN);
    const ResourceTable &maxima = table(Table::VALMAX);
    const ResourceTable &units = table(Table::UNITID);

    // The four tables are row-aligned; should a release break that, the
    // shorter ones read as empty instead of past their end.
    m_lengthInfo.clear();
    // One record per X_PARTNO line: with 3 part numbers and 2 minima, the third record has an
    // empty minimum.
    m_lengthInfo.reserve(static_cast<size_t>(partNos.count()));
    for (int i = 0; i < partNos.count(); ++i)
        m_lengthInfo.push_back({partNos.line(i), minima.lineOrEmpty(i), maxima.lineOrEmpty(i),
                                units.lineOrEmpty(i)});

    // The four source tables are dropped once copied, so isLoaded reports them false and table()
    // returns them empty.
    for (const TableInfo &entry : kTables) {
        if (entry.stage == Stage::LengthInfo) {
            m_tables[index(entry.table)] = ResourceTable();
            m_loaded[index(entry.table)] = false;
        }
    }
}

void Catalogue::releasePriceUsers()
{
    m_tables[index(Table::PRICEUSERS)] = ResourceTable();
    m_loaded[index(Table::PRICEUSERS)] = false;
}

// Reads and decodes from the source on every call; the result is not kept in m_tables.
std::optional<ResourceTable> Catalogue::optionalTable(QStringView name) const
{
    const std::optional<QByteArray> bytes = m_source.read(name);
    if (!bytes)
        return std::nullopt;
    return ResourceTable::fromBytes(*bytes);
}
