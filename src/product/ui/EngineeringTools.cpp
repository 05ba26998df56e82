/*
 * Builds the strip of engineering tool buttons, the engineering menu and four hidden export
 * actions, and starts local programs or opens pages for them. Every program start goes through
 * start(), which hands it to the Launcher and reports failures as error messages through the
 * detail controller's actions. The export actions take the search selection, filtered by
 * CopyFormats::exportsRow with the detail controller's withholding state, and ask for credentials
 * before each start. placeEplanEntries() hangs the actions made in the constructor onto the
 * toolbars' CAD buttons, so it can only be called after construction.
 */
#include "EngineeringTools.h"

#include "DetailController.h"
#include "EplanCredentialsDialog.h"
#include "ProductActions.h"
#include "catalogue/ProductRecord.h"
#include "desktop/ExternalTools.h"
#include "desktop/ToolStarts.h"
#include "desktop/platform/Launcher.h"
#include "desktop/platform/RegistryKeys.h"
#include "product/CopyFormats.h"
#include "product/EngineeringPages.h"
#include "search/ui/SearchController.h"
#include "session/Session.h"
#include "widgets/FlowToolBar.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

// Title of every error message shown here.
const QString kError = QStringLiteral("Error");

} // namespace

EngineeringTools::EngineeringTools(Session &session, Launcher &launcher, SearchController &search,
                                   DetailController &detail, const ExternalTools &tools,
                                   const Widgets &widgets, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_launcher(launcher)
    , m_search(search)
    , m_detail(detail)
    , m_tools(tools)
    , m_widgets(widgets)
{
    // The strip is parented to the window, and its layout has no margins or spacing, so the
    // buttons sit flush.
    m_buttons = new QWidget(m_widgets.window);
    m_buttons->setObjectName(QStringLiteral("PanelEngineeringTools"));
    auto *layout = new QHBoxLayout(m_buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolButton *engineering = addButton("Engineering_DropDown", QStringLiteral("Engineering tools"),
                                         QStringLiteral("Engineering tools"));
    // InstantPopup opens the menu on press; the button has no click action of its own.
    engineering->setPopupMode(QToolButton::InstantPopup);
    // Its caption is its hint, in every language the hint comes in.
    engineering->installEventFilter(this);
    m_menu = new QMenu(m_widgets.window);
    m_menu->setObjectName(QStringLiteral("PopupMenuEngineering"));
    // There is one action per page entry. The tag is stored in the action's data and also captured
    // for runEngineeringTool(), which picks a local program or a web page by it.
    for (const EngineeringPages::Entry &entry : EngineeringPages::entries()) {
        QAction *action = m_menu->addAction(entry.caption);
        action->setObjectName(entry.name);
        action->setData(entry.tag);
        connect(action, &QAction::triggered, this, [this, tag = entry.tag] { runEngineeringTool(tag); });
    }
    engineering->setMenu(m_menu);
    connect(addButton("BtnVOZ", QStringLiteral("VOZ"), QStringLiteral("ID-code tool")), &QToolButton::clicked,
            this, &EngineeringTools::identCodeTool);
    connect(addButton("ButtonGEA", QStringLiteral("GEA"), QStringLiteral("GEA configurator")),
            &QToolButton::clicked, this, &EngineeringTools::otherMakersConfigurator);

    // Two pairs, one for the single-product toolbar and one for the multi-product toolbar. Each
    // pair has one action per method name passed on to handOverToEplan(). All four use the
    // selection at the time they are triggered.
    m_eplanDxf = eplanAction("EPLANDXF", QStringLiteral("EPLAN DXF Download"), QStringLiteral("GetDXF"));
    m_eplanBasket = eplanAction("EPLANBasket", QStringLiteral("EPLAN Basket"), QStringLiteral("AddToBasket"));
    m_eplanDxfMulti =
        eplanAction("MenuItemEPLANDXF", QStringLiteral("EPLAN DXF Download"), QStringLiteral("GetDXF"));
    m_eplanBasketMulti =
        eplanAction("MenuItemEPLANBasket", QStringLiteral("EPLAN Basket"), QStringLiteral("AddToBasket"));

    // The image is optional. Its tooltip falls back to the configured transaction only when it has
    // none, and a left release on it runs sapMaterial() through the event filter.
    if (m_widgets.sapImage) {
        m_widgets.sapImage->setCursor(Qt::PointingHandCursor);
        if (m_widgets.sapImage->toolTip().isEmpty())
            m_widgets.sapImage->setToolTip(m_session.options().sapTransaction);
        m_widgets.sapImage->installEventFilter(this);
    }
}

QToolButton *EngineeringTools::addButton(const char *name, const QString &caption, const QString &hint)
{
    // Each button is appended to the strip's layout, so the order of addButton() calls is the
    // left-to-right order.
    auto *button = new QToolButton(m_buttons);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // The top strip must not make the window wider than its first size: the buttons give way first.
    button->setMinimumWidth(1);
    m_buttons->layout()->addWidget(button);
    return button;
}

QAction *EngineeringTools::eplanAction(const char *name, const QString &caption, const QString &method)
{
    // The action is owned by this object; the captured method picks the export that
    // handOverToEplan() starts.
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // Hidden until the client is found on this computer.
    action->setVisible(false);
    connect(action, &QAction::triggered, this,
            [this, method] { handOverToEplan(method, selectedPartNos()); });
    return action;
}

void EngineeringTools::placeEplanEntries(FlowToolBar &toolBar, QAction *cad, FlowToolBar &multiToolBar,
                                         QAction *cadMulti)
{
    // A null button adds nothing. If the button already carries a menu, the entries are appended
    // to it and no visibility tracking is set up.
    const auto add = [this](FlowToolBar &bar, QAction *button, const char *menuName,
                            const QList<QAction *> &entries) {
        if (!button)
            return;
        if (auto *theirs = button->menu<QMenu *>()) {
            theirs->addActions(entries);
            return;
        }
        auto *menu = new QMenu(m_widgets.window);
        menu->setObjectName(QString::fromLatin1(menuName));
        menu->addActions(entries);
        // A drop-down of its own only while an entry shows: no arrow that opens an empty menu.
        const auto follow = [button, menu, entries, bar = &bar] {
            // When any entry is visible, the menu is attached and the button splits into action
            // and arrow. When none is, the menu is detached and DelayedPopup is set. buttonFor()
            // may find no tool button, and then only the action's menu changes.
            const bool shown = std::any_of(entries.cbegin(), entries.cend(),
                                           [](QAction *entry) { return entry->isVisible(); });
            button->setMenu(shown ? menu : static_cast<QMenu *>(nullptr));
            if (QToolButton *tool = bar->buttonFor(button))
                tool->setPopupMode(shown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        };
        // Connected to each entry's visibility with the menu as context, so the tracking ends with
        // the menu. The call after the loop sets the initial state; with all entries hidden, that
        // means no menu.
        for (QAction *entry : entries)
            connect(entry, &QAction::visibleChanged, menu, follow);
        follow();
    };
    add(toolBar, cad, "PopupMenuCAD", {m_eplanDxf, m_eplanBasket});
    add(multiToolBar, cadMulti, "PopupMenuCADMulti", {m_eplanDxfMulti, m_eplanBasketMulti});
}

bool EngineeringTools::eventFilter(QObject *watched, QEvent *event)
{
    // An empty tooltip leaves the caption as it is.
    if (event->type() == QEvent::ToolTipChange && watched->objectName() == u"Engineering_DropDown") {
        auto *button = static_cast<QToolButton *>(watched);
        if (!button->toolTip().isEmpty())
            button->setText(button->toolTip());
    } else if (watched == m_widgets.sapImage && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        sapMaterial();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void EngineeringTools::message(const QString &title, const QString &text, bool warning)
{
    // showMessage is a callable held by ProductActions; while it is empty, messages are dropped.
    const auto &show = m_detail.actions().showMessage;
    if (show)
        show(title, text, warning);
}

bool EngineeringTools::start(const ProgramStart &program, const QString &failure)
{
    // Returns the launcher's result. On failure, the launcher's text is shown under the "Error"
    // title.
    return m_launcher.start(program, failure, this, [this](const QString &text) { message(kError, text); });
}

QStringList EngineeringTools::selectedPartNos() const
{
    // The withholding state is read once for the whole selection; the part numbers keep the
    // selection's order.
    const bool withheld = m_detail.userProductsWithheld();
    QStringList partNos;
    for (const ProductRecord *record : m_search.selectedRecords()) {
        if (CopyFormats::exportsRow(*record, withheld))
            partNos << record->partNo;
    }
    return partNos;
}

void EngineeringTools::runEngineeringTool(int tag)
{
    // The registry keys are loaded on every run for the session's environment. The first candidate
    // program that exists is started and ends the call, even if the start fails. Only when none
    // exists is the tag's web page opened.
    const RegistryKeys registry = RegistryKeys::load(m_session.environment().environment);
    for (const QString &program : EngineeringPages::localPrograms(tag, m_tools.engineeringBin(), registry)) {
        if (!ExternalTools::fileExists(program))
            continue;
        ProgramStart local;
        local.program = program;
        start(local, QStringLiteral("Couldn't start ") + QFileInfo(program).fileName());
        return;
    }
    m_detail.actions().openLink(EngineeringPages(m_session.linkBases()).page(tag));
}

void EngineeringTools::identCodeTool()
{
    // When the tool is missing, the user is warned and the download page opens; nothing is
    // started.
    if (!ExternalTools::fileExists(m_tools.identCodeTool())) {
        message(QStringLiteral("Warning"),
                QStringLiteral(
                    "Please download the VOZ from Sharepoint, unzip and run it once.\n"
                    "Then restart Zelquist.Please note the VOZ compare function from the parts list."));
        m_detail.actions().openLink(m_session.linkBases().identCodeToolDownloads);
        return;
    }
    // An absent field passes an empty string.
    const QString idCode1 = m_widgets.editId1 ? m_widgets.editId1->text() : QString();
    const QString idCode2 = m_widgets.editId2 ? m_widgets.editId2->text() : QString();
    start(ToolStarts::identCodeTool(m_tools, idCode1, idCode2),
          QString::fromLatin1(ToolStarts::kIdentCodeToolFailed));
}

void EngineeringTools::otherMakersConfigurator()
{
    // The program is looked for in the session's program folder. When it is missing, the error
    // names the path in native separators; when present, it is opened as a link, not through
    // start().
    const QString path =
        QDir(m_session.folders().programFolder).filePath(QStringLiteral("GEAConfigurator.exe"));
    if (!QFileInfo::exists(path)) {
        message(kError, QDir::toNativeSeparators(path) + QStringLiteral(" not found"));
        return;
    }
    m_detail.actions().openLink(path);
}

void EngineeringTools::sapMaterial()
{
    // A missing shortcut is reported before the product is checked; with no product shown, nothing
    // happens and no message appears.
    const QString shortcut = m_tools.sapGuiShortcut();
    if (shortcut.isEmpty()) {
        message(kError, QString::fromLatin1(ToolStarts::kSapFailed));
        return;
    }
    const ProductDetails &shown = m_detail.details();
    if (!shown.hasProduct)
        return;
    const UserOptions &options = m_session.options();
    // The shown product's part number, the user's language option and the deployment's network
    // name go into the start.
    start(ToolStarts::sapMaterial(shortcut, shown.partNo, options.sapLanguage,
                                  m_session.deployment().sapSecureNetworkName()),
          QString::fromLatin1(ToolStarts::kSapFailed));
    // The SAP window is not confirmed with Enter here: no desktop this runs on lets one
    // program find another's window by its title and send it keys, so nothing waits for it.
}

void EngineeringTools::handOverToEplan(const QString &method, const QStringList &partNos)
{
    // A cancelled dialog ends the call without starting anything. The download folder opens only
    // for "GetDXF", and only after a start that succeeded.
    const std::optional<EplanCredentialsDialog::Credentials> login =
        EplanCredentialsDialog::ask(m_session, m_widgets.window);
    if (!login)
        return;
    if (!start(ToolStarts::eplan(m_tools, login->user, login->password, method, partNos),
               QString::fromLatin1(ToolStarts::kEplanFailed)))
        return;
    if (method == u"GetDXF")
        m_launcher.openUrl(QUrl::fromLocalFile(ToolStarts::eplanDownloadFolder()));
}
