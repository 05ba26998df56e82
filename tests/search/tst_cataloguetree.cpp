/*
 * Tests the catalogue tree, the rows each tree node shows, and the filters that narrow those rows,
 * using Qt Test. initTestCase loads two catalogues once: the plain fixture and a variant with a
 * deeper outline. Each test builds a CatalogueTree from one of them plus Extras, builds a
 * ResultList with buildProductList, and then asks the tree for rows through a RowFilter made from
 * a FilterState. Other tests check, without a tree, how AdditionalTreeNodes reads outlines and
 * files parts, how FilterPattern matches wildcards, and how ProductFilters reads and loads list
 * files. The helpers in the anonymous namespace turn row ids into part-number lists so that whole
 * results can be compared in one QCOMPARE.
 */
#include "TestSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"
#include "search/ProductListBuilder.h"
#include "search/ResultList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

// Registers FilterState with the meta-type system so that rowFilter_data can use it as a column
// type and rowFilter can QFETCH it.
Q_DECLARE_METATYPE(FilterState)

namespace {

using KeyTest = std::function<bool(const ProductRecord &)>;

// Part numbers in build order (PARTNO_ row order of the fixture), by which
// TreeNode1/TreeNode2 put them on the leaves:
//   1234 1210 | 152600 1110 | 197330 1110 | 536256 1120 | 547965 1210
//   559311 1120 | 564212 1110 | 8024299 1120 | 8100554 1110 + 1120 | 8102172 1110

struct LoadedCatalogue
{
    // Owns the loaded catalogue and is filled before texts in load().
    std::unique_ptr<Catalogue> catalogue;
    // Constructed from the catalogue once all its tables have loaded. It is declared after
    // catalogue, so it is destroyed first.
    std::unique_ptr<ProductTexts> texts;
};

// Loads the create tables, the program strings and the activation tables, in that order. The &&
// stops at the first step that fails, and qFatal then ends the whole run with the catalogue's
// error string, so no test ever sees a half-loaded catalogue.
LoadedCatalogue load(TableSource source)
{
    LoadedCatalogue loaded;
    loaded.catalogue = std::make_unique<Catalogue>(std::move(source));
    const bool ok = loaded.catalogue->loadCreateTables() && loaded.catalogue->loadProgramStrings() &&
                    loaded.catalogue->loadActivationTables();
    if (!ok)
        qFatal("fixture catalogue: %s", qPrintable(loaded.catalogue->errorString()));
    loaded.texts = std::make_unique<ProductTexts>(*loaded.catalogue);
    return loaded;
}

// Joins the lines with CRLF and also ends the last line with CRLF. For example, {"a", "b"} gives
// "a\r\nb\r\n". An empty list gives just "\r\n".
QByteArray crlf(const QStringList &lines)
{
    return (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

// The fixture with a deeper group: 1000 > 1100 > 1110 > 1111, products on the
// groups 1100 and 1200 themselves, and 1310 whose parent 1300 does not exist.
TableSource deepSource()
{
    // One outline line in the "number;parent;flag" form of TREENODES_, with the caption that
    // NodeNames gives the node.
    struct Node
    {
        const char *line;
        const char *caption;
    };
    // The third field is X on 1000, 1100, 1110 and 1200, and each of these has a child line in
    // this table. build_missingParentAndDiscontinued checks hasChildren for 1110 and 1111.
    const Node nodes[] = {
        {"0;0; ", "products"},
        {"1000;0;X", "cylinders"},
        {"1100;1000;X", "round cylinders"},
        {"1110;1100;X", "mini cylinders"},
        {"1111;1110; ", "short minis"},
        {"1120;1100; ", "compact cylinders"},
        {"1200;0;X", "fittings"},
        {"1210;1200; ", "push-in fittings"},
        {"1310;1300; ", "orphans"},
    };
    // Filled in the same node order as nodes, so line k of TREENODES_ and block k of NodeNames
    // describe the same node.
    QStringList treeNodes;
    QStringList names;
    for (const Node &node : nodes) {
        treeNodes << QString::fromLatin1(node.line);
        // Each node gets 28 caption lines, one per column, each tagged "[column]". The tag later
        // shows which column the tree took: build gives "[3] ..." and recaption with 0 gives "[0]
        // ...".
        for (int column = 0; column < 28; ++column)
            names << u"[%1] %2"_s.arg(column).arg(QString::fromLatin1(node.caption));
    }
    // Starts from the fixture so that every other table stays the same.
    TableSource source = TestSupport::fixtureCatalogue();
    // addBytes replaces the fixture's table of the same name.
    source.addBytes(u"TREENODES_"_s, crlf(treeNodes));
    // Replaces the fixture's captions with the 28-column blocks built above.
    source.addBytes(u"NodeNames"_s, crlf(names));
    // One node per product in build order: 1234→1210, 152600→1111, 197330→1110, 536256→1120,
    // 547965→1210, 559311→1100, 564212→1111, 8024299→1120, 8100554→1110, 8102172→1200. This puts
    // products on the groups 1100 and 1200 themselves and leaves nothing under the orphan 1310.
    source.addBytes(u"TreeNode1"_s, crlf({u"1210"_s, u"1111"_s, u"1110"_s, u"1120"_s, u"1210"_s, u"1100"_s,
                                          u"1111"_s, u"1120"_s, u"1110"_s, u"1200"_s}));
    return source;
}

// Fills a fresh ResultList for the given options. Every test gets its own list, so visibility
// changes never leak between tests.
ResultList buildList(const LoadedCatalogue &loaded, ProductListOptions options)
{
    ResultList list;
    buildProductList(*loaded.catalogue, *loaded.texts, options, list);
    return list;
}

// Options for the worldwide range. The region index selects the core range: the core-range tests
// use 3 for DACH, 0 for EMEA and 1 for North America.
ProductListOptions worldwide(int region = 0)
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    options.regionIndex = region;
    return options;
}

// Maps row ids to part numbers and keeps their order, so a comparison also checks the order in
// which rowsOf returns rows.
QStringList partsOf(const ResultList &list, const std::vector<int> &rows)
{
    QStringList parts;
    for (const int id : rows)
        parts << list.record(id).partNo;
    return parts;
}

// Returns the one-line list "no node N" when find fails. A failed comparison then names the
// missing node instead of passing index -1 into rowsOf. The customer-key test goes both into the
// RowFilter and, as a separate argument, into rowsOf.
QStringList rowsOfNode(const CatalogueTree &tree, qint32 number, const ResultList &list,
                       const FilterState &state = {}, const KeyTest &customerKey = {})
{
    const int index = tree.find(number);
    if (index < 0)
        return {u"no node %1"_s.arg(number)};
    return partsOf(list, tree.rowsOf(index, list, RowFilter(state, customerKey), customerKey));
}

// "number:depth:caption" of every shown node, in display order.
QStringList shownNodes(const CatalogueTree &tree)
{
    // Lists nodes in the order displayOrder gives, which is how the tests see both what the tree
    // hides and how deep each node sits.
    QStringList shown;
    for (const int index : tree.displayOrder())
        shown << u"%1:%2:%3"_s.arg(tree.node(index).data.number)
                     .arg(tree.depth(index))
                     .arg(tree.node(index).data.caption);
    return shown;
}

// True only if the file opened and every byte was written. The QFile closes when it goes out of
// scope, before the caller reads the folder.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Shared by additionalNodes_readAndShownInTheTree and recaption_onlyCatalogueAndDiscontinued. "My
// groups" becomes the top caption, the five outline lines become 8001 to 8005, and "no outline
// here" becomes the ERROR node 8006. The [1.1], [1.2] and [2.1] sections file one part each under
// Round, Compact and Push-in.
const QByteArray kAdditionalNodes = "[Settings]\r\nColor=clRed\r\n"
                                    "[TreeNodes]\r\nMy groups\r\n1=Cylinders\r\n1.1=Round\r\n1.2=Compact\r\n"
                                    "2=Fittings\r\n2.1=Push-in\r\nno outline here\r\n"
                                    "[1.1]\r\n152600\r\n[1.2]\r\n536256\r\n[2.1]\r\n1234\r\n";

// A record with only a part number, so assignTo can be checked on catalogue-node slots that start
// out empty.
ProductRecord record(const QString &partNo)
{
    ProductRecord r;
    r.partNo = partNo;
    return r;
}

} // namespace

// Test class. Data-driven slots come in _data/test pairs, and the two loaded catalogues are kept
// as members so that each test can build its own tree and list from them.
class TestCatalogueTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void outline_parentsAndChildren_data();
    void outline_parentsAndChildren();
    void outline_partsLandOnTheFirstRow();
    void additionalNodes_readAndShownInTheTree();

    void click_showsTheProductsBelowTheNode_data();
    void click_showsTheProductsBelowTheNode();
    void click_coreRangeWithinTheNode_data();
    void click_coreRangeWithinTheNode();
    void click_productsNode_allRowsOrThosePassing();
    void click_specialNodes();
    void build_missingParentAndDiscontinued();
    void recaption_onlyCatalogueAndDiscontinued();

    void pattern_data();
    void pattern();
    void filterFile_read_data();
    void filterFile_read();
    void filterLists_loadFromFolderAndTable();
    void rowFilter_data();
    void rowFilter();
    void rowFilter_textsFoldCaseAlike_data();
    void rowFilter_textsFoldCaseAlike();

private:
    // The fixture catalogue with its texts. It is loaded once in initTestCase and shared by every
    // test, which only reads from it.
    LoadedCatalogue m_fixture;
    // The deeper outline from deepSource, loaded and shared in the same way as the fixture.
    LoadedCatalogue m_deep;
};

// Runs once before all tests. A failed load ends the run in load(), so the members are always
// complete when any test slot runs.
void TestCatalogueTree::initTestCase()
{
    m_fixture = load(TestSupport::fixtureCatalogue());
    m_deep = load(deepSource());
}

// Each row lists outline lines and, for each resulting node 8001, 8002 and so on, its expected
// parent, child flag and caption. A parent of 8000 means the top node.
void TestCatalogueTree::outline_parentsAndChildren_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("parents"); // of nodes 8001, 8002, ...
    QTest::addColumn<QList<bool>>("hasChildren");
    QTest::addColumn<QStringList>("captions");

    // In this row, E's parent is 8004 because D, the fourth line, became 8004.
    QTest::newRow("two groups") << QStringList{u"1=A"_s, u"1.1=B"_s, u"1.2=C"_s, u"2=D"_s, u"2.1=E"_s}
                                << QList<int>{8000, 8001, 8001, 8000, 8004}
                                << QList<bool>{true, false, false, true, false}
                                << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s};
    // 2.1.1 hangs under 2.1, not under 1.1, the last line that had three parts.
    QTest::newRow("third level follows its branch")
        << QStringList{u"1=A"_s, u"1.1=B"_s, u"1.1.1=C"_s, u"2=D"_s, u"2.1=E"_s, u"2.1.1=F"_s}
        << QList<int>{8000, 8001, 8002, 8000, 8004, 8005} << QList<bool>{true, true, false, true, true, false}
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s};
    // A line that cannot be read keeps its number and does not break the branch around it.
    QTest::newRow("unreadable lines")
        << QStringList{u"1=A"_s,    u"1.1=B"_s, u"no equals sign"_s, u"1.x=C"_s,
                       u"1..2=D"_s, u"=E"_s,    u"1.2=F"_s}
        << QList<int>{8000, 8001, 8000, 8000, 8000, 8000, 8001}
        << QList<bool>{true, false, false, false, false, false, false}
        << QStringList{u"A"_s, u"B"_s, u"ERROR"_s, u"ERROR"_s, u"ERROR"_s, u"ERROR"_s, u"F"_s};
    // The seventh line has seven parts. It becomes ERROR under the top node, and F, with six
    // parts, is left without children.
    QTest::newRow("six parts at most")
        << QStringList{u"1=A"_s,         u"1.1=B"_s,         u"1.1.1=C"_s,        u"1.1.1.1=D"_s,
                       u"1.1.1.1.1=E"_s, u"1.1.1.1.1.1=F"_s, u"1.1.1.1.1.1.1=G"_s}
        << QList<int>{8000, 8001, 8002, 8003, 8004, 8005, 8000}
        << QList<bool>{true, true, true, true, true, false, false}
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"ERROR"_s};
}

// Parses the lines behind a "[TreeNodes]" header and the caption "Top", then checks every entry
// against the row's columns.
void TestCatalogueTree::outline_parentsAndChildren()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, parents);
    QFETCH(QList<bool>, hasChildren);
    QFETCH(QStringList, captions);

    // The line after the section header is taken as the top caption, not as an outline entry,
    // which is why entry count and line count match.
    const AdditionalTreeNodes nodes =
        AdditionalTreeNodes::parse(crlf(QStringList{u"[TreeNodes]"_s, u"Top"_s} + lines));
    QCOMPARE(nodes.topCaption, u"Top"_s);
    QCOMPARE(int(nodes.entries.size()), int(parents.size()));
    for (size_t i = 0; i < nodes.entries.size(); ++i) {
        const AdditionalTreeNodes::Entry &entry = nodes.entries[i];
        // Labels failures with the 1-based outline line they came from.
        const QByteArray where = "line " + QByteArray::number(qsizetype(i + 1));
        // Numbers come from the line position: line i gets kTop + 1 + i, so an unreadable line
        // still uses up its number.
        QVERIFY2(entry.data.number == AdditionalTreeNodes::kTop + 1 + qint32(i), where.constData());
        QVERIFY2(entry.parent == parents[qsizetype(i)],
                 (where + " parent " + QByteArray::number(entry.parent)).constData());
        QVERIFY2(entry.data.hasChildren == hasChildren[qsizetype(i)], where.constData());
        QCOMPARE(entry.data.caption, captions[qsizetype(i)]);
        // The error flag must be set exactly where the caption is ERROR.
        QCOMPARE(entry.error, captions[qsizetype(i)] == u"ERROR");
    }
}

void TestCatalogueTree::outline_partsLandOnTheFirstRow()
{
    // Part P1 is filed under both [1] and [1.1]. Lines are trimmed, and a part that no row carries
    // is still kept in the entry.
    const AdditionalTreeNodes nodes = AdditionalTreeNodes::parse("[TreeNodes]\r\nTop\r\n1=A\r\n1.1=B\r\n"
                                                                 "[1]\r\nP1\r\n  P2  \r\nUNKNOWN\r\n"
                                                                 "[1.1]\r\nP1\r\n");
    QCOMPARE(nodes.entries.at(0).partNumbers, (QStringList{u"P1"_s, u"P2"_s, u"UNKNOWN"_s}));

    ResultList list;
    list.append(record(u"P1"_s));
    ProductRecord full = record(u"P2"_s);
    // Gives this row a catalogue node in slot 0 and fills slots 5 to 8 with 8105 to 8108, so only
    // slot 9 is left for an additional node.
    full.catalogueNodes[0] = 1110;
    for (size_t slot = 5; slot <= 8; ++slot)
        full.catalogueNodes[slot] = qint16(8100 + slot);
    list.append(full);
    list.append(record(u"P1"_s)); // a later row of the same part number stays as it is
    // Fills the catalogueNodes slots of the rows whose part numbers the outline names.
    nodes.assignTo(list);

    // P1 takes the first free slot from 5 on, once per node.
    const std::array<qint16, 10> &first = list.record(0).catalogueNodes;
    // P1 gets 8001 for [1] in slot 5 and 8002 for [1.1] in slot 6, and the slots after that stay
    // zero.
    QCOMPARE(first[5], qint16(8001));
    QCOMPARE(first[6], qint16(8002));
    QCOMPARE(first[7], qint16(0));
    QCOMPARE(first[9], qint16(0));
    // The second P1 row is left untouched, so only the first row per part number is assigned.
    QCOMPARE(list.record(2).catalogueNodes, (std::array<qint16, 10>{}));
    // Slots 5 ... 8 taken: slot 9; the catalogue's own slot stays.
    const std::array<qint16, 10> &second = list.record(1).catalogueNodes;
    QCOMPARE(second[0], qint16(1110));
    QCOMPARE(second[8], qint16(8108));
    QCOMPARE(second[9], qint16(8001));
}

void TestCatalogueTree::additionalNodes_readAndShownInTheTree()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // With no AdditionalTreeNodes.txt in the folder, read returns an empty optional.
    QVERIFY(!AdditionalTreeNodes::read(folder.path()));
    QVERIFY(writeFile(folder.filePath(u"AdditionalTreeNodes.txt"_s), kAdditionalNodes));
    const std::optional<AdditionalTreeNodes> additional = AdditionalTreeNodes::read(folder.path());
    QVERIFY(additional);
    // The Color=clRed setting from the file's [Settings] section.
    QCOMPARE(additional->colour, QColor(Qt::red));

    CatalogueTree::Extras extras;
    // The tree is given a pointer into the optional. That optional lives until the end of this
    // test, which is longer than the tree.
    extras.additional = &*additional;
    extras.customerKeys = u"Keys"_s;
    extras.filterLists[0] = u"List one"_s;
    extras.filterLists[2] = u"List three"_s;
    extras.discontinuedCaption = u"Discontinued"_s;
    extras.userGroups[0] = u"Mine"_s;
    extras.userGroups[2] = u"Theirs"_s; // group 2 (index 1) has no description: left out
    // The expected display shows the catalogue nodes first, then the additional outline under
    // 8000, then the special nodes. Customer keys take 8500, filter list index k takes 8501 + k,
    // and user group index k takes 9000 + k. The discontinued node is left out because
    // discontinuedShown is not set.
    const CatalogueTree tree = CatalogueTree::build(*m_fixture.catalogue, extras);
    QCOMPARE(shownNodes(tree), (QStringList{
                                   u"0:0:products"_s,
                                   u"1000:0:cylinders"_s,
                                   u"1110:1:compact cylinders"_s,
                                   u"1120:1:round cylinders"_s,
                                   u"1200:0:fittings"_s,
                                   u"1210:1:push-in fittings"_s,
                                   u"8000:0:My groups"_s,
                                   u"8001:1:Cylinders"_s,
                                   u"8002:2:Round"_s,
                                   u"8003:2:Compact"_s,
                                   u"8004:1:Fittings"_s,
                                   u"8005:2:Push-in"_s,
                                   u"8006:1:ERROR"_s,
                                   u"8500:0:Keys"_s,
                                   u"8501:0:List one"_s,
                                   u"8503:0:List three"_s,
                                   u"9000:0:Mine"_s,
                                   u"9002:0:Theirs"_s,
                               }));

    // The additional groups show what their sections filed under them.
    ResultList list = buildList(m_fixture, worldwide());
    additional->assignTo(list);
    QCOMPARE(rowsOfNode(tree, 8002, list), QStringList{u"152600"_s});
    QCOMPARE(rowsOfNode(tree, 8001, list), (QStringList{u"152600"_s, u"536256"_s}));
    // The top node 8000 collects the parts of all its descendants, in row order.
    QCOMPARE(rowsOfNode(tree, 8000, list), (QStringList{u"1234"_s, u"152600"_s, u"536256"_s}));
    // The ERROR node has no section, so it shows no rows.
    QCOMPARE(rowsOfNode(tree, 8006, list), QStringList{});
}

void TestCatalogueTree::click_showsTheProductsBelowTheNode_data()
{
    // When deep is set, the row uses the deep catalogue; otherwise it uses the fixture.
    QTest::addColumn<bool>("deep");
    QTest::addColumn<int>("node");
    QTest::addColumn<QStringList>("parts"); // in build order

    // 8100554 lies on 1110 (TreeNode1) and 1120 (TreeNode2).
    QTest::newRow("leaf 1110") << false << 1110
                               << QStringList{u"152600"_s, u"197330"_s, u"564212"_s, u"8100554"_s,
                                              u"8102172"_s};
    QTest::newRow("leaf 1120") << false << 1120
                               << QStringList{u"536256"_s, u"559311"_s, u"8024299"_s, u"8100554"_s};
    // In the fixture, 1200 has no products of its own, and both of its parts come through its leaf
    // 1210.
    QTest::newRow("group 1200") << false << 1200 << QStringList{u"1234"_s, u"547965"_s};

    const QStringList allCylinders{u"152600"_s, u"197330"_s,  u"536256"_s, u"559311"_s,
                                   u"564212"_s, u"8024299"_s, u"8100554"_s};
    QTest::newRow("three levels below") << true << 1000 << allCylinders;
    // 1100 carries 559311 itself, and its children 1110, 1111 and 1120 carry the rest, so it shows
    // the same set as 1000.
    QTest::newRow("two levels below, own products too") << true << 1100 << allCylinders;
    QTest::newRow("inner group") << true << 1110
                                 << QStringList{u"152600"_s, u"197330"_s, u"564212"_s, u"8100554"_s};
    QTest::newRow("deepest leaf") << true << 1111 << QStringList{u"152600"_s, u"564212"_s};
    QTest::newRow("leaf on two nodes")
        << true << 1120 << QStringList{u"536256"_s, u"8024299"_s, u"8100554"_s};
    QTest::newRow("group with a product of its own")
        << true << 1200 << QStringList{u"1234"_s, u"547965"_s, u"8102172"_s};
    // The orphan 1310 has no products filed under it or under any child.
    QTest::newRow("nothing below") << true << 1310 << QStringList{};
}

void TestCatalogueTree::click_showsTheProductsBelowTheNode()
{
    QFETCH(bool, deep);
    QFETCH(int, node);
    QFETCH(QStringList, parts);

    // The tree and the list are rebuilt for every row, so visibility set by one row never affects
    // the next.
    const LoadedCatalogue &catalogue = deep ? m_deep : m_fixture;
    const CatalogueTree tree = CatalogueTree::build(*catalogue.catalogue, {});
    ResultList list = buildList(catalogue, worldwide());
    QCOMPARE(rowsOfNode(tree, node, list), parts);

    // The click itself: exactly those rows visible.
    const int index = tree.find(node);
    // showRowsOf returns the number of rows it made visible. The loop below then checks that every
    // other row is hidden.
    QCOMPARE(tree.showRowsOf(index, list, RowFilter(FilterState{}), {}), int(parts.size()));
    QCOMPARE(list.visibleCount(), int(parts.size()));
    for (int id = 0; id < list.count(); ++id)
        QCOMPARE(list.row(id).visible, parts.contains(list.record(id).partNo));
}

void TestCatalogueTree::click_coreRangeWithinTheNode_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("node");
    QTest::addColumn<QStringList>("parts");

    // DACH: 152600, 536256, 8100554; EMEA: 152600, 8100554; North America: 197330, 8100554.
    QTest::newRow("DACH leaf 1110") << 3 << 1110 << QStringList{u"152600"_s, u"8100554"_s};
    QTest::newRow("DACH leaf 1120") << 3 << 1120 << QStringList{u"536256"_s, u"8100554"_s};
    QTest::newRow("DACH group 1000") << 3 << 1000 << QStringList{u"152600"_s, u"536256"_s, u"8100554"_s};
    // 1200 holds 1234 and 547965, and neither is in the DACH core range, so the result is empty
    // rather than falling back to all rows.
    QTest::newRow("DACH group without core products") << 3 << 1200 << QStringList{};
    QTest::newRow("EMEA leaf 1120") << 0 << 1120 << QStringList{u"8100554"_s};
    QTest::newRow("North America leaf 1110") << 1 << 1110 << QStringList{u"197330"_s, u"8100554"_s};
}

void TestCatalogueTree::click_coreRangeWithinTheNode()
{
    QFETCH(int, region);
    QFETCH(int, node);
    QFETCH(QStringList, parts);

    const CatalogueTree tree = CatalogueTree::build(*m_fixture.catalogue, {});
    const ResultList list = buildList(m_fixture, worldwide(region));
    FilterState coreRange;
    coreRange.coreRange = true;
    // The core-range button narrows the node's rows to the intersection of the node's parts and
    // the region's core range.
    QCOMPARE(rowsOfNode(tree, node, list, coreRange), parts);
}

void TestCatalogueTree::click_productsNode_allRowsOrThosePassing()
{
    // DACH region with discontinued products included, so the list has 12 rows and the products
    // node can be checked against every row.
    ProductListOptions options = worldwide(3);
    options.discontinued = true;
    ResultList list = buildList(m_fixture, options);
    const CatalogueTree tree = CatalogueTree::build(*m_fixture.catalogue, {});
    const int products = tree.find(CatalogueTree::kProducts);
    QVERIFY(products >= 0);

    std::vector<int> all(size_t(list.count()));
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(list.count(), 12); // ten products and two discontinued ones
    // With no filter on, the products node returns every row id from 0 to 11 in order, including
    // the discontinued rows.
    QCOMPARE(tree.rowsOf(products, list, RowFilter(FilterState{}), {}), all);

    FilterState coreRange;
    coreRange.coreRange = true;
    // Only the three DACH core-range parts pass, and showRowsOf hides the other nine.
    QCOMPARE(tree.showRowsOf(products, list, RowFilter(coreRange), {}), 3);
    QCOMPARE(partsOf(list, tree.rowsOf(products, list, RowFilter(coreRange), {})),
             (QStringList{u"152600"_s, u"536256"_s, u"8100554"_s}));
    QCOMPARE(list.visibleCount(), 3);

    FilterState type;
    type.typeText = u"kold"_s;
    // The type text "kold" matches only the two discontinued rows, 9001 and 9002.
    QCOMPARE(partsOf(list, tree.rowsOf(products, list, RowFilter(type), {})),
             (QStringList{u"9001"_s, u"9002"_s}));

    // Back to no filter: everything shows again.
    QCOMPARE(tree.showRowsOf(products, list, RowFilter(FilterState{}), {}), 12);
    QCOMPARE(list.visibleCount(), 12);
}

void TestCatalogueTree::click_specialNodes()
{
    // EMEA core range, discontinued rows included, and a second filter list holding 547965, 1234
    // and 8100554.
    ProductListOptions options = worldwide(0); // EMEA core range: 152600, 8100554
    options.discontinued = true;
    options.filterLists[1] = QSet<QString>{u"547965"_s, u"1234"_s, u"8100554"_s};
    const ResultList list = buildList(m_fixture, options);

    CatalogueTree::Extras extras;
    extras.customerKeys = u"Keys"_s;
    // Filter list index 1 becomes node 8502.
    extras.filterLists[1] = u"List two"_s;
    extras.discontinuedCaption = u"Discontinued"_s;
    extras.discontinuedShown = true;
    const CatalogueTree tree = CatalogueTree::build(*m_fixture.catalogue, extras);

    // The customer-key test used for both the RowFilter and the key node. It accepts 152600 and
    // 536256.
    const KeyTest keyed = [](const ProductRecord &r) {
        return r.partNo == u"152600" || r.partNo == u"536256";
    };
    // The lists of their own show every member whatever buttons are down; text filters still narrow them.
    FilterState buttons;
    buttons.coreRange = true;
    buttons.lists[1] = true;
    buttons.customerKeys = true;
    FilterState typed = buttons;
    typed.typeText = u"KQ"_s;
    // Takes one node's count from rowCounts, which is indexed by node index, not by node number.
    const auto counted = [&](qint32 number, const FilterState &state) {
        return tree.rowCounts(list, RowFilter(state, keyed), keyed)[size_t(tree.find(number))];
    };
    QCOMPARE(rowsOfNode(tree, 8500, list, {}, keyed), (QStringList{u"152600"_s, u"536256"_s}));
    QCOMPARE(rowsOfNode(tree, 8500, list, buttons, keyed), (QStringList{u"152600"_s, u"536256"_s}));
    QCOMPARE(counted(8500, buttons), 2);
    // Without a key test, the customer-key node shows nothing at all.
    QCOMPARE(rowsOfNode(tree, 8500, list, {}, {}), QStringList{});

    QCOMPARE(rowsOfNode(tree, 8502, list), (QStringList{u"1234"_s, u"547965"_s, u"8100554"_s}));
    QCOMPARE(rowsOfNode(tree, 8502, list, buttons, keyed), (QStringList{u"1234"_s, u"547965"_s, u"8100554"_s}));
    QCOMPARE(counted(8502, buttons), 3);
    // The type text "KQ" keeps only 547965 of the list's three members, even though the list node
    // ignores the buttons.
    QCOMPARE(rowsOfNode(tree, 8502, list, typed, keyed), QStringList{u"547965"_s});
    QCOMPARE(counted(8502, typed), 1);
    // Elsewhere the buttons hold: 8100554 alone is in the core range, list two and no key.
    QCOMPARE(counted(0, buttons), 0);

    // 9999 is the discontinued node, and it shows the two discontinued rows.
    QCOMPARE(rowsOfNode(tree, 9999, list), (QStringList{u"9001"_s, u"9002"_s}));
}

void TestCatalogueTree::build_missingParentAndDiscontinued()
{
    CatalogueTree::Extras extras;
    extras.discontinuedCaption = u"Discontinued"_s;
    // The deep catalogue's tree with a discontinued caption but with discontinuedShown left unset.
    const CatalogueTree hidden = CatalogueTree::build(*m_deep.catalogue, extras);

    const int orphan = hidden.find(1310);
    QVERIFY(orphan >= 0);
    // 1310's parent 1300 is not in the outline, so 1310 gets no parent index and is placed at the
    // top level at depth 0.
    QCOMPARE(hidden.node(orphan).parent, -1);
    QCOMPARE(hidden.depth(orphan), 0);
    QVERIFY(std::find(hidden.topLevel().begin(), hidden.topLevel().end(), orphan) != hidden.topLevel().end());
    // The chain is 1000 > 1100 > 1110 > 1111, so 1111 sits three levels down.
    QCOMPARE(hidden.depth(hidden.find(1111)), 3);
    QVERIFY(hidden.node(hidden.find(1110)).data.hasChildren);
    QVERIFY(!hidden.node(hidden.find(1111)).data.hasChildren);

    // Node 9999 exists but shows only on request.
    const int discontinued = hidden.find(CatalogueTree::kDiscontinued);
    QVERIFY(discontinued >= 0);
    QVERIFY(!shownNodes(hidden).contains(u"9999:0:Discontinued"_s));
    extras.discontinuedShown = true;
    const CatalogueTree shown = CatalogueTree::build(*m_deep.catalogue, extras);
    // Captions come from NodeNames column 3, as the "[3]" tags show. The discontinued node comes
    // last and keeps the caption from Extras.
    QCOMPARE(shownNodes(shown), (QStringList{
                                    u"0:0:[3] products"_s,
                                    u"1000:0:[3] cylinders"_s,
                                    u"1100:1:[3] round cylinders"_s,
                                    u"1110:2:[3] mini cylinders"_s,
                                    u"1111:3:[3] short minis"_s,
                                    u"1120:2:[3] compact cylinders"_s,
                                    u"1200:0:[3] fittings"_s,
                                    u"1210:1:[3] push-in fittings"_s,
                                    u"1310:0:[3] orphans"_s,
                                    u"9999:0:Discontinued"_s,
                                }));
}

// Builds a tree with every kind of extra node, then recaptions it with column 0 and a new
// discontinued caption.
void TestCatalogueTree::recaption_onlyCatalogueAndDiscontinued()
{
    const AdditionalTreeNodes additional = AdditionalTreeNodes::parse(kAdditionalNodes);
    CatalogueTree::Extras extras;
    extras.additional = &additional;
    extras.customerKeys = u"Keys"_s;
    extras.filterLists[0] = u"List one"_s;
    extras.discontinuedCaption = u"Discontinued"_s;
    extras.discontinuedShown = true;
    extras.userGroups[0] = u"Mine"_s;
    CatalogueTree tree = CatalogueTree::build(*m_deep.catalogue, extras);
    // recaption rereads column 0 for the catalogue nodes and gives 9999 the new caption.
    tree.recaption(*m_deep.catalogue, 0, u"Outdated"_s);

    const auto caption = [&tree](qint32 number) { return tree.node(tree.find(number)).data.caption; };
    QCOMPARE(caption(0), u"[0] products"_s);
    QCOMPARE(caption(1111), u"[0] short minis"_s);
    QCOMPARE(caption(1310), u"[0] orphans"_s);
    QCOMPARE(caption(9999), u"Outdated"_s);
    // The additional, customer-key, filter-list and user-group nodes keep the captions they were
    // built with.
    QCOMPARE(caption(8000), u"My groups"_s);
    QCOMPARE(caption(8002), u"Round"_s);
    QCOMPARE(caption(8006), u"ERROR"_s);
    QCOMPARE(caption(8500), u"Keys"_s);
    QCOMPARE(caption(8501), u"List one"_s);
    QCOMPARE(caption(9000), u"Mine"_s);
}

// Each row gives a pattern text, a subject and whether FilterPattern should match anywhere in the
// subject.
void TestCatalogueTree::pattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("matches");

    QTest::newRow("anywhere") << u"25"_s << u"KRNU-10-25-P-A"_s << true;
    QTest::newRow("no match") << u"25"_s << u"KGTZ-GF-12-20-P-A"_s << false;
    QTest::newRow("star between") << u"KRNU*25"_s << u"KRNU-10-25-P-A"_s << true;
    // The star keeps piece order: KRNU must come before 25, and in this subject it does not.
    QTest::newRow("star keeps the order") << u"KRNU*25"_s << u"KGTZ-25-KRNU"_s << false;
    QTest::newRow("each piece needs its own characters") << u"25*25"_s << u"KRNU-10-25-P-A"_s << false;
    QTest::newRow("stars at the ends") << u"*KQMT*"_s << u"KQMT-6"_s << true;
    QTest::newRow("question mark, empty subject") << u"?"_s << QString() << false;
    QTest::newRow("question mark, one character") << u"?"_s << u"X"_s << true;
    QTest::newRow("question marks inside") << u"KRNU-\?\?-25"_s << u"KRNU-10-25-P-A"_s << true;
    // One ? stands for exactly one character, so "KRNU-?-25" cannot cover the two digits in "10".
    QTest::newRow("question mark is exactly one") << u"KRNU-?-25"_s << u"KRNU-10-25-P-A"_s << false;
    QTest::newRow("typed lower case") << u"krnu"_s << u"KRNU-10-25-P-A"_s << true;
    // The pattern is upper-cased but the subject is not, so "krnu" no longer matches a lower-case
    // subject.
    QTest::newRow("subject is not upper-cased") << u"krnu"_s << u"krnu-10-25"_s << false;
    // Trying AB?D at position 0 fails at D against B. The match starts again at position 2, where
    // ABXD fits.
    QTest::newRow("fit after a false start") << u"AB?D"_s << u"ABABXD"_s << true;
    QTest::newRow("longer than the subject") << u"KQMT-6-LONG"_s << u"KQMT-6"_s << false;
    // An empty pattern matches even an empty subject, while "?" needs at least one character.
    QTest::newRow("empty text") << QString() << QString() << true;
}

void TestCatalogueTree::pattern()
{
    QFETCH(QString, text);
    QFETCH(QString, subject);
    QFETCH(bool, matches);
    QCOMPARE(FilterPattern(text).matches(subject), matches);
}

// Each row gives the bytes of a filter file and every value ProductFilters::read should take from
// it.
void TestCatalogueTree::filterFile_read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("showInTree");
    QTest::addColumn<bool>("allowEdit");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("colourBack");
    QTest::addColumn<QStringList>("parts");

    const QColor yellow(0xFF, 0xFF, 0x80);
    const QColor black(Qt::black);
    // With nothing set, the three texts read ERROR. ShowInTree defaults to on, AllowEdit to off,
    // and the colours default to a pale yellow and black. Part numbers are trimmed and
    // upper-cased, and blank lines are dropped.
    QTest::newRow("nothing set") << QByteArray("[PartNumbers]\r\n  abc-1 \r\n\r\n152600\r\n") << u"ERROR"_s
                                 << u"ERROR"_s << u"ERROR"_s << true << false << yellow << black
                                 << QStringList{u"152600"_s, u"ABC-1"_s};
    // Missing long text and hint are both filled from the short description.
    QTest::newRow("short only: the others follow it")
        << QByteArray("[Settings]\r\nFilterDescriptionShort=Seals\r\n") << u"Seals"_s << u"Seals"_s
        << u"Seals"_s << true << false << yellow << black << QStringList{};
    // When the long text is given, the hint copies it rather than the short text.
    QTest::newRow("long given: the hint follows it")
        << QByteArray("[Settings]\r\nFilterDescriptionShort=S\r\nFilterDescriptionLong=Long text\r\n")
        << u"S"_s << u"Long text"_s << u"Long text"_s << true << false << yellow << black << QStringList{};
    // Every setting given: ShowInTree=0 turns the flag off, and the colours are expected to read
    // as red and blue.
    QTest::newRow("everything set")
        << QByteArray(
               "[Settings]\r\nFilterDescriptionShort=S\r\nFilterDescriptionLong=L\r\nFilterHint=H\r\n"
               "ShowInTree=0\r\nAllowEdit=1\r\nColor=clRed\r\nColorBack=$00FF0000\r\n[PartNumbers]\r\nx\r\n")
        << u"S"_s << u"L"_s << u"H"_s << false << true << QColor(Qt::red) << QColor(Qt::blue)
        << QStringList{u"X"_s};
}

void TestCatalogueTree::filterFile_read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shortText);
    QFETCH(QString, longText);
    QFETCH(QString, hint);
    QFETCH(bool, showInTree);
    QFETCH(bool, allowEdit);
    QFETCH(QColor, colour);
    QFETCH(QColor, colourBack);
    QFETCH(QStringList, parts);

    // read works on the given bytes and only stores the file name, so no file on disk is needed.
    const ProductFilterList list = ProductFilters::read(u"ProductFilter1.txt"_s, bytes);
    QCOMPARE(list.fileName, u"ProductFilter1.txt"_s);
    QCOMPARE(list.shortDescription, shortText);
    QCOMPARE(list.longDescription, longText);
    QCOMPARE(list.hint, hint);
    QCOMPARE(list.showInTree, showInTree);
    QCOMPARE(list.allowEdit, allowEdit);
    QCOMPARE(list.colour, colour);
    QCOMPARE(list.colourBack, colourBack);
    // partNumbers is a set with no fixed order, so it is sorted before the comparison.
    QStringList stored = list.partNumbers.values();
    stored.sort();
    QCOMPARE(stored, parts);
}

void TestCatalogueTree::filterLists_loadFromFolderAndTable()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Writes a filter file with one short description and one part number into the temporary
    // folder.
    const auto file = [&folder](const QString &name, const QByteArray &description,
                                const QByteArray &partNo) {
        return writeFile(folder.filePath(name), "[Settings]\r\nFilterDescriptionShort=" + description +
                                                    "\r\n[PartNumbers]\r\n" + partNo + "\r\n");
    };
    // Listed without regard to case, "ProductFilter1.txt" comes before "ProductFilter1_old.txt".
    QVERIFY(file(u"ProductFilter1.txt"_s, "Current", "152600"));
    QVERIFY(file(u"ProductFilter1_old.txt"_s, "Old", "536256"));
    // Named in lower case: the loaded lists must still leave slot 1 empty.
    QVERIFY(file(u"productfilter2.txt"_s, "Lower case", "1234"));
    QVERIFY(file(u"ProductFilter3.txt"_s, "File three", "197330"));

    TableSource source = TestSupport::fixtureCatalogue();
    // The catalogue's own PRODUCTFILTER3 table starts with a UTF-8 byte-order mark, and its
    // description must still read as "Built in".
    source.addBytes(
        u"PRODUCTFILTER3"_s,
        "\xEF\xBB\xBF[Settings]\r\nFilterDescriptionShort=Built in\r\n[PartNumbers]\r\n8100554\r\n");
    const LoadedCatalogue withTable = load(source);
    const ProductFilterLists lists = ProductFilters::load(*withTable.catalogue, folder.path());

    QVERIFY(lists[0]);
    // Both files map to slot 0, and the one listed later, ProductFilter1_old.txt, is the one kept.
    QCOMPARE(lists[0]->fileName, u"ProductFilter1_old.txt"_s);
    QCOMPARE(lists[0]->shortDescription, u"Old"_s);
    QVERIFY(!lists[1]);
    QVERIFY(lists[2]);
    // Slot 2 comes from the table, not from ProductFilter3.txt in the folder, so it has no file
    // name.
    QCOMPARE(lists[2]->fileName, QString());
    QCOMPARE(lists[2]->shortDescription, u"Built in"_s);
    QCOMPARE(lists[2]->partNumbers, QSet<QString>{u"8100554"_s});
    for (size_t k = 3; k < lists.size(); ++k)
        QVERIFY(!lists[k]);

    // The loaded lists mark the rows the filter-list nodes show; a list that is
    // gone clears what the options held for it.
    ProductListOptions options = worldwide();
    options.filterLists[1] = QSet<QString>{u"1234"_s};
    // lists[1] is empty, so applyTo clears the part numbers the options held for slot 1.
    ProductFilters::applyTo(lists, options);
    QVERIFY(!options.filterLists[1]);
    const ResultList list = buildList(withTable, options);
    CatalogueTree::Extras extras;
    extras.filterLists[0] = lists[0]->shortDescription;
    extras.filterLists[2] = lists[2]->shortDescription;
    const CatalogueTree tree = CatalogueTree::build(*withTable.catalogue, extras);
    // Node 8501, filter list index 0, shows the part from the _old file; 152600 from
    // ProductFilter1.txt is not shown.
    QCOMPARE(rowsOfNode(tree, 8501, list), QStringList{u"536256"_s});
    QCOMPARE(rowsOfNode(tree, 8503, list), QStringList{u"8100554"_s});
}

void TestCatalogueTree::rowFilter_data()
{
    // Each row gives a filter state, whether a customer-key test exists, and which of the records
    // P1 to P4 built in rowFilter should pass.
    QTest::addColumn<FilterState>("state");
    QTest::addColumn<bool>("withKeys");
    QTest::addColumn<QStringList>("passing");

    const auto with = [](auto change) {
        FilterState state;
        change(state);
        return state;
    };
    QTest::newRow("nothing on") << FilterState{} << true << QStringList{u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s};
    QTest::newRow("empty type text") << with([](FilterState &s) { s.typeText = QString(); }) << true
                                     << QStringList{u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s};
    // The type text is upper-cased to KRNU. It matches P1, but not P2's "krnu-lower", because the
    // type code is not upper-cased.
    QTest::newRow("type code as it stands")
        << with([](FilterState &s) { s.typeText = u"krnu"_s; }) << true << QStringList{u"P1"_s};
    // Both sides of the description are case-folded, so "cyl" matches "Compact cylinder" and
    // "round Cylinder".
    QTest::newRow("description upper-cased") << with([](FilterState &s) { s.descriptionText = u"cyl"_s; })
                                             << true << QStringList{u"P1"_s, u"P2"_s};
    // "?" requires at least one character, so P4's empty description fails.
    QTest::newRow("description not empty") << with([](FilterState &s) { s.descriptionText = u"?"_s; }) << true
                                           << QStringList{u"P1"_s, u"P2"_s, u"P3"_s};
    QTest::newRow("add-info 3 upper-cased") << with([](FilterState &s) { s.addInfoTexts[2] = u"blue"_s; })
                                            << true << QStringList{u"P1"_s, u"P4"_s};
    // addInfoTexts[0] looks only at addInfo[0], where only P3 has "Blue".
    QTest::newRow("add-info 1 is another column")
        << with([](FilterState &s) { s.addInfoTexts[0] = u"blue"_s; }) << true << QStringList{u"P3"_s};
    // Core range lets through P1 and P4, the two records whose rangeMark is "A".
    QTest::newRow("core range") << with([](FilterState &s) { s.coreRange = true; }) << true
                                << QStringList{u"P1"_s, u"P4"_s};
    QTest::newRow("list 1") << with([](FilterState &s) { s.lists[0] = true; }) << true
                            << QStringList{u"P1"_s, u"P3"_s};
    QTest::newRow("list 5") << with([](FilterState &s) { s.lists[4] = true; }) << true
                            << QStringList{u"P4"_s};
    QTest::newRow("customer keys") << with([](FilterState &s) { s.customerKeys = true; }) << true
                                   << QStringList{u"P2"_s, u"P4"_s};
    // With the customer-key button down but no key test, no record passes.
    QTest::newRow("customer keys, none known")
        << with([](FilterState &s) { s.customerKeys = true; }) << false << QStringList{};
    QTest::newRow("core range and description") << with([](FilterState &s) {
        s.coreRange = true;
        s.descriptionText = u"cyl"_s;
    }) << true << QStringList{u"P1"_s};
    QTest::newRow("type and list") << with([](FilterState &s) {
        // "K*6" matches KQMT-6 only, and P3 is also in list 1, so it alone passes.
        s.typeText = u"K*6"_s;
        s.lists[0] = true;
    }) << true << QStringList{u"P3"_s};
    QTest::newRow("add-info, list and customer keys") << with([](FilterState &s) {
        s.addInfoTexts[2] = u"BLUE"_s;
        s.lists[4] = true;
        s.customerKeys = true;
    }) << true << QStringList{u"P4"_s};
}

void TestCatalogueTree::rowFilter()
{
    QFETCH(FilterState, state);
    QFETCH(bool, withKeys);
    QFETCH(QStringList, passing);

    // Four records with type code, description, range mark, add-info texts and list memberships
    // chosen so that each data row passes a different subset.
    std::vector<ProductRecord> records(4);
    const auto set = [&records](size_t i, const char *partNo, const char *type, const char *description,
                                const char *mark) {
        records[i].partNo = QString::fromLatin1(partNo);
        records[i].typeCode = QString::fromLatin1(type);
        records[i].description = QString::fromLatin1(description);
        records[i].rangeMark = QString::fromLatin1(mark);
    };
    set(0, "P1", "KRNU-10-25-P-A", "Compact cylinder", "A");
    set(1, "P2", "krnu-lower", "round Cylinder", "W");
    set(2, "P3", "KQMT-6", "push-in fitting", "F");
    set(3, "P4", "KGTZ-25", "", "A");
    // P1 and P4 have "blue" in add-info 3, P3 has "red seal" there and "Blue" only in add-info 1.
    records[0].addInfo[2] = u"with blue seal"_s;
    records[2].addInfo[0] = u"Blue"_s;
    records[2].addInfo[2] = u"red seal"_s;
    records[3].addInfo[2] = u"blue"_s;
    // P1 and P3 are in list 1, and P4 is in list 5.
    records[0].inFilter[0] = true;
    records[2].inFilter[0] = true;
    records[3].inFilter[4] = true;

    // Left empty when withKeys is false, which is the case the "none known" row covers.
    KeyTest keys;
    if (withKeys)
        keys = [](const ProductRecord &r) { return r.partNo == u"P2" || r.partNo == u"P4"; };
    const RowFilter filter(state, keys);
    // active() is expected to be false only for the "nothing on" row, whose FilterState is
    // untouched.
    QCOMPARE(filter.active(), qstrcmp(QTest::currentDataTag(), "nothing on") != 0);
    QStringList passed;
    for (const ProductRecord &r : records) {
        // Records are checked in order P1 to P4, so the passing list keeps that order.
        if (filter.passes(r))
            passed << r.partNo;
    }
    QCOMPARE(passed, passing);
}

void TestCatalogueTree::rowFilter_textsFoldCaseAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("matches");

    // The sharp s survives case folding on both sides, whether it is typed among small or capital
    // letters.
    QTest::newRow("sharp s typed as written") << u"fußbefestigung"_s << u"Fußbefestigung für Zylinder"_s << true;
    QTest::newRow("sharp s among capitals") << u"FUßBEFESTIGUNG"_s << u"fußbefestigung"_s << true;
    QTest::newRow("sharp s alone") << u"ß"_s << u"Fußbefestigung"_s << true;
    // Folding never turns ß into ss, or ss into ß, in either direction.
    QTest::newRow("sharp s is not ss") << u"ß"_s << u"Dichtungsmasse"_s << false;
    QTest::newRow("ss is not sharp s") << u"fuss"_s << u"Fußbefestigung"_s << false;
    // A single ? covers the ß, so ß counts as one character here.
    QTest::newRow("question mark takes the sharp s") << u"fu?bef"_s << u"Fußbefestigung"_s << true;
    QTest::newRow("sharp s between stars") << u"*ß*gung"_s << u"Fußbefestigung"_s << true;
    QTest::newRow("umlaut in capitals") << u"ölfilter"_s << u"ÖLFILTER"_s << true;
    // The final and the medial small sigma must both match the capital sigma.
    QTest::newRow("final sigma") << u"σοφός"_s << u"ΣΟΦΌΣ"_s << true;
    // A case pair outside the basic plane, written as surrogate pairs, must fold alike and match.
    QTest::newRow("outside the basic plane") << u"\U00010428"_s << u"x\U00010400"_s << true;
}

void TestCatalogueTree::rowFilter_textsFoldCaseAlike()
{
    QFETCH(QString, text);
    QFETCH(QString, subject);
    QFETCH(bool, matches);

    // The same subject goes into the description and into add-info 4, so the two text filters
    // below must treat case the same way.
    ProductRecord record;
    record.description = subject;
    record.addInfo[3] = subject;
    FilterState description;
    description.descriptionText = text;
    QCOMPARE(RowFilter(description).passes(record), matches);
    FilterState information;
    information.addInfoTexts[3] = text;
    QCOMPARE(RowFilter(information).passes(record), matches);
}

// Generates a main() that runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestCatalogueTree)
#include "tst_cataloguetree.moc"
