#pragma once

#include <QString>

#include <array>

// 0x00BBGGRR, as parts-list files store colours.
using BgrColour = quint32;

namespace RowColours {
constexpr BgrColour Configurable = 0x00F7FFF0;
constexpr BgrColour VariableLength = 0x00F0F7FF;
constexpr BgrColour Discontinued = 0x00F3EBFF;
constexpr BgrColour CoreRange = 0x00FCF8F2;
constexpr BgrColour White = 0x00FFFFFF;
constexpr BgrColour NotFound = 0x00C0C0C0;
} // namespace RowColours

// The link and colour a line carries besides its cells.
struct OnlineLinks
{
    QString link;       // the product page kept with the line
    bool useLink = false; // exports take `link` instead of the generic search link
    BgrColour rowColour = RowColours::White;

    bool operator==(const OnlineLinks &) const = default;
};

// One line of a parts list: the quantity as its caption and twenty sub-cells.
struct PartsListLine
{
    enum SubCell {
        PartNo = 0,
        Type = 1,
        Designation = 2,
        Id1 = 3,
        Id2 = 4,
        Stroke = 5,
        Remarks = 6,
        DeliveryTime = 7, // never stored
        AddInfo1 = 8,
        AddInfo2 = 9,
        CustomerPartNo = 10,
        PackingUnit = 11,
        AddInfo3 = 12, // ... AddInfo9 = 18
        LineNo = 19,   // the position when the line was added or loaded
        SubCellCount = 20,
    };
    // The columns of the window: the quantity, then the sub-cells.
    static constexpr int ColumnCount = 21;

    QString quantity;
    std::array<QString, SubCellCount> cells;
    OnlineLinks links;

    QString &operator[](SubCell cell) { return cells[size_t(cell)]; }
    const QString &operator[](SubCell cell) const { return cells[size_t(cell)]; }
    // The cell of additional information k (1 ... 9).
    static SubCell addInfoCell(int k) { return k <= 2 ? SubCell(AddInfo1 + k - 1) : SubCell(AddInfo3 + k - 3); }
    // The text a column shows: column 0 the quantity, column c the sub-cell c - 1.
    const QString &column(int c) const { return c == 0 ? quantity : cells[size_t(c - 1)]; }
    QString &column(int c) { return c == 0 ? quantity : cells[size_t(c - 1)]; }

    bool operator==(const PartsListLine &) const = default;
};
