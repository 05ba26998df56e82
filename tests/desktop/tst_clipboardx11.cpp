// A copy made by the program, read by another program: the full product
// information goes onto a real X11 clipboard and xclip reads both the text and
// the HTML back. Runs under Xvfb (see tests/CMakeLists.txt).
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "catalogue/Catalogue.h"
#include "desktop/ClipboardMarks.h"
#include "desktop/ui/ClipboardMonitor.h"
#include "product/CopyFormats.h"
#include "product/ui/CopyActions.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestClipboardX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textAndHtmlReachAnotherProgram();
    void monitor_findsWhatAnotherProgramCopies();
    void monitor_looksUpATwoLineIdentificationCode();

private:
    // Another program copies: xclip takes the clipboard with this text.
    static bool copyElsewhere(const QByteArray &text);
    // Runs xclip while this program keeps serving its clipboard.
    QByteArray readBack(const QString &target);
};

void TestClipboardX11::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
        QSKIP("xclip is not installed");
}

QByteArray TestClipboardX11::readBack(const QString &target)
{
    QProcess xclip;
    xclip.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, target});
    // Not waitForFinished: the clipboard owner must go on answering while xclip asks.
    if (!QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return {};
    return xclip.readAllStandardOutput();
}

void TestClipboardX11::textAndHtmlReachAnotherProgram()
{
    Catalogue catalogue(TestSupport::fixtureCatalogue());
    QVERIFY(catalogue.loadCreateTables() && catalogue.loadProgramStrings() && catalogue.loadActivationTables());
    LinkBases bases;
    bases.siteBase = u"https://www.norix.example/"_s;
    bases.siteLocale = u"en-gb_gb"_s;
    bases.countryLanguage = u"gb/en"_s;
    bases.newShopLive = true;

    ProductRecord record;
    record.partNo = u"8100554"_s;
    record.typeCode = u"KGTZ-GF-10-10-P-A"_s;
    record.description = u"compact cylinder, double-acting – Ø10"_s;
    record.packingUnit = u"1"_s;
    record.photoId = u"399AF2F838A560D1E67B44E035BB71D8"_s;
    record.symbolId = u"00997986"_s;
    DetailContext context;
    context.catalogue = &catalogue;
    context.bases = &bases;
    context.text = [](int line) { return u"T%1"_s.arg(line); };
    context.editId1 = record.typeCode;
    const ProductDetails view = buildProductDetails(&record, context);

    CopySource source;
    source.view = &view;
    source.editId1 = record.typeCode;
    source.packingUnit = u"1"_s;
    source.text = context.text;
    source.bases = &bases;
    const CopyFormats::Buffers buffers = CopyFormats::fullProductInformation(source, {});
    QVERIFY(!buffers.html.isEmpty());

    ClipboardMarks marks;
    Clipboard::write(marks, buffers.text, buffers.html);
    QVERIFY(marks.ignoreNextChange && !marks.ownCopyInProgress);

    const QByteArray targets = readBack(u"TARGETS"_s);
    QVERIFY2(targets.contains("text/plain") && targets.contains("text/html"), targets.constData());
    QCOMPARE(QString::fromUtf8(readBack(u"text/plain"_s)), buffers.text);
    const QString html = QString::fromUtf8(readBack(u"text/html"_s));
    // The fragment arrives whole, non-ASCII text included, and nothing but it.
    QVERIFY2(html.contains(QString::fromUtf8(buffers.html)), qPrintable(html));
    QVERIFY(html.contains(u"double-acting – Ø10"_s));
    QVERIFY(html.contains(u"cat/xqvr/data/PIC/399AF2F838A560D1E67B44E035BB71D8.jpg"_s));
}

bool TestClipboardX11::copyElsewhere(const QByteArray &text)
{
    QProcess xclip;
    xclip.start(u"xclip"_s, {u"-i"_s, u"-selection"_s, u"clipboard"_s});
    xclip.write(text);
    xclip.closeWriteChannel();
    // xclip leaves a child serving the clipboard and ends.
    return QTest::qWaitFor([&xclip] { return xclip.state() == QProcess::NotRunning; }, 10000) && xclip.exitCode() == 0;
}

void TestClipboardX11::monitor_findsWhatAnotherProgramCopies()
{
    TestSupport::TemporaryStartup startup;
    startup.writeSettings("ProductRange=i:2\nLastPartNo=s:1234\nCB_PartNo=s:1\n");
    TestSupport::RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QVERIFY(TestSupport::showAndActivate(form, 10000));
    auto *monitor = form.findChild<ClipboardMonitor *>();
    QVERIFY(monitor);
    QSignalSpy handedOn(monitor, &ClipboardMonitor::textCopied);

    // A part number with a leading zero: found without it, and put back for the other program.
    QVERIFY(copyElsewhere("0536256"));
    QTRY_COMPARE_WITH_TIMEOUT(form.detail().shownPartNo(), u"536256"_s, 5000);
    QVERIFY(form.windowTitle().contains(u"KRNU-10-25-P-A"_s));
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readBack(u"UTF8_STRING"_s)), u"536256"_s, 5000);
    // Its own copy started no second search: the monitor handed on the other program's copy alone.
    QTest::qWait(200);
    QCOMPARE(handedOn.size(), 1);
    QCOMPARE(handedOn.at(0).at(0).toString(), u"0536256"_s);

    // A second copy before the next tick: selected, and nothing copied back.
    QVERIFY(copyElsewhere("01234"));
    QTRY_COMPARE_WITH_TIMEOUT(form.detail().shownPartNo(), u"1234"_s, 5000);
    QTest::qWait(100);
    QCOMPARE(QString::fromUtf8(readBack(u"UTF8_STRING"_s)), u"01234"_s);

    // A type code in a spreadsheet cell with its column label, after the tick: found, and its part number put back.
    QTest::qWait(1100);
    QVERIFY(copyElsewhere("Typ\tKRNU-10-25-P-A\n"));
    QTRY_COMPARE_WITH_TIMEOUT(form.detail().shownPartNo(), u"536256"_s, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readBack(u"UTF8_STRING"_s)), u"536256"_s, 5000);

    // From another program's copy to the product shown, without web lookups.
    QList<qint64> withStart;
    QList<qint64> fromNotice;
    QElapsedTimer clock;
    qint64 noticed = -1;
    // The handler writes to this function's locals: the connection must end with them.
    QObject noticeContext;
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &noticeContext, [&] {
        if (noticed < 0)
            noticed = clock.nsecsElapsed();
    });
    for (int n = 0; n < 50; ++n) {
        // 536256 is shown already: the first copy is another product, so that every one is a change.
        const QString partNo = n % 2 ? u"536256"_s : u"1234"_s;
        noticed = -1;
        clock.start();
        QVERIFY(copyElsewhere(partNo.toLatin1()));
        QTRY_COMPARE_WITH_TIMEOUT(form.detail().shownPartNo(), partNo, 5000);
        const qint64 shown = clock.nsecsElapsed();
        withStart << shown / 1000;
        fromNotice << (shown - noticed) / 1000;
    }
    std::sort(withStart.begin(), withStart.end());
    std::sort(fromNotice.begin(), fromNotice.end());
    qInfo("another program's copy to product shown, median of 50: %.1f ms from the clipboard's notice, "
          "%.1f ms with xclip's own start", double(fromNotice[25]) / 1000.0, double(withStart[25]) / 1000.0);
    form.close();
}

void TestClipboardX11::monitor_looksUpATwoLineIdentificationCode()
{
    TestSupport::StandInService service(QString::fromUtf8(ZELQUIST_SERVICE));
    QVERIFY(service.running());
    TestSupport::TemporaryStartup startup;
    startup.writeProgramFile(u"deployment.ini"_s, service.deployment());
    startup.environment.online = true;
    startup.writeSettings("ProductRange=i:2\nLastPartNo=s:1234\n");
    TestSupport::RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QVERIFY(TestSupport::showAndActivate(form, 10000));
    // Two lines as a mail or an ERP screen holds them: found online, the product shown without holding up the window.
    QVERIFY(copyElsewhere("10P-564212-42-MP\r\n+PRS\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(form.detail().shownPartNo(), u"564212"_s, 8000);
    QVERIFY2(form.windowTitle().startsWith(u"564212 - "_s), qPrintable(form.windowTitle()));
    form.close();
}

QTEST_MAIN(TestClipboardX11)
#include "tst_clipboardx11.moc"
