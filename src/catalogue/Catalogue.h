#pragma once

#include "LengthInfo.h"
#include "ResourceTable.h"
#include "TableSource.h"

#include <array>
#include <optional>

// The product catalogue: every embedded table, loaded in two stages while the
// main window comes up, and the variable-length list built from four of them.
// Nothing is ever written back.
class Catalogue final
{
public:
    enum class Table {
#define ZQ_TABLE(name, stage) name,
#include "CatalogueTables.def"
#undef ZQ_TABLE
    };
    enum class Stage { Create, Strings, Activate, LengthInfo };

    static constexpr size_t kTableCount = 0
#define ZQ_TABLE(name, stage) +1
#include "CatalogueTables.def"
#undef ZQ_TABLE
        ;

    struct TableInfo
    {
        Table table;
        const char16_t *name;
        Stage stage;
    };
    static const std::array<TableInfo, kTableCount> &tables();
    static const TableInfo &info(Table table);
    static std::optional<Table> tableByName(QStringView name);

    explicit Catalogue(TableSource source = {});

    // The three part-number tables. False (with errorString()) when the
    // source lacks one; with the embedded source the build guarantees them.
    bool loadCreateTables();
    bool loadProgramStrings();
    // Every remaining table in load order, then the variable-length list.
    bool loadActivationTables();
    // PRICEUSERS is needed only during start-up.
    void releasePriceUsers();

    QString errorString() const { return m_error; }
    bool isLoaded(Table table) const { return m_loaded[index(table)]; }

    // The table, or an empty one when it is not (or no longer) loaded.
    const ResourceTable &table(Table table) const { return m_tables[index(table)]; }
    // Builds the lookup index of every loaded table, so that the catalogue can
    // be read from several threads at once (lookups build them lazily otherwise).
    void prepareLookups() const;
    // A table outside the fixed list, such as PRODUCTFILTER1; nullopt when absent.
    std::optional<ResourceTable> optionalTable(QStringView name) const;

    const TXLengthInfoList &lengthInfo() const { return m_lengthInfo; }

    static constexpr int kProgramStringBlocks = 65;

private:
    static size_t index(Table table) { return static_cast<size_t>(table); }
    bool loadStage(Stage stage);
    bool loadTable(Table table);
    void buildLengthInfo();

    TableSource m_source;
    std::array<ResourceTable, kTableCount> m_tables;
    std::array<bool, kTableCount> m_loaded{};
    TXLengthInfoList m_lengthInfo;
    QString m_error;
};
