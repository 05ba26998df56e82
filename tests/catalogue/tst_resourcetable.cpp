/*
 * Checks how ResourceTable turns raw bytes into lines and how it looks lines up. fromBytes picks a
 * decoding from a leading byte order mark, or from an 8-bit code page when there is none, and
 * drops the mark. It then splits on CR LF, a lone LF or a lone CR, keeps empty lines as data and
 * adds no line after a final break. The data-driven rows feed splitsLines and
 * decodesByByteOrderMark, while indexOf is shown to match whole lines without regard to case,
 * answering the first match, and lineOrEmpty covers indices outside the table.
 */
#include "catalogue/ResourceTable.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestResourceTable : public QObject
{
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void decodesByByteOrderMark_data();
    void decodesByByteOrderMark();
    void indexOf_ignoresCaseAndAnswersFirstLine();
    void indexOf_findsAppendedLines();
    void lineOrEmpty_outsideTableIsEmpty();
};

void TestResourceTable::splitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    const QStringList twoRows{QStringLiteral("PARTNO_"), QStringLiteral("8100554")};
    QTest::newRow("CR LF at end") << QByteArray("PARTNO_\r\n8100554\r\n") << twoRows;
    QTest::newRow("no break at end") << QByteArray("PARTNO_\r\n8100554") << twoRows;
    QTest::newRow("lone LF") << QByteArray("PARTNO_\n8100554\n") << twoRows;
    QTest::newRow("lone CR") << QByteArray("PARTNO_\r8100554") << twoRows;
    // Four breaks give four entries: the pairs in a row leave an empty line between them, and the
    // final pair ends the last empty line without adding another.
    QTest::newRow("empty lines are data")
        << QByteArray("BTN_\r\n\r\nX\r\n\r\n") << QStringList{u"BTN_"_s, {}, u"X"_s, {}};
    // Only CR followed by LF counts as one break; CR CR and LF CR each count twice, leaving an
    // empty line between a and b.
    QTest::newRow("CR CR is two breaks") << QByteArray("a\r\rb") << QStringList{u"a"_s, {}, u"b"_s};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{u"a"_s, {}, u"b"_s};
    QTest::newRow("empty text") << QByteArray() << QStringList{};
    // A lone break gives one empty line while empty input gives none, so count tells the two
    // apart.
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{QString()};
    // The mark is removed before splitting, so input of the mark alone has no lines at all.
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
    // Separators and spaces inside a line are kept; the table holds whole lines, not fields.
    QTest::newRow("fields stay whole") << QByteArray(" a;b ;c\r\n") << QStringList{u" a;b ;c"_s};
}

void TestResourceTable::splitsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const ResourceTable table = ResourceTable::fromBytes(bytes);
    QCOMPARE(table.toStringList(), lines);
    // Checked beside the list so that count agrees with the lines actually held.
    QCOMPARE(table.count(), lines.size());
}

void TestResourceTable::decodesByByteOrderMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF\xC3\x84l \xE2\x82\xAC\r\n")
                                     << QStringLiteral("Äl €");
    QByteArray utf16("\xFF\xFE");
    // The literal ends in a null char16_t, which the if skips; every other unit goes in as low
    // byte then high byte, giving little-endian UTF-16 after the mark.
    for (const char16_t c : u"Жх;€\r\n")
        if (c)
            utf16.append(char(c & 0xFF)).append(char(c >> 8));
    QTest::newRow("UTF-16LE with mark") << utf16 << QStringLiteral("Жх;€");
    // Without a mark the bytes are not read as UTF-8: four bytes give four characters, one per
    // byte.
    QTest::newRow("no mark is the 8-bit code page") << QByteArray("\x80 \xE4\x9F\r\n")
                                                    << QStringLiteral("€ äŸ");
    QTest::newRow("no mark, plain ASCII") << QByteArray("KGTZ-GF-10-10-P-A") << QStringLiteral("KGTZ-GF-10-10-P-A");
}

void TestResourceTable::decodesByByteOrderMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstLine);
    const ResourceTable table = ResourceTable::fromBytes(bytes);
    // The trailing break adds no line, so each row yields exactly one.
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.line(0), firstLine);
}

void TestResourceTable::indexOf_ignoresCaseAndAnswersFirstLine()
{
    // The lines are MATNR, ABC, an empty line, a line matching änderung, abc and 8100554, at
    // indices 0 to 5.
    const ResourceTable table = ResourceTable::fromBytes(
        "\xEF\xBB\xBFMATNR\r\nABC\r\n\r\n\xC3\x84nderung\r\nabc\r\n8100554\r\n");
    QCOMPARE(table.indexOf(u"abc"), 1);
    QCOMPARE(table.indexOf(u"ABC"), 1);
    QCOMPARE(table.indexOf(u"matnr"), 0);
    QCOMPARE(table.indexOf(u"änderung"), 3);
    QCOMPARE(table.indexOf(u""), 2);
    QCOMPARE(table.indexOf(u"8100554"), 5);
    // Only whole lines match: a prefix or an extra trailing space gives -1, as does any search in
    // an empty default-built table.
    QCOMPARE(table.indexOf(u"810055"), -1);
    QCOMPARE(table.indexOf(u"8100554 "), -1);
    QCOMPARE(ResourceTable().indexOf(u"x"), -1);
}

void TestResourceTable::indexOf_findsAppendedLines()
{
    ResourceTable table = ResourceTable::fromBytes("03\r\n04\r\n");
    table.append(u"HM"); // before the index exists
    QCOMPARE(table.indexOf(u"hm"), 2);
    // Past the first rehash, every line must still be found.
    for (int i = 0; i < 100; ++i)
        table.append(QStringLiteral("K%1").arg(i));
    // Two read lines, HM and 100 K lines make 103, so K i sits at index 3 + i.
    QCOMPARE(table.count(), 103);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(table.indexOf(QStringLiteral("k%1").arg(i)), 3 + i);
    // Lines read before the appends keep their indices after the rehash.
    QCOMPARE(table.indexOf(u"03"), 0);
}

void TestResourceTable::lineOrEmpty_outsideTableIsEmpty()
{
    const ResourceTable table = ResourceTable::fromLines({u"a"_s});
    QCOMPARE(table.lineOrEmpty(0), u"a"_s);
    // One past the end and -1 both give an empty string instead of failing.
    QVERIFY(table.lineOrEmpty(1).isEmpty());
    QVERIFY(table.lineOrEmpty(-1).isEmpty());
}

// No widgets are used, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(TestResourceTable)
#include "tst_resourcetable.moc"
