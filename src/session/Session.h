#pragma once

#include "StartupEnvironment.h"
#include "StartupSwitches.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"
#include "partslist/PartsLists.h"
#include "desktop/ActionChoices.h"
#include "desktop/ClipboardMarks.h"
#include "desktop/InterfaceTexts.h"
#include "product/History.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"
#include "search/ProductMatcher.h"
#include "search/ResultList.h"
#include "settings/AdditionalSettings.h"
#include "settings/DataFolders.h"
#include "settings/DealerStrings.h"
#include "settings/Deployment.h"
#include "settings/Folders.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "settings/StoredCredentials.h"
#include "settings/UserOptions.h"
#include "userdata/UserData.h"
#include "web/LinkBases.h"
#include "web/WebClient.h"

#include <memory>

// The run-time state the main window owns for the whole run and other parts
// read: folders, identity, switches, the settings store, the catalogue and
// the language-dependent choices. The main window drives the start-up order;
// each step that is not about widgets lives here.
class Session final
{
    Q_DISABLE_COPY_MOVE(Session)

public:
    explicit Session(StartupEnvironment environment);

    const StartupEnvironment &environment() const { return m_environment; }

    // --- creation steps ---
    void takeTempFolderAndOnlineState();
    bool loadPartNumberTables();
    void deriveDomainIdentity();
    void evaluateSwitches();
    // Opens the store; false when it was damaged (settings().warning() says why).
    bool openSettings();
    void determineFolders();
    void readAdditionalSettings();
    void deriveUserId();
    bool loadProgramStrings();
    void readOrCreateInstallationId();
    void chooseLanguage();
    void setCampaignCode();
    // The settings dialog's options; the product range read here stays the result list's for the run.
    void readOptions();
    // The log-ins and the values whose features come later; what could not be decrypted, one line each.
    QStringList readStoredValues();
    void updateLanguageDependents(); // market switch and sales region

    // --- first activation steps ---
    bool loadCatalogue();
    // The local data packages beside the program (first activation).
    void detectPackages();
    void buildProductList();
    void finishStartup();

    // --- state ---
    const Folders &folders() const { return m_folders; }
    // Where the user data files are read from and written to.
    const DataFolders &dataFolders() const { return m_dataFolders; }
    DataFolders &dataFolders() { return m_dataFolders; }
    const StartupSwitches &switches() const { return m_switches; }
    const AdditionalSettings &additionalSettings() const { return m_additional; }
    const DealerStrings &dealerStrings() const { return m_dealer; }
    const Deployment &deployment() const { return m_deployment; }
    SettingsStore &settings() { return *m_settings; }
    const SettingsStore &settings() const { return *m_settings; }
    Catalogue &catalogue() { return m_catalogue; }
    const Catalogue &catalogue() const { return m_catalogue; }

    bool onlineAtStart() const { return m_onlineAtStart; }
    bool internalMode() const { return m_internalMode; }
    bool dealerMode() const { return m_dealer.dealerMode(); }
    int userId() const { return m_userId; }
    int domainId() const { return m_domainId; }
    QString installationId() const { return m_installationId; }
    QString userAgentText() const { return m_userAgentText; }
    QString captionSuffix() const { return m_additional.captionSuffix(); }

    int languageIndex() const { return m_languageIndex; }
    void setLanguageIndex(int index);
    bool languageChosenAutomatically() const { return m_languageAutomatic; }
    bool newShopLive() const { return m_linkBases.newShopLive; }
    int regionIndex() const { return m_regionIndex; }
    // The range the result list was built with; a range chosen since waits for the next start.
    int productRange() const { return m_productRange; }
    UserOptions &options() { return m_options; }
    const UserOptions &options() const { return m_options; }
    bool matchcode() const { return m_options.matchcode; }
    bool liveIdSearch() const { return m_options.liveIdSearch; }
    bool showDiscontinued() const { return m_options.outdatedProducts; }
    // The EPLAN log-in; the shop's is the options' own, for the dialog.
    StoredCredentials::Values credentials() const;
    void setCredentials(const StoredCredentials::Values &values);
    const SettingsTable::CarriedValues &carriedValues() const { return m_carried; }
    // The check marks of the clipboard and Return menus.
    ActionChoices &actionChoices() { return m_actionChoices; }
    // The products shown, oldest first: the history menu records into it, the close stores it.
    History &shownProducts() { return m_shownProducts; }
    QList<SettingsTable::HistoryEntry> history() const { return m_shownProducts.storedEntries(); }
    // Description language of the current interface language: 1 ... 25, 98, 99.
    int descriptionLanguage() const;

    ResultList &resultList() { return m_resultList; }
    const ResultList &resultList() const { return m_resultList; }
    const ProductMatcher &matcher() const { return m_matcher; }
    // Reads the user data files of the data folder; returns the messages to show.
    QList<UserData::Notice> loadUserData();
    const UserData::Files &userData() const { return m_userData; }
    // The product filter lists the last build of the result list read.
    const ProductFilterLists &filterLists() const { return m_filterLists; }
    const std::optional<AdditionalTreeNodes> &additionalTreeNodes() const { return m_additionalTree; }
    // The catalogue tree of the list just built, and its captions after a change of language.
    void buildCatalogueTree();
    void recaptionCatalogueTree();
    const CatalogueTree &catalogueTree() const { return m_tree; }
    // A user's edit written to the files: the rows of the part number and the texts held follow at once.
    void takeWrittenMembership(const QString &partNo, int list, bool member);
    void takeWrittenInformation(const QString &partNo, int file, const QString &text);
    // The ten parts lists, read at the first activation and saved at the end.
    PartsLists &partsLists() { return m_partsLists; }
    const PartsLists &partsLists() const { return m_partsLists; }
    PartsListWindowState &partsListWindow() { return m_partsListWindow; }
    // Reads the lists from the settings; returns what could be read only in part.
    QStringList loadPartsLists();
    // Additional information k for a part number, as the lines of a parts list take it.
    QString addInfoFor(const QString &partNo, int k) const;
    const ProductTexts &texts() const { return m_texts; }
    const InterfaceTexts &interfaceTexts() const { return m_interfaceTexts; }
    // Line k of the current language row: the one way to fetch an interface text.
    QString text(int line) const { return m_interfaceTexts.text(m_languageIndex, line); }
    const LinkBases &linkBases() const { return m_linkBases; }
    // The campaign code of the language row chosen at start; it does not follow later changes.
    QString campaignCode() const { return m_campaignCode; }
    // Shared by every copy and the clipboard monitor.
    ClipboardMarks &clipboardMarks() { return m_clipboardMarks; }
    // The one carrier of the program's web requests (made once the installation id is known).
    WebClient &webClient();

    struct LocalPackages
    {
        bool localPictures = false;
        QString picturePackage;       // the profile copy pictures are read from
        QString dataSheetPackage;     // empty when there is none
        QString documentationPackage; // empty when there is none
        QStringList documentationList; // its PDF.txt, row-aligned with the catalogue
    };
    const LocalPackages &localPackages() const { return m_packages; }
    // The shop links go to the public online shop; internal users may choose the sales platform instead.
    bool publicShop() const { return m_options.useOls || !m_internalMode; }
    bool onlineBasketAvailable() const { return InterfaceTexts::onlineBasketAvailable(m_languageIndex); }
    // The basket buttons show where the basket is available, and never in a dealer's release.
    bool basketShown() const { return onlineBasketAvailable() && !dealerMode(); }
    bool rightToLeft() const { return InterfaceTexts::isRightToLeft(m_languageIndex); }

    // Line 0 of each of the 65 blocks of the interface texts.
    QStringList languageNames() const;
    int programStringsBlockLength() const;

private:
    StartupEnvironment m_environment;
    StartupSwitches m_switches;
    Folders m_folders;
    AdditionalSettings m_additional;
    DataFolders m_dataFolders;
    DealerStrings m_dealer;
    Deployment m_deployment;
    std::unique_ptr<SettingsStore> m_settings;
    Catalogue m_catalogue;
    ProductTexts m_texts{m_catalogue};
    InterfaceTexts m_interfaceTexts{m_catalogue};
    LinkBases m_linkBases;
    QString m_campaignCode;
    LocalPackages m_packages;
    ClipboardMarks m_clipboardMarks;
    std::unique_ptr<WebClient> m_webClient;
    ResultList m_resultList;
    ProductMatcher m_matcher{m_resultList};
    UserData::Files m_userData;
    ProductFilterLists m_filterLists;
    std::optional<AdditionalTreeNodes> m_additionalTree;
    CatalogueTree m_tree;
    PartsLists m_partsLists;
    PartsListWindowState m_partsListWindow;

    bool m_onlineAtStart = false;
    bool m_internalMode = false;
    int m_userId = 0;
    int m_domainId = 0;
    QString m_installationId;
    QString m_userAgentText;
    int m_languageIndex = 10;
    bool m_languageAutomatic = true;
    bool m_usEnglishLocale = false;
    int m_regionIndex = 0;
    int m_productRange = 0;
    UserOptions m_options;
    QString m_eplanUser;
    QString m_eplanPassword;
    SettingsTable::CarriedValues m_carried;
    ActionChoices m_actionChoices;
    History m_shownProducts;
};
