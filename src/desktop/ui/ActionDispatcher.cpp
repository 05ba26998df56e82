/*
 * Runs follow-ups, the named actions a user ties to function keys, the clipboard and Return.
 * buildTable maps each follow-up to a callable, either a direct call or the trigger of the
 * window's QAction of that name, and run and runAction look it up there. installFunctionKeys binds
 * key codes on a FunctionKeyMenu, buildFunctionKeyMenu fills its menu from the settings, and
 * startClipboardMonitoring connects the clipboard monitor and the search's Return. A clipboard hit
 * always shows the product, but it runs the clipboard follow-ups only while armed, at most once a
 * second.
 */
#include "ActionDispatcher.h"

#include "desktop/ClipboardText.h"
#include "desktop/FunctionKeys.h"
#include "desktop/ui/ActionMenus.h"
#include "desktop/ui/BrowserButton.h"
#include "desktop/ui/ClipboardMonitor.h"
#include "desktop/ui/FunctionKeyMenu.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/ui/CopyActions.h"
#include "product/ui/DetailController.h"
#include "search/QueryText.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "userdata/UserData.h"
#include "userdata/ui/CustomerKeyPanel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

Q_LOGGING_CATEGORY(lcActions, "zelquist.actions")

namespace {

constexpr char kWaylandClipboardNote[] =
    "On this Wayland desktop, copies made in other programs may reach Zelquist only while its window is active.";

} // namespace

ActionDispatcher::ActionDispatcher(Session &session, const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_parts(parts)
{
    buildTable();
    installFunctionKeys();
    if (m_parts.menus) {
        // Menu entries that name no follow-up stay enabled, while those that do follow
        // isAvailable.
        m_parts.menus->setAvailability([this](const QString &itemName) {
            const std::optional<FollowUp> followUp = FollowUps::of(itemName);
            return !followUp || isAvailable(*followUp);
        });
    }
}

void ActionDispatcher::buildTable()
{
    const Parts &p = m_parts;
    CopyActions *copies = &p.detail->copies();
    m_run.insert(FollowUp::CopyFullInformation, [copies] { copies->copyFullInformation(); });
    m_run.insert(FollowUp::WordDocument, [copies] { copies->documentFullInformation(); });
    m_run.insert(FollowUp::AddToPartsList, [this] { m_parts.partsLists->addSelectedResults(m_session.partsLists().currentNumber()); });
    m_run.insert(FollowUp::Search, [this] { m_parts.search->runSearch(); });
    // The others are the entries of the copy menus and the tool bar: they run as a click on
    // them would, and not while the product shown disables them. One walk over the window finds them.
    QHash<QString, QAction *> actions;
    // Actions without a name are skipped, and of two with the same name the first found is used.
    for (QAction *action : p.window->findChildren<QAction *>()) {
        if (!action->objectName().isEmpty() && !actions.contains(action->objectName()))
            actions.insert(action->objectName(), action);
    }
    // Every follow-up from 0 to Last is tried; one with neither an action of its name nor a direct
    // entry stays out of the table.
    for (int value = 0; value <= int(FollowUp::Last); ++value) {
        const auto followUp = FollowUp(value);
        if (QPointer<QAction> entry = actions.value(FollowUps::actionName(followUp))) {
            // The QPointer turns a deleted action into a run that does nothing, as a disabled
            // action also does.
            m_run.insert(followUp, [entry] {
                if (entry && entry->isEnabled())
                    entry->trigger();
            });
        }
    }
}

void ActionDispatcher::runAction(const QString &entryName)
{
    // An unknown name is only logged.
    if (const std::optional<FollowUp> followUp = FollowUps::of(entryName))
        run(*followUp);
    else
        qCWarning(lcActions) << "No follow-up is named" << entryName;
}

void ActionDispatcher::run(FollowUp followUp)
{
    const auto found = m_run.constFind(followUp);
    // A follow-up without an entry is logged and does nothing else.
    if (found == m_run.cend()) {
        qCInfo(lcActions) << "Follow-up" << int(followUp) << "is not available in this version";
        return;
    }
    (*found)();
}

// --- function keys ----------------------------------------------------------------

void ActionDispatcher::installFunctionKeys()
{
    m_functionKeys = new FunctionKeyMenu(*m_parts.window);
    m_functionKeyButton = new QToolButton;
    m_functionKeyButton->setObjectName(QStringLiteral("ButtonActionOnF"));
    m_functionKeyButton->setText(QStringLiteral("Fn"));
    m_functionKeyButton->setAutoRaise(true);
    // The strip must not make the window wider than it was: the button gives way first.
    m_functionKeyButton->setMinimumWidth(1);
    // InstantPopup opens the key menu on a click, with no separate arrow.
    m_functionKeyButton->setPopupMode(QToolButton::InstantPopup);
    m_functionKeyButton->setMenu(m_functionKeys->menu());

    FunctionKeyMenu &keys = *m_functionKeys;
    keys.setAction(11, [this] { m_parts.partsLists->clearCurrentList(); });
    keys.setAction(14, [this] { m_parts.partsLists->window().cadBasket(); });
    keys.setAction(15, [this] { m_parts.partsLists->window().deliveryDates(); });
    // The key leaves the kinds open: the data sheets and reliability data sheets, the documents asked for most.
    keys.setAction(16, [this] { m_parts.partsLists->window().massDownload(3); });
    keys.setAction(23, [this] { m_parts.partsLists->window().addToBasket(); });
    keys.setAction(24, [this] { m_parts.partsLists->window().chooseDraftix(); });
    // The same actions as the clipboard's and Return's follow-ups; a key whose follow-up is not
    // built gets no action, and so says that it is not available yet.
    using F = FollowUp;
    const std::pair<int, FollowUp> followUps[] = {
        {1, F::AddToPartsList},                        {2, F::AddToBasket},
        {3, F::AddToDrawing},                          {4, F::DeliveryDateService},
        {51, F::DeliveryDate},                         {52, F::OpenDocumentation},
        {53, F::OpenAccessories},                      {54, F::OpenDataSheet},
        {55, F::OpenSpareParts},                       {56, F::OpenLocalCad},
        {96, F::OpenUserManual},                       {81, F::CopyPartNo},
        {82, F::CopyPartNoType},                       {83, F::CopyPartNoTypeDesignation},
        {99, F::CopyPartNoTypeDesignationPackingUnit}, {84, F::CopyDesignation},
        {85, F::CopyType},                             {97, F::CopyTypePartNo},
        {98, F::CopyTypePartNoDesignation},            {86, F::CopyLineDrawing},
        {87, F::CopyPhoto},                            {88, F::CopySymbol},
        {89, F::CopyFullInformation},                  {90, F::CopyTableLine},
        {91, F::WordDocument},                         {92, F::MailTableLine},
        {93, F::MailFullInformation},
    };
    // Example: key 83 gets run(CopyPartNoTypeDesignation) only when isAvailable says so; otherwise
    // pressing it reaches unavailable below.
    for (const auto &[code, followUp] : followUps) {
        if (isAvailable(followUp))
            keys.setAction(code, [this, followUp] { run(followUp); });
    }
    // The status line shows the key's caption, or just its code when FunctionKeys knows no such
    // key, followed by the not-available text in lower case.
    keys.unavailable = [this](int code) {
        const FunctionKeys::Action *action = FunctionKeys::find(code);
        const FunctionKeys::Texts texts = captionTexts();
        const QString caption =
            action ? FunctionKeys::assignedKeyCaption(*action, texts) : QString::number(code);
        emit statusMessage(caption + QStringLiteral(": ") + FollowUps::notAvailableYet().toLower());
    };
    // One key per language row, with codes from kFirstLanguage onward.
    for (int row = 0; row < FunctionKeys::kLanguages; ++row) {
        keys.setAction(FunctionKeys::kFirstLanguage + row, [this, row] {
            // Switching shows the product again.
            if (row != m_session.languageIndex())
                emit languageChosen(row);
        });
    }
    // Codes 501 to 504 choose browsers 1 to 4.
    for (int browser = 1; browser <= 4; ++browser)
        keys.setAction(500 + browser, [this, browser] { m_parts.browser->choose(browser); });
    // 511 turns useOls off and 512 turns it on; the details are shown again so the choice takes
    // effect at once.
    for (const auto &[code, ols] : {std::pair{511, false}, std::pair{512, true}}) {
        keys.setAction(code, [this, ols] {
            m_session.options().useOls = ols;
            m_parts.detail->showProductDetails(false);
        });
    }
}

void ActionDispatcher::buildFunctionKeyMenu()
{
    const Session &s = m_session;
    // Both take what the settings dialog offers inside the company only.
    const FunctionKeys::Availability availability{s.internalMode(), s.internalMode()};
    // The assignments are read from the settings at each call.
    m_functionKeys->build(FunctionKeys::Assignments::read(s.settings()), captionTexts(), availability);
}

FunctionKeys::Texts ActionDispatcher::captionTexts() const
{
    FunctionKeys::Texts texts;
    // The lambdas read the session when they are called, so captions follow the current language;
    // a row beyond the names gives an empty name.
    texts.line = [this](int line) { return m_session.text(line); };
    texts.languageName = [this](int row) { return m_session.languageNames().value(row); };
    return texts;
}

void ActionDispatcher::save(SettingsStore &settings) const
{
    m_functionKeys->save(settings);
}

// --- clipboard and Return ---------------------------------------------------------

void ActionDispatcher::startClipboardMonitoring()
{
    Session &s = m_session;
    // After a run of clipboard follow-ups, this timer re-arms them a second later; hits that come
    // in between only show the product.
    m_armActions = new QTimer(this);
    m_armActions->setObjectName(QStringLiteral("TimerTriggerClipboard"));
    m_armActions->setInterval(1000);
    connect(m_armActions, &QTimer::timeout, this, [this] { m_actionsArmed = true; });
    // The monitor is given a callable rather than a value, so it reads the current choice from the
    // session.
    m_clipboardMonitor = new ClipboardMonitor(s.clipboardMarks(), [&s] { return s.actionChoices().monitoring(); }, m_parts.window);
    connect(m_clipboardMonitor, &ClipboardMonitor::textCopied, this, &ActionDispatcher::clipboardTextCopied);
    connect(m_parts.search, &SearchController::returnPressed, this, &ActionDispatcher::runReturnActions);
    // Many Wayland compositors tell a program of clipboard changes only while it has the focus.
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        QToolButton *button = m_parts.menus->clipboardButton();
        button->setToolTip(button->toolTip() + u'\n' + QString::fromUtf8(kWaylandClipboardNote));
        // The flag is written before the notice, so the notice shows once per settings store,
        // while the tool tip note is added at every start.
        if (!s.settings().readBool(u"WaylandClipboardNoticeShown", false)) {
            s.settings().writeBool(QStringLiteral("WaylandClipboardNoticeShown"), true);
            emit notice(QString::fromUtf8(kWaylandClipboardNote));
        }
    }
}

void ActionDispatcher::clipboardTextCopied(const QString &text)
{
    const QString searchText = ClipboardText::searchText(text);
    // Text that yields no search text is ignored.
    if (searchText.isEmpty())
        return;
    const Parts &p = m_parts;
    // The customer's own numbers first, in their order.
    if (const UserData::SearchKeyFile *keys = p.customerKeys->isVisible() ? p.customerKeys->keys() : nullptr) {
        for (int index = 0; index < int(keys->entries.size()); ++index) {
            const UserData::SearchKey &key = keys->entries[size_t(index)];
            QString bare = key.key;
            // Spaces in the stored key are ignored, so "12 345" matches the search text "12345".
            bare.removeIf([](QChar c) { return c.isSpace(); });
            if (bare != searchText)
                continue;
            // The second field, when set, is the code searched for, and the third fills the second
            // id box.
            const QString code = key.fields[1].isEmpty() ? key.key : key.fields[1];
            p.editId1->setText(code);
            if (!key.fields[2].isEmpty())
                p.editId2->setText(key.fields[2]);
            // For a variable-length product known to the result list, the length is taken from the
            // code into the length box, or the box is cleared.
            if (const ProductRecord *known = m_session.resultList().findProductRecord(key.partNo());
                known && known->isVariableLength())
                p.editX->setText(QueryText::extractLength(known->typeCode, key.fields[1]).value_or(QString()));
            // A key whose product cannot be selected lets the next key be tried; when none
            // matches, the text goes to the general search.
            if (p.search->selectProduct(code, true, true)) {
                p.customerKeys->showEntry(index);
                return clipboardFound(true);
            }
        }
    }
    p.search->searchCopiedText(searchText, ClipboardText::withoutLabel(text), [this](SearchController::ClipboardHit hit) {
        if (hit == SearchController::ClipboardHit::None)
            return;
        // Local and id-code hits count as found in the list, and None runs nothing.
        clipboardFound(hit == SearchController::ClipboardHit::Local || hit == SearchController::ClipboardHit::IdCode);
    });
}

void ActionDispatcher::clipboardFound(bool fromList)
{
    Session &s = m_session;
    if (fromList)
        m_parts.detail->forgetAppCode();
    const ActionChoices &choices = s.actionChoices();
    // The window asks for attention for 5000 ms.
    if (choices.isOn(u"MNU_WindowFlash"))
        QApplication::alert(m_parts.window, 5000);
    m_parts.productList->setFocus();
    m_parts.search->leaveMultiSelection();
    m_parts.detail->showProductDetails(false);
    // Everything above happens for each hit; the follow-ups below run only when armed, and the
    // timer then re-arms them a second later.
    if (!m_actionsArmed)
        return;
    m_actionsArmed = false;
    m_armActions->start();
    // When a clipboard copy is chosen, the clipboard marks are told to ignore the next change
    // before any follow-up runs.
    if (!choices.clipboardCopy().isEmpty())
        s.clipboardMarks().ignoreNext();
    for (const QString &name : choices.clipboardFollowUps()) {
        // OpenLocalCad from the clipboard takes its own path when one is given; otherwise it runs
        // by name like the rest, in the order chosen.
        if (FollowUps::of(name) == FollowUp::OpenLocalCad && m_parts.openLocalCadFromClipboard)
            m_parts.openLocalCadFromClipboard();
        else
            runAction(name);
    }
}

void ActionDispatcher::runReturnActions()
{
    const ActionChoices &choices = m_session.actionChoices();
    // Return does nothing while it is switched off or while the product tree has the focus.
    if (!choices.returnEnabled() || m_parts.productTree->hasFocus())
        return;
    // A parts list being worked on keeps its Return.
    const QWidget *focused = QApplication::focusWidget();
    const PartsListWindow &lists = m_parts.partsLists->window();
    if (focused && (focused == &lists || lists.isAncestorOf(focused)))
        return;
    // Each Return action runs by name, in the order chosen.
    for (const QString &name : choices.returnActions())
        runAction(name);
}
