// The detail view inside the main window against the stand-in web service:
// pictures arrive without holding up the window, the action buttons open
// their addresses in the chosen browser, downloads land in the chosen file,
// and the zoom reaches the lists.
#include "PackageWriter.h"
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "product/PictureLoader.h"
#include "product/ui/DetailPanel.h"
#include "product/ui/ProductActions.h"
#include "search/ui/SearchController.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// The arguments pass through to the service program and select a delay or a fault, as the tests
// below use them.
class Service final : public StandInService
{
public:
    explicit Service(const QStringList &arguments = {}) : StandInService(QString::fromUtf8(ZELQUIST_SERVICE), arguments) {}
};

} // namespace

// QtTest runs every private slot on one instance, between init and cleanup, so the members below
// outlive each test function unless they are reset.
class TestDetailWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pictures_comeFromTheService();
    void pictures_failingServiceLeavesThemEmpty();
    void pictures_slowServiceDoesNotHoldUpTheWindow();
    void pictures_ofAnotherProductAreDropped();
    void actions_openTheirAddressesInTheChosenBrowser_data();
    void actions_openTheirAddressesInTheChosenBrowser();
    void linkMenu_copiesTheBareAddress();
    void download_writesTheServedPdf();
    void download_failureLeavesNoFile();
    void zoom_reachesListsAndLabel();
    void localPackages_supplyPicturesAndDocuments();
    void documentation_opensTheServedDocumentsInTurn();
    void documentation_unreachableServiceOpensNothing();
    void searchButton_opensTheSearchForTheFieldOrTheProduct();
    void pictureClick_showsItEnlargedWithTheKeyFeatures();
    void clearedView_noActionOpensAnAddress();
    void pictures_leaveTreeWidthAndWindowSizeAlone();

private:
    void start(const QString &serviceBase, const QByteArray &settings);
    ProductActions &actions() { return m_form->detail().actions(); }

    std::unique_ptr<TemporaryStartup> m_startup;
    std::unique_ptr<MainWindow> m_form;
    RecordingLauncher m_launcher;
    // Collects each message the actions would show, as "title: text".
    QStringList m_messages;
};

// The launcher's records and the messages live across test functions, so they are cleared before
// each one.
void TestDetailWindow::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_launcher.opened.clear();
    m_launcher.started.clear();
    m_messages.clear();
}

void TestDetailWindow::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestDetailWindow::start(const QString &serviceBase, const QByteArray &settings)
{
    QVERIFY(!serviceBase.isEmpty());
    // All five host names point at the same service, so every kind of request goes to it.
    QString hosts = u"[Hosts]\n"_s;
    for (const char *name : {"Web", "WebChina", "Files", "App", "Documents"})
        hosts += QString::fromLatin1(name) + u'=' + serviceBase + u'\n';
    hosts += u"[Web]\nTimeout=4000\n"_s;
    m_startup->writeProgramFile(u"deployment.ini"_s, hosts.toUtf8());
    m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    // Message boxes are replaced by collecting title and text into m_messages. The third argument
    // is ignored.
    actions().showMessage = [this](const QString &title, const QString &text, bool) { m_messages << title + u": "_s + text; };
    QVERIFY(TestSupport::showAndActivate(*m_form));
}

void TestDetailWindow::pictures_comeFromTheService()
{
    Service service;
    start(service.base(), "LastPartNo=s:8100554\n");
    const DetailPanel &panel = m_form->detailPanel();
    // Pictures arrive after the window shows, so the test waits up to 5 s for both.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.productPicture().isNull() && !panel.symbolPicture().isNull(), 5000);
    // The service's pictures are expected at 300x300 for the product and 96x96 for the symbol.
    QCOMPARE(panel.productPicture().size(), QSize(300, 300));
    QCOMPARE(panel.symbolPicture().size(), QSize(96, 96));
    // The label Image_SI0 must show a pixmap as well.
    QVERIFY(!m_form->findChild<QLabel *>(u"Image_SI0"_s)->pixmap().isNull());
}

void TestDetailWindow::pictures_failingServiceLeavesThemEmpty()
{
    Service service({u"--fault"_s, u"status500"_s});
    start(service.base(), "LastPartNo=s:8100554\n");
    // Waiting for pending() to reach 0 lets every picture request end first, so the empty pictures
    // are checked after the failures rather than before any answer.
    auto *loader = m_form->findChild<PictureLoader *>();
    QTRY_COMPARE_WITH_TIMEOUT(loader->pending(), 0, 5000);
    QVERIFY(m_form->detailPanel().productPicture().isNull());
    QVERIFY(m_form->detailPanel().symbolPicture().isNull());
    // The texts are there all the same.
    QCOMPARE(m_form->findChild<QLabel *>(u"LabelPartNo"_s)->text(), u"8100554"_s);
}

void TestDetailWindow::pictures_slowServiceDoesNotHoldUpTheWindow()
{
    Service service({u"--delay"_s, u"1500"_s});
    start(service.base(), "LastPartNo=s:8100554\n");
    // The window is up and filled while the answers are still on their way.
    QVERIFY(m_form->detailPanel().productPicture().isNull());
    QCOMPARE(m_form->findChild<QLabel *>(u"LabelTypeCode"_s)->text(), u"KGTZ-GF-10-10-P-A"_s);
    // 8 s leaves room for the 1500 ms delay on each answer.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->detailPanel().productPicture().isNull(), 8000);
}

void TestDetailWindow::pictures_ofAnotherProductAreDropped()
{
    Service service({u"--delay"_s, u"800"_s});
    start(service.base(), "LastPartNo=s:8100554\nProductRange=i:2\n");
    // Another product before the first answers arrive: only its own pictures may show.
    QVERIFY(m_form->search().selectProduct(u"547965"_s, true, false)); // it has no symbol
    auto *loader = m_form->findChild<PictureLoader *>();
    // Once no request is pending, the product picture must be there and the symbol must stay
    // empty. A symbol would have had to come from 8100554's answers.
    QTRY_COMPARE_WITH_TIMEOUT(loader->pending(), 0, 8000);
    QVERIFY(!m_form->detailPanel().productPicture().isNull());
    QVERIFY(m_form->detailPanel().symbolPicture().isNull());
}

void TestDetailWindow::actions_openTheirAddressesInTheChosenBrowser_data()
{
    // Each row names a browser setting, an action to trigger, a piece the opened address must
    // contain, and the expected message text.
    QTest::addColumn<int>("browser");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opened"); // a piece of the address, empty: nothing opened
    QTest::addColumn<QString>("message");
    QTest::newRow("data sheet, system browser") << 0 << u"BtnDataSheet"_s << u"/datasheet/8100554/"_s << QString();
    QTest::newRow("documentation") << 0 << u"BtnDocumentation"_s << u"/a/8100554/?autoShowCatPDF=true"_s << QString();
    QTest::newRow("spare parts") << 0 << u"BtnSpareParts"_s << u"SparePartsCatalogue/?search=8100554"_s << QString();
    QTest::newRow("reliability data sheet") << 0 << u"BtnRelDataSheet"_s << u"/x/reliability-datasheet/8100554"_s << QString();
    QTest::newRow("Internet Explorer does not exist here")
        << 3 << u"BtnDataSheet"_s << QString() << u"Error: Couldn't start Internet Explorer"_s;
}

void TestDetailWindow::actions_openTheirAddressesInTheChosenBrowser()
{
    QFETCH(int, browser);
    QFETCH(QString, button);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    Service service;
    // The Browser setting is written after LastPartNo.
    start(service.base(), "LastPartNo=s:8100554\nBrowser=i:" + QByteArray::number(browser) + '\n');
    m_form->findChild<QAction *>(button)->trigger();
    // An empty expected piece means nothing may be opened.
    if (opened.isEmpty()) {
        QVERIFY(m_launcher.opened.isEmpty());
    } else {
        QCOMPARE(m_launcher.opened.size(), 1);
        QVERIFY2(m_launcher.opened.first().toString().contains(opened), qPrintable(m_launcher.opened.first().toString()));
    }
    // Messages are joined with newlines and must match exactly, so a row with an empty message
    // allows none at all.
    QCOMPARE(m_messages.join(u'\n'), message);
}

void TestDetailWindow::linkMenu_copiesTheBareAddress()
{
    Service service;
    start(service.base(), "LastPartNo=s:8100554\n");
    QAction *copyLink = m_form->findChild<QAction *>(u"CopyLinkDataSheet"_s);
    QVERIFY(copyLink);
    copyLink->trigger();
    // The copied text is the bare LnkLabelDatasheet link from the details, and it carries the part
    // number.
    QCOMPARE(QApplication::clipboard()->text(), m_form->detail().details().link(u"LnkLabelDatasheet"_s));
    QVERIFY(QApplication::clipboard()->text().contains(u"8100554"_s));
}

void TestDetailWindow::download_writesTheServedPdf()
{
    Service service;
    start(service.base(), "LastPartNo=s:8100554\n");
    const QString target = m_startup->root() + u"/sheet.pdf"_s;
    QString proposal;
    // Replaces the save dialog, which records the proposed name and returns the target path.
    actions().askSaveFile = [&](const QString &name, const QString &) {
        proposal = name;
        return target;
    };
    m_form->findChild<QAction *>(u"DownloadDatasheet"_s)->trigger();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must start with the PDF signature. The proposed name must start with the part
    // number and end with " ENGB.pdf".
    QVERIFY(file.readAll().startsWith("%PDF-"));
    QVERIFY2(proposal.startsWith(u"8100554 "_s) && proposal.endsWith(u" ENGB.pdf"_s), qPrintable(proposal));
}

void TestDetailWindow::download_failureLeavesNoFile()
{
    Service service({u"--fault"_s, u"status500"_s});
    start(service.base(), "LastPartNo=s:8100554\n");
    const QString target = m_startup->root() + u"/sheet.pdf"_s;
    actions().askSaveFile = [&](const QString &, const QString &) { return target; };
    m_form->findChild<QAction *>(u"DownloadDatasheet"_s)->trigger();
    // With status 500, the download must leave no file at the target and report exactly one
    // message.
    QVERIFY(!QFile::exists(target));
    QCOMPARE(m_messages.size(), 1);
}

void TestDetailWindow::zoom_reachesListsAndLabel()
{
    Service service;
    // ZoomFactor 12 shows as 100%, so 12 is the base step.
    start(service.base(), "LastPartNo=s:8100554\nZoomFactor=i:12\n");
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    auto *zoomLabel = m_form->findChild<QLabel *>(u"LabelZoom"_s);
    QCOMPARE(zoomLabel->text(), u"100%"_s);
    const int typeWidth = list->header()->sectionSize(1);

    // Zoom 18 is 18/12 = 150%. The list font takes 18 points, and the type column (section 1)
    // grows 9 pixels per step above 12, so 6 steps give 54.
    m_form->setZoom(18);
    QCOMPARE(zoomLabel->text(), u"150%"_s);
    QCOMPARE(list->font().pointSize(), 18);
    QCOMPARE(list->header()->sectionSize(1), typeWidth + 6 * 9);
    m_form->setZoom(40); // held at the end of the scale
    QCOMPARE(zoomLabel->text(), u"150%"_s);

    // Ctrl with the wheel over the list: up is larger, down smaller.
    const QPoint centre = list->viewport()->rect().center();
    // One notch down (-120) with Ctrl lowers the zoom from 18 to 17. That is 17/12 = 141.67%,
    // shown as 141% with the fraction dropped, and the column is then 5 steps, or 45 pixels, wider
    // than at 12.
    QWheelEvent down(centre, list->viewport()->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &down);
    QCOMPARE(zoomLabel->text(), u"141%"_s);
    QCOMPARE(list->header()->sectionSize(1), typeWidth + 5 * 9);
}

void TestDetailWindow::localPackages_supplyPicturesAndDocuments()
{
    // Encodes a square image of the given size in the given format, so each picture's size tells
    // which package entry it came from.
    const auto encoded = [](int size, const char *format) {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    const auto png = [&encoded](int size) { return encoded(size, "PNG"); };
    const QString picture = u"0F1E2D3C4B5A69788796A5B4C3D2E1F8"_s; // of 8100554
    const QString photo = u"A1B2C3D4E5F60718293A4B5C6D7E8F08"_s;
    const QString program = m_startup->environment.programFolder;
    // The picture package holds a 120 product picture, a 16 thumbnail under Si0, a 40 symbol and a
    // 64 JPEG photo.
    QVERIFY(writePackage(program + u"202207.PIC"_s,
                         {{u"SI1/"_s + picture + u".png"_s, png(120)}, {u"Si0/"_s + picture + u".png"_s, png(16)},
                          {u"sym/00991050.png"_s, png(40)}, {u"pic/"_s + photo + u".jpg"_s, encoded(64, "JPG")}},
                         {}));
    QVERIFY(writePackage(program + u"202207.DAT"_s, {{u"8100554.pdf"_s, "%PDF-1.4 sheet"}}, {}));
    // PDF.txt gets a "PDF" line, eight empty lines, and then the product's two documents,
    // separated by "; ", on the tenth line.
    QByteArray documents = "PDF\r\n";
    for (int row = 1; row < 9; ++row)
        documents += "\r\n";
    documents += "pdf/8100554_engb.pdf; pdf/8100554_assembly.pdf\r\n";
    QVERIFY(writePackage(program + u"202207.CAT"_s,
                         {{u"PDF.txt"_s, documents}, {u"pdf/8100554_engb.pdf"_s, "%PDF-1.4 one"},
                          {u"pdf/8100554_assembly.pdf"_s, "%PDF-1.4 two"}},
                         {}));

    // A service that fails every request: all of it must come from the packages.
    Service service({u"--fault"_s, u"status500"_s});
    start(service.base(), "LastPartNo=s:8100554\nProductRange=i:2\n");
    // The 120 and 40 sizes show that both pictures came from the package, not from the failing
    // service.
    QCOMPARE(m_form->detailPanel().productPicture().size(), QSize(120, 120));
    QCOMPARE(m_form->detailPanel().symbolPicture().size(), QSize(40, 40));
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    const QModelIndex current = list->currentIndex();
    // Column 14 of the current row carries the 16x16 thumbnail as its decoration.
    const QVariant thumbnail = current.siblingAtColumn(14).data(Qt::DecorationRole);
    QCOMPARE(thumbnail.value<QImage>().size(), QSize(16, 16));

    // Resting the mouse on the photo cell shows the photo beside the row; elsewhere it goes.
    auto *hover = m_form->findChild<QLabel *>(u"PanelDetails"_s);
    // Sends a plain mouse move to the list's viewport at the centre of a cell.
    const auto moveTo = [list](const QModelIndex &index) {
        const QPoint at = list->visualRect(index).center();
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    };
    // scrollTo brings the cell into view, so its visualRect lies inside the viewport.
    list->scrollTo(current);
    moveTo(current.siblingAtColumn(14));
    QVERIFY(hover->isVisible());
    QCOMPARE(hover->pixmap().size(), QSize(64, 64));
    moveTo(current.siblingAtColumn(2));
    QVERIFY(!hover->isVisible());

    m_form->findChild<QAction *>(u"BtnDataSheet"_s)->trigger();
    m_form->findChild<QAction *>(u"BtnDocumentation"_s)->trigger();
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
    // Three local files are opened: the data sheet, then the two documents in PDF.txt's order.
    QCOMPARE(m_launcher.opened.size(), 3);
    QStringList contents;
    for (const QUrl &url : std::as_const(m_launcher.opened)) {
        QVERIFY(url.isLocalFile());
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        contents << QString::fromLatin1(file.readAll());
    }
    QCOMPARE(contents, (QStringList{u"%PDF-1.4 sheet"_s, u"%PDF-1.4 one"_s, u"%PDF-1.4 two"_s}));
}

void TestDetailWindow::documentation_opensTheServedDocumentsInTurn()
{
    Service service;
    m_startup->environment.online = true;
    start(service.base(), "LastPartNo=s:8100554\n");
    // Measures the gap before the second document opens.
    QElapsedTimer clock;
    clock.start();
    m_form->findChild<QAction *>(u"BtnDocumentation"_s)->trigger();
    QCOMPARE(m_launcher.opened.size(), 1);
    QVERIFY(m_launcher.opened[0].toString().endsWith(u"/cat/en-gb_gb/pdf/8100554_engb.pdf"_s));
    // The second document follows after a pause.
    QTRY_COMPARE_WITH_TIMEOUT(m_launcher.opened.size(), 2, 5000);
    // At least 1500 ms must pass between the first document and the second.
    QVERIFY(clock.elapsed() >= 1500);
    QVERIFY(m_launcher.opened[1].toString().endsWith(u"/cat/en-gb_gb/pdf/8100554_engb_assembly.pdf"_s));
}

void TestDetailWindow::documentation_unreachableServiceOpensNothing()
{
    // The service is started and destroyed inside the block, so its base address is kept with
    // nothing answering there any more.
    QString closed;
    {
        Service service;
        closed = service.base();
    }
    m_startup->environment.online = true;
    start(closed, "LastPartNo=s:8100554\n");
    m_form->findChild<QAction *>(u"BtnDocumentation"_s)->trigger();
    QVERIFY(m_launcher.opened.isEmpty());
    QCOMPARE(m_messages.size(), 1);
}

void TestDetailWindow::searchButton_opensTheSearchForTheFieldOrTheProduct()
{
    Service service;
    // LastID1 fills the field with "KGTZ 10". The search address carries it with the space written
    // as "+".
    start(service.base(), "LastPartNo=s:8100554\nLastID1=s:KGTZ 10\n");
    m_form->detail().searchButtonClicked();
    QCOMPARE(m_launcher.opened.size(), 1);
    QVERIFY2(m_launcher.opened[0].toString().contains(u"/search/?text=KGTZ+10&"_s), qPrintable(m_launcher.opened[0].toString()));

    // Without a product the search is for what was typed.
    m_form->search().selectProduct(u"NOTHING-LIKE-THIS"_s, true, true);
    // A search that finds nothing leaves no focused result (-1). The search button then opens the
    // LabelSearchSP link.
    QCOMPARE(m_form->session().resultList().focused(), -1);
    m_form->detail().searchButtonClicked();
    QCOMPARE(m_launcher.opened.size(), 2);
    QCOMPARE(m_launcher.opened[1].toString(), m_form->detail().details().link(u"LabelSearchSP"_s));
}

void TestDetailWindow::pictureClick_showsItEnlargedWithTheKeyFeatures()
{
    Service service;
    start(service.base(), "LastPartNo=s:8100554\n");
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->detailPanel().productPicture().isNull(), 5000);
    auto *picture = m_form->findChild<QLabel *>(u"Image_SI0"_s);
    auto *panel = m_form->findChild<QWidget *>(u"PanelPhotoHiRes"_s);
    // Clicking the picture opens PanelPhotoHiRes. The feature list fills afterwards, with at most
    // five rows.
    QTest::mouseClick(picture, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    auto *features = m_form->detailPanel().featureList();
    QTRY_VERIFY_WITH_TIMEOUT(features->rowCount() > 0, 5000);
    QVERIFY(features->rowCount() <= 5);
    const QString name = features->item(0, 0)->text();
    // Label1 shows the first feature's name after one space, and Label2 shows its value.
    QCOMPARE(m_form->findChild<QLabel *>(u"Label1"_s)->text(), u' ' + name);
    QCOMPARE(m_form->findChild<QLabel *>(u"Label2"_s)->text(), features->item(0, 1)->text());
    // The copy entries of the feature list follow the features that arrived.
    QAction *copyFirst = m_form->findChild<QAction *>(u"CopyQuickDataSheet1"_s);
    QVERIFY(copyFirst->isVisible());
    // The first copy entry is labelled "name : value".
    QCOMPARE(copyFirst->text(), name + u" : "_s + features->item(0, 1)->text());

    // Another click closes it; another product empties the feature list.
    QTest::mouseClick(m_form->findChild<QLabel *>(u"ImagePICHiRes"_s), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(m_form->search().selectProduct(u"536256"_s, true, false));
    // Choosing 536256 must empty the feature list at once, with no wait.
    QCOMPARE(features->rowCount(), 0);
}

void TestDetailWindow::clearedView_noActionOpensAnAddress()
{
    Service service;
    start(service.base(), "LastPartNo=s:8100554\n");
    // A search that finds nothing clears the view (its start is no identification code).
    m_form->findChild<QLineEdit *>(u"EditID1"_s)->setText(u"QQ-NOTHING-LIKE-IT"_s);
    m_form->search().runSearch();
    // hasProduct being false confirms the view was cleared before the checks below.
    QVERIFY(!m_form->detail().details().hasProduct);

    const QStringList buttons = {u"BtnDocumentation"_s, u"BtnDataSheet"_s, u"BtnAccessories"_s,
                                 u"BtnReverseAccessories"_s, u"BtnCAD"_s, u"BtnSpareParts"_s, u"BtnUserManual"_s,
                                 u"BtnCompareMulti"_s, u"BtnAdd2Basket"_s, u"BtnRelDataSheet"_s, u"BtnCopyAll"_s};
    // Every listed button must be disabled. Triggering each one then shows that none of them opens
    // an address.
    for (const QString &name : buttons) {
        QAction *button = m_form->findChild<QAction *>(name);
        QVERIFY2(!button->isEnabled(), qPrintable(name));
        button->trigger();
    }
    // Nor do the actions themselves, or the link menus, reach the product shown before.
    actions().accessories();
    // The methods are also called directly, past the disabled buttons. Each link must have an
    // empty address, and linkAction must open nothing.
    actions().reverseAccessories();
    for (const QString &link : {u"LnkLabelAccessories"_s, u"LnkLabelRevAccessories"_s, u"LnkLabelCAD"_s,
                                u"LnkLabelSpareParts"_s, u"LabelAdd2OnlineBasket"_s, u"LnkLabelDatasheet"_s}) {
        QVERIFY2(actions().address(link).isEmpty(), qPrintable(link));
        actions().linkAction(link, 2);
    }
    QVERIFY2(m_launcher.opened.isEmpty(), qPrintable(m_launcher.opened.value(0).toString()));
    QCOMPARE(m_messages, QStringList());
}

void TestDetailWindow::pictures_leaveTreeWidthAndWindowSizeAlone()
{
    Service service;
    start(service.base(), "LastPartNo=s:8100554\n");
    const DetailPanel &panel = m_form->detailPanel();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.productPicture().isNull() && !panel.symbolPicture().isNull(), 5000);
    // processEvents lets layout changes from the arrived pictures take effect before the sizes are
    // read.
    QCoreApplication::processEvents();
    QCOMPARE(m_form->size(), QSize(720, 640));
    QCOMPARE(m_form->findChild<QWidget *>(u"PanelTree"_s)->width(), 250);
    // Closing the window writes its sizes to the settings file, which is opened again to read
    // TreeWidth and WindowWidth back.
    m_form->close();
    SettingsStore stored(m_startup->environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readInteger(u"TreeWidth", 0), 250);
    QCOMPARE(stored.readInteger(u"WindowWidth", 0), 720);
}

QTEST_MAIN(TestDetailWindow)
#include "tst_detailwindow.moc"
