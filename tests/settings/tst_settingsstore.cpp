/*
 * Exercises SettingsStore, a name=value settings file kept in memory, from the outside. Each test
 * opens a store on a file in a fresh temporary folder and writes through it. It then opens a
 * second store on the same path to check that what reached the disk reads back the same as what
 * stayed in memory. The hand-written lines show the expected format: one Name=k:value per line
 * with the kind letter s, i or b, where a ';' line is not a name. Damaged files, an unreadable
 * path, replacing the file, nested batches and day-number dates each get their own test.
 */
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStart_givesDefaultsAndWritesNothing();
    void kinds_readAcrossEachOther_data();
    void kinds_readAcrossEachOther();
    void names_ignoreCase();
    void values_surviveReopen();
    void damagedFile_keepsEveryReadableLine_data();
    void damagedFile_keepsEveryReadableLine();
    void unreadableFile_isNeverOverwritten();
    void write_replacesFileAtomically();
    void batch_writesOnceAtItsEnd();
    void dayNumbers_countFromDecember1899();

private:
    // The Norix subfolder is not made by init, so the first write has to create it, as the
    // first-start test checks.
    QString path() const { return m_dir->filePath(u"Norix/Zelquor.ini"_s); }
    static QByteArray readFile(const QString &file);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::init()
{
    // Qt Test runs init before every test function, so each one starts in a new empty folder, and
    // replacing the pointer removes the previous one.
    m_dir = std::make_unique<QTemporaryDir>();
}

QByteArray TestSettingsStore::readFile(const QString &file)
{
    QFile f(file);
    // A missing or unopenable file reads as an empty array, just like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestSettingsStore::firstStart_givesDefaultsAndWritesNothing()
{
    SettingsStore store(path());
    QVERIFY(store.open());
    QVERIFY(store.warning().isEmpty());
    // Keys entries carry their own defaults: 720, "X", false and 0.0 are what they give while no
    // file exists, and reading must not create one.
    QCOMPARE(store.read(Keys::WindowWidth), 720);
    QCOMPARE(store.read(Keys::Guid), u"X"_s);
    QCOMPARE(store.read(Keys::TopPanelExpanded), false);
    QCOMPARE(store.read(Keys::LastUpdateChecked), 0.0);
    QVERIFY(store.readStream(u"PartsListStream1").isEmpty());
    QVERIFY(!QFile::exists(path()));

    store.writeText(u"GUID"_s, u"0A1B2C3D"_s); // creates the folder and the file
    QVERIFY(QFile::exists(path()));
}

void TestSettingsStore::kinds_readAcrossEachOther_data()
{
    QTest::addColumn<QString>("storedText");  // written as text when not null
    QTest::addColumn<int>("storedInteger");   // written as integer otherwise
    QTest::addColumn<int>("asInteger");       // read with default -7
    QTest::addColumn<bool>("asBool");         // read with default true
    QTest::addColumn<QString>("asText");      // read with default "D"

    // Each row stores one value in one kind and reads it back as integer, bool and text. A text
    // that is not a whole int, such as "abc", "" or 99999999999 beyond int range, gives the
    // integer default -7 and the bool default true. "0" reads as false and any other number as
    // true.
    QTest::newRow("text 1") << u"1"_s << 0 << 1 << true << u"1"_s;
    QTest::newRow("text 0") << u"0"_s << 0 << 0 << false << u"0"_s;
    QTest::newRow("text number") << u"250"_s << 0 << 250 << true << u"250"_s;
    QTest::newRow("text negative") << u"-3"_s << 0 << -3 << true << u"-3"_s;
    QTest::newRow("text not a number") << u"abc"_s << 0 << -7 << true << u"abc"_s;
    QTest::newRow("text empty") << u""_s << 0 << -7 << true << u""_s;
    QTest::newRow("text too large") << u"99999999999"_s << 0 << -7 << true << u"99999999999"_s;
    // A null QString marks the integer rows, because the test checks isNull; the "text empty" row
    // uses u""_s, which is empty but not null.
    QTest::newRow("integer 0") << QString() << 0 << 0 << false << u"0"_s;
    QTest::newRow("integer 1") << QString() << 1 << 1 << true << u"1"_s;
    QTest::newRow("integer 200") << QString() << 200 << 200 << true << u"200"_s;
}

void TestSettingsStore::kinds_readAcrossEachOther()
{
    QFETCH(QString, storedText);
    QFETCH(int, storedInteger);
    QFETCH(int, asInteger);
    QFETCH(bool, asBool);
    QFETCH(QString, asText);

    SettingsStore store(path());
    QVERIFY(store.open());
    if (storedText.isNull())
        store.writeInteger(u"Value"_s, storedInteger);
    else
        store.writeText(u"Value"_s, storedText);

    // The same answers from memory and after reading the file again.
    SettingsStore reread(path());
    QVERIFY(reread.open());
    for (const SettingsStore *s : {&store, &reread}) {
        QCOMPARE(s->readInteger(u"Value", -7), asInteger);
        QCOMPARE(s->readBool(u"Value", true), asBool);
        QCOMPARE(s->readText(u"Value", u"D"_s), asText);
    }
}

void TestSettingsStore::names_ignoreCase()
{
    SettingsStore store(path());
    QVERIFY(store.open());
    store.writeText(u"EPlanUserName"_s, u"first"_s);
    QCOMPARE(store.readText(u"EPlanUsername"), u"first"_s);
    // Names match without regard to case: this write replaces the value but keeps the spelling of
    // the first write, which is what names() reports after reopening.
    store.writeText(u"EPLANUSERNAME"_s, u"second"_s);
    store.writeBool(u"OutDatedProducts"_s, true);
    QCOMPARE(store.readBool(u"OutdatedProducts", false), true);

    SettingsStore reread(path());
    QVERIFY(reread.open());
    QCOMPARE(reread.names(), (QStringList{u"EPlanUserName"_s, u"OutDatedProducts"_s}));
    QCOMPARE(reread.readText(u"eplanusername"), u"second"_s);
}

void TestSettingsStore::values_surviveReopen()
{
    // Line breaks, a literal backslash-n, ';', '=', a control character, non-Latin-1 characters
    // and quotes must all come back unchanged, so whatever keeps each value on one line must be
    // undone exactly on reading.
    const QString awkward = u"line 1\nline 2\r\\n not an escape; key=value \x01 Ω ★ \"quoted\""_s;
    // The explicit length keeps the leading NUL and the bytes after it, which the const char*
    // constructor alone would cut at the first NUL.
    const QByteArray bytes("\x00\x01\xFF\n\r=binary", 13);
    {
        SettingsStore store(path());
        QVERIFY(store.open());
        store.writeText(u"PartsList1"_s, awkward);
        // A null text is stored as a present, empty value: contains is true and the "default"
        // fallback is not used on reading.
        store.writeText(u"Empty"_s, QString());
        // The minimum int is spelled -2147483647 - 1 because 2147483648 does not fit in int, so
        // negating that literal would not give an int.
        store.writeInteger(u"ColWidth0"_s, -2147483647 - 1);
        store.writeStream(u"PartsListStream1"_s, bytes);
        // A date is stored as a day-number double under the Binary kind, as the kind check below
        // expects, and reads back exactly, fraction included.
        store.writeDate(u"LastUpdateChecked"_s, 46367.75);
    }
    SettingsStore store(path());
    QVERIFY(store.open());
    QCOMPARE(store.readText(u"PartsList1"), awkward);
    QVERIFY(store.contains(u"Empty"));
    QCOMPARE(store.readText(u"Empty", u"default"_s), QString());
    QCOMPARE(store.readInteger(u"ColWidth0", 0), -2147483647 - 1);
    QCOMPARE(store.readStream(u"PartsListStream1"), bytes);
    QCOMPARE(store.readDate(u"LastUpdateChecked"), 46367.75);
    QCOMPARE(store.kind(u"LastUpdateChecked"), std::optional(SettingsStore::Kind::Binary));
    // A stream is not a date, and a date is not text.
    QCOMPARE(store.readDate(u"PartsListStream1", 1.5), 1.5);
    QCOMPARE(store.readText(u"LastUpdateChecked", u"D"_s), u"D"_s);
}

namespace {

// A store as the program writes it: identity, layout, a parts list with its stream, a history slot.
const QByteArray kWholeStore = "; Zelquist settings\n"
                               "GUID=s:0A1B2C3D\n"
                               "WindowWidth=i:900\n"
                               "PartsList1=s:Valves\n"
                               "HistPARTNO_0=s:536256\n"
                               "PartsListStream1=b:"
    + QByteArray(40, '\x5a').toBase64() + "\n";

// Takes content by value so replace works on a copy and kWholeStore stays unchanged; when before
// is absent, the content comes back as it was.
QByteArray replaced(QByteArray content, const QByteArray &before, const QByteArray &after)
{
    return content.replace(before, after);
}

} // namespace

void TestSettingsStore::damagedFile_keepsEveryReadableLine_data()
{
    QTest::addColumn<QByteArray>("content");
    // How many lines the store's warning must report as skipped.
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QStringList>("lost"); // values of kWholeStore that are not kept

    const QByteArray &whole = kWholeStore;
    QTest::newRow("junk line appended") << whole + "this is not a settings line\n" << 1 << QStringList();
    // Two bad lines are skipped; the WindowWidth=x:1 line with an unknown kind does not override
    // the valid WindowWidth=i:900 before it, so nothing is lost.
    QTest::newRow("junk lines between")
        << replaced(whole, "PartsList1=", "garbage\nWindowWidth=x:1\nPartsList1=") << 2 << QStringList();
    // Dropping the last 20 bytes cuts into the base64 line and removes its line feed, so only that
    // last line is skipped.
    QTest::newRow("cut inside a base64 value") << whole.left(whole.size() - 20) << 1
                                               << QStringList{u"PartsListStream1"_s};
    // Keeping three digits leaves "HistPARTNO_0=s:536" without a line feed: a text that would
    // parse, yet it is expected to be skipped, so a last line lacking its line feed counts as
    // damaged.
    QTest::newRow("cut inside a text value") << whole.left(whole.indexOf("536256") + 3) << 1
                                             << QStringList{u"HistPARTNO_0"_s, u"PartsListStream1"_s};
    // A lone 0xE4 byte is not valid UTF-8, so the whole line is expected to be rejected rather
    // than read in another encoding.
    QTest::newRow("Latin-1 byte") << replaced(whole, "Valves", "V\xE4lves") << 1 << QStringList{u"PartsList1"_s};
    QTest::newRow("NULs inside a line") << replaced(whole, "i:900", QByteArray("i:9\0\0", 5)) << 1
                                        << QStringList{u"WindowWidth"_s};
    // NULs after the last line feed form one extra unreadable line; nothing before them is lost.
    QTest::newRow("NULs appended") << whole + QByteArray(512, '\0') << 1 << QStringList();
    // Nineteen NULs overwrite exactly "PartsList1=s:Valves", so its line feed survives and only
    // that line goes.
    QTest::newRow("NULs over a line")
        << replaced(whole, "PartsList1=s:Valves", QByteArray(19, '\0')) << 1 << QStringList{u"PartsList1"_s};
    // Four new names, each bad in one way: the unknown escape \q, an integer with a letter inside,
    // characters outside base64, and the unknown kind x.
    QTest::newRow("bad integer, escape, base64, kind")
        << whole + "LastID1=s:abc\\q\nColWidth0=i:9x0\nPartsListStream2=b:*&^\nLastX=x:1\n" << 4 << QStringList();
    // Collects names as the store sees them, the text before the first '=' of each line, which
    // leaves out the ';' line and the empty piece after the last line feed.
    QStringList all;
    for (const QByteArray &line : whole.split('\n'))
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            all << QString::fromLatin1(line.left(equals));
    // Four bytes with no line feed make one unreadable line, and all five names are lost.
    QTest::newRow("nothing readable") << QByteArray("\x00\x01\x02\x03", 4) << 1 << all;
}

void TestSettingsStore::damagedFile_keepsEveryReadableLine()
{
    QFETCH(QByteArray, content);
    QFETCH(int, skipped);
    QFETCH(QStringList, lost);
    const QString folder = QFileInfo(path()).absolutePath();
    // The damaged file has to be written in place before the store opens it, so its folder is made
    // here.
    QDir().mkpath(folder);
    const auto writeFile = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(writeFile(m_dir->filePath(u"whole.ini"_s), kWholeStore));
    SettingsStore whole(m_dir->filePath(u"whole.ini"_s));
    QVERIFY(whole.open());
    // The ';' line is not a name, so the undamaged reference store holds five.
    QCOMPARE(whole.names().size(), 5);
    QVERIFY(writeFile(path(), content));

    SettingsStore store(path());
    // With any skipped line, open reports failure, and the warning gives the count with "line" or
    // "lines" as the number needs.
    QVERIFY(!store.open());
    QVERIFY2(store.warning().contains(skipped == 1 ? u"1 line "_s : u"%1 lines "_s.arg(skipped)),
             qPrintable(store.warning()));
    // The damaged file is kept byte for byte beside the new one, under a name starting
    // Zelquor.ini.damaged-, and the warning names that file.
    const QStringList aside = QDir(folder).entryList({u"Zelquor.ini.damaged-*"_s}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(folder + u'/' + aside.first()), content);
    QVERIFY(store.warning().contains(aside.first()));

    // Everything readable is kept, in this run and in the file the store wrote again at once.
    SettingsStore reread(path());
    QVERIFY2(reread.open(), qPrintable(reread.warning()));
    for (const SettingsStore *s : {&store, &reread}) {
        for (const QString &name : whole.names()) {
            QCOMPARE(s->contains(name), !lost.contains(name));
            if (lost.contains(name))
                continue;
            // Comparing kind, text and stream with the undamaged store covers each kept value,
            // whatever kind it was written as.
            QCOMPARE(s->kind(name), whole.kind(name));
            QCOMPARE(s->readText(name), whole.readText(name));
            QCOMPARE(s->readStream(name), whole.readStream(name));
        }
    }
    // Only the "nothing readable" row loses GUID, so there the key's default "X" comes back.
    QCOMPARE(reread.read(Keys::Guid), lost.contains(u"GUID"_s) ? u"X"_s : u"0A1B2C3D"_s);

    // After recovery the store writes again: the value lands in the rewritten file, and a fresh
    // store reads it.
    store.writeInteger(u"WindowWidth"_s, 800);
    SettingsStore later(path());
    QVERIFY(later.open());
    QCOMPARE(later.read(Keys::WindowWidth), 800);
}

void TestSettingsStore::unreadableFile_isNeverOverwritten()
{
    // A folder where the file should be cannot be read, even by root.
    QVERIFY(QDir().mkpath(path()));
    SettingsStore store(path());
    // open fails and the store stays unwritable for the run, so a later write cannot put a file
    // where the folder is.
    QVERIFY(!store.open());
    QVERIFY(!store.isWritable());
    QVERIFY(!store.warning().isEmpty());
    store.writeInteger(u"WindowWidth"_s, 800);
    QCOMPARE(store.read(Keys::WindowWidth), 800); // kept for this run
    QVERIFY(QFileInfo(path()).isDir());
}

void TestSettingsStore::write_replacesFileAtomically()
{
    SettingsStore store(path());
    QVERIFY(store.open());
    // The first write creates the file, so there is something to link to.
    store.writeText(u"LastPartNo"_s, u"8100554"_s);
    const QByteArray before = readFile(path());

    // A second name for the complete old file: a writer that rewrote the file
    // in place would change what it shows; one that renames a new file over
    // the old one leaves it whole.
    const QString snapshot = m_dir->filePath(u"snapshot"_s);
    // POSIX link returns 0 once the second name exists; both names then share one inode until a
    // new file is renamed over path().
    QCOMPARE(::link(QFile::encodeName(path()).constData(), QFile::encodeName(snapshot).constData()), 0);
    // A 200,000-byte stream makes the new file far larger than the old one, so any in-place
    // rewrite would show through the snapshot.
    store.writeStream(u"PartsListStream1"_s, QByteArray(200'000, 'x'));

    QCOMPARE(readFile(snapshot), before);
    QVERIFY(readFile(path()).size() > 200'000);
    // No temporary files are left behind.
    QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), QStringList{u"Zelquor.ini"_s});
}

void TestSettingsStore::batch_writesOnceAtItsEnd()
{
    SettingsStore store(path());
    QVERIFY(store.open());
    store.writeInteger(u"A"_s, 1);
    const QByteArray before = readFile(path());
    {
        // Batches nest: only the end of the outermost one writes the file, while reads see each
        // write at once.
        const SettingsStore::Batch batch(store);
        store.writeInteger(u"A"_s, 2);
        {
            const SettingsStore::Batch inner(store);
            store.writeInteger(u"B"_s, 3);
        }
        // Still the bytes from before both batches, although the inner batch has already ended.
        QCOMPARE(readFile(path()), before);
        QCOMPARE(store.readInteger(u"A", 0), 2);
    }
    // The outer batch's end wrote both the A and the B values.
    SettingsStore reread(path());
    QVERIFY(reread.open());
    QCOMPARE(reread.readInteger(u"A", 0), 2);
    QCOMPARE(reread.readInteger(u"B", 0), 3);
}

void TestSettingsStore::dayNumbers_countFromDecember1899()
{
    // Day 0 is 1899-12-30, and whole days count up from it: 2000-01-01 is 36526.
    QCOMPARE(SettingsStore::toDayNumber(QDate(1899, 12, 30)), 0.0);
    QCOMPARE(SettingsStore::toDayNumber(QDate(2000, 1, 1)), 36526.0);
    // The time of day is the fraction: 18:00 is three quarters of a day, giving 36526.75.
    QCOMPARE(SettingsStore::toDayNumber(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    // Converting back to a date drops the fraction, and a date survives the trip through its day
    // number.
    QCOMPARE(SettingsStore::dateFromDayNumber(36526.75), QDate(2000, 1, 1));
    QCOMPARE(SettingsStore::dateFromDayNumber(SettingsStore::toDayNumber(QDate(2026, 12, 12))),
             QDate(2026, 12, 12));
}

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
