// The user data files as the loader reads them from a data folder: which file
// of a kind is taken, every kind's settings and entries, the expiry warning,
// encrypted files for their audience, and damaged files.
#include "userdata/UserData.h"
#include "userdata/TextScrambler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace UserData;

class TestUserData : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function, so every test gets a fresh empty folder and
    // options. The reader keys match reader() in the encryption tests, and the fixed day set as
    // today is what the expiry tests measure against.
    void init();
    void firstFileByNameWithoutCase();
    void searchKeys();
    void searchKeys_colourTheirRows_data();
    void searchKeys_colourTheirRows();
    void searchKeys_orderWithoutCase_data();
    void searchKeys_orderWithoutCase();
    void informationFiles_whichFileFeedsWhichColumn();
    void informationFiles_settingsAndTexts();
    void informationFiles_encryptedForTheirAudience();
    void expiry_warnsButLoads();
    void expiry_malformedDateStopsTheFile();
    void products_groupsOrderAndEncryption();
    void messagesPartNumbersCustomers();
    void encodings_data();
    void encodings();
    void switches_skipInformationFiles();
    void damagedFiles_loadWhatTheyCan();

private:
    // The file is opened WriteOnly, which truncates it, so writing the same name again replaces
    // the earlier content.
    void write(const QString &name, const QByteArray &bytes);
    // Each call reads the folder again with the current options, so a test can change files or
    // options and load again.
    Files load() const { return UserData::load(m_folder->path(), m_options); }

    // Held by pointer so that init can replace the folder; destroying the old QTemporaryDir
    // removes it together with its files.
    std::unique_ptr<QTemporaryDir> m_folder;
    Options m_options;
};

void TestUserData::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_options = {};
    m_options.today = QDate(2026, 12, 13);
    m_options.reader.userId = 5317;
    m_options.reader.domainId = 2846;
    m_options.reader.commonKey = 7319;
    m_options.reader.internalKey = 4852;
}

void TestUserData::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_folder->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestUserData::firstFileByNameWithoutCase()
{
    // The expected list shows how names are chosen: the pattern and the sort ignore case. The .bak
    // name does not end in .txt and is left out, as is a folder whose name matches. load then
    // takes the first name in the list.
    write(u"AdditionalSearchkeyB.txt"_s, "[Additional_SearchKey]\r\nB=1;\r\n");
    write(u"additionalsearchkeyA.TXT"_s, "[Additional_SearchKey]\r\nA=1;\r\n");
    write(u"AdditionalSearchkey.txt.bak"_s, "[Additional_SearchKey]\r\nC=1;\r\n");
    QVERIFY(QDir(m_folder->path()).mkdir(u"AdditionalSearchkeyAA.txt"_s)); // a folder, not a file
    QCOMPARE(listFiles(m_folder->path(), u"AdditionalSearchkey*.txt"_s),
             QStringList({u"additionalsearchkeyA.TXT"_s, u"AdditionalSearchkeyB.txt"_s}));
    const Files files = load();
    QVERIFY(files.searchKeys);
    QCOMPARE(files.searchKeys->fileName, u"additionalsearchkeyA.TXT"_s);
    QCOMPARE(files.searchKeys->entries.size(), size_t(1));
    QCOMPARE(files.searchKeys->entries[0].key, u"A"_s);
}

void TestUserData::searchKeys()
{
    // The keys that are not given (colour, showInTree and the second column width) show their
    // defaults in the checks below.
    write(u"AdditionalSearchkey.txt"_s, "[Settings]\r\nAdditionalSearchDescription=Car part\r\nShowFastType=1\r\n"
                                        "BackColor=$000000FF\r\nColumnWidth1=99\r\n"
                                        "[Additional_SearchKey]\r\n"
                                        "4711=123456;ABC-12;;;;;;;;x|y\r\n"
                                        "b-1=536256;KRNU;SECOND\r\n"
                                        "A-2=8100554\r\n"
                                        "B-0=536256;OTHER\r\n"
                                        "no key line\r\n"
                                        "=547965;EMPTY-KEY;\r\n");
    const Files files = load();
    QVERIFY(files.searchKeys);
    const SearchKeyFile &keys = *files.searchKeys;
    QCOMPARE(keys.description, u"Car part"_s);
    QVERIFY(keys.showFastType);
    QVERIFY(keys.showInTree);
    // $000000FF gives red, which shows the byte order: the lowest byte is red.
    QCOMPARE(keys.backColour, QColor(0xFF, 0, 0)); // $00BBGGRR
    QCOMPARE(keys.colour, QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(keys.columnWidth1, 99);
    QCOMPARE(keys.columnWidth2, 250);
    // Sorted by the whole line without regard to case; every line with "=" is an entry.
    QStringList order;
    for (const SearchKey &key : keys.entries)
        order << key.key;
    // Whole lines are compared case-folded. "4711=" comes first because '4' sorts below '='; then
    // comes the empty-key line starting with '='; then a-2, b-0 and b-1. "no key line" has no '='
    // and is dropped.
    QCOMPARE(order, QStringList({u"4711"_s, u""_s, u"A-2"_s, u"B-0"_s, u"b-1"_s}));
    const SearchKey &example = keys.entries[0];
    // fields[0] is the part number. Empty fields keep their places, and '|' inside a field reads
    // back as ';'.
    QCOMPARE(example.partNo(), u"123456"_s);
    QCOMPARE(example.fields[1], u"ABC-12"_s);
    QVERIFY(example.fields[2].isEmpty());
    QCOMPARE(example.fields[9], u"x;y"_s);
    // The list text is the key joined by " | " to whichever of fields 1 and 2 are not empty.
    QCOMPARE(example.listText(), u"4711 | ABC-12"_s);
    QCOMPARE(keys.entries[4].listText(), u"b-1 | KRNU | SECOND"_s);
    QCOMPARE(keys.entries[2].listText(), u"A-2"_s);
    // The keys of one part number, in entry order.
    const auto indices = [&keys](const QString &partNo) {
        const std::span<const int> found = keys.withPartNo(partNo);
        return std::vector<int>(found.begin(), found.end());
    };
    QCOMPARE(indices(u"536256"_s), std::vector<int>({3, 4}));
    QCOMPARE(indices(u"8100554"_s), std::vector<int>({2}));
    QVERIFY(indices(u"53625"_s).empty());
}

void TestUserData::searchKeys_colourTheirRows_data()
{
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<bool>("coloured");

    // A key with no type text colours every row with its part number. A row with an empty kind is
    // coloured whenever its part number has a key. Kind F needs exactly the key's field 1. Kind X
    // needs field 1 and field 2 joined with " | ".
    QTest::newRow("a key without type text") << u"100"_s << u"F"_s << u"ANY"_s << true;
    QTest::newRow("ordinary row, other type text") << u"200"_s << QString() << u"OTHER"_s << true;
    QTest::newRow("configurable, its key's text") << u"200"_s << u"F"_s << u"MINE"_s << true;
    QTest::newRow("configurable, another text") << u"200"_s << u"F"_s << u"OTHER"_s << false;
    QTest::newRow("variable, text and second line") << u"300"_s << u"X"_s << u"MINE-3 | LINE"_s << true;
    QTest::newRow("variable, first text alone") << u"300"_s << u"X"_s << u"MINE-3"_s << false;
    QTest::newRow("no key for the part number") << u"400"_s << QString() << u"MINE"_s << false;
}

void TestUserData::searchKeys_colourTheirRows()
{
    QFETCH(QString, partNo);
    QFETCH(QString, kind);
    QFETCH(QString, typeCode);
    QFETCH(bool, coloured);
    QList<Notice> notices;
    // readSearchKeys parses the bytes directly, without the folder; problems found while parsing
    // would go into notices.
    const SearchKeyFile file = readSearchKeys(u"keys.txt"_s,
                                              "[Additional_SearchKey]\r\nK1=100\r\nK2=200;MINE\r\n"
                                              "K3=300;MINE-3;LINE\r\n",
                                              m_options, notices);
    ProductRecord record;
    record.partNo = partNo;
    record.kind = kind;
    record.typeCode = typeCode;
    QCOMPARE(colouredByCustomerKey(file, record), coloured);
}

void TestUserData::searchKeys_orderWithoutCase_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("keys");        // in entry order
    QTest::addColumn<std::vector<int>>("byPartNo");
    // Lines are compared case-folded as whole lines, code unit by code unit; equal ones keep file order.
    QTest::newRow("ASCII capitals") << QStringList{u"b=1"_s, u"A=2"_s, u"a=3"_s, u"B=4"_s}
                                    << QStringList{u"A"_s, u"a"_s, u"b"_s, u"B"_s} << std::vector<int>{2, 0, 1, 3};
    QTest::newRow("beyond ASCII") << QStringList{u"Ärger=1"_s, u"ärger=2"_s, u"Zebra=3"_s, u"äb=4"_s, u"ÄB=5"_s}
                                  << QStringList{u"Zebra"_s, u"äb"_s, u"ÄB"_s, u"Ärger"_s, u"ärger"_s}
                                  << std::vector<int>{3, 4, 0, 1, 2};
    // The Kelvin sign folds to 'k', so its line sorts as "key=4", just before "key=5". "strasse"
    // comes before both "straße" lines because 's' is below 'ß'. The two "straße" lines are
    // ordered by their values, 1 before 3.
    QTest::newRow("folding, not lowering")
        << QStringList{u"straße=1"_s, u"STRASSE=2"_s, u"Straße=3"_s, u"\u212Aey=4"_s, u"key=5"_s, u"KEZ=6"_s}
        << QStringList{u"\u212Aey"_s, u"key"_s, u"KEZ"_s, u"STRASSE"_s, u"straße"_s, u"Straße"_s}
        << std::vector<int>{4, 3, 5, 0, 1, 2};
    // '-' (0x2D) and the digits sort below '=' (0x3D), so "customer=" comes after every
    // "customer-number" line and "00011" comes before "0001=". The two equal 0001 lines keep their
    // file order.
    QTest::newRow("long common beginnings")
        << QStringList{u"Customer-Number-0002=7;x"_s, u"a=7"_s, u"customer-number-0001=8"_s, u"CUSTOMER-NUMBER-0001=8"_s,
                       u"customer-number-00011=7"_s, u"customer=7"_s, u"custom=Ü"_s}
        << QStringList{u"a"_s, u"custom"_s, u"customer-number-00011"_s, u"customer-number-0001"_s,
                       u"CUSTOMER-NUMBER-0001"_s, u"Customer-Number-0002"_s, u"customer"_s}
        << std::vector<int>{0, 2, 5, 6, 3, 4, 1};
    // Part numbers are compared with case and as plain strings: -1, -1, -10, -2, and then the
    // lower-case part number last. Equal part numbers keep entry order, which puts k2 before k5.
    QTest::newRow("long part numbers")
        << QStringList{u"k1=ABCDEFGHIJKLMNOP-2"_s, u"k2=ABCDEFGHIJKLMNOP-1"_s, u"k3=ABCDE-1"_s,
                       u"k4=ABCDEFGHIJKLMNOP-10"_s, u"k5=ABCDEFGHIJKLMNOP-1"_s, u"k6=abcdefghijklmnop-1"_s}
        << QStringList{u"k1"_s, u"k2"_s, u"k3"_s, u"k4"_s, u"k5"_s, u"k6"_s} << std::vector<int>{2, 1, 4, 3, 0, 5};
}

void TestUserData::searchKeys_orderWithoutCase()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, keys);
    QFETCH(std::vector<int>, byPartNo);
    write(u"AdditionalSearchkey.txt"_s,
          FileEncryption::encodeFile(u"[Additional_SearchKey]\r\n"_s + lines.join(u"\r\n"_s), FileEncryption::Encoding::Utf8));
    const Files files = load();
    QVERIFY(files.searchKeys);
    QStringList order;
    for (const SearchKey &key : files.searchKeys->entries)
        order << key.key;
    QCOMPARE(order, keys);
    QCOMPARE(files.searchKeys->byPartNo, byPartNo);
}

void TestUserData::informationFiles_whichFileFeedsWhichColumn()
{
    const QByteArray body = "[Additional_Information]\r\n536256=x\r\n";
    // The digit after the base name picks the column; the text after the digit is ignored. A name
    // without a digit takes column 1 only while no file numbered 1 exists.
    write(u"AdditionalInformation3 stock.txt"_s, body);
    write(u"AdditionalInformation.txt"_s, body);
    write(u"additionalinformation2.txt"_s, body); // the digit is compared with case: not column 2
    Files files = load();
    QCOMPARE(files.information[2]->fileName, u"AdditionalInformation3 stock.txt"_s);
    QCOMPARE(files.information[0]->fileName, u"AdditionalInformation.txt"_s);
    QVERIFY(!files.information[1]);
    QVERIFY(!files.information[3]);

    write(u"AdditionalInformation1.txt"_s, body);
    files = load();
    QCOMPARE(files.information[0]->fileName, u"AdditionalInformation1.txt"_s);

    // Without either, the first name that begins "AdditionalInformation." feeds column 1.
    QFile::remove(m_folder->filePath(u"AdditionalInformation1.txt"_s));
    QFile::remove(m_folder->filePath(u"AdditionalInformation.txt"_s));
    write(u"AdditionalInformation.stock.txt"_s, body);
    files = load();
    QCOMPARE(files.information[0]->fileName, u"AdditionalInformation.stock.txt"_s);
}

void TestUserData::informationFiles_settingsAndTexts()
{
    write(u"AdditionalInformation1.txt"_s, "[Settings]\r\nAdditionalInformationDescription=Stock\r\n"
                                           "EmptyValueAdditionalInformation=n/a\r\nColor=clYellow\r\n"
                                           "ColumnAlignmentLeft=1\r\nAllowEdit=1\r\nShowFilter=1\r\n"
                                           "[Additional_Information]\r\n536256=12 pcs=in stock\r\n8100554=\r\n");
    write(u"AdditionalInformation2.txt"_s, "[Settings]\r\nShowFilter=0\r\nNotShowOnClipboard=1\r\n"
                                           "[Additional_Information]\r\n");
    // The same part number appears twice: both entries are kept, and textFor returns the later
    // one.
    write(u"AdditionalInformation3.txt"_s, "[Settings]\r\n[Additional_Information]\r\n536256=a\r\n536256=b\r\n");
    const Files files = load();
    const InformationFile &stock = *files.information[0];
    QCOMPARE(stock.description, u"Stock"_s);
    QCOMPARE(stock.textFor(u"536256"_s), u"12 pcs=in stock"_s); // split at the first "="
    QCOMPARE(stock.textFor(u"8100554"_s), QString());
    QCOMPARE(stock.textFor(u"1234"_s), u"n/a"_s);
    // The colour name clYellow maps to Qt::yellow.
    QCOMPARE(stock.colour, QColor(Qt::yellow));
    QVERIFY(stock.alignLeft && stock.allowEdit && stock.onClipboard());
    QCOMPARE(stock.showFilter, std::optional<bool>(true));
    QCOMPARE(files.information[1]->showFilter, std::optional<bool>(false));
    QVERIFY(!files.information[1]->onClipboard());
    // An absent ShowFilter key stays std::nullopt, which is distinct from false.
    QCOMPARE(files.information[2]->showFilter, std::nullopt);
    // Hints unless turned off; the panel only when asked for.
    QCOMPARE(stock.filterHints(), std::optional(std::pair(u"\u2714 Filter by Stock"_s, u"\u2716 Filter by Stock"_s)));
    QVERIFY(stock.filterPanelShown());
    QCOMPARE(files.information[1]->filterHints(), std::nullopt);
    QVERIFY(!files.information[1]->filterPanelShown());
    QVERIFY(files.information[2]->filterHints());
    QVERIFY(!files.information[2]->filterPanelShown());
    QCOMPARE(files.information[2]->textFor(u"536256"_s), u"b"_s);
    QCOMPARE(files.information[2]->entries.size(), size_t(2));
}

void TestUserData::informationFiles_encryptedForTheirAudience()
{
    const QStringList plain{u"[Settings]"_s, u"ShowAlternatives=1"_s, u"[Additional_Information]"_s,
                            u"536256=547965;8100554"_s, u"ABC=kept"_s};
    // Values of keys that are no number are not encrypted; the file refuses them, so write them by hand.
    QStringList encrypted = FileEncryption::encryptLines(plain.mid(0, 4), FileEncryption::Audience::Everybody,
                                                         {7319, 7319}).lines;
    // The key "ABC" is not a number, so it is appended in plain text after encryption; Latin-1 is
    // enough because the packed lines are ASCII.
    encrypted << plain[4];
    write(u"AdditionalInformation4.txt"_s, encrypted.join(u"\r\n"_s).toLatin1());
    Files files = load();
    const InformationFile &alternatives = *files.information[3];
    QCOMPARE(alternatives.textFor(u"536256"_s), u"547965;8100554"_s);
    QCOMPARE(alternatives.textFor(u"ABC"_s), u"kept"_s);
    // The marker line sets everybodyX, and ShowAlternatives=1 turns on alternatives.
    QVERIFY(alternatives.markers.everybodyX);
    QVERIFY(alternatives.alternativesEnabled);
    QVERIFY(!alternatives.onClipboard()); // an encrypted file never reaches the clipboard

    // Another installation's common key: scrambled text, no error.
    m_options.reader.commonKey = 1111;
    files = load();
    QVERIFY(files.information[3]->textFor(u"536256"_s) != u"547965;8100554"_s);
    QVERIFY(files.notices.isEmpty());
}

void TestUserData::expiry_warnsButLoads()
{
    // Dates are day-month-year. The messages file expired the day before init's today and gives
    // the notice; the information file expires on today itself and gives none.
    write(u"AdditionalMessages.txt"_s, "[Settings]\r\nExpirationDate=12-12-2026\r\nExpirationMessage=Old prices\r\n"
                                       "[Additional_Information]\r\n536256=Call us;Price list 2025\r\n");
    write(u"AdditionalInformation1.txt"_s, "[Settings]\r\nExpirationDate=13-12-2026\r\n"
                                           "[Additional_Information]\r\n536256=x\r\n");
    const Files files = load();
    QCOMPARE(files.notices.size(), 1); // the day itself is still valid
    QCOMPARE(files.notices[0].title, u"Information"_s);
    // The notice text is the expiry message, a blank line, and the file's full path.
    QCOMPARE(files.notices[0].text, u"Old prices\n\n"_s + m_folder->path() + u"/AdditionalMessages.txt"_s);
    QVERIFY(files.messages);
    // text2 is the second ';' field of the value. The expired file still loads its entries.
    QCOMPARE(files.messages->find(u"536256"_s)->text2, u"Price list 2025"_s);
}

void TestUserData::expiry_malformedDateStopsTheFile()
{
    // A year-first date stops reading at that line: the description before it is kept, but the
    // entries after it are not read.
    write(u"AdditionalInformation2.txt"_s, "[Settings]\r\nExpirationDate=2026-12-31\r\nAdditionalInformationDescription=D\r\n"
                                           "[Additional_Information]\r\n536256=x\r\n");
    // A date written with dots leaves no search key file at all. Since notices holds only one
    // entry, this file adds no notice of its own.
    write(u"AdditionalSearchkey.txt"_s, "[Settings]\r\nExpirationDate=31.12.2026\r\n[Additional_SearchKey]\r\nA=1;\r\n");
    const Files files = load();
    QVERIFY(files.information[1]);
    QVERIFY(files.information[1]->entries.empty());
    QCOMPARE(files.information[1]->description, u"D"_s); // the settings came before the error
    QVERIFY(!files.searchKeys);
    QCOMPARE(files.notices.size(), 1);
    // The notice names the file with an upper-case extension and is marked as a question.
    QCOMPARE(files.notices[0].text, u"Point Overflow in AdditionalInformation2.TXT"_s);
    QVERIFY(files.notices[0].question);
}

void TestUserData::products_groupsOrderAndEncryption()
{
    // Description fills group 0. ColorBack3 fills group 2, using the same lowest-byte-is-red
    // order, so $00FF0000 is blue. Group 1 keeps its defaults.
    write(u"AdditionalProducts.txt"_s, "[Settings]\r\nSortOnTop=1\r\nDescription=Own valves\r\nColorBack3=$00FF0000\r\n"
                                       "[Additional_Products]\r\n-1;MY-VALVE;my valve;;2\r\n4711;MY-PUMP;pump;;\r\n");
    Files files = load();
    QVERIFY(files.products);
    const ProductsFile &products = *files.products;
    QVERIFY(products.sortOnTop);
    QCOMPARE(products.groups[0].description, u"Own valves"_s);
    QCOMPARE(products.groups[1].description, QString());
    QCOMPARE(products.groups[2].colourBack, QColor(0, 0, 0xFF));
    QCOMPARE(products.groups[1].colourBack, QColor(0x00, 0xA8, 0xA8));
    // Product lines are kept verbatim, in file order.
    QCOMPARE(products.lines, QStringList({u"-1;MY-VALVE;my valve;;2"_s, u"4711;MY-PUMP;pump;;"_s}));
    QVERIFY(!products.encrypted);

    // Only "1" puts them on top; for one user, readable by that user only.
    const QStringList plain{u"[Settings]"_s, u"SortOnTop=yes"_s, u"[Additional_Products]"_s, u"-1;MINE;mine;;"_s};
    // The file is encrypted for User with 5317, init's userId, so the loader reads it as the same
    // user.
    write(u"AdditionalProducts.txt"_s,
          FileEncryption::encryptLines(plain, FileEncryption::Audience::User, {5317, 5317}).lines.join(u"\r\n"_s).toLatin1());
    files = load();
    QVERIFY(!files.products->sortOnTop);
    QVERIFY(files.products->encrypted);
    QCOMPARE(files.products->lines, QStringList({u"-1;MINE;mine;;"_s}));
}

void TestUserData::messagesPartNumbersCustomers()
{
    write(u"AdditionalMessage.txt"_s, "[Settings]\r\nDocumentLink=https://example.test/doc\r\n"
                                      "[Additional_Information]\r\n536256=only one\r\n8100554=a;b;c\r\n");
    // Part number lines are trimmed and empty lines are dropped.
    write(u"PartNumbers.txt"_s, "[VisiblePartNumbers]\r\n536256\r\n 8100554 \r\n\r\n");
    // The Customers file with a suffix is read line by line, and its empty line is dropped.
    write(u"Customers_DE.txt"_s, "100200\r\n\r\nACME GmbH\r\n");
    const Files files = load();
    QCOMPARE(files.messages->documentLink, u"https://example.test/doc"_s);
    // text1 and text2 are the first two ';' fields: a missing second field reads as empty, and a
    // third field is not returned by either.
    QCOMPARE(files.messages->find(u"536256"_s)->text1, u"only one"_s);
    QCOMPARE(files.messages->find(u"536256"_s)->text2, QString());
    QCOMPARE(files.messages->find(u"8100554"_s)->text2, u"b"_s);
    // find returns a null result for a part number that has no line.
    QVERIFY(!files.messages->find(u"1234"_s));
    QCOMPARE(files.visiblePartNumbers, std::optional<QStringList>({u"536256"_s, u"8100554"_s}));
    QCOMPARE(files.customers, std::optional<QStringList>({u"100200"_s, u"ACME GmbH"_s}));
}

void TestUserData::encodings_data()
{
    using FileEncryption::Encoding;
    QTest::addColumn<Encoding>("encoding");
    QTest::newRow("Windows-1252") << Encoding::CodePage;
    QTest::newRow("UTF-8 without mark") << Encoding::Utf8WithoutMark;
    QTest::newRow("UTF-8 with mark") << Encoding::Utf8;
    QTest::newRow("UTF-16LE with mark") << Encoding::Utf16LE;
    QTest::newRow("UTF-16BE with mark") << Encoding::Utf16BE;
}

void TestUserData::encodings()
{
    QFETCH(FileEncryption::Encoding, encoding);
    const auto writeIn = [&](const QString &name, const QString &text) {
        write(name, FileEncryption::encodeFile(text, encoding));
    };
    // Every character used here exists in Windows-1252, so each encoding can hold the same text,
    // including the code-page row.
    writeIn(u"AdditionalInformation1.txt"_s,
            u"[Settings]\r\nAdditionalInformationDescription=Größe €\r\n[Additional_Information]\r\n1=ü\r\n"_s);
    writeIn(u"AdditionalSearchkey.txt"_s,
            u"[Settings]\r\nAdditionalSearchDescription=Fach Ü\r\n[Additional_SearchKey]\r\nÄ-1=536256;Maß\r\n"_s);
    writeIn(u"AdditionalMessage.txt"_s, u"[Additional_Information]\r\n536256=Fach Ü;½ €\r\n"_s);
    writeIn(u"Customers.txt"_s, u"Müller & Söhne\r\n"_s);
    const Files files = load();
    QCOMPARE(files.information[0]->description, u"Größe €"_s);
    // The checks cover a Settings value, a data value, a search key made of non-ASCII characters,
    // a field, a message's second part and a customer line, each read through the chosen encoding.
    QCOMPARE(files.information[0]->textFor(u"1"_s), u"ü"_s);
    QCOMPARE(files.searchKeys->description, u"Fach Ü"_s);
    QCOMPARE(files.searchKeys->entries.at(0).key, u"Ä-1"_s);
    QCOMPARE(files.searchKeys->entries.at(0).fields[1], u"Maß"_s);
    QCOMPARE(files.messages->find(u"536256"_s)->text2, u"½ €"_s);
    QCOMPARE(files.customers, std::optional<QStringList>(QStringList{u"Müller & Söhne"_s}));
}

void TestUserData::switches_skipInformationFiles()
{
    for (int n = 1; n <= 3; ++n)
        write(u"AdditionalInformation%1.txt"_s.arg(n), "[Additional_Information]\r\n1=x\r\n");
    // skipInformation is indexed from 0, so index 1 turns off column 2 only.
    m_options.skipInformation[1] = true;
    Files files = load();
    QVERIFY(files.information[0] && !files.information[1] && files.information[2]);
    // skipAllInformation turns off every column, whatever skipInformation holds.
    m_options.skipAllInformation = true;
    files = load();
    QVERIFY(!files.information[0] && !files.information[2]);
    // A file built into the release takes the place of the folder's.
    m_options = {};
    // informationResources is keyed by column number from 1, so key 2 fills information[1].
    m_options.informationResources.insert(2, "[Settings]\r\nAdditionalInformationDescription=Built in\r\n");
    files = load();
    QCOMPARE(files.information[1]->description, u"Built in"_s);
}

void TestUserData::damagedFiles_loadWhatTheyCan()
{
    // No data section, lines without "=", binary noise, and a file as large as any administrator writes.
    write(u"AdditionalSearchkey.txt"_s, "[Settings]\r\nShowFastType=maybe\r\nColumnWidth1=wide\r\nColor=$zz\r\n");
    // The explicit length of 33 keeps the leading NUL byte in the array.
    write(u"AdditionalInformation1.txt"_s, QByteArray("\x00\xff\xfe[\x01]=\r\n==\r\n[Additional_Information\r\n", 33));
    QByteArray large = "[Additional_Information]\r\n";
    // About 50 MiB of lines, each with a 1000-character value under the same part number.
    while (large.size() < 50 * 1024 * 1024)
        large += "536256=" + QByteArray(1000, 'x') + "\r\n";
    write(u"AdditionalInformation2.txt"_s, large);
    const Files files = load();
    QVERIFY(files.searchKeys);
    QVERIFY(files.searchKeys->entries.empty());
    QVERIFY(!files.searchKeys->showFastType);
    QCOMPARE(files.searchKeys->columnWidth1, 150);
    QCOMPARE(files.searchKeys->colour, QColor(0xFF, 0xFF, 0x00));
    QVERIFY(files.information[0]);
    QVERIFY(files.information[1]->textFor(u"536256"_s).size() == 1000);
    // None of these damaged or large files produces a notice.
    QVERIFY(files.notices.isEmpty());
}

QTEST_APPLESS_MAIN(TestUserData)
#include "tst_userdata.moc"
