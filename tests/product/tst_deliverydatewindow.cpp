// The delivery-date button of the detail view and the parts list's run over its lines, driven
// as a user does, against the stand-in web service.
#include "TestSupport.h"
#include "WindowStart.h"
#include "catalogue/TableSource.h"
#include "app/ui/MainWindow.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsLists.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "partslist/ui/ProgressOverlay.h"
#include "product/ui/DeliveryDateButton.h"
#include "product/ui/DetailController.h"
#include "web/WebClient.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <QMenu>
#include "partslist/MassDownload.h"
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// The arguments pass through to the service program, and the tests use them to add a delay in
// milliseconds or a fault such as status500, drop or truncate.
class Service final : public StandInService
{
public:
    explicit Service(const QStringList &arguments = {}) : StandInService(QString::fromUtf8(ZELQUIST_SERVICE), arguments) {}
};

// The caption the button shows while it holds no date. The tests only match its start.
const QString kLabel = u"Shipping date"_s;

} // namespace

// QtTest runs every private slot on one instance and calls init before and cleanup after each one,
// so every test function gets a fresh window and a fresh temporary startup.
class TestDeliveryDateWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void button_showsTheDateUntilAnotherProductShows();
    void button_answerForAnEarlierProductIsDropped();
    void button_failingServiceShowsOnRequest_data();
    void button_failingServiceShowsOnRequest();
    void functionKey_asksAsTheButtonDoes();
    void partsList_datesEveryLine();
    void partsList_cancelKeepsTheDatesFetched();
    void partsList_internalRoute_data();
    void partsList_internalRoute();
    void massDownload_fetchesEveryLinesFilesPausingBetweenWebDownloads();
    void massDownload_brokenAnswerLeavesNoPartialFile();

private:
    void start(const Service &service, const QByteArray &settings = {});
    QToolButton *button() const { return m_form->deliveryDates().button(); }
    // The date the service gives for a part, shown as the user's locale writes it.
    static QString dateOf(const Service &service, const QString &partNo);
    // Replaces the current parts list with one line per number, each with quantity 1 and delivery
    // time "old", so a test can see whether a run replaced or emptied that field.
    void fillCurrentList(const QStringList &partNos);
    // Reads back the text that the current table shows in the delivery-time column of a row.
    QString deliveryTime(int row) const;

    // Reset in cleanup after the window, because the window is built from this startup's
    // environment.
    std::unique_ptr<TemporaryStartup> m_startup;
    std::unique_ptr<MainWindow> m_form;
    // Records the addresses and folders the window asks to open, instead of opening them. It lives
    // as long as the test object, across all test functions.
    RecordingLauncher m_launcher;
};

void TestDeliveryDateWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_startup->environment.online = true;
    // The full interface texts: the button's label is among them.
    m_startup->environment.catalogue = embeddedCatalogue();
}

void TestDeliveryDateWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestDeliveryDateWindow::start(const Service &service, const QByteArray &settings)
{
    // Without a base address there is no service to write into the deployment file, so the helper
    // stops here.
    QVERIFY(!service.base().isEmpty());
    m_startup->writeProgramFile(u"deployment.ini"_s, service.deployment());
    // Every start opens on part 8100554, the part the button tests date. A test's own settings
    // follow on their own lines, as "F6L=i:51\n" does in the function-key test.
    m_startup->writeSettings("LastPartNo=s:8100554\n" + settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(showAndActivate(*m_form));
    // The button must exist and be shown once the window is active, or clicking it would prove
    // nothing.
    QVERIFY(button() && button()->isVisible());
}

QString TestDeliveryDateWindow::dateOf(const Service &service, const QString &partNo)
{
    // Asks the service directly, outside the window, for one piece of the part, so the expected
    // text comes from the service's own answer rather than from a fixed date.
    WebClient client(u"test"_s);
    const QByteArray answer = client.get(QUrl(service.base() + u"/cat/xqvr/xQVR.asp?xR=QVR3DatDeliveryDateV1&PartNoList="_s
                                              + partNo + u"&QuantityList=1"_s)).body;
    // Reads the first ten characters of outputparam.deliv_DATE as seconds since the epoch. A start
    // that is not a number gives 0.
    const qint64 seconds = QJsonDocument::fromJson(answer).object().value(u"outputparam").toObject()
                               .value(u"deliv_DATE").toString().left(10).toLongLong();
    // Adds one day before taking the UTC date: 1700000000 becomes 1700086400. That date is then
    // written in the locale's short format, which is the text the button is expected to show.
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds + 86400, Qt::UTC).date(), QLocale::ShortFormat);
}

void TestDeliveryDateWindow::fillCurrentList(const QStringList &partNos)
{
    PartsListWindow &lists = m_form->partsLists().window();
    std::vector<PartsListLine> lines;
    for (const QString &partNo : partNos) {
        PartsListLine line;
        line.quantity = u"1"_s;
        line[PartsListLine::PartNo] = partNo;
        line[PartsListLine::DeliveryTime] = u"old"_s;
        lines.push_back(line);
    }
    // Clearing first makes the list hold exactly these lines, whatever an earlier step of the test
    // added.
    lists.clearList(lists.lists().currentNumber());
    lists.addLines(lists.lists().currentNumber(), std::move(lines));
}

QString TestDeliveryDateWindow::deliveryTime(int row) const
{
    const PartsListWindow &lists = m_form->partsLists().window();
    const QTableView *table = lists.currentTable();
    // The table's column for a field sits one to the right of that field's index in the line.
    return table->model()->index(row, PartsListLine::DeliveryTime + 1).data().toString();
}

void TestDeliveryDateWindow::button_showsTheDateUntilAnotherProductShows()
{
    Service service;
    start(service);
    QVERIFY2(button()->text().startsWith(kLabel), qPrintable(button()->text()));
    // Before a date arrives the caption is not bold. After the answer it must be bold and coloured
    // #0091DC.
    QVERIFY(!button()->styleSheet().contains(u"bold"_s));
    QTest::mouseClick(button(), Qt::LeftButton);
    QTRY_COMPARE(button()->text(), dateOf(service, u"8100554"_s));
    QVERIFY(button()->styleSheet().contains(u"bold"_s) && button()->styleSheet().contains(u"#0091DC"_s));
    // The button widens to hold the date, with at least 50 pixels to spare beyond the text itself.
    QVERIFY(button()->minimumWidth() >= button()->fontMetrics().horizontalAdvance(button()->text()) + 50);
    // A line added now takes the date as its delivery time.
    m_form->findChild<QAction *>(u"BtnAddToPartsList"_s)->trigger();
    const auto &lines = m_form->session().partsLists().current().lines;
    QVERIFY(!lines.empty());
    QCOMPARE(lines.back()[PartsListLine::DeliveryTime], dateOf(service, u"8100554"_s));

    // Typing another part number into EditID1 makes the window show that product. That must put
    // the label caption back and drop the bold style.
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, u"536256"_s);
    QTRY_COMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QVERIFY(button()->text().startsWith(kLabel));
    QVERIFY(!button()->styleSheet().contains(u"bold"_s));
}

void TestDeliveryDateWindow::button_answerForAnEarlierProductIsDropped()
{
    // The service holds every answer back 700 ms, so the product can change while the request is
    // still open.
    Service service({u"--delay"_s, u"700"_s});
    start(service);
    auto *edit = m_form->findChild<QLineEdit *>(u"EditID1"_s);
    // While the answer is on its way the window takes the user's typing: another product shows.
    bool typed = false;
    // Fires 150 ms after the click, well before the 700 ms answer. The caption must still be the
    // label at that point, and the typed number switches the shown product.
    QTimer::singleShot(150, this, [&] {
        QVERIFY(m_form->deliveryDates().caption().startsWith(kLabel));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"536256"_s);
        typed = true;
    });
    QTest::mouseClick(button(), Qt::LeftButton);
    QTRY_VERIFY(typed);
    QTRY_COMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    // 900 ms passes the delayed answer. Had that answer been applied to the new product, the
    // caption would show a date instead of the label.
    QTest::qWait(900); // past the answer
    QVERIFY2(button()->text().startsWith(kLabel), qPrintable(button()->text()));
    // Only the click asked the service. Showing the new product sent no date request of its own.
    QCOMPARE(service.requests().filter(u"QVR3DatDeliveryDateV1"_s).size(), 1);
}

void TestDeliveryDateWindow::button_failingServiceShowsOnRequest_data()
{
    // Each row starts the service with a different fault, and every row must end in the same "On
    // request" text.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("server error") << QStringList{u"--fault"_s, u"status500"_s};
    QTest::newRow("connection dropped") << QStringList{u"--fault"_s, u"drop"_s};
    QTest::newRow("broken-off answer") << QStringList{u"--fault"_s, u"truncate"_s};
}

void TestDeliveryDateWindow::button_failingServiceShowsOnRequest()
{
    QFETCH(QStringList, arguments);
    Service service(arguments);
    start(service);
    QTest::mouseClick(button(), Qt::LeftButton);
    QTRY_COMPARE(button()->text(), u"On request"_s);
}

void TestDeliveryDateWindow::functionKey_asksAsTheButtonDoes()
{
    Service service;
    // Writes the F6L setting for this start. Pressing F6 must then fetch the date just as a click
    // does.
    start(service, "F6L=i:51\n");
    // Press and release are sent to the window's QWindow rather than to a focused widget, so the
    // key passes through the window's own key handling.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_F6, Qt::NoModifier);
        QCoreApplication::sendEvent(m_form->windowHandle(), &event);
    }
    QTRY_COMPARE(button()->text(), dateOf(service, u"8100554"_s));
}

void TestDeliveryDateWindow::partsList_datesEveryLine()
{
    Service service;
    start(service);
    // The middle number is expected to end as "On request", while the other two get the service's
    // dates.
    fillCurrentList({u"8100554"_s, u"99999999"_s, u"536256"_s});
    PartsListWindow &lists = m_form->partsLists().window();
    auto *run = lists.findChild<QAction *>(u"ButtonDeliveryDatePartsList"_s);
    QVERIFY(run->isEnabled());
    // The run's tooltip is the same date caption the detail view holds.
    QCOMPARE(run->toolTip(), m_form->detail().details().deliveryDateCaption);
    run->trigger();
    // With no delay the run has finished by the time trigger returns, so the results are checked
    // without waiting.
    QVERIFY(!lists.deliveryDatesRunning());
    QCOMPARE(deliveryTime(0), dateOf(service, u"8100554"_s));
    QCOMPARE(deliveryTime(1), u"On request"_s);
    QCOMPARE(deliveryTime(2), dateOf(service, u"536256"_s));
    QVERIFY(!lists.progressOverlay().isVisible());
    QVERIFY(run->isEnabled());
}

void TestDeliveryDateWindow::partsList_cancelKeepsTheDatesFetched()
{
    // A 400 ms delay per answer gives the 20 ms watch below time to see the overlay between
    // answers.
    Service service({u"--delay"_s, u"400"_s});
    start(service);
    fillCurrentList({u"8100554"_s, u"536256"_s, u"8100554"_s, u"536256"_s});
    PartsListWindow &lists = m_form->partsLists().window();
    // The overlay and its Cancel button need the list window on screen, so the window is shown
    // when it is not.
    if (!lists.isVisible())
        m_form->findChild<QAction *>(u"ShowPartslist"_s)->trigger();
    QTRY_VERIFY(lists.isVisible());
    auto *run = lists.findChild<QAction *>(u"ButtonDeliveryDatePartsList"_s);
    QToolButton *runButton = nullptr;
    // The action can be attached to several widgets. The first QToolButton among them is the one
    // clicked, as a user would click it.
    for (QObject *object : run->associatedObjects())
        runButton = runButton ? runButton : qobject_cast<QToolButton *>(object);
    QVERIFY(runButton);
    const QString expected = dateOf(service, u"8100554"_s);
    // Counts the requests made before the run, so the final check counts only the run's own
    // requests.
    const qsizetype asked = service.requests().filter(u"QVR3DatDeliveryDateV1"_s).size();
    const ProgressOverlay &overlay = lists.progressOverlay();
    // The overlay counts while the answers come in one by one; once the first date is in and
    // the second answer is on its way, the user cancels.
    bool emptiedFirst = false;
    bool cancelled = false;
    QString header;
    QString progressAtCancel;
    QTimer watch;
    // Polls every 20 ms. At the start the run empties row 0's "old" value, which sets
    // emptiedFirst. Once row 0 holds a date and the overlay reads "2/4", the action must be
    // disabled; Cancel is then clicked once, and cancelled stops every later tick.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (cancelled || !overlay.isVisible())
            return;
        header = overlay.header();
        if (deliveryTime(0).isEmpty()) {
            emptiedFirst = true;
            return;
        }
        if (overlay.progress() != u"2/4")
            return;
        progressAtCancel = overlay.progress();
        QVERIFY(!run->isEnabled());
        cancelled = true;
        QTest::mouseClick(overlay.findChild<QPushButton *>(u"ButtonCancel"_s), Qt::LeftButton);
    });
    watch.start(20);
    QTest::mouseClick(runButton, Qt::LeftButton);
    QTRY_VERIFY(cancelled);
    QVERIFY(!lists.deliveryDatesRunning());
    QVERIFY(!overlay.isVisible());
    QVERIFY(run->isEnabled());
    QVERIFY(emptiedFirst);
    QCOMPARE(header, run->toolTip());
    QCOMPARE(progressAtCancel, u"2/4"_s);
    // 800 ms covers the 400 ms answer that was still out when Cancel was clicked.
    QTest::qWait(800); // past the answer that was on its way
    // The first date stays. Rows 1 to 3 keep the empty value the run put in place of "old".
    QCOMPARE(deliveryTime(0), expected);
    for (int row = 1; row < 4; ++row)
        QCOMPARE(deliveryTime(row), QString());
    // Exactly two requests are expected: the first line's, and the one still out at the cancel.
    // The cancelled run asks for no third.
    QCOMPARE(service.requests().filter(u"QVR3DatDeliveryDateV1"_s).size(), asked + 2);
}

void TestDeliveryDateWindow::partsList_internalRoute_data()
{
    // countryShown is what the window's countryFieldShown hook returns.
    QTest::addColumn<bool>("countryShown");
    QTest::addColumn<int>("lastInternal"); // the last line that may take the internal route, from 0
    QTest::newRow("country field shown") << true << 19;
    QTest::newRow("country field hidden") << false << 10;
}

void TestDeliveryDateWindow::partsList_internalRoute()
{
    QFETCH(bool, countryShown);
    QFETCH(int, lastInternal);
    // Works on a list window alone, without the main window or the service. The hooks set below
    // replace the date lookup, the country check and the column width.
    PartsLists lists;
    PartsListWindow window(lists);
    // Twenty lines, with quantities 1 to 20 and part numbers 8100000 to 8100019.
    std::vector<PartsListLine> lines(20);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].quantity = QString::number(i + 1);
        lines[i][PartsListLine::PartNo] = QString::number(8100000 + i);
    }
    window.addLines(lists.currentNumber(), std::move(lines));
    QList<bool> noSap;
    // Records, in call order, whether each line was told to skip the internal route. It answers
    // with the line's quantity, so line i gets "i+1 days".
    window.deliveryDate = [&noSap](const PartsListLine &line, bool skipInternal) -> std::optional<QString> {
        noSap << skipInternal;
        return line.quantity + u" days"_s;
    };
    window.countryFieldShown = [countryShown] { return countryShown; };
    window.deliveryColumnWidth = [] { return 99; };
    window.findChild<QAction *>(u"ButtonDeliveryDatePartsList"_s)->trigger();
    QCOMPARE(noSap.size(), 20);
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(noSap[i], i > lastInternal);
        QCOMPARE(lists.current().lines[size_t(i)][PartsListLine::DeliveryTime], QString::number(i + 1) + u" days"_s);
    }
    // After the run, the delivery column takes the width the hook gives, 99.
    QCOMPARE(window.currentTable()->columnWidth(PartsListLine::DeliveryTime + 1), 99);
}

QTEST_MAIN(TestDeliveryDateWindow)
#include "tst_deliverydatewindow.moc"

void TestDeliveryDateWindow::massDownload_fetchesEveryLinesFilesPausingBetweenWebDownloads()
{
    Service service;
    start(service);
    fillCurrentList({u"8100554"_s, u"536256"_s});
    PartsListWindow &lists = m_form->partsLists().window();
    {
        PartsListModel *model = lists.model(lists.lists().currentNumber());
        PartsListLine line = model->line(1);
        line[PartsListLine::CustomerPartNo] = u"K:7"_s;
        line[PartsListLine::Id1] = u"A/B"_s;
        model->setLine(1, std::move(line));
    }
    QTemporaryDir folder;
    QString asked;
    // Replaces the folder dialog, which records its title and answers with the temporary folder.
    // Messages are collected instead of shown.
    lists.askFolder = [&](const QString &title) { asked = title; return folder.path(); };
    QStringList messages;
    lists.showMessage = [&](const QString &, const QString &text) { messages << text; };
    auto *menu = lists.findChild<QMenu *>(u"PopupMenuMassDownload"_s);
    QVERIFY(menu);
    auto *both = menu->findChild<QAction *>(u"MassDownloadData_and_RelDataSheet"_s);
    QVERIFY(both && both->isEnabled());
    // Cleared so the final check sees only what this run opens.
    m_launcher.opened.clear();
    both->trigger();
    QVERIFY(lists.massDownloadRunning());
    QPointer<MassDownloadRun> run = lists.massDownloadRun();
    // The run has already started, and its pause is set to zero so the test does not wait between
    // downloads.
    run->pause = std::chrono::milliseconds(0);
    QTRY_VERIFY(!lists.massDownloadRunning());
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    const QString language = m_form->session().linkBases().linkLanguage.toUpper();
    const QString first = u"8100554  "_s + language + u".pdf"_s;
    const QString second = u"K7 536256 AB "_s + language + u".pdf"_s;
    QVERIFY(QFile::exists(folder.filePath(first)));
    QVERIFY(QFile::exists(folder.filePath(second)));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // Only files, and nothing left under a temporary name.
    for (const QString &file : files)
        QVERIFY2(file.endsWith(u".pdf"_s), qPrintable(file));
    QVERIFY(QFile(folder.filePath(first)).size() > 0);
    // When the run ends, the window opens the target folder, exactly once.
    QCOMPARE(m_launcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
    QVERIFY(!lists.progressOverlay().isVisible());

    // Pictures: one pause between two web downloads, none before the first or after the last.
    QTemporaryDir pictures;
    // A second run, for pictures only, into a fresh folder.
    lists.askFolder = [&](const QString &) { return pictures.path(); };
    lists.findChild<QAction *>(u"MassDownload_Images"_s)->trigger();
    run = lists.massDownloadRun();
    QVERIFY(run);
    run->pause = std::chrono::milliseconds(0);
    const int webSteps = run->count();
    int pauses = -1;
    MassDownloadRun *running = run;
    // pausesTaken is read when the run emits finished, so it counts the pauses of the whole run.
    connect(running, &MassDownloadRun::finished, this, [&pauses, running] { pauses = running->pausesTaken(); });
    QTRY_VERIFY(!lists.massDownloadRunning());
    QVERIFY(webSteps >= 2);
    // Pauses must equal web steps minus one; with two web steps that is a single pause.
    QCOMPARE(pauses, webSteps - 1);
    // One picture file per web step.
    QCOMPARE(QDir(pictures.path()).entryList(QDir::Files).size(), webSteps);
    QVERIFY(QFile::exists(pictures.filePath(u"8100554.jpg"_s)));
}

void TestDeliveryDateWindow::massDownload_brokenAnswerLeavesNoPartialFile()
{
    // With truncate, every answer breaks off part way.
    Service service({u"--fault"_s, u"truncate"_s});
    start(service);
    fillCurrentList({u"8100554"_s, u"536256"_s});
    PartsListWindow &lists = m_form->partsLists().window();
    QTemporaryDir folder;
    lists.askFolder = [&](const QString &) { return folder.path(); };
    QStringList messages;
    lists.showMessage = [&](const QString &, const QString &text) { messages << text; };
    m_launcher.opened.clear();
    lists.findChild<QAction *>(u"MassDownloadDataSheet"_s)->trigger();
    QTRY_VERIFY(!lists.massDownloadRunning());
    // Hidden and system entries are listed too, so no partly written file under any name may
    // remain.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    // The run gives one message, and the folder is not opened.
    QCOMPARE(messages.size(), 1);
    QVERIFY(m_launcher.opened.isEmpty());
    QVERIFY(!lists.progressOverlay().isVisible());

    // A cancelled folder choice downloads nothing.
    lists.askFolder = [](const QString &) { return QString(); };
    // An empty folder answer must start no run at all.
    lists.findChild<QAction *>(u"MassDownloadDataSheet"_s)->trigger();
    QVERIFY(!lists.massDownloadRunning());
    // Datasheet requests stay within the two that the first run's two lines could make.
    QVERIFY(service.requests().filter(u"datasheet"_s, Qt::CaseInsensitive).size() <= 2);
}
