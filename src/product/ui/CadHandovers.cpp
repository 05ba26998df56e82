/*
 * Hands the shown product to the external CAD launcher, the CAD comparison and basket tools and
 * the circuit-diagram program, and runs the configuration check of the detail view's ID codes. The
 * constructor builds the actions, the edition menus and the check buttons; place puts them into
 * the panel, tool bar and menus, and applyTools shows or hides them according to ExternalTools.
 * Each handover reads the focused record, the detail view m_view and the ID-code, length and
 * quantity fields. It then builds a query or a temporary job file and starts the tool through run.
 * Configuration-service parameters are cached in m_cached, keyed by part number and ID codes, and
 * both openInCad and checkConfiguration fill that cache.
 */
#include "CadHandovers.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ProductRecord.h"
#include "desktop/ExternalTools.h"
#include "desktop/TextLines.h"
#include "desktop/ToolStarts.h"
#include "desktop/platform/Launcher.h"
#include "partslist/ui/DrillTemplateDialog.h"
#include "product/CadHandover.h"
#include "product/CopyFormats.h"
#include "product/ProductDetails.h"
#include "product/ToolFiles.h"
#include "product/ui/DetailController.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/ProductActions.h"
#include "search/QueryText.h"
#include "search/ResultList.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "userdata/ui/CustomerKeyPanel.h"
#include "widgets/BusyCursor.h"
#include "widgets/FlowToolBar.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr char kNoCadLauncher[] = "No valid installation of PARTdataManager found.\r\n"
                                  "Please download and install (no admin rights needed).\r\n\r\n"
                                  "After the installation, please restart Zelquist.";
// Kinds F, X, L, R and T take the configured-query path in openInCad; every other kind uses the
// catalogue query.
bool isConfiguredKind(const QString &kind)
{
    return kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R" || kind == u"T";
}

// Removes every whitespace character, inner ones included: "A 1\t2" becomes "A12".
QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

QString colourOf(CadHandovers::ConfigurationState state)
{
    switch (state) {
    case CadHandovers::ConfigurationState::Undetermined: return QStringLiteral("#FF9600");
    case CadHandovers::ConfigurationState::Valid: return QStringLiteral("#3C9600");
    case CadHandovers::ConfigurationState::Invalid: return QStringLiteral("#D00019");
    }
    // Reached only for a state outside the enum, and gives no colour.
    return {};
}

} // namespace

CadHandovers::CadHandovers(Session &session, Launcher &launcher, SearchController &search, DetailController &detail,
                           ExternalTools &tools, const Widgets &widgets)
    : QObject(widgets.window)
    , m_session(session)
    , m_launcher(launcher)
    , m_tools(tools)
    , m_search(search)
    , m_detail(detail)
    , m_view(detail.details())
    , m_window(*widgets.window)
    , m_widgets(widgets)
{
    connect(&detail, &DetailController::productShown, this, &CadHandovers::productShown);
    const auto action = [this](const char *name, const QString &text) {
        // Each action is owned by the window, and its object name lets findChild lookups like
        // those below locate it.
        auto *entry = new QAction(text, &m_window);
        entry->setObjectName(QString::fromLatin1(name));
        return entry;
    };
    m_localCad = action("DMPDM", QStringLiteral("Norix PARTdataManager"));
    m_localCadMenu = action("MenuItem6", QStringLiteral("Norix PARTdataManager"));
    // The tool-bar action and the result-menu entry both start the same CAD handover.
    for (QAction *entry : {m_localCad, m_localCadMenu})
        connect(entry, &QAction::triggered, this, [this] { openInCad(); });
    m_draftix = action("ButtonAdd2Draftix", QStringLiteral("Draftix"));
    // Stays hidden until applyTools finds the circuit-diagram program enabled.
    m_draftix->setVisible(false);
    m_draftixMenuEntry = action("DMDraftix", QStringLiteral("Draftix"));
    connect(m_draftixMenuEntry, &QAction::triggered, this, [this] { draftix(false); });
    m_cadBasket = action("MenuItemCADMulti", QStringLiteral("Norix CAD Basket"));
    m_cadBasket->setVisible(false);
    connect(m_cadBasket, &QAction::triggered, this, &CadHandovers::cadBasket);

    // With both editions installed the user picks one; it stays picked.
    const auto editionMenu = [this](const char *name, bool multi) {
        auto *menu = new QMenu(&m_window);
        menu->setObjectName(QString::fromLatin1(name));
        const QString suffix = multi ? QStringLiteral("Multi") : QString();
        // Each menu offers the two editions. The "Multi" suffix keeps the object names of the
        // selection copy distinct, and picking an entry stores the edition before the handover
        // runs.
        for (const auto &[entryName, text, edition] :
             {std::tuple{"Draftix5Professional1", "Draftix 5 Professional", ExternalTools::DraftixEdition::Professional},
              std::tuple{"Draftix5Starter1", "Draftix 5 Starter", ExternalTools::DraftixEdition::Starter}}) {
            QAction *entry = menu->addAction(QString::fromLatin1(text));
            entry->setObjectName(QString::fromLatin1(entryName) + suffix);
            connect(entry, &QAction::triggered, this, [this, edition, multi] {
                m_tools.chooseDraftix(edition);
                draftix(multi);
            });
        }
        return menu;
    };
    m_draftixMenu = editionMenu("PopupMenuDraftix", false);
    m_draftixMenuMulti = editionMenu("PopupMenuDraftixMulti", true);

    m_configurationButtons = new QWidget(&m_window);
    m_configurationButtons->setObjectName(QStringLiteral("PanelConfiguration"));
    auto *row = new QHBoxLayout(m_configurationButtons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_check = new QPushButton(QStringLiteral("✔"), m_configurationButtons);
    m_check->setObjectName(QStringLiteral("BtnCheckConfiguration"));
    m_check->setVisible(false);
    m_configure = new QPushButton(QStringLiteral("Configure"), m_configurationButtons);
    m_configure->setObjectName(QStringLiteral("BtnConfigure"));
    m_configure->setVisible(false);
    row->addWidget(m_check);
    row->addWidget(m_configure);
    row->addStretch();
    connect(m_check, &QPushButton::clicked, this, &CadHandovers::checkConfiguration);
    // Gives the buttons their colour before any product is shown.
    setState(ConfigurationState::Undetermined);

    // The alternatives' menu compares the product with each of them in the viewer.
    if (auto *alternatives = m_window.findChild<QMenu *>(QStringLiteral("PopupMenuCopyAddInfo4"))) {
        alternatives->addSeparator();
        // Four entries are created hidden; productShown reveals one for each alternative the
        // product has.
        for (int n = 1; n <= 4; ++n) {
            QAction *entry = alternatives->addAction(QString());
            entry->setObjectName(QStringLiteral("MNUAlternativesCAD%1").arg(n));
            entry->setVisible(false);
            connect(entry, &QAction::triggered, this, [this, n] {
                // n is 1-based. The check guards against a product with fewer alternatives than
                // when the entry was last shown.
                if (n <= m_view.alternatives.size())
                    run(ToolStarts::cadComparison(m_tools, m_view.labelPartNo, m_view.alternatives[n - 1].partNo),
                        ToolStarts::kCadComparisonFailed);
            });
            m_alternatives << entry;
        }
    }

    // The selection bar's buttons; with the editions' menu a click on the Draftix button opens it instead.
    const auto named = [this](const char *name) { return m_window.findChild<QAction *>(QString::fromLatin1(name)); };
    if (QAction *compare = named("BtnCADCompare"))
        connect(compare, &QAction::triggered, this, &CadHandovers::compareSelected);
    if (QAction *basket = named("BtnCADMulti"))
        connect(basket, &QAction::triggered, this, &CadHandovers::cadBasket);
    // While the edition menu is attached, triggering the button itself does nothing; the handover
    // runs from a menu entry after an edition is chosen.
    if (QAction *multi = named("ButtonAdd2DraftixMulti")) {
        connect(multi, &QAction::triggered, this, [this] {
            if (!m_tools.draftixEditionMenuShown())
                draftix(true);
        });
    }
    connect(m_draftix, &QAction::triggered, this, [this] {
        if (!m_tools.draftixEditionMenuShown())
            draftix(false);
    });
}

void CadHandovers::applyTools()
{
    // A null menu detaches the edition choice, so a click hands over directly.
    const bool editions = m_tools.draftixEditionMenuShown();
    if (QAction *multi = m_window.findChild<QAction *>(QStringLiteral("ButtonAdd2DraftixMulti")))
        multi->setMenu(editions ? m_draftixMenuMulti : nullptr);
    m_draftix->setMenu(editions ? m_draftixMenu : nullptr);
    m_draftix->setVisible(m_tools.draftixShown());
    m_draftixMenuEntry->setVisible(m_tools.draftixShown());
    m_cadBasket->setVisible(m_tools.cadMultiMenuShown());
}

void CadHandovers::message(const QString &title, const QString &text, bool warning)
{
    // The window's one way to show a message, so that tests read every product action's.
    if (const auto &show = m_detail.actions().showMessage)
        show(title, text, warning);
}

bool CadHandovers::run(const ProgramStart &start, const char *failure)
{
    // The failure text and any error from the launcher are shown through message with the title
    // "Error"; the launcher's result is returned.
    return m_launcher.start(start, QString::fromLatin1(failure), this,
                            [this](const QString &text) { message(QStringLiteral("Error"), text); });
}

const ProductRecord *CadHandovers::focusedRecord() const
{
    const ResultList &list = m_session.resultList();
    // Null when no row is focused.
    return list.focused() >= 0 ? &list.record(list.focused()) : nullptr;
}

bool CadHandovers::exports(const ProductRecord &record) const
{
    return CopyFormats::exportsRow(record, m_detail.userProductsWithheld());
}

QString CadHandovers::customerNumber() const
{
    // Empty when no customer-number source is set.
    return m_detail.customerNumber ? m_detail.customerNumber() : QString();
}

const UserData::SearchKey *CadHandovers::lastCustomerKey(const QString &partNo) const
{
    const UserData::SearchKeyFile *keys = m_widgets.customerKeys ? m_widgets.customerKeys->keys() : nullptr;
    if (!keys)
        return nullptr;
    // Searched from the end, so when the file holds two keys for one part the later entry wins.
    for (auto entry = keys->entries.rbegin(); entry != keys->entries.rend(); ++entry) {
        if (entry->partNo() == partNo)
            return &*entry;
    }
    return nullptr;
}

void CadHandovers::setIdCodes(const QString &idCode1, const QString &idCode2)
{
    m_widgets.editId1->setText(idCode1);
    m_widgets.editId2->setText(idCode2);
}

std::optional<bool> CadHandovers::askDrillTemplate()
{
    // One dialog for the run: it offers the last choice again.
    if (!m_drillTemplate) {
        // Created once and kept, so later calls reuse the same dialog and the choice shown in it.
        m_drillTemplate = new DrillTemplateDialog(&m_window);
        m_drillTemplate->setObjectName(QStringLiteral("TDrillTempForm"));
    }
    // A cancelled dialog gives nullopt, which makes openInCad drop the whole handover.
    if (m_drillTemplate->exec() != QDialog::Accepted)
        return std::nullopt;
    return m_drillTemplate->drillTemplate();
}

void CadHandovers::place(DetailPanel &panel, FlowToolBar &mainBar, QMenu *resultMenu, QAction *onlineCad,
                         QAction *selectionCad)
{
    // Each later step is skipped when its action or menu pointer is null.
    panel.addIdentityRow(m_configurationButtons);
    mainBar.addAction(m_draftix);
    if (onlineCad) {
        auto *menu = new QMenu(&m_window);
        menu->setObjectName(QStringLiteral("PopupMenuCAD"));
        menu->addAction(m_localCadMenu);
        onlineCad->setMenu(menu);
        // The online CAD button becomes a split button: a click runs its own action, and the arrow
        // opens the menu holding the local CAD entry.
        if (QToolButton *button = mainBar.buttonFor(onlineCad))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (resultMenu) {
        resultMenu->addSeparator();
        resultMenu->addAction(m_localCad);
        resultMenu->addAction(m_draftixMenuEntry);
    }
    if (selectionCad) {
        auto *menu = new QMenu(&m_window);
        menu->setObjectName(QStringLiteral("PopupMenuCADMulti"));
        menu->addAction(m_cadBasket);
        selectionCad->setMenu(menu);
    }
}

// --- the CAD catalogue viewer ----------------------------------------------------

QString CadHandovers::idCodeForService(bool trimmed) const
{
    // Kinds F and T send the first ID code as typed; every other kind sends the type code with the
    // length field inserted.
    const QString code = m_view.kind == u"F" || m_view.kind == u"T"
                             ? m_widgets.editId1->text()
                             : QueryText::insertLength(m_view.typeCode, m_widgets.editX->text());
    return trimmed ? code.trimmed() : code;
}

QString CadHandovers::idCode2ForService(bool trimmed) const
{
    // Other kinds have no second code, and a hidden second-code field counts as empty.
    if (m_view.kind != u"F" && m_view.kind != u"T")
        return {};
    const QString code = m_view.editId2Visible ? m_widgets.editId2->text() : QString();
    return trimmed ? code.trimmed() : code;
}

ConfigurationService::Result CadHandovers::askService(bool trimmed)
{
    // ask returns its result directly, so the busy cursor covers the whole wait.
    BusyCursor busy;
    return ConfigurationService::ask(m_session.webClient(), m_session.linkBases().siteBase, idCodeForService(trimmed),
                                     idCode2ForService(trimmed), m_view.partNo);
}

QString CadHandovers::cadParameters()
{
    // Any change of part, ID code or length gives a new key and misses the cache. The codes are
    // taken untrimmed here, although checkConfiguration asks with trimmed ones.
    const QString key = m_view.partNo + u'\n' + idCodeForService(false) + u'\n' + idCode2ForService(false);
    if (m_cached && m_cached->key == key)
        return m_cached->parameters;
    const ConfigurationService::Result result = askService(false);
    // An unanswered question is not cached, so the next call asks again.
    if (!result.answered())
        return {};
    QString parameters = result.answer.parameters;
    // A kind-"F" answer with no configured product caches empty parameters, and openInCad reports
    // an invalid code for it until the codes change.
    if (m_view.kind == u"F" && result.answer.configured.isEmpty())
        parameters.clear();
    m_cached = CachedParameters{key, parameters};
    return parameters;
}

void CadHandovers::openInCad(bool fromClipboard)
{
    const ProductRecord *record = focusedRecord();
    if (!record || !m_view.hasProduct)
        return;
    // With no CAD launcher path, the user gets the install message and the download folder under
    // archiveBase opens.
    if (m_tools.cadLauncher().isEmpty()) {
        message(QStringLiteral("Norix PARTdataManager"), QString::fromUtf8(kNoCadLauncher));
        m_launcher.openUrl(QUrl(m_session.linkBases().archiveBase + QStringLiteral("CAD_Tools/Norix_PARTdataManager/")));
        return;
    }
    // The clipboard is cleared even when the row then turns out to be a child row or not
    // exportable.
    QGuiApplication::clipboard()->clear();
    if (record->isChildRow() || !exports(*record))
        return;
    const QString customer = CadHandover::customerParameter(customerNumber());
    const QString language = CadHandover::language(m_session.linkBases().linkLanguage);
    QString query;
    if (!isConfiguredKind(m_view.kind)) {
        // A part listed in the outdated-CAD table is queried with its current flag set to false.
        const bool outdated = m_session.catalogue().table(Catalogue::Table::OUTDATED_CAD).indexOf(m_view.partNo) >= 0;
        query = CadHandover::catalogueQuery(m_view.partNo, m_view.typeCode, !outdated, customer);
    } else {
        // The length may have changed since: ask again.
        if (m_view.kind == u"X")
            m_cached.reset();
        bool drillTemplate = false;
        // Only parts in the drill-template table ask the question; for every other part
        // drillTemplate stays false.
        if (m_session.catalogue().table(Catalogue::Table::PartNoDrillTemplate).indexOf(m_view.partNo) >= 0) {
            const std::optional<bool> chosen = askDrillTemplate();
            if (!chosen)
                return;
            drillTemplate = *chosen;
        }
        const QString parameters = cadParameters();
        // Covers both an unanswered service and a kind-"F" answer with no configured product.
        if (parameters.isEmpty()) {
            message(QStringLiteral("Invalid ID Code"),
                    QStringLiteral("Unable to start Norix PARTdataManager. Invalid order code."));
            return;
        }
        query = CadHandover::configuredQuery(parameters, drillTemplate, customer);
    }
    if (!run(ToolStarts::cadLauncher(m_tools, language, query), ToolStarts::kCadFailed))
        return;
    // After a successful start, a single-shot timer brings the window back to the front after two
    // seconds and then deletes itself.
    if (fromClipboard) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("TimerBringToFrontAfterLocalCAD"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            m_window.raise();
            m_window.activateWindow();
            timer->deleteLater();
        });
        timer->start(2000);
    }
}

void CadHandovers::compareSelected()
{
    const QList<const ProductRecord *> rows = m_search.selectedRecords();
    // Comparison needs exactly two selected rows; any other count does nothing.
    if (rows.size() != 2)
        return;
    for (const ProductRecord *row : rows) {
        // One child, configurable ("F") or user ("A") row stops the comparison with a notice.
        if (row->isChildRow() || row->kind == u"F" || row->kind == u"A")
            return message(QString::fromLatin1(ToolStarts::kCompareConfigurableTitle),
                           QString::fromLatin1(ToolStarts::kCompareConfigurable), false);
    }
    // Variable-length rows get a note each, but the comparison still runs with the type's default
    // stroke.
    for (const ProductRecord *row : rows) {
        if (row->isVariableLength())
            message(QStringLiteral("Please note"),
                    QStringLiteral("Please edit stroke in PARTdataManager for \r\n") + row->typeCode, false);
    }
    run(ToolStarts::cadComparison(m_tools, rows[0]->partNo, rows[1]->partNo), ToolStarts::kCadComparisonFailed);
}

void CadHandovers::cadBasket()
{
    QList<const ProductRecord *> rows;
    // Rows that cannot be exported are left out silently.
    for (const ProductRecord *row : m_search.selectedRecords()) {
        if (exports(*row))
            rows << row;
    }
    const QString job = ToolStarts::writeTemporaryFile(ToolFiles::cadBasketJob(rows));
    // An empty file name means the job file could not be written.
    if (job.isEmpty())
        return message(QStringLiteral("Error"), QString::fromLatin1(ToolStarts::kCadBasketFailed));
    run(ToolStarts::cadBasket(m_tools, job), ToolStarts::kCadBasketFailed);
}

// --- the circuit-diagram program ---------------------------------------------------

QString CadHandovers::draftixCodeWithLength() const
{
    return QueryText::insertLength(m_view.typeCode, m_widgets.editX->text());
}

void CadHandovers::draftix(bool multi)
{
    QList<ToolFiles::DraftixItem> items;
    // A single handover uses the focused row with the detail view's quantity, part number and type
    // labels.
    if (!multi) {
        const ProductRecord *record = focusedRecord();
        if (!record || !m_view.hasProduct || record->isChildRow())
            return;
        ToolFiles::DraftixItem item{m_widgets.quantity->text(), m_view.labelPartNo, m_view.labelTypeCode, record->symbolId, {}, false};
        // Variable-length rows carry the stroke and the type code with the length inserted, and
        // set blankBeforeEnd.
        if (record->isVariableLength()) {
            item.attributes = {{QStringLiteral("x-stroke"), m_widgets.editX->text()}, {QStringLiteral("id1"), draftixCodeWithLength()}};
            item.blankBeforeEnd = true;
        } else if (m_view.kind == u"F") {
            item.attributes = {{QStringLiteral("id1"), withoutSpaces(m_widgets.editId1->text())},
                               {QStringLiteral("id2"), withoutSpaces(m_widgets.editId2->text())}};
        }
        // The customer number is added last, only when one is set.
        if (const QString customer = customerNumber(); !customer.isEmpty())
            item.attributes.append({QStringLiteral("cust-part-no"), customer});
        items << item;
    } else {
        for (const ProductRecord *row : m_search.selectedRecords()) {
            // The selection handover skips child rows, kind-"O" rows and rows that cannot be
            // exported; each remaining row gets quantity 1.
            if (row->isChildRow() || row->kind == u"O" || !exports(*row))
                continue;
            ToolFiles::DraftixItem item{QStringLiteral("1"), row->partNo, row->typeCode, row->symbolId, {}, false};
            // Attributes come from the part's last customer key, and empty fields are left out.
            if (const UserData::SearchKey *key = lastCustomerKey(row->partNo)) {
                for (const auto &[name, value] : {std::pair{QStringLiteral("id1"), key->fields[1]},
                                                  std::pair{QStringLiteral("id2"), key->fields[2]},
                                                  std::pair{QStringLiteral("cust-part-no"), key->key}}) {
                    if (!value.isEmpty())
                        item.attributes.append({name, value});
                }
            }
            items << item;
        }
        // When nothing remains, no file is written and no message is shown.
        if (items.isEmpty())
            return;
    }
    const QString file = ToolStarts::writeTemporaryFile(ToolFiles::draftixFile(items));
    if (file.isEmpty())
        return message(QStringLiteral("Error"), QString::fromLatin1(ToolStarts::kDraftixFailed));
    run(ToolStarts::draftix(m_tools, file), ToolStarts::kDraftixFailed);
}

// --- the configuration check -------------------------------------------------------

void CadHandovers::setState(ConfigurationState state)
{
    // The state is stored, both buttons get its colour, and the state is exposed as a dynamic
    // property of the check button.
    m_state = state;
    const QString style = QStringLiteral("QPushButton { color: %1; }").arg(colourOf(state));
    m_check->setStyleSheet(style);
    m_configure->setStyleSheet(style);
    m_check->setProperty("configurationState", int(state));
}

void CadHandovers::refreshConfigureCaption()
{
    const QString id1 = m_widgets.editId1->text();
    const QString id2 = m_widgets.editId2->text();
    QString caption = m_session.text(31);
    // With a visible, filled second code the caption shows "id1|id2". Otherwise a purely numeric
    // first code is replaced by the type code: "12345" shows the label type code, while "ABC-1"
    // shows itself.
    if (!id2.isEmpty() && m_view.editId2Visible) {
        caption += u' ' + id1 + u'|' + id2;
    } else {
        bool number = false;
        id1.toLongLong(&number);
        caption += u' ' + (number ? m_view.labelTypeCode : id1);
    }
    m_configure->setText(caption);
    // The width fits the caption plus one extra 'W' and 40 pixels, so the button does not clip its
    // text.
    m_configure->setFixedWidth(m_configure->fontMetrics().horizontalAdvance(caption + u'W') + 40);
}

void CadHandovers::productShown()
{
    for (int n = 0; n < m_alternatives.size(); ++n) {
        // An entry shows only when the comparison tool is enabled and the product has an
        // alternative at that index.
        const bool present = n < m_view.alternatives.size() && m_tools.cadCompareShown();
        m_alternatives[n]->setVisible(present);
        if (present)
            m_alternatives[n]->setText(QStringLiteral("PARTdataManager: ") + m_view.alternatives[n].typeCode);
    }
    // Every newly shown product starts unchecked.
    setState(ConfigurationState::Undetermined);
    if (m_view.hasProduct)
        refreshConfigureCaption();
}

void CadHandovers::checkConfiguration()
{
    const QString kind = m_view.kind;
    // Only kinds F, X, L and R are checked; kind T, though configured, is not.
    if (!m_view.hasProduct || !(kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R"))
        return;
    // The old part and codes are taken before the answer can overwrite the fields, so the message
    // can compare old with new.
    const QString oldPartNo = m_view.partNo;
    const QString oldId1 = m_widgets.editId1->text();
    const QString oldId2 = m_widgets.editId2->text();
    const ConfigurationService::Result result = askService(true);
    if (!result.answered()) {
        message(QStringLiteral("Norix Configurator Server not accessible"),
                QStringLiteral("Code cannot be checked - please open and check in the configurator.\r\n")
                    + m_session.linkBases().webServer + QStringLiteral(" not accessible from Zelquist.exe."));
        return;
    }
    const ConfigurationService::Answer &answer = result.answer;
    // The key is built from the fields before setIdCodes changes them, so the following CAD
    // handover reuses these parameters only while the fields still match.
    m_cached = CachedParameters{m_view.partNo + u'\n' + idCodeForService(false) + u'\n' + idCode2ForService(false),
                                answer.parameters};
    // If the service kept the part, the product is selected again, the answer's codes are written
    // and the details are redrawn. If the part changed, the codes and caption are updated when the
    // kind is not F or a configured product came back. A kind-"F" answer with none is marked
    // invalid, and the fields stay untouched.
    if (answer.partNo == oldPartNo) {
        m_search.selectProduct(answer.partNo, false, true);
        setIdCodes(answer.idCode1, answer.idCode2);
        m_detail.showProductDetails(false);
        setState(ConfigurationState::Valid);
    } else if (kind != u"F" || !answer.configured.isEmpty()) {
        setIdCodes(answer.idCode1, answer.idCode2);
        refreshConfigureCaption();
        setState(ConfigurationState::Valid);
    } else {
        setState(ConfigurationState::Invalid);
    }
    const QString newId1 = m_widgets.editId1->text();
    const QString newId2 = m_widgets.editId2->text();
    // While the view still shows the old part, the message puts old and new values on one line
    // each. If the part changed, it lists each value on its own line, but only when a code
    // differs.
    if (m_view.partNo == oldPartNo) {
        message(m_session.text(TextLine::PartNoColumn),
                QStringLiteral("✖ ") + oldPartNo + oldId1 + QStringLiteral("  ") + oldId2 + u'\n' + QStringLiteral("✔ ")
                    + m_view.partNo + QStringLiteral(" - ") + newId1 + QStringLiteral("  ") + newId2,
                false);
    } else if (oldId1 != newId1 || oldId2 != newId2) {
        message(m_session.text(TextLine::TypeColumn),
                QStringLiteral("✖ ") + oldPartNo + u'\n' + oldId1 + u'\n' + oldId2 + u'\n' + QStringLiteral("✔ ")
                    + m_view.partNo + u'\n' + newId1 + u'\n' + newId2,
                false);
    }
}
