#pragma once

#include <QString>
#include <QStringView>

// The values of the settings store with their names and defaults. Defaults
// that depend on the run (the automatic product range, the top splitter's
// minimum) are given where the value is read.
struct TextKey
{
    QStringView name;
    QStringView defaultValue;
};
struct IntKey
{
    QStringView name;
    int defaultValue;
};
struct BoolKey
{
    QStringView name;
    bool defaultValue;
};
struct DateKey
{
    QStringView name;
};

namespace Keys {

// Names of numbered values such as ColWidth0 ... ColWidth13.
inline QString numbered(QStringView prefix, int number)
{
    return prefix.toString() + QString::number(number);
}

// Window and layout
inline constexpr IntKey WindowPositionLeft{u"WindowPositionLeft", 100};
inline constexpr IntKey WindowPositionTop{u"WindowPositionTop", 100};
inline constexpr IntKey WindowWidth{u"WindowWidth", 720};
inline constexpr IntKey WindowHeight{u"WindowHeight", 640};
inline constexpr IntKey TreeWidth{u"TreeWidth", 250};
inline constexpr IntKey PanelPartsListHeight{u"PanelPartsListHeight", 200};
inline constexpr IntKey PanelSubTop{u"PanelSubTop", 0};
inline constexpr BoolKey TopPanelExpanded{u"TopPanelExpanded", false};
inline constexpr IntKey ZoomFactor{u"ZoomFactor", 12};
inline constexpr int kColumnWidthDefaults[] = {6, 175, 80, 180, 30};
inline constexpr QStringView ColWidthPrefix = u"ColWidth";

// Last search and behaviour
inline constexpr TextKey LastID1{u"LastID1", u""};
inline constexpr TextKey LastID2{u"LastID2", u""};
inline constexpr TextKey LastX{u"LastX", u""};
inline constexpr TextKey LastPartNo{u"LastPartNo", u"8100554"};
inline constexpr QStringView ProductRange = u"ProductRange";
inline constexpr BoolKey Matchcode{u"Matchcode", false};
inline constexpr BoolKey ForceHTTPS{u"ForceHTTPS", true};
inline constexpr BoolKey LiveIDSearch{u"LiveIDSearch", true};
inline constexpr QStringView OutdatedProducts = u"OutdatedProducts"; // default: InternalMode
inline constexpr QStringView ColPosPrefix = u"ColPos";
inline constexpr BoolKey OverwriteLanguage{u"OverwriteLanguage2018_03", false};
inline constexpr IntKey OverwriteLanguageIndex{u"OverwriteLanguageIndex", 6};
inline constexpr TextKey Guid{u"GUID", u"X"};
inline constexpr DateKey LastUpdateChecked{u"LastUpdateChecked"};
inline constexpr BoolKey StayOnTop{u"StayOnTopNew", false};
inline constexpr BoolKey ButtonsWithText{u"ButtonsWithText", false};
inline constexpr IntKey MaxHistoryItems{u"MaxHistoryItems", 10};

// Links and hand-overs
inline constexpr IntKey Browser{u"Browser", 0};
inline constexpr BoolKey UseOLS{u"UseOLS", true};
inline constexpr BoolKey ShowSAP{u"ShowSAP", false};
inline constexpr BoolKey OTRS{u"OTRS", false};
inline constexpr TextKey SAPLanguage{u"SAPLanguage", u"DE"};
inline constexpr TextKey WaitUntilReturn{u"WaitUntilReturn", u"3"};
inline constexpr TextKey SAPDescription{u"SAPDescription", u"MDP (100) - SAP Easy Access"};

// Parts-list placement: one flag per place, exactly one of them set.
inline constexpr BoolKey PL_INTEGRATED{u"PL_INTEGRATED", true};
inline constexpr BoolKey PL_TOP{u"PL_TOP", false};
inline constexpr BoolKey PL_LEFT{u"PL_LEFT", false};
inline constexpr BoolKey PL_RIGHT{u"PL_RIGHT", false};
inline constexpr BoolKey PL_BOTTOM{u"PL_BOTTOM", false};
inline constexpr BoolKey PL_NONE{u"PL_NONE", false};

} // namespace Keys
