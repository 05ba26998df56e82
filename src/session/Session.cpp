/*
 * Carries out the start-up steps that need no widgets and keeps their results as the run's state.
 * The constructor loads the deployment; every later step is called from outside and reads what
 * earlier ones left in members. So deriveDomainIdentity precedes evaluateSwitches, chooseLanguage
 * precedes setCampaignCode, readOptions precedes readStoredValues and updateLanguageDependents,
 * and loadUserData precedes buildProductList, which precedes buildCatalogueTree. After start-up,
 * the take-written methods keep the result list and the held texts in step with edits written to
 * the user files.
 */
#include "Session.h"

#include "desktop/TextLines.h"

#include "LanguageChoice.h"
#include "search/SalesRegion.h"
#include "search/ProductListBuilder.h"
#include "packages/Packages.h"
#include "userdata/UserData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "settings/Identity.h"

#include <QRandomGenerator>

// The settings store is only created here; it is opened later by openSettings.
Session::Session(StartupEnvironment environment)
    : m_environment(std::move(environment))
    , m_dealer(m_environment.dealer)
    , m_settings(std::make_unique<SettingsStore>(m_environment.settingsFile))
    , m_catalogue(m_environment.catalogue)
{
    // The trailing slash lets later steps append file names directly, as detectPackages does.
    m_folders.programFolder = Folders::withTrailingSlash(m_environment.programFolder);
    m_deployment = Deployment::load(m_folders.programFolder, m_environment.deploymentFile);
}

void Session::takeTempFolderAndOnlineState()
{
    m_folders.tempFolder = Folders::withTrailingSlash(m_environment.tempFolder);
    m_onlineAtStart = m_environment.online;
}

bool Session::loadPartNumberTables()
{
    return m_catalogue.loadCreateTables();
}

void Session::deriveDomainIdentity()
{
    const QString domain = m_environment.environment.value(QStringLiteral("USERDOMAIN"));
    m_internalMode = Identity::internalMode(domain, false);
    // A domain name that yields no id falls back to the deployment's domain id.
    m_domainId = Identity::domainIdFromName(domain).value_or(m_deployment.fallbackDomainId());
}

void Session::evaluateSwitches()
{
    m_switches = StartupSwitches::parse(m_environment.arguments);
    // The outside switch overrides the domain's verdict, so this step must come after
    // deriveDomainIdentity or the domain would set internal mode again.
    if (m_switches.outside)
        m_internalMode = false;
}

bool Session::openSettings()
{
    return m_settings->open();
}

void Session::determineFolders()
{
    m_folders.profileFolder = Folders::withTrailingSlash(m_environment.profileFolder);
    // The data folder starts as the program folder; readAdditionalSettings then replaces it with
    // the chosen write folder.
    m_folders.dataFolder = m_folders.programFolder;
}

void Session::readAdditionalSettings()
{
    // With no config folders found, only the program folder is handed to load.
    m_additional = m_environment.configFolders.isEmpty()
                       ? AdditionalSettings::load(m_folders.programFolder)
                       : AdditionalSettings::load(m_folders.programFolder, m_environment.configFolders);
    // With no data folders found, the program folder is the only candidate.
    m_dataFolders = DataFolders::choose(
        m_additional.folderLocation(),
        m_environment.dataFolders.isEmpty() ? QStringList{m_folders.programFolder} : m_environment.dataFolders);
    m_folders.dataFolder = m_dataFolders.writeFolder();
}

void Session::deriveUserId()
{
    m_userId = Identity::userIdFromName(m_environment.userName).value_or(m_deployment.fallbackUserId());
}

bool Session::loadProgramStrings()
{
    return m_catalogue.loadProgramStrings();
}

void Session::readOrCreateInstallationId()
{
    m_installationId = m_settings->read(Keys::Guid);
    // A stored "X" means no id exists yet. A new one, seeded from the current milliseconds, is
    // written back so later starts reuse it.
    if (m_installationId == u"X") {
        QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        m_installationId = Identity::newInstallationId(random);
        m_settings->writeText(Keys::Guid.name.toString(), m_installationId);
    }
    // The user agent text needs the final installation id, so it is built after the id is settled.
    m_userAgentText = Identity::userAgentText(m_environment.versionText, m_environment.localeAbbreviation,
                                              m_installationId);
}

void Session::chooseLanguage()
{
    // A fixed row wins over the locale. For example, OverwriteLanguage true with index 70 gives
    // row 10 with automatic false, and the locale is ignored.
    const LanguageChoice::Choice choice =
        LanguageChoice::choose(m_settings->read(Keys::OverwriteLanguage),
                               m_settings->read(Keys::OverwriteLanguageIndex), m_environment.localeAbbreviation);
    m_languageIndex = choice.index;
    m_languageAutomatic = choice.automatic;
    m_usEnglishLocale = choice.usEnglish;
}

void Session::setCampaignCode()
{
    m_campaignCode = m_deployment.campaignCode(m_languageIndex);
}

WebClient &Session::webClient()
{
    // Created on first use with the user agent text of that moment; a call before
    // readOrCreateInstallationId would bake in an empty id.
    if (!m_webClient)
        m_webClient = std::make_unique<WebClient>(m_userAgentText, m_deployment.requestTimeout());
    return *m_webClient;
}

void Session::readOptions()
{
    // US defaults apply only when the language came from the locale and the locale is US English.
    // The range is copied so that one changed later in the options does not alter this run's list.
    m_options = UserOptions::load(*m_settings, {m_languageIndex, m_languageAutomatic && m_usEnglishLocale, m_internalMode});
    m_productRange = m_options.productRange;
}

QStringList Session::readStoredValues()
{
    m_carried = SettingsTable::CarriedValues::read(*m_settings);
    m_actionChoices = ActionChoices::read(*m_settings);
    // Clearing first keeps a second call from adding the stored history twice; the entry limit
    // comes from readOptions.
    m_shownProducts.clear();
    m_shownProducts.addStored(SettingsTable::readHistory(*m_settings, m_options.maxHistoryItems));
    const QString eplanClient = QDir(m_folders.programFolder).filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    // Whether the EPLAN client exists beside the program is passed to the credential loader.
    const StoredCredentials::Loaded loaded = StoredCredentials::load(*m_settings, m_deployment, QFileInfo::exists(eplanClient));
    // This writes into m_options, so reading the options afterwards would discard the loaded
    // log-ins.
    setCredentials(loaded.values);
    return loaded.problems;
}

StoredCredentials::Values Session::credentials() const
{
    return {m_options.shopUser, m_options.shopPassword, m_eplanUser, m_eplanPassword};
}

void Session::setCredentials(const StoredCredentials::Values &values)
{
    m_options.shopUser = values.shopUser;
    m_options.shopPassword = values.shopPassword;
    m_eplanUser = values.eplanUser;
    m_eplanPassword = values.eplanPassword;
}

int Session::descriptionLanguage() const
{
    return ProductTexts::descriptionLanguage(m_catalogue, m_languageIndex);
}

void Session::buildProductList()
{
    ProductListOptions options;
    options.productRange = m_productRange;
    options.regionIndex = m_regionIndex;
    options.descriptionLanguage = descriptionLanguage();
    options.discontinued = m_options.outdatedProducts;
    options.documentationList = m_packages.documentationList;
    UserData::applyTo(m_userData, options);
    // The filter lists are re-read with every build and kept for buildCatalogueTree and the
    // take-written methods.
    m_filterLists = ProductFilters::load(m_catalogue, m_dataFolders);
    ProductFilters::applyTo(m_filterLists, options);
    ::buildProductList(m_catalogue, m_texts, options, m_resultList);
    // Read again with every build, so that a user's edit shows without a restart.
    m_additionalTree = AdditionalTreeNodes::read(m_dataFolders);
    // The additional nodes are assigned only after the list exists; when none are read, the list
    // keeps none.
    if (m_additionalTree)
        m_additionalTree->assignTo(m_resultList);
}

void Session::buildCatalogueTree()
{
    // Relies on buildProductList having just read the additional tree and the filter lists.
    CatalogueTree::Extras extras;
    extras.captionColumn = CatalogueTree::captionColumn(descriptionLanguage(), false);
    extras.additional = m_additionalTree ? &*m_additionalTree : nullptr;
    extras.discontinuedCaption = text(TextLine::DiscontinuedBanner);
    extras.discontinuedShown = m_options.outdatedProducts;
    UserData::addTreeExtras(m_userData, m_filterLists, extras);
    m_tree = CatalogueTree::build(m_catalogue, extras);
}

void Session::recaptionCatalogueTree()
{
    m_tree.recaption(m_catalogue, CatalogueTree::captionColumn(descriptionLanguage(), true), text(TextLine::DiscontinuedBanner));
}


QList<UserData::Notice> Session::loadUserData()
{
    UserData::Options options;
    // The ids are cut to 16 bits, so a user id of 70000 reaches the reader as 4464. The id, switch
    // and domain steps must have run first.
    options.reader = FileEncryption::readerFor(m_deployment, m_dealer, quint16(m_userId), quint16(m_domainId), m_internalMode);
    options.today = m_environment.today;
    options.skipAllInformation = m_switches.noAddInfoFiles;
    // Switches 1 ... 9 map to slots 0 ... 8.
    for (int n = 1; n <= 9; ++n)
        options.skipInformation[size_t(n - 1)] = m_switches.skipsAddInfo(n);
    m_userData = UserData::load(m_dataFolders, options);
    // The matcher gets the customer keys of the files just read.
    m_matcher.setCustomerKeys(UserData::fastTypeKeys(m_userData));
    return m_userData.notices;
}

void Session::setLanguageIndex(int index)
{
    m_languageIndex = index;
    // The campaign code is not recomputed here; it keeps the start-up row's value.
    updateLanguageDependents();
}

void Session::updateLanguageDependents()
{
    // forRow replaces the whole link set, so the shop flag and run values must be set after it.
    m_linkBases = LinkBases::forRow(m_languageIndex, m_interfaceTexts.header(m_languageIndex), m_options.forceHttps, m_deployment);
    m_linkBases.newShopLive = LanguageChoice::newShopLive(m_languageIndex, m_environment.today);
    // The shop's guest account follows a newly chosen range at once; the list waits for the next start.
    m_linkBases.setRunValues(m_campaignCode, m_options.productRange, m_deployment);
    m_regionIndex = regionIndexForLanguage(m_languageIndex);
}

bool Session::loadCatalogue()
{
    return m_catalogue.loadActivationTables();
}

void Session::detectPackages()
{
    static const QString kRelease = QStringLiteral("202207");
    Packages::setProgramFolder(m_folders.programFolder);
    const QString programPictures = m_folders.programFolder + kRelease + QStringLiteral(".PIC");
    const QString profilePictures = m_folders.profileFolder + kRelease + QStringLiteral(".PIC");
    const bool shipped = QFileInfo::exists(programPictures);
    // The profile copy counts only when its checksum equals the deployment's.
    bool profileValid = QFileInfo::exists(profilePictures)
        && Packages::packageChecksum(profilePictures) == m_deployment.pictureChecksum();
    // A stale copy is removed first because QFile::copy does not overwrite an existing file.
    if (shipped && !profileValid) {
        QDir().mkpath(m_folders.profileFolder);
        QFile::remove(profilePictures);
        profileValid = QFile::copy(programPictures, profilePictures);
    }
    // Resetting the package set keeps a repeated call from keeping paths that have since gone.
    m_packages = {};
    m_packages.localPictures = shipped || profileValid;
    if (profileValid)
        m_packages.picturePackage = profilePictures;
    else if (shipped)
        m_packages.picturePackage = programPictures; // the copy failed: read the program's own
    if (const QString sheets = m_folders.programFolder + kRelease + QStringLiteral(".DAT"); QFileInfo::exists(sheets))
        m_packages.dataSheetPackage = sheets;
    if (const QString documents = m_folders.programFolder + kRelease + QStringLiteral(".CAT"); QFileInfo::exists(documents)) {
        m_packages.documentationPackage = documents;
        // The list is read from the package's PDF.txt.
        Packages::loadPackageTextList(documents, QStringLiteral("PDF.txt"), m_packages.documentationList);
    }
}

void Session::finishStartup()
{
    m_catalogue.releasePriceUsers();
}

int Session::programStringsBlockLength() const
{
    // Integer division drops any remainder. For example, 130 lines in 65 blocks give 2 lines per
    // block.
    return m_catalogue.table(Catalogue::Table::ProgramStrings).count() / Catalogue::kProgramStringBlocks;
}

QStringList Session::languageNames() const
{
    const ResourceTable &strings = m_catalogue.table(Catalogue::Table::ProgramStrings);
    const int block = programStringsBlockLength();
    QStringList names;
    if (block == 0)
        return names;
    for (int row = 0; row < Catalogue::kProgramStringBlocks; ++row)
        names.append(strings.line(row * block));
    return names;
}

QString Session::addInfoFor(const QString &partNo, int k) const
{
    // k is clamped to 1 ... 9, so k 0 reads file 1 and k 12 reads file 9. A file that is not
    // loaded yields an empty text.
    const auto &file = m_userData.information[size_t(qBound(1, k, 9) - 1)];
    return file ? file->textFor(partNo) : QString();
}

QStringList Session::loadPartsLists()
{
    // The callback captures this, so it must not be kept beyond the session.
    return PartsListStorage::load(settings(), m_partsLists, m_partsListWindow,
                                  [this](const QString &partNo, int k) { return addInfoFor(partNo, k); });
}

void Session::takeWrittenMembership(const QString &partNo, int list, bool member)
{
    // List numbers start at 1 and slots at 0. Every record whose part number equals this one
    // exactly is updated.
    const size_t k = size_t(list - 1);
    for (int id = 0; id < m_resultList.count(); ++id) {
        if (m_resultList.record(id).partNo == partNo)
            m_resultList.recordToChange(id).inFilter[k] = member;
    }
    // A list not loaded is skipped. Its part numbers are kept upper-cased, so the edit is
    // upper-cased to match.
    if (auto &filter = m_filterLists[k]) {
        if (member)
            filter->partNumbers.insert(partNo.toUpper());
        else
            filter->partNumbers.remove(partNo.toUpper());
    }
}

void Session::takeWrittenInformation(const QString &partNo, int file, const QString &text)
{
    const size_t k = size_t(file - 1);
    // The file's lines of every part number that begins with this one were rewritten.
    if (auto &information = m_userData.information[k]) {
        for (auto &[key, value] : information->entries) {
            // The match is a prefix match: "123" updates "123" and "1234" alike.
            if (key.startsWith(partNo))
                value = text;
        }
    }
    // Result rows use the same prefix rule, so the list and the held file agree.
    for (int id = 0; id < m_resultList.count(); ++id) {
        if (m_resultList.record(id).partNo.startsWith(partNo))
            m_resultList.recordToChange(id).addInfo[k] = text;
    }
}
