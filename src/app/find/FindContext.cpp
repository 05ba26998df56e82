/*
 * Prepares what the find program searches and prints from: catalogue tables, the deployment,
 * optionally the user data files and filter lists, the product list built under their options, a
 * matcher over that list and the link bases. load must run once after construction and before
 * list, matcher, bases or detailsOf are used. It prints failures to standard error and returns an
 * exit status, or none when ready. textOfRow and detailsOf then answer the output forms for the
 * chosen language row.
 */
#include "FindContext.h"

#include "catalogue/TableSource.h"
#include "desktop/platform/SystemInfo.h"
#include "session/LanguageChoice.h"
#include "settings/AdditionalSettings.h"
#include "settings/ConfigFolders.h"
#include "settings/DataFolders.h"
#include "settings/Folders.h"
#include "settings/DealerStrings.h"
#include "settings/Deployment.h"
#include "settings/Identity.h"

#include <QCoreApplication>
#include <QDate>
#include <QProcessEnvironment>

#include <cstdio>
#include <utility>

// Nothing is read from the catalogue here; that happens in load.
FindContext::FindContext(const FindOptions &options)
    : m_options(options)
    , m_listOptions(options.list)
    , m_catalogue(embeddedCatalogue())
    , m_texts(m_catalogue)
    , m_interfaceTexts(m_catalogue)
{
}

std::optional<int> FindContext::load(const QProcessEnvironment &environment)
{
    // If any of the three table loads fails, load stops with status 1 and the catalogue's error.
    if (!m_catalogue.loadCreateTables() || !m_catalogue.loadProgramStrings() ||
        !m_catalogue.loadActivationTables()) {
        std::fprintf(stderr, "zelquist-find: %s\n", qPrintable(m_catalogue.errorString()));
        return 1;
    }
    const int languageRow = m_options.languageRow;
    // Set before the list is built, which takes it from the list options.
    m_listOptions.descriptionLanguage = ProductTexts::descriptionLanguage(m_catalogue, languageRow);

    // The deployment the program reads: link bases and the user data files' keys.
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    const QStringList configFolders = ConfigFolders::searchOrder(programFolder, environment);
    const Deployment deployment =
        Deployment::load(programFolder, ConfigFolders::deploymentFile(configFolders, environment));
    // A deployment error is reported with the usage-error status, not 1.
    if (!deployment.error().isEmpty()) {
        std::fprintf(stderr, "zelquist-find: %s\n", qPrintable(deployment.error()));
        return kFindUsageError;
    }
    // The user data the program reads, from the same folders.
    DataFolders dataFolders({Folders::withTrailingSlash(m_options.dataFolder)});
    // An explicit data folder is used as given, with a trailing slash; only an empty one lets the
    // additional settings and the search order choose.
    if (m_options.userData) {
        if (m_options.dataFolder.isEmpty())
            dataFolders = DataFolders::choose(AdditionalSettings::load(programFolder, configFolders).folderLocation(),
                                              DataFolders::searchOrder(programFolder, environment));
        const QString domain = environment.value(QStringLiteral("USERDOMAIN"));
        UserData::Options userOptions;
        // The reader is keyed by the user and domain ids derived from their names, each falling
        // back to the deployment's value when the name gives none.
        userOptions.reader = FileEncryption::readerFor(
            deployment, DealerStrings::embedded(),
            quint16(Identity::userIdFromName(SystemInfo::userName()).value_or(deployment.fallbackUserId())),
            quint16(Identity::domainIdFromName(domain).value_or(deployment.fallbackDomainId())),
            m_options.internalUser);
        userOptions.today = QDate::currentDate();
        m_files = UserData::load(dataFolders, userOptions);
        // Line feeds become spaces so each notice stays on one line of standard error.
        for (const UserData::Notice &notice : std::as_const(m_files.notices))
            std::fprintf(stderr, "zelquist-find: %s\n",
                         qPrintable(QString(notice.text).replace(u'\n', u' ')));
        // User data and filter lists change the list options before the list is built, so they
        // take effect in the list built below.
        UserData::applyTo(m_files, m_listOptions);
        m_filterLists = ProductFilters::load(m_catalogue, dataFolders);
        ProductFilters::applyTo(m_filterLists, m_listOptions);
    }
    // Checked after user data, since the filter lists and information files it looks for come from
    // there.
    if (const QString problem = missingFilterSource(); !problem.isEmpty())
        return findUsageError(problem);
    buildProductList(m_catalogue, m_texts, m_listOptions, m_list);
    if (m_options.userData && (m_additionalNodes = AdditionalTreeNodes::read(dataFolders)))
        m_additionalNodes->assignTo(m_list);
    // The matcher is built over the finished list, after the additional tree nodes are assigned.
    m_matcher.emplace(m_list);
    m_matcher->setCustomerKeys(UserData::fastTypeKeys(m_files));

    m_bases = LinkBases::forRow(languageRow, m_interfaceTexts.header(languageRow), true, deployment);
    m_bases.newShopLive = LanguageChoice::newShopLive(languageRow, QDate::currentDate());
    m_bases.setRunValues(deployment.campaignCode(languageRow), m_listOptions.productRange, deployment);
    return std::nullopt;
}

// A filter on a list or column that is not there would quietly show nothing.
QString FindContext::missingFilterSource() const
{
    const FilterState &filters = m_options.filters;
    for (size_t i = 0; i < filters.lists.size(); ++i) {
        // Indexes are zero-based here and one-based in the message: filter slot 1 set with no list
        // loaded there reads --filter 2.
        if (filters.lists[i] && !m_filterLists[i])
            return QStringLiteral("--filter %1: there is no filter list %1").arg(i + 1);
    }
    for (size_t i = 0; i < filters.addInfoTexts.size(); ++i) {
        if (filters.addInfoTexts[i] && !m_files.information[i])
            return QStringLiteral("--info %1: there is no information file %1").arg(i + 1);
    }
    return {};
}

std::function<QString(int)> FindContext::textOfRow() const
{
    // Captures this, so the function must not outlive the context.
    return [this](int line) { return m_interfaceTexts.text(m_options.languageRow, line); };
}

ProductDetails FindContext::detailsOf(const ProductRecord &record, const QString &typed) const
{
    DetailContext context;
    context.catalogue = &m_catalogue;
    context.bases = &m_bases;
    context.text = textOfRow();
    // What was typed stands as the edited ID1 the details start from.
    context.editId1 = typed;
    context.internalMode = m_options.internalUser;
    context.addInfo = UserData::addInfoColumns(m_files);
    context.referenceType = [this](const QString &code) {
        return reliabilityReference(m_list, m_catalogue, code);
    };
    return buildProductDetails(&record, context);
}
