#pragma once

#include "PartsListLine.h"

#include <vector>

// The editing commands of a parts list, on its lines. Rows are 0-based
// positions; selections are given in ascending order.
namespace PartsListEdits {

using Lines = std::vector<PartsListLine>;

// A quantity the user typed: anything but a positive integer becomes "1".
QString forcedQuantity(const QString &typed);

// Merges every later line with the same first and second code (without
// regard to case; lines without a first code never merge) into the first,
// adding the quantities. Pairs whose quantities are not integers stay apart.
// Returns how many lines were merged away.
int consolidate(Lines &lines);

// Multiplies the quantities of the selected lines; quantities that are not integers stay.
void multiply(Lines &lines, const std::vector<int> &selected, int factor);

// Rounds every integer quantity up to a whole number of its integer packing unit.
void roundUpToPackingUnits(Lines &lines);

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
