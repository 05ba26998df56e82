/*
 * Builds the product window's copy entries and carries out the copies. The constructor finds or
 * creates named actions, groups them into popup menus keyed by the label that opens them, fills
 * the menu bar's copy menu and a toolbar button, and wires the panel's label clicks and search
 * links to them. Every copy reads its data through the hooks (the shown product's source or the
 * selected rows), formats it with CopyFormats, and passes it to deliver. deliver always writes the
 * clipboard and can then hand the copy to a mail or a document. The export choices persist between
 * dialogs and are loaded and stored by readChoices and saveChoices.
 */
#include "CopyActions.h"

#include "DetailPanel.h"
#include "ExportChoicesDialog.h"
#include "session/Session.h"
#include "desktop/ClipboardMarks.h"
#include "desktop/TextLines.h"
#include "desktop/platform/BrowserChoice.h"
#include "desktop/platform/Launcher.h"
#include "desktop/platform/OfficeHandOver.h"
#include "widgets/FlowToolBar.h"
#include "widgets/LinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>

CopyActions::CopyActions(Session &session, Launcher &launcher, DetailPanel &panel, FlowToolBar &toolBar, QMenu &copyMenu,
                         QWidget &window, Hooks hooks)
    : QObject(&window)
    , m_session(session)
    , m_launcher(launcher)
    , m_panel(panel)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    // Both are members with working defaults. askChoices treats an unset runDialog as a cancel
    // (result 0), and every error path checks showError before calling it.
    runDialog = [](ExportChoicesDialog &dialog) { return dialog.exec(); };
    showError = [this](const QString &title, const QString &text) { QMessageBox::warning(&m_window, title, text); };

    // Goes through action(), so a name that already exists elsewhere in the window shares that one
    // action. The tag reaches copyPlain unchanged, for example the description field number.
    const auto plain = [this](QMenu *target, const QString &name, const QString &caption, int tag = 0) {
        QAction *entry = action(name, caption);
        connect(entry, &QAction::triggered, this, [this, name, tag] { copyPlain(name, tag); });
        target->addAction(entry);
        return entry;
    };

    QMenu *partNo = menu("PopupMenuCopyPartNo");
    plain(partNo, QStringLiteral("CopyPartNoToClipboard"), {});
    plain(partNo, QStringLiteral("CopyPartNoandTypeToClipboard"), {});
    plain(partNo, QStringLiteral("CopyPartNoandTypeAndRestToClipboard"), {});
    plain(partNo, QStringLiteral("CopyPartNoAndTypeAndRestAndPUToClipboard"), {});
    // The key is the panel label's name; the labelClicked handler below looks the menu up by that
    // name.
    m_labelMenus.insert(QStringLiteral("LabelPartNo"), partNo);

    QMenu *typeCode = menu("PopupMenuCopyTypeCode");
    plain(typeCode, QStringLiteral("CopyTypeCodeToClipboard"), {});
    plain(typeCode, QStringLiteral("CopyTypeAndPartNoToClipboard"), {});
    plain(typeCode, QStringLiteral("CopyTypeAndPartNoAndRestToClipboard"), {});
    // The internal entries exist already in the copy menu (shown to internal users only); they join this one too.
    for (const char *name : {"CopyTypeCodeShortToClipboard", "ID1CopyCode", "CopyID1MatchCode", "CopyIDforSAP"})
        plain(typeCode, QString::fromLatin1(name), {});
    m_labelMenus.insert(QStringLiteral("LabelTypeCode"), typeCode);

    QMenu *description = menu("PopupMenuCopyDescription");
    plain(description, QStringLiteral("CopyDescriptionToClipboard"), {}, 1);
    // Fields 2 to 5 get the tag of their field number and start hidden; field 1 is the visible
    // description entry above.
    for (int field = 2; field <= 5; ++field)
        plain(description, QStringLiteral("CopySMC%1").arg(field), {}, field)->setVisible(false);
    plain(description, QStringLiteral("CopyDescrAndPartNoAndTypeToClipboard"), {});
    plain(description, QStringLiteral("CopyDescrAndTypeAndPartNoToClipboard"), {});
    m_labelMenus.insert(QStringLiteral("LabelDESCRIPTION"), description);

    // Column 1 has no suffix, so its names are "PopupMenuCopyAddInfo" and "MenuItemCopyAddInfo".
    // Column 3 gives "PopupMenuCopyAddInfo3". The label key always carries the number, as in
    // "Label_Add_Info1".
    for (int column = 1; column <= 9; ++column) {
        const QString suffix = column == 1 ? QString() : QString::number(column);
        // qPrintable's pointer lives only until the end of this statement; menu() copies it into
        // the object name before that.
        QMenu *info = menu(qPrintable(QStringLiteral("PopupMenuCopyAddInfo") + suffix));
        plain(info, QStringLiteral("MenuItemCopyAddInfo") + suffix, {});
        // Only the fourth column carries the alternatives' entries. Each has its number as tag and
        // stays hidden until something shows it.
        if (column == 4) {
            for (int n = 2; n <= 4; ++n)
                plain(info, QStringLiteral("MenuItemCopyAlternative%1").arg(n), {}, n)->setVisible(false);
            info->addSeparator();
            for (int n = 1; n <= 4; ++n)
                plain(info, QStringLiteral("MenuItemCopyPNAlternative%1").arg(n), {}, n)->setVisible(false);
            for (int n = 1; n <= 4; ++n)
                plain(info, QStringLiteral("MenuItemCopyAllAlternative%1").arg(n), {}, n)->setVisible(false);
        }
        m_labelMenus.insert(QStringLiteral("Label_Add_Info%1").arg(column), info);
    }

    QMenu *features = menu("PopupMenuQuickDatasheet");
    // The five rows stay hidden until showFeatureEntries gives them a feature.
    for (int row = 1; row <= 5; ++row)
        plain(features, QStringLiteral("CopyQuickDataSheet%1").arg(row), {})->setVisible(false);
    connect(&m_panel, &DetailPanel::featuresChanged, this, &CopyActions::showFeatureEntries);
    plain(features, QStringLiteral("CopyQuickDataSheetAll"), QStringLiteral("Copy all key features"));
    // The requested position is in the viewport's coordinates, hence the mapping through
    // viewport() rather than through the list itself.
    m_panel.featureList()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_panel.featureList(), &QWidget::customContextMenuRequested, features, [this, features](const QPoint &at) {
        features->popup(m_panel.featureList()->viewport()->mapToGlobal(at));
    });

    // The copy menu of the menu bar offers everything at once.
    for (QMenu *source : {partNo, typeCode, description}) {
        // The internal type-code entries may already sit in the copy menu (action() reused them).
        // The contains check keeps them from appearing twice.
        for (QAction *entry : source->actions()) {
            if (!copyMenu.actions().contains(entry))
                copyMenu.addAction(entry);
        }
    }
    copyMenu.addSeparator();
    const auto formatted = [&](const char *name, void (CopyActions::*slot)()) {
        QAction *entry = action(QString::fromLatin1(name), {});
        connect(entry, &QAction::triggered, this, slot);
        copyMenu.addAction(entry);
        return entry;
    };
    formatted("CopyTableLine", &CopyActions::copyTableLine);
    formatted("CopyOutlookTableLine", &CopyActions::outlookTableLine);
    formatted("OutlookCopyAll", &CopyActions::outlookCopyAll);

    auto *copyAllButton = new QAction(&toolBar);
    copyAllButton->setObjectName(QStringLiteral("BtnCopyAll"));
    connect(copyAllButton, &QAction::triggered, this, &CopyActions::copyAll);
    // value(2) yields null when the bar has fewer than three button actions, instead of reading
    // past the end.
    toolBar.insertAction(toolBar.buttonActions().value(2), copyAllButton);

    // The online search and the product search: copies with the product
    // header, a mail, or the page in a named browser.
    const auto searchMenu = [&](const char *menuName, LinkLabel *label, const char *suffix) {
        QMenu *target = menu(menuName);
        // The second number decides what an entry does: 0 copies the link, 1 mails it, 8 copies
        // the bare address, and any other value opens a browser chosen from that number.
        const std::pair<const char *, int> entries[] = {{"Copy", 0}, {"Outlook", 1}, {"FF", 2}, {"CH", 3},
                                                        {"IE", 4},   {"ED", 7},      {"CopyLink", 8}};
        for (const auto &[prefix, imageIndex] : entries) {
            // For example "CopyLink" with "Search" names the entry "CopyLinkSearch".
            QAction *entry = action(QString::fromLatin1(prefix) + QString::fromLatin1(suffix), {});
            entry->setData(imageIndex);
            target->addAction(entry);
            connect(entry, &QAction::triggered, this, [this, label, imageIndex] {
                // Both cases include the product header; only 1 also hands the copy to a mail.
                if (imageIndex <= 1) {
                    copyLink(label->text(), label->address(), true, imageIndex == 1);
                    return;
                }
                if (imageIndex == 8) {
                    // With no address, nothing is written to the clipboard.
                    if (!label->address().isEmpty())
                        Clipboard::write(m_session.clipboardMarks(), label->address());
                    return;
                }
                const BrowserChoice::Result result =
                    BrowserChoice::open(m_launcher, label->address(), BrowserChoice::forMenuImage(imageIndex));
                if (!result.ok && showError)
                    showError(result.title, result.message);
            });
        }
        connect(label, &LinkLabel::menuRequested, target, [target](const QPoint &at) { target->popup(at); });
    };
    searchMenu("PopupMenuOnlineSearch", m_panel.link(QStringLiteral("LabelSearchSP")), "OnlineSearchFor");
    // The general search label is optional; without it the second menu is never built.
    if (auto *search = m_window.findChild<LinkLabel *>(QStringLiteral("LabelSearch")))
        searchMenu("PopupMenuSearch", search, "Search");

    // A double-click copies the label's own text, without any menu.
    connect(&m_panel, &DetailPanel::labelDoubleClicked, this,
            [this](const QString &text) { Clipboard::write(m_session.clipboardMarks(), text); });
    connect(&m_panel, &DetailPanel::labelClicked, this, [this](const QString &name, const QPoint &at) {
        if (QMenu *target = labelMenu(name))
            target->popup(at);
    });
}

// findChild searches the whole window recursively. An action found there keeps its text and its
// earlier connections, and the caller's connection is added to them. A new action shows the
// caption, or the name when no caption is given.
QAction *CopyActions::action(const QString &name, const QString &caption)
{
    QAction *entry = m_window.findChild<QAction *>(name);
    if (!entry) {
        entry = new QAction(caption.isEmpty() ? name : caption, &m_window);
        entry->setObjectName(name);
    }
    return entry;
}

// Each call makes a new menu owned by the window; nothing is reused.
QMenu *CopyActions::menu(const char *name)
{
    auto *created = new QMenu(&m_window);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

// Entries not found in the window are skipped, so this can run before or after they exist.
void CopyActions::applyLanguage()
{
    // Entries whose caption is a single interface text without a binding of its own.
    const std::pair<const char *, int> captions[] = {{"CopyPartNoToClipboard", TextLine::PartNoColumn},
                                                     {"CopyTypeCodeToClipboard", TextLine::TypeColumn},
                                                     {"CopyDescriptionToClipboard", TextLine::DescriptionColumn}};
    for (const auto &[name, line] : captions) {
        if (QAction *entry = m_window.findChild<QAction *>(QString::fromLatin1(name)))
            entry->setText(m_session.text(line));
    }
}

// value() returns an empty pair past the end of the list. With two features, for example, rows 3
// to 5 hide, though their text is still set to " : ".
void CopyActions::showFeatureEntries(const QList<std::pair<QString, QString>> &features)
{
    for (int row = 1; row <= 5; ++row) {
        if (QAction *entry = m_window.findChild<QAction *>(QStringLiteral("CopyQuickDataSheet%1").arg(row))) {
            const auto feature = features.value(row - 1);
            entry->setVisible(!feature.first.isEmpty());
            entry->setText(feature.first + QStringLiteral(" : ") + feature.second);
        }
    }
}

// plainText yields nothing when there is nothing to copy, and the clipboard is then left
// untouched.
void CopyActions::copyPlain(const QString &entry, int tag)
{
    if (const std::optional<PlainCopy> copy = CopyFormats::plainText(entry, m_hooks.source(), tag))
        Clipboard::write(m_session.clipboardMarks(), copy->text, {}, copy->own);
}

// The clipboard is written first, text and HTML together, so the copy is there even when the
// hand-over fails.
void CopyActions::deliver(const CopyFormats::Buffers &buffers, Destination destination, const QString &subject)
{
    Clipboard::write(m_session.clipboardMarks(), buffers.text, buffers.html, true);
    if (destination == Destination::Clipboard)
        return;
    const OfficeHandOver::Result result = OfficeHandOver::handOver(
        m_launcher, destination == Destination::Mail ? OfficeHandOver::Target::Mail : OfficeHandOver::Target::Document,
        m_session.folders().tempFolder, subject, buffers.text, buffers.html);
    if (!result.ok && showError) {
        // Clears any wait cursor so it does not stay over the error box.
        QApplication::restoreOverrideCursor();
        // The copy stays on the clipboard: the user can still paste it by hand.
        showError(QStringLiteral("Error"), result.error);
    }
}

void CopyActions::copyLink(const QString &title, const QString &address, bool withProductHeader, bool mail)
{
    deliver(CopyFormats::linkCopy(m_hooks.source(), title, address, withProductHeader),
            mail ? Destination::Mail : Destination::Clipboard, title);
}

// Any other result, including 0, maps to the clipboard. The callers pass only non-zero results.
CopyActions::Destination CopyActions::destinationOf(int dialogResult)
{
    switch (dialogResult) {
    case ExportChoicesDialog::Document: return Destination::Document;
    case ExportChoicesDialog::Mail: return Destination::Mail;
    default: return Destination::Clipboard;
    }
}

// The dialog is created once and reused; its captions are refreshed on every showing. Forcing type
// and description on changes only this showing. m_choices takes the dialog's choices only when it
// was accepted (non-zero result), and the result goes back to the caller.
int CopyActions::askChoices(bool manyRows, bool typeAndDescription)
{
    if (!m_dialog)
        m_dialog = new ExportChoicesDialog(&m_window);
    m_dialog->setCaptions([this](int line) { return m_session.text(line); }, m_hooks.source().columns);
    CopyFormats::ExportChoices choices = m_choices;
    if (typeAndDescription) {
        choices.items[CopyFormats::ExportChoices::Type] = true;
        choices.items[CopyFormats::ExportChoices::Description] = true;
    }
    m_dialog->setChoices(choices);
    m_dialog->limitForManyRows(manyRows);
    const int result = runDialog ? runDialog(*m_dialog) : 0;
    if (result != 0)
        m_choices = m_dialog->choices();
    return result;
}

void CopyActions::deliverFullInformation(Destination destination)
{
    // The features are refreshed before the source is read, so the copy carries the current ones.
    if (m_choices.has(CopyFormats::ExportChoices::KeyFeatures) && m_hooks.refreshFeatures)
        m_hooks.refreshFeatures();
    const CopySource source = m_hooks.source();
    const CopyFormats::Buffers buffers = CopyFormats::fullProductInformation(source, m_choices);
    // An empty text means nothing is delivered and the clipboard keeps its content.
    if (!buffers.text.isEmpty())
        deliver(buffers, destination, CopyFormats::mailSubject({}, source));
}

// The rows come by value so their features can be filled in here. Features are fetched only when
// chosen and at most kRowsWithPictures rows are selected; longer selections go out without them.
void CopyActions::deliverTable(QList<CopyFormats::TableRow> rows, Destination destination)
{
    if (m_choices.has(CopyFormats::ExportChoices::KeyFeatures) && rows.size() <= kRowsWithPictures) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (CopyFormats::TableRow &row : rows) {
            // Only catalogue products have features on the maker's pages.
            if (!row.record.partNo.isEmpty() && row.record.kind != u"A" && row.record.kind != u"O")
                row.features = m_hooks.keyFeatures(row.record.partNo);
        }
        QApplication::restoreOverrideCursor();
    }
    deliver(CopyFormats::productTable(rows, m_choices, m_hooks.tableContext()), destination, {});
}

// With several rows, the table dialog opens, limited when more than kRowsWithPictures rows are
// selected. Otherwise a selected search text is copied as it is. Failing that, the
// full-information dialog opens with type and description ticked.
void CopyActions::copyAll()
{
    const QList<CopyFormats::TableRow> rows = m_hooks.selectedRows();
    if (rows.size() > 1) {
        if (const int result = askChoices(rows.size() > kRowsWithPictures, false))
            deliverTable(rows, destinationOf(result));
        return;
    }
    if (const QString selected = m_hooks.selectedSearchText(); !selected.isEmpty())
        return Clipboard::write(m_session.clipboardMarks(), selected, {}, true);
    if (const int result = askChoices(false, true))
        deliverFullInformation(destinationOf(result));
}

// Uses the stored choices without asking.
void CopyActions::copyTableLine()
{
    deliverTable(m_hooks.selectedRows(), Destination::Clipboard);
}

void CopyActions::outlookTableLine()
{
    deliverTable(m_hooks.selectedRows(), Destination::Mail);
}

void CopyActions::outlookCopyAll()
{
    deliverFullInformation(Destination::Mail);
}

void CopyActions::copyFullInformation()
{
    deliverFullInformation(Destination::Clipboard);
}

void CopyActions::fullInformationToDocument()
{
    deliverFullInformation(Destination::Document);
}

// Replaces the current choices with those stored in the session settings.
void CopyActions::readChoices()
{
    m_choices = CopyFormats::ExportChoices::read(m_session.settings());
}

void CopyActions::saveChoices() const
{
    m_choices.write(m_session.settings());
}
