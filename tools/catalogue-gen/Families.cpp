/*
 * Defines the fixed list of product series kinds from which the catalogue generator builds its
 * tree, type codes, descriptions and product counts, and hands it out, built once, through
 * seriesKinds(). build() appends the kinds in a fixed order. That order decides the order of
 * groups, subgroups and series in the tree, the order in which descriptions are first listed, and
 * every random draw that follows, so reordering or editing any entry changes the generated bytes.
 * The shared value lists near the top serve as size or option lists of several kinds at once.
 */
#include "Families.h"

namespace {

using Strings = std::vector<std::string>;

// Used as the {B} options of more than one cylinder kind, so editing it changes the type codes and
// capacities of all of them at once.
const Strings kStrokes{"10", "25", "40", "50", "80", "100", "125", "160", "200", "250", "320", "400", "500"};
// Must keep "10": the generator pins a part number on type KGTZ-GF-10-10-P-A, whose {B} comes from
// this list, and fails if that type cannot be built.
const Strings kShortStrokes{"5", "10", "15", "20", "25", "30", "40", "50", "60", "80", "100"};
// Serves as the {A} list of two kinds, so each entry can become a tree leaf of their series.
const Strings kThreads{"M3", "M5", "M7", "1/8", "1/4", "3/8", "1/2", "G1/8", "G1/4", "G3/8"};
const Strings kTubes{"3", "4", "6", "8", "10", "12", "14", "16"};
// The {A} list of a piston rod attachment kind whose {B} list is empty, so each of its leaves
// holds at most as many products as that kind has {C} options.
const Strings kMountSizes{"8", "10", "12", "16", "20", "25", "32", "40", "50", "63", "80", "100", "125"};

// Each entry fills SeriesKind in field order: group, subgroup, nouns, qualifiers, codes, pattern,
// a, b, c, series, weight, kind, leafFormat, unit, symbol, accessoryPercent and, optionally,
// packingUnits, which otherwise stays {"1"}. An empty b or c list counts as a single empty option
// when products are combined.
std::vector<SeriesKind> build()
{
    std::vector<SeriesKind> kinds;
    // Moves each brace-initialised kind into the vector.
    auto add = [&kinds](SeriesKind kind) { kinds.push_back(std::move(kind)); };

    // Cylinders
    add({"cylinders", "standard cylinders", {"standard cylinder"},
         {"double-acting", "with end-position cushioning", "non-rotating", "with position sensing", "heavy-duty"},
         {"KLBC", "KDSBC", "KDNCB", "KADVU"}, "{S}-{A}-{B}-{C}",
         {"32", "40", "50", "63", "80", "100", "125"}, kStrokes, {"PPVA-N3", "PQVA-N3", "PPSA-N3", "P-A", "A-P-A"},
         16, 120, "", "Ø {A}", "", true, 70});
    // Six series but only two listed codes, so the generator invents the other four from "KD", the
    // first two letters of "KDSBF". Kind "X" marks these as variable-length products, listed in
    // the length tables with unit "mm".
    add({"cylinders", "standard cylinders", {"standard cylinder"}, {"double-acting", "with position sensing"},
         {"KDSBF", "KDNCV"}, "{S}-{A}-{L}-{B}-{C}", {"32", "40", "50", "63", "80", "100"}, {"PPVA", "PPSA", "PPV"},
         {"N3", "A", "S6"},
         6, 10, "X", "Ø {A}", "mm", true, 70});
    // Code KGTZ-GF, size "10", option "10" and option "P-A" give the type KGTZ-GF-10-10-P-A
    // through "{S}-{A}-{B}-{C}". The generator forces leaf "10" into this series and pins a part
    // number on that type, so none of these values may go. A series holds up to 9 × 11 × 4 = 396
    // products.
    add({"cylinders", "compact cylinders", {"compact cylinder", "short-stroke cylinder"},
         {"double-acting", "single-acting", "with guide", "non-rotating"},
         {"KGTZ-GF", "KADNG", "KAEVC", "KDPDM"}, "{S}-{A}-{B}-{C}",
         {"10", "12", "16", "20", "25", "32", "40", "50", "63"}, kShortStrokes, {"P-A", "A-P-A", "P-A-S2", "P-A-K"},
         20, 110, "", "Ø {A}", "", true, 50});
    // The generator requires leaf "10" for the series KRNU, so the size list must keep it.
    add({"cylinders", "round cylinders", {"round cylinder"},
         {"double-acting", "single-acting", "stainless steel", "with spring return"},
         {"KRNU", "KDSNU", "KESNU", "KCRDSNU"}, "{S}-{A}-{B}-{C}",
         {"8", "10", "12", "16", "20", "25"}, {"10", "25", "40", "50", "80", "100", "125", "160", "200"},
         {"P-A", "PPV-A", "P-A-M", "PPS-A"}, 14, 90, "", "Ø {A}", "", true, 50});
    // With c empty, each leaf offers only the three {B} options, so a series with all six sizes
    // holds at most 18 products. The {L} in the pattern gives these series a length form.
    add({"cylinders", "round cylinders", {"round cylinder"}, {"double-acting"}, {"KDSNUX", "KRNUL"},
         "{S}-{A}-{L}-{B}", {"8", "10", "12", "16", "20", "25"}, {"P-A", "PPV-A", "P-A-S2"}, {}, 6, 8, "X", "Ø {A}", "mm", true, 50});
    // Weight 80 is divided by the 14 series when products are shared out, so each series draws
    // like a kind of weight about 5.7.
    add({"cylinders", "guided cylinders", {"guided cylinder", "twin-piston cylinder", "stopper cylinder"},
         {"with guide", "heavy-duty", "with end-position cushioning"}, {"KDFM", "KDGST", "KSTAF"},
         "{S}-{A}-{B}-{C}", {"12", "16", "20", "25", "32", "40", "50", "63"}, kStrokes, {"KF-A", "GF-A", "KF-YSR"},
         14, 80, "", "Ø {A}", "", true, 60});
    // As a kind "X" entry, its series share the fixed count of variable-length products with the
    // other "X" kinds, not the general product count.
    add({"cylinders", "rodless cylinders", {"rodless cylinder"}, {"with guide", "heavy-duty", "double-acting"},
         {"KDGC", "KDGPL", "KSLG"}, "{S}-{A}-{L}-{B}-{C}", {"18", "25", "32", "40", "50", "63", "80"},
         {"KF", "GF", "HD", "A"}, {"YJ", "YSR", "YSRW", "A"}, 14, 30, "X", "Ø {A}", "mm", true, 60});
    // leafFormat "Size {A}" makes leaf captions end in, for example, "Size 16" after the series
    // caption.
    add({"cylinders", "rotary actuators", {"rotary actuator"}, {"double-acting", "with end-position cushioning"},
         {"KDRRD", "KDSM"}, "{S}-{A}-{B}-{C}", {"6", "8", "10", "12", "16", "20", "25", "32", "40"},
         {"90", "180", "270"}, {"P-A", "FW-A", "HD-FW"}, 5, 25, "", "Size {A}", "", true, 40});
    // With b and c empty, each leaf holds exactly one product, so this single series' capacity
    // equals its leaf count. Kind "R" is not "X", so these products count toward the general
    // products even though the pattern has {L}.
    add({"cylinders", "rotary actuators", {"rotary actuator"}, {"double-acting"}, {"KDRQD"}, "{S}-{A}-{L}-A",
         {"12", "16", "20", "25", "32"}, {}, {}, 1, 2, "R", "Size {A}", "", true, 40});

    // Valves and valve terminals
    add({"valves", "solenoid valves", {"solenoid valve"},
         {"5/2-way", "5/3-way, mid-position closed", "3/2-way, normally closed", "3/2-way, normally open",
          "monostable", "bistable", "with manual override"},
         {"KVUVG", "KMHE", "KVUVS", "KMFH"}, "{S}-{B}-{A}-{C}", {"M5", "M7", "1/8", "1/4", "3/8", "1/2"},
         {"L14-M52", "L18-B52", "S14-P53C", "S18-P53E", "L14-M32C", "L18-M32U"}, {"MT-G18-1P3", "A-G", "A-F", "AP", "SA"},
         18, 110, "", "{A}", "", true, 40});
    // {C} is glued to {B} without a dash, and its options start with a dash or are empty. A "1/8",
    // B "B" and C "-H" give "KVUWG-1/8-B-H"; C "" gives just "KVUWG-1/8-B".
    add({"valves", "pneumatic valves", {"pneumatic valve", "mechanical valve", "manual valve"},
         {"5/2-way", "3/2-way, normally closed", "with spring return", "bistable"}, {"KVUWG", "KVMEF", "KSV"},
         "{S}-{A}-{B}{C}", {"M5", "1/8", "1/4", "3/8"}, {"B", "R", "TB", "S", "H"}, {"", "-H", "-SA"}, 10, 40, "", "{A}", "", true, 20});
    // The trailing list holds the packing units. Each product picks one entry uniformly, here "1"
    // or "10".
    add({"valves", "flow control valves", {"one-way flow control valve", "non-return valve", "quick exhaust valve",
                                           "shuttle valve"},
         {"with thread", "metric", "inch sizes", "right-angle"}, {"KGRLA", "KGRO", "KSE", "KHGL"}, "{S}-{A}-{B}{C}",
         kThreads, {"QS-4", "QS-6", "QS-8", "QS-10", "B", "RS"}, {"", "-S", "-U"}, 12, 60, "", "{A}", "", true, 20, {"1", "10"}});
    // Kind "F" products of VTRAL and KVTUG get fixed part numbers, given to the first matching
    // product of each series. symbol is false, so none carry a circuit symbol. The "valve
    // terminals" group also feeds the generator's group-based ID code tables.
    add({"valve terminals", "valve terminals with fieldbus", {"valve terminal"}, {"IO-Link", "5/2-way", "with plug"},
         {"VTRAL", "KVTUG", "KVTUB", "KCPV"}, "{S}-{A}-{B}", {"10", "14", "18", "26", "32"},
         {"H1", "H2-FR", "P-U", "MP-VB", "C4T", "B1T"}, {}, 12, 25, "F", "Size {A}", "", false, 10});
    // These solenoid coils belong to the "valve terminals" group and so also enter the tables
    // chosen by that group. KMSN gets a pinned part number with an empty kind.
    add({"valve terminals", "solenoid coils", {"solenoid coil", "sub-base", "manifold block", "blanking plate"},
         {"with LED", "with plug", "M8 connector", "M12 connector"}, {"KMSN", "KVABS", "KVABP", "KVABB"},
         "{S}-{A}-{B}{C}", {"1W", "2W", "3W", "4W", "22", "30"}, {"24DC", "230AC", "OD", "OC", "L", "S"}, {"", "-EX", "-24"}, 12, 70,
         "", "{A}", "", true, 10});

    // Fittings and tubing
    add({"push-in fittings", "fittings with thread",
         {"push-in fitting", "push-in L-fitting", "push-in T-fitting", "push-in Y-fitting", "push-in bulkhead connector"},
         {"with thread", "metric", "stainless steel", "for food industry"}, {"KQS", "KQSL", "KQST", "KQSY", "KQSS"},
         "{S}-{A}-{B}{C}", kThreads, kTubes, {"", "-K", "-S"}, 18, 130, "", "{A}", "", false, 0, {"10", "10", "50", "1"}});
    // The literal "U" stands before {C}: A "1/4", B "5/32" and C "-S" give "KNPQ-1/4-5/32-U-S".
    add({"push-in fittings", "fittings with thread", {"push-in fitting", "push-in L-fitting"},
         {"inch sizes", "NPT thread"}, {"KNPQ", "KNPQL"}, "{S}-{A}-{B}-U{C}", {"1/8", "1/4", "3/8", "1/2"},
         {"5/32", "1/4", "5/16", "3/8", "1/2"}, {"", "-S"}, 6, 30, "", "{A}", "", false, 0, {"10", "50"}});
    // Eight series share weight 40, so each draws like a kind of weight 5.
    add({"push-in fittings", "quick connectors", {"reducing nipple", "blanking plug", "quick coupling"},
         {"with thread", "metric"}, {"KNPFC", "KKD", "KQSK"}, "{S}-{A}-{B}{C}", {"R1/8", "R1/4", "R3/8", "G1/8", "G1/4"},
         {"M5", "1/8", "1/4", "3/8", "I", "A"}, {"", "-S"}, 8, 40, "", "{A}", "", false, 0, {"1", "10", "100"}});
    // The pattern joins {A} and {B} with "X": A "6", B "1" and C "BL" give "KPUN-6X1-BL". The {B}
    // values keep a decimal comma inside the type code.
    add({"tubing", "tubing, polyurethane", {"tubing"}, {"reinforced", "for food industry", "low-temperature version"},
         {"KPUN-H", "KPUN", "KPLN"}, "{S}-{A}X{B}-{C}", {"3", "4", "6", "8", "10", "12", "16"},
         {"0,5", "0,75", "1", "1,25", "1,5", "2"}, {"BL", "SW", "NT", "RT", "GE", "BK"}, 8, 45, "", "{A} mm", "",
         false, 0, {"50", "100"}});
    // Unlike the polyurethane kind, {B} uses decimal points here, so type codes read like
    // "KPAN-8X1.5-SW".
    add({"tubing", "tubing, polyamide", {"tubing", "tubing cutter"}, {"reinforced", "for food industry"},
         {"KPAN", "KPLN-R"}, "{S}-{A}X{B}-{C}", {"4", "6", "8", "10", "12"}, {"1.0", "1.5", "2.0"},
         {"SW", "NT", "BL"}, 5, 20, "", "{A} mm", "", false, 0, {"50", "100"}});
    // The generator sets the KCNGF series' length form to four spaces and requires its leaf "3/4",
    // so a type reads like KCNGF-3/4"-    -. The inch unit gives length-table minima of 0.5, 1.5
    // or 2.5.
    add({"tubing", "tubing, polyamide", {"tubing"}, {"inch sizes"}, {"KCNGF", "KCNG"}, "{S}-{A}\"-{L}-",
         {"1/4", "3/8", "1/2", "3/4", "1"}, {}, {}, 4, 6, "X", "{A}\"", "\"", false, 0});
    // Unit "m" gives length-table minima from 0.1 to 0.9 and maxima from 20 to 100.
    add({"tubing", "tubing, polyurethane", {"tubing"}, {"reinforced"}, {"KPUNL", "KPUNR"}, "{S}-{A}X{B}-{L}",
         {"4", "6", "8", "10"}, {"0,75", "1", "1,25"}, {}, 4, 6, "X", "{A} mm", "m", false, 0});

    // Air preparation
    add({"air preparation", "pressure regulators",
         {"filter regulator", "pressure regulator", "filter", "lubricator", "on-off valve", "soft-start valve",
          "pressure gauge"},
         {"with display", "with manual override", "high flow", "metric"}, {"KMS6", "KMS4", "KLFR", "KLR", "KHE"},
         "{S}-{A}-{B}{C}", {"1/8", "1/4", "3/8", "1/2", "3/4", "1"}, {"D-MINI", "D-MIDI", "D-MAXI", "D7-ERV", "AS", "LF"},
         {"", "-A", "-AS", "-Z"}, 16, 75, "", "{A}", "", true, 40});

    // Grippers and vacuum
    add({"grippers", "parallel grippers", {"parallel gripper", "angle gripper", "radial gripper"},
         {"with position sensing", "double-acting", "single-acting", "heavy-duty"}, {"KHGPT", "KDHPS", "KHGWM", "KHGRT"},
         "{S}-{A}-{B}{C}", {"10", "12", "16", "20", "25", "32", "40", "50", "63"}, {"A", "A-B", "A-G1", "A-NC", "A-NO", "B"},
         {"", "-S", "-AS"}, 14, 55, "", "Size {A}", "", true, 60});
    // The pattern carries a literal "H": A "05", B "Q6-PQ1" and C "O" give "KVN-05-H-Q6-PQ1-O".
    add({"vacuum technology", "vacuum generators", {"vacuum generator", "vacuum filter", "vacuum switch"},
         {"with display", "high flow", "with plug"}, {"KVN", "KVAD", "KOVEM"}, "{S}-{A}-H-{B}-{C}",
         {"05", "07", "10", "14", "20", "30"}, {"T4-PQ2-VQ2", "T6-PQ2-VQ3", "Q6-PQ1", "T8-PQ3-VQ4"}, {"RO1", "RS1", "2P", "O"},
         10, 45, "", "Ø {A}", "", true, 30});
    // Without a circuit symbol but with accessoryPercent 20, about a fifth of these products get
    // an accessory list.
    add({"vacuum technology", "suction cups", {"suction cup"}, {"for food industry", "with thread", "heavy-duty"},
         {"KESS", "KVAS", "KESG"}, "{S}-{A}-{B}{C}", {"2", "5", "10", "15", "20", "30", "40", "50", "60", "80", "100"},
         {"GN", "NBR", "SI", "PUR", "BF", "SF"}, {"", "-G1/8", "-M5"}, 10, 55, "", "Ø {A}", "", false, 20, {"1", "10"}});

    // Sensors
    add({"sensors", "proximity sensors", {"proximity sensor", "position transmitter"},
         {"PNP", "NPN", "normally open contact", "with cable", "M8 connector", "M12 connector"}, {"KSME", "KSMT", "KSMH"},
         "{S}-{A}-{B}-{C}", {"8M", "8F", "10M", "C1"}, {"DS-24V", "PS-24V", "NS-24V", "LED-24"},
         {"K-2,5-OE", "K-0,3-M8D", "K-5,0-OE", "E-0,3-M12", "K-0,5-M8"}, 12, 80, "", "{A}", "", true, 20});
    // Shares group and subgroup with the kind above, so its series sit under the same subgroup
    // node, after the series of that kind.
    add({"sensors", "proximity sensors", {"inductive sensor", "optical sensor"}, {"PNP", "NPN", "IO-Link", "M12 connector"},
         {"KSIEN", "KSOEG", "KSIES"}, "{S}-{A}-{B}{C}", {"M5", "M8", "M12", "M18", "M30"},
         {"PS-S-L", "NS-K-L", "PS-K-L", "B-PS-S-L", "RT-S-L"}, {"", "-2", "-5"}, 10, 45, "", "{A}", "", true, 20});
    add({"sensors", "pressure sensors", {"pressure sensor", "pressure switch", "flow sensor"},
         {"with display", "IO-Link", "PNP", "M12 connector"}, {"KSPAN", "KSDE", "KSFAB"}, "{S}-{A}-{B}{C}",
         {"V1", "P1", "P6", "P10", "P16", "B2"}, {"R1/8-PNLK-PNVBA-M8", "Q4-E", "Q6-PNLK", "R1/4-M12", "LK-M12"}, {"", "-Z"},
         10, 45, "", "{A}", "", true, 20});

    // Electric automation
    add({"electric axes", "toothed belt axes", {"toothed belt axis", "spindle axis", "electric cylinder", "mini slide"},
         {"heavy-duty", "with guide", "IO-Link"}, {"KEGC", "KELGA", "KESBF", "KEGSL"}, "{S}-{A}-{B}-{C}",
         {"40", "50", "70", "80", "120", "185"}, {"100", "200", "300", "400", "500", "800", "1000", "1500", "2000"},
         {"TB-KF-0H-ML", "BS-KF-10P-SH", "ZR", "TB-KF-0H-GK"}, 14, 55, "", "Size {A}", "", false, 60});
    // Kind "X" with an empty {B} list, so each leaf offers only the two {C} options.
    add({"electric axes", "spindle axes", {"toothed belt axis", "spindle axis"}, {"heavy-duty", "with guide"},
         {"KEGCX", "KELGR"}, "{S}-{A}-{L}-{C}", {"40", "50", "70", "80", "120"}, {}, {"TB-KF-0H", "BS-KF-10P"}, 5, 8,
         "X", "Size {A}", "mm", false, 60});
    // Kind "L" with {L} in the pattern gets a length form, but its products count as general
    // products and stay out of the length tables, which list kind "X" only.
    add({"electric axes", "spindle axes", {"electric cylinder"}, {"heavy-duty"}, {"KESBL"}, "{S}-{A}-{L}", 
         {"32", "40", "63", "100"}, {}, {}, 1, 2, "L", "Size {A}", "", false, 30});
    add({"motors and controllers", "servo motors", {"servo motor", "stepper motor", "gear unit"},
         {"with clamping unit", "IO-Link", "with plug"}, {"KEMMT-AS", "KEMMS-ST", "KEMGA"}, "{S}-{A}-{B}-{C}",
         {"40", "42", "57", "60", "80", "87", "100"}, {"S", "M", "L"}, {"HS-RMB", "HS-AMB", "SH-ARB", "LS-RS"}, 10, 50,
         "", "Size {A}", "", false, 40});
    // Some {A} values contain a dash themselves, so the type codes hold more dashes than the
    // pattern shows.
    add({"motors and controllers", "controllers", {"motor controller", "fieldbus module", "input module", "output module"},
         {"IO-Link", "with display", "PNP"}, {"KCMMT-AS", "KCMMP", "KCPX"}, "{S}-{A}-{B}{C}",
         {"C2-3A", "C4-3A", "C8-1A", "C12-3A", "P1", "8DE"}, {"EC-S1", "EP-S1", "PN-S1", "MP-S1", "D"}, {"", "-S2", "-S3"}, 10, 40,
         "", "{A}", "", false, 20});

    // Accessories and mounting
    add({"accessories", "piston rod attachments",
         {"rod eye", "rod clevis", "self-aligning rod coupler", "foot mounting", "flange mounting", "swivel flange",
          "clevis foot", "trunnion mounting kit"},
         {"stainless steel", "heavy-duty", "pair"}, {"KSGS", "KSG", "KFK", "KHNC", "KFNC", "KSNC", "KLNG"},
         "{S}-{A}{C}", kMountSizes, {}, {"", "-A", "-R3", "-S6", "-V"}, 26, 35, "", "Ø {A}", "", false, 0});
    // No separator between {S} and {A}: "KSGS-M", A "8", B "1,25" and C "" give "KSGS-M8X1,25",
    // and leafFormat "M{A}" captions that leaf "M8".
    add({"accessories", "piston rod attachments", {"rod eye", "rod clevis", "self-aligning rod coupler"},
         {"metric", "inch sizes", "stainless steel"}, {"KSGS-M", "KSGA-M", "KCRSGS-M"}, "{S}{A}X{B}{C}",
         {"4", "5", "6", "8", "10", "12", "16", "20", "27"}, {"0,5", "0,7", "0,8", "1", "1,25", "1,5", "2"}, {"", "-A", "-R"}, 6,
         25, "", "M{A}", "", false, 0});
    add({"accessories", "connecting cables", {"connecting cable", "plug socket with cable", "terminal"},
         {"M8 connector", "M12 connector", "with cable", "straight", "right-angle"}, {"KNEBU", "KNEBV", "KSIM"},
         "{S}-{A}-{B}{C}", {"M8G3", "M8W3", "M12G4", "M12W5", "M8G4"}, {"K-2.5-LE3", "K-5-LE4", "K-0.3-M12G5", "K-10-LE3"},
         {"", "-EX"}, 10, 40, "", "{A}", "", false, 0});
    // The packing units repeat "1" and "10", so each has a chance of 2/5 and "100" a chance of
    // 1/5.
    add({"accessories", "silencers", {"silencer", "shock absorber", "slot nut", "centring sleeve", "cover cap",
                                      "sensor bracket", "identification holder", "inscription label"},
         {"with thread", "metric", "pair", "stainless steel"}, {"KAMTC", "KYSR", "KNST", "KZBH", "KABP", "KSMBR", "KASCF"},
         "{S}-{A}{C}", {"M3", "M5", "1/8", "1/4", "3/8", "5", "8", "10", "12", "16", "20", "25", "32"}, {}, {"", "-A", "-B", "-S", "-10"}, 22, 50,
         "", "{A}", "", false, 0, {"1", "1", "10", "10", "100"}});
    // accessoryPercent 0 means no product of this kind gets an accessory list, since a
    // zero-percent draw never succeeds.
    add({"accessories", "spare and wear parts", {"seal kit", "wear parts kit"}, {"heavy-duty", "low-temperature version"},
         {"KDNC-SET", "KDSBC-SET", "KADN-SET"}, "{S}-{A}{C}", {"12", "16", "20", "25", "32", "40", "50", "63", "80", "100"},
         {}, {"", "-P", "-PPV", "-S6"}, 6, 10, "", "Ø {A}", "", false, 0});
    add({"mounting kits", "mounting kits", {"motor mounting kit", "axial kit", "parallel kit", "mounting bracket"},
         {"with guide", "heavy-duty"}, {"KEAMM-A", "KEAMM-U", "LKBM", "KHMBS"}, "{S}-{A}-{B}{C}",
         {"D32", "D40", "D50", "D63", "L40", "E25"}, {"60A", "80A", "100G", "M40A", "H2", "V1"}, {"", "-S", "-P"}, 14, 45, "",
         "{A}", "", false, 0});

    // A few products of the special kinds the program treats apart
    add({"electric axes", "toothed belt axes", {"toothed belt axis"}, {"heavy-duty"}, {"KHQZ"}, "{S}-{A}-{B}",
         {"25", "32", "40"}, {"F", "GF"}, {}, 1, 1, "HQZ", "Size {A}", "", false, 0});
    // Weight 1 still gives at least one product per leaf, as every leaf gets a product before
    // weights apply.
    add({"valve terminals", "valve terminals with fieldbus", {"valve terminal"}, {"IO-Link"}, {"KWPX"}, "{S}-{A}-{B}",
         {"10", "18"}, {"P", "PN", "EC"}, {}, 1, 1, "WPX", "Size {A}", "", false, 0});
    // Three codes for three series of kind "F". KVZA, KVZB and KDFP each get a pinned part number
    // on their first product. This kind shares group and subgroup with the KHQZ entry above, so
    // all four series sit under one subgroup node.
    add({"electric axes", "toothed belt axes", {"electric cylinder", "toothed belt axis"}, {"heavy-duty", "with guide"},
         {"KVZA", "KVZB", "KDFP"}, "{S}-{A}-{B}", {"16", "25", "32", "40", "63"}, {"F", "P", "S"}, {}, 3, 3, "F",
         "Size {A}", "", false, 20});
    return kinds;
}

} // namespace

// Builds the table on the first call through a function-local static, which is initialised once
// even with concurrent callers. The vector is never changed afterwards, so element addresses stay
// fixed and series can keep pointers to their kinds.
const std::vector<SeriesKind> &seriesKinds()
{
    static const std::vector<SeriesKind> kinds = build();
    return kinds;
}
