/*
 * Tests how the ten numbered parts lists are kept in a settings store and in files, and how a
 * table model shows and edits one list. init gives each test a fresh temporary folder, so no
 * settings.ini or list file carries over from one test to the next. Lists are written with save or
 * saveFile and read back with load or loadFile, which report damage as problem texts instead of
 * failing outright. Damaged bytes are written straight into the store or a file to check that
 * whole lines survive and that a list is left untouched when nothing readable is found. Older
 * per-cell values are taken over on load, and the next save writes streams beside them.
 */
#include "partslist/PartsListModel.h"
#include "partslist/PartsLists.h"
#include "settings/SettingsStore.h"

#include <QColor>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace PartsListStorage;

namespace {

// Sets only the quantity and the part number; every other cell stays as a default-constructed line
// has it.
PartsListLine line(const QString &quantity, const QString &partNo)
{
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    return l;
}

// Part numbers in line order, so one comparison checks both which lines survived and their order.
QStringList partNos(const PartsLists::List &list)
{
    QStringList out;
    for (const PartsListLine &l : list.lines)
        out << l[PartsListLine::PartNo];
    return out;
}

} // namespace

class TestPartsLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsOnAnEmptyStore();
    void saveAndLoad_keepsAllTenLists();
    void legacyValues_areTakenOverOnce();
    void largeLists_warnWithTheirName();
    void files_saveLoadAndDrop();
    void loadFile_refusesWhatIsNoPartsList_data();
    void loadFile_refusesWhatIsNoPartsList();
    void model_showsAndEditsALine();

private:
    // Replaced in init before each test, which deletes the previous folder and everything written
    // into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The store file lives in the per-test folder, so each test's store starts empty.
    QString storePath() const { return m_dir->filePath(u"settings.ini"_s); }
};

void TestPartsLists::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// An empty store gives no problems and the built-in defaults: a list name is the base name, a
// space and the number, resetName joins them without the space ("Parts list10"), and the caption
// adds the line count in brackets, here 0.
void TestPartsLists::defaultsOnAnEmptyStore()
{
    SettingsStore store(storePath());
    QVERIFY(store.open());
    PartsLists lists(u"Parts list"_s);
    PartsListWindowState window;
    QVERIFY(load(store, lists, window).isEmpty());
    QCOMPARE(lists.list(10).name, u"Parts list 10"_s);
    QCOMPARE(lists.resetName(10), u"Parts list10"_s);
    QCOMPARE(lists.caption(3), u"Parts list 3[0]"_s);
    QCOMPARE(lists.currentNumber(), 1);
    QCOMPARE(window.width, 500);
    QCOMPARE(window.height, 350);
    // left is an optional, so an empty value means no stored window position.
    QVERIFY(!window.left && !window.shown && window.fieldSeparatorTab && window.quickAddRb1);
    QCOMPARE(lists.list(1).widths, PartsListStream::initialWidths());
}

// List n gets n lines with part numbers 1000 * n + i, so list 2's second line is "2001", plus its
// own widths and line-number width, so a mix-up between lists would show.
void TestPartsLists::saveAndLoad_keepsAllTenLists()
{
    PartsLists lists(u"PL"_s);
    for (int n = 1; n <= PartsLists::Count; ++n) {
        PartsLists::List &list = lists.list(n);
        list.name = u"List %1 – Ä"_s.arg(n);
        for (int i = 0; i < n; ++i)
            list.lines.push_back(line(QString::number(i + 1), QString::number(1000 * n + i)));
        list.widths[2] = 100 + n;
        list.lineNoWidth = 30 + n;
    }
    lists.setCurrent(7);
    PartsListWindowState window;
    window.left = -20;
    window.top = 40;
    window.width = 640;
    window.shown = true;
    window.quickAddRb1 = false;
    {
        SettingsStore store(storePath());
        QVERIFY(store.open());
        save(store, lists, window);
    }
    SettingsStore store(storePath());
    QVERIFY(store.open());
    // The line-number width has its own integer key, "<n>ColW20": list 3 was given 30 + 3 = 33.
    QCOMPARE(store.readInteger(u"3ColW20", 0), 33);
    PartsLists read(u"PL"_s);
    PartsListWindowState readWindow;
    // The lookup is asked for additional-info cells by part number and index and answers only for
    // index 9; list 2's second line, part number "2001", therefore gets "2001/9".
    QVERIFY(load(store, read, readWindow, [](const QString &partNo, int k) {
                return k == 9 ? partNo + u"/9"_s : QString();
            }).isEmpty());
    for (int n = 1; n <= PartsLists::Count; ++n) {
        QCOMPARE(read.list(n).name, lists.list(n).name);
        QCOMPARE(partNos(read.list(n)), partNos(lists.list(n)));
        QCOMPARE(read.list(n).widths, lists.list(n).widths);
        QCOMPARE(read.list(n).lineNoWidth, 30 + n);
    }
    QCOMPARE(read.list(2).lines[1][PartsListLine::addInfoCell(9)], u"2001/9"_s);
    // The saved lines had no line number; reading fills it from the position.
    QCOMPARE(read.list(2).lines[1][PartsListLine::LineNo], u"2"_s);
    QCOMPARE(read.currentNumber(), 7);
    QCOMPARE(readWindow.left, std::optional(-20));
    QCOMPARE(readWindow.width, 640);
    QVERIFY(readWindow.shown && !readWindow.quickAddRb1);

    // A stored list cut short keeps its lines before the cut and says so.
    QByteArray stream = store.readStream(u"PartsListStream5");
    // List 5 holds five lines; dropping the last 100 bytes cuts into the fifth, so only the first
    // four come back.
    store.writeStream(u"PartsListStream5"_s, stream.left(stream.size() - 100));
    PartsLists damaged(u"PL"_s);
    const QStringList problems = load(store, damaged, readWindow);
    QCOMPARE(problems.size(), 1);
    // Each problem starts with the list's caption name, here the base name "PL" and the number.
    QVERIFY2(problems[0].startsWith(u"PL 5: "_s), qPrintable(problems[0]));
    // The last line lost its tail: it is gone, the lines before it are whole.
    QCOMPARE(partNos(damaged.list(5)), partNos(lists.list(5)).mid(0, 4));

    // A stored value that is no parts list says so and gives no lines; widths too narrow to see are not taken.
    store.writeStream(u"PartsListStream5"_s, "Zylinder DSNU-25\r\n");
    // All column widths zero and the line-number width zero, with the lines themselves intact.
    PartsListStream::ColumnWidths zero{};
    store.writeStream(u"PartsListStream6"_s, PartsListStream::write(lists.list(6).lines, zero));
    store.writeInteger(u"6ColW20"_s, 0);
    PartsLists odd(u"PL"_s);
    const QStringList oddProblems = load(store, odd, readWindow);
    // Only list 5 reports a problem; the too-narrow widths of list 6 are replaced without one.
    QCOMPARE(oddProblems.size(), 1);
    QVERIFY2(oddProblems[0].startsWith(u"PL 5: No parts list"_s), qPrintable(oddProblems[0]));
    QVERIFY(odd.list(5).lines.empty());
    QCOMPARE(partNos(odd.list(6)), partNos(lists.list(6)));
    // Each width is raised to at least 10; column 0 falls back to its initial width and the
    // line-number width to 25.
    for (const int width : odd.list(6).widths)
        QVERIFY(width >= 10);
    QCOMPARE(odd.list(6).widths[0], PartsListStream::initialWidths()[0]);
    QCOMPARE(odd.list(6).lineNoWidth, 25);
}

// Writes the older per-cell form: a line count per list, unprefixed for list 1 and prefixed with
// the number for the others, and "SubItem<line>#<cell>" texts. The checks below show #0 is the
// part number, #99 the quantity, #6 the link, #21 the row colour, #30 the remarks, #19 the
// customer part number and #22 the packing unit.
void TestPartsLists::legacyValues_areTakenOverOnce()
{
    {
        SettingsStore store(storePath());
        QVERIFY(store.open());
        const SettingsStore::Batch batch(store);
        store.writeInteger(u"ClpBrd_NoOfLines"_s, 2);
        store.writeText(u"SubItem0#0"_s, u"8100554"_s);
        store.writeText(u"SubItem0#99"_s, u"4"_s);
        store.writeText(u"SubItem0#6"_s, u"https://example/a"_s); // "#20" empty: the link is used
        store.writeText(u"SubItem0#21"_s, u"$00F0F7FF"_s);
        store.writeText(u"SubItem0#30"_s, u"remark"_s);
        store.writeText(u"SubItem0#19"_s, u"C-1"_s);
        store.writeText(u"SubItem0#22"_s, u"10"_s);
        store.writeText(u"SubItem1#0"_s, u"536256"_s);
        store.writeText(u"SubItem1#6"_s, u"https://example/b"_s);
        store.writeText(u"SubItem1#20"_s, u"0"_s); // not empty: no link
        store.writeInteger(u"2ClpBrd_NoOfLines"_s, 1);
        store.writeText(u"2SubItem0#0"_s, u"1234"_s);
        store.writeInteger(u"3ClpBrd_NoOfLines"_s, 2000000000); // damage, not two billion lines
        store.writeInteger(u"4ClpBrd_NoOfLines"_s, 3); // only its third line has a value
        store.writeText(u"4SubItem2#0"_s, u"4711"_s);
    }
    SettingsStore store(storePath());
    QVERIFY(store.open());
    // No base name is given, so the default one is used.
    PartsLists lists;
    PartsListWindowState window;
    // The damaged count of list 3 adds no problem text.
    QVERIFY(load(store, lists, window).isEmpty());
    const PartsLists::List &first = lists.list(1);
    QCOMPARE(partNos(first), QStringList({u"8100554"_s, u"536256"_s}));
    const PartsListLine &a = first.lines[0];
    QCOMPARE(a.quantity, u"4"_s);
    // The link counts as active because "#20" was empty, and the "$" text gives the row colour.
    QCOMPARE(a.links, (OnlineLinks{u"https://example/a"_s, true, 0x00F0F7FF}));
    QCOMPARE(a[PartsListLine::Remarks], u"remark"_s);
    QCOMPARE(a[PartsListLine::CustomerPartNo], u"C-1"_s);
    QCOMPARE(a[PartsListLine::PackingUnit], u"10"_s);
    const PartsListLine &b = first.lines[1];
    // Without "#99" the quantity becomes "1".
    QCOMPARE(b.quantity, u"1"_s);
    // "#20" holds "0", so the link is not taken and the row stays white.
    QCOMPARE(b.links, (OnlineLinks{QString(), false, RowColours::White}));
    QCOMPARE(b[PartsListLine::LineNo], u"2"_s);
    QCOMPARE(partNos(lists.list(2)), QStringList{u"1234"_s});
    QVERIFY(lists.list(3).lines.empty());
    // Of list 4's three counted lines only the third had a value; the empty ones are not kept and
    // the one left is numbered 1.
    QCOMPARE(partNos(lists.list(4)), QStringList{u"4711"_s});
    QCOMPARE(lists.list(4).lines[0][PartsListLine::LineNo], u"1"_s);

    // The next save writes streams; the older values stay as they were.
    save(store, lists, window);
    // After the save the flag is set; the old per-cell values are still there.
    QVERIFY(store.readBool(u"NewStylePartsList", false));
    QCOMPARE(store.readText(u"SubItem0#0"), u"8100554"_s);
    PartsLists again;
    // Reading again gives the same lines and links as the takeover.
    load(store, again, window);
    QCOMPARE(partNos(again.list(1)), partNos(first));
    QCOMPARE(again.list(1).lines[0].links, a.links);
}

// A list warns only above LargeList lines; the message quotes the list's name and its line count,
// here LargeList + 1.
void TestPartsLists::largeLists_warnWithTheirName()
{
    PartsLists lists;
    lists.list(4).name = u"Big"_s;
    lists.list(4).lines.resize(PartsLists::LargeList + 1);
    lists.list(6).lines.resize(PartsLists::LargeList); // at the limit: no warning
    QCOMPARE(largeListWarnings(lists),
             QStringList{u"Parts list \"Big\" contains 2501 items.\r\nThis will slow down the next application start."_s});
}

void TestPartsLists::files_saveLoadAndDrop()
{
    PartsLists lists;
    PartsLists::List &list = lists.list(1);
    list.lines = {line(u"2"_s, u"8100554"_s), line(u"5"_s, u"536256"_s)};
    list.widths[1] = 77;
    const QString path = m_dir->filePath(u"Line 4.ZL+"_s);
    QVERIFY(saveFile(path, list).ok);

    // Named "old" beforehand to show that loading replaces the name.
    PartsLists::List other;
    other.name = u"old"_s;
    FileResult loaded = loadFile(path, other);
    QVERIFY(loaded.ok && loaded.problem.isEmpty());
    QCOMPARE(other.name, u"Line 4"_s);
    QCOMPARE(partNos(other), partNos(list));
    QCOMPARE(other.widths[1], 77);

    // An empty file still names the list; a missing one leaves it alone.
    const QString empty = m_dir->filePath(u"empty.ZL+"_s);
    PartsLists::List none;
    QVERIFY(saveFile(empty, none).ok);
    // An empty list loads with no widths taken, so width 77 from the earlier load stays.
    QVERIFY(loadFile(empty, other).ok);
    QCOMPARE(other.name, u"empty"_s);
    QVERIFY(other.lines.empty());
    QCOMPARE(other.widths[1], 77);
    // A missing file fails with an error and changes nothing, not even the name.
    const FileResult missing = loadFile(m_dir->filePath(u"gone.ZL+"_s), other);
    QVERIFY(!missing.ok && !missing.error.isEmpty());
    QCOMPARE(other.name, u"empty"_s);

    // A file cut short loads what it holds and says so.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Cutting 90 bytes off the two-line file still loads, but with a problem, and keeps the first
    // line.
    file.resize(file.size() - 90);
    file.close();
    loaded = loadFile(path, other);
    QVERIFY(loaded.ok && !loaded.problem.isEmpty());
    QCOMPARE(partNos(other).value(0), u"8100554"_s);

    // A save into a folder that does not exist fails and says where.
    const FileResult failed = saveFile(m_dir->filePath(u"no/such/folder/x.ZL+"_s), list);
    QVERIFY(!failed.ok);
    QVERIFY(failed.error.contains(u"x.ZL+"_s));

    // Only names ending in ".ZL+" with that exact case pass, in their given order; "two.zl+" and
    // "three.ZL+.txt" are dropped.
    QCOMPARE(partsListFiles({u"/a/one.ZL+"_s, u"/a/two.zl+"_s, u"/a/three.ZL+.txt"_s, u"/a/four.ZL+"_s}),
             QStringList({u"/a/one.ZL+"_s, u"/a/four.ZL+"_s}));
}

// None of these inputs holds one whole line, so each must be refused.
void TestPartsLists::loadFile_refusesWhatIsNoPartsList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray one = PartsListStream::write({line(u"2"_s, u"1234"_s)}, PartsListStream::initialWidths());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("Zylinder DSNU-25\r\nGabelkopf\r\n");
    // Twenty bytes stop inside the only record.
    QTest::newRow("cut inside its only line") << one.left(20);
    // Overwriting the four count bytes with 0xFF makes the leading line count negative.
    QTest::newRow("negative count") << one.left(4).fill('\xFF') + one.mid(4);
}

// A refused file leaves the list exactly as it was, name, lines and widths, and the error names
// the path.
void TestPartsLists::loadFile_refusesWhatIsNoPartsList()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(u"Not a list.ZL+"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    PartsLists::List list;
    list.name = u"Kept"_s;
    list.lines = {line(u"3"_s, u"8100554"_s)};
    list.widths[1] = 77;
    const FileResult result = loadFile(path, list);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(path) && result.error.contains(u"No parts list"_s), qPrintable(result.error));
    QCOMPARE(list.name, u"Kept"_s);
    QCOMPARE(partNos(list), QStringList{u"8100554"_s});
    QCOMPARE(list.widths[1], 77);
}

// The model edits list 2 of lists in place, so the caption shows its new count. append and change
// each emit linesChanged once; setData and setLine do not, as the counts 1, 1 and 2 show.
void TestPartsLists::model_showsAndEditsALine()
{
    PartsLists lists;
    PartsListModel model(lists, 2);
    QSignalSpy changed(&model, &PartsListModel::linesChanged);
    PartsListLine l = line(u"abc"_s, u"536256"_s);
    l.links.rowColour = 0x00F0F7FF; // 0x00BBGGRR
    l[PartsListLine::LineNo] = u"1"_s;
    model.append({l, line(u"2"_s, u"1234"_s)});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lists.caption(2), u"Parts list 2[2]"_s);
    // Column 0 is the quantity, 1 the part number and 3 the designation; the last column, 20, is
    // right-aligned.
    QCOMPARE(model.columnCount(), 21);
    QCOMPARE(model.index(0, 1).data().toString(), u"536256"_s);
    // The stored colour is 0x00BBGGRR, so 0x00F0F7FF becomes red 0xFF, green 0xF7, blue 0xF0.
    QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xF7, 0xF0));
    QCOMPARE(model.index(0, 20).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Editing any cell forces the line's quantity; an edited quantity follows the same rule.
    QVERIFY(model.setData(model.index(0, 3), u"Zylinder"_s));
    QCOMPARE(model.line(0)[PartsListLine::Designation], u"Zylinder"_s);
    QCOMPARE(model.line(0).quantity, u"1"_s);
    QVERIFY(model.setData(model.index(1, 0), u"0"_s));
    QCOMPARE(model.line(1).quantity, u"1"_s);
    QVERIFY(model.setData(model.index(1, 0), u"25"_s));
    QCOMPARE(model.line(1).quantity, u"25"_s);

    // Commands on the lines tell the view and the captions.
    const std::vector<int> after = model.change([](PartsListEdits::Lines &lines) { return PartsListEdits::moveFirst(lines, {1}); });
    QCOMPARE(after, std::vector<int>{0});
    QCOMPARE(model.index(0, 1).data().toString(), u"1234"_s);
    QCOMPARE(changed.count(), 2);

    // A whole line replaced at once follows the rule too, and only its row is reported.
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    PartsListLine replaced = line(u"0"_s, u"8100554"_s);
    replaced[PartsListLine::Remarks] = u"kept"_s;
    // The quantity "0" becomes "1", and a single dataChanged covers row 1 from column 0 to 20.
    model.setLine(1, replaced);
    QCOMPARE(model.line(1)[PartsListLine::PartNo], u"8100554"_s);
    QCOMPARE(model.line(1)[PartsListLine::Remarks], u"kept"_s);
    QCOMPARE(model.line(1).quantity, u"1"_s);
    QCOMPARE(cells.count(), 1);
    QCOMPARE(cells.at(0).at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(cells.at(0).at(1).toModelIndex(), model.index(1, 20));
    QCOMPARE(changed.count(), 2);
}

// Runs without a GUI application; the model needs only the core event loop.
QTEST_GUILESS_MAIN(TestPartsLists)
#include "tst_partslists.moc"
