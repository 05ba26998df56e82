// The indexed selection against a plain walk of the passes, row by row in
// list order, over the whole embedded catalogue and thousands of keys.
#include "catalogue/Catalogue.h"
#include "search/ProductListBuilder.h"
#include "catalogue/ProductTexts.h"
#include "search/ProductMatcher.h"
#include "search/QueryText.h"
#include "search/ResultList.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The passes exactly as written, walking the rows; stripped[row] is the type
// code of the row without separators, worked out once.
ProductMatcher::Match referenceSelect(const ResultList &list, const std::vector<QString> &stripped, const QString &key,
                                      bool fromOutside, bool matchcode)
{
    using Pass = ProductMatcher::Pass;
    // An empty key skips every pass and returns a default-constructed Match, which the test then
    // compares field by field with the matcher's own answer for the same key.
    if (key.isEmpty())
        return {};
    // Rows are visited in the list's current sort order, so the first hit depends on the column
    // the caller sorted by; this is why each key is checked under two sort orders.
    const std::vector<int> &order = list.order();
    // Returns the first row in list order that is not a child row and passes the test, or -1 when
    // none does; the test also gets the row id so it can index stripped.
    const auto candidates = [&](auto test) -> int {
        for (const int row : order) {
            const ProductRecord &r = list.record(row);
            if (!r.isChildRow() && test(row, r))
                return row;
        }
        return -1;
    };
    // A plain integer only ever searches part numbers, exact first and then by prefix unless
    // fromOutside; it never falls through to the type-code passes, even when nothing is found.
    if (QueryText::isPlatformInteger(key)) {
        if (int row = candidates([&](int, const ProductRecord &r) { return r.partNo == key; }); row >= 0)
            return {row, Pass::PartNoExact, {}};
        if (!fromOutside) {
            if (int row = candidates([&](int, const ProductRecord &r) { return r.partNo.startsWith(key); }); row >= 0)
                return {row, Pass::PartNoPrefix, {}};
        }
        return {};
    }
    // Computed once per key rather than per row: k is the uppercased key, v its decimal variant
    // and a its letters-and-digits form.
    const QString k = key.toUpper();
    const QString v = QueryText::decimalVariant(k);
    const QString a = QueryText::alphaNumericOnly(k);
    int row = candidates([&](int id, const ProductRecord &r) {
        if (r.typeCode.isEmpty())
            return false;
        // The separator-free type code is used only when matchcode is set and the key does not
        // come from outside; in every other case the stored type code is compared.
        const QString &c = fromOutside || !matchcode ? r.typeCode : stripped[size_t(id)];
        if (c.isEmpty())
            return false;
        // Equality with either the key or its decimal variant always selects; a prefix match
        // counts only for keys not coming from outside.
        if (c == k || c == v)
            return true;
        return !fromOutside && c.startsWith(k);
    });
    if (row >= 0)
        return {row, Pass::TypeCode, {}};
    // Reached only when the type-code pass found nothing: the key reduced to letters and digits
    // must equal the stripped type code, and rows whose type code starts with either excluded
    // prefix are skipped.
    row = candidates([&](int id, const ProductRecord &r) {
        return !r.typeCode.isEmpty() && !r.typeCode.startsWith(u"LKBM") && !r.typeCode.startsWith(u"VTRAL")
            && stripped[size_t(id)] == a;
    });
    if (row >= 0)
        return {row, Pass::Compact, {}};
    // The length pass runs only for keys from outside, over rows whose type code holds a run of
    // four spaces; the extracted length text is part of the result and is compared as well.
    if (fromOutside) {
        for (const int candidate : order) {
            const ProductRecord &r = list.record(candidate);
            if (r.isChildRow() || !r.typeCode.contains(u"    "))
                continue;
            if (std::optional<QString> length = QueryText::extractLength(r.typeCode, k))
                return {candidate, Pass::Length, *length};
        }
    }
    return {};
}

} // namespace

// Runs the indexed ProductMatcher and referenceSelect side by side on one list and fails on the
// first key, flag pair or sort order where the row, pass or length differ.
class TestSelectionDifferential : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameSelectionAsThePlainPasses();

private:
    QStringList keys(const ResultList &list);

    // Loaded once in initTestCase and used by the single test function.
    std::unique_ptr<Catalogue> m_catalogue;
};

void TestSelectionDifferential::initTestCase()
{
    m_catalogue = std::make_unique<Catalogue>(embeddedCatalogue());
    // Each of the three loads must succeed before a product list can be built from the catalogue.
    QVERIFY(m_catalogue->loadCreateTables());
    QVERIFY(m_catalogue->loadProgramStrings());
    QVERIFY(m_catalogue->loadActivationTables());
}

QStringList TestSelectionDifferential::keys(const ResultList &list)
{
    // The fixed seed makes the derived keys the same on every run, so a failing key can be
    // reproduced.
    QRandomGenerator random(20261212);
    const auto pick = [&]() -> const ProductRecord & { return list.record(int(random.bounded(list.count()))); };
    // Eighteen fixed keys for the edge cases: empty, lone separators, single characters, very long
    // strings, non-Latin and control characters, and one type code in two spellings.
    QStringList keys{QString(), u"-"_s, u" "_s, u"K"_s, u"8"_s, u"0"_s, u"$1F"_s, u"-5"_s, u"C1"_s, u"MATNR"_s,
                     u"KRNU"_s, u"KGTZ-GF-10-10-P-A"_s, u"kgtzgf1010pa"_s, QString(10000, u'8'),
                     QString(300, u'K'), u"\u00e4\u00f6\u00fc\u20ac\U0001F600"_s, u"\x01\x02\t\n"_s, u"\u2026"_s};
    for (int i = 0; i < 500; ++i) {
        const ProductRecord &r = pick();
        const QString type = r.typeCode;
        // For a nonempty type code cut lies in 1..size, so derived prefixes are never empty; an
        // empty type code gives 0 and an empty key.
        const qsizetype cut = type.isEmpty() ? 0 : qsizetype(random.bounded(int(type.size()))) + 1;
        // i % 10 spreads the 500 keys over ten shapes, 50 each; case 6 appends a comma when the
        // type code has no decimal variant, and case 7 inserts a length from 1 to 2999.
        switch (i % 10) {
        case 0: keys << r.partNo; break;
        case 1: keys << r.partNo.left(qsizetype(random.bounded(int(r.partNo.size()))) + 1); break;
        case 2: keys << type; break;
        case 3: keys << type.left(cut); break;
        case 4: keys << QueryText::stripSeparators(type).left(cut); break;
        case 5: keys << type.toLower(); break;
        case 6: keys << (QueryText::decimalVariant(type).isEmpty() ? type + u","_s : QueryText::decimalVariant(type)); break;
        case 7: keys << QueryText::insertLength(type, QString::number(random.bounded(1, 3000))); break;
        case 8: keys << type.left(cut) + u"-"_s + QString::number(random.bounded(1000)); break;
        default: keys << QueryText::alphaNumericOnly(type) + u" "_s + r.partNo.right(2); break;
        }
    }
    return keys;
}

void TestSelectionDifferential::sameSelectionAsThePlainPasses()
{
    ProductListOptions options;
    options.productRange = ProductListOptions::Worldwide;
    // Worldwide range with discontinued products included, so the comparison covers those rows
    // too.
    options.discontinued = true;
    ResultList list;
    buildProductList(*m_catalogue, ProductTexts(*m_catalogue), options, list);
    // The matcher is built once, before any sorting; the two sorts below then check it against the
    // reference, which reads the list's current order directly.
    const ProductMatcher matcher(list);
    const QStringList candidates = keys(list);
    // Indexed by the row id that list.record takes; referenceSelect reaches it through the ids in
    // list.order(), whatever the sort.
    std::vector<QString> stripped;
    for (int row = 0; row < list.count(); ++row)
        stripped.push_back(QueryText::stripSeparators(list.record(row).typeCode));

    int compared = 0;
    QSet<int> passes;
    for (const int column : {int(ResultList::ColumnType), int(ResultList::ColumnDescription)}) {
        // The second argument is true only for the type column.
        list.sortBy(column, column == ResultList::ColumnType);
        for (const QString &key : candidates) {
            for (const bool fromOutside : {false, true}) {
                for (const bool matchcode : {false, true}) {
                    const ProductMatcher::Match fast = matcher.select(key, fromOutside, matchcode);
                    const ProductMatcher::Match plain = referenceSelect(list, stripped, key, fromOutside, matchcode);
                    // Any difference in row, pass or length fails at once; the message cuts the
                    // key to 40 characters so the 10000-character key stays readable.
                    if (fast.row != plain.row || fast.pass != plain.pass || fast.length != plain.length)
                        QFAIL(qPrintable(u"key \"%1\" outside %2 matchcode %3: rows %4 / %5"_s.arg(key.left(40))
                                             .arg(fromOutside).arg(matchcode).arg(fast.row).arg(plain.row)));
                    // Worked: 18 fixed plus 500 derived keys, times two fromOutside values, two
                    // matchcode values and two sort columns, gives 518 × 8 = 4144 comparisons,
                    // above the bound below.
                    ++compared;
                    passes.insert(int(plain.pass));
                }
            }
        }
    }
    QVERIFY(compared > 4000);
    QCOMPARE(passes.size(), 6); // every pass answered some key, and some keys found nothing
}

QTEST_GUILESS_MAIN(TestSelectionDifferential)
#include "tst_selectiondifferential.moc"
