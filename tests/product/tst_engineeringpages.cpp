// The engineering menu's pages and local programs. Addresses are compared
// whole, with bases whose pieces all differ, so that a piece taken from the
// wrong base, a missing campaign code or a layout mix-up fails.
#include "desktop/InterfaceTexts.h"
#include "desktop/platform/RegistryKeys.h"
#include "product/EngineeringPages.h"
#include "settings/Deployment.h"
#include "web/LinkBases.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every piece below differs from the others, so each expected address shows which piece it took.
// For example, the site locale is "de-at_at", the country and language are "at/de", and the
// catalogue locale is "de_xx". newShopLive is left as it is, so page_followsTheLiveLayout sets it
// itself.
LinkBases bases()
{
    LinkBases b;
    b.siteBase = u"https://www.norix.example/"_s;
    b.siteLocale = u"de-at_at"_s;
    b.countryLanguage = u"at/de"_s;
    b.catalogueLocale = u"de_xx"_s;
    // The same campaign code comes in two forms. The "&" form follows an address that already has
    // a query, as in tags 4 to 6 and 20. The "?" form starts the query.
    b.trackingParam = u"&nwacid=0123456789abcdef"_s;
    b.trackingQuery = u"?nwacid=0123456789abcdef"_s;
    b.energySavingSite = u"https://energy.test.example/"_s;
    return b;
}

} // namespace

class TestEngineeringPages : public QObject
{
    Q_OBJECT

private slots:
    void page_data();
    void page();
    void page_followsTheLiveLayout();
    void entries_haveDistinctNamesAndTags();
    void localPrograms_data();
    void localPrograms();
    void bases_takeTheDeploymentsHosts();
};

// Each row holds a tag's expected address in the current layout and in the classic layout. Rows
// are named after the tag number.
void TestEngineeringPages::page_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("classic");

    const QString q = u"?nwacid=0123456789abcdef"_s;
    const QString p = u"&nwacid=0123456789abcdef"_s;
    const QString cat = u"https://www.norix.example/cat/de-at_at"_s;
    const QString site = u"https://www.norix.example/at/de"_s;
    const QString eac = u"https://www.norix.example/eac/"_s;
    const QString net = u"https://www.norix.example/net/de-at_at/SupportPortal/Details/"_s;
    const QString search = u"https://www.norix.example/cat/de_xx/search?query="_s;
    // same() puts one address in both columns, so for that tag the layout flag must not change the
    // result.
    const auto same = [](int tag, const QString &page) { QTest::addRow("%d", tag) << tag << page << page; };
    const auto both = [](int tag, const QString &current, const QString &classic) {
        QTest::addRow("%d", tag) << tag << current << classic;
    };
    same(1, cat + u"/QVR3Pnevora.asp"_s + q);
    same(2, cat + u"/QVR3KPV.asp"_s + q);
    // In the current layout tag 3 goes under the site's country and language path. In the classic
    // layout it goes under "eac/" with the site locale.
    both(3, site + u"/s/gripper-sizing/"_s + q, eac + u"de-at_at/GripperSizing/"_s + q);
    // The address already carries "?Type=…", so the campaign code is joined with "&" rather than
    // "?".
    same(4, cat + u"/QVR3Gripper.asp?Type=Angle"_s + p);
    same(5, cat + u"/QVR3Gripper.asp?Type=3Point"_s + p);
    same(6, cat + u"/QVR3Gripper.asp?Type=Radial"_s + p);
    same(7, cat + u"/QVR3ShockAbsorberSelection.asp"_s + q);
    same(8, cat + u"/QVR3AirPrepSelection.asp"_s + q);
    both(9, site + u"/s/air-consumption/"_s + q, eac + u"de-at_at/AirConsumption/"_s + q);
    same(10, cat + u"/QVR3RQM.asp"_s + q);
    same(11, cat + u"/QVR3KHTGselection.asp"_s + q);
    same(12, net + u"7942/Document.aspx"_s + q);
    // The energy saving page is built from energySavingSite and the country and language, with no
    // campaign code in either layout.
    same(13, u"https://energy.test.example/at/de/"_s);
    same(14, net + u"9786/Document.aspx"_s + q);
    both(15, site + u"/s/smart-vacuum/"_s + q, eac + u"de-at_at/SmartVacuum/"_s + q);
    both(16, site + u"/s/media-resistance/"_s + q, eac + u"de-at_at/MediaResistance/"_s + q);
    same(17, net + u"255356/Document.aspx"_s + q);
    both(18, site + u"/s/co2-tco/"_s + q, eac + u"de-at_at/CO2TCO/"_s + q);
    // Tag 19 has no tool: both layouts must give an empty string.
    same(19, QString()); // no tool
    // The current address already ends its query with "?&", so the "&" form follows. The classic
    // address is a catalogue search, which uses the catalogue locale "de_xx".
    both(20, site + u"/a/8024299/?&autoShowConfigurator=true"_s + p, search + u"hqz"_s + p);
    same(21, net + u"358051/Document.aspx"_s + q);
    // Tag 22 carries no campaign code in either layout; only the current layout adds "caller=fox".
    both(22, site + u"/wpx/wpx/index.html?caller=fox"_s, site + u"/wpx/wpx/index.html"_s);
    // Tags 23 and 24 take the catalogue locale "de_xx" under "eac/" in the classic layout, where
    // the other eac pages take "de-at_at". This catches a swap of the two locales.
    both(23, site + u"/s/pneumatic-sizing/"_s + q, eac + u"de_xx/PneumaticSizing/"_s + q);
    both(24, site + u"/s/tlx-sizing/"_s + q, eac + u"de_xx/TlxSizing/"_s + q);
    both(25, site + u"/a/8073655/?&autoShowConfigurator=true"_s + p, search + u"8073655"_s + p);
    both(26, site + u"/a/8102172/?&autoShowConfigurator=true"_s + p, search + u"8102172"_s + p);
    both(27, site + u"/a/8108611/?&autoShowConfigurator=true"_s + p, search + u"8108611"_s + p);
    both(28, site + u"/s/electric-motion-sizing/#/"_s + q, eac + u"de-at_at/ElectricMotionSizing/#/"_s + q);
}

// The layout is passed explicitly here: true gives the current address and false gives the classic
// one.
void TestEngineeringPages::page()
{
    QFETCH(int, tag);
    QFETCH(QString, current);
    QFETCH(QString, classic);

    const LinkBases b = bases();
    const EngineeringPages pages(b);
    QCOMPARE(pages.page(tag, true), current);
    QCOMPARE(pages.page(tag, false), classic);
}

// b is changed after pages is built. So the test passes only if the one-argument page() reads
// newShopLive from b at each call.
void TestEngineeringPages::page_followsTheLiveLayout()
{
    LinkBases b = bases();
    const EngineeringPages pages(b);
    b.newShopLive = true;
    QCOMPARE(pages.page(9), pages.page(9, true));
    b.newShopLive = false;
    QCOMPARE(pages.page(9), pages.page(9, false));
    // Tag 9's two addresses differ, so the two comparisons above cannot both pass with a single
    // fixed answer.
    QVERIFY(pages.page(9, true) != pages.page(9, false));
}

// Every entry must have a name, a caption and a non-empty classic page.
void TestEngineeringPages::entries_haveDistinctNamesAndTags()
{
    QSet<int> tags;
    QSet<QString> names;
    const LinkBases b = bases();
    const EngineeringPages pages(b);
    for (const EngineeringPages::Entry &entry : EngineeringPages::entries()) {
        // The message carries the tag, since the name itself may be the empty part.
        QVERIFY2(!entry.name.isEmpty() && !entry.caption.isEmpty(), qPrintable(QString::number(entry.tag)));
        QVERIFY2(!pages.page(entry.tag, false).isEmpty(), qPrintable(entry.name));
        tags.insert(entry.tag);
        names.insert(entry.name);
    }
    // The sets hold distinct values, so a repeated tag or name drops the count below 27.
    QCOMPARE(tags.size(), 27);
    QCOMPARE(names.size(), 27);
    // Tag 19 has no page, so it must not be listed as an entry.
    QVERIFY(!tags.contains(19));
    QVERIFY(names.contains(u"END_Massentr"_s) && names.contains(u"ElectricMotionSizing1"_s));
}

// Each row lists the programs to try for a tag, in order of trial: first the copy under the
// engineering folder, then the one named by the program's own registry key.
void TestEngineeringPages::localPrograms_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("engineeringBin");
    QTest::addColumn<QStringList>("programs");

    const QString bin = u"/opt/norix/xqvr/bin"_s;
    QTest::newRow("10 below the engineering folder")
        << 10 << bin << QStringList{bin + u"/Tools/RQM/RQM.exe"_s};
    QTest::newRow("12, folder written with a trailing backslash")
        << 12 << bin + u"\\"_s << QStringList{bin + u"/Tools/Bellows/Bellows.exe"_s};
    QTest::newRow("14 tries its own key second")
        << 14 << bin
        << QStringList{bin + u"/Tools/PosDrives/PositioningDrives.exe"_s,
                       u"/opt/posdrives/PositioningDrives"_s};
    QTest::newRow("14 without the engineering folder")
        << 14 << QString() << QStringList{u"/opt/posdrives/PositioningDrives"_s};
    // Without the engineering folder, tag 10 has nothing to try, because it has no key of its own.
    QTest::newRow("10 without the engineering folder") << 10 << QString() << QStringList();
    QTest::newRow("17 from its key") << 17 << bin << QStringList{u"/opt/vrd/VrdCheck"_s};
    QTest::newRow("21 from its key") << 21 << bin << QStringList{u"/opt/pva/Pva"_s};
    // Tag 3 has no local program even when the engineering folder is given.
    QTest::newRow("3 is a page only") << 3 << bin << QStringList();
}

void TestEngineeringPages::localPrograms()
{
    QFETCH(int, tag);
    QFETCH(QString, engineeringBin);
    QFETCH(QStringList, programs);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString user = dir.filePath(u"user.ini"_s);
    const QString machine = dir.filePath(u"machine.ini"_s);
    QFile userFile(user);
    QVERIFY(userFile.open(QIODevice::WriteOnly));
    // PositioningDrives stores its path under BinDirectory, while VRD-Check and
    // ProcessValveAutomation use Bin. The ProcessValveAutomation value is quoted, and tag 21's row
    // expects it without the quotes.
    userFile.write("[Software\\Norix\\PositioningDrives]\nBinDirectory=/opt/posdrives/PositioningDrives\n"
                   "[Software\\Norix\\VRD-Check]\nBin=/opt/vrd/VrdCheck\n"
                   "[Software\\Norix\\ProcessValveAutomation]\nBin=\"/opt/pva/Pva\"\n");
    userFile.close();
    // Only the current user's keys count for these programs.
    QFile machineFile(machine);
    QVERIFY(machineFile.open(QIODevice::WriteOnly));
    // The machine file names a different VrdCheck. Tag 17 expects the user's path, so the machine
    // value must not be used.
    machineFile.write("[Software\\Norix\\VRD-Check]\nBin=/opt/machine/VrdCheck\n");
    machineFile.close();

    const RegistryKeys registry = RegistryKeys::load(user, {machine});
    QCOMPARE(EngineeringPages::localPrograms(tag, engineeringBin, registry), programs);
    // With only the machine file loaded, tag 17 must find nothing.
    if (tag == 17)
        QCOMPARE(
            EngineeringPages::localPrograms(tag, engineeringBin, RegistryKeys::load(QString(), {machine})),
            QStringList());
}

void TestEngineeringPages::bases_takeTheDeploymentsHosts()
{
    const Deployment deployment(IniFile::fromText(u"[Hosts]\n"
                                                  "Collaboration=share.test.example\n"
                                                  "EnergySaving=energy.test.example\n"
                                                  "EnergySavingChina=energy.test.example.cn\n"
                                                  "[Links]\n"
                                                  "IdentCodeToolDownloads=/sites/tools/Downloads.aspx\n"_s));
    LanguageRow header;
    header.siteLocale = u"de-at_at"_s;
    const LinkBases austrian = LinkBases::forRow(5, header, false, deployment);
    QCOMPARE(austrian.energySavingSite, u"https://energy.test.example/"_s);
    QCOMPARE(austrian.identCodeToolDownloads, u"https://share.test.example/sites/tools/Downloads.aspx"_s);
    // Page 13 joins the deployment's energy host with "at/de", which is the same address page_data
    // expects from bases().
    QCOMPARE(EngineeringPages(austrian).page(13), u"https://energy.test.example/at/de/"_s);
    // With row 61 and the locale "zh_cn", the energy site switches to the EnergySavingChina host.
    header.siteLocale = u"zh_cn"_s;
    QCOMPARE(LinkBases::forRow(61, header, false, deployment).energySavingSite,
             u"https://energy.test.example.cn/"_s);
}

QTEST_GUILESS_MAIN(TestEngineeringPages)
#include "tst_engineeringpages.moc"
