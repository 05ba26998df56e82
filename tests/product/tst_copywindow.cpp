// The copy menus and the copy-all button in the main window: what lands on
// the clipboard, how the own-copy marks are left, the hand-over to the mail
// program and word processor, and the choices of the copy-all dialog.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "catalogue/TableSource.h"
#include "product/ui/DetailController.h"
#include "product/ui/CopyActions.h"
#include "product/ui/ProductActions.h"
#include "product/ui/ExportChoicesDialog.h"
#include "search/ResultList.h"
#include "desktop/TextLines.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "widgets/LinkLabel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWidgetAction>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A desktop without a handler for the file.
class RefusingLauncher final : public Launcher
{
public:
    // Every program launch is refused, so any hand-over to a mail program or word processor
    // through start is reported as failed.
    bool start(const ProgramStart &) override { return false; }
    // Opening a file is also refused, but the URL is kept first, so a test can still see what the
    // window tried to hand over.
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return false;
    }
    QList<QUrl> opened;
};

// The image is encoded as PNG into a byte array through a QBuffer in memory; the QR decoder below
// takes bytes, not a QImage. A failed save leaves the array empty.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened gives an empty array, so later content checks fail as ordinary
// comparisons instead of crashing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decoded parts of a draft mail, in order.
QList<QByteArray> mailParts(const QByteArray &mail)
{
    QList<QByteArray> parts;
    // Search position in the mail; each pass starts after the previous part's marker, so parts are
    // collected in file order.
    qsizetype at = 0;
    while ((at = mail.indexOf("Content-Transfer-Encoding: base64\r\n\r\n", at)) >= 0) {
        // 37 is the length of the searched marker, so at now points at the first base64 character
        // of the part's body.
        at += 37;
        // Base64 text has no '-' characters, so the next "--" can only be the start of the
        // following MIME boundary line, which ends this part.
        const qsizetype end = mail.indexOf("--", at);
        // Line breaks inside the encoded body are stripped before decoding, since the draft wraps
        // long base64 lines with CRLF.
        parts << QByteArray::fromBase64(mail.mid(at, end - at).replace("\r\n", ""));
    }
    return parts;
}

} // namespace

// Qt Test fixture for copying from the main window: each private slot is one test, each `_data`
// slot feeds its rows to the test of the same name, and init and cleanup run around every test.
// Tests call start to build a window whose copy dialog and error box are replaced by hooks. These
// hooks record what happened and answer for the user, so no modal window ever blocks the run.
class TestCopyWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void labelMenus_copyPlainTextAndMarkItOwn_data();
    void labelMenus_copyPlainTextAndMarkItOwn();
    void linkMenu_copiesTitleAndAddressAsHtmlAndText();
    void linkMenu_mailWritesAnUnsentDraft();
    void handOver_withoutHandlerTellsTheUserAndKeepsTheCopy();
    void copyAll_oneProduct();
    void copyAll_selectedSearchTextIsCopiedAsItStands();
    void copyAll_severalRowsGoToTheDocument();
    void copyAll_choicesAreKept();
    void labelDoubleClick_copiesAndSingleClickOpensTheMenu();
    void copyLinkOnly_isMarkedOwn();
    void plainCopies_takeThePackingUnitNotTheQuantity_data();
    void plainCopies_takeThePackingUnitNotTheQuantity();
    void tableCopy_fillsKeyFeaturesAndTakesChildRows();
    void tableCopy_userProducts_data();
    void tableCopy_userProducts();
    void linkMenus_everyLinkCopiesItsAddress_data();
    void linkMenus_everyLinkCopiesItsAddress();
    void basketMulti_opensAPageOfTheProductsWithoutHeadings();
    void qrCode_linkMenuShowsAndCopiesTheCodeOfItsAddress_data();
    void qrCode_linkMenuShowsAndCopiesTheCodeOfItsAddress();
    void qrCode_comparisonEncodesTheSelectedRows();
    void basketMulti_pageThatCannotBeWrittenIsNotOpened();

private:
    // By default the settings name a last shown part number and a product range, so the window
    // opens on a known product; pass {} to keep settings already on disk.
    void start(Launcher &launcher, const QByteArray &settings = "LastPartNo=s:8100554\nProductRange=i:2\n");
    // Types a code into the search line and checks the detail view shows it.
    void search(const QString &code);
    // Whether the copy made by `copy` carried the own-copy mark when the clipboard told of it.
    bool markedOwn(const std::function<void()> &copy);
    // Actions are found by object name anywhere under the window; nullptr when no such action
    // exists.
    QAction *action(const QString &name) const { return m_form->findChild<QAction *>(name); }
    // The QR-Code submenu of a button's link menu, opened as a user does; nullptr when it does not open.
    QMenu *openQrMenu(const QString &button, const QString &parent);
    // The code the submenu shows.
    QImage shownQr(QMenu &qrMenu) const;

    // A fresh temporary program setup per test; the window reads its environment from here.
    std::unique_ptr<TemporaryStartup> m_startup;
    // Made only by start; tests that need settings or program files written first set them before
    // calling start.
    std::unique_ptr<MainWindow> m_form;
    // Default launcher that records every URL opened, so tests can check which file was handed
    // over.
    RecordingLauncher m_launcher;
    // Counts how often the copy dialog would have been shown.
    int m_dialogs = 0;
    int m_dialogResult = ExportChoicesDialog::Clipboard;
    std::function<void(ExportChoicesDialog &)> m_inDialog;
    // Each error the copy actions report, stored as "title: text".
    QStringList m_errors;
};

// Resets every piece of recorded state so no test sees another's launches, dialogs or errors; the
// window itself is left for start to build.
void TestCopyWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_launcher.opened.clear();
    m_dialogs = 0;
    m_dialogResult = ExportChoicesDialog::Clipboard;
    m_inDialog = {};
    m_errors.clear();
}

// The window is destroyed before the temporary setup it was built from.
void TestCopyWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

// Settings are written only when given. An empty array leaves the file as the previous window left
// it, which is how copyAll_choicesAreKept checks that choices persist.
void TestCopyWindow::start(Launcher &launcher, const QByteArray &settings)
{
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, launcher);
    CopyActions &copy = m_form->detail().copies();
    // Replaces the modal copy dialog. It counts the call, lets m_inDialog inspect or change the
    // dialog, then answers with m_dialogResult as if the user had closed it that way.
    copy.runDialog = [this](ExportChoicesDialog &dialog) {
        ++m_dialogs;
        if (m_inDialog)
            m_inDialog(dialog);
        return m_dialogResult;
    };
    // Errors are collected instead of shown, so no message box waits for a click.
    copy.showError = [this](const QString &title, const QString &text) { m_errors << title + u": "_s + text; };
    // A failed check here only leaves start; Qt Test has already marked the test as failed by
    // then.
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

void TestCopyWindow::labelMenus_copyPlainTextAndMarkItOwn_data()
{
    // Each row names a product, the label whose menu holds the entry, the entry's action, the
    // expected clipboard text and whether the copy is marked as the program's own.
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("own");
    QTest::newRow("part number and type") << u"8100554"_s << u"LabelPartNo"_s << u"CopyPartNoandTypeToClipboard"_s
                                          << u"8100554\tKGTZ-GF-10-10-P-A"_s << true;
    QTest::newRow("type and part number") << u"8100554"_s << u"LabelTypeCode"_s << u"CopyTypeAndPartNoToClipboard"_s
                                          << u"KGTZ-GF-10-10-P-A\t8100554"_s << true;
    // With the second search line showing these copies are not marked as the program's own.
    QTest::newRow("two lines, with description") << u"536256"_s << u"LabelPartNo"_s
                                                 << u"CopyPartNoandTypeAndRestToClipboard"_s
                                                 << u"536256\tKRNU-10-25-P-A\t\tround cylinder"_s << false;
    QTest::newRow("description") << u"536256"_s << u"LabelDESCRIPTION"_s << u"CopyDescriptionToClipboard"_s
                                  << u"round cylinder"_s << true;
}

void TestCopyWindow::labelMenus_copyPlainTextAndMarkItOwn()
{
    QFETCH(QString, partNo);
    QFETCH(QString, label);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(bool, own);
    // LastID1 fills the second search line, which the third row needs. LastPartNo picks the
    // product whose labels are copied.
    start(m_launcher, "ProductRange=i:2\nLastID1=s:KRNU-10-25-P-A\nLastPartNo=s:" + partNo.toUtf8() + '\n');
    QMenu *menu = m_form->detail().copies().labelMenu(label);
    QVERIFY(menu);
    QAction *copy = action(entry);
    QVERIFY(menu->actions().contains(copy));
    // The marks are cleared first so a flag left by starting the window cannot pass for one set by
    // this copy.
    ClipboardMarks &marks = m_form->session().clipboardMarks();
    marks = {};
    // What a clipboard monitor would see at the moment of the change.
    std::optional<bool> inProgress;
    // The mark is read at the moment the clipboard reports the change, because it is cleared again
    // once the copy is placed.
    const auto seen = connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
                              [&] { inProgress = marks.ownCopyInProgress; });
    copy->trigger();
    // The lambda holds references to locals of this function, so the connection must end before
    // they go out of scope.
    disconnect(seen);
    // No value means the clipboard never changed, so the copy did not happen at all.
    QVERIFY(inProgress.has_value());
    QCOMPARE(*inProgress, own);
    QCOMPARE(QApplication::clipboard()->text(), text);
    // The monitor saw the mark and let the change go.
    QVERIFY(!m_form->session().clipboardMarks().ignoreNextChange);
    QVERIFY(!m_form->session().clipboardMarks().ownCopyInProgress); // cleared once the copy is placed
}

// The copy holds the title and address twice: plain text with a language line, then "title -->
// address" and a blank line, all CRLF-ended, and HTML with a coloured link.
void TestCopyWindow::linkMenu_copiesTitleAndAddressAsHtmlAndText()
{
    start(m_launcher);
    QVERIFY(markedOwn([this] { action(u"CopyDataSheet"_s)->trigger(); }));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QString address = m_form->detail().details().link(u"LnkLabelDatasheet"_s);
    const QString title = action(u"BtnDataSheet"_s)->toolTip();
    // The language line is two session texts joined by ": ", built the same way the copy builds
    // it.
    const QString language = m_form->session().text(12) + u": "_s + m_form->session().text(0);
    QCOMPARE(data->text(), language + u"\r\n"_s + title + u" --> "_s + address + u"\r\n\r\n"_s);
    QVERIFY(data->hasHtml());
    QVERIFY(data->html().contains(u"<a style=\"color: #0091DC;\" href=\""_s + address + u"\">"_s + title + u"</a><br>"_s));
}

// The mail hand-over writes an .eml draft into the temp folder and asks the launcher to open it.
// The draft must be marked unsent, carry the data sheet title as subject, and hold a text part and
// an HTML page.
void TestCopyWindow::linkMenu_mailWritesAnUnsentDraft()
{
    start(m_launcher);
    action(u"OutlookDataSheet"_s)->trigger();
    QCOMPARE(m_launcher.opened.size(), 1);
    const QString file = m_launcher.opened[0].toLocalFile();
    // The file must lie in the program's temp folder and carry the .eml suffix, so the desktop
    // picks a mail program for it.
    QVERIFY2(file.startsWith(m_startup->environment.tempFolder) && file.endsWith(u".eml"_s), qPrintable(file));
    const QByteArray mail = readFile(file);
    QVERIFY(mail.startsWith("X-Unsent: 1\r\n"));
    QVERIFY(mail.contains("Subject: " + action(u"BtnDataSheet"_s)->toolTip().toUtf8() + "\r\n"));
    // Exactly two base64 parts: the plain text first, then the HTML page.
    const QList<QByteArray> parts = mailParts(mail);
    QCOMPARE(parts.size(), 2);
    const QByteArray address = m_form->detail().details().link(u"LnkLabelDatasheet"_s).toUtf8();
    QVERIFY(parts[0].contains(" --> " + address)); // the text
    QVERIFY(parts[1].contains("href=\"" + address + "\"")); // the HTML page
    QVERIFY(parts[1].startsWith("<!DOCTYPE html>"));
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml()); // and the clipboard holds it too
}

// With the launcher refusing, the user gets one error naming the failed hand-over, and the copied
// text stays on the clipboard to paste by hand.
void TestCopyWindow::handOver_withoutHandlerTellsTheUserAndKeepsTheCopy()
{
    RefusingLauncher launcher;
    start(launcher);
    action(u"OutlookDataSheet"_s)->trigger();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors[0].startsWith(u"Error: Could not start Outlook or Word Task\r\n"_s), qPrintable(m_errors[0]));
    QVERIFY(QApplication::clipboard()->text().contains(m_form->detail().details().link(u"LnkLabelDatasheet"_s)));
}

// Copy-all on a single product asks through the dialog once; with the default Clipboard answer,
// the text holds the part number on its own line, a labelled part number line and a dashed
// separator. The HTML holds a closed table.
void TestCopyWindow::copyAll_oneProduct()
{
    start(m_launcher);
    action(u"BtnCopyAll"_s)->trigger();
    QCOMPARE(m_dialogs, 1);
    const QString text = QApplication::clipboard()->text();
    QVERIFY2(text.contains(u"\r\n8100554\r\n"_s), qPrintable(text));
    QVERIFY(text.contains(m_form->session().text(14) + u" : 8100554\r\n"_s));
    QVERIFY(text.contains(u"------------------------------------\r\n"_s));
    QVERIFY(QApplication::clipboard()->mimeData()->html().contains(u"</table></Font></body>"_s));
}

// When part of the search line is selected, copy-all copies just that selection and skips the
// dialog. Selecting 0..4 of "KGTZ-GF-10" gives "KGTZ".
void TestCopyWindow::copyAll_selectedSearchTextIsCopiedAsItStands()
{
    start(m_launcher);
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->setText(u"KGTZ-GF-10"_s);
    edit->setSelection(0, 4);
    action(u"BtnCopyAll"_s)->trigger();
    QCOMPARE(m_dialogs, 0);
    QCOMPARE(QApplication::clipboard()->text(), u"KGTZ"_s);
}

void TestCopyWindow::copyAll_severalRowsGoToTheDocument()
{
    start(m_launcher);
    ResultList &list = m_form->session().resultList();
    auto *view = m_form->findChild<QTreeView *>(u"ProductList"_s);
    // Selects the first three rows across columns 0 to 14 as whole rows, replacing any earlier
    // selection.
    view->selectionModel()->select(QItemSelection(view->model()->index(0, 0), view->model()->index(2, 14)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The result list's own view of the selection, as record ids used below to look up each part
    // number.
    const std::vector<int> ids = list.selection();
    QCOMPARE(ids.size(), size_t(3));
    m_dialogResult = ExportChoicesDialog::Document;
    action(u"BtnCopyAll"_s)->trigger();
    QCOMPARE(m_dialogs, 1);
    // Empty pieces are skipped, so trailing CRLFs do not count as lines.
    const QStringList lines = QApplication::clipboard()->text().split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4); // the titles, then a line a product
    for (int n = 0; n < 3; ++n)
        QVERIFY(lines[n + 1].contains(list.record(ids[size_t(n)]).partNo));
    QCOMPARE(m_launcher.opened.size(), 1);
    QVERIFY(m_launcher.opened[0].toLocalFile().endsWith(u".html"_s));
    QVERIFY(readFile(m_launcher.opened[0].toLocalFile()).contains("<tbody>"));
}

// Choices made in the copy dialog survive a restart. The first window checks the defaults, ticks
// documentation and unticks packing unit. A second window built on the same settings must report
// those choices.
void TestCopyWindow::copyAll_choicesAreKept()
{
    start(m_launcher);
    // A failed check inside this hook leaves only the hook; the test is still marked failed.
    m_inDialog = [](ExportChoicesDialog &dialog) {
        // The dialog opens with what was chosen before, and type and description ticked.
        QVERIFY(dialog.findChild<QCheckBox *>(u"CB_Type"_s)->isChecked());
        QVERIFY(!dialog.findChild<QCheckBox *>(u"CB_Doku"_s)->isChecked());
        dialog.findChild<QCheckBox *>(u"CB_Doku"_s)->setChecked(true);
        dialog.findChild<QCheckBox *>(u"CB_PackagingUnit"_s)->setChecked(false);
    };
    action(u"BtnCopyAll"_s)->trigger();
    // With documentation ticked, the copy holds a line for that session text followed by " --> ".
    QVERIFY(QApplication::clipboard()->text().contains(m_form->session().text(17) + u" --> "_s));
    // The first window is closed and destroyed before the second is made, so whatever it stores on
    // closing is in place.
    m_form->close();
    m_form.reset();

    start(m_launcher, {});
    const auto &choices = m_form->detail().copies().choices();
    QVERIFY(choices.has(CopyFormats::ExportChoices::Documentation));
    QVERIFY(!choices.has(CopyFormats::ExportChoices::PackingUnit));
    QVERIFY(choices.has(CopyFormats::ExportChoices::Symbol));
}

// A double click on the type label copies the type code at once and no menu follows. A single
// click opens the label's copy menu only after the double-click interval passes without a second
// click.
void TestCopyWindow::labelDoubleClick_copiesAndSingleClickOpensTheMenu()
{
    start(m_launcher);
    auto *typeCode = m_form->findChild<QLabel *>(u"LabelTypeCode"_s);
    ClipboardMarks &marks = m_form->session().clipboardMarks();
    marks = {};
    // The monitor does not search the program's own copy.
    QVERIFY(markedOwn([typeCode] { QTest::mouseDClick(typeCode, Qt::LeftButton); }));
    QCOMPARE(QApplication::clipboard()->text(), u"KGTZ-GF-10-10-P-A"_s);
    // No menu opens after a double click, not even once the interval has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(!QApplication::activePopupWidget());

    // A single click opens the copy menu once no second click follows.
    QTest::mouseClick(typeCode, Qt::LeftButton);
    QMenu *menu = m_form->detail().copies().labelMenu(u"LabelTypeCode"_s);
    // The menu can only appear after the double-click interval, so the timeout is that interval
    // plus a margin.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), QApplication::doubleClickInterval() + 1000);
    menu->close();
}

// Copying only a link's address must also carry the own-copy mark.
void TestCopyWindow::copyLinkOnly_isMarkedOwn()
{
    start(m_launcher);
    ClipboardMarks &marks = m_form->session().clipboardMarks();
    marks = {};
    // linkAction is called directly with the label name; the check below expects the clipboard to
    // hold exactly that label's address.
    QVERIFY(markedOwn([this] { m_form->detail().actions().linkAction(u"LnkLabelDatasheet"_s, 8); }));
    QCOMPARE(QApplication::clipboard()->text(), m_form->detail().details().link(u"LnkLabelDatasheet"_s));
}

// Runs the copy while watching the clipboard and returns the own-copy mark seen at the change. A
// copy that never changes the clipboard reads as false.
bool TestCopyWindow::markedOwn(const std::function<void()> &copy)
{
    const ClipboardMarks &marks = m_form->session().clipboardMarks();
    std::optional<bool> own;
    const auto seen = connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
                              [&] { own = marks.ownCopyInProgress; });
    copy();
    // Disconnected before own goes out of scope, since the lambda refers to it.
    disconnect(seen);
    return own.value_or(false);
}

void TestCopyWindow::search(const QString &code)
{
    // Clearing then typing key by key makes the window react as it would to a user typing, not to
    // a single setText.
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->clear();
    QTest::keyClicks(edit, code);
    QCOMPARE(m_form->detail().shownPartNo(), code);
}

void TestCopyWindow::plainCopies_takeThePackingUnitNotTheQuantity_data()
{
    QTest::addColumn<QString>("entry");
    // Each letter is one tab-separated field in the expected text, in the order given; an empty
    // layout means the copy-all path.
    QTest::addColumn<QString>("layout"); // P part number, C code, D description, U packing unit
    QTest::newRow("part no., type, description, PU") << u"CopyPartNoAndTypeAndRestAndPUToClipboard"_s << u"PCDU"_s;
    QTest::newRow("part no., type, description") << u"CopyPartNoandTypeAndRestToClipboard"_s << u"PCD"_s;
    QTest::newRow("type, part no., description") << u"CopyTypeAndPartNoAndRestToClipboard"_s << u"CPD"_s;
    QTest::newRow("description, part no., type") << u"CopyDescrAndPartNoAndTypeToClipboard"_s << u"DPC"_s;
    QTest::newRow("part no.") << u"CopyPartNoToClipboard"_s << u"P"_s;
    QTest::newRow("full information") << u"BtnCopyAll"_s << QString();
}

// The quantity field starts at the packing unit and is then changed to 3. Every copy must still
// show the packing unit, 10, never the quantity.
void TestCopyWindow::plainCopies_takeThePackingUnitNotTheQuantity()
{
    QFETCH(QString, entry);
    QFETCH(QString, layout);
    start(m_launcher);
    search(u"1234"_s); // packing unit 10
    auto *quantity = m_form->findChild<QLineEdit *>(u"EditNo"_s);
    QCOMPARE(quantity->text(), u"10"_s);
    quantity->clear();
    QTest::keyClicks(quantity, u"3"_s);
    // Expected fields come from the labels as shown, so the test follows whatever text the window
    // displays.
    const auto label = [this](const char *name) { return m_form->findChild<QLabel *>(QString::fromLatin1(name))->text(); };

    // The copy-all text shows the packing unit as a labelled line " : 10" and must not hold " :
    // 3".
    if (layout.isEmpty()) {
        action(entry)->trigger();
        const QString text = QApplication::clipboard()->text();
        QVERIFY2(text.contains(m_form->session().text(TextLine::PackingUnitColumn) + u" : 10\r\n"_s), qPrintable(text));
        QVERIFY(!text.contains(u" : 3\r\n"_s));
        return;
    }
    QStringList fields;
    // For example, layout "PCDU" gives part number, type code, description and "10", joined by
    // tabs below.
    for (const QChar field : layout) {
        switch (field.unicode()) {
        case u'P': fields << label("LabelPartNo"); break;
        case u'C': fields << label("LabelTypeCode"); break;
        case u'D': fields << label("LabelDESCRIPTION"); break;
        default: fields << u"10"_s; break;
        }
    }
    // The plain copy is run by its action name through CopyActions, not by triggering the action.
    m_form->detail().copies().copyPlain(entry);
    QCOMPARE(QApplication::clipboard()->text(), fields.join(u'\t'));
}

void TestCopyWindow::tableCopy_fillsKeyFeaturesAndTakesChildRows()
{
    StandInService service(QString::fromUtf8(ZELQUIST_SERVICE));
    QVERIFY(service.running());
    m_startup->writeProgramFile(u"deployment.ini"_s, service.deployment());
    start(m_launcher, "LastPartNo=s:8100554\nProductRange=i:2\n");
    QVERIFY(TestSupport::showEveryRow(*m_form));
    // An accessory under the focused row, as the accessory service will put them there.
    ResultList &rows = m_form->session().resultList();
    const int parent = rows.focused();
    // The accessory starts as a copy of its parent's record, so every other field is filled, and
    // only its kind, part number and type code change.
    ProductRecord accessory = rows.record(parent);
    accessory.isAccessoryRow = true;
    accessory.partNo = u"536256"_s;
    accessory.typeCode = u"KRNU-10-25-P-A"_s;
    // Children are cleared first so this accessory is the only row under the parent.
    rows.clearChildren(parent);
    rows.appendChild(parent, accessory);
    // Tells the search side the list changed, so the view shows the new child row.
    m_form->search().listRebuilt(u"8100554"_s);
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    const QModelIndex row = list->currentIndex().siblingAtColumn(0);
    list->expand(row);
    QModelIndex other;
    // Looks for a second top-level product by column 2; the loop stops at the first match.
    for (int n = 0; n < list->model()->rowCount() && !other.isValid(); ++n) {
        if (list->model()->index(n, 2).data().toString() == u"547965")
            other = list->model()->index(n, 0);
    }
    // Three rows are selected: the focused product, its first child and the other product, each
    // across columns 0 to 14.
    QItemSelection selection(row, row.siblingAtColumn(14));
    selection.select(list->model()->index(0, 0, row), list->model()->index(0, 14, row));
    selection.select(other, other.siblingAtColumn(14));
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    m_inDialog = [](ExportChoicesDialog &dialog) { dialog.findChild<QCheckBox *>(u"CB_QuickData"_s)->setChecked(true); };
    action(u"BtnCopyAllMulti"_s)->trigger();
    QCOMPARE(m_dialogs, 1);
    const QStringList lines = QApplication::clipboard()->text().split(u"\r\n"_s, Qt::SkipEmptyParts);
    // One title line and one line for each of the three selected rows.
    QCOMPARE(lines.size(), 4); // the titles, then a line a product
    QString accessoryLine;
    for (const QString &line : lines.mid(1)) {
        // Every product line must carry key features, shown by its "Series: " field.
        QVERIFY2(line.contains(u"Series: "_s), qPrintable(line));
        if (line.contains(u"\t536256\t"_s))
            accessoryLine = line;
    }
    QVERIFY2(!accessoryLine.isEmpty(), qPrintable(lines.join(u'\n')));
    QVERIFY(service.requests().join(u'\n').contains(u"parts=536256"_s));
}

// A marker line in the file's Settings section; with CryptedX=1 the user products must not be
// copied.
void TestCopyWindow::tableCopy_userProducts_data()
{
    QTest::addColumn<QByteArray>("marker"); // in the file's Settings
    QTest::addColumn<bool>("copied");
    QTest::newRow("plain") << QByteArray() << true;
    QTest::newRow("for one user") << QByteArray("CryptedX=1\r\n") << false;
}

// User products from a program file are copied with the catalogue rows unless the file marks them
// for one user. With the colour codes box ticked, the legend names the group by the file's
// description.
void TestCopyWindow::tableCopy_userProducts()
{
    QFETCH(QByteArray, marker);
    QFETCH(bool, copied);
    // The line is left plain: a user's key the test need not know; the marker alone forbids the copy.
    m_startup->writeProgramFile(u"AdditionalProducts.txt"_s, "[Settings]\r\nDescription=Own valves\r\n" + marker
                                                                + "[Additional_Products]\r\n-1;MY-VALVE;my valve;;1\r\n");
    start(m_launcher);
    QVERIFY(TestSupport::showEveryRow(*m_form));
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    QItemSelection selection;
    // Rows are picked by the type code in column 1: the user product and one catalogue product.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QString type = list->model()->index(row, 1).data().toString();
        if (type == u"MY-VALVE" || type == u"KGTZ-GF-10-10-P-A")
            selection.select(list->model()->index(row, 0), list->model()->index(row, 14));
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_inDialog = [](ExportChoicesDialog &dialog) { dialog.findChild<QCheckBox *>(u"CB_ColourCodes"_s)->setChecked(true); };
    action(u"BtnCopyAllMulti"_s)->trigger();
    const QString text = QApplication::clipboard()->text();
    // The catalogue product is copied in both rows, so a missing user product is due to the marker
    // alone.
    QVERIFY(text.contains(u"KGTZ-GF-10-10-P-A"_s));
    QCOMPARE(text.contains(u"MY-VALVE"_s), copied);
    // The legend names the user product's group by its description.
    QCOMPARE(text.contains(u"[1]= Own valves"_s), copied);
}

// Each link menu holds an entry that copies the address of its label; the first entry copies the
// address with its title.
void TestCopyWindow::linkMenus_everyLinkCopiesItsAddress_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("link"); // the label whose address is copied
    QTest::addColumn<QString>("entry");
    QTest::newRow("photo") << u"PopupMenuPhoto"_s << u"LabelPhoto"_s << u"CopyLinkPhoto"_s;
    QTest::newRow("drawing") << u"PopupMenuDrawing"_s << u"LabelDrawing"_s << u"CopyLinkDrawing"_s;
    QTest::newRow("symbol") << u"PopupMenuSymbol"_s << u"LabelSymbol"_s << u"CopyLinkSymbol"_s;
    QTest::newRow("EPLAN") << u"PopupMenuEPLAN"_s << u"LnkLabelEPLAN"_s << u"CopyLinkEPLAN"_s;
    QTest::newRow("product search") << u"PopupMenuSearch"_s << u"LabelSearch"_s << u"CopyLinkSearch"_s;
    QTest::newRow("online search") << u"PopupMenuOnlineSearch"_s << u"LabelSearchSP"_s << u"CopyLinkOnlineSearchFor"_s;
}

void TestCopyWindow::linkMenus_everyLinkCopiesItsAddress()
{
    QFETCH(QString, menu);
    QFETCH(QString, link);
    QFETCH(QString, entry);
    start(m_launcher);
    auto *popup = m_form->findChild<QMenu *>(menu);
    QVERIFY(popup);
    QAction *copyLink = action(entry);
    QVERIFY(copyLink && popup->actions().contains(copyLink));
    // The entry must show real text, not its own object name, which would mean the interface text
    // was not loaded.
    QVERIFY2(!copyLink->text().isEmpty() && copyLink->text() != entry, qPrintable(copyLink->text()));
    const QString address = m_form->findChild<LinkLabel *>(link)->address();
    // The address must be a web address, so an empty or unset link cannot pass the comparison
    // below.
    QVERIFY(address.startsWith(u"http"_s));
    copyLink->trigger();
    QCOMPARE(QApplication::clipboard()->text(), address);
    // The first entry copies the address with its title.
    popup->actions().constFirst()->trigger();
    QVERIFY2(QApplication::clipboard()->text().contains(u" --> "_s + address), qPrintable(QApplication::clipboard()->text()));
}

// Each row gives the button whose right click opens the link menu, the QR-Code entry in that menu,
// the copy entry inside it, and the label whose address the code holds.
void TestCopyWindow::qrCode_linkMenuShowsAndCopiesTheCodeOfItsAddress_data()
{
    QTest::addColumn<QString>("button"); // whose context menu is the link menu
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("encoded"); // the label whose address the code holds
    QTest::newRow("data sheet") << u"BtnDataSheet"_s << u"QRCodeDataSheetMain"_s << u"QRCopyDataSheet"_s
                                << u"LnkLabelDatasheet"_s;
    QTest::newRow("CAD") << u"BtnCAD"_s << u"QRCADMain"_s << u"QRCopyCAD"_s << u"LnkLabelCAD"_s;
    // The two accessories menus offer each other's code.
    QTest::newRow("accessories") << u"BtnAccessories"_s << u"QRAccessoriesMain"_s << u"QRCopyAccessories"_s
                                 << u"LnkLabelRevAccessories"_s;
    QTest::newRow("reverse accessories") << u"BtnReverseAccessories"_s << u"QRRevAccessoriesMain"_s
                                         << u"QRCopyRevAccessories"_s << u"LnkLabelAccessories"_s;
}

// Finds the visible tool button for the action; when several are visible the last one found is
// used. It right-clicks at its centre, waits for the link menu, then moves to the QR-Code entry
// and opens its submenu with the keyboard. Any failed step gives nullptr.
QMenu *TestCopyWindow::openQrMenu(const QString &button, const QString &parent)
{
    QToolButton *tool = nullptr;
    for (QObject *object : action(button)->associatedObjects()) {
        if (auto *candidate = qobject_cast<QToolButton *>(object); candidate && candidate->isVisible())
            tool = candidate;
    }
    if (!tool)
        return nullptr;
    // A right click on the button opens its link menu; the QR-Code entry is the last.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, tool->rect().center(), tool->mapToGlobal(tool->rect().center()));
    QCoreApplication::sendEvent(tool, &rightClick);
    QAction *parentEntry = action(parent);
    if (!parentEntry || !parentEntry->menu())
        return nullptr;
    // The QR-Code submenu's parent is taken to be the link menu that holds its entry.
    auto *linkMenu = qobject_cast<QMenu *>(parentEntry->menu()->parent());
    if (!linkMenu || !QTest::qWaitFor([linkMenu] { return linkMenu->isVisible(); }))
        return nullptr;
    // The QR-Code entry is the last in the menu, so Up from the freshly opened menu is expected to
    // land on it; the check below rejects any other entry.
    QTest::keyClick(linkMenu, Qt::Key_Up);
    if (linkMenu->activeAction() != parentEntry)
        return nullptr;
    // Right opens the submenu of the active entry, as a user would with the keyboard.
    QTest::keyClick(linkMenu, Qt::Key_Right);
    QMenu *qrMenu = parentEntry->menu();
    return QTest::qWaitFor([qrMenu] { return qrMenu->isVisible(); }) ? qrMenu : nullptr;
}

// The first entry of the submenu is a widget action whose widget is a label with the code. Any
// missing piece, or a hidden label, gives a null image.
QImage TestCopyWindow::shownQr(QMenu &qrMenu) const
{
    auto *display = qobject_cast<QWidgetAction *>(qrMenu.actions().constFirst());
    auto *shown = display ? qobject_cast<QLabel *>(display->defaultWidget()) : nullptr;
    return shown && shown->isVisible() ? shown->pixmap().toImage() : QImage();
}

void TestCopyWindow::qrCode_linkMenuShowsAndCopiesTheCodeOfItsAddress()
{
    QFETCH(QString, button);
    QFETCH(QString, parent);
    QFETCH(QString, copy);
    QFETCH(QString, encoded);
    // The embedded catalogue brings the interface texts, so the entry reads "QR-Code".
    m_startup->environment.catalogue = embeddedCatalogue(); // with the interface texts
    start(m_launcher, "LastPartNo=s:10017\nProductRange=i:2\n"); // with accessories: every button takes clicks
    QMenu *qrMenu = openQrMenu(button, parent);
    QVERIFY(qrMenu);
    QCOMPARE(action(parent)->text(), u"QR-Code"_s);

    const QString address = m_form->findChild<LinkLabel *>(encoded)->address();
    QVERIFY(address.startsWith(u"http"_s));
    const QImage image = shownQr(*qrMenu);
    QVERIFY(image.width() >= 58);
    // The shown picture must be the barcode the actions hold, compared by size.
    QCOMPARE(image.size(), m_form->detail().actions().qrBarcode().image().size());

    QAction *copyEntry = action(copy);
    QVERIFY(copyEntry && copyEntry->isEnabled());
    // The clipboard monitor must not take the picture for a copy of another program.
    QVERIFY(markedOwn([&] { QTest::mouseClick(qrMenu, Qt::LeftButton, {}, qrMenu->actionGeometry(copyEntry).center()); }));
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), image.size());

    // Reading the codes needs the external zbarimg tool; without it the test stops here, after the
    // size checks.
    if (!TestSupport::canDecodeQr())
        QSKIP("zbarimg is not installed: the codes are not read back");
    // Both the shown and the copied picture must decode to the label's address.
    QCOMPARE(TestSupport::decodeQr(pngOf(image)), address);
    QCOMPARE(TestSupport::decodeQr(pngOf(copied)), address);
}

// Showing the QR code for a comparison builds the comparison address from the selected rows. It
// stores that address on the link label, and the code shows that same address.
void TestCopyWindow::qrCode_comparisonEncodesTheSelectedRows()
{
    start(m_launcher);
    QVERIFY(TestSupport::showEveryRow(*m_form));
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    const QModelIndex first = list->model()->index(0, 1);
    const QModelIndex second = list->model()->index(1, 1);
    // The row is scrolled into view first, so its visual rectangle lies inside the viewport and
    // the click lands on it.
    list->scrollTo(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    // Control adds the second row to the selection instead of replacing it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(second).center());
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    // Part numbers sit in column 0; the clicks above went to column 1.
    const QString firstPartNo = list->model()->index(0, 0).data().toString();
    const QString secondPartNo = list->model()->index(1, 0).data().toString();

    QMenu *qrMenu = openQrMenu(u"BtnCompareMulti"_s, u"QRCompareMultiMain"_s);
    QVERIFY(qrMenu);
    // Built from the selection when the code is shown, and kept on the link.
    const QString address = m_form->findChild<LinkLabel *>(u"LnkLabelCompareMulti"_s)->address();
    QVERIFY2(address.contains(firstPartNo) && address.contains(secondPartNo), qPrintable(address));
    const QImage image = shownQr(*qrMenu);
    QVERIFY(!image.isNull());
    if (!TestSupport::canDecodeQr())
        QSKIP("zbarimg is not installed: the code is not read back");
    QCOMPARE(TestSupport::decodeQr(pngOf(image)), address);
}

// The multi basket button writes Export.html into the temp folder and opens it. Heading rows are
// skipped, products are numbered from 1 with their packing units, text is HTML-escaped, and the
// page is titled and headed like the button and the selection.
void TestCopyWindow::basketMulti_opensAPageOfTheProductsWithoutHeadings()
{
    m_startup->environment.catalogue = embeddedCatalogue(); // with the interface texts
    start(m_launcher);
    QVERIFY(TestSupport::showEveryRow(*m_form));
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    // Under the shown product, an accessory heading and an accessory whose text needs escaping.
    ResultList &rows = m_form->session().resultList();
    const int id = rows.focused();
    const ProductRecord product = rows.record(id);
    // A group row whose type code "Fittings" must not appear on the page.
    ProductRecord heading;
    heading.typeCode = u"Fittings"_s;
    heading.isGroupRow = true;
    ProductRecord accessory = product;
    accessory.isAccessoryRow = true;
    accessory.partNo = u"536256"_s;
    accessory.typeCode = u"KRNU-10-25-P-A"_s;
    // The description holds '<', '&' and '"', so the page must escape all three.
    accessory.description = u"<b>clevis</b> & \"foot\""_s;
    accessory.packingUnit = u"4"_s;
    rows.clearChildren(id);
    rows.appendChild(id, heading);
    rows.appendChild(id, accessory);
    m_form->search().listRebuilt(product.partNo);
    const QModelIndex parent = list->currentIndex().siblingAtColumn(0);
    list->expand(parent);
    // Both children, heading and accessory, must be under the parent before they are clicked.
    QCOMPARE(list->model()->rowCount(parent), 2);
    // The list is low: each row is scrolled to, as a user does, before the click.
    const auto rowCentre = [list](const QModelIndex &row) {
        list->scrollTo(row);
        return list->visualRect(row.siblingAtColumn(1)).center();
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(parent));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(list->model()->index(0, 0, parent)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(list->model()->index(1, 0, parent)));
    QCOMPARE(list->selectionModel()->selectedRows().size(), 3);

    QAction *basket = action(u"BtnAdd2BasketMulti"_s);
    // The basket action may have several buttons; the visible one is clicked, as a user would.
    QToolButton *button = nullptr;
    for (QObject *object : basket->associatedObjects()) {
        if (auto *tool = qobject_cast<QToolButton *>(object); tool && tool->isVisible())
            button = tool;
    }
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);

    const QString page = m_startup->environment.tempFolder + u"Export.html"_s;
    // Exactly one URL was opened, and it is the written page.
    QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    const QString html = QString::fromUtf8(readFile(page));
    const QStringList lines = html.split(u"\r\n"_s);
    // The heading is skipped: the product and its accessory are items 1 and 2, each with its packing unit.
    for (const QString &field : {u"<input name=\"m_1\" value=\""_s + product.partNo + u"\" type=\"hidden\">"_s,
                                 u"<input name=\"q_1\" value=\""_s + product.packingUnit + u"\" type=\"hidden\">"_s,
                                 u"<input name=\"m_2\" value=\"536256\" type=\"hidden\">"_s,
                                 u"<input name=\"q_2\" value=\"4\" type=\"hidden\">"_s})
        QVERIFY2(lines.contains(field), qPrintable(field));
    // Three rows were selected but the heading is skipped, so there is no third item.
    QVERIFY(!html.contains(u"m_3"_s));
    QVERIFY(!html.contains(u"Fittings"_s));
    QVERIFY(lines.contains(u"<td>&lt;b&gt;clevis&lt;/b&gt; &amp; &quot;foot&quot;</td>"_s));
    // Titled like the button, headed like the selection.
    QVERIFY(!basket->toolTip().isEmpty());
    QVERIFY2(lines.contains(u"<title>"_s + basket->toolTip() + u"</title><style>"_s),
             qPrintable(lines.filter(u"<title>"_s).join(u'|') + u" / "_s + basket->toolTip()));
    const QString selection = m_form->findChild<QLabel *>(u"LabelMultiSelect"_s)->text();
    QVERIFY(lines.contains(u"<h2 style=\"width: 100%; margin-top:0px\">"_s + selection.toHtmlEscaped() + u"</h2>"_s));
}

// When the page cannot be written, the user gets one error and the stale or missing page is never
// opened.
void TestCopyWindow::basketMulti_pageThatCannotBeWrittenIsNotOpened()
{
    // Something else holds the page's name: opening it would show no page, or an old one.
    QVERIFY(QDir().mkpath(m_startup->environment.tempFolder + u"Export.html"_s));
    start(m_launcher);
    QVERIFY(TestSupport::showEveryRow(*m_form));
    QStringList messages;
    // Messages are collected instead of shown, so the error box does not block; the hook is set
    // after start, once the actions exist.
    m_form->detail().actions().showMessage = [&messages](const QString &title, const QString &text, bool) {
        messages << title + u": "_s + text;
    };
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    const QModelIndex first = list->model()->index(0, 1);
    const QModelIndex second = list->model()->index(1, 1);
    list->scrollTo(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(second).center());
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    // Every visible button of the basket action is clicked; exactly one message is expected below.
    for (QObject *object : action(u"BtnAdd2BasketMulti"_s)->associatedObjects()) {
        if (auto *tool = qobject_cast<QToolButton *>(object); tool && tool->isVisible())
            QTest::mouseClick(tool, Qt::LeftButton);
    }
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(u"Error: Couldn't write "_s), qPrintable(messages[0]));
    QVERIFY(m_launcher.opened.isEmpty());
}

// QTEST_MAIN makes the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestCopyWindow)
#include "tst_copywindow.moc"
