/*
 * Runs the product detail view's commands: tool-bar buttons, a context menu per link with copy,
 * browser, download and QR-code entries, a menu of engineering tools, and opening documents online
 * or from local packages. Link addresses live on the detail panel's link labels. address() reads
 * them and setAddress() writes them, so many commands build a fresh address from WebLinks, store
 * it on the label and then open it; later copies, QR codes and menu entries then reuse that stored
 * address. Each link-menu entry keeps a number in its data() that linkAction() acts on and
 * applyLanguage() uses to caption it. showMessage and askSaveFile start as dialog calls and may be
 * replaced.
 */
#include "ProductActions.h"

#include "DetailPanel.h"
#include "session/Session.h"
#include "desktop/ClipboardMarks.h"
#include "desktop/TextLines.h"
#include "desktop/platform/BrowserChoice.h"
#include "desktop/platform/Launcher.h"
#include "packages/Packages.h"
#include "product/PartDocuments.h"
#include "widgets/BusyCursor.h"
#include "widgets/FlowToolBar.h"
#include "widgets/LinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include <algorithm>

namespace {

// Characters no file name may hold on any of the desktops we serve.
QString fileNameSafe(QString name)
{
    // Backslash, slash, colon, star, question mark, quote, angle brackets and bar are replaced.
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name) {
        // Control characters below 32 are replaced too, so a tab becomes '_' before simplified()
        // could turn it into a space.
        if (kForbidden.contains(c) || c.unicode() < 32)
            c = u'_';
    }
    // Collapses inner runs of whitespace and trims the ends: "1234  Valve / G1 " becomes "1234
    // Valve _ G1".
    return name.simplified();
}

// One link label's context menu: `suffix` forms the menu's and entries' object names,
// `titleButton` is the action whose tool tip names the link in entry captions, and `download` adds
// the Download entry.
struct LinkMenuSpec
{
    // Object name of the LinkLabel on the detail panel whose address the menu acts on.
    const char *link;
    const char *suffix;
    // When equal to `link`, linkTitle() uses the label's own text; nullptr leaves the link without
    // a button in attachLinkMenus().
    const char *titleButton;
    // Only the two data-sheet links set this.
    bool download;
};

// Every row gets a menu from buildLinkMenu() in the constructor; those with a title button also
// get it as that button's context menu.
const LinkMenuSpec kLinkMenus[] = {
    {"LnkLabelDatasheet", "DataSheet", "BtnDataSheet", true},
    {"LnkLabelRelDatasheet", "RelDataSheet", "BtnRelDataSheet", true},
    {"LnkLabelManual", "UserManual", "BtnUserManual", false},
    {"LnkLabelSpareParts", "SpareParts", "BtnSpareParts", false},
    {"LnkLabelAccessories", "Accessories", "BtnAccessories", false},
    {"LnkLabelRevAccessories", "RevAccessories", "BtnReverseAccessories", false},
    {"LnkLabelDocumentation", "Documentation", "BtnDocumentation", false},
    {"LnkLabelCAD", "CAD", "BtnCAD", false},
    {"LnkLabelCompareMulti", "CompareMulti", "BtnCompareMulti", false},
    {"LabelAdd2OnlineBasket", "Add2Basket", "BtnAdd2Basket", false},
    // Links without a button of their own take their title from the label.
    {"LabelPhoto", "Photo", "LabelPhoto", false},
    {"LabelDrawing", "Drawing", "LabelDrawing", false},
    {"LabelSymbol", "Symbol", "LabelSymbol", false},
    {"LnkLabelEPLAN", "EPLAN", nullptr, false},
};

// Where a link menu's QR-Code submenu gets its object names and which link address the code shows.
struct QrMenuSpec
{
    const char *link;    // whose menu holds the submenu
    // Object name of the submenu's own menu action.
    const char *parent;
    const char *display; // nullptr: the entry bears no name of its own
    // Object name of the "Copy QR code to clipboard" entry.
    const char *copy;
    const char *encoded; // whose address the code holds
};

// The accessories menus are crosswise: each offers the code of the other link.
const QrMenuSpec kQrMenus[] = {
    {"LnkLabelDatasheet", "QRCodeDataSheetMain", "QRCodeDataSheet", "QRCopyDataSheet", "LnkLabelDatasheet"},
    {"LnkLabelRelDatasheet", "QRCodeRelDataSheetMain", nullptr, "QRCopyRelDataSheet", "LnkLabelRelDatasheet"},
    {"LnkLabelManual", "QRUserManualMain", "QRUserManual", "QRCopyUserManual", "LnkLabelManual"},
    {"LnkLabelSpareParts", "QRCodeSparePartsMain", "QRSpareParts", "QRCopySpareParts", "LnkLabelSpareParts"},
    {"LnkLabelAccessories", "QRAccessoriesMain", "QRAccessories", "QRCopyAccessories", "LnkLabelRevAccessories"},
    {"LnkLabelRevAccessories", "QRRevAccessoriesMain", "QRRevAccessories", "QRCopyRevAccessories",
     "LnkLabelAccessories"},
    {"LnkLabelDocumentation", "QRDocumentationMain", "QRDocumentation", "QRCopyDocumentation", "LnkLabelDocumentation"},
    {"LnkLabelCAD", "QRCADMain", "QRCAD", "QRCopyCAD", "LnkLabelCAD"},
    {"LnkLabelCompareMulti", "QRCompareMultiMain", "QRCompareMulti", "QRCopyProductCompare", "LnkLabelCompareMulti"},
};

// The EPLAN link has neither a button nor a caption; copies name the portal.
const QString kEplanTitle = QStringLiteral("EPLAN Data Portal");

} // namespace

// The window owns this object, and with it every connection made below.
ProductActions::ProductActions(Session &session, Launcher &launcher, DetailPanel &panel, FlowToolBar &toolBar,
                               QWidget &window, const ProductDetails &view, Hooks hooks)
    : QObject(&window)
    , m_session(session)
    , m_launcher(launcher)
    , m_panel(panel)
    , m_window(window)
    , m_hooks(std::move(hooks))
    , m_view(view)
{
    // Default message box: a warning when `warning` is set, otherwise information, both over the
    // window.
    showMessage = [this](const QString &title, const QString &text, bool warning) {
        if (warning)
            QMessageBox::warning(&m_window, title, text);
        else
            QMessageBox::information(&m_window, title, text);
    };
    // An empty result means the dialog was cancelled; askDownloadTarget() callers then stop.
    askSaveFile = [this](const QString &proposal, const QString &filter) {
        return QFileDialog::getSaveFileName(&m_window, {}, proposal, filter);
    };

    // Each button's action is named after the constant and runs the member it is given when
    // triggered.
    addButton("BtnDocumentation", &ProductActions::documentation, &toolBar);
    addButton("BtnDataSheet", &ProductActions::dataSheet, &toolBar);
    addButton("BtnAccessories", &ProductActions::accessories, &toolBar);
    addButton("BtnReverseAccessories", &ProductActions::reverseAccessories, &toolBar);
    addButton("BtnCAD", &ProductActions::cad, &toolBar);
    addButton("BtnSpareParts", &ProductActions::spareParts, &toolBar);
    addButton("BtnUserManual", &ProductActions::userManual, &toolBar);
    // It acts on several selected rows: its place is the multi-selection tool bar.
    m_compareSelected = addButton("BtnCompareMulti", &ProductActions::compareSelected, nullptr);
    addButton("BtnAdd2Basket", &ProductActions::addToBasket, &toolBar);
    // Created but hidden; their commands are fiori() and appButton().
    addButton("BtnAppvale", &ProductActions::appButton, &toolBar)->setVisible(false);
    addButton("BtnFiori", &ProductActions::fiori, &toolBar)->setVisible(false);
    // The reliability data-sheet button sits in a nested tool bar of its own inside the main one.
    auto *relBar = new FlowToolBar(&toolBar);
    relBar->setObjectName(QStringLiteral("ToolBarRelDataSheet"));
    addButton("BtnRelDataSheet", &ProductActions::reliabilityDataSheet, relBar);
    toolBar.addWidget(relBar);

    // Menus must exist before attachLinkMenus() looks them up in m_menus, and after the buttons
    // above, whose actions it finds by name.
    for (const LinkMenuSpec &spec : kLinkMenus)
        buildLinkMenu(QString::fromLatin1(spec.link), QString::fromLatin1(spec.suffix),
                      QString::fromLatin1(spec.titleButton), spec.download);
    attachLinkMenus();

    m_toolsMenu = new QMenu(&m_window);
    m_toolsMenu->setObjectName(QStringLiteral("PopupMenuNorixTools"));
    using Tool = WebLinks::ConfiguratorTool;
    // Each entry builds its address only when clicked, so it follows the current link bases and
    // edit id.
    const std::pair<const char *, std::function<QString()>> tools[] = {
        {"WebKALVO1", [this] { return links().configuratorTool(Tool::Start); }},
        {"AirSpring1", [this] { return links().configuratorTool(Tool::AirSpring); }},
        {"FlowrateTool1", [this] { return links().configuratorTool(Tool::FlowRate); }},
        {"MenuItem12", [this] { return links().configuratorTool(Tool::ServoPneumatics); }},
        {"Unitconversion1", [this] { return links().unitConversion(); }},
        {"MenuItemAnR", [this] { return links().applicationsAndReferences(m_hooks.editId1 ? m_hooks.editId1() : QString()); }},
        {"MenuItemMurvane", [this] { return address(QStringLiteral("LabelSPIMS")); }},
    };
    // Captions keyed by the entry object names above; a missing key would give an empty caption.
    static const QHash<QString, QString> kToolCaptions = {
        {QStringLiteral("WebKALVO1"), QStringLiteral("Configurators")},
        {QStringLiteral("AirSpring1"), QStringLiteral("Air spring configurator")},
        {QStringLiteral("FlowrateTool1"), QStringLiteral("Flow rate tool")},
        {QStringLiteral("MenuItem12"), QStringLiteral("Servo-pneumatics tool")},
        {QStringLiteral("Unitconversion1"), QStringLiteral("Unit conversion")},
        {QStringLiteral("MenuItemAnR"), QStringLiteral("Applications and references")},
        {QStringLiteral("MenuItemMurvane"), QStringLiteral("Document search")},
    };
    // A click stores the tool's address on the "Engineering" label, so its menu copies it, and
    // then opens it.
    for (const auto &[name, build] : tools) {
        QAction *entry = m_toolsMenu->addAction(kToolCaptions.value(QString::fromLatin1(name)));
        entry->setObjectName(QString::fromLatin1(name));
        connect(entry, &QAction::triggered, this, [this, build] {
            const QString address = build();
            setAddress(QStringLiteral("Engineering"), address);
            openLink(address);
        });
    }
    // The cross-reference action is optional; without it nothing is connected.
    if (auto *lookup = m_window.findChild<QAction *>(QStringLiteral("CrossReferenceTool")))
        connect(lookup, &QAction::triggered, this, [this] { openLink(links().fioriProductLookup()); });

    // The banner opens whatever address the search label holds at that moment.
    connect(&m_panel, &DetailPanel::bannerClicked, this, [this] { openLinkOf(QStringLiteral("LabelSearchSP")); });
    connect(&m_panel, &DetailPanel::featureListDoubleClicked, this, &ProductActions::dataSheet);
    // These labels have no menu entry of their own for opening; activating them opens their
    // current address.
    for (const char *name : {"LabelPhoto", "LabelDrawing", "LabelSearchSP", "LabelSPIMS"}) {
        if (LinkLabel *label = m_panel.link(QString::fromLatin1(name)))
            connect(label, &LinkLabel::activated, this, [this, label] { openLink(label->address()); });
    }
}

// Turns each button of a link into a two-way control: a click runs its command, its context menu
// opens the link's menu at the mouse.
void ProductActions::attachLinkMenus()
{
    // A click on a button runs its action; its context menu is the link menu.
    for (const LinkMenuSpec &spec : kLinkMenus) {
        // Links without a title button (EPLAN) have no button to attach to.
        auto *action = spec.titleButton ? m_window.findChild<QAction *>(QString::fromLatin1(spec.titleButton)) : nullptr;
        QMenu *menu = m_menus.value(QString::fromLatin1(spec.link));
        if (!action)
            continue;
        for (QObject *object : action->associatedObjects()) {
            auto *button = qobject_cast<QToolButton *>(object);
            // A button already on a custom context menu is left alone, so a second call adds no
            // second connection.
            if (!button || button->contextMenuPolicy() == Qt::CustomContextMenu)
                continue;
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            // The menu is the connection's context, so the connection ends with the menu; the
            // point is widget-relative and is mapped to the screen.
            connect(button, &QWidget::customContextMenuRequested, menu,
                    [button, menu](const QPoint &at) { menu->popup(button->mapToGlobal(at)); });
        }
    }
}

// Re-captions buttons and link-menu entries from the tool tips and interface texts of the current
// language; call it after those texts change.
void ProductActions::applyLanguage()
{
    // These buttons have a hint but no caption of their own in the interface texts.
    for (const char *name : {"BtnCompareMulti", "BtnAdd2Basket", "BtnCopyAll"}) {
        // A button with an empty tool tip keeps its former caption.
        if (auto *action = m_window.findChild<QAction *>(QString::fromLatin1(name)); action && !action->toolTip().isEmpty())
            action->setText(action->toolTip());
    }
    // Each entry names the link (its button's hint) and where it goes.
    const QString copy = QStringLiteral(" -> ") + hintOf(QStringLiteral("BtnCopyAll"));
    const QString copyLinkOnly = QStringLiteral(" -> ") + m_session.text(TextLine::CopyLinkOnly);
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        const QString name = linkTitle(it.key());
        // Entries added by buildLinkMenu() carry their number in data(); separators and the QR
        // submenu's action carry none.
        for (QAction *entry : it.value()->actions()) {
            // Separators and the QR-Code submenu keep their captions.
            if (!entry->data().isValid())
                continue;
            static const QHash<int, QString> kDestinations = {
                {1, QStringLiteral(" -> Outlook")},           {2, QStringLiteral(" -> Firefox")},
                {3, QStringLiteral(" -> Chrome")},            {4, QStringLiteral(" -> Internet Explorer")},
                {5, QStringLiteral(" -> Download")},          {7, QStringLiteral(" -> Edge")}};
            const int imageIndex = entry->data().toInt();
            // Number 2 in the data-sheet menu gives "<hint of BtnDataSheet> -> Firefox"; 0 and 8
            // take the two copy texts; any number not in the table gets only the link name.
            entry->setText(name + (imageIndex == 0 ? copy : imageIndex == 8 ? copyLinkOnly : kDestinations.value(imageIndex)));
        }
    }
}

// Makes a named action whose trigger runs `slot`, adds it to `bar` when given, and returns it for
// callers to hide or keep.
QAction *ProductActions::addButton(const char *name, void (ProductActions::*slot)(), FlowToolBar *bar)
{
    // Only these two have a fixed caption; all others start as their name without the "Btn"
    // prefix, e.g. "BtnCAD" gives "CAD", until applyLanguage() runs.
    static const QHash<QString, QString> kCaptions = {{QStringLiteral("BtnFiori"), QStringLiteral("Fiori")},
                                                      {QStringLiteral("BtnAppvale"), QStringLiteral("Appvale")}};
    auto *action = new QAction(kCaptions.value(QString::fromLatin1(name), QString::fromLatin1(name).mid(3)),
                               bar ? static_cast<QObject *>(bar) : &m_window);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    if (bar)
        bar->addAction(action);
    return action;
}

// Builds one link's context menu, records it and its title button, and opens it when the link
// label asks for its menu.
void ProductActions::buildLinkMenu(const QString &linkName, const QString &suffix, const QString &titleButton,
                                   bool download)
{
    auto *menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("PopupMenu") + suffix);
    // Each entry's number goes into data() and into the trigger, which hands it to linkAction()
    // for this link.
    const auto add = [&](const QString &prefix, const QString &caption, int imageIndex, bool visible = true) {
        QAction *entry = menu->addAction(caption);
        // Object names follow the entries' established spelling.
        const QString name = prefix == u"Download" && suffix.endsWith(u"DataSheet")
            ? prefix + suffix.chopped(5) + QStringLiteral("sheet")
            : prefix + suffix;
        entry->setObjectName(name);
        entry->setData(imageIndex);
        entry->setVisible(visible);
        // The address is read when the entry is triggered, not when the menu is built.
        connect(entry, &QAction::triggered, this, [this, linkName, imageIndex] { linkAction(linkName, imageIndex); });
    };
    // The numbers are not in menu order: Edge is 7, Download 5, Copy link only 8; applyLanguage()
    // and linkAction() rely on them.
    add(QStringLiteral("Copy"), QStringLiteral("Copy to clipboard"), 0);
    add(QStringLiteral("Outlook"), QStringLiteral("Outlook"), 1);
    add(QStringLiteral("FF"), QStringLiteral("Firefox"), 2);
    add(QStringLiteral("CH"), QStringLiteral("Chrome"), 3);
    add(QStringLiteral("IE"), QStringLiteral("Internet Explorer"), 4);
    add(QStringLiteral("ED"), QStringLiteral("Edge"), 7);
    if (download)
        add(QStringLiteral("Download"), QStringLiteral("Download"), 5);
    add(QStringLiteral("CopyLink"), QStringLiteral("Copy link only"), 8);
    // The QR-Code part, where the link has one, comes after the last entry.
    addQrMenu(*menu, linkName);
    m_menus.insert(linkName, menu);
    m_menuTitles.insert(linkName, titleButton);
    if (LinkLabel *label = m_panel.link(linkName)) {
        // The label's point is passed to popup() as it stands.
        connect(label, &LinkLabel::menuRequested, menu, [menu](const QPoint &at) { menu->popup(at); });
    }
}

// Adds a QR-Code submenu showing a code for the spec's encoded link and an entry copying that
// code; links without a kQrMenus row get nothing.
void ProductActions::addQrMenu(QMenu &menu, const QString &linkName)
{
    const auto spec = std::find_if(std::begin(kQrMenus), std::end(kQrMenus),
                                   [&](const QrMenuSpec &qr) { return linkName == QLatin1String(qr.link); });
    if (spec == std::end(kQrMenus))
        return;
    menu.addSeparator();
    QMenu *qrMenu = menu.addMenu(QStringLiteral("QR-Code"));
    qrMenu->setObjectName(menu.objectName() + QStringLiteral("QR"));
    qrMenu->menuAction()->setObjectName(QString::fromLatin1(spec->parent));

    // The label has no parent here; setDefaultWidget() hands it to the widget action.
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *display = new QWidgetAction(qrMenu);
    display->setDefaultWidget(label);
    // Without a display name (the reliability data sheet) the widget action stays unnamed.
    if (spec->display)
        display->setObjectName(QString::fromLatin1(spec->display));
    qrMenu->addAction(display);
    qrMenu->addSeparator();
    QAction *copy = qrMenu->addAction(QStringLiteral("Copy QR code to clipboard"));
    copy->setObjectName(QString::fromLatin1(spec->copy));

    const QString encoded = QString::fromLatin1(spec->encoded);
    // The code is rebuilt each time the submenu opens, so it matches the current address.
    connect(qrMenu, &QMenu::aboutToShow, this, [this, encoded, label, copy] { showQr(encoded, *label, *copy); });
    connect(copy, &QAction::triggered, this, [this, encoded] {
        // m_qr is shared by every submenu, so the copy regenerates the code for this link before
        // putting the image on the clipboard.
        m_qr.setText(qrAddress(encoded));
        if (!m_qr.image().isNull())
            Clipboard::writeImage(m_session.clipboardMarks(), m_qr.image());
    });
}

// Brings the encoded link's address up to date where it depends on the current state, stores it on
// its label, and returns the label's address.
QString ProductActions::qrAddress(const QString &encodedLink)
{
    // Only for a shown product of a kind other than "A" or "O"; for those the stored address
    // stands.
    if (encodedLink == u"LnkLabelDatasheet" && m_view.hasProduct && m_view.kind != u"A" && m_view.kind != u"O")
        setAddress(encodedLink, links().dataSheetFor(currentInput(), true));
    if (encodedLink == u"LnkLabelCompareMulti") {
        const QStringList partNos = m_hooks.selectedPartNos ? m_hooks.selectedPartNos() : QStringList();
        // No selected rows clear the address, so the code shows its notice instead of an old
        // comparison.
        setAddress(encodedLink, partNos.isEmpty() ? QString() : links().comparison(partNos));
    }
    return address(encodedLink);
}

// Fills the submenu's display with the code for the link, or with m_qr's notice when no image
// results, and enables the copy entry only when there is an image.
void ProductActions::showQr(const QString &encodedLink, QLabel &display, QAction &copy)
{
    m_qr.setText(qrAddress(encodedLink));
    const QImage image = m_qr.image();
    // Without a code the previous link's would mislead: say why there is none.
    if (image.isNull()) {
        display.setPixmap({});
        display.setText(m_qr.notice());
    } else {
        display.setPixmap(QPixmap::fromImage(image));
    }
    // The widget action's label is resized to the image or text just set.
    display.adjustSize();
    copy.setEnabled(!image.isNull());
}

WebLinks ProductActions::links() const
{
    // A new WebLinks on every call, so changed link bases take effect at once.
    return WebLinks(m_session.linkBases());
}

QString ProductActions::address(const QString &linkName) const
{
    const LinkLabel *label = m_panel.link(linkName);
    return label ? label->address() : QString();
}

void ProductActions::setAddress(const QString &linkName, const QString &address)
{
    if (LinkLabel *label = m_panel.link(linkName))
        label->setAddress(address);
}

// The name a link goes by in entry captions and copies.
QString ProductActions::linkTitle(const QString &linkName) const
{
    if (linkName == u"LnkLabelEPLAN")
        return kEplanTitle;
    const QString source = m_menuTitles.value(linkName);
    // Photo, Drawing and Symbol list themselves as title source: their label's text names them.
    if (source == linkName) {
        const LinkLabel *label = m_panel.link(linkName);
        return label ? label->text() : QString();
    }
    return hintOf(source);
}

QString ProductActions::hintOf(const QString &buttonName) const
{
    if (const auto *action = m_window.findChild<QAction *>(buttonName))
        return action->toolTip();
    return {};
}

// The shown product's link input, with both edit ids replaced by the hooks' current values where
// those hooks are set.
ProductLinkInput ProductActions::currentInput() const
{
    ProductLinkInput input = m_view.linkInput;
    if (m_hooks.editId1)
        input.editId1 = m_hooks.editId1();
    if (m_hooks.editId2)
        input.editId2 = m_hooks.editId2();
    return input;
}

void ProductActions::message(const QString &title, const QString &text, bool warning)
{
    if (showMessage)
        showMessage(title, text, warning);
}

// Opens the address in the browser chosen in the options; an empty address does nothing and a
// failure shows the result's title and message.
void ProductActions::openLink(const QString &address)
{
    if (address.isEmpty())
        return;
    BusyCursor busy;
    const int browser = m_session.options().browser;
    const BrowserChoice::Result result = BrowserChoice::open(m_launcher, address, browser);
    if (!result.ok)
        message(result.title, result.message);
}

void ProductActions::openLinkOf(const QString &linkName)
{
    openLink(address(linkName));
}

// Extracts `pdfName` from the local package into the temp folder, stores the path on the
// local-file label and opens it.
void ProductActions::openFromPackage(const QString &package, const QString &pdfName, const QString &fallbackWindowTitle)
{
    const QString file = Packages::extractPackageFile(package, pdfName, m_session.folders().tempFolder);
    // An empty path or one starting with "Error" means the file could not be extracted.
    if (file.isEmpty() || file.startsWith(u"Error")) {
        // Bringing an already open reader window to the front has no portable
        // equivalent; tell the user instead of doing nothing.
        message(QStringLiteral("No PDF"), fallbackWindowTitle + QStringLiteral(": not in the local package"));
        return;
    }
    setAddress(QStringLiteral("LnkLabelLocalFile"), file);
    m_launcher.openUrl(QUrl::fromLocalFile(file));
}

// Data-sheet source by product kind: "A" uses the stored address, "O" the discontinued sheet,
// others the online sheet when there is no package or the configuration calls for it, else the
// package's "<partNo>.pdf".
void ProductActions::dataSheet()
{
    if (!m_view.hasProduct)
        return;
    const WebLinks web = links();
    if (m_view.kind == u"A")
        return openLinkOf(QStringLiteral("LnkLabelDatasheet"));
    if (m_view.kind == u"O")
        return openLink(web.dataSheetDiscontinued(m_view.partNo));
    const ProductLinkInput input = currentInput();
    const QString package = m_session.localPackages().dataSheetPackage;
    if (package.isEmpty() || web.usesConfiguredDataSheet(input, true, false)) {
        setAddress(QStringLiteral("LnkLabelDatasheet"), web.dataSheetFor(input, true));
        return openLinkOf(QStringLiteral("LnkLabelDatasheet"));
    }
    openFromPackage(package, m_view.partNo + QStringLiteral(".pdf"),
                    m_view.partNo + QStringLiteral(".pdf"));
}

// Documentation source: no product opens the search page; a stored address equal to the search
// page, or kind "A", opens as stored; "O" opens the discontinued page; then the online service or
// the local package.
void ProductActions::documentation()
{
    if (!m_view.hasProduct)
        return openLinkOf(QStringLiteral("LabelSearchSP"));
    const QString address = this->address(QStringLiteral("LnkLabelDocumentation"));
    if (address == this->address(QStringLiteral("LabelSearchSP")) || m_view.kind == u"A")
        return openLink(address);
    if (m_view.kind == u"O")
        return openLink(links().documentationDiscontinued(m_view.partNo));
    const QString package = m_session.localPackages().documentationPackage;
    if (package.isEmpty()) {
        // The service is asked only when the session was online at start and no package exists.
        if (m_session.onlineAtStart()) {
            const QueriedDocuments documents = queryPartDocuments();
            // The failure message came from queryPartDocuments(); nothing opens.
            if (documents.failed)
                return;
            if (!documents.first.isEmpty()) {
                openLink(documents.first);
                if (!documents.second.isEmpty())
                    QTimer::singleShot(1500, this, [this, second = documents.second] { openLink(second); });
                return;
            }
        }
        // Nothing found online, or offline: the stored address opens.
        return openLink(address);
    }
    const ResultList &list = m_session.resultList();
    const int focused = list.focused();
    // The focused result row names the package entries; no focused row gives an empty reference.
    const QString reference = focused >= 0 ? list.record(focused).documentRef : QString();
    if (reference.isEmpty()) {
        message(QStringLiteral("No PDF"), QStringLiteral("No local PDF found. Lets try online"));
        return openLinkOf(QStringLiteral("LabelSearch"));
    }
    // The list names the package entries themselves: one, or two separated by ";".
    const QStringList documents = reference.split(u';');
    openFromPackage(package, documents[0], reference);
    if (documents.size() > 1 && !documents[1].trimmed().isEmpty())
        openFromPackage(package, documents[1].trimmed(), reference);
}

// Asks the part-documents service for the shown part and lets PartDocuments::choose() pick from
// the answer.
ProductActions::QueriedDocuments ProductActions::queryPartDocuments()
{
    BusyCursor busy;
    const LinkBases &bases = m_session.linkBases();
    const WebResponse response = m_session.webClient().get(QUrl(PartDocuments::requestAddress(bases, m_view.partNo)));
    if (response.status == 0) {
        // The service could not be reached: say so, and open nothing.
        message(QStringLiteral("Error"), response.error);
        return {{}, true};
    }
    // A reachable service answering with an error gives a default-built result and no message.
    if (!response.ok())
        return {};
    return {PartDocuments::choose(bases, response.text()), false};
}

// Only the configured part number needs a reference product; every other part opens its stored
// reliability address.
void ProductActions::reliabilityDataSheet()
{
    if (!m_view.hasProduct)
        return;
    const WebLinks web = links();
    if (m_view.partNo != WebLinks::kConfiguredReliabilityPartNo)
        return openLinkOf(QStringLiteral("LnkLabelRelDatasheet"));
    const QString editId1 = m_hooks.editId1 ? m_hooks.editId1() : QString();
    // The reference is looked up from the result list and catalogue for the current first edit id.
    const ProductRecord *reference = reliabilityReference(m_session.resultList(), m_session.catalogue(), editId1);
    if (!reference) {
        message(m_session.text(TextLine::PleaseNote), QStringLiteral("There is no reliability datasheet available for ") + editId1);
        return;
    }
    // The user is first told which reference type stands for the configured type, then the sheet
    // opens.
    message(hintOf(QStringLiteral("BtnRelDataSheet")),
            QStringLiteral("Reference type: \n\n") + reference->typeCode + QStringLiteral("  ") + reference->description
                + QStringLiteral("\n\nfor the configured type: \n") + m_view.partNo + QStringLiteral("  ") + editId1,
            false);
    const QString address = web.reliabilityDataSheet(m_view.partNo, false, reference->partNo);
    setAddress(QStringLiteral("LnkLabelRelDatasheet"), address);
    openLink(address);
}

// Opens the CAD address for the session's internal mode but stores the address built with internal
// mode off, so copies and QR codes of the CAD link get that one.
void ProductActions::cad()
{
    if (!m_view.hasProduct)
        return;
    const WebLinks web = links();
    const ProductLinkInput input = currentInput();
    openLink(web.cad(input, m_session.internalMode()));
    setAddress(QStringLiteral("LnkLabelCAD"), web.cad(input, false));
}

void ProductActions::accessories()
{
    // When the hook reports that it shows the accessories in the list, no page opens.
    if (m_view.hasProduct && m_session.newShopLive() && m_hooks.showAccessoriesInList && m_hooks.showAccessoriesInList())
        return;
    openLinkOf(QStringLiteral("LnkLabelAccessories"));
}

void ProductActions::reverseAccessories()
{
    openLinkOf(QStringLiteral("LnkLabelRevAccessories"));
}

void ProductActions::spareParts()
{
    if (!m_view.hasProduct)
        return;
    setAddress(QStringLiteral("LnkLabelSpareParts"), links().spareParts(currentInput()));
    openLinkOf(QStringLiteral("LnkLabelSpareParts"));
}

void ProductActions::userManual()
{
    openLinkOf(QStringLiteral("LnkLabelManual"));
}

void ProductActions::fiori()
{
    // Needs a focused result row as well as a shown product.
    if (!m_view.hasProduct || m_session.resultList().focused() < 0)
        return;
    const QString address = links().fioriMaterial(m_view.labelPartNo);
    // The address is stored on the compare-multi label, whose menu then copies it.
    setAddress(QStringLiteral("LnkLabelCompareMulti"), address);
    openLink(address);
}

void ProductActions::appButton()
{
    const WebLinks web = links();
    // An app button image of 1 opens the manual for the product's app code; any other value the
    // app portal.
    openLink(m_view.appButtonImage == 1 ? web.appManual(m_view.linkInput.appCode) : web.appPortal());
}

void ProductActions::logo()
{
    // Stored shop credentials arrive with the settings dialog; without a user name the home page opens.
    openLink(links().homePage());
}

void ProductActions::feedback()
{
    openLink(links().feedback(m_session.internalMode()));
}

void ProductActions::newProducts()
{
    const auto *button = m_window.findChild<QObject *>(QStringLiteral("ButtonNewProducts"));
    // The button's caption goes into the address; without the button it is empty.
    const QString caption = button ? button->property("text").toString() : QString();
    openLink(links().newProducts(caption));
}

// Compares the rows the hook reports as selected; with no hook or no selection nothing happens.
void ProductActions::compareSelected()
{
    const QStringList partNos = m_hooks.selectedPartNos ? m_hooks.selectedPartNos() : QStringList();
    if (partNos.isEmpty())
        return;
    const QString address = links().comparison(partNos);
    setAddress(QStringLiteral("LnkLabelCompareMulti"), address);
    openLink(address);
}

void ProductActions::compareAlternatives()
{
    if (m_view.alternatives.isEmpty())
        return;
    // The shown product comes first, followed by each alternative in order.
    QStringList partNos{m_view.labelPartNo};
    for (const Alternative &alternative : m_view.alternatives)
        partNos << alternative.partNo;
    const QString address = links().comparison(partNos);
    setAddress(QStringLiteral("LnkLabelCompareMulti"), address);
    openLink(address);
}

void ProductActions::addToBasket()
{
    if (!m_session.basketShown())
        return;
    // With more than one selected row the basket page covers the selection instead of the shown
    // product.
    if (m_hooks.selectedRowCount && m_hooks.selectedRowCount() > 1) {
        openSelectionBasketPage(m_hooks.basketItems());
        return;
    }
    if (!m_view.hasProduct)
        return;
    ProductLinkInput input = currentInput();
    // The quantity is sent as typed, together with the decimal point of the current locale.
    input.quantity = m_panel.quantityEdit()->text();
    setAddress(QStringLiteral("LabelAdd2OnlineBasket"),
               links().basket(input, m_session.publicShop(), QLocale().decimalPoint().at(0)));
    openLinkOf(QStringLiteral("LabelAdd2OnlineBasket"));
}

void ProductActions::openSelectionBasketPage(const QList<BasketItem> &items)
{
    const bool publicShop = m_session.publicShop();
    // The page's texts come from the session's interface lines for public or internal shop; the
    // multi-select label's text, when present, becomes the heading.
    BasketPageTexts texts = BasketPage::texts([this](int line) { return m_session.text(line); }, publicShop);
    if (auto *selection = m_window.findChild<QLabel *>(QStringLiteral("LabelMultiSelect")))
        texts.heading = selection->text();
    openBasketPage(BasketPage::page(items, texts, m_session.linkBases(), publicShop));
}

void ProductActions::openBasketPage(const QString &page)
{
    // Written to a fixed name in the temp folder; QSaveFile replaces the old page only once
    // commit() succeeds.
    const QString path = QDir(m_session.folders().tempFolder).filePath(QString::fromUtf16(BasketPage::kFileName));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BasketPage::fileBytes(page)) < 0 || !file.commit()) {
        message(QStringLiteral("Error"), QStringLiteral("Couldn't write ") + QDir::toNativeSeparators(path));
        return;
    }
    // The local file's path goes to openLink() like any web address.
    openLink(path);
}

QString ProductActions::askDownloadTarget(const QString &proposal, const QString &titleButton)
{
    // The proposed name is made file-safe first; the filter reads "<button hint>(*.pdf)". Without
    // askSaveFile the empty result stops the download.
    return askSaveFile ? askSaveFile(fileNameSafe(proposal), hintOf(titleButton) + QStringLiteral("(*.pdf)")) : QString();
}

// Writes the fetched bytes to the chosen file; no bytes, a short write or a failed commit shows
// the download-failed message naming `source`.
void ProductActions::saveDownload(const QString &target, const QString &source, std::optional<QByteArray> bytes)
{
    QSaveFile file(target);
    // A failed answer must not leave an error page behind under the PDF's name,
    // nor a half-written file in place of the one chosen.
    if (bytes && file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit())
        return;
    message(m_session.text(TextLine::DownloadFailedTitle), m_session.text(TextLine::DownloadFailed) + u'\n' + source);
}

std::optional<QByteArray> ProductActions::fetch(const QString &address)
{
    BusyCursor busy;
    const WebResponse response = m_session.webClient().get(QUrl(address));
    // Any response that is not ok yields no bytes at all, so no error page is saved.
    return response.ok() ? std::optional(response.body) : std::nullopt;
}

void ProductActions::downloadDataSheet()
{
    if (!m_view.hasProduct)
        return;
    const QString editId1 = m_hooks.editId1 ? m_hooks.editId1() : QString();
    // With part "1234", no edit id and description "Valve" this proposes "1234  Valve EN.pdf",
    // which fileNameSafe() turns into "1234 Valve EN.pdf".
    const QString target = askDownloadTarget(m_view.partNo + u' ' + editId1 + u' ' + m_view.labelDescription + u' '
                                                 + m_session.linkBases().linkLanguage.toUpper() + QStringLiteral(".pdf"),
                                             QStringLiteral("BtnDataSheet"));
    if (target.isEmpty())
        return;
    const WebLinks web = links();
    const ProductLinkInput input = currentInput();
    const QString package = m_session.localPackages().dataSheetPackage;
    QString source;
    // Kind "O" downloads the discontinued sheet; the online sheet is taken under the same
    // conditions as in dataSheet(), here in its download form.
    if (m_view.kind == u"O")
        source = web.dataSheetDiscontinued(m_view.partNo);
    else if (package.isEmpty() || web.usesConfiguredDataSheet(input, true, false))
        source = web.dataSheetFor(input, true, true);
    // An empty online address falls through to the local package.
    if (!source.isEmpty())
        return saveDownload(target, source, fetch(source));

    source = m_view.partNo + QStringLiteral(".pdf");
    const QString extracted = Packages::extractPackageFile(package, source, m_session.folders().tempFolder);
    QFile file(extracted);
    // Extraction failure, shown by an empty path or one starting with "Error", or an unreadable
    // file yields no bytes and thus the failure message naming "<partNo>.pdf".
    const bool read = !extracted.isEmpty() && !extracted.startsWith(u"Error") && file.open(QIODevice::ReadOnly);
    saveDownload(target, source, read ? std::optional(file.readAll()) : std::nullopt);
}

void ProductActions::downloadReliabilityDataSheet()
{
    if (!m_view.hasProduct)
        return;
    // Whether the part appears in the catalogue's reliability data-sheet table shapes the address
    // built below.
    const bool listed = m_session.catalogue().table(Catalogue::Table::RelDataSheet).indexOf(m_view.partNo) >= 0;
    QString reference;
    if (m_view.partNo == WebLinks::kConfiguredReliabilityPartNo) {
        const ProductRecord *record = reliabilityReference(m_session.resultList(), m_session.catalogue(),
                                                           m_hooks.editId1 ? m_hooks.editId1() : QString());
        reference = record ? record->partNo : QString();
    }
    const QString source = links().reliabilityDataSheet(m_view.partNo, listed, reference, true);
    // No address means no sheet: it returns before the save dialog is shown.
    if (source.isEmpty())
        return;
    const QString target = askDownloadTarget(m_view.partNo + u' ' + m_view.labelTypeCode + u' ' + m_view.labelDescription
                                                 + u' ' + m_session.linkBases().linkLanguage.toUpper()
                                                 + QStringLiteral(".pdf"),
                                             QStringLiteral("BtnRelDataSheet"));
    if (!target.isEmpty())
        saveDownload(target, source, fetch(source));
}

// Runs a link-menu entry for `linkName` by the number stored in it at buildLinkMenu(); unknown
// numbers do nothing.
void ProductActions::linkAction(const QString &linkName, int imageIndex)
{
    const QString address = this->address(linkName);
    switch (imageIndex) {
    case 0:
    case 1:
        // Copy (0) and Outlook (1) both go to the copy hook with the link's title and address; the
        // flag is set only for Outlook.
        if (m_hooks.copyLink)
            m_hooks.copyLink(linkTitle(linkName), address, imageIndex == 1);
        break;
    case 2:
    case 3:
    case 4:
    // Firefox, Chrome, Internet Explorer and Edge open the address in that browser, whatever the
    // options choose; an empty address does nothing.
    case 7: {
        if (address.isEmpty())
            break;
        BusyCursor busy;
        const BrowserChoice::Result result =
            BrowserChoice::open(m_launcher, address, BrowserChoice::forMenuImage(imageIndex));
        if (!result.ok)
            message(result.title, result.message);
        break;
    }
    case 5:
        // Only the two data-sheet menus have a Download entry; the reliability one has its own
        // download.
        if (linkName == u"LnkLabelRelDatasheet")
            downloadReliabilityDataSheet();
        else
            downloadDataSheet();
        break;
    case 8:
        // Copy link only puts just the address on the clipboard, with the session's clipboard
        // marks.
        Clipboard::write(m_session.clipboardMarks(), address);
        break;
    default:
        break;
    }
}
