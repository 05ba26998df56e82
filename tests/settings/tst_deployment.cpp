#include "desktop/InterfaceTexts.h"
#include "product/LinkBases.h"
#include "settings/Deployment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDeployment : public QObject
{
    Q_OBJECT

private slots:
    void defaults_haveNoSecrets();
    void fileBesideTheProgram_orNamedByEnvironment();
    void campaignCodes_sharedByMarkets();
};

void TestDeployment::defaults_haveNoSecrets()
{
    const Deployment deployment;
    QVERIFY(deployment.secret(u"CommonBaseKey").isEmpty());
    QVERIFY(deployment.secret(u"OLSUSR").isEmpty());
    QCOMPARE(deployment.requestTimeout(), std::chrono::milliseconds(20000));
    QCOMPARE(deployment.waitTimeout(), std::chrono::milliseconds(15000));
    QCOMPARE(deployment.fallbackUserId(), 5317);
    QVERIFY(!deployment.webHost().isEmpty());
}

void TestDeployment::fileBesideTheProgram_orNamedByEnvironment()
{
    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    QFile file(program + u"deployment.ini"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Hosts]\nWeb=http://127.0.0.1:8480\n[Web]\nTimeout=500\n[Secrets]\nOLSPW==Vx4_\xc3\x9cm8\xc3\xa9!\xc3\xa4\n");
    file.close();

    const Deployment beside = Deployment::load(program);
    QCOMPARE(beside.requestTimeout(), std::chrono::milliseconds(500));
    QCOMPARE(beside.secret(u"OLSPW"), u"=Vx4_Üm8é!ä"_s); // the "=" of the value stays
    // A host with its own scheme is taken as it is, whatever the https setting says.
    LinkBases bases = LinkBases::forRow(10, {}, true, beside);
    QCOMPARE(bases.siteBase, u"http://127.0.0.1:8480/"_s);

    const Deployment named = Deployment::load(u"/no/such/folder/"_s, program + u"deployment.ini"_s);
    QCOMPARE(named.requestTimeout(), std::chrono::milliseconds(500));
    QCOMPARE(Deployment::load(u"/no/such/folder/"_s).requestTimeout(), std::chrono::milliseconds(20000));
}

void TestDeployment::campaignCodes_sharedByMarkets()
{
    const Deployment deployment;
    const QRegularExpression form(u"^[0-9a-f]{16}$"_s);
    QSet<QString> codes;
    for (int row = 0; row < 65; ++row) {
        QVERIFY(form.match(deployment.campaignCode(row)).hasMatch());
        codes.insert(deployment.campaignCode(row));
    }
    const std::initializer_list<std::initializer_list<int>> shared = {{0, 10, 26}, {2, 19}, {6, 31}, {9, 30},
                                                                     {15, 46}, {16, 64}, {29, 44}, {42, 55, 56}};
    int members = 0;
    for (const auto &group : shared) {
        for (const int row : group)
            QCOMPARE(deployment.campaignCode(row), deployment.campaignCode(*group.begin()));
        members += int(group.size()) - 1;
    }
    QCOMPARE(codes.size(), 65 - members);

    const Deployment configured(IniFile::fromText(u"[Campaign]\nRow42=00000000000000aa\n"_s));
    QCOMPARE(configured.campaignCode(56), u"00000000000000aa"_s);
}

QTEST_GUILESS_MAIN(TestDeployment)
#include "tst_deployment.moc"
