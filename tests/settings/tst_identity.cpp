/*
 * Checks the name sum behind Identity's ids, the user and domain ids picked from its decimal
 * digits, and random installation ids. It also checks the user-agent text, the test for internal
 * mode and how DealerStrings decides dealer mode from the display name.
 */
#include "settings/DealerStrings.h"
#include "settings/Identity.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TestIdentity : public QObject
{
    Q_OBJECT

private slots:
    void nameSum_shiftsUnitsByPosition_data();
    void nameSum_shiftsUnitsByPosition();
    void ids_pickDigitsOfTheSum_data();
    void ids_pickDigitsOfTheSum();
    void installationId_isEightHexDigits();
    void userAgent_dropsTwoVersionCharacters();
    void internalMode_needsExactDomainAndNoSwitch();
    void dealerMode_followsDisplayName();
};

void TestIdentity::nameSum_shiftsUnitsByPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("sum");
    // Each unit is shifted left by 8 times its position modulo 4, and the total is cut to 32 bits.
    // For "ABCDE" that is 65 + (66<<8) + (67<<16) + (68<<24) + 69 = 1145258630.
    QTest::newRow("empty") << QString() << quint64(0);
    QTest::newRow("one unit") << u"A"_s << quint64(65);
    QTest::newRow("two units") << u"AB"_s << quint64(65 + (66 << 8));
    // The fifth unit starts again without shift.
    QTest::newRow("five units") << u"ABCDE"_s << quint64(1145258630);
    // A unit shifted by 24 bits loses its high byte.
    QTest::newRow("truncated to 32 bits") << u"abc\x1234"_s << quint64(97 + (98 << 8) + (99 << 16) + 0x34000000u);
    QTest::newRow("user") << u"tester"_s << quint64(1953748953);
    QTest::newRow("non-ASCII") << u"Müller"_s << quint64(1819111090);
}

void TestIdentity::nameSum_shiftsUnitsByPosition()
{
    QFETCH(QString, text);
    QFETCH(quint64, sum);
    QCOMPARE(Identity::nameSum(text), sum);
}

void TestIdentity::ids_pickDigitsOfTheSum_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("userId");   // -1: no id of its own
    QTest::addColumn<int>("domainId");
    // Each row name shows the name's sum, and both ids are formed from digits of that decimal
    // number.
    QTest::newRow("tester 1953748953") << u"tester"_s << 1537 << 1579;
    QTest::newRow("NORIX 1230131110") << u"NORIX"_s << 1301 << 1312;
    // The sum of "A" is 65, too few digits to pick from, so neither id exists.
    QTest::newRow("short sum") << u"A"_s << -1 << -1;
    QTest::newRow("empty") << QString() << -1 << -1;
}

void TestIdentity::ids_pickDigitsOfTheSum()
{
    QFETCH(QString, name);
    QFETCH(int, userId);
    QFETCH(int, domainId);
    QCOMPARE(Identity::userIdFromName(name).value_or(-1), userId);
    QCOMPARE(Identity::domainIdFromName(name).value_or(-1), domainId);
}

void TestIdentity::installationId_isEightHexDigits()
{
    const QRegularExpression form(u"^[0-9A-F]{8}$"_s);
    // A fixed seed makes the 200 draws repeat on every run.
    QRandomGenerator random(42);
    for (int i = 0; i < 200; ++i) {
        const QString id = Identity::newInstallationId(random);
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        // Staying below 268435455 (0x0FFFFFFF) means the first of the eight digits is 0 in every
        // draw.
        QVERIFY(id.toUInt(nullptr, 16) < 268435455u);
    }
}

void TestIdentity::userAgent_dropsTwoVersionCharacters()
{
    // "2022.07" loses its last two characters and becomes "2022.". The country code follows in
    // brackets, then a semicolon and the installation id.
    QCOMPARE(Identity::userAgentText(u"2022.07"_s, u"DEU"_s, u"0A1B2C3D"_s), u"Zelquist2022.[DEU];0A1B2C3D"_s);
}

void TestIdentity::internalMode_needsExactDomainAndNoSwitch()
{
    // Only the exact, case-sensitive domain with the switch off gives internal mode.
    QVERIFY(Identity::internalMode(u"NORIX"_s, false));
    QVERIFY(!Identity::internalMode(u"NORIX"_s, true));
    QVERIFY(!Identity::internalMode(u"norix"_s, false));
    QVERIFY(!Identity::internalMode(QString(), false));
}

void TestIdentity::dealerMode_followsDisplayName()
{
    QVERIFY(!DealerStrings::embedded().dealerMode()); // a plain release
    // An empty display name (key 1000) means no dealer mode, even when key 1004 is set.
    QVERIFY(!DealerStrings::fromText(u"[Strings]\n1000=\n1004=1234\n"_s).dealerMode());
    const DealerStrings dealer = DealerStrings::fromText(
        u"[Strings]\n1000=Pneumatik Huber\n1001=https://shop.example/?p=%1&l=%2\n1004=4711\n"_s);
    QVERIFY(dealer.dealerMode());
    QCOMPARE(dealer.text(DealerStrings::ShopAddress), u"https://shop.example/?p=%1&l=%2"_s);
    QCOMPARE(dealer.text(DealerStrings::Key), u"4711"_s);
    QVERIFY(dealer.text(DealerStrings::DownloadPage).isEmpty());
}

QTEST_GUILESS_MAIN(TestIdentity)
#include "tst_identity.moc"
