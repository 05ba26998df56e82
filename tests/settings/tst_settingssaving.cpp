/*
 * Tests how the main window writes its settings store and reads it back. It covers the table of
 * value names, the defaults written on a first close, names that differ only in case, history
 * slots, credential encryption, and saves that must survive kills or end signals. The same
 * executable also serves as its own helper process: main picks a mode from the first of two
 * arguments and runs either a loop that saves again and again or a window that waits for a signal.
 * The test slots start such a child, wait for the line it prints on stdout, then kill or signal it
 * and inspect the store file. saveGeneration and storedGeneration share one rule: every value of a
 * pass carries the same generation number, so a store that mixes two passes shows up as a torn
 * write.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListStream.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "settings/CredentialCipher.h"
#include "settings/SettingsTable.h"
#include "settings/StoredCredentials.h"
#include "userdata/TextScrambler.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QToolButton>
#include <QTimer>
#include <QSpinBox>

#include <csignal>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

namespace {

// Deployment file that the credential tests write into the program folder. Its phrases are the
// ones those tests hand to CredentialCipher::decrypt, and its numeric key is the one they give
// TextScrambler::scramble.
const QByteArray kSecrets = "[Secrets]\nOLSUSR=Kw%9\xc3\x96t2\xc3\xa9_Lz\nOLSPW==Vx4_\xc3\x9cm8\xc3\xa9!\xc3\xa4\n"
                            "EPlanUserName=q%R7\xc3\xbc" "3-k\nEPlanPassword=5\xc3\xa4z?8-npt\nLegacyCredentialKey=52817\n";

// Every value the closing pass writes, all with one generation number.
void saveGeneration(SettingsStore &store, int generation)
{
    // All writes of one pass happen while this batch lives. killedWhileSaving_leavesAWholeStore
    // checks that a kill at any moment leaves the values of a single pass.
    const SettingsStore::Batch batch(store);
    for (const SettingsTable::Entry &entry : SettingsTable::entries()) {
        switch (entry.type) {
        case SettingsTable::Type::Bool:
        // Bool shares the integer path, so booleans hold the generation number too, not just 0 or
        // 1.
        case SettingsTable::Type::Integer: store.writeInteger(entry.name, generation); break;
        // Texts carry a "g" prefix, e.g. generation 5 gives "g5", which storedGeneration reads
        // back with mid(1).
        case SettingsTable::Type::Text: store.writeText(entry.name, u"g%1"_s.arg(generation)); break;
        case SettingsTable::Type::Date: store.writeDate(entry.name, generation); break;
        // Streams are 2000 bytes, all equal to the generation modulo 256; generation 300 gives
        // bytes of value 44.
        case SettingsTable::Type::Stream: store.writeStream(entry.name, QByteArray(2000, char(generation % 256))); break;
        }
    }
}

// The generation every value of the store has; none when they differ.
std::optional<int> storedGeneration(const SettingsStore &store)
{
    // Distinct generation numbers of all non-stream values; streams are checked separately below,
    // once the number is known.
    QSet<int> generations;
    for (const SettingsTable::Entry &entry : SettingsTable::entries()) {
        switch (entry.type) {
        case SettingsTable::Type::Bool:
        // A missing number reads as 0, so an empty store yields generation 0.
        case SettingsTable::Type::Integer: generations << store.readInteger(entry.name, 0); break;
        // A missing text falls back to "g0", which parses as generation 0 like the other missing
        // values.
        case SettingsTable::Type::Text: generations << store.readText(entry.name, u"g0"_s).mid(1).toInt(); break;
        case SettingsTable::Type::Date: generations << int(store.readDate(entry.name, 0)); break;
        case SettingsTable::Type::Stream: break;
        }
    }
    // Two or more distinct numbers mean values of different passes. A table with no non-stream
    // entry would also give nullopt here.
    if (generations.size() != 1)
        return std::nullopt;
    const int generation = *generations.begin();
    for (const SettingsTable::Entry &entry : SettingsTable::entries()) {
        // The stream is read for every entry, but only Stream entries are judged.
        const QByteArray bytes = store.readStream(entry.name);
        // At generation 0 nothing was written, so streams are not checked. Otherwise each must be
        // exactly 2000 bytes with its first byte equal to generation % 256. The size test comes
        // first, so front() is never called on an empty array.
        if (entry.type == SettingsTable::Type::Stream && generation > 0
            && (bytes.size() != 2000 || uchar(bytes.front()) != generation % 256))
            return std::nullopt;
    }
    return generation;
}

// Runs this program in one of its modes below and waits for the line it prints once there.
bool startChild(QProcess &program, const QString &mode, const QString &root, const QByteArray &line)
{
    // The child's stderr goes straight to the test's stderr, leaving stdout for the handshake
    // line.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same executable with the mode and root directory, which main dispatches on.
    program.start(QCoreApplication::applicationFilePath(), {mode, root});
    // Waits up to 20 s for the first output and requires that whole first read to equal the
    // expected line; extra or split output fails the start.
    return program.waitForReadyRead(20000) && program.readAll() == line;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name through QTest's data-driven mechanism.
class TestSettingsSaving : public QObject
{
    Q_OBJECT

private slots:
    void table_namesEveryValueOnce();
    void emptyStore_closeWritesTheDefaults();
    void names_differingOnlyInCaseAreOneValue();
    void history_restoresExactlyWhatWasStored_data();
    void history_restoresExactlyWhatWasStored();
    void credentials_roundTrip_data();
    void credentials_roundTrip();
    void credentials_olderScrambledValuesAreTaken();
    void credentials_undecryptableIsToldAndLeftEmpty();
    void killedWhileSaving_leavesAWholeStore();
    void killedInTheClosingPass_leavesAWholeStore();
    void endRequest_savesAsACloseDoes_data();
    void endRequest_savesAsACloseDoes();
    void killedSoonAfterAPartsListEdit_keepsTheEdit();
    void endRequest_takesTheOpenSettingsDialogsOptions();
    void unwritableStore_isToldAtTheStartAndAtTheEnd();
};

void TestSettingsSaving::table_namesEveryValueOnce()
{
    QSet<QString> seen;
    for (const SettingsTable::Entry &entry : SettingsTable::entries()) {
        // Names are compared lowercased, so two entries that differ only in case fail the check.
        const QString name = entry.name.toLower();
        QVERIFY2(!seen.contains(name), qPrintable(entry.name));
        seen.insert(name);
    }
    // Spot checks of name, type and default. The lowercase "windowheight" row shows that find
    // ignores case.
    const struct
    {
        const char16_t *name;
        SettingsTable::Type type;
        const char16_t *defaultValue;
    } rows[] = {
        {u"WindowWidth", SettingsTable::Type::Integer, u"720"},    {u"windowheight", SettingsTable::Type::Integer, u"640"},
        {u"ColWidth3", SettingsTable::Type::Integer, u"180"},      {u"ColWidth13", SettingsTable::Type::Integer, u"50"},
        {u"ColPos14", SettingsTable::Type::Integer, u"14"},        {u"F12L", SettingsTable::Type::Integer, u"200"},
        {u"RET_Search", SettingsTable::Type::Bool, u"1"},          {u"RET_OutlookTableline", SettingsTable::Type::Bool, u"0"},
        {u"Exp4", SettingsTable::Type::Bool, u"1"},                {u"Exp5", SettingsTable::Type::Bool, u"0"},
        {u"MulitSelect17", SettingsTable::Type::Bool, u"1"},       {u"AddLinkLanguageItemIndex3", SettingsTable::Type::Integer, u"9"},
        {u"PartsListStream10", SettingsTable::Type::Stream, u""},  {u"PL_INTEGRATED", SettingsTable::Type::Bool, u"1"},
        {u"HistPARTNO_98", SettingsTable::Type::Text, u"X"},       {u"LastUpdateChecked", SettingsTable::Type::Date, u"0"},
        {u"LastPartNo", SettingsTable::Type::Text, u"8100554"},    {u"WaitUntilReturn", SettingsTable::Type::Text, u"3"},
    };
    for (const auto &row : rows) {
        const SettingsTable::Entry *entry = SettingsTable::find(row.name);
        QVERIFY2(entry, qPrintable(QString::fromUtf16(row.name)));
        QCOMPARE(entry->type, row.type);
        QCOMPARE(entry->defaultValue, QString::fromUtf16(row.defaultValue));
    }
    // The numbered families end at ColPos14 and F12L, so the next number must not be found.
    QVERIFY(!SettingsTable::find(u"ColPos15"));
    QVERIFY(!SettingsTable::find(u"F13L"));
    // OLSU is never written; credentials_olderScrambledValuesAreTaken expects it to be left as
    // found.
    QCOMPARE(SettingsTable::find(u"OLSU")->written, SettingsTable::Moment::Never);
    QCOMPARE(SettingsTable::find(u"ColPos0")->written, SettingsTable::Moment::Close);
}

void TestSettingsSaving::emptyStore_closeWritesTheDefaults()
{
    TemporaryStartup startup;
    RecordingLauncher launcher;
    {
        // The window lives in its own scope so that its close and destruction are done before the
        // file is read.
        MainWindow form(startup.environment, launcher);
        QVERIFY(TestSupport::showAndActivate(form));
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    QCOMPARE(stored.readInteger(u"WindowWidth", 0), 720);
    QCOMPARE(stored.readInteger(u"WindowHeight", 0), 640);
    // GUID must be exactly eight uppercase hexadecimal digits.
    QVERIFY(QRegularExpression(u"^[0-9A-F]{8}$"_s).match(stored.readText(u"GUID")).hasMatch());
    // The values whose features come later are written with their defaults: monitoring and Return on, Return searches.
    int carried = 0;
    for (const SettingsTable::Entry &entry : SettingsTable::entries()) {
        // Only carried values that do not depend on the run have a fixed default to compare with.
        if (!entry.carried || entry.runDependent)
            continue;
        ++carried;
        QVERIFY2(stored.contains(entry.name), qPrintable(entry.name));
        // Integers and booleans are compared as numbers, so a stored "1" matches the default text
        // "1"; -1 is the fallback for an unreadable number.
        const QString value = entry.type == SettingsTable::Type::Integer || entry.type == SettingsTable::Type::Bool
            ? QString::number(stored.readInteger(entry.name, -1))
            : stored.readText(entry.name);
        QCOMPARE(value, entry.defaultValue);
    }
    // Guards against the loop passing with hardly any entries checked.
    QVERIFY(carried >= 70);
    // Whatever the parts write is a value of the table.
    for (const QString &name : stored.names())
        QVERIFY2(SettingsTable::find(name), qPrintable(name));
    QCOMPARE(stored.readText(u"ClipboardMonitoring"), u"1"_s);
    QCOMPARE(stored.readText(u"ActionOnReturn"), u"1"_s);
    QCOMPARE(stored.readText(u"RET_Search"), u"1"_s);
    QCOMPARE(stored.readText(u"RET_PDF"), u"0"_s);
    // No history, no history slot; empty log-ins as empty texts.
    QVERIFY(!stored.contains(u"HistPARTNO_0"));
    // The log-in is present as a text value even when empty.
    QCOMPARE(stored.kind(u"OLSUSR"), std::optional(SettingsStore::Kind::Text));
    QCOMPARE(stored.readText(u"OLSPW", u"?"_s), QString());
    // No client folder exists in this startup, so its user name is not written.
    QVERIFY(!stored.contains(u"EPlanUserName"));
}

void TestSettingsSaving::names_differingOnlyInCaseAreOneValue()
{
    TemporaryStartup startup;
    // The store's lines are name=kind:value, with i: for integers and s: for texts. The spellings
    // here differ in case from the table's names.
    startup.writeSettings("windowwidth=i:760\nWINDOWHEIGHT=i:700\nret_search=s:0\nPanelSubTop=i:0\n");
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        // Size is read from the lowercase names before the window is shown.
        QCOMPARE(form.size(), QSize(760, 700));
        QVERIFY(TestSupport::showAndActivate(form));
        form.resize(910, 710);
        form.close();
    }
    QFile file(startup.environment.settingsFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // One value each, under the spelling found first.
    QCOMPARE(text.count("windowwidth="), 1);
    QVERIFY(text.contains("windowwidth=i:910\n"));
    QVERIFY(!text.contains("WindowWidth="));
    QVERIFY(text.contains("WINDOWHEIGHT=i:710\n"));
    QVERIFY(text.contains("ret_search=s:0\n"));
    // A stored 0 gives way to the top splitter's minimum.
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    // A stored 0 for the splitter is replaced by at least 132 when written back.
    QVERIFY(stored.readInteger(u"PanelSubTop", 0) >= 132);
}

void TestSettingsSaving::history_restoresExactlyWhatWasStored_data()
{
    QTest::addColumn<int>("earlier");  // entries an earlier close stored, with a limit of 10
    QTest::addColumn<int>("entries");  // entries 1 ... n of this run; entry 6 is an empty slot
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<QStringList>("restored"); // part numbers, oldest first

    // 12 entries with limit 10 keep entries 3 to 12; entry 6 has no part number, which leaves 9
    // part numbers.
    QTest::newRow("more than the limit: the newest")
        << 0 << 12 << 10
        << QStringList{u"1003"_s, u"1004"_s, u"1005"_s, u"1007"_s, u"1008"_s, u"1009"_s, u"1010"_s, u"1011"_s, u"1012"_s};
    QTest::newRow("fewer than the limit: all") << 0 << 3 << 10 << QStringList{u"1001"_s, u"1002"_s, u"1003"_s};
    QTest::newRow("limit 1: the newest") << 0 << 3 << 1 << QStringList{u"1003"_s};
    QTest::newRow("limit 0: none") << 0 << 3 << 0 << QStringList();
    // Every part number from 1001 to 1099 except 1006, the empty entry.
    QStringList all;
    for (int n = 1; n <= 99; ++n)
        if (n != 6)
            all << QString::number(1000 + n);
    QTest::newRow("limit 99") << 0 << 99 << 99 << all;
    // An earlier history of 12 replaced by 2 entries; none of the earlier slots may survive.
    QTest::newRow("a shorter history than the earlier one") << 12 << 2 << 10 << QStringList{u"1001"_s, u"1002"_s};
    QTest::newRow("emptied since") << 12 << 0 << 10 << QStringList();
}

void TestSettingsSaving::history_restoresExactlyWhatWasStored()
{
    QFETCH(int, earlier);
    QFETCH(int, entries);
    QFETCH(int, maxItems);
    QFETCH(QStringList, restored);
    // Builds count entries with the given tag as a prefix of every field. The time pads n % 60 to
    // two digits, e.g. n = 7 gives "09:07".
    const auto historyOf = [](int count, const QString &tag) {
        QList<SettingsTable::HistoryEntry> history;
        for (int n = 1; n <= count; ++n)
            history.append({tag + QString::number(1000 + n), tag + u"T-%1"_s.arg(n), tag + u"ID-%1"_s.arg(n),
                            tag + u"L%1"_s.arg(n), tag + u"09:%1"_s.arg(n % 60, 2, 10, QChar(u'0'))});
        // The sixth entry (index 5) gets an empty part number, the empty slot the data rows speak
        // of.
        if (count >= 6)
            history[5].partNo.clear();
        return history;
    };
    QTemporaryDir dir;
    {
        SettingsStore store(dir.filePath(u"store.ini"_s));
        // Two histories written into one store in turn; the second must replace everything the
        // first left.
        SettingsTable::writeHistory(store, historyOf(earlier, u"old "_s), 10);
        SettingsTable::writeHistory(store, historyOf(entries, QString()), maxItems);
    }
    SettingsStore store(dir.filePath(u"store.ini"_s));
    QVERIFY(store.open());
    // Reading skips the empty slot, as the expected lists show by leaving out entry 6.
    const QList<SettingsTable::HistoryEntry> read = SettingsTable::readHistory(store, maxItems);
    QStringList partNos;
    for (const SettingsTable::HistoryEntry &entry : read)
        partNos << entry.partNo;
    QCOMPARE(partNos, restored);
    // The stored form: slots in list order, the newest last; an empty entry is "X" alone.
    const int count = qMin(entries, maxItems);
    for (int slot = 0; slot < count; ++slot) {
        const int n = entries - count + slot + 1;
        QCOMPARE(store.readText(u"HistPARTNO_%1"_s.arg(slot)), n == 6 ? u"X"_s : QString::number(1000 + n));
        QCOMPARE(store.readText(u"HistTYPE_%1"_s.arg(slot)).isEmpty(), n == 6);
    }
    // The slot after the last one must be absent; "X" is only the fallback.
    QCOMPARE(store.readText(u"HistPARTNO_%1"_s.arg(count), u"X"_s), u"X"_s);
    // Each entry whole, as it was written.
    const QList<SettingsTable::HistoryEntry> written = historyOf(entries, QString());
    // Every restored entry must equal a written one in all fields, not only the part number.
    for (const SettingsTable::HistoryEntry &entry : read)
        QVERIFY(written.contains(entry));
    // No slot of the earlier history is left behind, not even its companions.
    for (const QString &name : store.names())
        QVERIFY2(!store.readText(name).startsWith(u"old "_s), qPrintable(name));
}

void TestSettingsSaving::credentials_roundTrip_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("eplanClient");
    QTest::newRow("shop log-in") << u"anna.berg"_s << u"pä$$ wörd"_s << false;
    QTest::newRow("empty values") << QString() << QString() << false;
    QTest::newRow("with the EPLAN client") << u"anna.berg"_s << u"secret"_s << true;
}

void TestSettingsSaving::credentials_roundTrip()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, eplanClient);
    TemporaryStartup startup;
    // The deployment file supplies the phrases the credentials are encrypted with.
    startup.writeProgramFile(u"deployment.ini"_s, kSecrets);
    if (eplanClient) {
        // An empty executable in the client folder is enough for the program to treat the client
        // as installed.
        QDir(startup.environment.programFolder).mkpath(u"EplanDataPortal"_s);
        startup.writeProgramFile(u"EplanDataPortal/EplanDataPortalExtern.exe"_s, "");
    }
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        QVERIFY(TestSupport::showAndActivate(form));
        // The four fields are the shop user, shop password, and the client's user and password, as
        // the credentials() fields checked below show.
        form.session().setCredentials({user, password, u"planner"_s, u"pl4n"_s});
        form.close();
    }
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    // Never in the clear; empty stays empty.
    QCOMPARE(stored.readText(u"OLSUSR").isEmpty(), user.isEmpty());
    if (!user.isEmpty()) {
        // The stored user text must not contain the plain user name.
        QVERIFY(!stored.readText(u"OLSUSR").contains(user));
        // The password must decrypt with the phrase from the deployment file's OLSPW line.
        QCOMPARE(CredentialCipher::decrypt(stored.readText(u"OLSPW"), u"=Vx4_Üm8é!ä"_s), std::optional(password));
    }
    // A fresh window over the same store reads back what the first one wrote.
    MainWindow again(startup.environment, launcher);
    QCOMPARE(again.session().credentials().shopUser, user);
    QCOMPARE(again.session().credentials().shopPassword, password);
    // The EPLAN log-in is read only where its client is installed.
    QCOMPARE(again.session().credentials().eplanUser, eplanClient ? u"planner"_s : QString());
}

void TestSettingsSaving::credentials_olderScrambledValuesAreTaken()
{
    TemporaryStartup startup;
    startup.writeProgramFile(u"deployment.ini"_s, kSecrets);
    // Scrambled with the same numeric key the deployment file gives.
    const QString user = TextScrambler::scramble(u"old.user"_s, 52817);
    const QString password = TextScrambler::scramble(u"old pass"_s, 52817);
    // OLSUSR is present but empty, so the older OLSU and OLSP values are the ones read.
    startup.writeSettings("OLSUSR=s:\nOLSU=s:" + user.toUtf8() + "\nOLSP=s:" + password.toUtf8() + "\n");
    RecordingLauncher launcher;
    {
        MainWindow form(startup.environment, launcher);
        QCOMPARE(form.session().credentials().shopUser, u"old.user"_s);
        QCOMPARE(form.session().credentials().shopPassword, u"old pass"_s);
        QVERIFY(TestSupport::showAndActivate(form));
        form.close();
    }
    // Stored in the new form at the close; the older values are left as they are.
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    // The close re-encrypts the user under OLSUSR with that entry's phrase.
    QCOMPARE(CredentialCipher::decrypt(stored.readText(u"OLSUSR"), u"Kw%9Öt2é_Lz"_s), std::optional(u"old.user"_s));
    // The older scrambled value stays unchanged.
    QCOMPARE(stored.readText(u"OLSU"), user);
}

void TestSettingsSaving::credentials_undecryptableIsToldAndLeftEmpty()
{
    TemporaryStartup startup;
    startup.writeProgramFile(u"deployment.ini"_s, kSecrets);
    // Encrypted under a phrase the deployment file does not hold, and OLSPW is not base64; both
    // reads fail.
    const QString foreign = *CredentialCipher::encrypt(u"someone"_s, u"another phrase"_s);
    startup.writeSettings("OLSUSR=s:" + foreign.toUtf8() + "\nOLSPW=s:no base64 at all!\n");
    RecordingLauncher launcher;
    MainWindow form(startup.environment, launcher);
    QCOMPARE(form.session().credentials().shopUser, QString());
    QCOMPARE(form.session().credentials().shopPassword, QString());
    QVERIFY(TestSupport::showAndActivate(form));
    // One notice names both values; the program is up.
    QMessageBox *notice = nullptr;
    // Polls until the notice has been created as a child of the window.
    QTRY_VERIFY((notice = form.findChild<QMessageBox *>()) != nullptr);
    QCOMPARE(form.findChildren<QMessageBox *>().size(), 1);
    QVERIFY(notice->text().contains(u"OLSUSR"_s));
    QVERIFY(notice->text().contains(u"OLSPW"_s));
    // Startup went on despite the failure.
    QVERIFY(form.textsApplied());
}

void TestSettingsSaving::killedWhileSaving_leavesAWholeStore()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Zelquor.ini"_s);
    QSet<int> generationsSeen;
    int previous = -1;
    // 100 children on the same file; each resumes from the generation the previous one left.
    for (int kill = 0; kill < 100; ++kill) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(), {u"--save-loop"_s, file});
        // The child prints "saving" only after its first pass is done, so a whole pass exists
        // before the kill.
        QVERIFY(saver.waitForReadyRead(10000));
        // A random delay of 0 to 39 ms spreads the kill over different points of a pass.
        QTest::qWait(QRandomGenerator::global()->bounded(40));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(10000));
        SettingsStore stored(file);
        QVERIFY2(stored.open(), qPrintable(stored.warning()));
        const std::optional<int> generation = storedGeneration(stored);
        QVERIFY2(generation, "a store with values of two passes");
        // Each run goes on from what the last one left, and its first pass was whole before the kill.
        QVERIFY2(*generation > previous, qPrintable(u"%1 after %2"_s.arg(*generation).arg(previous)));
        previous = *generation;
        generationsSeen << *generation;
    }
    qInfo("100 kills while saving: every store whole, %lld different passes found, the last pass %d",
          qlonglong(generationsSeen.size()), previous);
}

void TestSettingsSaving::killedInTheClosingPass_leavesAWholeStore()
{
    // The window's own pass, fewer times: each run starts a whole window.
    TemporaryStartup startup;
    for (int kill = 0; kill < 10; ++kill) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // This child saves through the window's saveAll pass rather than the raw store.
        saver.start(QCoreApplication::applicationFilePath(), {u"--save-all-loop"_s, startup.root()});
        QVERIFY(saver.waitForReadyRead(20000));
        QTest::qWait(QRandomGenerator::global()->bounded(40));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(10000));
        SettingsStore stored(startup.environment.settingsFile);
        QVERIFY2(stored.open(), qPrintable(stored.warning()));
        // The parts lists come first in the pass, the search fields in the middle, the window size late.
        const QString pass = stored.readText(u"LastID1");
        QVERIFY(pass.startsWith(u'g'));
        QCOMPARE(stored.readText(u"PartsList1"), pass);
        // The width of the same pass: pass 250 gives 800 + 50 = 850. A mismatch would mean a pass
        // only partly written.
        QCOMPARE(stored.readInteger(u"WindowWidth", 0), 800 + pass.mid(1).toInt() % 200);
    }
}

void TestSettingsSaving::endRequest_savesAsACloseDoes_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSettingsSaving::endRequest_savesAsACloseDoes()
{
    QFETCH(int, signalNumber);
    TemporaryStartup startup;
    QProcess program;
    // The child prints "ready" once its search text and resize are done.
    QVERIFY(startChild(program, u"--window"_s, startup.root(), "ready\n"));
    ::kill(pid_t(program.processId()), signalNumber);
    QVERIFY(program.waitForFinished(20000));
    // The signal must end the program through its normal exit path with code 0.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // The next start shows what the user left.
    RecordingLauncher launcher;
    MainWindow again(startup.environment, launcher);
    // The next start restores the size and search text the child left.
    QCOMPARE(again.size(), QSize(780, 610));
    QVERIFY(TestSupport::showAndActivate(again));
    QCOMPARE(again.findChild<QLineEdit *>(u"EditID1"_s)->text(), u"KGTZ-GF"_s);
}

void TestSettingsSaving::killedSoonAfterAPartsListEdit_keepsTheEdit()
{
    TemporaryStartup startup;
    QProcess program;
    QVERIFY(startChild(program, u"--edit-parts-list"_s, startup.root(), "edited\n"));
    // A crash or a power cut some seconds after the edit: no closing pass runs.
    QTest::qWait(3000);
    ::kill(pid_t(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(10000));

    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY2(stored.open(), qPrintable(stored.warning()));
    // The stream of parts list 3 must hold the two added lines with their edits.
    const std::vector<PartsListLine> lines = PartsListStream::read(stored.readStream(u"PartsListStream3")).lines;
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines[0][PartsListLine::PartNo], u"536256"_s);
    QCOMPARE(lines[1][PartsListLine::Remarks], u"kept after a crash"_s);
    QCOMPARE(stored.readText(u"PartsList3"), u"Line 7"_s);
}

void TestSettingsSaving::endRequest_takesTheOpenSettingsDialogsOptions()
{
    TemporaryStartup startup;
    QProcess program;
    QVERIFY(startChild(program, u"--settings-open"_s, startup.root(), "ready\n"));
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    SettingsStore stored(startup.environment.settingsFile);
    QVERIFY(stored.open());
    // The value set in the still-open dialog is saved at the end.
    QCOMPARE(stored.readInteger(u"MaxHistoryItems", 0), 17);
}

void TestSettingsSaving::unwritableStore_isToldAtTheStartAndAtTheEnd()
{
    // The settings folder's place is taken by a file: nothing can be written there, not even by root.
    TemporaryStartup startup;
    const QString folder = QFileInfo(startup.environment.settingsFile).absolutePath();
    // Removes the settings folder and puts a plain file in its place.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    {
        RecordingLauncher launcher;
        MainWindow form(startup.environment, launcher);
        QVERIFY(TestSupport::showAndActivate(form));
        // At the start, while the user can still do something about it.
        QMessageBox *notice = nullptr;
        // A visible notice is expected after activation.
        QTRY_VERIFY((notice = form.findChild<QMessageBox *>()) && notice->isVisible());
        QVERIFY2(notice->text().contains(u"will not be kept"_s), qPrintable(notice->text()));
        notice->close();
        // A close by the user waits until the failure was seen.
        const QStringList told = TestSupport::answeringMessageBoxes([&form] { form.close(); });
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(u"lost"_s), qPrintable(told.first()));
    }

    // A close by a signal has nobody to answer: standard error.
    QProcess program;
    // stderr is not forwarded here, so it can be read after the child exits.
    program.start(QCoreApplication::applicationFilePath(), {u"--window"_s, startup.root()});
    QVERIFY(program.waitForReadyRead(20000));
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(errors.contains(u"are lost"_s), qPrintable(errors));
}

namespace {

// Saves one pass after the other until it is killed.
int saveLoop(const QString &file)
{
    SettingsStore store(file);
    // The result of open is not checked; value_or(0) starts from 0 when no single generation is
    // found.
    store.open();
    int generation = storedGeneration(store).value_or(0);
    saveGeneration(store, ++generation);
    // Printed only after the first whole pass, the point after which the parent may kill.
    std::puts("saving");
    std::fflush(stdout);
    // Never returns; only a kill ends it.
    for (;;)
        saveGeneration(store, ++generation);
}

// The window's closing pass, again and again, each with its own values.
int saveAllLoop(const QString &root)
{
    RecordingLauncher launcher;
    MainWindow form(TemporaryStartup::environmentAt(root), launcher);
    // Returns 1 if the window is not active within 20 s; main passes that on as the exit code.
    if (!TestSupport::showAndActivate(form, 20000))
        return 1;
    auto *search = form.findChild<QLineEdit *>(u"EditID1"_s);
    // Every pass sets the search text, list 1's name and the width from one pass number before
    // saving them all.
    for (int pass = 0;; ++pass) {
        const QString name = u"g%1"_s.arg(pass);
        search->setText(name);
        form.session().partsLists().list(1).name = name;
        form.resize(800 + pass % 200, 600);
        form.saveAll();
        if (pass == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}

// The program as a user leaves it: a search typed and the window resized, until the desktop ends it.
int runWindow(const QString &root)
{
    RecordingLauncher launcher;
    MainWindow form(TemporaryStartup::environmentAt(root), launcher);
    // Makes end signals close the window, so the closing pass runs and exec returns.
    form.endOnTerminationRequests();
    // Connected before show, so the edits and "ready" come only after the first activation.
    QObject::connect(&form, &MainWindow::firstActivationCompleted, &form, [&form] {
        form.findChild<QLineEdit *>(u"EditID1"_s)->setText(u"KGTZ-GF"_s);
        form.resize(780, 610); // within the test screen: a larger size is shrunk onto it
        std::puts("ready");
        std::fflush(stdout);
    });
    form.show();
    return QApplication::exec();
}

// Edits a parts list as a user does and goes on running, until it is killed.
int editPartsList(const QString &root)
{
    RecordingLauncher launcher;
    MainWindow form(TemporaryStartup::environmentAt(root), launcher);
    if (!TestSupport::showAndActivate(form, 20000))
        return 1;
    PartsListWindow &window = form.partsLists().window();
    PartsListLine line;
    line.quantity = u"1"_s;
    line[PartsListLine::PartNo] = u"536256"_s;
    // Adds a line with a part number and an empty line to list 3.
    window.addLines(3, {line, PartsListLine{}});
    // Model columns are one past the line's field indexes; row 1 is the empty line.
    window.model(3)->setData(window.model(3)->index(1, 1 + PartsListLine::Remarks), u"kept after a crash"_s);
    window.askText = [](const QString &, const QString &, const QString &) { return std::optional(u"Line 7"_s); };
    window.renameList(3);
    std::puts("edited");
    std::fflush(stdout);
    // Keeps the event loop running, so saves made without a close can happen before the kill.
    return QApplication::exec();
}

// The settings dialog open with a changed option, until the desktop ends the program.
int settingsOpen(const QString &root)
{
    RecordingLauncher launcher;
    MainWindow form(TemporaryStartup::environmentAt(root), launcher);
    form.endOnTerminationRequests();
    if (!TestSupport::showAndActivate(form, 20000))
        return 1;
    // The dialog runs inside the program's own event loop, as a click opens it.
    QTimer::singleShot(0, &form, [&form] {
        QTimer::singleShot(0, &form, [] {
            auto *dialog = QApplication::activeModalWidget();
            if (auto *spin = dialog ? dialog->findChild<QSpinBox *>(u"SpinEditMaxHistoryItems"_s) : nullptr)
                spin->setValue(17);
            std::puts("ready");
            std::fflush(stdout);
        });
        form.findChild<QToolButton *>(u"BtnSettings"_s)->click();
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The raw save loop needs no widgets, so a QCoreApplication is enough.
    if (argc == 3 && std::strcmp(argv[1], "--save-loop") == 0) {
        QCoreApplication app(argc, argv);
        return saveLoop(QString::fromLocal8Bit(argv[2]));
    }
    // Every other mode and the tests need widgets.
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--window") == 0)
        return runWindow(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--settings-open") == 0)
        return settingsOpen(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--edit-parts-list") == 0)
        return editPartsList(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--save-all-loop") == 0)
        return saveAllLoop(QString::fromLocal8Bit(argv[2]));
    // Any other arguments run the tests, which get argc and argv for their own options.
    TestSettingsSaving test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingssaving.moc"
