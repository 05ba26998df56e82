/*
 * Checks how UserOptions loads from and saves to a SettingsStore. load takes the store and the
 * run's context as {language row, US range, internal user}. It fills context-dependent defaults
 * for names the file lacks and pulls out-of-range stored values back into range. save writes every
 * option so that a later load gives back an equal UserOptions. The store() helper gives a store on
 * one file per test, optionally prefilled with hand-written lines.
 */
#include "TestSupport.h"
#include "settings/SettingsStore.h"
#include "settings/UserOptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestUserOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyStore_givesTheRunsDefaults_data();
    void emptyStore_givesTheRunsDefaults();
    void storedValues_readWithinTheirRange_data();
    void storedValues_readWithinTheirRange();
    void everyOption_survivesSaveAndLoad();
    void save_writesOnePlacementAndNoCredentials();

private:
    // A store holding the given file text ("Name=i:1" lines).
    std::unique_ptr<SettingsStore> store(const QByteArray &content = {});
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUserOptions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// Returns null when writing fails or open fails; open fails on any skipped line, so the prefilled
// text has to parse fully. With no content nothing is written, and a later call opens whatever an
// earlier store saved on the same path.
std::unique_ptr<SettingsStore> TestUserOptions::store(const QByteArray &content)
{
    const QString path = m_dir->filePath(u"Zelquor.ini"_s);
    if (!content.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return nullptr;
    }
    auto result = std::make_unique<SettingsStore>(path);
    return result->open() ? std::move(result) : nullptr;
}

void TestUserOptions::emptyStore_givesTheRunsDefaults_data()
{
    QTest::addColumn<int>("languageRow");
    QTest::addColumn<bool>("usaRange");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<int>("range");
    // The context decides the defaults: a US range gives productRange 1 instead of 0, an internal
    // user turns outdatedProducts on, and the language row becomes the offered row.
    QTest::newRow("automatic German, outside") << 4 << false << false << 0;
    QTest::newRow("automatic US English") << 17 << true << false << 1;
    QTest::newRow("internal user") << 10 << false << true << 0;
}

void TestUserOptions::emptyStore_givesTheRunsDefaults()
{
    QFETCH(int, languageRow);
    QFETCH(bool, usaRange);
    QFETCH(bool, internal);
    QFETCH(int, range);
    const auto empty = store();
    QVERIFY(empty);
    const UserOptions o = UserOptions::load(*empty, {languageRow, usaRange, internal});
    QCOMPARE(o.productRange, range);
    QCOMPARE(o.outdatedProducts, internal);
    // The dialog offers the row the interface shows.
    QCOMPARE(o.overwriteLanguageIndex, languageRow);
    QCOMPARE(o.overwriteLanguage, false);
    QCOMPARE(o.liveIdSearch, true);
    QCOMPARE(o.forceHttps, true);
    QCOMPARE(o.useOls, true);
    QCOMPARE(o.matchcode || o.otrs || o.buttonsWithText || o.stayOnTop || o.showSap, false);
    QCOMPARE(o.sapLanguage, u"DE"_s);
    QCOMPARE(o.sapTransaction, u"VED90"_s);
    QCOMPARE(o.waitUntilReturn, u"3"_s);
    QVERIFY(!o.sapDescription.isEmpty());
    QCOMPARE(o.partsListPlacement, PartsListPlacement::Integrated);
    QCOMPARE(o.maxHistoryItems, 10);
    QCOMPARE(o.browser, 0);
}

void TestUserOptions::storedValues_readWithinTheirRange_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("history");
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("languageIndex");
    QTest::newRow("as stored")
        << QByteArray("ProductRange=i:1\nMaxHistoryItems=i:25\nPL_INTEGRATED=i:0\nPL_RIGHT=i:1\n"
                      "OverwriteLanguageIndex=i:38\n")
        << 1 << 25 << int(PartsListPlacement::Right) << 38;
    // A range of 7 is past the top and gives 2, and 150 history items are capped at 99; the
    // missing language index falls back to the run's row 4.
    QTest::newRow("range out of bounds is worldwide, history capped")
        << QByteArray("ProductRange=i:7\nMaxHistoryItems=i:150\n") << 2 << 99 << 0 << 4;
    // Negative values are out of range too: range -1 gives 2, history -3 gives 0, and index -2
    // falls back to row 4.
    QTest::newRow("negative values")
        << QByteArray("ProductRange=i:-1\nMaxHistoryItems=i:-3\nOverwriteLanguageIndex=i:-2\n") << 2 << 0 << 0
        << 4;
    // The docked flag defaults to set: a side stored alone wins over it, as the last of the group.
    QTest::newRow("side without the docked flag")
        << QByteArray("PL_LEFT=i:1\n") << 0 << 10 << int(PartsListPlacement::Left) << 4;
    // With the one stored flag cleared and no other flag stored, the placement is the enum's value
    // 0.
    QTest::newRow("no flag set at all") << QByteArray("PL_INTEGRATED=i:0\n") << 0 << 10 << 0 << 4;
    // Row 65 is beyond the list, so the run's row 4 is used, while 38 in the first row is kept.
    QTest::newRow("row beyond the list") << QByteArray("OverwriteLanguageIndex=i:65\n") << 0 << 10 << 0 << 4;
}

void TestUserOptions::storedValues_readWithinTheirRange()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, range);
    QFETCH(int, history);
    QFETCH(int, placement);
    QFETCH(int, languageIndex);
    const auto settings = store(stored);
    QVERIFY(settings);
    // The expected 4 for a missing or rejected language index comes from this context.
    const UserOptions o = UserOptions::load(*settings, {4, false, false});
    QCOMPARE(o.productRange, range);
    QCOMPARE(o.maxHistoryItems, history);
    QCOMPARE(int(o.partsListPlacement), placement);
    QCOMPARE(o.overwriteLanguageIndex, languageIndex);
}

void TestUserOptions::everyOption_survivesSaveAndLoad()
{
    const UserOptions changed = TestSupport::everyOptionChanged();
    // If everyOptionChanged matched the defaults, the comparison below would pass even when save
    // wrote nothing.
    QVERIFY(!(changed == UserOptions{}));
    {
        const auto settings = store();
        QVERIFY(settings);
        changed.save(*settings);
    }
    // The same path is reopened, so the comparison sees only what save put into the file.
    const auto reopened = store();
    QVERIFY(reopened);
    // Defaults of the run that differ from every stored value: nothing may come from them.
    QCOMPARE(UserOptions::load(*reopened, {10, true, false}), changed);
}

void TestUserOptions::save_writesOnePlacementAndNoCredentials()
{
    // Two placement flags start set, so save has to clear the old ones as well as set the new one.
    const auto settings = store("PL_INTEGRATED=i:1\nPL_LEFT=i:1\n");
    QVERIFY(settings);
    UserOptions o;
    o.partsListPlacement = PartsListPlacement::None;
    o.shopUser = u"someone"_s;
    o.shopPassword = u"secret"_s;
    o.save(*settings);
    int set = 0;
    // Exactly one placement flag may read as set after save, and for None that is PL_NONE.
    for (const BoolKey *key : UserOptions::placementKeys())
        set += settings->readBool(key->name, false) ? 1 : 0;
    QCOMPARE(set, 1);
    QCOMPARE(settings->readBool(u"PL_NONE", false), true);
    // The credentials are stored encrypted by the save pass, never in the clear.
    QVERIFY(!settings->contains(u"OLSUSR") && !settings->contains(u"OLSPW"));
    // Beyond the two names checked above, no stored text under any name may equal the plain user
    // name or password.
    for (const QString &name : settings->names())
        QVERIFY2(settings->readText(name) != u"someone"_s && settings->readText(name) != u"secret"_s,
                 qPrintable(name));
}

QTEST_GUILESS_MAIN(TestUserOptions)
#include "tst_useroptions.moc"
