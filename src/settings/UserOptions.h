#pragma once

#include "SettingsKeys.h"

#include <array>

class SettingsStore;

// Where the parts list shows: docked in the main window, a window attached
// to one of its sides, or a free window.
enum class PartsListPlacement { Integrated, Top, Left, Right, Bottom, None };

// The options of the settings dialog: read once at start, changed only by
// the dialog, written by the save pass at close.
struct UserOptions
{
    bool overwriteLanguage = Keys::OverwriteLanguage.defaultValue;
    int overwriteLanguageIndex = Keys::OverwriteLanguageIndex.defaultValue;
    int productRange = 0; // 0 Europe, 1 USA, 2 worldwide
    bool matchcode = Keys::Matchcode.defaultValue;
    bool liveIdSearch = Keys::LiveIDSearch.defaultValue;
    bool forceHttps = Keys::ForceHTTPS.defaultValue;
    bool outdatedProducts = false;
    bool otrs = Keys::OTRS.defaultValue;
    bool buttonsWithText = Keys::ButtonsWithText.defaultValue;
    bool stayOnTop = Keys::StayOnTop.defaultValue;
    bool useOls = Keys::UseOLS.defaultValue;
    bool showSap = Keys::ShowSAP.defaultValue;
    QString sapLanguage = Keys::SAPLanguage.defaultValue.toString();
    QString sapTransaction = QStringLiteral("VED90"); // the only one there is; not stored
    QString waitUntilReturn = Keys::WaitUntilReturn.defaultValue.toString();
    QString sapDescription = Keys::SAPDescription.defaultValue.toString();
    PartsListPlacement partsListPlacement = PartsListPlacement::Integrated;
    int maxHistoryItems = Keys::MaxHistoryItems.defaultValue;
    int browser = Keys::Browser.defaultValue;
    // Stored encrypted by the save pass itself; load and save leave them alone.
    QString shopUser;
    QString shopPassword;

    static constexpr int kMaxHistoryItemsLimit = 99;

    // Defaults that depend on the run.
    struct RunDefaults
    {
        int languageRow = 10;      // the interface language chosen at start
        bool usaRange = false;     // the language came from a US English locale
        bool internalMode = false; // internal users see discontinued products
    };

    static UserOptions load(const SettingsStore &store, const RunDefaults &defaults);
    void save(SettingsStore &store) const;

    // The stored flag of each placement, in the order of the enum.
    static const std::array<const BoolKey *, 6> &placementKeys();

    bool operator==(const UserOptions &) const = default;
};
