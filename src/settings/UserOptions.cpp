/*
 * Moves the settings dialog's options between the struct and a SettingsStore. load reads each key
 * with its default, clamps ranges and puts in run-dependent defaults. save writes every stored
 * field back inside one batch, so the file is replaced once. The parts-list placement is kept as
 * six flags, one per enum value, in the order of placementKeys.
 */
#include "UserOptions.h"

#include "SettingsStore.h"
#include "catalogue/Catalogue.h"

const std::array<const BoolKey *, 6> &UserOptions::placementKeys()
{
    // The order must match PartsListPlacement, because index i is cast to the enum in load and
    // save.
    static const std::array<const BoolKey *, 6> keys{&Keys::PL_INTEGRATED, &Keys::PL_TOP,    &Keys::PL_LEFT,
                                                     &Keys::PL_RIGHT,      &Keys::PL_BOTTOM, &Keys::PL_NONE};
    return keys;
}

UserOptions UserOptions::load(const SettingsStore &store, const RunDefaults &defaults)
{
    UserOptions o;
    o.overwriteLanguage = store.read(Keys::OverwriteLanguage);
    // Without a row of its own the dialog offers the one the interface shows. The
    // program strings hold one block of interface texts per language row.
    const int row = store.readInteger(Keys::OverwriteLanguageIndex.name, defaults.languageRow);
    // A stored row outside 0 ... kProgramStringBlocks - 1 also falls back to the run's row.
    o.overwriteLanguageIndex = row >= 0 && row < Catalogue::kProgramStringBlocks ? row : defaults.languageRow;
    const int range = store.readInteger(Keys::ProductRange, defaults.usaRange ? 1 : 0);
    // 0 and 1 stay as they are; any other stored number, such as 5 or -1, becomes 2.
    o.productRange = (range == 0 || range == 1) ? range : 2;
    o.matchcode = store.read(Keys::Matchcode);
    o.liveIdSearch = store.read(Keys::LiveIDSearch);
    o.forceHttps = store.read(Keys::ForceHTTPS);
    o.outdatedProducts = store.readBool(Keys::OutdatedProducts, defaults.internalMode);
    o.otrs = store.read(Keys::OTRS);
    o.buttonsWithText = store.read(Keys::ButtonsWithText);
    o.stayOnTop = store.read(Keys::StayOnTop);
    o.useOls = store.read(Keys::UseOLS);
    o.showSap = store.read(Keys::ShowSAP);
    o.sapLanguage = store.read(Keys::SAPLanguage);
    o.waitUntilReturn = store.read(Keys::WaitUntilReturn);
    o.sapDescription = store.read(Keys::SAPDescription);
    // A radio group: of several flags set, the last in the enum's order wins.
    for (size_t i = 0; i < placementKeys().size(); ++i) {
        // Only the first flag defaults to set, so a store without any of these flags gives
        // Integrated.
        if (store.readBool(placementKeys()[i]->name, i == 0))
            o.partsListPlacement = PartsListPlacement(i);
    }
    // A stored count is clamped to 0 ... 99.
    o.maxHistoryItems = qBound(0, store.read(Keys::MaxHistoryItems), kMaxHistoryItemsLimit);
    o.browser = store.read(Keys::Browser);
    return o;
}

void UserOptions::save(SettingsStore &store) const
{
    const SettingsStore::Batch batch(store);
    store.write(Keys::OverwriteLanguage, overwriteLanguage);
    store.write(Keys::OverwriteLanguageIndex, overwriteLanguageIndex);
    store.writeInteger(Keys::ProductRange.toString(), productRange);
    store.write(Keys::Matchcode, matchcode);
    store.write(Keys::LiveIDSearch, liveIdSearch);
    store.write(Keys::ForceHTTPS, forceHttps);
    store.writeBool(Keys::OutdatedProducts.toString(), outdatedProducts);
    store.write(Keys::OTRS, otrs);
    store.write(Keys::ButtonsWithText, buttonsWithText);
    store.write(Keys::StayOnTop, stayOnTop);
    store.write(Keys::UseOLS, useOls);
    store.write(Keys::ShowSAP, showSap);
    store.write(Keys::SAPLanguage, sapLanguage);
    store.write(Keys::WaitUntilReturn, waitUntilReturn);
    store.write(Keys::SAPDescription, sapDescription);
    // Exactly one flag is written as set: the one of the chosen placement.
    for (size_t i = 0; i < placementKeys().size(); ++i)
        store.write(*placementKeys()[i], partsListPlacement == PartsListPlacement(i));
    store.write(Keys::MaxHistoryItems, maxHistoryItems);
    store.write(Keys::Browser, browser);
}
