// A copy made by the program, read by another program: the full product
// information goes onto a real X11 clipboard and xclip reads both the text and
// the HTML back. Runs under Xvfb (see tests/CMakeLists.txt).
#include "TestSupport.h"
#include "catalogue/Catalogue.h"
#include "desktop/ClipboardMarks.h"
#include "product/CopyFormats.h"
#include "product/ui/CopyActions.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class TestClipboardX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textAndHtmlReachAnotherProgram();

private:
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

QTEST_MAIN(TestClipboardX11)
#include "tst_clipboardx11.moc"
