/*
 * Reads the user data files of the data folders into Files and hands their contents to the product
 * list, the catalogue tree, the result colouring and the type matcher. load takes the first file
 * of each kind. For every file with an expiry setting, load checks the date: an expired file adds
 * a notice, and a date that does not parse stops that file. Search key entries are sorted
 * case-insensitively and indexed by part number in a separate code-unit order for withPartNo.
 * Information and message files are hashed by part number. Several helpers keep pointers into the
 * Files they were given, so that Files must outlive what they return.
 */
#include "UserData.h"

#include "UserDataText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace UserData {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kInformationSection = QStringLiteral("Additional_Information");

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt; // gone between listing and reading: skipped
    return file.readAll();
}

// The expiry date and its message; a date that does not parse is a
// conversion error that stops the rest of the file.
Validity readValidity(const UserDataText &text, const QString &fileName)
{
    Validity validity;
    // Title and message fall back to defaults, so a file without them still produces a readable
    // notice.
    validity.title = text.text(kSettings, u"ExpirationTitle", QStringLiteral("Information"));
    validity.message = text.text(kSettings, u"ExpirationMessage", fileName + QStringLiteral(" is expired"));
    const std::optional<QString> date = text.value(kSettings, u"ExpirationDate");
    if (!date)
        return validity;
    // The captures are day, month and year in that order. QDate takes them reversed, and a year of
    // "24" stays year 24.
    static const QRegularExpression dayMonthYear(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,2})-(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch match = dayMonthYear.match(*date);
    const QDate parsed = match.hasMatch()
        ? QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt())
        : QDate();
    // A text that fails the pattern, or names an impossible day such as 31-02-2024, marks the file
    // malformed. A missing date only means the file never expires.
    if (!parsed.isValid())
        validity.malformed = true;
    else
        validity.expires = parsed;
    return validity;
}

// Adds the expiry warning when it is due; false when the date did not parse.
bool checkValidity(const Validity &validity, const QString &folder, const QString &fileName, const QDate &today,
                   QList<Notice> &notices)
{
    if (validity.malformed)
        return false;
    // The warning starts the day after the expiry date. An expired file still returns true, so it
    // is loaded anyway.
    if (validity.expires && today > *validity.expires)
        notices.append({validity.title, validity.message + QStringLiteral("\n\n") + folder + fileName});
    return true;
}

FileEncryption::Markers markersOf(const UserDataText &text)
{
    return FileEncryption::readMarkers(text.allLines());
}


// The first listed name that begins with `prefix`, compared with case.
QString firstBeginningWith(const QStringList &names, const QString &prefix)
{
    for (const QString &name : names) {
        // The prefix test is case-sensitive, unlike the case-insensitive fallback in load.
        if (name.startsWith(prefix))
            return name;
    }
    return {};
}

// Where `c` first stands in `text`, else the text's size. A plain loop: QStringView::indexOf
// is built for long texts, and the fields of a line are short.
qsizetype indexOrEnd(QStringView text, char16_t c)
{
    return std::find(text.begin(), text.end(), c) - text.begin();
}

// A text to sort in QString's order (by UTF-16 code unit, then by length),
// optionally with its ASCII capitals read as small letters.
struct SortText
{
    QStringView text;
    bool lowerAscii = false;
    char16_t at(qsizetype i) const
    {
        const char16_t u = text[i].unicode();
        // Only ASCII capitals are lowered. Other text must arrive already folded, as
        // entryLinesWithoutCase arranges.
        return lowerAscii && u >= u'A' && u <= u'Z' ? char16_t(u - u'A' + u'a') : u;
    }
};

// The indices of `texts` in order of the texts, equal texts in index order.
// Large files make this costly mostly by reaching each text in memory, so the
// eight code units after what all texts share are packed into integers, and
// the texts themselves are read only when those are equal and the texts longer.
std::vector<int> orderOf(const std::vector<SortText> &texts)
{
    // shared ends as the length of the prefix common to all texts. For "apple" and "apricot" it is
    // 2, so the keys pack "ple" and "rico".
    qsizetype shared = texts.empty() ? 0 : texts.front().text.size();
    for (const SortText &text : texts) {
        shared = std::min(shared, text.text.size());
        for (qsizetype i = 0; i < shared; ++i) {
            // After shared is lowered to i, the loop condition ends the scan at this first
            // difference.
            if (text.at(i) != texts.front().at(i))
                shared = i;
        }
    }
    const qsizetype packed = shared + 8;
    struct Key
    {
        quint64 high = 0; // code units shared + 0 ... shared + 3, each 0 past the end
        quint64 low = 0;  // shared + 4 ... shared + 7
        qsizetype size = 0;
        int index = 0;
    };
    std::vector<Key> keys;
    keys.reserve(texts.size());
    for (const SortText &text : texts) {
        Key key{0, 0, text.text.size(), int(keys.size())};
        for (qsizetype i = shared; i < std::min(packed, key.size); ++i)
            (i < shared + 4 ? key.high : key.low) |= quint64(text.at(i)) << (16 * (3 - (i - shared) % 4));
        keys.push_back(key);
    }
    // Ties fall back to the original index, which makes std::sort give the result of a stable
    // sort.
    std::sort(keys.begin(), keys.end(), [&texts, packed](const Key &a, const Key &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (a.size <= packed || b.size <= packed) {
            // Equal so far, so the shorter text begins the longer one.
            return a.size != b.size ? a.size < b.size : a.index < b.index;
        }
        const SortText &x = texts[size_t(a.index)];
        const SortText &y = texts[size_t(b.index)];
        // Only here, with both texts longer than the packed units, are the texts themselves read
        // again.
        for (qsizetype i = packed; i < std::min(a.size, b.size); ++i) {
            if (x.at(i) != y.at(i))
                return x.at(i) < y.at(i);
        }
        return a.size != b.size ? a.size < b.size : a.index < b.index; // equal texts keep their order
    });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const Key &key : keys)
        order.push_back(key.index);
    return order;
}

// The lines that hold "=", in order of their case-folded text, equal lines in their own order.
std::vector<QStringView> entryLinesWithoutCase(const QList<QStringView> &lines)
{
    std::vector<QStringView> entryLines;
    std::vector<SortText> folded;
    QStringList foldedCopies; // keeps the texts of lines beyond ASCII alive while sorting
    for (const QStringView line : lines) {
        // Lines without "=" are left out of the result entirely, not only out of the sort.
        if (indexOrEnd(line, u'=') == line.size())
            continue;
        entryLines.push_back(line);
        // Or'ing every unit gives a value below 0x80 exactly when each unit is below 0x80.
        char16_t all = 0; // every unit or'ed together tells whether the line is ASCII
        for (const QChar c : line)
            all |= c.unicode();
        // ASCII folds by lowering its letters, which the sort does as it reads.
        if (all < 0x80) {
            folded.push_back({line, true});
        } else {
            // The views point at each copy's character data, which stays in place when the list
            // grows.
            foldedCopies << line.toString().toCaseFolded();
            folded.push_back({foldedCopies.constLast(), false});
        }
    }
    std::vector<QStringView> sorted;
    sorted.reserve(entryLines.size());
    // orderOf returns positions into folded, which line up one to one with entryLines.
    for (const int at : orderOf(folded))
        sorted.push_back(entryLines[size_t(at)]);
    return sorted;
}

void index(const auto &entries, QHash<QString, qsizetype> &byPartNo, auto partNoOf)
{
    byPartNo.reserve(qsizetype(entries.size()));
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
        byPartNo.insert(partNoOf(entries[size_t(i)]), i); // the last entry of a part number holds
}

} // namespace

// Declared ahead so that readSearchKeys can use it before its definition.
std::optional<SearchKeyFile> searchKeysOf(const QString &fileName, const UserDataText &text, const Options &options,
                                          QList<Notice> &notices);

QStringList listFiles(const QString &folder, const QString &pattern)
{
    return DataFolders({folder}).matching(pattern);
}

QColor colourSetting(const UserDataText &text, QStringView name, const QColor &defaultColour)
{
    const std::optional<QString> stored = text.value(kSettings, name);
    // A missing setting and a value that does not parse both yield the default.
    return stored ? parseColour(stored->trimmed()).value_or(defaultColour) : defaultColour;
}

std::optional<QColor> parseColour(const QString &text)
{
    // "$" values are hexadecimal with red in the lowest byte, so "$0000FF" is pure red. "$" alone
    // fails toUInt and yields none.
    if (text.startsWith(u'$')) {
        bool ok = false;
        const uint value = text.mid(1).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }
    QString name = text;
    // "clRed" loses its "cl" and becomes "red". Aqua and Fuchsia are renamed to the names
    // QColor::fromString accepts.
    if (name.startsWith(u"cl", Qt::CaseInsensitive))
        name = name.mid(2);
    if (name.compare(u"Aqua", Qt::CaseInsensitive) == 0)
        name = QStringLiteral("cyan");
    else if (name.compare(u"Fuchsia", Qt::CaseInsensitive) == 0)
        name = QStringLiteral("magenta");
    const QColor colour = QColor::fromString(name.toLower());
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

QString SearchKey::listText() const
{
    // A second line is shown even when the type text is empty, which gives "key |  | second line".
    if (!fields[2].isEmpty())
        return key + QStringLiteral(" | ") + fields[1] + QStringLiteral(" | ") + fields[2];
    if (!fields[1].isEmpty())
        return key + QStringLiteral(" | ") + fields[1];
    return key;
}

std::span<const int> SearchKeyFile::withPartNo(const QString &partNo) const
{
    // byPartNo holds entry indices sorted by fields[0]. The sentinel -1 stands for the searched
    // part number on either side of the comparison. The match is exact and case-sensitive, and the
    // span points into byPartNo, so it lives as long as the file does.
    const auto [first, last] = std::equal_range(byPartNo.begin(), byPartNo.end(), -1, [&](int a, int b) {
        const QString &left = a < 0 ? partNo : entries[size_t(a)].fields[0];
        const QString &right = b < 0 ? partNo : entries[size_t(b)].fields[0];
        return left < right;
    });
    return {first, last};
}

const Message *MessageFile::find(const QString &partNo) const
{
    const auto found = byPartNo.constFind(partNo);
    // Null when the part number has no entry. The pointer is into entries and stays valid only
    // while the file is unchanged.
    return found == byPartNo.cend() ? nullptr : &entries[size_t(found.value())];
}

std::optional<std::pair<QString, QString>> InformationFile::filterHints() const
{
    if (showFilter == false)
        return std::nullopt;
    return std::pair{QStringLiteral("\u2714 Filter by ") + description, QStringLiteral("\u2716 Filter by ") + description};
}

QString InformationFile::textFor(const QString &partNo) const
{
    const auto found = byPartNo.constFind(partNo);
    // A part number without an entry shows the file's EmptyValueAdditionalInformation text.
    return found == byPartNo.cend() ? emptyValue : entries[size_t(found.value())].second;
}

SearchKeyFile readSearchKeys(const QString &fileName, const QByteArray &bytes, const Options &options,
                             QList<Notice> &notices)
{
    // A file whose expiry date does not parse gives an empty SearchKeyFile rather than none.
    return searchKeysOf(fileName, UserDataText::fromBytes(bytes), options, notices).value_or(SearchKeyFile{});
}

std::optional<SearchKeyFile> searchKeysOf(const QString &fileName, const UserDataText &text, const Options &options,
                                          QList<Notice> &notices)
{
    if (!checkValidity(readValidity(text, fileName), options.folder, fileName, options.today, notices))
        return std::nullopt;
    SearchKeyFile file;
    file.fileName = fileName;
    file.description = text.text(kSettings, u"AdditionalSearchDescription");
    file.showFastType = text.boolean(kSettings, u"ShowFastType", false);
    file.showInTree = text.boolean(kSettings, u"ShowInTree", true);
    file.documentation = text.text(kSettings, u"Documentation");
    file.colour = colourSetting(text, u"Color", file.colour);
    file.backColour = colourSetting(text, u"BackColor", file.backColour);
    file.columnWidth1 = text.integer(kSettings, u"ColumnWidth1", 150);
    file.columnWidth2 = text.integer(kSettings, u"ColumnWidth2", 250);
    // Entries take the case-insensitive order of their lines, so entries[i] is the i-th sorted
    // line, not the i-th line of the file.
    const std::vector<QStringView> lines = entryLinesWithoutCase(text.lineViews(u"Additional_SearchKey"));
    file.entries.reserve(lines.size());
    // The part numbers for the index, read where they lie together in the file's text.
    std::vector<SortText> partNos;
    partNos.reserve(lines.size());
    for (const QStringView line : lines) {
        const qsizetype equals = indexOrEnd(line, u'=');
        SearchKey &entry = file.entries.emplace_back();
        entry.key = line.first(equals).toString();
        // The fields are the texts between the separators, so a value without a final ";" loses nothing.
        QStringView rest = line.sliced(equals + 1);
        // "K=P1;Type;;x" gives key "K", fields[0] "P1", fields[1] "Type", fields[2] empty and
        // fields[3] "x". Text after the separator that ends the last field is dropped.
        for (size_t k = 0; k < entry.fields.size(); ++k) {
            const qsizetype separator = indexOrEnd(rest, u';');
            entry.fields[k] = rest.first(separator).toString();
            if (k == 0)
                partNos.push_back({rest.first(separator)});
            if (separator == rest.size())
                break;
            rest = rest.sliced(separator + 1);
        }
        // A "|" in the last field stands for ";", which could not survive the splitting above.
        entry.fields[9].replace(u'|', u';');
    }
    // Equal part numbers stay in entry order, as withPartNo promises.
    file.byPartNo = orderOf(partNos);
    return file;
}

InformationFile readInformation(int number, const QString &fileName, const QByteArray &bytes, const Options &options,
                                QList<Notice> &notices)
{
    const UserDataText text = UserDataText::fromBytes(bytes);
    InformationFile file;
    file.number = number;
    file.fileName = fileName;
    // The settings are read before the date check, so a file whose date does not parse still gives
    // its header, with no entries.
    const Validity validity = readValidity(text, fileName);
    file.notShowOnClipboard = text.boolean(kSettings, u"NotShowOnClipboard", false);
    file.markers = markersOf(text);
    file.emptyValue = text.text(kSettings, u"EmptyValueAdditionalInformation");
    // Alternatives exist only in file 4. They are enabled for everyone by the everybodyX marker,
    // or by internalX when the reader runs in internal mode.
    file.showAlternatives = number == 4 && text.boolean(kSettings, u"ShowAlternatives", false);
    file.alternativesEnabled = file.showAlternatives
        && ((file.markers.internalX && options.reader.internalMode) || file.markers.everybodyX);
    file.colour = colourSetting(text, u"Color", Qt::white);
    file.allowEdit = text.boolean(kSettings, u"AllowEdit", false);
    file.alignLeft = text.boolean(kSettings, u"ColumnAlignmentLeft", false);
    file.description = text.text(kSettings, u"AdditionalInformationDescription");
    if (const std::optional<QString> filter = text.value(kSettings, u"ShowFilter"))
        file.showFilter = filter->trimmed() == u"1";
    if (!checkValidity(validity, options.folder, fileName, options.today, notices)) {
        // The true third field is set only on this notice.
        notices.append({QStringLiteral("Confirm"),
                        QStringLiteral("Point Overflow in AdditionalInformation%1.TXT").arg(number), true});
        return file;
    }
    const QList<QStringView> lines = text.lineViews(kInformationSection);
    file.entries.reserve(size_t(lines.size()));
    for (const QStringView line : lines) {
        const qsizetype equals = indexOrEnd(line, u'=');
        if (equals == line.size())
            continue;
        const QStringView partNo = line.first(equals);
        // Each value is decrypted with its own part number, so moving a value to another line is
        // not expected to decrypt.
        file.entries.emplace_back(partNo.toString(), FileEncryption::decryptInformationValue(
                                                         partNo, line.sliced(equals + 1), file.markers, options.reader));
    }
    index(file.entries, file.byPartNo, [](const auto &entry) { return entry.first; });
    return file;
}

ProductsFile readProducts(const QString &fileName, const QByteArray &bytes, const Options &options)
{
    const UserDataText text = UserDataText::fromBytes(bytes);
    ProductsFile file;
    file.fileName = fileName;
    file.showInTree = text.boolean(kSettings, u"ShowInTree", true);
    file.sortOnTop = text.text(kSettings, u"SortOnTop", QStringLiteral("0")) == u"1";
    // Group 1 reads "Description" and "ColorBack" without a suffix, and group 3 reads
    // "Description3". Only group 1 has a default description.
    for (int n = 1; n <= 10; ++n) {
        const QString suffix = n == 1 ? QString() : QString::number(n);
        ProductGroup &group = file.groups[size_t(n - 1)];
        group.description = text.text(kSettings, QString(QStringLiteral("Description") + suffix),
                                      n == 1 ? QStringLiteral("!!Description Missing") : QString());
        group.colourBack = colourSetting(text, QString(QStringLiteral("ColorBack") + suffix), group.colourBack);
        group.colourFont = colourSetting(text, QString(QStringLiteral("ColorFont") + suffix), group.colourFont);
    }
    const FileEncryption::Markers markers = markersOf(text);
    // The same marker test decides whether decryptProductLine gets to decrypt anything.
    file.encrypted = markers.userX || markers.domainX || (markers.internalX && options.reader.internalMode);
    for (const QString &line : text.lines(u"Additional_Products"))
        file.lines << FileEncryption::decryptProductLine(line, markers, options.reader);
    return file;
}

Files load(const QString &folder, const Options &options)
{
    // A trailing "/" is added so that folder and file name can be joined; an empty folder stays
    // empty.
    return load(DataFolders({folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'}), options);
}

Files load(const DataFolders &folders, const Options &options)
{
    Files files;
    // Messages name the folder each file came from.
    const auto optionsFor = [&options, &folders](const QString &name) {
        Options inFolder = options;
        inFolder.folder = folders.folderOf(name);
        // Without a folder, notices point at the write folder, where an edited copy of the file
        // would go.
        if (inFolder.folder.isEmpty()) // a text the build carries
            inFolder.folder = folders.writeFolder();
        return inFolder;
    };
    const auto first = [&](const QString &pattern) {
        const QStringList names = folders.matching(pattern);
        return names.isEmpty() ? QString() : names.first();
    };

    // Of several matching files, only the first that matching() lists is read.
    if (const QString name = first(QStringLiteral("AdditionalSearchkey*.txt")); !name.isEmpty()) {
        if (const auto bytes = readFile(folders.pathOf(name)))
            files.searchKeys = searchKeysOf(name, UserDataText::fromBytes(*bytes), optionsFor(name), files.notices);
    }

    if (const QString name = first(QStringLiteral("AdditionalMessage*.txt")); !name.isEmpty()) {
        if (const auto bytes = readFile(folders.pathOf(name))) {
            const UserDataText text = UserDataText::fromBytes(*bytes);
            // Unlike the other files, messages name the folder without the write-folder fallback
            // of optionsFor.
            if (checkValidity(readValidity(text, name), folders.folderOf(name), name, options.today, files.notices)) {
                MessageFile messages;
                messages.fileName = name;
                messages.documentLink = text.text(kSettings, u"DocumentLink");
                for (const QString &line : text.lines(kInformationSection)) {
                    const qsizetype equals = line.indexOf(u'=');
                    if (equals < 0)
                        continue;
                    const QString value = line.mid(equals + 1);
                    // Of "a;b;c" after "=", only "a" and "b" are kept.
                    messages.entries.push_back({line.left(equals), value.section(u';', 0, 0), value.section(u';', 1, 1)});
                }
                index(messages.entries, messages.byPartNo, [](const Message &m) { return m.partNo; });
                files.messages = std::move(messages);
            }
        }
    }

    const QStringList informationNames = folders.matching(QStringLiteral("AdditionalInformation*.txt"));
    for (int n = 1; n <= 9; ++n) {
        // Skipped numbers stay none, so no column or filter appears for them.
        if (options.skipAllInformation || options.skipInformation[size_t(n - 1)])
            continue;
        // A text the build carries for a number replaces any file of that number in the folders.
        if (const auto resource = options.informationResources.constFind(n); resource != options.informationResources.cend()) {
            files.information[size_t(n - 1)] =
                readInformation(n, QStringLiteral("ADDITIONALINFORMATION%1").arg(n), resource.value(),
                                optionsFor(QStringLiteral("ADDITIONALINFORMATION%1").arg(n)), files.notices);
            continue;
        }
        QString name = firstBeginningWith(informationNames, QStringLiteral("AdditionalInformation%1").arg(n));
        // File 1 may also be named without a number. An exact "AdditionalInformation.txt" in any
        // case is preferred, then any case-sensitive "AdditionalInformation." name.
        if (name.isEmpty() && n == 1) {
            const auto plain = std::find_if(informationNames.cbegin(), informationNames.cend(), [](const QString &candidate) {
                return candidate.compare(u"AdditionalInformation.txt", Qt::CaseInsensitive) == 0;
            });
            name = plain != informationNames.cend() ? *plain
                                                    : firstBeginningWith(informationNames, QStringLiteral("AdditionalInformation."));
        }
        if (name.isEmpty())
            continue;
        if (const auto bytes = readFile(folders.pathOf(name)))
            files.information[size_t(n - 1)] = readInformation(n, name, *bytes, optionsFor(name), files.notices);
    }

    if (const QString name = first(QStringLiteral("AdditionalProducts*.txt")); !name.isEmpty()) {
        if (const auto bytes = readFile(folders.pathOf(name)))
            files.products = readProducts(name, *bytes, optionsFor(name));
    }

    // pathOf gives an empty path when the folders hold no such file, which skips this step.
    if (const QString partNumbers = folders.pathOf(QStringLiteral("PartNumbers.txt")); !partNumbers.isEmpty()) {
        if (const auto bytes = readFile(partNumbers)) {
            QStringList partNos;
            for (const QString &line : UserDataText::fromBytes(*bytes).lines(u"VisiblePartNumbers"))
                partNos << line.trimmed();
            files.visiblePartNumbers = partNos;
        }
    }

    if (const QString name = first(QStringLiteral("Customers*.txt")); !name.isEmpty()) {
        if (const auto bytes = readFile(folders.pathOf(name))) {
            QStringList customers;
            for (const QString &line : FileEncryption::splitLines(FileEncryption::decodeFile(*bytes))) {
                // Blank lines are dropped, but the kept lines are stored untrimmed.
                if (!line.trimmed().isEmpty())
                    customers << line;
            }
            files.customers = customers;
        }
    }
    return files;
}

void applyTo(const Files &files, ProductListOptions &options)
{
    bool anyInformation = false;
    for (const auto &file : files.information)
        anyInformation = anyInformation || file.has_value();
    if (anyInformation) {
        // The files outlive the list's build: they are loaded once, at start.
        const auto *information = &files.information;
        // The pointer, not a copy, is captured, so the options must not be used after files is
        // destroyed.
        options.addInfoFor = [information](const QString &partNo, int n) {
            const std::optional<InformationFile> &file = (*information)[size_t(n - 1)];
            return file ? file->textFor(partNo) : QString();
        };
    }
    if (files.products) {
        options.userProductLines = files.products->lines;
        options.userProductsOnTop = files.products->sortOnTop;
    }
    if (files.searchKeys) {
        options.showFastType = files.searchKeys->showFastType;
        // The previous keys are cleared first, so applying twice does not duplicate rows.
        options.customerKeys.clear();
        for (const SearchKey &key : files.searchKeys->entries) {
            if (key.fields[1].isEmpty())
                continue; // only keys with a type text add rows
            options.customerKeys.push_back(
                {key.key, key.partNo(), key.fields[1], key.fields[2], key.fields[4], {key.fields[6], key.fields[7], key.fields[8], key.fields[9]}});
        }
    }
    if (files.visiblePartNumbers) {
        QSet<QString> visible;
        for (const QString &partNo : *files.visiblePartNumbers)
            visible.insert(partNo.toUpper());
        options.limitedList = visible;
    }
}

std::array<AddInfoColumn, 9> addInfoColumns(const Files &files)
{
    std::array<AddInfoColumn, 9> columns{};
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::optional<InformationFile> &file = files.information[i];
        if (!file)
            continue;
        columns[i].loaded = true;
        columns[i].title = file->description;
        columns[i].highlight = file->colour;
        columns[i].referenceValue = file->emptyValue;
        columns[i].holdsAlternatives = file->alternativesEnabled;
    }
    return columns;
}

CustomerFields customerFields(const QString &computerName, const QString &userName, const QStringList &priceUsers,
                              const QStringList &privilegedUsers, const Files &files)
{
    CustomerFields fields;
    const QString user = userName.toUpper();
    // Characters 2 and 3 of the computer name, upper-cased: "xde01" gives "DE".
    fields.country = computerName.toUpper().mid(1, 2);
    // contains compares with case, so the user lists must hold upper-case names to match.
    fields.countryShown = privilegedUsers.contains(user);
    fields.customersShown = priceUsers.contains(user) || fields.country == u"PL";
    if (fields.customersShown && files.customers) {
        fields.customers = *files.customers;
        // The list is replaced only when a customers file was loaded; otherwise the caller's list
        // stays.
        fields.replaceList = true;
    }
    return fields;
}

bool colouredByCustomerKey(const SearchKeyFile &file, const ProductRecord &record)
{
    for (const int index : file.withPartNo(record.partNo)) {
        const SearchKey &key = file.entries[size_t(index)];
        const QString &typeText = key.fields[1];
        // A key without a type text, or a record whose kind is neither F nor X, colours the record
        // on its part number alone.
        if (typeText.isEmpty() || (record.kind != u"F" && record.kind != u"X"))
            return true;
        // The type code is the key's text, then " | " and its second line when there is one.
        const QString &secondLine = key.fields[2];
        const QStringView type(record.typeCode);
        // With type text "AB" and second line "C", the type code must be exactly "AB | C", 2 + 3 +
        // 1 = 6 units.
        if (secondLine.isEmpty() ? type == typeText
                                 : type.size() == typeText.size() + 3 + secondLine.size() && type.startsWith(typeText)
                                       && type.mid(typeText.size(), 3) == u" | " && type.endsWith(secondLine))
            return true;
    }
    return false;
}

void addTreeExtras(const Files &files, const ProductFilterLists &filters, CatalogueTree::Extras &extras)
{
    if (files.searchKeys && files.searchKeys->showInTree)
        extras.customerKeys = files.searchKeys->description;
    for (size_t k = 0; k < filters.size(); ++k) {
        if (filters[k] && filters[k]->showInTree)
            extras.filterLists[k] = filters[k]->longDescription;
    }
    if (files.products && files.products->showInTree) {
        // Each tree slot takes the group description of the same number, even one left empty.
        for (size_t k = 0; k < extras.userGroups.size(); ++k)
            extras.userGroups[k] = files.products->groups[k].description;
    }
}

std::function<bool(const ProductRecord &)> customerKeyRule(const Files &files)
{
    if (!files.searchKeys)
        return [](const ProductRecord &) { return false; };
    // The rule keeps a pointer into files, which must outlive it.
    const SearchKeyFile *file = &*files.searchKeys;
    return [file](const ProductRecord &record) { return colouredByCustomerKey(*file, record); };
}

std::vector<ProductMatcher::CustomerKey> fastTypeKeys(const Files &files)
{
    std::vector<ProductMatcher::CustomerKey> keys;
    if (!files.searchKeys || !files.searchKeys->showFastType)
        return keys;
    // Unlike applyTo, keys without a type text are included here as well.
    for (const SearchKey &key : files.searchKeys->entries)
        keys.push_back({key.key, key.fields[1]});
    return keys;
}

} // namespace UserData
