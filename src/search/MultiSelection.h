#pragma once

// Which actions of the multi-selection tool bar a number of selected rows
// still allows: each has a limit below which it stays enabled.
struct MultiSelectionLimits
{
    bool onlineBasket = false;   // fewer than 100 rows
    bool drawingProgram = false; // fewer than 100
    bool partsList = false;      // fewer than 5 000
    bool productComparison = false; // fewer than 20
    bool cadComparison = false;  // fewer than 3

    static MultiSelectionLimits forRows(int rows)
    {
        return {rows < 100, rows < 100, rows < 5000, rows < 20, rows < 3};
    }
};
