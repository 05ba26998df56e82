// Writes the generated catalogue: one file per table, in each table's own
// text format. The output depends on nothing but the inputs, so every build
// embeds the same bytes.
//
//   zelquist-catalogue-gen OUTDIR TERMS.tsv LANGUAGE-ROWS.tsv PROGRAM-STRINGS.tsv
#include "Families.h"
#include "Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Total product rows. buildProducts fails unless exactly this many are made: kVariableLength of
// kind "X" and the remaining 34889 of all other kinds.
constexpr int kProducts = 36144;
// The tree must end with exactly this many nodes. buildTree derives the leaf count as whatever
// remains after the top node, groups, subgroups and series.
constexpr int kTreeNodes = 2340;
// Highest node number allowed. buildTree spreads kMaxNodeNumber + 1 - kTreeNodes = 181
// single-number gaps, so with the top node at 0 the last node lands on 2339 + 181 = 2520.
constexpr int kMaxNodeNumber = 2520;
// Length of the description list, of the BNN_ID table and of each language block in
// ProductStrings.
constexpr int kDescriptions = 953;
constexpr int kVariableLength = 1255; // products of kind X; the length table adds its header
// Count of OUTDATEDPRODUCTS lines, and of the extra unique part numbers drawn for them.
constexpr int kDiscontinued = 384;
// Rows expected in the language-row file after its header. ProgramStrings must come to 65 × 245 =
// 15925 lines.
constexpr int kLanguageRows = 65;
// Lines per language block of ProgramStrings: 9 header lines from the language row, then 236
// interface texts numbered 9 to 244.
constexpr int kBlockLength = 245;
// Appended to the top node's caption in every language, and written on its own as the last
// NodeNames line of node 0.
const QString kRelease = QStringLiteral("2026.12");

// Columns of the term file after id and kind: the 25 languages of the product
// texts in block order, then Catalan and Estonian.
constexpr int kTextLanguages = 25;
// Indices into Texts, which holds the term file's fields 2 to 28. Catalan and Estonian follow the
// 25 product text languages.
constexpr int kCatalan = 25;
constexpr int kEstonian = 26;
// Column 3 of Texts is term-file field 5, the same field Terms uses as its lookup key, so English
// GB texts equal the keys.
constexpr int kEnglishGB = 3;
constexpr int kEnglishUS = 4;
// Japanese and the two Chinese columns get their own separators in joinTexts.
constexpr int kJapanese = 10;
constexpr int kChineseSimplified = 23;
constexpr int kChineseTraditional = 24;
using Texts = std::array<QString, 27>;

// Reports to stderr and exits with status 1. [[noreturn]] lets callers such as seriesByCode end
// without a return value.
[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "zelquist-catalogue-gen: %s\n", qPrintable(message));
    std::exit(1);
}

// Reads the file as UTF-8 and splits it on LF, stripping a trailing CR so CRLF files read the
// same. Trailing empty lines are dropped, so a final newline adds no empty record, while empty
// lines inside are kept. An unreadable file ends the program.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// ---------------------------------------------------------------- terms

class Terms
{
public:
    // Skips the header line, then requires exactly 29 tab-separated fields per line: two leading
    // fields and 27 texts. Texts are keyed by field 5; with duplicate keys, QHash::insert keeps
    // the last line.
    explicit Terms(const QString &path)
    {
        const QStringList lines = readLines(path);
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() != 29)
                fail(QStringLiteral("term line with %1 fields: %2").arg(fields.size()).arg(line));
            Texts texts;
            for (int i = 0; i < 27; ++i)
                texts[static_cast<size_t>(i)] = fields[i + 2];
            m_byEnglish.insert(fields[5], texts);
        }
    }

    // Looks a term up by its English GB text. An unknown term is recorded instead of being fatal
    // and is answered with a static all-empty Texts, so building can go on and run() can report
    // the misses together.
    const Texts &operator()(const std::string &english) const
    {
        const auto it = m_byEnglish.constFind(QString::fromStdString(english));
        if (it == m_byEnglish.cend()) {
            m_missing.insert(QString::fromStdString(english));
            static const Texts empty;
            return empty;
        }
        return *it;
    }
    // run() checks this after the build steps, so only lookups made up to then are covered.
    QStringList missing() const { return QStringList(m_missing.begin(), m_missing.end()); }

private:
    QHash<QString, Texts> m_byEnglish;
    // Mutable because the lookup operator is const.
    mutable QSet<QString> m_missing;
};

// An empty tail returns the head unchanged, so no stray separator appears. Chinese uses a
// fullwidth comma, Japanese an ideographic comma, all others ", ": "tubing" and "reinforced" give
// "tubing, reinforced".
QString joinTexts(int language, const QString &head, const QString &tail)
{
    if (tail.isEmpty())
        return head;
    if (language == kChineseSimplified || language == kChineseTraditional)
        return head + u'，' + tail;
    if (language == kJapanese)
        return head + u'、' + tail;
    return head + QStringLiteral(", ") + tail;
}

// ---------------------------------------------------------------- helpers

// Case-insensitive, with runs of digits compared by value.
bool naturalLess(const std::string &a, const std::string &b)
{
    // Example: "KQS-8" sorts before "KQS-10", because after leading zeros are removed the digit
    // runs 8 and 10 compare by length first, then digit by digit.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i]));
        const bool db = std::isdigit(static_cast<unsigned char>(b[j]));
        if (da && db) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // An all-zero run has no other digit, so find_first_not_of gives npos. Clamping to the
            // size erases the whole run, making "000" equal to "0" in value.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        // Outside digit runs, letters compare by their upper case, so "kqs" and "KQS" tie here.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[j]));
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // When one string runs out first in this comparison, the one with fewer remaining characters
    // comes first.
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Ties such as "A05" against "A5", or "kqs" against "KQS", fall back to byte order, so
    // distinct strings never compare as equivalent and sorting stays deterministic.
    return a < b;
}

// FNV-1a: unlike std::hash, the same on every standard library.
size_t stableHash(const std::string &text)
{
    // buildDescriptions uses this to turn a product's options into a qualifier choice that is the
    // same on every build.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return static_cast<size_t>(hash);
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. Example: "{S}-{A}" with "{S}" replaced by "KQS" becomes "KQS-{A}".
std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Draws two 64-bit values from the given generator and prints each as 16 zero-padded hex digits,
// giving 32 upper-case characters.
QString hex32(Random &random)
{
    return QStringLiteral("%1%2")
        .arg(random.next(), 16, 16, QLatin1Char('0'))
        .arg(random.next(), 16, 16, QLatin1Char('0'))
        .toUpper();
}

// ---------------------------------------------------------------- model

struct Description
{
    std::string noun;
    std::string qualifier; // may be empty
    std::string second;    // a second qualifier, may be empty
    // descriptionText puts a twin's qualifiers in brackets outside English, so the twin reads like
    // its original in English but differently in the other languages.
    bool parenthesised = false; // the later twin of a description with the same English text
};

struct Series
{
    // Points into the never-changing vector returned by seriesKinds(), so the pointer stays valid.
    const SeriesKind *kind = nullptr;
    std::string code;
    std::vector<std::string> leaves; // values of {A} that make tree leaves
    // Parallel to leaves: leafNodes[i] is the tree node number of leaves[i], filled by buildTree.
    std::vector<int> leafNodes;
    // Set only for patterns with {L}: four spaces, one space or an ellipsis.
    std::string lengthForm;          // what {L} becomes
    // Products the series receives, at least one per leaf after buildProducts shares them out.
    int products = 0;
    int node = 0;
    // Seeds a per-leaf picture generator, so every product of one leaf gets the same PIC_ value.
    int photoSeed = 0;
    // Zero for kinds without a circuit symbol. Otherwise a base from 991000 to 999998, to which
    // each product adds its leaf index modulo 3.
    int symbol = 0;
};

struct Product
{
    // Index into m_series. It stays valid after the products are sorted, because series are never
    // reordered.
    int series = 0;
    // Index into the series' leaves and leafNodes.
    int leaf = 0;
    std::string type;
    std::string b, c;
    QString partNo;
    QString kind;
    // Index into m_descriptions and, in parallel, m_descriptionNumbers.
    int description = 0;
    QString packingUnit;
    QString pic, sig, sym, hasAcc;
    // Tree node numbers. Slot 0 is the product's leaf; later slots hold optional extra listings,
    // filled in order, with 0 meaning none, written as an empty line.
    std::array<int, 5> nodes{};
    QString xynoOverride; // a description number missing from the number list
    bool named = false;   // a row the program names: in every product range
};

struct Node
{
    // The top node gets number 0, so groups with parent 0 hang under it. The top node itself also
    // has parent 0 and hasChildren false.
    int number = 0;
    int parent = 0;
    bool hasChildren = false;
    Texts caption;
};

// ---------------------------------------------------------------- writer

class Writer
{
public:
    explicit Writer(QString folder) : m_folder(std::move(folder)) {}

    // Utf8 adds a byte-order mark; None allows only ASCII and writes it as single bytes; Utf16
    // writes little-endian UTF-16 behind its byte-order mark.
    enum class Mark { Utf8, None, Utf16 };

    // Joins the lines with CRLF and ends the last one with CRLF too. An empty list gives no text,
    // so the file holds only the byte-order mark, or nothing with Mark::None. The file is
    // <folder>/<name>.txt.
    void write(const QString &name, const QStringList &lines, Mark mark = Mark::Utf8)
    {
        QString text = lines.join(QStringLiteral("\r\n"));
        if (!lines.isEmpty())
            text += QStringLiteral("\r\n");
        QByteArray bytes;
        switch (mark) {
        case Mark::Utf8:
            bytes = "\xEF\xBB\xBF" + text.toUtf8();
            break;
        case Mark::None:
            // Any character above 0x7F ends the program, so toLatin1 below only ever sees ASCII.
            for (const QChar c : text)
                if (c.unicode() > 0x7F)
                    fail(QStringLiteral("table %1 must be ASCII").arg(name));
            bytes = text.toLatin1();
            break;
        case Mark::Utf16:
            bytes = "\xFF\xFE";
            for (const QChar c : text)
                bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            break;
        }
        const QString path = m_folder + u'/' + name + QStringLiteral(".txt");
        QFile existing(path);
        // Comparing the whole contents first leaves an identical file untouched.
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            return; // unchanged: keep the time stamp, so nothing downstream rebuilds
        // The read handle is closed before the same path is opened for writing.
        existing.close();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            fail(QStringLiteral("cannot write %1").arg(path));
        // Counts only the bytes of files actually rewritten.
        m_total += bytes.size();
    }

private:
    QString m_folder;
    qint64 m_total = 0;
};

// ---------------------------------------------------------------- interface texts

// Lines 9 ... 244 of every language: English from program-strings-en.tsv,
// the translations from program-strings/<code>.tsv beside it, and the lines
// a single row words differently (its country's name) from row-overrides.tsv.
class InterfaceTexts
{
public:
    // Looks for translations in a program-strings folder beside the English file and loads English
    // eagerly under code "en". The override file is optional: its header line is skipped, lines
    // without exactly three fields are ignored, and the rest map (row number, line number) to a
    // text.
    explicit InterfaceTexts(const QString &englishPath)
        : m_folder(QFileInfo(englishPath).absolutePath() + QStringLiteral("/program-strings/"))
    {
        m_byLanguage.insert(u"en"_s, readTexts(englishPath));
        if (QFileInfo::exists(m_folder + QStringLiteral("row-overrides.tsv"))) {
            for (const QString &line : readLines(m_folder + QStringLiteral("row-overrides.tsv")).mid(1)) {
                const QStringList f = line.split(u'\t');
                if (f.size() == 3)
                    m_overrides[{f[0].toInt(), f[1].toInt()}] = f[2];
            }
        }
    }

    // Loads a language on first request and caches it, hence the mutable hash. A missing file ends
    // the program, and "en" is served from the English file already loaded.
    const QStringList &forLanguage(const QString &code) const
    {
        if (!m_byLanguage.contains(code)) {
            const QString path = m_folder + code + QStringLiteral(".tsv");
            if (!QFileInfo::exists(path))
                fail(QStringLiteral("no interface texts for %1: %2 is missing").arg(code, path));
            m_byLanguage.insert(code, readTexts(path));
        }
        return *m_byLanguage.find(code);
    }

    // Returns nothing when no override exists, so the caller can fall back with value_or.
    std::optional<QString> overrideFor(int row, int line) const
    {
        const auto it = m_overrides.find({row, line});
        return it == m_overrides.end() ? std::nullopt : std::optional(it->second);
    }

private:
    static QStringList readTexts(const QString &path)
    {
        QStringList texts;
        int expected = 9;
        for (const QString &line : readLines(path).mid(1)) {
            const QStringList f = line.split(u'\t');
            if (f.size() < 2 || f[0].toInt() != expected++ || f[1].isEmpty())
                fail(QStringLiteral("%1: bad line %2").arg(path, line.left(40)));
            texts << f[1];
        }
        if (texts.size() != kBlockLength - 9)
            fail(QStringLiteral("%1: %2 texts instead of %3").arg(path).arg(texts.size()).arg(kBlockLength - 9));
        return texts;
    }

    QString m_folder;
    mutable QHash<QString, QStringList> m_byLanguage;
    std::map<std::pair<int, int>, QString> m_overrides;
};

// ---------------------------------------------------------------- generator

class Generator
{
public:
    // Keeps references to the terms and interface texts, so both must outlive the generator; main
    // builds them first.
    Generator(const Terms &terms, QStringList languageRows, const class InterfaceTexts &interfaceTexts)
        : m_terms(terms)
        , m_languageRows(std::move(languageRows))
        , m_interfaceTexts(interfaceTexts)
    {
    }

    // The build steps depend on this order: leaves exist only after buildSeries, leaf node numbers
    // only after buildTree, descriptions need the products, and part numbers come last because
    // assignPartNumbers sorts the products. Every step, writers included, draws from the one
    // m_random, so reordering any call changes all later output.
    void run(Writer &out)
    {
        buildSeries();
        buildTree();
        buildProducts();
        buildDescriptions();
        assignPartNumbers();
        const QStringList missing = m_terms.missing();
        if (!missing.isEmpty())
            fail(QStringLiteral("terms missing from the term file: ") + missing.join(QStringLiteral(" | ")));
        writeProductTables(out);
        writeTextTables(out);
        writeTreeTables(out);
        writeRangeTables(out);
        writeSmallTables(out);
        writeLengthTables(out);
        writeDiscontinued(out);
        writeProgramStrings(out);
    }

private:
    // -- series and tree

    std::string inventCode(const SeriesKind &kind)
    {
        // New codes reuse the first two characters of the kind's first code and add two or three
        // random capital letters, so "KD" plus "QX" gives "KDQX". A draw already in m_codes is
        // retried, keeping codes unique. The kind must list at least one code.
        const std::string stem = kind.codes.front().substr(0, 2);
        for (;;) {
            std::string code = stem;
            const int letters = m_random.between(2, 3);
            for (int i = 0; i < letters; ++i)
                code += char('A' + m_random.below(26));
            if (m_codes.insert(code).second)
                return code;
        }
    }

    // An empty option list counts as one option, matching the single empty string buildProducts
    // puts in its place.
    static int optionCount(const std::vector<std::string> &values) { return values.empty() ? 1 : int(values.size()); }

    void buildSeries()
    {
        // All listed codes are reserved before any code is invented, so an invented code cannot
        // equal a listed code of a later kind.
        for (const SeriesKind &kind : seriesKinds()) {
            for (const std::string &code : kind.codes)
                m_codes.insert(code);
        }
        for (const SeriesKind &kind : seriesKinds()) {
            for (int i = 0; i < kind.series; ++i) {
                Series series;
                series.kind = &kind;
                // The first codes.size() series of a kind take the listed codes in order; the rest
                // get invented ones.
                series.code = i < int(kind.codes.size()) ? kind.codes[static_cast<size_t>(i)] : inventCode(kind);
                series.photoSeed = m_random.below(1 << 30);
                // Between 991000 and 999998 inclusive, since below(8999) yields 0 to 8998.
                series.symbol = kind.symbol ? 991000 + m_random.below(8999) : 0;
                if (kind.pattern.find("{L}") != std::string::npos) {
                    // About 80% of series get four spaces, 10% one space and 10% an ellipsis
                    // character.
                    const int form = m_random.below(10);
                    series.lengthForm = form < 8 ? "    " : form == 8 ? " " : "\u2026";
                }
                m_series.push_back(std::move(series));
            }
        }
        // Rows other parts of the program name by their codes.
        seriesByCode("KCNGF").lengthForm = "    ";
    }

    // Returns the first series with the code, and ends the program if none has it.
    Series &seriesByCode(const std::string &code)
    {
        for (Series &series : m_series)
            if (series.code == code)
                return series;
        fail(QStringLiteral("no series %1").arg(QString::fromStdString(code)));
    }

    void buildTree()
    {
        // Groups and subgroups in the order the kinds name them.
        std::vector<std::string> groups;
        // A std::map would list groups alphabetically, so the separate groups vector keeps the
        // first-seen order of the kinds. The subgroup lists keep first-seen order too.
        std::map<std::string, std::vector<std::string>> subgroups;
        for (const SeriesKind &kind : seriesKinds()) {
            if (std::find(groups.begin(), groups.end(), kind.group) == groups.end())
                groups.push_back(kind.group);
            auto &subs = subgroups[kind.group];
            if (std::find(subs.begin(), subs.end(), kind.subgroup) == subs.end())
                subs.push_back(kind.subgroup);
        }
        int subgroupCount = 0;
        for (const auto &entry : subgroups)
            subgroupCount += int(entry.second.size());

        // Leaves make up the rest of the nodes.
        const int leaves = kTreeNodes - 1 - int(groups.size()) - subgroupCount - int(m_series.size());
        std::vector<int> perSeries(m_series.size());
        int assigned = 0;
        int capacity = 0;
        for (size_t i = 0; i < m_series.size(); ++i) {
            // Each series starts with up to two leaves. Single leaves then go to random series
            // that still have unused sizes until the total is met. The check below fails if even
            // every size could not fill the total, or if the starting leaves already exceed it, so
            // the loop always ends.
            perSeries[i] = std::min<int>(2, int(m_series[i].kind->a.size()));
            assigned += perSeries[i];
            capacity += int(m_series[i].kind->a.size());
        }
        if (capacity < leaves || assigned > leaves)
            fail(QStringLiteral("cannot make %1 leaves from %2 possible").arg(leaves).arg(capacity));
        while (assigned < leaves) {
            const size_t i = static_cast<size_t>(m_random.below(int(m_series.size())));
            if (perSeries[i] < int(m_series[i].kind->a.size())) {
                ++perSeries[i];
                ++assigned;
            }
        }
        for (size_t i = 0; i < m_series.size(); ++i)
            m_series[i].leaves = chooseLeaves(m_series[i], perSeries[i]);

        // Node numbers rise in depth-first order with a few gaps.
        std::vector<bool> gapBefore(kTreeNodes, false);
        // Picks 181 distinct positions from 1 to kTreeNodes - 1. Position 0 is never chosen, so
        // the top node stays number 0.
        for (int gaps = kMaxNodeNumber + 1 - kTreeNodes; gaps > 0;) {
            const int at = 1 + m_random.below(kTreeNodes - 1);
            if (!gapBefore[static_cast<size_t>(at)]) {
                gapBefore[static_cast<size_t>(at)] = true;
                --gaps;
            }
        }
        int next = 0;
        // Uses the count of nodes already pushed as the index of the node being numbered, so it
        // must be called before that node's push_back. Each number is one above the previous, or
        // two where a gap sits.
        auto number = [&]() {
            const int index = int(m_nodes.size());
            if (index > 0)
                next += gapBefore[static_cast<size_t>(index)] ? 2 : 1;
            return next;
        };

        Node top;
        top.number = number();
        top.parent = 0;
        const Texts &products = m_terms("products");
        for (int i = 0; i < 27; ++i)
            top.caption[static_cast<size_t>(i)] = products[static_cast<size_t>(i)] + u' ' + kRelease;
        m_nodes.push_back(top);

        for (const std::string &group : groups) {
            // The group's index is kept because node is pushed by value and its subgroups need its
            // number.
            const size_t groupIndex = m_nodes.size();
            Node node;
            node.number = number();
            node.parent = 0;
            node.hasChildren = true;
            node.caption = m_terms(group);
            m_nodes.push_back(node);
            for (const std::string &subgroup : subgroups[group]) {
                Node sub;
                sub.number = number();
                sub.parent = m_nodes[groupIndex].number;
                sub.hasChildren = true;
                sub.caption = m_terms(subgroup);
                m_nodes.push_back(sub);
                const int subNumber = sub.number;
                // The series of a subgroup follow m_series order: kind order, then index within
                // the kind.
                for (Series &series : m_series) {
                    if (series.kind->group != group || series.kind->subgroup != subgroup)
                        continue;
                    Node seriesNode;
                    seriesNode.number = number();
                    seriesNode.parent = subNumber;
                    seriesNode.hasChildren = true;
                    // Captions name the series with its product in every language.
                    const Texts &noun = m_terms(series.kind->nouns.front());
                    // The kind's first noun, a space and the series code, for example "standard
                    // cylinder KLBC" in English.
                    for (size_t l = 0; l < noun.size(); ++l)
                        seriesNode.caption[l] = noun[l] + u' ' + QString::fromStdString(series.code);
                    series.node = seriesNode.number;
                    m_nodes.push_back(seriesNode);
                    for (const std::string &leaf : series.leaves) {
                        Node leafNode;
                        leafNode.number = number();
                        leafNode.parent = series.node;
                        // leafFormat with the size filled in: "Ø {A}" and "32" give "Ø 32", joined
                        // to the series caption as "standard cylinder KLBC, Ø 32".
                        const QString size = QString::fromStdString(replaceAll(series.kind->leafFormat, "{A}", leaf));
                        for (size_t l = 0; l < noun.size(); ++l)
                            leafNode.caption[l] = joinTexts(int(l), seriesNode.caption[l], size);
                        series.leafNodes.push_back(leafNode.number);
                        m_nodes.push_back(leafNode);
                    }
                }
            }
        }
        // Both counts are fixed by the constants, so a kind list that changes the number of
        // structural nodes fails here.
        if (int(m_nodes.size()) != kTreeNodes || m_nodes.back().number > kMaxNodeNumber)
            fail(QStringLiteral("tree has %1 nodes up to %2").arg(m_nodes.size()).arg(m_nodes.back().number));
    }

    // Shuffles the indices of the kind's sizes, keeps the first count of them and sorts them back,
    // so the chosen leaves keep the order of the kind's {A} list.
    std::vector<std::string> chooseLeaves(const Series &series, int count)
    {
        const std::vector<std::string> &all = series.kind->a;
        std::vector<size_t> order(all.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        m_random.shuffle(order);
        // Sizes the program's own examples name must exist.
        const std::string required = series.code == "KGTZ-GF" || series.code == "KRNU" ? "10"
                                   : series.code == "KLBC"                           ? "32"
                                   : series.code == "KCNGF"                          ? "3/4"
                                                                                     : "";
        if (!required.empty()) {
            const auto at = std::find(all.begin(), all.end(), required) - all.begin();
            // Moving the required size's index to the front makes sure resize keeps it whatever
            // the shuffle did. This needs the size to be in the kind's list.
            std::iter_swap(std::find(order.begin(), order.end(), size_t(at)), order.begin());
        }
        order.resize(static_cast<size_t>(count));
        std::sort(order.begin(), order.end());
        std::vector<std::string> leaves;
        for (const size_t i : order)
            leaves.push_back(all[i]);
        return leaves;
    }

    // -- products

    void buildProducts()
    {
        // Share the products out by weight, within each series' capacity.
        const auto capacity = [](const Series &s) {
            // Maximum products of a series: one per leaf and combination of {B} and {C} options,
            // for example 4 leaves × 6 × 3 = 72.
            return int(s.leaves.size()) * optionCount(s.kind->b) * optionCount(s.kind->c);
        };
        // Shares total out among the kind "X" series when variable is true, or among all others.
        // Each series first gets one product per leaf. The rest goes out in rounds, in proportion
        // to weight divided by the kind's series count, never beyond a series' capacity.
        const auto distribute = [&](bool variable, int total) {
            std::vector<Series *> members;
            for (Series &s : m_series)
                if ((s.kind->kind == "X") == variable) {
                    members.push_back(&s);
                    s.products = int(s.leaves.size()); // every leaf gets a product
                    total -= s.products;
                }
            if (total < 0)
                fail(QStringLiteral("too many leaves for the products"));
            while (total > 0) {
                // Full series drop out of the sum, so their weight does not dilute the others'
                // shares.
                double weights = 0;
                for (Series *s : members)
                    if (s->products < capacity(*s))
                        weights += double(s->kind->weight) / s->kind->series;
                if (weights <= 0) {
                    for (const Series *s : members)
                        std::fprintf(stderr, "%s leaves %zu capacity %d\n", s->code.c_str(), s->leaves.size(), capacity(*s));
                    fail(QStringLiteral("series too small for %1 more products").arg(total));
                }
                int given = 0;
                for (Series *s : members) {
                    const int room = capacity(*s) - s->products;
                    if (room <= 0)
                        continue;
                    // Example: weight 80 over 14 series, weights summing to 50 and 100 products
                    // left give 80 / 14 / 50 × 100 ≈ 11.4, so 11 products, at least 1 and at most
                    // the room left. Rounding down leaves a remainder for the next round.
                    const double share = double(s->kind->weight) / s->kind->series / weights * total;
                    const int add = std::min(room, std::max(1, int(share)));
                    // The running given keeps one round from handing out more than is left.
                    const int granted = std::min(add, total - given);
                    s->products += granted;
                    given += granted;
                    if (given == total)
                        break;
                }
                total -= given;
            }
        };
        // The kind "X" series are served from their own fixed count; all other series share the
        // rest.
        distribute(true, kVariableLength);
        distribute(false, kProducts - kVariableLength);

        for (size_t si = 0; si < m_series.size(); ++si) {
            Series &series = m_series[si];
            const SeriesKind &kind = *series.kind;
            struct Combo
            {
                int leaf;
                std::string b, c;
            };
            std::vector<Combo> combos;
            // An empty option list becomes one empty string, so combinations still form and the
            // pattern's placeholder becomes empty.
            const std::vector<std::string> bs = kind.b.empty() ? std::vector<std::string>{""} : kind.b;
            const std::vector<std::string> cs = kind.c.empty() ? std::vector<std::string>{""} : kind.c;
            for (int leaf = 0; leaf < int(series.leaves.size()); ++leaf)
                for (const std::string &b : bs)
                    for (const std::string &c : cs)
                        combos.push_back({leaf, b, c});
            // The shuffle picks which combinations become products. The stable partitions that
            // follow reorder without losing that random order within each part.
            m_random.shuffle(combos);
            // One product per leaf first, then the rest; named rows go first of all.
            std::stable_partition(combos.begin(), combos.end(), [&, seen = std::set<int>()](const Combo &combo) mutable {
                return seen.insert(combo.leaf).second;
            });
            std::stable_partition(combos.begin(), combos.end(), [&](const Combo &combo) {
                const std::string &leaf = series.leaves[static_cast<size_t>(combo.leaf)];
                return (series.code == "KGTZ-GF" && leaf == "10" && combo.b == "10" && combo.c == "P-A")
                    || (series.code == "KLBC" && leaf == "32" && combo.b == "50" && combo.c == "PQVA-N3");
            });
            // Unused combinations give the discontinued products their type codes.
            for (size_t i = static_cast<size_t>(series.products); i < combos.size() && m_spareTypes.size() < 4000; ++i)
                m_spareTypes.push_back({typeCode(series, series.leaves[static_cast<size_t>(combos[i].leaf)],
                                                 combos[i].b, combos[i].c),
                                        int(si)});
            combos.resize(static_cast<size_t>(series.products));

            for (const Combo &combo : combos) {
                Product product;
                product.series = int(si);
                product.leaf = combo.leaf;
                product.b = combo.b;
                product.c = combo.c;
                product.type = typeCode(series, series.leaves[static_cast<size_t>(combo.leaf)], combo.b, combo.c);
                product.kind = QString::fromStdString(kind.kind);
                // Each product picks a packing unit uniformly from the kind's list, so a repeated
                // entry is more likely.
                product.packingUnit = QString::fromStdString(kind.packingUnits[static_cast<size_t>(
                    m_random.below(int(kind.packingUnits.size())))]);
                m_products.push_back(std::move(product));
            }
        }
        if (int(m_products.size()) != kProducts)
            fail(QStringLiteral("%1 products instead of %2").arg(m_products.size()).arg(kProducts));

        // Type codes must be unique across all series. A clash, such as two patterns producing the
        // same string, ends the program.
        std::set<std::string> types;
        for (const Product &product : m_products)
            if (!types.insert(product.type).second)
                fail(QStringLiteral("duplicate type code %1").arg(QString::fromStdString(product.type)));

        for (Product &product : m_products) {
            const Series &series = m_series[static_cast<size_t>(product.series)];
            // Seeded from the series and leaf alone: photoSeed 5 and leaf 2 give seed 657. Every
            // product of that leaf therefore gets the same PIC_, while SIG_ draws from the main
            // stream and differs per product.
            Random picture(std::uint64_t(series.photoSeed) * 131 + std::uint64_t(product.leaf));
            product.pic = hex32(picture);
            product.sig = hex32(m_random);
            if (series.symbol)
                product.sym = QStringLiteral("%1").arg(series.symbol + product.leaf % 3, 8, 10, QLatin1Char('0'));
            if (m_random.percent(series.kind->accessoryPercent)) {
                // The list holds group numbers from 0 to one less than the count, between
                // semicolons: three groups give ";0;1;2;".
                const int groups = m_random.between(1, 8);
                QString list = QStringLiteral(";");
                for (int g = 0; g < groups; ++g)
                    list += QString::number(g) + u';';
                product.hasAcc = list;
            }
            product.nodes[0] = series.leafNodes[static_cast<size_t>(product.leaf)];
            // A few products are also listed under another group.
            for (size_t extra = 1; extra < 5; ++extra) {
                // The chances are conditional: about 3% of products get a second node, 0.5% of
                // those a third, and 0.1% of those a fourth or fifth. The first failed draw stops,
                // so filled slots are contiguous. An extra node may be any series' leaf, the
                // product's own included.
                if (!m_random.percent(extra == 1 ? 3.0 : extra == 2 ? 0.5 : 0.1))
                    break;
                const Series &other = m_series[static_cast<size_t>(m_random.below(int(m_series.size())))];
                product.nodes[extra] = other.leafNodes[static_cast<size_t>(m_random.below(int(other.leafNodes.size())))];
            }
        }
    }

    // Fills the placeholders in a fixed order, {L} last. Pattern "{S}-{A}-{L}-{B}-{C}" with
    // "KDSBF", "32", "PPVA", "N3" and a four-space length form gives "KDSBF-32-    -PPVA-N3".
    std::string typeCode(const Series &series, const std::string &a, const std::string &b, const std::string &c) const
    {
        std::string type = series.kind->pattern;
        type = replaceAll(type, "{S}", series.code);
        type = replaceAll(type, "{A}", a);
        type = replaceAll(type, "{B}", b);
        type = replaceAll(type, "{C}", c);
        type = replaceAll(type, "{L}", series.lengthForm);
        return type;
    }

    // -- descriptions

    void buildDescriptions()
    {
        // Every kind's nouns alone and with each qualifier; then pairs of
        // qualifiers until the list is full.
        auto &index = m_descriptionIndex;
        // Ignores a combination already listed, and anything past kDescriptions. The index records
        // where each combination sits in m_descriptions.
        auto add = [&](const std::string &noun, const std::string &q1, const std::string &q2) {
            const auto key = std::make_tuple(noun, q1, q2);
            if (index.count(key) || int(m_descriptions.size()) >= kDescriptions)
                return;
            index[key] = int(m_descriptions.size());
            m_descriptions.push_back({noun, q1, q2, false});
        };
        // Every noun of every kind comes first, bare and with each single qualifier, so each noun
        // has a bare entry unless the list filled before reaching it.
        for (const SeriesKind &kind : seriesKinds())
            for (const std::string &noun : kind.nouns) {
                add(noun, "", "");
                for (const std::string &q : kind.qualifiers)
                    add(noun, q, "");
            }
        // The number of bare and single-qualifier descriptions; twins are copied only from these.
        const int single = int(m_descriptions.size());
        // Pairs of distinct qualifiers are tried for at most 20 rounds and stop 8 short of
        // kDescriptions, leaving at least eight places for twins. ("a", "b") and ("b", "a") are
        // separate entries.
        for (int round = 0; int(m_descriptions.size()) < kDescriptions - 8 && round < 20; ++round)
            for (const SeriesKind &kind : seriesKinds())
                for (const std::string &noun : kind.nouns)
                    if (kind.qualifiers.size() > 1 && int(m_descriptions.size()) < kDescriptions - 8) {
                        const size_t i = static_cast<size_t>(m_random.below(int(kind.qualifiers.size())));
                        const size_t j = static_cast<size_t>(m_random.below(int(kind.qualifiers.size())));
                        if (i != j)
                            add(noun, kind.qualifiers[i], kind.qualifiers[j]);
                    }
        // Twins: the same English text as an earlier description, translated
        // a little differently. Discontinued products matching such a text take the later one.
        while (int(m_descriptions.size()) < kDescriptions) {
            // Bare descriptions are skipped, since brackets around nothing would give no different
            // text.
            Description twin = m_descriptions[static_cast<size_t>(m_random.below(single))];
            if (twin.qualifier.empty())
                continue;
            twin.parenthesised = true;
            m_twins.push_back(int(m_descriptions.size()));
            m_descriptions.push_back(twin);
        }

        // Each product reads its description from its series' noun and its options.
        for (Product &product : m_products) {
            const Series &series = m_series[static_cast<size_t>(product.series)];
            const SeriesKind &kind = *series.kind;
            // The noun follows the global series index: index 5 with a kind of 4 nouns reads
            // nouns[1].
            const std::string &noun = kind.nouns[static_cast<size_t>(product.series) % kind.nouns.size()];
            // The hash h picks h % (qualifiers + 1): any index below the qualifier count names
            // that qualifier, and the last index means none. With 4 qualifiers, a remainder of 4
            // gives the bare noun.
            const size_t option = stableHash(product.b + "|" + product.c) % (kind.qualifiers.size() + 1);
            const std::string qualifier = option == kind.qualifiers.size() ? "" : kind.qualifiers[option];
            const auto it = index.find(std::make_tuple(noun, qualifier, std::string()));
            // A combination that did not make the list falls back to the noun's bare description.
            product.description = it == index.end() ? index.at(std::make_tuple(noun, "", "")) : it->second;
        }

        // Description numbers: 953 ascending four-digit numbers.
        std::set<int> numbers;
        // Drawing into a set yields 953 distinct numbers from 1 to 9999 in ascending order, so
        // description i gets the i-th smallest.
        while (int(numbers.size()) < kDescriptions)
            numbers.insert(m_random.between(1, 9999));
        m_descriptionNumbers.assign(numbers.begin(), numbers.end());
        // A few products name a number the list lacks.
        for (int i = 0; i < 24; ++i) {
            int missing = m_random.between(1, 9999);
            while (numbers.count(missing))
                missing = m_random.between(1, 9999);
            // The product is drawn at random, so two overrides can land on one product, the later
            // replacing the earlier. The number is formatted to four digits like the others.
            m_products[static_cast<size_t>(m_random.below(kProducts))].xynoOverride =
                QStringLiteral("%1").arg(missing, 4, 10, QLatin1Char('0'));
        }
    }

    QString descriptionText(const Description &d, int language) const
    {
        const auto text = [&](const std::string &english) {
            // Empty English stays empty without a term lookup, so absent parts are not reported as
            // missing terms.
            return english.empty() ? QString() : m_terms(english)[static_cast<size_t>(language)];
        };
        QString qualifiers = text(d.qualifier);
        if (!d.second.empty())
            qualifiers = joinTexts(language, qualifiers, text(d.second));
        // Outside English, a twin reads like "noun (qualifier)" where its original reads "noun,
        // qualifier". In both English columns the two read the same.
        if (d.parenthesised && language != kEnglishGB && language != kEnglishUS)
            return text(d.noun) + QStringLiteral(" (") + qualifiers + u')';
        return joinTexts(language, text(d.noun), qualifiers);
    }

    // -- part numbers

    void assignPartNumbers()
    {
        std::set<QString> used;
        const auto draw = [&]() {
            for (;;) {
                const int roll = m_random.below(1000);
                // Of 1000 rolls, 8 give a four-digit number, 42 a five-digit one, 590 one from
                // 150000 to 699999 and 360 one from 8000000 to 8160000. A number already used is
                // drawn again.
                const int number = roll < 8     ? m_random.between(1000, 9999)
                                 : roll < 50    ? m_random.between(10000, 99999)
                                 : roll < 640   ? m_random.between(150000, 699999)
                                                : m_random.between(8000000, 8160000);
                const QString text = QString::number(number);
                if (used.insert(text).second)
                    return text;
            }
        };
        // Rows the program names by part number.
        const auto pin = [&](const QString &partNo, auto predicate) {
            // The first product in current order that matches and has no number yet takes the
            // fixed number. It is marked named, so it lands in both range tables, and its number
            // is reserved before any draw.
            for (Product &product : m_products)
                if (product.partNo.isEmpty() && predicate(product)) {
                    product.partNo = partNo;
                    product.named = true;
                    used.insert(partNo);
                    return;
                }
            // A pinned number with no matching product ends the program.
            fail(QStringLiteral("no product for %1").arg(partNo));
        };
        // Matches the exact type code. KGTZ-GF-10-10-P-A exists only because buildProducts puts
        // that combination first.
        const auto withType = [](const char *type) { return [type](const Product &p) { return p.type == type; }; };
        // Matches a series code and a BTN_ kind. The captured pointers refer to string literals
        // that last for the whole program.
        const auto ofSeries = [this](const char *code, const char *kind) {
            return [this, code, kind](const Product &p) {
                return m_series[static_cast<size_t>(p.series)].code == code && p.kind == QLatin1String(kind);
            };
        };
        pin(u"8100554"_s, withType("KGTZ-GF-10-10-P-A"));
        pin(u"564212"_s, ofSeries("VTRAL", "F"));
        pin(u"536256"_s, ofSeries("KQS", ""));
        pin(u"197330"_s, ofSeries("KVTUG", "F"));
        pin(u"547965"_s, ofSeries("KMSN", ""));
        pin(u"8024299"_s, ofSeries("KHQZ", "HQZ"));
        pin(u"8073655"_s, ofSeries("KVZA", "F"));
        pin(u"8102172"_s, ofSeries("KVZB", "F"));
        pin(u"8108611"_s, ofSeries("KDFP", "F"));
        // Numbers are drawn only after all pins, so no drawn number can repeat a pinned one.
        for (Product &product : m_products)
            if (product.partNo.isEmpty())
                product.partNo = draw();
        // Discontinued products had numbers of their own.
        for (int i = 0; i < kDiscontinued; ++i)
            m_discontinuedNumbers.push_back(draw());

        // Sorts as strings, not values: "10000" comes before "9999". All product tables follow
        // this order. Products keep their series and leaf indices, so nothing else needs updating.
        std::sort(m_products.begin(), m_products.end(),
                  [](const Product &a, const Product &b) { return a.partNo < b.partNo; });
    }

    // -- tables

    void writeProductTables(Writer &out)
    {
        // Each product table starts with a header line naming its column, then has one line per
        // product in part-number order. The TreeNode tables have no header.
        QStringList partNo{u"PARTNO_"_s}, type{u"TYPE_"_s}, packing{u"PACKINGUNIT_"_s}, sort{u"SORTTYPE_"_s},
            btn{u"BTN_"_s}, pic{u"PIC_"_s}, sig{u"SIG_"_s}, sym{u"SYM_"_s}, xyno{u"XYNO_"_s}, acc{u"HASACC_"_s};
        std::array<QStringList, 5> tree;

        std::vector<int> byType(m_products.size());
        for (size_t i = 0; i < byType.size(); ++i)
            byType[i] = int(i);
        // SORTTYPE_ is the product's 1-based position when all type codes are put in natural
        // order, so "KQS-8..." ranks before "KQS-10...".
        std::sort(byType.begin(), byType.end(), [this](int a, int b) {
            return naturalLess(m_products[static_cast<size_t>(a)].type, m_products[static_cast<size_t>(b)].type);
        });
        std::vector<int> rank(m_products.size());
        for (size_t i = 0; i < byType.size(); ++i)
            rank[static_cast<size_t>(byType[i])] = int(i) + 1;

        for (size_t i = 0; i < m_products.size(); ++i) {
            const Product &p = m_products[i];
            partNo << p.partNo;
            type << QString::fromStdString(p.type);
            packing << p.packingUnit;
            sort << QString::number(rank[i]);
            btn << p.kind;
            pic << p.pic;
            sig << p.sig;
            sym << p.sym;
            // The four-digit description number, or the override for products that name a number
            // absent from BNN_ID.
            xyno << (p.xynoOverride.isEmpty()
                         ? QStringLiteral("%1").arg(m_descriptionNumbers[static_cast<size_t>(p.description)], 4, 10,
                                                    QLatin1Char('0'))
                         : p.xynoOverride);
            acc << p.hasAcc;
            for (size_t t = 0; t < 5; ++t)
                tree[t] << (p.nodes[t] ? QString::number(p.nodes[t]) : QString());
        }
        out.write(u"PARTNO_"_s, partNo);
        out.write(u"TYPE_"_s, type);
        out.write(u"PACKINGUNIT_"_s, packing);
        out.write(u"SORTTYPE_"_s, sort);
        out.write(u"BTN_"_s, btn);
        out.write(u"PIC_"_s, pic);
        out.write(u"SIG_"_s, sig);
        out.write(u"SYM_"_s, sym);
        out.write(u"XYNO_"_s, xyno);
        out.write(u"HASACC_"_s, acc);
        for (size_t t = 0; t < 5; ++t)
            out.write(QStringLiteral("TreeNode%1").arg(t + 1), tree[t]);
    }

    void writeTextTables(Writer &out)
    {
        QStringList numbers;
        for (const int n : m_descriptionNumbers)
            numbers << QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        // One line per description, in ascending number order, without a header.
        out.write(u"BNN_ID"_s, numbers);

        // 25 blocks of 953 lines, one per product text language in column order, 23825 lines in
        // all. Line k of each block is description k.
        QStringList blocks;
        for (int language = 0; language < kTextLanguages; ++language)
            for (const Description &d : m_descriptions)
                blocks << descriptionText(d, language);
        out.write(u"ProductStrings"_s, blocks);

        // Estonian and Catalan get tables of their own: a single block each, followed by two empty
        // lines.
        for (const auto &[name, language] : {std::pair{u"Strings_ET"_s, kEstonian}, std::pair{u"Strings_CA"_s, kCatalan}}) {
            QStringList lines;
            for (const Description &d : m_descriptions)
                lines << descriptionText(d, language);
            lines << QString() << QString();
            out.write(name, lines);
        }
    }

    void writeTreeTables(Writer &out)
    {
        QStringList nodes, names;
        for (const Node &node : m_nodes) {
            // "number;parent;X" for nodes with children, with a space in place of X otherwise.
            nodes << QStringLiteral("%1;%2;%3").arg(node.number).arg(node.parent).arg(node.hasChildren ? u"X"_s : u" "_s);
            // 28 lines per node: the 25 product text languages and Catalan, English GB again, and
            // then the release text for node 0 or an empty line otherwise. The Estonian caption is
            // not written.
            for (int column = 0; column < 28; ++column) {
                if (column < 26)
                    names << node.caption[static_cast<size_t>(column)];
                else if (column == 26)
                    names << node.caption[kEnglishGB];
                else
                    names << (node.number == 0 ? kRelease : QString());
            }
        }
        out.write(u"TREENODES_"_s, nodes);
        out.write(u"NodeNames"_s, names);
    }

    // Each product goes in with the given chance in percent; keepLast forces in the last one in
    // part-number order.
    QStringList subset(double percent, bool keepLast)
    {
        QStringList lines;
        for (size_t i = 0; i < m_products.size(); ++i)
            if ((keepLast && i + 1 == m_products.size()) || m_random.percent(percent))
                lines << m_products[i].partNo;
        return lines;
    }

    void writeRangeTables(Writer &out)
    {
        // EU and US ranges overlap; some products are in neither.
        QStringList eu{u"PARTNO_"_s}, us{u"PARTNO_"_s};
        for (size_t i = 0; i < m_products.size(); ++i) {
            // The last product, and every product with a pinned number, always go into both
            // ranges.
            const bool last = i + 1 == m_products.size() || m_products[i].named;
            // One roll decides both ranges: EU for 0–83, US for 14–85 and 97–99. So 70% are in
            // both, 14% only in EU, 5% only in US and 11% (86–96) in neither.
            const int roll = m_random.below(100);
            if (last || roll < 84)
                eu << m_products[i].partNo;
            if (last || (roll >= 14 && roll < 86) || roll >= 97)
                us << m_products[i].partNo;
        }
        out.write(u"PARTNO_EU"_s, eu, Writer::Mark::None);
        out.write(u"PARTNO_US"_s, us, Writer::Mark::None);

        // Each region table draws independently from all products, with the given chance.
        const std::pair<const char16_t *, double> regions[] = {
            {u"LFP_EMEA", 12}, {u"LFP_NAM", 8.5}, {u"LFP_GCN", 7}, {u"LFP_DACH", 11},
            {u"LFP_NAS", 5}, {u"LFP_SEA", 6}, {u"LFP_IN", 4}, {u"LFP_SAM", 3},
        };
        for (const auto &[name, percent] : regions) {
            QStringList lines = subset(percent, false);
            const QString table = QString::fromUtf16(name);
            // Only these two region tables start with a header line.
            if (table == u"LFP_NAM" || table == u"LFP_SAM")
                lines.prepend(u"MATNR"_s);
            out.write(table, lines, Writer::Mark::None);
        }
    }

    // Walks the products in part-number order. Once the limit is reached, && stops before the
    // chance is drawn, so no further values leave m_random.
    QStringList partNumbersOf(const std::function<bool(const Product &)> &predicate, double percent, int limit)
    {
        QStringList lines;
        for (const Product &p : m_products)
            if (int(lines.size()) < limit && predicate(p) && m_random.percent(percent))
                lines << p.partNo;
        return lines;
    }

    void writeSmallTables(Writer &out)
    {
        const auto any = [](const Product &) { return true; };
        const auto family = [this](const char *group) {
            return [this, group](const Product &p) { return m_series[static_cast<size_t>(p.series)].kind->group == group; };
        };
        // About 6% of the valve terminal group's products, at most 180, with the two pinned
        // numbers removed.
        QStringList twoLine = partNumbersOf(family("valve terminals"), 6, 180);
        twoLine.removeAll(u"197330"_s);
        twoLine.removeAll(u"547965"_s);
        out.write(u"ZweiZeiligerIDCode"_s, twoLine, Writer::Mark::None);
        // Fixed ID code starts, written as they stand.
        out.write(u"LBStartIDCode"_s,
                  {u"03"_s, u"04"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"20"_s, u"21"_s, u"22"_s,
                   u"30"_s, u"31"_s, u"40"_s, u"41"_s, u"50"_s, u"51"_s, u"60"_s, u"70"_s, u"80"_s, u"90"_s},
                  Writer::Mark::None);
        // Valve products join with a 40% chance and cylinders with 25%. Sorting afterwards orders
        // the combined list as strings.
        QStringList reliability = partNumbersOf(family("valves"), 40, 100000);
        reliability += partNumbersOf(family("cylinders"), 25, 100000);
        reliability.sort();
        out.write(u"RelDataSheet"_s, reliability, Writer::Mark::None);
        // About 30% of kind "F" products, at most 400, with 564212 added if it is missing, before
        // sorting.
        QStringList configurable = partNumbersOf([](const Product &p) { return p.kind == u"F"; }, 30, 400);
        if (!configurable.contains(u"564212"_s))
            configurable << u"564212"_s;
        configurable.sort();
        out.write(u"KMAT_KOREA"_s, configurable, Writer::Mark::None);
        out.write(u"PartNo_Appvale"_s, partNumbersOf(family("motors and controllers"), 30, 250), Writer::Mark::None);
        out.write(u"PARTNO_NPC"_s, partNumbersOf(any, 0.3, 150), Writer::Mark::None);
        out.write(u"OUTDATED_CAD"_s, partNumbersOf(any, 1.2, 500), Writer::Mark::None);
        out.write(u"PartNoDrillTemplate"_s, partNumbersOf(family("accessories"), 5, 200), Writer::Mark::None);
        out.write(u"PartNoIDCodeTool"_s, partNumbersOf(family("valve terminals"), 15, 300), Writer::Mark::None);

        std::set<QString> users;
        // Names of one or two syllables plus a capital letter: "MA" + "KE" + "Q" gives "MAKEQ".
        // Drawing goes on until 900 distinct names exist, and the set writes them in sorted order.
        static const char *const syllables[] = {"MA", "KE", "RO", "TI", "BA", "SU", "LE", "NO", "HA", "FI",
                                                "DE", "GU", "WO", "PE", "ZA", "JO", "CH", "ST", "BR", "KL"};
        while (users.size() < 900) {
            QString name;
            const int parts = m_random.between(1, 2);
            for (int i = 0; i < parts; ++i)
                name += QLatin1String(syllables[m_random.below(20)]);
            name += QChar(u'A' + m_random.below(26));
            users.insert(name);
        }
        out.write(u"PRICEUSERS"_s, QStringList(users.begin(), users.end()), Writer::Mark::None);
    }

    void writeLengthTables(Writer &out)
    {
        // Four parallel tables, each with its header and one line per kind "X" product in
        // part-number order.
        QStringList partNos{u"PARTNO_"_s}, minima{u"VALMIN_"_s}, maxima{u"VALMAX_"_s}, units{u"UNITID_"_s};
        for (const Product &p : m_products) {
            if (p.kind != u"X")
                continue;
            const SeriesKind &kind = *m_series[static_cast<size_t>(p.series)].kind;
            partNos << p.partNo;
            units << QString::fromStdString(kind.unit);
            // Metres: minimum 0.1 to 0.9, maximum 20 to 100.
            if (kind.unit == "m") {
                minima << QStringLiteral("0.%1").arg(m_random.between(1, 9));
                maxima << QString::number(m_random.between(20, 100));
            } else if (kind.unit == "\"") {
                minima << QStringLiteral("%1.5").arg(m_random.between(0, 2));
                maxima << QString::number(m_random.between(40, 120));
            } else {
                // Every other unit, such as "mm": minimum 1 to 20, maximum 500 to 6000 in steps of
                // 100.
                minima << QString::number(m_random.between(1, 20));
                maxima << QString::number(m_random.between(5, 60) * 100);
            }
        }
        // The header plus one line per kind "X" product must equal kVariableLength + 1, that is
        // 1256 lines.
        if (partNos.size() != kVariableLength + 1)
            fail(QStringLiteral("%1 variable-length lines").arg(partNos.size()));
        out.write(u"X_PARTNO"_s, partNos, Writer::Mark::None);
        out.write(u"VALMIN"_s, minima, Writer::Mark::None);
        out.write(u"VALMAX"_s, maxima, Writer::Mark::None);
        out.write(u"UNITID"_s, units, Writer::Mark::None);
    }

    void writeDiscontinued(Writer &out)
    {
        QStringList lines;
        for (int i = 0; i < kDiscontinued; ++i) {
            // Spare type codes are drawn with repeats allowed, so two discontinued lines can share
            // a type. The series index picks the kind whose nouns the text uses.
            const auto &[type, seriesIndex] = m_spareTypes[static_cast<size_t>(m_random.below(int(m_spareTypes.size())))];
            const SeriesKind &kind = *m_series[static_cast<size_t>(seriesIndex)].kind;
            QString english;
            // Rolls 0–5 take a twin's English text, which equals its original's as well; rolls
            // 6–89 take an English description like the series' products; rolls 90–99 take one of
            // five fixed texts. With no twins, the lowest rolls fall to the second case.
            const int roll = m_random.below(100);
            if (roll < 6 && !m_twins.empty()) {
                // Matches two lines of the English block.
                english = descriptionText(m_descriptions[static_cast<size_t>(m_twins[static_cast<size_t>(
                                              m_random.below(int(m_twins.size())))])],
                                          kEnglishGB);
            } else if (roll < 90) {
                // Most read like the current products of their series.
                const std::string &noun = kind.nouns[static_cast<size_t>(m_random.below(int(kind.nouns.size())))];
                const std::string &qualifier = kind.qualifiers[static_cast<size_t>(m_random.below(int(kind.qualifiers.size())))];
                const auto it = m_descriptionIndex.find(std::make_tuple(noun, qualifier, std::string()));
                // Falls back to the bare noun when that noun and qualifier pair was never listed.
                const int d = it != m_descriptionIndex.end() ? it->second : m_descriptionIndex.at(std::make_tuple(noun, "", ""));
                english = descriptionText(m_descriptions[static_cast<size_t>(d)], kEnglishGB);
            } else {
                static const char *const retired[] = {"valve, old design", "cylinder with magnet, discontinued",
                                                      "coupling (replaced)", "sensor, former series", "filter cartridge"};
                english = QString::fromLatin1(retired[m_random.below(5)]);
            }
            // Each line reads "part number;type code;English text".
            lines << m_discontinuedNumbers[static_cast<size_t>(i)] + u';' + QString::fromStdString(type) + u';' + english;
        }
        out.write(u"OUTDATEDPRODUCTS"_s, lines, Writer::Mark::Utf16);
    }

    void writeProgramStrings(Writer &out)
    {
        QStringList lines;
        // Skips the header row. Each row must have 10 tab fields: field 0 is its number for the
        // overrides, fields 1–7 the block's header texts, and field 9 the interface language code.
        for (const QString &row : m_languageRows.mid(1)) {
            const QStringList f = row.split(u'\t');
            if (f.size() != 10)
                fail(QStringLiteral("language row with %1 fields").arg(f.size()));
            const int number = f[0].toInt();
            // The country is the part of field 4 after its first underscore, so "de_AT" gives
            // "AT"; it ends the ninth header line.
            const QString country = f[4].section(u'_', 1);
            lines << f[1] << QString(40, u'=') << f[2] << f[3] << f[4] << f[5] << f[6] << f[7]
                  << QStringLiteral("norix.example/") + country;
            const QStringList &texts = m_interfaceTexts.forLanguage(f[9]);
            // Line numbers start at 9, after the header lines, matching the numbering of the
            // interface text files and the override keys.
            for (int i = 0; i < int(texts.size()); ++i)
                lines << m_interfaceTexts.overrideFor(number, i + 9).value_or(texts[i]);
        }
        // Any row count other than kLanguageRows makes this fail.
        if (lines.size() != kLanguageRows * kBlockLength)
            fail(QStringLiteral("%1 interface lines instead of %2").arg(lines.size()).arg(kLanguageRows * kBlockLength));
        out.write(u"ProgramStrings"_s, lines);
    }

    const Terms &m_terms;
    QStringList m_languageRows;
    const class InterfaceTexts &m_interfaceTexts;
    // A fixed seed, so every run gives the same output. Apart from the per-leaf picture
    // generators, all draws come from this one stream.
    Random m_random{0x5A31C0DE2026ULL};
    // Every series code in use, listed or invented, so invented codes stay unique.
    std::set<std::string> m_codes;
    std::vector<Series> m_series;
    std::vector<Node> m_nodes;
    std::vector<Product> m_products;
    std::vector<std::pair<std::string, int>> m_spareTypes; // type code, series
    // Maps (noun, qualifier, second qualifier) to an index in m_descriptions.
    std::map<std::tuple<std::string, std::string, std::string>, int> m_descriptionIndex;
    std::vector<Description> m_descriptions;
    // Indices of the twin descriptions, used for discontinued texts that match two English lines.
    std::vector<int> m_twins;
    // Parallel to m_descriptions: the four-digit number of each description.
    std::vector<int> m_descriptionNumbers;
    std::vector<QString> m_discontinuedNumbers;
};

} // namespace

int main(int argc, char *argv[])
{
    // Needs exactly four arguments. Wrong usage exits with status 2, other failures with 1.
    if (argc != 5) {
        std::fprintf(stderr, "usage: zelquist-catalogue-gen OUTDIR TERMS.tsv LANGUAGE-ROWS.tsv PROGRAM-STRINGS.tsv\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parent folders, and succeeds if the folder already exists.
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot create %1").arg(folder));

    // The term file, the language rows and the English interface texts are read before any table
    // is written. Other languages' interface files load only while ProgramStrings is built.
    const Terms terms(QString::fromLocal8Bit(argv[2]));
    const QStringList languageRows = readLines(QString::fromLocal8Bit(argv[3]));
    const InterfaceTexts interfaceTexts(QString::fromLocal8Bit(argv[4]));

    Writer writer(folder);
    // The temporary generator lives until run returns, while the terms and interface texts it
    // refers to outlive it.
    Generator(terms, languageRows, interfaceTexts).run(writer);
    return 0;
}
