// The parts-list window hands its lines to the engineering programs: a
// recording script stands in for each program, found through the registry
// files as an installed one would be.
#include "catalogue/ProductRecord.h"
#include "desktop/ExternalTools.h"
#include "desktop/platform/Launcher.h"
#include "partslist/PartsLists.h"
#include "partslist/ui/PartsListHandovers.h"
#include "partslist/ui/PartsListWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Starts programs for real; addresses and folders are only noted.
class ToolLauncher final : public Launcher
{
public:
    // Process starts go to the real desktop launcher so the recording scripts actually run. URLs
    // are only appended to opened and reported as success.
    bool start(const ProgramStart &program) override { return m_real.start(program); }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    // Cleared in init; the DXF case expects the temporary folder here.
    QList<QUrl> opened;

private:
    DesktopLauncher m_real;
};

// Holds one call to the window's tell hook; the defaulted == lets QCOMPARE check whole lists of
// messages.
struct Message
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    bool operator==(const Message &) const = default;
};

// Arguments come in the order quantity, part number, type, then the optional codes, customer part
// number and stroke.
PartsListLine line(const QString &quantity, const QString &partNo, const QString &type,
                   const QString &id1 = {}, const QString &id2 = {}, const QString &customer = {},
                   const QString &stroke = {})
{
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    l[PartsListLine::Type] = type;
    l[PartsListLine::Id1] = id1;
    l[PartsListLine::Id2] = id2;
    l[PartsListLine::CustomerPartNo] = customer;
    l[PartsListLine::Stroke] = stroke;
    return l;
}

// Program paths relative to the temporary folder. startWindow installs the listed ones there and
// points the registry file or the program folder at them.
const QString kStarter = u"tools/starter"_s;
const QString kPro = u"tools/pro"_s;
const QString kBasketTool = u"data/23d-libs/norix/script/qvr/zudevevev.exe"_s;
const QString kCompareTool = u"cad/software/bin/x86/32/pdatamgr.exe"_s;
const QString kEplan = u"program/EplanDataPortal/EplanDataPortalExtern.exe"_s;

} // namespace

class TestPartsListHandovers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void draftix_buttonAndCtrlF_handTheListsFile();
    void draftix_twoEditions_theChosenOneStartsFromThenOn();
    void cadBasket_withoutEplan_buttonStartsTheToolWithTheJob();
    void eplan_entriesHandThePartNumbersWithTheCredentials_data();
    void eplan_entriesHandThePartNumbersWithTheCredentials();
    void cadComparison_followsTheKinds_data();
    void cadComparison_followsTheKinds();
    void failures_areShownAsErrors();

private:
    // A program that records its working folder, arguments and environment, one a line, when it runs.
    void installTool(const QString &relative, int exitCode = 0);
    QStringList recorded(const QString &relative) const;
    void startWindow(const QStringList &installed, const std::vector<PartsListLine> &lines);
    QToolButton *button(const char *name) const;
    void clickMenuEntry(QMenu *menu, const char *name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PartsLists> m_lists;
    std::unique_ptr<PartsListWindow> m_window;
    ExternalTools m_tools;
    ToolLauncher m_launcher;
    // Maps part number to product kind for the catalogue and kind hooks; a part number missing
    // here counts as not in the catalogue.
    std::map<QString, QString> m_kinds;
    QList<Message> m_messages;
    // One id1|id2|part-number entry per configuration request, showing which lines needed one.
    QStringList m_asked;
    decltype(PartsListHandovers::tell) m_boxes; // the window's own message boxes
};

void TestPartsListHandovers::init()
{
    // Every test gets a fresh folder, so records and installed tools never carry over.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_kinds.clear();
    m_messages.clear();
    m_asked.clear();
    m_launcher.opened.clear();
}

void TestPartsListHandovers::cleanup()
{
    // The window is built on m_lists, so it goes first, and the folder holding the tools goes
    // last.
    m_window.reset();
    m_lists.reset();
    m_dir.reset();
}

void TestPartsListHandovers::installTool(const QString &relative, int exitCode)
{
    const QString path = m_dir->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The record sits next to the program, under its path plus .record.
    const QString record = path + u".record"_s;
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes to a .part file and renames it once complete, so recorded(), which waits
    // only for the record to exist, never reads half a record. It then exits with exitCode.
    script.write(
        QStringLiteral(
            "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done; env; } > '%1.part'\n"
            "mv '%1.part' '%1'\nexit %2\n")
            .arg(record)
            .arg(exitCode)
            .toUtf8());
    script.close();
    // The script runs through /bin/sh only if its owner may execute it; failures_areShownAsErrors
    // removes this bit to make a start fail.
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
}

QStringList TestPartsListHandovers::recorded(const QString &relative) const
{
    QFile record(m_dir->filePath(relative) + u".record"_s);
    // Waits up to 10 s for the run to finish. A missing record yields the single entry (not
    // started), which fails any expected argument list with a readable value.
    if (!QTest::qWaitFor([&record] { return record.exists(); }, 10000) || !record.open(QIODevice::ReadOnly))
        return {u"(not started)"_s};
    QStringList arguments;
    for (const QString &text : QString::fromUtf8(record.readAll()).split(u'\n')) {
        // Only argument lines are returned; the working-folder and environment lines are skipped.
        if (text.startsWith(u"arg:"))
            arguments << text.mid(4);
    }
    return arguments;
}

void TestPartsListHandovers::startWindow(const QStringList &installed,
                                         const std::vector<PartsListLine> &lines)
{
    const QString root = m_dir->path();
    QString registry;
    // Each edition gets a registry value only when it is installed, ExePath for kStarter and
    // ExePathP for kPro; the section is left out when neither is.
    if (installed.contains(kStarter) || installed.contains(kPro)) {
        registry += u"[Software\\Norix\\Draftix\\]\n"_s;
        if (installed.contains(kStarter))
            registry += u"ExePath="_s + root + u'/' + kStarter + u'\n';
        if (installed.contains(kPro))
            registry += u"ExePathP="_s + root + u'/' + kPro + u'\n';
    }
    // The CAD section is always written and points at root/cad, where start.env is placed next.
    registry +=
        u"[Software\\Norix\\CAD]\nVersion=12\n[Software\\Norix\\CAD\\12]\nInstallDir="_s + root + u"/cad\n"_s;
    QFile file(m_dir->filePath(u"registry.ini"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(registry.toUtf8());
    file.close();
    QDir().mkpath(m_dir->filePath(u"cad/Software"_s));
    QFile startEnv(m_dir->filePath(u"cad/Software/start.env"_s));
    QVERIFY(startEnv.open(QIODevice::WriteOnly));
    startEnv.write("[ENVIRONS]\nCADENAS_DATA=" + root.toUtf8() + "/data\n");
    startEnv.close();
    for (const QString &tool : installed)
        installTool(tool);
    // An empty compare script at the path that the comparison case expects after -script.
    QFile compare(m_dir->filePath(u"data/23d-libs/norix/script/qvr/compare.vbb"_s));
    QDir().mkpath(QFileInfo(compare).absolutePath());
    QVERIFY(compare.open(QIODevice::WriteOnly));
    compare.close();
    // Detection reads only these files; the program folder lies under root, so kEplan is found
    // there.
    m_tools = ExternalTools::detect({.registry = RegistryKeys::load(file.fileName(), {}),
                                     .programFolder = root + u"/program/"_s,
                                     .sapGuiShortcut = {}});

    // The lines go into the current list before the window exists, so the window shows them from
    // the start.
    m_lists = std::make_unique<PartsLists>();
    m_lists->current().lines = lines;
    m_window = std::make_unique<PartsListWindow>(*m_lists);
    PartsListHandovers &handovers = m_window->handovers();
    handovers.tools = &m_tools;
    handovers.launcher = &m_launcher;
    // Rows live in a function-static map so the returned pointer stays valid after the call. The
    // map outlives each test, but every lookup rewrites the row's part number and kind.
    handovers.findCatalogueRow = [this](const QString &partNo) -> const ProductRecord * {
        static std::map<QString, ProductRecord> rows;
        const auto kind = m_kinds.find(partNo);
        if (kind == m_kinds.end())
            return nullptr;
        ProductRecord &row = rows[partNo];
        row.partNo = partNo;
        row.kind = kind->second;
        return &row;
    };
    handovers.kindOf = [this](const QString &partNo) {
        // count is checked first because operator[] would add missing part numbers to the map.
        return m_kinds.count(partNo) ? m_kinds[partNo] : QString();
    };
    // Records each request and answers at once with a fixed configured result, without asking a
    // real service.
    handovers.askConfiguration = [this](const QString &id1, const QString &id2, const QString &partNo) {
        m_asked << id1 + u'|' + id2 + u'|' + partNo;
        ConfigurationService::Result result;
        result.status = ConfigurationService::Result::Status::Answered;
        result.answer.configured = u"X"_s;
        result.answer.parameters = u"M_PARTNO=8024299#x26;&IDCODE1=KV"_s;
        return result;
    };
    // The password contains a space and an ampersand, so the portal case shows it arrives as one
    // unchanged argument.
    handovers.askEplanCredentials = [] { return std::optional(std::pair{u"ann"_s, u"p&ss word"_s}); };
    // Kept so a test can put the real message boxes back.
    m_boxes = handovers.tell;
    handovers.tell = [this](QMessageBox::Icon icon, const QString &title, const QString &text) {
        m_messages << Message{icon, title, text};
    };
    // The buttons and menu entries shown follow only what detection found.
    PartsListWindow::ToolVisibility visibility;
    visibility.draftix = m_tools.draftixShown();
    visibility.draftixEditions = m_tools.draftixEditionMenuShown();
    visibility.cadBasket = m_tools.cadMultiButtonShown();
    visibility.cadBasketEntry = m_tools.cadMultiMenuShown();
    visibility.eplan = m_tools.eplanShown();
    visibility.cadCompare = m_tools.cadCompareShown();
    m_window->setToolVisibility(visibility);
    m_window->resize(1600, 400);
    m_window->show();
    // Clicks and key presses need an exposed, active window; focusing the table gives Ctrl+F a
    // widget to go to.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    m_window->currentTable()->setFocus();
}

QToolButton *TestPartsListHandovers::button(const char *name) const
{
    // The action is found by object name, then mapped to the widget that the toolbar named
    // ToolBar1 made for it.
    auto *action = m_window->findChild<QAction *>(QString::fromLatin1(name));
    return qobject_cast<QToolButton *>(
        m_window->findChild<QToolBar *>(u"ToolBar1"_s)->widgetForAction(action));
}

void TestPartsListHandovers::clickMenuEntry(QMenu *menu, const char *name)
{
    // Waits because the menu opens only after the button click, then clicks the entry's centre as
    // a user would instead of triggering the action.
    QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    QAction *entry = menu->findChild<QAction *>(QString::fromLatin1(name));
    QVERIFY(entry && entry->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

void TestPartsListHandovers::draftix_buttonAndCtrlF_handTheListsFile()
{
    // The type holds a double quote and the customer part number holds &, < and >, to check
    // escaping in the handed file.
    startWindow({kStarter}, {line(u"2"_s, u"152600"_s, u"ABC-12\"X"_s, u"ABC-12-100-X"_s, {}, u"C&<1>"_s),
                             line(u"1"_s, u"536256"_s, u"KRNU"_s)});
    QToolButton *add = button("Add2Draftix");
    QVERIFY(add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    const QStringList arguments = recorded(kStarter);
    QCOMPARE(arguments.size(), 1);
    // The single argument is the path of the parts-list file handed to the program.
    QFile handed(arguments.front());
    QVERIFY(handed.open(QIODevice::ReadOnly));
    // Values are escaped as entities and lines end in CR LF. The second item has no id1 or
    // customer attribute because those fields are empty.
    QCOMPARE(handed.readAll(),
             QByteArray(
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<parts-list creator=\"Zelquist\">\r\n"
                 "<item quantity=\"2\" part-no=\"152600\" type=\"ABC-12&quot;X\"  x-stroke=\"100\" "
                 "id1=\"ABC-12-100-X\" cust-part-no=\"C&amp;&lt;1&gt;\">\r\n</item>\r\n"
                 "<item quantity=\"1\" part-no=\"536256\" type=\"KRNU\" >\r\n</item>\r\n</parts-list>\r\n"));
    QVERIFY(QFileInfo(handed).fileName().startsWith(u'~'));
    QCOMPARE(m_messages, QList<Message>());

    // The record is removed so the next wait can only see the run started by Ctrl+F.
    QFile::remove(m_dir->filePath(kStarter) + u".record"_s);
    QTest::keyClick(m_window->currentTable(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(recorded(kStarter).size(), 1);
}

void TestPartsListHandovers::draftix_twoEditions_theChosenOneStartsFromThenOn()
{
    startWindow({kStarter, kPro}, {line(u"1"_s, u"536256"_s, u"KRNU"_s)});
    QTest::mouseClick(button("Add2Draftix"), Qt::LeftButton);
    // With both editions installed, the button opens this menu instead of starting a program.
    auto *menu = m_window->findChild<QMenu *>(u"PopupMenuDraftix"_s);
    clickMenuEntry(menu, "Draftix5Professional1");
    QCOMPARE(recorded(kPro).size(), 1);
    QVERIFY(!QFile::exists(m_dir->filePath(kStarter) + u".record"_s));

    QFile::remove(m_dir->filePath(kPro) + u".record"_s);
    // Once an edition is chosen, Ctrl+F starts it directly, and the other edition never runs.
    QTest::keyClick(m_window->currentTable(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(recorded(kPro).size(), 1);
    QVERIFY(!QFile::exists(m_dir->filePath(kStarter) + u".record"_s));
}

void TestPartsListHandovers::cadBasket_withoutEplan_buttonStartsTheToolWithTheJob()
{
    // 152600 is kind X and 8024299 kind F; 999 is missing from the kinds and so from the
    // catalogue.
    m_kinds = {{u"152600"_s, u"X"_s}, {u"8024299"_s, u"F"_s}};
    startWindow({kBasketTool}, {line(u"1"_s, u"152600"_s, u"DSBC-Ö"_s, u"DSBC-32-100"_s, {}, {}, u"100"_s),
                                line(u"1"_s, u"999"_s, u"NOT-IN-CATALOGUE"_s),
                                line(u"1"_s, u"8024299"_s, u"KVTUG"_s, u"KV-1"_s, u"B1T"_s)});
    QToolButton *cad = button("BtnZUDEvevev");
    QVERIFY(cad->isVisible());
    // Without the portal tool the button has no menu, and a click starts the basket tool directly.
    QCOMPARE(cad->menu(), nullptr);
    QTest::mouseClick(cad, Qt::LeftButton);
    const QStringList arguments = recorded(kBasketTool);
    QCOMPARE(arguments.size(), 1);
    QVERIFY(arguments.front().startsWith(u"-job="));
    // The argument is -job= followed by the job file's path; mid(5) strips the prefix.
    QFile job(arguments.front().mid(5));
    QVERIFY(job.open(QIODevice::ReadOnly));
    // The job file holds one byte per character (Ö as 0xD6). Part 999 is left out, the stroke
    // fills XH, and only the kind F line gets configuration parameters on CA.
    QCOMPARE(
        job.readAll(),
        QByteArray("FILETYPE=ZUDEvevev_Tool_ASCII_File\r\n"
                   "START:\r\nPN:=152600\r\nO1:=DSBC-32-100\r\nO2:=\r\nFA:=DSBC-\xd6\r\nTB:=DSBC-\xd6\r\n"
                   "XH:=100\r\nCA:=customer_number_cns=\r\nEND:\r\n"
                   "START:\r\nPN:=8024299\r\nO1:=KV-1\r\nO2:=B1T\r\nFA:=KVTUG\r\nTB:=KVTUG\r\n"
                   "XH:=\r\nCA:=M_PARTNO=8024299&IDCODE1=KV\r\nEND:\r\n"));
    // Exactly one configuration request, for the kind F line, with its two codes and its part
    // number.
    QCOMPARE(m_asked, QStringList{u"KV-1|B1T|8024299"_s});

    // The context menu's entry does the same.
    QFile::remove(m_dir->filePath(kBasketTool) + u".record"_s);
    // Triggering the context-menu action directly, without opening the menu, must start the tool
    // too.
    m_window->findChild<QAction *>(u"MNUCAD"_s)->trigger();
    QCOMPARE(recorded(kBasketTool).size(), 1);
}

void TestPartsListHandovers::eplan_entriesHandThePartNumbersWithTheCredentials_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("folderOpened");
    QTest::newRow("basket") << u"MenuItemEPLANBasketPL"_s << u"AddToBasket"_s << false;
    QTest::newRow("DXF") << u"MenuItemEPLANDXFPL"_s << u"GetDXF"_s << true;
}

void TestPartsListHandovers::eplan_entriesHandThePartNumbersWithTheCredentials()
{
    QFETCH(QString, entry);
    QFETCH(QString, method);
    QFETCH(bool, folderOpened);
    startWindow({kEplan}, {line(u"1"_s, u"536256"_s, u"A"_s), line(u"3"_s, u"152600"_s, u"B"_s)});
    QToolButton *cad = button("BtnZUDEvevev");
    QVERIFY(cad->isVisible());
    // With the portal tool installed, the button gets this popup menu.
    auto *menu = m_window->findChild<QMenu *>(u"PopupMenuCADMultiPL"_s);
    QCOMPARE(cad->menu(), menu);
    // The CAD basket tool is not installed: its entry stays hidden.
    QVERIFY(!menu->findChild<QAction *>(u"MenuItemCADMultiPL"_s)->isVisible());
    const QByteArray name = entry.toLatin1();
    // A click on a menu button blocks while the menu is open, so the entry click is queued first
    // and runs inside the menu's event loop.
    QTimer::singleShot(0, this, [this, menu, name] { clickMenuEntry(menu, name.constData()); });
    QTest::mouseClick(cad, Qt::LeftButton);
    // Each option and its value are separate arguments, and each value is prefixed with -. Part
    // numbers are joined with ; including a trailing one.
    QCOMPARE(recorded(kEplan),
             (QStringList{u"/LoginName"_s, u"-ann"_s, u"/Password"_s, u"-p&ss word"_s, u"/Methode"_s,
                          u"-"_s + method, u"/Parts"_s, u"-536256;152600;"_s}));
    // Only the DXF entry opens a folder, the system temporary one, and it does so through the
    // launcher.
    QCOMPARE(m_launcher.opened,
             folderOpened ? QList<QUrl>{QUrl::fromLocalFile(QDir::tempPath())} : QList<QUrl>());
}

void TestPartsListHandovers::cadComparison_followsTheKinds_data()
{
    QTest::addColumn<QString>("secondKind");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("title"); // of the message shown, if any
    QTest::newRow("fixed products") << QString() << true << QString();
    QTest::newRow("variable length") << u"X"_s << true << u"X-length compare"_s;
    QTest::newRow("configurable") << u"F"_s << false << u"Compare configurable products"_s;
}

void TestPartsListHandovers::cadComparison_followsTheKinds()
{
    QFETCH(QString, secondKind);
    QFETCH(bool, started);
    QFETCH(QString, title);
    // The first product has an empty kind and the second takes the row's kind; the middle line
    // NOPE is not in the catalogue.
    m_kinds = {{u"536256"_s, u""_s}, {u"152600"_s, secondKind}};
    startWindow({kCompareTool}, {line(u"1"_s, u"536256"_s, u"A"_s), line(u"1"_s, u"NOPE"_s, u"B"_s),
                                 line(u"1"_s, u"152600"_s, u"C"_s)});
    QTableView *table = m_window->currentTable();
    // Centre of a row's cell in column 1, in viewport coordinates, where the clicks land.
    const auto rowCentre = [table](int row) {
        return table->visualRect(table->model()->index(row, 1)).center();
    };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // Ctrl-click adds row 2 and skips the NOPE line, so exactly two products are selected.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
    QCOMPARE(m_window->selectedRows(), (std::vector<int>{0, 2}));
    QVERIFY(m_window->findChild<QAction *>(u"BtnCADComparePL"_s)->isVisible());
    QToolButton *compare = button("BtnCADComparePL");
    // The toolbar button may appear only after the selection changes, so this retries until it
    // shows.
    QTRY_VERIFY(compare->isVisible());
    QTest::mouseClick(compare, Qt::LeftButton);
    // Fixed products start with no message, kind X starts and shows an information box, and kind F
    // shows one and starts nothing.
    QCOMPARE(m_messages.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        QCOMPARE(m_messages.front().title, title);
        QCOMPARE(m_messages.front().icon, QMessageBox::Information);
    }
    // A start that must not happen is checked by waiting half a second for a record that should
    // never appear.
    if (started)
        QCOMPARE(recorded(kCompareTool),
                 (QStringList{u"-script"_s, m_dir->filePath(u"data/23d-libs/norix/script/qvr/compare.vbb"_s),
                              u"-TNR1"_s, u"536256"_s, u"-TNR2"_s, u"152600"_s}));
    else
        QVERIFY(!QTest::qWaitFor(
            [this] { return QFile::exists(m_dir->filePath(kCompareTool) + u".record"_s); }, 500));
}

void TestPartsListHandovers::failures_areShownAsErrors()
{
    startWindow({kStarter}, {line(u"1"_s, u"536256"_s, u"A"_s)});
    // A program that cannot be started, in the box the user sees.
    QFile::setPermissions(m_dir->filePath(kStarter), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The real tell hook is put back, so a genuine message box appears.
    m_window->handovers().tell = m_boxes;
    QString seen;
    // The modal box blocks the click below, so a queued callback waits for it, records its title,
    // text and icon, and presses OK.
    QTimer::singleShot(0, this, [&seen] {
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
                                5000));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        seen = box->windowTitle() + u'|' + box->text() + u'|' + QString::number(box->icon());
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(button("Add2Draftix"), Qt::LeftButton);
    QCOMPARE(seen, u"Error|Couldn't start Draftix|"_s + QString::number(QMessageBox::Warning));

    // One that starts and ends with an error is told when it ends.
    installTool(kStarter, 3);
    // Back to recording: the exit code is reported when the process ends, not during the click.
    m_window->handovers().tell = [this](QMessageBox::Icon icon, const QString &title, const QString &text) {
        m_messages << Message{icon, title, text};
    };
    // installTool rewrote the script with exit code 3 and added the execute bit again, so this
    // start succeeds.
    QTest::mouseClick(button("Add2Draftix"), Qt::LeftButton);
    // Waits up to 10 s because the message comes only after the script finishes; the text names
    // the program by its file name.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_messages,
        (QList<Message>{{QMessageBox::Warning, u"Error"_s, u"starter ended with error code 3."_s}}), 10000);
}

// Needs a full QApplication because these tests show widgets and message boxes.
QTEST_MAIN(TestPartsListHandovers)
#include "tst_partslisthandovers.moc"
