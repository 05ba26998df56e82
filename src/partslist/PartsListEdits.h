#pragma once

#include "PartsListLine.h"

#include <vector>

// The editing commands of a parts list, on its lines. Rows are 0-based
// positions; selections are given in ascending order.
namespace PartsListEdits {

using Lines = std::vector<PartsListLine>;

// Quantities the program makes stay within what a quantity may be: 1 ... this.
constexpr int MaxQuantity = 2147483647;

// A quantity the user typed: anything but a positive integer becomes "1".
QString forcedQuantity(const QString &typed);

struct Consolidation
{
    int merged = 0;     // lines merged away
    int outOfRange = 0; // lines kept apart because the sum would leave 1 ... MaxQuantity
};

// Merges every later line with the same first and second code (without
// regard to case; lines without a first code never merge) into the first,
// adding the quantities. Pairs whose quantities are not integers stay apart,
// and so does a line whose quantity would take the sum out of range; such a
// line takes in the later ones that fit it.
Consolidation consolidate(Lines &lines);

// Multiplies the quantities of the selected lines; quantities that are not
// integers stay, and so do those whose product would leave 1 ... MaxQuantity:
// returns how many of these. Factors below 1 change nothing.
int multiply(Lines &lines, const std::vector<int> &selected, int factor);

// Rounds every integer quantity up to a whole number of its positive integer
// packing unit. A quantity that would leave 1 ... MaxQuantity stays; returns how many did.
int roundUpToPackingUnits(Lines &lines);

// Each selected line that is not the first moves up one place, from the top
// down; returns where the selected lines are afterwards.
std::vector<int> moveUp(Lines &lines, const std::vector<int> &selected);
// From the second-last line upwards, each selected line moves down one place.
std::vector<int> moveDown(Lines &lines, const std::vector<int> &selected);
// All selected lines to the top or the bottom, in their order.
std::vector<int> moveFirst(Lines &lines, const std::vector<int> &selected);
std::vector<int> moveLast(Lines &lines, const std::vector<int> &selected);

// Integers when both texts are, else text without regard to case; column 0 is the quantity.
bool columnLess(const PartsListLine &a, const PartsListLine &b, int column);
void sortByColumn(Lines &lines, int column, bool descending);

// Removes the selected lines; returns the row to select afterwards (the first
// removed position, or the line before it), or -1 when none is left.
int removeRows(Lines &lines, const std::vector<int> &selected);

} // namespace PartsListEdits
