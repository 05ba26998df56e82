// The shape every catalogue release must have, checked on the catalogue this
// build embeds; the rows the program names are checked on the generated one.
#include "TestSupport.h"
#include "catalogue/Catalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using Table = Catalogue::Table;

class TestCatalogueInvariants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void encodingsAndLineEnds();
    void productTables();
    void productRanges();
    void coreRanges();
    void descriptions();
    void tree();
    void variableLength();
    void discontinued();
    void programStrings();
    void smallTables();
    void generatedRows();

private:
    // t shortens table lookups, and products() leaves out the header line. isProduct requires a
    // row above 0, so the header "PARTNO_" never counts as a part number.
    const ResourceTable &t(Table table) const { return m_catalogue->table(table); }
    int products() const { return t(Table::PARTNO_).count() - 1; }
    bool isProduct(QStringView partNo) const { return t(Table::PARTNO_).indexOf(partNo) > 0; }
    // Checks that a table's lines from firstLine on are part numbers in PARTNO_ order, with none
    // repeated.
    void verifySubsequenceOfProducts(Table table, int firstLine);

    // Kept so that smallTables can build a second Catalogue from the same source.
    TableSource m_source;
    std::unique_ptr<Catalogue> m_catalogue;
};

// Loads all three stages once; every test below reads this one catalogue.
void TestCatalogueInvariants::initTestCase()
{
    m_source = embeddedCatalogue();
    m_catalogue = std::make_unique<Catalogue>(m_source);
    QVERIFY(m_catalogue->loadCreateTables());
    QVERIFY(m_catalogue->loadProgramStrings());
    QVERIFY(m_catalogue->loadActivationTables());
}

// OUTDATEDPRODUCTS must be UTF-16 LE and skips the line-end check. Every other table is either
// UTF-8 or has no mark and only ASCII bytes. The byte total must pass five million, so a nearly
// empty embedded catalogue fails.
void TestCatalogueInvariants::encodingsAndLineEnds()
{
    qint64 total = 0;
    for (const Catalogue::TableInfo &info : Catalogue::tables()) {
        const QString name = QString::fromUtf16(info.name);
        const QByteArray bytes = *m_source.read(name);
        total += bytes.size();
        const auto encoding = ResourceTable::detectEncoding(bytes);
        if (info.table == Table::OUTDATEDPRODUCTS) {
            QVERIFY2(encoding == ResourceTable::Encoding::Utf16LE, qPrintable(name));
            continue;
        }
        if (encoding == ResourceTable::Encoding::Ansi) {
            for (const char c : bytes)
                QVERIFY2(static_cast<unsigned char>(c) < 0x80, qPrintable(name + u" has no mark but is not ASCII"_s));
        } else {
            QVERIFY2(encoding == ResourceTable::Encoding::Utf8, qPrintable(name));
        }
        // Every line ends with CR LF.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n')
                QVERIFY2(i > 0 && bytes[i - 1] == '\r', qPrintable(name + u": a line ends with a lone LF"_s));
        }
    }
    QVERIFY2(total > 5'000'000, qPrintable(QString::number(total)));
}

// Part numbers must have 4 to 7 digits and rise strictly by QString comparison, which compares
// characters and not values. Each row's type must be non-empty, upper case and unique; PIC_ and
// SIG_ must be 32 upper-case hex digits; SYM_ must be empty or 8 digits; SORTTYPE_ must be a
// unique positive rank; and the tree table line r - 1 must be set.
void TestCatalogueInvariants::productTables()
{
    const ResourceTable &parts = t(Table::PARTNO_);
    QCOMPARE(parts.line(0), u"PARTNO_"_s);
    QVERIFY(products() > 1000);
    const QRegularExpression partNumber(u"^[0-9]{4,7}$"_s);
    QSet<QString> seen;
    for (int r = 1; r < parts.count(); ++r) {
        const QString partNo = parts.line(r);
        QVERIFY2(partNumber.match(partNo).hasMatch(), qPrintable(partNo));
        QVERIFY2(!seen.contains(partNo), qPrintable(partNo));
        seen.insert(partNo);
        if (r > 1)
            QVERIFY2(parts.line(r - 1) < partNo, qPrintable(partNo));
    }

    const std::pair<Table, QString> headed[] = {
        {Table::TYPE_, u"TYPE_"_s}, {Table::PACKINGUNIT_, u"PACKINGUNIT_"_s}, {Table::SORTTYPE_, u"SORTTYPE_"_s},
        {Table::BTN_, u"BTN_"_s}, {Table::PIC_, u"PIC_"_s}, {Table::SIG_, u"SIG_"_s}, {Table::SYM_, u"SYM_"_s},
        {Table::XYNO_, u"XYNO_"_s}, {Table::HASACC_, u"HASACC_"_s},
    };
    for (const auto &[table, header] : headed) {
        QCOMPARE(t(table).count(), parts.count());
        QCOMPARE(t(table).line(0), header);
    }
    for (const Table tree : {Table::TreeNode1, Table::TreeNode2, Table::TreeNode3, Table::TreeNode4, Table::TreeNode5})
        QCOMPARE(t(tree).count(), products());

    const QRegularExpression hex32(u"^[0-9A-F]{32}$"_s), symbol(u"^([0-9]{8})?$"_s), decimal(u"^[0-9]+$"_s);
    QSet<int> ranks;
    QSet<QString> types;
    for (int r = 1; r < parts.count(); ++r) {
        const QString type = t(Table::TYPE_).line(r);
        QVERIFY2(!type.isEmpty() && type == type.toUpper(), qPrintable(type));
        QVERIFY2(!types.contains(type), qPrintable(type));
        types.insert(type);
        QVERIFY(hex32.match(t(Table::PIC_).lineView(r)).hasMatch());
        QVERIFY(hex32.match(t(Table::SIG_).lineView(r)).hasMatch());
        QVERIFY(symbol.match(t(Table::SYM_).lineView(r)).hasMatch());
        QVERIFY(decimal.match(t(Table::PACKINGUNIT_).lineView(r)).hasMatch());
        bool ok = false;
        const int rank = t(Table::SORTTYPE_).line(r).toInt(&ok);
        QVERIFY(ok && rank > 0 && !ranks.contains(rank));
        ranks.insert(rank);
        QVERIFY(!t(Table::TreeNode1).line(r - 1).isEmpty());
    }
}

void TestCatalogueInvariants::verifySubsequenceOfProducts(Table table, int firstLine)
{
    const ResourceTable &list = t(table);
    // previous starts at 0, so a header line gives row 0 and fails. A number missing from PARTNO_
    // gives -1 and fails too.
    int previous = 0;
    for (int i = firstLine; i < list.count(); ++i) {
        const int row = t(Table::PARTNO_).indexOf(list.lineView(i));
        QVERIFY2(row > previous, qPrintable(list.line(i)));
        previous = row;
    }
}

// Each range keeps the header, lists products in catalogue order, shares the last product and is
// strictly smaller than the full table. At least one product must be in neither range.
void TestCatalogueInvariants::productRanges()
{
    const ResourceTable &parts = t(Table::PARTNO_);
    for (const Table range : {Table::PARTNO_EU, Table::PARTNO_US}) {
        QCOMPARE(t(range).line(0), u"PARTNO_"_s);
        verifySubsequenceOfProducts(range, 1);
        QCOMPARE(t(range).line(t(range).count() - 1), parts.line(parts.count() - 1));
        QVERIFY(t(range).count() < parts.count());
    }
    int inNeither = 0;
    for (int r = 1; r < parts.count(); ++r)
        inNeither += !t(Table::PARTNO_EU).contains(parts.lineView(r)) && !t(Table::PARTNO_US).contains(parts.lineView(r));
    QVERIFY(inNeither > 0);
}

// Eight regional lists: only NAM and SAM start with the "MATNR" header, and every other line must
// be a product. All eight counts must differ, so no two lists can be copies.
void TestCatalogueInvariants::coreRanges()
{
    QSet<int> sizes;
    for (const Table region : {Table::LFP_EMEA, Table::LFP_NAM, Table::LFP_GCN, Table::LFP_DACH, Table::LFP_NAS,
                               Table::LFP_SEA, Table::LFP_IN, Table::LFP_SAM}) {
        const bool headed = region == Table::LFP_NAM || region == Table::LFP_SAM;
        QVERIFY(t(region).count() > 1);
        QCOMPARE(t(region).line(0) == u"MATNR", headed);
        for (int i = headed ? 1 : 0; i < t(region).count(); ++i)
            QVERIFY2(isProduct(t(region).lineView(i)), qPrintable(t(region).line(i)));
        sizes.insert(t(region).count());
    }
    QCOMPARE(sizes.size(), 8);
}

// BNN_ID holds 953 four-digit numbers in ascending order. ProductStrings holds 25 blocks of 953
// lines with none empty. Strings_ET and Strings_CA each add two empty lines after their 953.
// Between 1 and 99 products, header skipped, have an XYNO_ number with no description.
void TestCatalogueInvariants::descriptions()
{
    const ResourceTable &numbers = t(Table::BNN_ID);
    QCOMPARE(numbers.count(), 953);
    const QRegularExpression fourDigits(u"^[0-9]{4}$"_s);
    for (int d = 0; d < numbers.count(); ++d) {
        QVERIFY(fourDigits.match(numbers.lineView(d)).hasMatch());
        if (d > 0)
            QVERIFY(numbers.line(d - 1) < numbers.line(d));
    }
    QCOMPARE(t(Table::ProductStrings).count(), 25 * 953);
    for (int i = 0; i < t(Table::ProductStrings).count(); ++i)
        QVERIFY2(!t(Table::ProductStrings).lineView(i).isEmpty(), qPrintable(QString::number(i)));
    for (const Table extra : {Table::Strings_ET, Table::Strings_CA}) {
        QCOMPARE(t(extra).count(), 953 + 2);
        QVERIFY(t(extra).line(953).isEmpty() && t(extra).line(954).isEmpty());
    }
    int missing = 0;
    for (int r = 1; r < t(Table::XYNO_).count(); ++r)
        missing += numbers.indexOf(t(Table::XYNO_).lineView(r)) < 0;
    QVERIFY2(missing > 0 && missing < 100, qPrintable(QString::number(missing)));
}

// Each TREENODES_ line is "number;parent;flag"; numbers are unique and run from 0 to 2520, and the
// flag is "X" or a space.
void TestCatalogueInvariants::tree()
{
    const ResourceTable &nodes = t(Table::TREENODES_);
    QCOMPARE(nodes.count(), 2340);
    QCOMPARE(t(Table::NodeNames).count(), nodes.count() * 28);

    QHash<int, int> rowOf;
    QSet<int> parents;
    std::vector<int> path; // node numbers from the top to the previous node
    int depth = 0;
    for (int row = 0; row < nodes.count(); ++row) {
        const QStringList fields = nodes.line(row).split(u';');
        QCOMPARE(fields.size(), 3);
        const int number = fields[0].toInt();
        const int parent = fields[1].toInt();
        QVERIFY(number >= 0 && number <= 2520 && !rowOf.contains(number));
        QVERIFY(fields[2] == u"X" || fields[2] == u" ");
        // Depth first: the parent is on the path to the previous node.
        if (row > 0 && parent == 0) {
            path.clear();
        } else if (row > 0) {
            const auto at = std::find(path.begin(), path.end(), parent);
            QVERIFY2(at != path.end(), qPrintable(nodes.line(row)));
            path.erase(at + 1, path.end());
        }
        path.push_back(number);
        depth = std::max(depth, int(path.size()));
        if (row > 0)
            parents.insert(parent);
        rowOf.insert(number, row);
    }
    // The deepest path must have at least four levels.
    QVERIFY(depth >= 4);
    QCOMPARE(nodes.line(0), u"0;0; "_s);
    // parents also holds 0, because top-level nodes name it, so node 0 is left out of hasChildren.
    // A node flagged "X" must have children and one with children must be flagged. Names 0 to 26
    // must be set for each node; name 27 is set only for the first node.
    for (int row = 0; row < nodes.count(); ++row) {
        const QStringList fields = nodes.line(row).split(u';');
        const bool hasChildren = parents.contains(fields[0].toInt()) && fields[0] != u"0";
        QCOMPARE(fields[2] == u"X", hasChildren);
        for (int column = 0; column < 27; ++column)
            QVERIFY(!t(Table::NodeNames).lineView(row * 28 + column).isEmpty());
        QCOMPARE(t(Table::NodeNames).lineView(row * 28 + 27).isEmpty(), row != 0);
    }

    // Products hang on leaves only.
    for (const Table column : {Table::TreeNode1, Table::TreeNode2, Table::TreeNode3, Table::TreeNode4, Table::TreeNode5}) {
        for (int i = 0; i < t(column).count(); ++i) {
            if (t(column).lineView(i).isEmpty())
                continue;
            const int node = t(column).line(i).toInt();
            QVERIFY2(rowOf.contains(node) && !parents.contains(node), qPrintable(t(column).line(i)));
        }
    }
}

// Entry 0 is the header ("PARTNO_", "UNITID_"), and each later entry belongs to a product whose
// BTN_ is "X". The entries match those products in number. Bounds are decimals with minimum no
// greater than maximum, and the unit is mm, m or ".
void TestCatalogueInvariants::variableLength()
{
    const TXLengthInfoList &list = m_catalogue->lengthInfo();
    QVERIFY(list.size() > 1);
    QCOMPARE(list.front().partNo, u"PARTNO_"_s);
    QCOMPARE(list.front().unit, u"UNITID_"_s);
    const QRegularExpression number(u"^[0-9]+(\\.[0-9]+)?$"_s);
    int variableProducts = 0;
    for (int r = 1; r < t(Table::BTN_).count(); ++r)
        variableProducts += t(Table::BTN_).lineView(r) == u"X";
    QCOMPARE(int(list.size()) - 1, variableProducts);
    for (size_t i = 1; i < list.size(); ++i) {
        const TXLengthInfo &info = list[i];
        const int row = t(Table::PARTNO_).indexOf(info.partNo);
        QVERIFY2(row > 0 && t(Table::BTN_).lineView(row) == u"X", qPrintable(info.partNo));
        QVERIFY2(number.match(info.minimum).hasMatch() && number.match(info.maximum).hasMatch(), qPrintable(info.partNo));
        QVERIFY(info.minimum.toDouble() <= info.maximum.toDouble());
        QVERIFY2(info.unit == u"mm" || info.unit == u"m" || info.unit == u"\"", qPrintable(info.unit));
    }
}

// The list must hold 100 to 999 lines of three fields, and none may name a current product. The
// third field is looked up among the lines of block 3 of ProductStrings. Over half must match
// exactly one description, some several and some none.
void TestCatalogueInvariants::discontinued()
{
    const ResourceTable &outdated = t(Table::OUTDATEDPRODUCTS);
    QVERIFY(outdated.count() >= 100 && outdated.count() < 1000);
    const ResourceTable &strings = t(Table::ProductStrings);
    const int block = strings.count() / 25;
    QHash<QString, int> english;
    for (int d = 0; d < block; ++d)
        english[strings.line(3 * block + d)] += 1;
    int once = 0, twice = 0, none = 0;
    for (int i = 0; i < outdated.count(); ++i) {
        const QStringList fields = outdated.line(i).split(u';');
        QCOMPARE(fields.size(), 3);
        QVERIFY(!isProduct(fields[0]));
        const int matches = english.value(fields[2]);
        once += matches == 1;
        twice += matches >= 2;
        none += matches == 0;
    }
    QVERIFY2(once > outdated.count() / 2 && twice > 0 && none > 0,
             qPrintable(u"%1 %2 %3"_s.arg(once).arg(twice).arg(none)));
}

void TestCatalogueInvariants::programStrings()
{
    const ResourceTable &strings = t(Table::ProgramStrings);
    QCOMPARE(strings.count(), 65 * 245);
    QFile rows(TestSupport::dataPath(u"../../tools/catalogue-gen/language-rows.tsv"_s));
    QVERIFY(rows.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(rows.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 66);
    for (int row = 0; row < 65; ++row) {
        const QStringList fields = lines[row + 1].split(u'\t');
        const int base = row * 245;
        QCOMPARE(strings.line(base), fields[1]);
        QVERIFY(strings.line(base + 1).startsWith(u"==="));
        for (int k = 2; k <= 7; ++k)
            QCOMPARE(strings.line(base + k), fields[k]);
        for (int k = 8; k < 245; ++k)
            QVERIFY2(!strings.lineView(base + k).isEmpty(), qPrintable(u"row %1 line %2"_s.arg(row).arg(k)));
    }
}

// Each of the eight lists must be non-empty, and every line a product. The message names the table
// and the line that fails.
void TestCatalogueInvariants::smallTables()
{
    for (const Table list : {Table::ZweiZeiligerIDCode, Table::RelDataSheet, Table::KMAT_KOREA, Table::PartNo_Appvale,
                             Table::PARTNO_NPC, Table::OUTDATED_CAD, Table::PartNoDrillTemplate, Table::PartNoIDCodeTool}) {
        QVERIFY(t(list).count() > 0);
        for (int i = 0; i < t(list).count(); ++i)
            QVERIFY2(isProduct(t(list).lineView(i)), qPrintable(QString::fromUtf16(Catalogue::info(list).name) + u' ' + t(list).line(i)));
    }
    const QRegularExpression twoCharacters(u"^[0-9A-Z]{2}$"_s);
    for (int i = 0; i < t(Table::LBStartIDCode).count(); ++i)
        QVERIFY(twoCharacters.match(t(Table::LBStartIDCode).lineView(i)).hasMatch());

    // Read before it is freed at the end of start-up.
    Catalogue fresh(m_source);
    QVERIFY(fresh.loadActivationTables());
    const ResourceTable &users = fresh.table(Table::PRICEUSERS);
    QVERIFY(users.count() > 100);
    for (int i = 0; i < users.count(); ++i)
        QVERIFY(!users.lineView(i).isEmpty() && users.line(i) == users.line(i).toUpper());
}

// Skipped unless ZELQUIST_GENERATED_CATALOGUE is defined. The counts fit together: 1256 length
// entries are the header plus the 1255 products of kind "X" checked below.
void TestCatalogueInvariants::generatedRows()
{
#ifndef ZELQUIST_GENERATED_CATALOGUE
    QSKIP("the rows below belong to the generated catalogue");
#endif
    QCOMPARE(products(), 36144);
    QCOMPARE(int(m_catalogue->lengthInfo().size()), 1256);
    QCOMPARE(t(Table::TREENODES_).count(), 2340);
    QCOMPARE(t(Table::NodeNames).line(0), u"продукти 2026.12"_s);
    QCOMPARE(t(Table::NodeNames).line(27), u"2026.12"_s);

    const auto row = [this](const char16_t *partNo) { return t(Table::PARTNO_).indexOf(QStringView(partNo)); };
    const auto kind = [&](const char16_t *partNo) { return t(Table::BTN_).line(row(partNo)); };
    QCOMPARE(t(Table::TYPE_).line(row(u"8100554")), u"KGTZ-GF-10-10-P-A"_s);
    QCOMPARE(kind(u"564212"), u"F"_s);
    QVERIFY(t(Table::KMAT_KOREA).contains(u"564212"));
    for (const char16_t *partNo : {u"8100554", u"564212", u"536256", u"197330", u"547965", u"8024299", u"8073655",
                                   u"8102172", u"8108611"}) {
        // row gives -1 for an absent number, so this catches a missing product before its ranges
        // are checked.
        QVERIFY2(row(partNo) > 0, qPrintable(QString::fromUtf16(partNo)));
        // In every product range, so that the default product shows everywhere.
        QVERIFY(t(Table::PARTNO_EU).contains(QStringView(partNo)) && t(Table::PARTNO_US).contains(QStringView(partNo)));
    }
    QCOMPARE(kind(u"8024299"), u"HQZ"_s);
    QVERIFY(t(Table::TYPE_).line(row(u"8073655")).startsWith(u"KVZA"));

    QHash<QString, int> kinds, packing;
    int krnu10 = 0, lkbm = 0, vtral = 0, fourSpaces = 0, oneSpace = 0, ellipsis = 0, inch = 0, comma = 0, point = 0;
    bool klbc = false, kcngf = false;
    // Counts kinds, packing units and type spellings with spaces, ellipses, inch marks, slashes,
    // commas and points, so a generator that drops any of these spellings fails.
    for (int r = 1; r < t(Table::TYPE_).count(); ++r) {
        const QString type = t(Table::TYPE_).line(r);
        kinds[t(Table::BTN_).line(r)] += 1;
        packing[t(Table::PACKINGUNIT_).line(r)] += 1;
        krnu10 += type.startsWith(u"KRNU-10-");
        lkbm += type.startsWith(u"LKBM");
        vtral += type.startsWith(u"VTRAL");
        fourSpaces += type.contains(u"-    -");
        oneSpace += type.contains(u"- -");
        ellipsis += type.contains(u"-…-");
        inch += type.contains(u'"') || type.contains(u'/');
        comma += type.contains(u',');
        point += type.contains(u'.');
        klbc |= type == u"KLBC-32-50-PQVA-N3";
        kcngf |= type == u"KCNGF-3/4\"-    -";
    }
    QVERIFY(klbc && kcngf);
    QVERIFY(krnu10 > 1 && lkbm > 0 && vtral > 0 && fourSpaces > 0 && oneSpace > 0 && ellipsis > 0);
    QVERIFY(inch > 0 && comma > 0 && point > 0);
    QCOMPARE(kinds.value(u"X"_s), 1255);
    for (const QString &letter : {u"F"_s, u"L"_s, u"R"_s, u"HQZ"_s, u"WPX"_s})
        QVERIFY2(kinds.value(letter) > 0, qPrintable(letter));
    for (const QString &unit : {u"1"_s, u"10"_s, u"50"_s, u"100"_s})
        QVERIFY2(packing.value(unit) > 0, qPrintable(unit));
    // More than half of all products must have a packing unit of 1.
    QVERIFY(packing.value(u"1"_s) > products() / 2);

    // The sort rank orders type codes naturally: digit runs by value.
    const int a = t(Table::TYPE_).indexOf(u"KGTZ-GF-10-5-P-A");
    const int b = t(Table::TYPE_).indexOf(u"KGTZ-GF-10-10-P-A");
    // Compared as text, "10-10" would sort before "10-5", so a lower rank for 10-5 shows ordering
    // by value. The check is skipped when that type is absent.
    if (a > 0)
        QVERIFY(t(Table::SORTTYPE_).line(a).toInt() < t(Table::SORTTYPE_).line(b).toInt());

    // English (GB) lower-case, English (US) capitalised.
    const int block = t(Table::ProductStrings).count() / 25;
    QCOMPARE(t(Table::ProductStrings).line(3 * block), t(Table::ProductStrings).line(3 * block).toLower());
    QVERIFY(t(Table::ProductStrings).line(4 * block).at(0).isUpper());
}

QTEST_GUILESS_MAIN(TestCatalogueInvariants)
#include "tst_catalogueinvariants.moc"
