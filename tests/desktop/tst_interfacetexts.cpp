/*
 * Checks InterfaceTexts built from the embedded catalogue: every language row has every interface
 * line, English rows barely differ from row 10 while other rows are mostly translated, and each
 * row's header carries its locale fields. It also checks the free functions that map a row or text
 * language to a region, a text direction and the availability of the online basket, and LinkBases,
 * which combines a row header, the https flag and a Deployment's host names into link prefixes.
 * initTestCase runs once before every test, and the program strings must be loaded before
 * InterfaceTexts is built from the catalogue.
 */
#include "TestSupport.h"
#include "catalogue/Catalogue.h"
#include "desktop/InterfaceTexts.h"
#include "search/SalesRegion.h"
#include "settings/Deployment.h"
#include "web/LinkBases.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestInterfaceTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRowHasEveryText();
    void headers_data();
    void headers();
    void regionsAndDirections();
    void linkBases_data();
    void linkBases();

private:
    std::unique_ptr<Catalogue> m_catalogue;
    // Declared after m_catalogue, so it is destroyed first and never outlives the catalogue it was
    // built from.
    std::unique_ptr<InterfaceTexts> m_texts;
};

void TestInterfaceTexts::initTestCase()
{
    m_catalogue = std::make_unique<Catalogue>(embeddedCatalogue());
    QVERIFY(m_catalogue->loadProgramStrings());
    m_texts = std::make_unique<InterfaceTexts>(*m_catalogue);
}

void TestInterfaceTexts::everyRowHasEveryText()
{
    QCOMPARE(m_texts->blockLength(), 245);
    // The generator's language table has a header line, so the table line for row r is lines[r +
    // 1]; its field at index 9 is the language code, and "en" marks an English row.
    QFile rows(TestSupport::dataPath(u"../../tools/catalogue-gen/language-rows.tsv"_s));
    QVERIFY(rows.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(rows.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (int row = 0; row < InterfaceTexts::kRows; ++row) {
        int translated = 0;
        for (int line = InterfaceTexts::kFirstText; line < 245; ++line) {
            QVERIFY2(!m_texts->text(row, line).isEmpty(), qPrintable(u"row %1 line %2"_s.arg(row).arg(line)));
            // The bool adds 1 whenever this row's line differs from row 10, the English GB row.
            translated += m_texts->text(row, line) != m_texts->text(10, line);
        }
        // A row in another language than English differs from English almost everywhere.
        const bool english = lines[row + 1].split(u'\t').value(9) == u"en";
        // English rows may differ from row 10 on at most one line; every other row must differ on
        // more than 150 lines.
        QVERIFY2(english ? translated <= 1 : translated > 150, qPrintable(u"row %1: %2 lines translated"_s.arg(row).arg(translated)));
    }
    QVERIFY(m_texts->text(10, 245).isEmpty());
    QVERIFY(m_texts->text(65, 13).isEmpty());
    QCOMPARE(m_texts->text(10, 13), u"Search"_s);
    QCOMPARE(m_texts->text(10, 244), u"XXX"_s);
}

void TestInterfaceTexts::headers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("textLanguage");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("siteLocale");
    QTest::addColumn<QString>("secondLocale");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("document");
    // Rows without their own values borrow another's: Arabic has country "-" and uses English GB's
    // second locale, service and document languages; Ukrainian and Chinese HK use a different
    // document language from their service language.
    QTest::newRow("Arabic") << 0 << u"AR – العربية"_s << 4 << u"-"_s << u"en-jo_jo"_s << u"en_gb"_s << u"engb"_s << u"engb"_s;
    QTest::newRow("Catalan") << 2 << u"CA - Català"_s << 98 << u"ESES"_s << u"es_es"_s << u"es_es"_s << u"es"_s << u"es"_s;
    QTest::newRow("German AT") << 5 << u"DE – Deutsch AT"_s << 3 << u"DEAT"_s << u"de-at_at"_s << u"de_de"_s << u"de"_s << u"de"_s;
    QTest::newRow("English GB") << 10 << u"EN – English GB"_s << 4 << u"ENGB"_s << u"en-gb_gb"_s << u"en_gb"_s << u"engb"_s << u"engb"_s;
    QTest::newRow("English US") << 17 << u"EN – English US"_s << 5 << u"ENUS"_s << u"en-us_us"_s << u"en_us"_s << u"enus"_s << u"engb"_s;
    QTest::newRow("Estonian") << 25 << u"ET – Eesti"_s << 99 << u"ENFI"_s << u"et_ee"_s << u"en_gb"_s << u"engb"_s << u"engb"_s;
    QTest::newRow("Polish") << 47 << u"PL – Polski"_s << 16 << u"PLPL"_s << u"pl_pl"_s << u"pl_pl"_s << u"Pl"_s << u"Pl"_s;
    QTest::newRow("Ukrainian") << 59 << u"UA – Ukrainian"_s << 19 << u"RUUA"_s << u"ru-uk_ua"_s << u"ru"_s << u"ru"_s << u"engb"_s;
    QTest::newRow("Chinese HK") << 63 << u"ZH – 繁體中文 HK"_s << 25 << u"ZHTW"_s << u"zh-cn_hk"_s << u"zh_hk"_s << u"zhtw"_s << u"zhcn"_s;
}

void TestInterfaceTexts::headers()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, textLanguage);
    QFETCH(QString, country);
    QFETCH(QString, siteLocale);
    QFETCH(QString, secondLocale);
    QFETCH(QString, service);
    QFETCH(QString, document);
    const LanguageRow header = m_texts->header(row);
    QCOMPARE(header.displayName, name);
    QCOMPARE(header.textLanguage, textLanguage);
    QCOMPARE(header.countryCode, country);
    QCOMPARE(header.siteLocale, siteLocale);
    QCOMPARE(header.secondLocale, secondLocale);
    QCOMPARE(header.serviceLanguage, service);
    QCOMPARE(header.documentLanguage, document);
    QVERIFY(!header.siteAddress.isEmpty() && !header.siteAddress.startsWith(u"www."));
}

void TestInterfaceTexts::regionsAndDirections()
{
    QCOMPARE(regionIndexForLanguage(4), 3);
    QCOMPARE(regionIndexForLanguage(17), 1);
    QCOMPARE(regionIndexForLanguage(24), 7);
    QCOMPARE(regionIndexForLanguage(64), 5);
    QCOMPARE(regionIndexForLanguage(42), 0);
    for (int row = 0; row < InterfaceTexts::kRows; ++row) {
        // Rows 0, 26 and 35 run right to left; the online basket is missing in those three and in
        // rows 1 and 41, and is available in every other row.
        const bool rtl = row == 0 || row == 26 || row == 35;
        QCOMPARE(InterfaceTexts::isRightToLeft(row), rtl);
        QCOMPARE(InterfaceTexts::onlineBasketAvailable(row), !rtl && row != 1 && row != 41);
    }
}

void TestInterfaceTexts::linkBases_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("siteBase");
    QTest::addColumn<QString>("countryLanguage");
    QTest::addColumn<bool>("deliveryDate");
    QTest::newRow("German AT") << 5 << true << u"https://www.norix.example/"_s << u"at/de"_s << true;
    QTest::newRow("English GB, http") << 10 << false << u"http://www.norix.example/"_s << u"gb/en"_s << true;
    QTest::newRow("Arabic without delivery dates") << 0 << true << u"https://www.norix.example/"_s << u"jo/en"_s << false;
    QTest::newRow("Chinese CN on its own host") << 61 << true << u"https://www.norix.example.cn/"_s << u"cn/zh"_s << true;
    QTest::newRow("Chinese SG on the common host") << 64 << true << u"https://www.norix.example/"_s << u"sg/en"_s << true;
}

void TestInterfaceTexts::linkBases()
{
    QFETCH(int, row);
    QFETCH(bool, https);
    QFETCH(QString, siteBase);
    QFETCH(QString, countryLanguage);
    QFETCH(bool, deliveryDate);
    // The default-constructed Deployment yields the hosts listed in the siteBase column.
    const LinkBases bases = LinkBases::forRow(row, m_texts->header(row), https, Deployment());
    QCOMPARE(bases.siteScheme, https ? u"https"_s : u"http"_s);
    QCOMPARE(bases.siteBase, siteBase);
    QCOMPARE(bases.countryLanguage, countryLanguage);
    QCOMPARE(bases.deliveryDateAvailable, deliveryDate);
    QCOMPARE(bases.homePage, u"https://www."_s + m_texts->header(row).siteAddress);

    // The hosts are deployment values.
    const Deployment deployment(IniFile::fromText(u"[Hosts]\nWeb=web.test\nWebChina=cn.test\n"_s));
    QCOMPARE(LinkBases::forRow(row, m_texts->header(row), true, deployment).siteBase,
             row == 61 ? u"https://cn.test/"_s : u"https://web.test/"_s);
}

QTEST_GUILESS_MAIN(TestInterfaceTexts)
#include "tst_interfacetexts.moc"
