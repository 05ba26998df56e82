/*
 * Checks the QueryText functions and naturalCompare on their own, without a window. The checks
 * cover separator and decimal normalisation, integers as the platform parses them, product keys
 * and order numbers, putting a length into a type code's blank placeholder and taking it back out,
 * checking a length against a table row, and natural sort order. Most checks come in pairs: a
 * _data slot fills a QTest table and its partner fetches each row and compares the result of one
 * call.
 */
#include "search/NaturalOrder.h"
#include "search/QueryText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace QueryText;

class TestQueryText : public QObject
{
    Q_OBJECT

private slots:
    void normalisations();
    void platformInteger_data();
    void platformInteger();
    void productKey_data();
    void productKey();
    void orderNumber_data();
    void orderNumber();
    void extractLength_data();
    void extractLength();
    void insertLength_data();
    void insertLength();
    void checkLength_data();
    void checkLength();
    void naturalOrder_data();
    void naturalOrder();
};

void TestQueryText::normalisations()
{
    // Blanks, dashes, slashes, dots and commas are dropped; letters keep their case, so the
    // lower-case x stays.
    QCOMPARE(stripSeparators(u"KCNGF-3/4 x.5,1"), u"KCNGF34x51"_s);
    // Only ASCII letters and digits are kept, so ä, €, Ω and ß go the same way as the separators.
    QCOMPARE(alphaNumericOnly(u"KGTZ-GF 10/ä€Ω-ß9"), u"KGTZGF109"_s);
    // decimalVariant swaps the decimal sign in either direction.
    QCOMPARE(decimalVariant(u"PUN-6X1.5"), u"PUN-6X1,5"_s);
    QCOMPARE(decimalVariant(u"PUN-6X1,5"), u"PUN-6X1.5"_s);
    // With both signs present only the points change, so the existing comma stays and A.1,2
    // becomes A,1,2.
    QCOMPARE(decimalVariant(u"A.1,2"), u"A,1,2"_s); // points win
    // With no point or comma there is nothing to swap, and the result is empty rather than a copy
    // of the input.
    QVERIFY(decimalVariant(u"PUN-6X1").isEmpty());
    // C followed by a digit starts an order number and waits for Enter; C alone or C followed by a
    // letter does not.
    QVERIFY(waitsForEnter(u"C1"));
    QVERIFY(!waitsForEnter(u"CA"));
    QVERIFY(!waitsForEnter(u"C"));
}

void TestQueryText::platformInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<int>("value");
    // Leading blanks, a sign and leading zeros are accepted, trailing blanks are not. Decimal
    // values must fit a signed 32-bit int, so 2147483648 fails. Hexadecimal with $ or 0x is read
    // as a 32-bit pattern, so $FFFFFFFF gives -1. Full-width digits are rejected. The lowest int
    // is written as -2147483647 - 1 because 2147483648 is not an int literal.
    const std::tuple<const char16_t *, bool, int> cases[] = {
        {u"8100554", true, 8100554}, {u"0123", true, 123}, {u"-5", true, -5}, {u"+5", true, 5}, {u" 12", true, 12},
        {u"2147483647", true, 2147483647}, {u"2147483648", false, 0}, {u"-2147483648", true, -2147483647 - 1},
        {u"99999999999", false, 0}, {u"$1F", true, 31}, {u"0x1f", true, 31}, {u"$FFFFFFFF", true, -1},
        {u"12 ", false, 0}, {u"", false, 0}, {u"-", false, 0}, {u"1.5", false, 0}, {u"KGTZ", false, 0},
        {u"１２", false, 0},
    };
    // Each row is named after its own text, so a failing row shows its input.
    for (const auto &[text, integer, value] : cases)
        QTest::newRow(QString::fromUtf16(text).toUtf8().constData()) << QString::fromUtf16(text) << integer << value;
}

void TestQueryText::platformInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QFETCH(int, value);
    QCOMPARE(isPlatformInteger(text), integer);
    // platformInteger must give a value exactly when isPlatformInteger is true, and nullopt
    // otherwise.
    QCOMPARE(QueryText::platformInteger(text), integer ? std::optional<int>(value) : std::nullopt);
}

void TestQueryText::productKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("check");
    using C = ProductKeyCheck;
    // A key has eleven characters; lower case and blanks around it are accepted.
    QTest::newRow("valid") << u"B7K2M9QX4TK"_s << int(C::Valid);
    QTest::newRow("valid, lower case and blanks") << u"  b7k2m9qx4tk "_s << int(C::Valid);
    QTest::newRow("all zeros") << u"00000000000"_s << int(C::Valid);
    QTest::newRow("highest weights") << u"ZZZZZZZZZZ0"_s << int(C::Valid);
    // Changing only the last character from K to L gives WrongCheckCharacter, so the last
    // character is checked against the ten before it.
    QTest::newRow("wrong check character") << u"B7K2M9QX4TL"_s << int(C::WrongCheckCharacter);
    QTest::newRow("vowel") << u"A7K2M9QX4TK"_s << int(C::InvalidCharacter);
    QTest::newRow("ten characters") << u"B7K2M9QX4T"_s << int(C::WrongLength);
    QTest::newRow("twelve characters") << u"B7K2M9QX4TKK"_s << int(C::WrongLength);
}

void TestQueryText::productKey()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QCOMPARE(int(checkProductKey(text)), check);
}

void TestQueryText::orderNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("order");
    // An order number is C, in either case, followed by digits, with an optional suffix: -1 and -4
    // are accepted, -5 is not. C alone, C-1, a letter after C, a letter among the digits, or no C
    // at all are rejected.
    const std::pair<const char16_t *, bool> cases[] = {
        {u"C123456", true}, {u"c123456", true}, {u"C123456-1", true}, {u"C123456-4", true}, {u"C123456-5", false},
        {u"C", false},      {u"C-1", false},    {u"CA123", false},    {u"C12X", false},      {u"123", false},
    };
    for (const auto &[text, order] : cases)
        QTest::newRow(QString::fromUtf16(text).toUtf8().constData()) << QString::fromUtf16(text) << order;
}

void TestQueryText::orderNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, order);
    QCOMPARE(isOrderNumber(text), order);
}

void TestQueryText::extractLength_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("length"); // null: none
    // The type code's blank run marks where the length goes; the query must match the rest of the
    // type code, with or without its separators.
    QTest::newRow("written as in the catalogue") << u"KDGC-25-    -KF-YJ"_s << u"KDGC-25-500-KF-YJ"_s << u"500"_s;
    QTest::newRow("without separators") << u"KDGC-25-    -KF-YJ"_s << u"KDGC25500KFYJ"_s << u"500"_s;
    QTest::newRow("placeholder at the end") << u"KDSNU-16-    -P-A"_s << u"KDSNU 16 80 P A"_s << u"80"_s;
    // A leading zero, a non-digit, a missing value or a different fixed part gives no length.
    QTest::newRow("leading zero") << u"KDGC-25-    -KF-YJ"_s << u"KDGC-25-050-KF-YJ"_s << QString();
    QTest::newRow("not a number") << u"KDGC-25-    -KF-YJ"_s << u"KDGC-25-5A0-KF-YJ"_s << QString();
    QTest::newRow("nothing between") << u"KDGC-25-    -KF-YJ"_s << u"KDGC-25-KF-YJ"_s << QString();
    QTest::newRow("other head") << u"KDGC-25-    -KF-YJ"_s << u"KDGC-32-500-KF-YJ"_s << QString();
    // A type code without a placeholder has no length to extract, even when the query repeats it
    // exactly.
    QTest::newRow("no placeholder") << u"KDGC-25-500-KF-YJ"_s << u"KDGC-25-500-KF-YJ"_s << QString();
    // Here the catalogue text itself holds a double quote, and the query, though written the same
    // way, gives no length.
    QTest::newRow("inch mark never in the query") << u"KCNGF-3/4\"-    -"_s << u"KCNGF-3/4\"-120-"_s << QString();
}

void TestQueryText::extractLength()
{
    QFETCH(QString, type);
    QFETCH(QString, query);
    QFETCH(QString, length);
    const std::optional<QString> extracted = QueryText::extractLength(type, query);
    // A null expected length means extractLength must return nullopt; only when a value comes back
    // is its text compared.
    QCOMPARE(extracted.has_value(), !length.isNull());
    if (extracted)
        QCOMPARE(*extracted, length);
}

void TestQueryText::insertLength_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("result");
    // A run of blanks between dashes is replaced by the length.
    QTest::newRow("four spaces") << u"KDGC-25-    -KF"_s << u"25"_s << u"KDGC-25-25-KF"_s;
    QTest::newRow("decimal point") << u"KCNGF-3/4\"-    -"_s << u"2.5"_s << u"KCNGF-3/4\"-2.5-"_s;
    // A length with a decimal comma, or an empty length, leaves the type code unchanged.
    QTest::newRow("decimal comma leaves it") << u"KDGC-25-    -KF"_s << u"2,5"_s << u"KDGC-25-    -KF"_s;
    QTest::newRow("empty length leaves it") << u"KDGC-25-    -KF"_s << QString() << u"KDGC-25-    -KF"_s;
    // Every single-blank placeholder takes the length, not only the first: both " - " runs become
    // 300.
    QTest::newRow("dash blank dash") << u"KDGC-25- -KF- -A"_s << u"300"_s << u"KDGC-25-300-KF-300-A"_s;
    // An ellipsis, a trailing dash or a trailing X also mark where the length goes.
    QTest::newRow("ellipsis") << u"KEGC-80-…-TB"_s << u"1000"_s << u"KEGC-80-1000-TB"_s;
    QTest::newRow("ends with dash") << u"KESBL-32-"_s << u"100"_s << u"KESBL-32-100"_s;
    QTest::newRow("ends with X") << u"KPUN-8X"_s << u"1.25"_s << u"KPUN-8X1.25"_s;
    // With no placeholder the type code comes back as it is.
    QTest::newRow("no place for it") << u"KDGC-25-500"_s << u"25"_s << u"KDGC-25-500"_s;
    // Once the four-blank run is filled, the later single-blank placeholder is left alone, so the
    // four-blank form takes precedence.
    QTest::newRow("spaces before dashes") << u"A-    - -"_s << u"7"_s << u"A-7- -"_s;
}

void TestQueryText::insertLength()
{
    QFETCH(QString, type);
    QFETCH(QString, length);
    QFETCH(QString, result);
    QCOMPARE(QueryText::insertLength(type, length), result);
}

void TestQueryText::checkLength_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("valid");
    // Against the range 1..1000, 500.5 is valid, while 0.5 and 1000.5 lie outside; a comma, an
    // empty text or letters are invalid.
    const std::pair<const char16_t *, bool> cases[] = {
        {u"1", true}, {u"1000", true}, {u"500.5", true}, {u"0.5", false}, {u"1000.5", false},
        {u"", false}, {u"12,5", false}, {u"abc", false},
    };
    for (const auto &[length, valid] : cases)
        QTest::newRow(QString::fromUtf16(length).toUtf8().constData()) << QString::fromUtf16(length) << valid;
}

void TestQueryText::checkLength()
{
    QFETCH(QString, length);
    QFETCH(bool, valid);
    // The first row holds the column names and the second holds part 559311 with its minimum,
    // maximum and unit; checkLength looks the part up by number.
    const TXLengthInfoList list{{u"PARTNO_"_s, u"VALMIN_"_s, u"VALMAX_"_s, u"UNITID_"_s},
                                {u"559311"_s, u"1"_s, u"1000"_s, u"mm"_s}};
    const std::optional<LengthCheck> check = QueryText::checkLength(list, u"559311", length);
    QVERIFY(check);
    // rangeText is built from that row as a leading blank, then min..max, then the unit: "
    // 1..1000mm".
    QCOMPARE(check->rangeText, u" 1..1000mm"_s);
    QCOMPARE(check->valid, valid);
    // A part number missing from the table gives nullopt, not an invalid check.
    QVERIFY(!QueryText::checkLength(list, u"8100554", length));
}

void TestQueryText::naturalOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    // Digit runs compare by value, so 5 sorts before 10 although the character "1" is lower than
    // "5".
    QTest::newRow("digits by value") << u"DSBC-16-5-P"_s << u"DSBC-16-10-P"_s << -1;
    QTest::newRow("case ignored") << u"abc"_s << u"ABC"_s << 0;
    QTest::newRow("letters") << u"ABD"_s << u"abc"_s << 1;
    QTest::newRow("prefix first") << u"KRNU"_s << u"KRNU-10"_s << -1;
    // A01 and A1 have equal values; the one with more leading zeros sorts after.
    QTest::newRow("leading zeros after equal value") << u"A01"_s << u"A1"_s << 1;
    // Twenty-digit runs exceed 64 bits, yet they still compare by value.
    QTest::newRow("long numbers") << u"99999999999999999999"_s << u"100000000000000000000"_s << -1;
}

void TestQueryText::naturalOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(naturalCompare(a, b), order);
    // Swapping the arguments must negate the result, so naturalCompare returns exactly -1, 0 or 1
    // and is antisymmetric.
    QCOMPARE(naturalCompare(b, a), -order);
}

QTEST_GUILESS_MAIN(TestQueryText)
#include "tst_querytext.moc"
