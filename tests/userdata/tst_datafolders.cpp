/*
 * Checks where user data files are looked for, read and written. DataFolders::searchOrder turns
 * the program folder and the XDG variables into candidate folders, and DataFolders::choose
 * combines them with an optional FolderLocation setting. Each reader then takes its file from the
 * first folder that holds it, writes go to writeFolder, and SearchKeyEditor copies a site file
 * into the user's folder before changing it. Each case builds its own layout in a temporary
 * folder; folder listings are counted to show that each folder is listed once per start.
 */
#include "TestSupport.h"

#include "catalogue/Catalogue.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"
#include "settings/AdditionalSettings.h"
#include "settings/DataFolders.h"
#include "userdata/SearchKeyEditor.h"
#include "userdata/UserData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Folders of the fake layout, by the names the cases use.
const QHash<QString, QString> kFolders = {
    {u"program"_s, u"program/"_s},
    {u"location"_s, u"location/"_s},
    {u"user"_s, u"data-home/Norix/Zelquist/"_s},
    {u"home"_s, u"home/.local/share/Norix/Zelquist/"_s},
    {u"site1"_s, u"site1/Norix/Zelquist/"_s},
    {u"site2"_s, u"site2/Norix/Zelquist/"_s},
    {u"relative"_s, u"relative/Norix/Zelquist/"_s},
};

// Creates the parent folders first; QVERIFY2 here only leaves this helper, so a failed open marks
// the test failed while the case itself goes on.
void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// A missing file reads as empty, so comparing its content fails instead of throwing.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user data files of one kind each, their content naming the folder they lie in.
void writeUserFiles(const QString &folder, const QString &tag)
{
    // The tag goes into each file's description, visible part number, short filter description and
    // tree top caption, so every reader shows which folder it took its file from.
    const QByteArray t = tag.toLatin1();
    write(folder + u"AdditionalSearchkey.txt"_s,
          "[Settings]\r\nAdditionalSearchDescription=" + t + "\r\n[Additional_SearchKey]\r\nK-" + t + "=536256\r\n");
    write(folder + u"AdditionalInformation1.txt"_s,
          "[Settings]\r\nAdditionalInformationDescription=" + t + "\r\n[Additional_Information]\r\n536256=x\r\n");
    write(folder + u"PartNumbers.txt"_s, "[VisiblePartNumbers]\r\n" + t + "\r\n");
    write(folder + u"ProductFilter1.txt"_s, "[Settings]\r\nFilterDescriptionShort=" + t + "\r\n[PartNumbers]\r\n536256\r\n");
    write(folder + u"AdditionalTreeNodes.txt"_s, "[TreeNodes]\r\n" + t + "\r\n1=Group\r\n");
}

} // namespace

class TestDataFolders : public QObject
{
    Q_OBJECT

private slots:
    // Restores the working folder after each case, since the reader case changes it to a temporary
    // folder that is removed when that case ends.
    void cleanup() { QDir::setCurrent(m_startFolder); }

    void searchOrder_followsTheXdgVariables_data();
    void searchOrder_followsTheXdgVariables();
    void readers_takeEachFileFromTheFirstFolderHoldingIt_data();
    void readers_takeEachFileFromTheFirstFolderHoldingIt();
    void keyDialog_writesASiteFileIntoTheUsersFolder();
    void eachFolder_isListedOncePerStart();

private:
    // Taken when the test object is built, before any case changes the working folder.
    QString m_startFolder = QDir::currentPath();
};

// "@" stands for the test's root folder; "-" for a variable that is not set.
void TestDataFolders::searchOrder_followsTheXdgVariables_data()
{
    // A deployment.ini in the program folder marks a portable copy.
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("dataDirs");
    QTest::addColumn<QStringList>("expected");

    const QStringList defaults{u"/usr/local/share/Norix/Zelquist/"_s, u"/usr/share/Norix/Zelquist/"_s};
    // The data home comes first, then each entry of the data dirs in order, each with the same
    // subfolder path appended; "@/site2/" gives the same form as "@/site1", so a trailing slash
    // makes no difference.
    QTest::newRow("both set") << false << u"@/data-home"_s << u"@/site1:@/site2/"_s
                              << QStringList{u"@/data-home/Norix/Zelquist/"_s, u"@/site1/Norix/Zelquist/"_s,
                                             u"@/site2/Norix/Zelquist/"_s};
    // Unset, empty or separator-only variables all give HOME's .local/share folder followed by the
    // two default system folders.
    QTest::newRow("both unset") << false << u"-"_s << u"-"_s
                                << QStringList{u"@/home/.local/share/Norix/Zelquist/"_s} + defaults;
    QTest::newRow("both empty") << false << u""_s << u""_s
                                << QStringList{u"@/home/.local/share/Norix/Zelquist/"_s} + defaults;
    QTest::newRow("only separators") << false << u"-"_s << u"::"_s
                                     << QStringList{u"@/home/.local/share/Norix/Zelquist/"_s} + defaults;
    // Relative entries are dropped from both variables; a relative data home falls back to HOME's
    // folder, and the empty entry between the separators adds nothing.
    QTest::newRow("relative entries ignored") << false << u"relative"_s << u"relative:@/site2::site1"_s
                                              << QStringList{u"@/home/.local/share/Norix/Zelquist/"_s,
                                                             u"@/site2/Norix/Zelquist/"_s};
    // Site1 named as data home and twice in the data dirs, once with a slash, is listed only once.
    QTest::newRow("repeated entries once") << false << u"@/site1"_s << u"@/site1:@/site1/"_s
                                           << QStringList{u"@/site1/Norix/Zelquist/"_s};
    // A portable copy looks only in its program folder, whatever the variables say.
    QTest::newRow("portable copy") << true << u"@/data-home"_s << u"@/site1"_s << QStringList{u"@/program/"_s};
}

void TestDataFolders::searchOrder_followsTheXdgVariables()
{
    QFETCH(bool, portable);
    QFETCH(QString, dataHome);
    QFETCH(QString, dataDirs);
    QFETCH(QStringList, expected);
    QTemporaryDir root;
    const QString at = root.path();
    QDir().mkpath(at + u"/program"_s);
    if (portable)
        write(at + u"/program/deployment.ini"_s, "[Web]\n");
    // A fresh environment holds only the variables set here, so the test process's own XDG
    // settings never reach the search.
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, at + u"/home"_s);
    if (dataHome != u"-")
        environment.insert(u"XDG_DATA_HOME"_s, QString(dataHome).replace(u'@', at));
    if (dataDirs != u"-")
        environment.insert(u"XDG_DATA_DIRS"_s, QString(dataDirs).replace(u'@', at));
    for (QString &folder : expected)
        folder.replace(u'@', at);
    QCOMPARE(DataFolders::searchOrder(at + u"/program/"_s, environment), expected);
}

void TestDataFolders::readers_takeEachFileFromTheFirstFolderHoldingIt_data()
{
    QTest::addColumn<bool>("portable");
    QTest::addColumn<bool>("folderLocation");
    QTest::addColumn<QString>("dataHome");   // "-": not set
    QTest::addColumn<QString>("dataDirs");   // "-": not set
    QTest::addColumn<QStringList>("holding"); // the folders that hold the files
    QTest::addColumn<QString>("read");        // the folder whose files are read; empty: none
    QTest::addColumn<QString>("written");     // the folder files are written to

    const QString home = u"@/data-home"_s;
    const QString sites = u"@/site1:@/site2"_s;
    // A FolderLocation in AdditionalSettings.txt wins over the user, site and program folders, for
    // reading and for writing.
    QTest::newRow("FolderLocation set") << false << true << home << sites
                                        << QStringList{u"user"_s, u"site1"_s, u"location"_s, u"program"_s}
                                        << u"location"_s << u"location"_s;
    QTest::newRow("user folder only") << false << false << home << sites << QStringList{u"user"_s} << u"user"_s
                                      << u"user"_s;
    // Files found only in a site folder are read from there, but writes still go to the user's
    // folder.
    QTest::newRow("site folder only") << false << false << home << sites << QStringList{u"site2"_s} << u"site2"_s
                                      << u"user"_s;
    QTest::newRow("user and site: the user's wins")
        << false << false << home << sites << QStringList{u"site1"_s, u"user"_s} << u"user"_s << u"user"_s;
    QTest::newRow("two sites: the first wins")
        << false << false << home << sites << QStringList{u"site2"_s, u"site1"_s} << u"site1"_s << u"user"_s;
    // In an installed copy the program folder is not searched, so nothing is read and writes go to
    // the user's folder.
    QTest::newRow("installed: the program folder is not read")
        << false << false << home << sites << QStringList{u"program"_s} << QString() << u"user"_s;
    QTest::newRow("portable copy") << true << false << home << sites << QStringList{u"user"_s, u"program"_s}
                                   << u"program"_s << u"program"_s;
    QTest::newRow("XDG_DATA_HOME unset: ~/.local/share")
        << false << false << u"-"_s << sites << QStringList{u"home"_s, u"site1"_s} << u"home"_s << u"home"_s;
    QTest::newRow("XDG_DATA_HOME empty: ~/.local/share")
        << false << false << u""_s << sites << QStringList{u"home"_s} << u"home"_s << u"home"_s;
    // The relative data home and the relative data dirs entry are both skipped: files come from
    // site2, and writes go to HOME's folder.
    QTest::newRow("relative entries ignored")
        << false << false << u"relative"_s << u"relative:@/site2"_s << QStringList{u"relative"_s, u"site2"_s}
        << u"site2"_s << u"home"_s;
}

void TestDataFolders::readers_takeEachFileFromTheFirstFolderHoldingIt()
{
    QFETCH(bool, portable);
    QFETCH(bool, folderLocation);
    QFETCH(QString, dataHome);
    QFETCH(QString, dataDirs);
    QFETCH(QStringList, holding);
    QFETCH(QString, read);
    QFETCH(QString, written);
    QTemporaryDir root;
    const QString at = root.path() + u'/';
    // A relative entry would find the folder of that name here.
    QVERIFY(QDir::setCurrent(root.path()));
    const QString program = at + kFolders[u"program"_s];
    QDir().mkpath(program);
    if (portable)
        write(program + u"deployment.ini"_s, "[Web]\n");
    if (folderLocation) {
        QDir().mkpath(at + kFolders[u"location"_s]);
        // FolderLocation names the location folder by its absolute path.
        write(program + u"AdditionalSettings.txt"_s, "[Settings]\nFolderLocation=" + at.toUtf8() + "location\n");
    }
    for (const QString &name : std::as_const(holding))
        writeUserFiles(at + kFolders[name], name);
    QProcessEnvironment environment;
    environment.insert(u"HOME"_s, at + u"home"_s);
    if (dataHome != u"-")
        environment.insert(u"XDG_DATA_HOME"_s, QString(dataHome).replace(u"@/"_s, at));
    if (dataDirs != u"-")
        environment.insert(u"XDG_DATA_DIRS"_s, QString(dataDirs).replace(u"@/"_s, at));

    // As the window, zelquist-find and --version find them.
    DataFolders folders = DataFolders::choose(AdditionalSettings::load(program).folderLocation(),
                                              DataFolders::searchOrder(program, environment));
    QCOMPARE(folders.writeFolder(), at + kFolders[written]);

    UserData::Options options;
    options.today = QDate(2026, 12, 12);
    const UserData::Files files = UserData::load(folders, options);
    const Catalogue catalogue(TestSupport::fixtureCatalogue());
    const ProductFilterLists filters = ProductFilters::load(catalogue, folders);
    const std::optional<AdditionalTreeNodes> tree = AdditionalTreeNodes::read(folders);
    // With no readable folder, every reader must come back empty.
    if (read.isEmpty()) {
        QVERIFY(!files.searchKeys && !files.information[0] && !files.visiblePartNumbers && !filters[0] && !tree);
        return;
    }
    QVERIFY(files.searchKeys && files.information[0] && files.visiblePartNumbers && filters[0] && tree);
    // Every reader returning the same tag shows they all took their files from the same first
    // folder.
    QCOMPARE(files.searchKeys->description, read);
    QCOMPARE(files.information[0]->description, read);
    QCOMPARE(*files.visiblePartNumbers, QStringList{read});
    QCOMPARE(filters[0]->shortDescription, read);
    QCOMPARE(tree->topCaption, read);
    QCOMPARE(folders.folderOf(u"AdditionalSearchkey.txt"_s), at + kFolders[read]);
}

void TestDataFolders::keyDialog_writesASiteFileIntoTheUsersFolder()
{
    QTemporaryDir root;
    const QString user = root.path() + u"/home/Norix/Zelquist/"_s;
    const QString site = root.path() + u"/site/Norix/Zelquist/"_s;
    const QByteArray siteKeys = "[Settings]\r\nAdditionalSearchDescription=Car part\r\n"
                                "[Additional_SearchKey]\r\nA-100=536256\r\n";
    // The site folder holds the key file and an editable list; the user folder does not exist yet.
    write(site + u"AdditionalSearchkey.txt"_s, siteKeys);
    write(site + u"ProductFilter1.txt"_s, "[Settings]\r\nAllowEdit=1\r\n[PartNumbers]\r\n536256\r\n");
    DataFolders folders({user, site});
    // Loading first lists both folders, as a start does, before the edit creates the user's files.
    QVERIFY(UserData::load(folders, {}).searchKeys); // the start has listed both folders

    SearchKeyEditor::Form form;
    form.key = u"Z-900"_s;
    form.partNo = form.productPartNo = u"152600"_s;
    form.filters[0].fileName = u"ProductFilter1.txt"_s;
    form.filters[0].ticked = true;
    const SearchKeyEditor::Written written = SearchKeyEditor::apply(folders, form, {});
    QVERIFY(written.key);
    QVERIFY(written.filters[0] == true);

    // The user's copies hold the site's lines and the edit; the site's files stay as they were.
    QVERIFY(QFileInfo(user).isDir());
    // The user's copy is the site file followed by the new key line, its empty fields written as
    // nine semicolons, with CRLF endings.
    QCOMPARE(read(user + u"AdditionalSearchkey.txt"_s), siteKeys + "Z-900=152600;;;;;;;;;\r\n");
    QCOMPARE(read(user + u"ProductFilter1.txt"_s), "[Settings]\r\nAllowEdit=1\r\n[PartNumbers]\r\n536256\r\n152600\r\n");
    QCOMPARE(read(site + u"AdditionalSearchkey.txt"_s), siteKeys);
    // What is read next in this run is the user's copy.
    QCOMPARE(folders.pathOf(u"ProductFilter1.txt"_s), user + u"ProductFilter1.txt"_s);
    const Catalogue catalogue(TestSupport::fixtureCatalogue());
    const ProductFilterLists filters = ProductFilters::load(catalogue, folders);
    // Reloading the lists finds the new number, so the stored listing includes the file created
    // after the start.
    QVERIFY(filters[0] && filters[0]->partNumbers.contains(u"152600"_s));
}

void TestDataFolders::eachFolder_isListedOncePerStart()
{
    QTemporaryDir root;
    const QString user = root.path() + u"/user/"_s;
    const QString site = root.path() + u"/site/"_s;
    writeUserFiles(site, u"site"_s);
    QHash<QString, int> listed;
    // The listing function counts calls per folder and otherwise lists as usual.
    const DataFolders folders({user, site}, [&listed](const QString &folder) {
        ++listed[folder];
        return DataFolders::listFolder(folder);
    });
    // What a start reads, and a second build of the result list (a language switch).
    const UserData::Files files = UserData::load(folders, {});
    const Catalogue catalogue(TestSupport::fixtureCatalogue());
    for (int build = 0; build < 2; ++build) {
        ProductFilters::load(catalogue, folders);
        AdditionalTreeNodes::read(folders);
    }
    QVERIFY(files.searchKeys && files.visiblePartNumbers);
    // One start and two list builds together list each folder exactly once, two listings in all.
    QCOMPARE(listed, (QHash<QString, int>{{user, 1}, {site, 1}}));
    QCOMPARE(folders.listings(), 2);
}

QTEST_GUILESS_MAIN(TestDataFolders)
#include "tst_datafolders.moc"
