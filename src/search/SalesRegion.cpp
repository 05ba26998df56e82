/*
 * Finds the sales region for a language row by a linear scan of a fixed table of row and region
 * pairs; any row not listed, negative ones included, gives 0.
 */
#include "SalesRegion.h"

int regionIndexForLanguage(int languageIndex)
{
    struct Entry
    {
        int row;
        int region;
    };
    static constexpr Entry kRegions[] = {
        {9, 1}, {17, 1}, {23, 1}, {30, 1},
        {61, 2}, {62, 2}, {63, 2},
        {4, 3}, {5, 3}, {6, 3}, {31, 3},
        {38, 4}, {39, 4},
        {8, 5}, {13, 5}, {14, 5}, {15, 5}, {16, 5}, {36, 5}, {46, 5}, {57, 5}, {60, 5}, {64, 5},
        {12, 6},
        {20, 7}, {21, 7}, {22, 7}, {24, 7}, {48, 7},
    };
    for (const Entry &entry : kRegions) {
        if (entry.row == languageIndex)
            return entry.region;
    }
    return 0;
}
