/*
 * Checks that LocaleAbbreviation turns POSIX locale strings into three-letter language
 * abbreviations, that each abbreviation lands on the expected row of LanguageChoice, and that
 * posixMessagesLocale picks among its three arguments in order.
 */
#include "session/LanguageChoice.h"
#include "desktop/platform/LocaleAbbreviation.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLocaleAbbreviation : public QObject
{
    Q_OBJECT

private slots:
    void fromPosixLocale_data();
    void fromPosixLocale();
    void messagesLocale_precedence();
};

void TestLocaleAbbreviation::fromPosixLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<int>("languageRow");

    // Each case is a locale, its expected abbreviation and its language row. The C, POSIX, empty
    // and C.UTF-8 locales all fall back to ENG. An unknown pair such as xx_YY yields XXX but still
    // maps to row 10, the ENG row. A bare language is accepted, and so are an upper-case language
    // and a lower-case territory and codeset. The @latin modifier selects a different abbreviation
    // from plain sr_RS.
    const std::tuple<const char *, const char *, int> cases[] = {
        {"de_DE.UTF-8", "DEU", 4},     {"de_AT.UTF-8", "DEA", 5},      {"de_CH", "DES", 6},
        {"de_LU.UTF-8", "DEL", 4},     {"en_US.UTF-8", "ENU", 17},     {"en_GB.UTF-8", "ENG", 10},
        {"en_AU", "ENA", 8},           {"en_IN", "ENN", 12},           {"en_SG", "ENE", 16},
        {"es_ES.UTF-8", "ESN", 19},    {"es_MX.UTF-8", "ESM", 23},     {"es_PE", "ESR", 24},
        {"fr_BE.UTF-8", "FRB", 29},    {"fr_CA", "FRC", 30},           {"pt_BR.UTF-8", "PTB", 48},
        {"pt_PT", "PTG", 49},          {"nl_BE", "NLB", 44},           {"nb_NO.UTF-8", "NOR", 45},
        {"fil_PH", "FPO", 46},         {"sr_RS@latin", "SRM", 56},     {"sr_RS.UTF-8", "SRO", 55},
        {"sr_ME", "SRQ", 42},          {"zh_CN.UTF-8", "CHS", 61},     {"zh_TW.UTF-8", "CHT", 62},
        {"zh_HK", "ZHH", 63},          {"zh_SG", "ZHI", 64},           {"ja_JP.UTF-8", "JPN", 38},
        {"ko_KR.EUC-KR", "KOR", 39},   {"he_IL", "HEB", 35},           {"id_ID", "IND", 36},
        {"ms_MY", "MSL", 13},          {"uk_UA", "UKR", 59},           {"et_EE", "ETI", 25},
        {"C", "ENG", 10},              {"POSIX", "ENG", 10},           {"", "ENG", 10},
        {"C.UTF-8", "ENG", 10},        {"xx_YY.UTF-8", "XXX", 10},     {"de", "DEU", 4},
        {"DE_at.utf8", "DEA", 5},
    };
    // The empty locale would give a blank data tag, so its row is named "empty" instead.
    for (const auto &[locale, abbreviation, row] : cases)
        QTest::newRow(*locale ? locale : "empty")
            << QString::fromLatin1(locale) << QString::fromLatin1(abbreviation) << row;
}

void TestLocaleAbbreviation::fromPosixLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, abbreviation);
    QFETCH(int, languageRow);
    QCOMPARE(LocaleAbbreviation::fromPosixLocale(locale), abbreviation);
    QCOMPARE(LanguageChoice::indexForAbbreviation(abbreviation), languageRow);
}

// The first non-empty argument wins, and a null QString counts as absent.
void TestLocaleAbbreviation::messagesLocale_precedence()
{
    using LocaleAbbreviation::posixMessagesLocale;
    QCOMPARE(posixMessagesLocale(u"de_AT"_s, u"fr_FR"_s, u"en_US"_s), u"de_AT"_s);
    QCOMPARE(posixMessagesLocale(QString(), u"fr_FR"_s, u"en_US"_s), u"fr_FR"_s);
    QCOMPARE(posixMessagesLocale(QString(), QString(), u"en_US"_s), u"en_US"_s);
}

QTEST_GUILESS_MAIN(TestLocaleAbbreviation)
#include "tst_localeabbreviation.moc"
