// Accessory answers and accessory lists of user products turned into child rows.
#include "product/Accessories.h"
#include "search/ResultList.h"
#include "web/LinkBases.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds one catalogue row for the lookups. The description is derived from the type code, so a
// test can tell which catalogue row an accessory was copied from: childRows_copyTheCatalogueRow
// expects "about CCC-3" even though the answer names the type "OTHER". The packing unit defaults
// to "1".
ProductRecord product(const QString &partNo, const QString &typeCode, const QString &packingUnit = u"1"_s)
{
    ProductRecord record;
    record.partNo = partNo;
    record.typeCode = typeCode;
    record.packingUnit = packingUnit;
    record.description = u"about "_s + typeCode;
    return record;
}

// A small list: two ordinary products, one that has accessories itself, a customer-key variant.
ResultList fixtureList()
{
    ResultList list;
    list.append(product(u"100"_s, u"AAA-1"_s));
    list.append(product(u"200"_s, u"BBB-2"_s, u"10"_s));
    ProductRecord withAccessories = product(u"300"_s, u"CCC-3"_s);
    withAccessories.hasAccessories = true;
    list.append(withAccessories);
    // The variant shares part number 200 with the "BBB-2" row but has kind "T". In the childRows
    // cases, part 200 comes out with packing unit 10, so a lookup by part number lands on the
    // ordinary row. The variant is reached only through customer key C-77, which maps to its type
    // code "KEY-X | 7".
    ProductRecord variant = product(u"200"_s, u"KEY-X | 7"_s);
    variant.kind = u"T"_s;
    list.append(variant);
    return list;
}

// Wraps group markup in the envelope that parse reads. The "not the answer" and "broken-off
// answer" cases feed text without a complete envelope and expect no rows at all.
QString document(const QString &groups)
{
    return u"<?xml version=\"1.0\"?><xQVR:Document xmlns:xQVR=\"urn:x\"><xQVR:ApplicationParameter>"
           "<xQVRDocument>"_s + groups + u"</xQVRDocument></xQVR:ApplicationParameter></xQVR:Document>"_s;
}

// The type text defaults to empty, which the "empty type text" case uses to show that the
// catalogue's type code is kept.
QString part(const QString &partNo, const QString &type = {})
{
    return u"<p><pn>"_s + partNo + u"</pn><pt>"_s + type + u"</pt></p>"_s;
}

// "[heading]" for a heading row, "partNo type packingUnit" for an accessory row;
// a row with the wrong marks shows as such.
QStringList describe(const std::vector<ProductRecord> &rows)
{
    QStringList lines;
    for (const ProductRecord &row : rows) {
        // A heading must carry isGroupRow but not isAccessoryRow, and have an empty part number
        // and description. Any other mix of flags falls through to "unmarked", so a wrongly
        // flagged row breaks the comparison instead of passing as a heading.
        if (row.isGroupRow && !row.isAccessoryRow && row.partNo.isEmpty() && row.description.isEmpty())
            lines << u'[' + row.typeCode + u']';
        else if (row.isAccessoryRow && !row.isGroupRow)
            lines << row.partNo + u' ' + row.typeCode + u' ' + row.packingUnit;
        else
            lines << u"unmarked "_s + row.partNo + u' ' + row.typeCode;
    }
    return lines;
}

} // namespace

class TestAccessories : public QObject
{
    Q_OBJECT

private slots:
    void childRows_followTheAnswer_data();
    void childRows_followTheAnswer();
    void childRows_copyTheCatalogueRow();
    void userProductRows_readTheList_data();
    void userProductRows_readTheList();
    void address_namesThePart();
};

void TestAccessories::childRows_followTheAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("rows");

    // Each accessory row takes its type from the answer but its packing unit from the catalogue
    // row with that part number: 200 gives "M-2" with 10.
    QTest::newRow("plain groups in document order")
        << document(u"<g><n>Mounting</n>"_s + part(u"100"_s, u"M-1"_s) + part(u"200"_s, u"M-2"_s) + u"</g>"
                    "<g><n>Fittings</n>"_s + part(u"300"_s, u"F-1"_s) + u"</g>"_s)
        << QStringList{u"[Mounting]"_s, u"100 M-1 1"_s, u"200 M-2 10"_s, u"[Fittings]"_s, u"300 F-1 1"_s};
    // The group that holds subgroups is moved ahead of "Mounting". Its heading is followed
    // directly by the parts of its subgroups, and the subgroup names "Sensors" and "Cables" get no
    // heading rows.
    QTest::newRow("a group with subgroups comes first")
        << document(u"<g><n>Mounting</n>"_s + part(u"100"_s, u"M-1"_s) + u"</g>"
                    "<g><n>Recommended</n><g><n>Sensors</n>"_s + part(u"200"_s, u"S-1"_s) + u"</g><g><n>Cables</n>"_s
                    + part(u"300"_s, u"C-1"_s) + u"</g></g>"_s)
        << QStringList{u"[Recommended]"_s, u"200 S-1 10"_s, u"300 C-1 1"_s, u"[Mounting]"_s, u"100 M-1 1"_s};
    // "Second" also holds subgroups but keeps its place after "Plain"; only "First" is moved to
    // the front.
    QTest::newRow("only the first group with subgroups moves")
        << document(u"<g><n>Plain</n>"_s + part(u"100"_s, u"P"_s) + u"</g><g><n>First</n><g>"_s + part(u"200"_s, u"F"_s)
                    + u"</g></g><g><n>Second</n><g>"_s + part(u"300"_s, u"S"_s) + u"</g></g>"_s)
        << QStringList{u"[First]"_s, u"200 F 10"_s, u"[Plain]"_s, u"100 P 1"_s, u"[Second]"_s, u"300 S 1"_s};
    // OWN sits directly in a group that also has a subgroup, so only the subgroup's part 300 is
    // listed under "Mixed".
    QTest::newRow("a group's own parts beside subgroups are left out")
        << document(u"<g><n>Mixed</n>"_s + part(u"100"_s, u"OWN"_s) + u"<g>"_s + part(u"300"_s, u"SUB"_s) + u"</g></g>"_s)
        << QStringList{u"[Mixed]"_s, u"300 SUB 1"_s};
    QTest::newRow("an empty type text keeps the catalogue's")
        << document(u"<g><n>G</n>"_s + part(u"200"_s) + u"</g>"_s) << QStringList{u"[G]"_s, u"200 BBB-2 10"_s};
    // Part 999 is not in the list, so output stops there: 100 stays, while 200 after it and the
    // whole later group are dropped.
    QTest::newRow("an unknown part number ends the rows")
        << document(u"<g><n>G</n>"_s + part(u"100"_s, u"A"_s) + part(u"999"_s, u"X"_s) + part(u"200"_s, u"B"_s)
                    + u"</g><g><n>Later</n>"_s + part(u"300"_s, u"C"_s) + u"</g>"_s)
        << QStringList{u"[G]"_s, u"100 A 1"_s};
    QTest::newRow("a heading without parts stays") << document(u"<g><n>Empty</n></g>"_s) << QStringList{u"[Empty]"_s};
    QTest::newRow("no groups") << document({}) << QStringList{};
    QTest::newRow("not the answer") << u"<html><body>busy</body></html>"_s << QStringList{};
    // Cutting the text to 150 characters removes the closing tags, and a partial answer yields no
    // rows instead of the rows read so far.
    QTest::newRow("broken-off answer") << document(u"<g><n>G</n>"_s + part(u"100"_s)).left(150) << QStringList{};
}

void TestAccessories::childRows_followTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, rows);
    const ResultList list = fixtureList();
    // The answer is parsed first, then resolved against the list, which supplies packing units and
    // descriptions.
    QCOMPARE(describe(Accessories::childRows(Accessories::parse(answer), list)), rows);
}

void TestAccessories::childRows_copyTheCatalogueRow()
{
    const ResultList list = fixtureList();
    const std::vector<ProductRecord> rows = Accessories::childRows(
        Accessories::parse(document(u"<g><n>G</n>"_s + part(u"300"_s, u"OTHER"_s) + u"</g>"_s)), list);
    // One heading plus one accessory; the accessory keeps the catalogue row's description and its
    // hasAccessories flag rather than values from the answer.
    QCOMPARE(rows.size(), size_t(2));
    const ProductRecord &accessory = rows[1];
    QCOMPARE(accessory.description, u"about CCC-3"_s);
    // It can be expanded in turn.
    QVERIFY(accessory.hasAccessories);
    QVERIFY(!accessory.isGroupRow);
}

void TestAccessories::userProductRows_readTheList_data()
{
    QTest::addColumn<QString>("accessoryList");
    QTest::addColumn<QStringList>("rows");

    // Entries are separated by commas, and "|" adds a quantity. 300 with "|5" shows 5, while 100
    // with no quantity shows 1.
    QTest::newRow("quantities after a bar") << u"100,300|5"_s << QStringList{u"100 AAA-1 1"_s, u"300 CCC-3 5"_s};
    // Part 200 has packing unit 10 in the list, yet the row shows 1: the quantity, 1 by default,
    // is written into the packing unit field.
    QTest::newRow("the quantity replaces the packing unit") << u"200"_s << QStringList{u"200 BBB-2 1"_s};
    QTest::newRow("a customer key takes its variant") << u"C-77|3,100"_s
                                                       << QStringList{u"200 KEY-X | 7 3"_s, u"100 AAA-1 1"_s};
    QTest::newRow("a customer key with quantity 1 keeps the packing unit") << u"C-77"_s
                                                                           << QStringList{u"200 KEY-X | 7 1"_s};
    // Key C-88 maps to a type code that no row has. The expected result is empty, as when an
    // unknown part number is met.
    QTest::newRow("a key without its row falls back to the part number") << u"C-88|2"_s << QStringList{};
    // Part 999 ends the list, so 300 after it is dropped and only 100 remains.
    QTest::newRow("an unknown part number ends the list") << u"100,999,300"_s << QStringList{u"100 AAA-1 1"_s};
}

void TestAccessories::userProductRows_readTheList()
{
    QFETCH(QString, accessoryList);
    QFETCH(QStringList, rows);
    const ResultList list = fixtureList();
    // Each key pairs a customer key with a type code. The variant's type code "KEY-X | 7" contains
    // a bar, which a quantity suffix such as "C-77|3" must not split.
    const std::vector<Accessories::CustomerKey> keys{{u"C-77"_s, u"KEY-X | 7"_s}, {u"C-88"_s, u"NOT-LISTED"_s}};
    QCOMPARE(describe(Accessories::userProductRows(accessoryList, keys, list)), rows);
}

void TestAccessories::address_namesThePart()
{
    LinkBases bases;
    bases.siteBase = u"https://www.example.test/"_s;
    bases.guestUser = u"guest"_s;
    bases.linkLanguage = u"de"_s;
    // The guest user fills both xU and xP, and the part number goes in as given.
    QCOMPARE(Accessories::address(bases, u"536256"_s).toString(),
             u"https://www.example.test/cat/xqvr/xQVR.asp?xR=QVR3DatAccessoriesV1&xU=guest&xP=guest&xL=de"
             "&PartNo=536256&format=X"_s);
}

QTEST_GUILESS_MAIN(TestAccessories)
#include "tst_accessories.moc"
