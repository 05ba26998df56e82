// A second start of the real program hands its files and its code to the
// window running here, and parts-list files named on the command line load
// as a drop of them would.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "partslist/ui/PartsListDock.h"
#include "desktop/platform/SingleInstance.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsLists.h"
#include "partslist/ui/PartsListWindow.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestLaterStarts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondStart_handsFileAndCode_andEnds();
    void handOverDuringStartUp_waitsForTheWindow();
    void commandLineFiles_loadIntoTheCurrentList();

private:
    // Runs the program as a user's second start would; its exit code, -1 when it did not end in time.
    int secondStart(const QStringList &arguments, const QString &folder);
    QString writeList(const QString &name, const QStringList &partNumbers) const;
    QStringList partNumbers(int list) const;

    QTemporaryDir m_runtime;
    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<SingleInstance> m_instance;
};

void TestLaterStarts::initTestCase()
{
    // The program and this test find each other's socket here, and nowhere a user's program could be.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestLaterStarts::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    m_instance = std::make_unique<SingleInstance>(SingleInstance::socketPathFor(QProcessEnvironment::systemEnvironment()));
    QCOMPARE(m_instance->start({}), SingleInstance::Role::Primary);
    m_form->serveLaterStarts(*m_instance);
}

void TestLaterStarts::cleanup()
{
    m_instance.reset();
    m_form.reset();
    m_startup.reset();
}

int TestLaterStarts::secondStart(const QStringList &arguments, const QString &folder)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ZELQUIST_PROGRAM), arguments);
    // The event loop runs meanwhile: the window here answers the socket.
    const bool ended = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

QString TestLaterStarts::writeList(const QString &name, const QStringList &numbers) const
{
    PartsLists::List list;
    list.lines.resize(size_t(numbers.size()));
    for (qsizetype i = 0; i < numbers.size(); ++i)
        list.lines[size_t(i)][PartsListLine::PartNo] = numbers[i];
    const QString path = m_startup->root() + u'/' + name;
    return PartsListStorage::saveFile(path, list).ok ? path : QString();
}

QStringList TestLaterStarts::partNumbers(int list) const
{
    QStringList texts;
    const PartsListModel *model = m_form->partsLists().window().model(list);
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 1).data().toString();
    return texts;
}

void TestLaterStarts::secondStart_handsFileAndCode_andEnds()
{
    QVERIFY(TestSupport::showAndActivate(*m_form));
    QVERIFY(!writeList(u"Machine 7.ZL+"_s, {u"8100554"_s, u"1234"_s}).isEmpty());
    QVERIFY(m_form->detail().shownPartNo() != u"536256");

    // A relative name, as a terminal or a file manager in that folder gives it.
    QCOMPARE(secondStart({u"Machine 7.ZL+"_s, u"--search"_s, u"536256"_s}, m_startup->root()), 0);
    QTRY_COMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(m_form->findChild<QLineEdit *>(u"EditID1"_s)->text(), u"536256"_s);
    QCOMPARE(partNumbers(m_form->session().partsLists().currentNumber()), (QStringList{u"8100554"_s, u"1234"_s}));
    QCOMPARE(m_form->session().partsLists().current().name, u"Machine 7"_s);

    // A newer start's code replaces the one shown; a start with nothing to hand over only brings the window up.
    QCOMPARE(secondStart({u"--search=8100554"_s}, m_startup->root()), 0);
    QTRY_COMPARE(m_form->detail().shownPartNo(), u"8100554"_s);
    QCOMPARE(secondStart({}, m_startup->root()), 0);
    QCOMPARE(m_form->detail().shownPartNo(), u"8100554"_s);
}

void TestLaterStarts::handOverDuringStartUp_waitsForTheWindow()
{
    // A double click while the program is still starting: the second start
    // ends at once, and what it handed over waits for the finished window.
    const QString list = writeList(u"early.ZL+"_s, {u"536256"_s});
    QVERIFY(m_form->firstActivationPending());
    QCOMPARE(secondStart({list, u"--search"_s, u"536256"_s}, m_startup->root()), 0);
    QVERIFY(m_form->firstActivationPending());
    QVERIFY(TestSupport::showAndActivate(*m_form));
    QTRY_COMPARE(m_form->detail().shownPartNo(), u"536256"_s);
    QCOMPARE(partNumbers(m_form->session().partsLists().currentNumber()), QStringList{u"536256"_s});
}

void TestLaterStarts::commandLineFiles_loadIntoTheCurrentList()
{
    m_form.reset();
    m_startup->writeSettings("TabIndex=i:2\n"); // list 3
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    const QString list = writeList(u"Line 4.ZL+"_s, {u"8100554"_s, u"536256"_s});
    const QString notes = m_startup->root() + u"/notes.txt"_s;
    m_form->openStartRequest({{list, notes}, {}}); // this start's own, before the window is up
    QVERIFY(TestSupport::showAndActivate(*m_form));

    const int current = m_form->session().partsLists().currentNumber();
    QCOMPARE(current, 3);
    QCOMPARE(partNumbers(current), (QStringList{u"8100554"_s, u"536256"_s}));
    for (int other = 1; other <= PartsLists::Count; ++other) {
        if (other != current)
            QCOMPARE(m_form->partsLists().window().model(other)->rowCount(), 0);
    }
    // The file that is no parts list is named, not silently dropped.
    QMessageBox *notice = nullptr;
    QTRY_VERIFY((notice = m_form->findChild<QMessageBox *>()) != nullptr);
    QVERIFY2(notice->text().contains(u"notes.txt"_s), qPrintable(notice->text()));
}

QTEST_MAIN(TestLaterStarts)
#include "tst_laterstarts.moc"
