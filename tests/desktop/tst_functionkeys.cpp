// The catalogue of function-key actions, their captions and the stored assignments.
#include "desktop/FunctionKeys.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FunctionKeys;

// Each private slot runs as one test; a slot ending in _data fills the table that the slot of the
// same name without the suffix then runs once per row.
class TestFunctionKeys : public QObject
{
    Q_OBJECT

private slots:
    void catalogue_holdsEveryCodeOnceInItsGroup();
    void offered_followsSapAndShops_data();
    void offered_followsSapAndShops();
    void captions_comeFromTheirLines_data();
    void captions_comeFromTheirLines();
    void keyCaptions();
    void storedValues_unknownCodesReadAsNone();

private:
    // Line k reads "<k>", the name of row r "row <r>".
    static Texts numberedTexts();
};

// Line lookups return the line number in angle brackets, so a caption shows which line it came
// from; for example the group caption of code 1 reads "<105>".
Texts TestFunctionKeys::numberedTexts()
{
    return {[](int line) { return u"<%1>"_s.arg(line); }, [](int row) { return u"row %1"_s.arg(row); }};
}

void TestFunctionKeys::catalogue_holdsEveryCodeOnceInItsGroup()
{
    // The lists are in catalogue order and QList comparison is order-sensitive, so the test checks
    // the order inside each group as well as membership; in Add, for example, 95 must come before
    // 4.
    QMap<Group, QList<int>> expected{
        {Group::Add, {1, 2, 3, 95, 4}},
        {Group::PartsList, {11, 13, 14, 15, 16, 18, 19, 20, 22, 23, 24}},
        {Group::Show, {51, 52, 53, 54, 55, 56, 96}},
        {Group::Copy, {81, 82, 83, 99, 84, 85, 97, 98, 86, 87, 88, 94, 89, 90, 91, 92, 93}},
        {Group::Settings, {501, 502, 503, 504, 511, 512}},
        {Group::None, {200}},
    };
    // The Language group has one code per language row: 100 for row 0 up to 164 for row 64, 65
    // codes in all, which is why find(165) must return null.
    for (int row = 0; row <= 64; ++row)
        expected[Group::Language].append(100 + row);

    QMap<Group, QList<int>> found;
    QSet<int> codes;
    QList<Group> sequence; // the groups as the catalogue runs through them
    // In one pass over the catalogue: no code twice, every code in its group, the groups in
    // contiguous runs, and find giving back the catalogue's own entry.
    for (const Action &action : catalogue()) {
        QVERIFY2(!codes.contains(action.code), qPrintable(QString::number(action.code)));
        codes.insert(action.code);
        found[action.group].append(action.code);
        if (sequence.isEmpty() || sequence.last() != action.group)
            sequence.append(action.group);
        // Comparing addresses requires find to return a pointer into the catalogue itself, not to
        // an equal entry stored elsewhere.
        QCOMPARE(find(action.code), &action);
    }
    QCOMPARE(found, expected);
    // The menu shows the groups in this order, and the items as the catalogue lists them:
    // each group once, in the menu's order.
    QCOMPARE(groups(), (QList<Group>{Group::Add, Group::PartsList, Group::Show, Group::Copy, Group::Settings,
                                      Group::Language, Group::None}));
    QCOMPARE(sequence, groups());
    QVERIFY(!find(0));
    QVERIFY(!find(165));
}

void TestFunctionKeys::offered_followsSapAndShops_data()
{
    // plain is tested with no options, withSap with only the first option flag set, and withShops
    // with only the second; codes 1 and 164 are offered in all three cases.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("withSap");
    QTest::addColumn<bool>("withShops");
    QTest::newRow("SAP hand-over") << 4 << false << true << false;
    QTest::newRow("SAP copy") << 94 << false << true << false;
    QTest::newRow("alternative shop") << 511 << false << false << true;
    QTest::newRow("online shop") << 512 << false << false << true;
    QTest::newRow("add to parts list") << 1 << true << true << true;
    QTest::newRow("language") << 164 << true << true << true;
}

void TestFunctionKeys::offered_followsSapAndShops()
{
    QFETCH(int, code);
    QFETCH(bool, plain);
    QFETCH(bool, withSap);
    QFETCH(bool, withShops);
    const Action &action = *find(code);
    // {} value-initialises both option flags to false.
    QCOMPARE(offered(action, {}), plain);
    QCOMPARE(offered(action, {true, false}), withSap);
    QCOMPARE(offered(action, {false, true}), withShops);
}

void TestFunctionKeys::captions_comeFromTheirLines_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item");
    QTest::newRow("add to parts list") << 1 << u"<105>"_s << u"<88>"_s;
    QTest::newRow("SAP hand-over") << 4 << u"<105>"_s << u"<99>"_s;
    QTest::newRow("delete all items") << 11 << u"<141>"_s << u"<149>"_s;
    QTest::newRow("quick add by type") << 19 << u"<141>"_s << u"<106>: <15>"_s;
    QTest::newRow("user manual") << 96 << u"<91>"_s << u"<27>"_s;
    QTest::newRow("part number") << 81 << u"<32>"_s << u"<14>"_s;
    QTest::newRow("with packing unit") << 99 << u"<32>"_s << u"<129>"_s;
    QTest::newRow("Outlook complete") << 93 << u"<32>"_s << u"<139>"_s;
    QTest::newRow("SAP copy") << 94 << u"<32>"_s << u"<101>"_s;
    QTest::newRow("browser") << 504 << u"<53>"_s << u"Browser: Edge"_s;
    QTest::newRow("alternative shop") << 511 << u"<53>"_s << u"<63>"_s;
    QTest::newRow("first language") << 100 << u"<12>"_s << u"row 0"_s;
    QTest::newRow("last language") << 164 << u"<12>"_s << u"row 64"_s;
    QTest::newRow("none") << 200 << u"<93>"_s << u"<93>"_s;
}

void TestFunctionKeys::captions_comeFromTheirLines()
{
    QFETCH(int, code);
    QFETCH(QString, group);
    QFETCH(QString, item);
    const Action &action = *find(code);
    QCOMPARE(groupCaption(action.group, numberedTexts()), group);
    QCOMPARE(itemCaption(action, numberedTexts()), item);
    // An assigned key's caption joins the group and the item with " > ".
    QCOMPARE(assignedKeyCaption(action, numberedTexts()), group + u" > "_s + item);
}

void TestFunctionKeys::keyCaptions()
{
    QCOMPARE(plainKeyCaption(1, numberedTexts()), u"<200> F1"_s);
    QCOMPARE(plainKeyCaption(12, numberedTexts()), u"<200> F12"_s);
}

void TestFunctionKeys::storedValues_unknownCodesReadAsNone()
{
    // The directory and the file inside it are deleted when dir goes out of scope at the end of
    // the test.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"settings.ini"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 777 is no code, 0 is no code, and 165 lies just past the language codes, so all three
        // read as 200. The key "f12l" is lowercase but still reads as F12's 512, so the store
        // matches keys without regard to case. F6 to F11 are absent and also read as 200.
        file.write("F1L=i:81\nF2L=i:777\nF3L=i:0\nF4L=i:164\nF5L=i:165\nf12l=i:512\n");
    }
    SettingsStore store(path);
    QVERIFY(store.open());
    Assignments read = Assignments::read(store);
    // Index key - 1 holds the expected code of key F<key>.
    const int expected[] = {81, 200, 200, 164, 200, 200, 200, 200, 200, 200, 200, 512};
    for (int key = 1; key <= kKeys; ++key)
        QCOMPARE(read.code(key), expected[key - 1]);

    read.assign(6, 1);
    // Assigning the unknown code 9999 stores 200, as the check of F1L on the reopened file shows.
    read.assign(1, 9999);
    read.write(store);
    SettingsStore reopened(path);
    QVERIFY(reopened.open());
    QCOMPARE(reopened.readInteger(u"F1L", -1), 200);
    QCOMPARE(reopened.readInteger(u"F2L", -1), 200);
    QCOMPARE(reopened.readInteger(u"F6L", -1), 1);
    // Read back with the uppercase key name although the file first held "f12l".
    QCOMPARE(reopened.readInteger(u"F12L", -1), 512);
}

QTEST_GUILESS_MAIN(TestFunctionKeys)
#include "tst_functionkeys.moc"
