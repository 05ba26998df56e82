#pragma once

#include <string>
#include <vector>

// One kind of product series of the generated catalogue: where its series sit
// in the catalogue tree, how their descriptions read and how their type codes
// are built. In a pattern, {S} is the series code, {A} the size that makes the
// tree leaf, {B} and {C} further option fields, and {L} the length placeholder
// of a variable-length series.
struct SeriesKind
{
    std::string group;        // English (GB) text of the top-level tree group
    std::string subgroup;     // English (GB) text of the second-level group
    std::vector<std::string> nouns;      // description heads
    std::vector<std::string> qualifiers; // description qualifiers
    std::vector<std::string> codes;      // series codes; more are invented from the first letters
    std::string pattern;
    std::vector<std::string> a, b, c;
    int series = 1;           // how many series of this kind
    int weight = 10;          // share of the products
    std::string kind;         // BTN_ letter of its products: "", "F", "X", "L", "R", "HQZ", "WPX"
    std::string leafFormat = "{A}"; // caption of a leaf
    std::string unit;         // variable-length unit: "mm", "m" or "\""
    bool symbol = false;      // products carry a circuit symbol
    int accessoryPercent = 30;
    std::vector<std::string> packingUnits{"1"};
};

const std::vector<SeriesKind> &seriesKinds();
