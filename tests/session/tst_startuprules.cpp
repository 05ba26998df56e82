/*
 * Tests the start-up rules, each through a static function with fixed inputs. The rules cover
 * single-letter start-up switches, language abbreviations mapped to table rows, the language
 * choice with its overwrite flag, and the day each row's new shop goes live. They also cover each
 * language row's sales region checked against the row data file, fitting a stored window onto a
 * work area, and the spacing of version checks. No state passes between cases; only the region
 * test reads a file.
 */
#include "TestSupport.h"
#include "session/LanguageChoice.h"
#include "session/StartupSwitches.h"
#include "session/WindowPlacement.h"
#include "search/SalesRegion.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStartupRules : public QObject
{
    Q_OBJECT

private slots:
    void switches_data();
    void switches();
    void languageRules_data();
    void languageRules();
    void languageChoice_overwriteAndUsEnglish();
    void marketSwitch_data();
    void marketSwitch();
    void salesRegion_matchesLanguageRows();
    void workArea_pullsWindowOnto_data();
    void workArea_pullsWindowOnto();
    void versionCheck_afterMoreThanTwoDays();
};

void TestStartupRules::switches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<bool>("noAddInfo");
    // skipped lists the add-info numbers 1 to 9 for which skipsAddInfo must return true.
    QTest::addColumn<QList<int>>("skipped");
    QTest::addColumn<QString>("screenshot");

    QTest::newRow("none") << QStringList() << false << false << QList<int>() << QString();
    // /S and -s both set outside, so either prefix works and letter case is ignored.
    QTest::newRow("slash S") << QStringList{u"/S"_s} << true << false << QList<int>() << QString();
    QTest::newRow("dash lower s") << QStringList{u"-s"_s} << true << false << QList<int>() << QString();
    // /n sets noAddInfoFiles and skips every add-info file from 1 to 9.
    QTest::newRow("N") << QStringList{u"/n"_s} << false << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << QString();
    // A digit switch skips only the file with that number.
    QTest::newRow("3 and 9") << QStringList{u"/3"_s, u"-9"_s} << false << false << QList<int>{3, 9} << QString();
    // Without a / or - prefix nothing counts as a switch.
    QTest::newRow("no prefix") << QStringList{u"S"_s, u"3"_s} << false << false << QList<int>() << QString();
    // Only a prefix followed by exactly one letter or digit counts, so /SS, -10 and a bare / are
    // all ignored.
    QTest::newRow("longer word") << QStringList{u"/SS"_s, u"-10"_s, u"/"_s} << false << false << QList<int>()
                                 << QString();
    // The file after --screenshot is taken, and the /S that follows it still counts.
    QTest::newRow("screenshot") << QStringList{u"--screenshot"_s, u"/tmp/s.png"_s, u"/S"_s} << true << false
                                << QList<int>() << u"/tmp/s.png"_s;
}

void TestStartupRules::switches()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, outside);
    QFETCH(bool, noAddInfo);
    QFETCH(QList<int>, skipped);
    QFETCH(QString, screenshot);

    const StartupSwitches switches = StartupSwitches::parse(arguments);
    QCOMPARE(switches.outside, outside);
    QCOMPARE(switches.noAddInfoFiles, noAddInfo);
    QCOMPARE(switches.screenshotFile, screenshot);
    // All nine numbers are checked, so an unexpected skip also fails.
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(switches.skipsAddInfo(n), skipped.contains(n));
}

void TestStartupRules::languageRules_data()
{
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<int>("index");
    // Several abbreviations share a row, for example DEL with DEU at 4. Unknown, empty or
    // one-letter abbreviations fall back to 10, the same as ENG, and lower-case 'deu' still gives
    // 4.
    const std::pair<const char *, int> cases[] = {
        {"ARA", 0}, {"BGR", 1}, {"CAT", 2}, {"CSY", 3}, {"DEU", 4}, {"DEA", 5}, {"DES", 6}, {"DEL", 4},
        {"DAN", 7}, {"ENA", 8}, {"ENC", 9}, {"ENG", 10}, {"ENI", 11}, {"ENN", 12}, {"ENM", 13}, {"ENZ", 14},
        {"ENP", 15}, {"ENE", 16}, {"ENU", 17}, {"ENS", 18}, {"ENJ", 10}, {"MSL", 13}, {"MSB", 13},
        {"ESN", 19}, {"ESS", 20}, {"ESL", 21}, {"ESO", 22}, {"ESM", 23}, {"ESR", 24}, {"ESV", 19},
        {"ETI", 25}, {"FAR", 26}, {"FIN", 27}, {"FRA", 28}, {"FRB", 29}, {"FRL", 29}, {"FRC", 30},
        {"FRS", 31}, {"ELL", 32}, {"HRV", 33}, {"HUN", 34}, {"HEB", 35}, {"IND", 36}, {"ITA", 37},
        {"JPN", 38}, {"KOR", 39}, {"LTH", 40}, {"LVI", 41}, {"NLD", 43}, {"NLB", 44}, {"NOR", 45},
        {"FPO", 46}, {"PLK", 47}, {"PTB", 48}, {"PTG", 49}, {"PTX", 10}, {"ROM", 50}, {"RUS", 51},
        {"SVE", 52}, {"SKY", 53}, {"SLV", 54}, {"SRN", 55}, {"SRB", 55}, {"SRO", 55}, {"SRQ", 42},
        {"SRM", 56}, {"SRL", 56}, {"SRX", 56}, {"THA", 57}, {"TRK", 58}, {"UKR", 59}, {"VIT", 60},
        {"CHS", 61}, {"CHT", 62}, {"CHX", 10}, {"ZHH", 63}, {"ZHI", 64}, {"ZHM", 10}, {"deu", 4},
        {"", 10}, {"E", 10}, {"XXX", 10},
    };
    // The abbreviation doubles as the row name.
    for (const auto &[abbreviation, index] : cases)
        QTest::newRow(abbreviation) << QString::fromLatin1(abbreviation) << index;
}

void TestStartupRules::languageRules()
{
    QFETCH(QString, abbreviation);
    QFETCH(int, index);
    QCOMPARE(LanguageChoice::indexForAbbreviation(abbreviation), index);
}

void TestStartupRules::languageChoice_overwriteAndUsEnglish()
{
    // Not overwritten: the stored index 6 is ignored and ENU picks 17, marked automatic and US
    // English.
    const LanguageChoice::Choice us = LanguageChoice::choose(false, 6, u"ENU");
    QCOMPARE(us.index, 17);
    QVERIFY(us.automatic);
    QVERIFY(us.usEnglish);

    // Overwritten: the stored 38 wins over ENU and the choice is not automatic.
    const LanguageChoice::Choice fixed = LanguageChoice::choose(true, 38, u"ENU");
    QCOMPARE(fixed.index, 38);
    QVERIFY(!fixed.automatic);

    // Stored indexes outside the table, 65 and -1, fall back to kDefaultIndex even when
    // overwritten.
    QCOMPARE(LanguageChoice::choose(true, 65, u"DEU").index, LanguageChoice::kDefaultIndex);
    QCOMPARE(LanguageChoice::choose(true, -1, u"DEU").index, LanguageChoice::kDefaultIndex);
}

void TestStartupRules::marketSwitch_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("live");

    const QDate early(2020, 1, 1);
    // These rows are live even on an early date.
    for (const int row : {1, 4, 10, 17, 28, 61, 64})
        QTest::addRow("row %d always", row) << row << early << true;
    // These rows stay off even on a late date.
    for (const int row : {0, 26, 35})
        QTest::addRow("row %d never", row) << row << QDate(2030, 1, 1) << false;
    // Each of these rows has its own first day. The loop checks that the day before is off and the
    // day itself is on.
    const std::tuple<int, QDate> launches[] = {
        {33, QDate(2022, 7, 21)}, {56, QDate(2022, 7, 21)}, {8, QDate(2022, 9, 22)}, {60, QDate(2022, 9, 22)},
        {47, QDate(2022, 10, 20)}, {59, QDate(2022, 10, 20)}, {58, QDate(2022, 11, 10)}, {51, QDate(2023, 11, 30)},
    };
    for (const auto &[row, day] : launches) {
        QTest::addRow("row %d day before", row) << row << day.addDays(-1) << false;
        QTest::addRow("row %d on the day", row) << row << day << true;
    }
    // 65 is past the last row and is never live.
    QTest::newRow("outside the rows") << 65 << early << false;
}

void TestStartupRules::marketSwitch()
{
    QFETCH(int, row);
    QFETCH(QDate, today);
    QFETCH(bool, live);
    QCOMPARE(LanguageChoice::newShopLive(row, today), live);
}

void TestStartupRules::salesRegion_matchesLanguageRows()
{
    // The region column of the language rows is the same mapping seen from the rows.
    QFile rows(TestSupport::dataPath(u"../../tools/catalogue-gen/language-rows.tsv"_s));
    QVERIFY(rows.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(rows.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One header line plus 65 rows, one for each language index from 0 to 64.
    QCOMPARE(lines.size(), 66);
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(u'\t');
        // Column 0 holds the language row and column 8 its region index.
        QCOMPARE(regionIndexForLanguage(fields[0].toInt()), fields[8].toInt());
    }
}

void TestStartupRules::workArea_pullsWindowOnto_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 1920, 1040);
    QTest::newRow("inside stays") << QPoint(100, 100) << QSize(720, 640) << screen << QRect(100, 100, 720, 640);
    // The window moves back until its right and bottom edges meet the area: 1920-720=1200 and
    // 1040-640=400.
    QTest::newRow("past right and bottom") << QPoint(1500, 900) << QSize(720, 640) << screen << QRect(1200, 400, 720, 640);
    // A negative x is clamped to the area's left edge at 0, and y stays.
    QTest::newRow("left of the area") << QPoint(-300, 50) << QSize(720, 640) << screen << QRect(0, 50, 720, 640);
    // Larger than the area: shrunk to it, no strip left off the screen.
    QTest::newRow("larger than the area") << QPoint(500, 500) << QSize(2500, 1500) << screen << QRect(screen);
    // Only the height shrinks to 1040, y is pulled to 0, and x stays.
    QTest::newRow("taller than the area") << QPoint(300, 200) << QSize(720, 1400) << screen << QRect(300, 0, 720, 1040);
    // Shrinking and moving keep to the area's own origin, here 30 pixels below a panel.
    QTest::newRow("larger than an area below a panel")
        << QPoint(100, 100) << QSize(1500, 1400) << QRect(0, 30, 1280, 930) << QRect(0, 30, 1280, 930);
    // Extreme coordinates must not overflow: INT_MAX ends at the far corner and INT_MIN at the
    // origin.
    QTest::newRow("largest int") << QPoint(INT_MAX, INT_MAX) << QSize(720, 640) << screen << QRect(1200, 400, 720, 640);
    QTest::newRow("smallest int") << QPoint(INT_MIN, INT_MIN) << QSize(720, 640) << screen << QRect(0, 0, 720, 640);
}

void TestStartupRules::workArea_pullsWindowOnto()
{
    QFETCH(QPoint, stored);
    QFETCH(QSize, size);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(WindowPlacement::fitOntoWorkArea(stored, size, area), fitted);
}

void TestStartupRules::versionCheck_afterMoreThanTwoDays()
{
    const QDate today(2026, 12, 12);
    const auto day = [](QDate d) { return SettingsStore::toDayNumber(d); };
    // Day number 0 means no check has been made yet.
    QVERIFY(WindowPlacement::versionCheckDue(0, today)); // never checked
    // Three days back is due and two days back is not, so a check is due only after more than two
    // days.
    QVERIFY(WindowPlacement::versionCheckDue(day(today.addDays(-3)), today));
    QVERIFY(!WindowPlacement::versionCheckDue(day(today.addDays(-2)), today));
    QVERIFY(!WindowPlacement::versionCheckDue(day(today), today));
    // A stored day in the future does not make a check due.
    QVERIFY(!WindowPlacement::versionCheckDue(day(today.addDays(5)), today));
}

QTEST_GUILESS_MAIN(TestStartupRules)
#include "tst_startuprules.moc"
