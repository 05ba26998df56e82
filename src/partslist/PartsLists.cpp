/*
 * Builds the ten lists with numbered default names and moves them between the settings store and
 * ".ZL+" files. load reads the window state, then each list either from the older value-per-cell
 * keys or, once the new-style flag is set, from a stream decoded by PartsListStream::read, and
 * only then the current tab and the names. save and saveLists write inside a store batch, and
 * saveLists always sets the new-style flag, so the older keys are read only until the first save.
 * Files are written through QSaveFile and read through the same stream reader, with the
 * AddInfoLookup filling the additional-information cells of each line read.
 */
#include "PartsLists.h"

#include "settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <set>

PartsLists::PartsLists(const QString &label)
    : m_label(label)
{
    // For the default label this gives "Parts list 1" ... "Parts list 10"; load later replaces
    // them with stored names where there are any.
    for (int n = 1; n <= Count; ++n)
        list(n).name = defaultName(n);
}

QString PartsLists::caption(int number) const
{
    const List &l = list(number);
    // A list named "Parts list 2" with 3 lines shows as "Parts list 2[3]".
    return l.name + u'[' + QString::number(l.lines.size()) + u']';
}

namespace PartsListStorage {

namespace {

const QString kNewStyle = QStringLiteral("NewStylePartsList");

QString streamName(int number)
{
    return QStringLiteral("PartsListStream") + QString::number(number);
}

QString lineNoWidthName(int number)
{
    // Unlike the stream and name keys, the number comes first here, e.g. "3ColW20" for list 3.
    return QString::number(number) + QStringLiteral("ColW20");
}

QString nameName(int number)
{
    return QStringLiteral("PartsList") + QString::number(number);
}

void fillAddInfo(PartsListLine &line, const PartsListStream::AddInfoLookup &addInfo)
{
    // Without a lookup the nine additional-information cells keep whatever the reader left in
    // them.
    if (!addInfo)
        return;
    for (int k = 1; k <= 9; ++k)
        line[PartsListLine::addInfoCell(k)] = addInfo(line[PartsListLine::PartNo], k);
}

// The lists of older releases, one value per cell; read once and never written.
void readLegacyList(const SettingsStore &store, int number, PartsLists::List &list,
                    const PartsListStream::AddInfoLookup &addInfo)
{
    // List 1's keys carry no prefix, so its count key is "ClpBrd_NoOfLines"; list 2's is
    // "2ClpBrd_NoOfLines".
    const QString prefix = number == 1 ? QString() : QString::number(number);
    const int count = store.readInteger(prefix + QStringLiteral("ClpBrd_NoOfLines"), 0);
    // A line is there only with a value of its own: a count beyond them is damage, not lines.
    const QString stem = prefix + QStringLiteral("SubItem");
    // The set sorts the indices and drops duplicates, so lines come in stored index order whatever
    // order names() returns.
    std::set<int> stored;
    for (const QString &name : store.names()) {
        if (!name.startsWith(stem, Qt::CaseInsensitive))
            continue;
        // For "SubItem4#3" with the stem "SubItem", '#' is at 8 and the slice from 7 is "4", kept
        // when 4 is below the count. Without a '#', qMax makes the slice empty, so toInt fails.
        // For "SubItem#3" the '#' sits right at the stem's end and fails the hash test.
        const qsizetype hash = name.indexOf(u'#', stem.size());
        bool ok = false;
        const int i = QStringView(name).sliced(stem.size(), qMax(hash, stem.size()) - stem.size()).toInt(&ok);
        if (hash > stem.size() && ok && i >= 0 && i < count)
            stored.insert(i);
    }
    list.lines.clear();
    for (const int i : stored) {
        const QString base = stem + QString::number(i) + u'#';
        const auto value = [&](int suffix, const QString &defaultValue = {}) {
            return store.readText(base + QString::number(suffix), defaultValue);
        };
        PartsListLine line;
        line.quantity = value(99, QStringLiteral("1"));
        for (int cell = 0; cell <= 5; ++cell)
            line.cells[size_t(cell)] = value(cell);
        // The link in cell 6 is taken only when value 20 is empty; otherwise the line keeps no
        // link.
        line.links.useLink = value(20).isEmpty();
        line.links.link = line.links.useLink ? value(6) : QString();
        // A missing value reads as "$00FFFFFF", and text that parseColour rejects also ends as
        // white.
        line.links.rowColour = PartsListStream::parseColour(value(21, QStringLiteral("$00FFFFFF"))).value_or(RowColours::White);
        line[PartsListLine::Remarks] = value(30);
        line[PartsListLine::CustomerPartNo] = value(19);
        line[PartsListLine::PackingUnit] = value(22);
        fillAddInfo(line, addInfo);
        line[PartsListLine::LineNo] = QString::number(list.lines.size() + 1);
        list.lines.push_back(std::move(line));
    }
}

} // namespace

QString readList(const SettingsStore &store, const QByteArray &bytes, int number, PartsLists::List &list,
                 const PartsListStream::AddInfoLookup &addInfo)
{
    // The list is emptied, but its widths and column-20 width stay as they were.
    if (bytes.isEmpty()) { // never stored
        list.lines.clear();
        return {};
    }
    PartsListStream::ReadResult result = PartsListStream::read(bytes, addInfo);
    // Nothing of the list is touched when the bytes hold no list.
    if (!result.isList)
        return result.problem;
    list.lines = std::move(result.lines);
    // With no declared lines, the (empty) lines are taken but the widths and the column-20 width
    // stay.
    if (result.declaredLines <= 0)
        return result.problem;
    if (result.widths)
        list.widths = *result.widths;
    // The column-20 width has a key of its own, defaulting to 25, and is checked like any other
    // column, so a stored value below 10 or above 10,000 gives way to the initial width.
    list.lineNoWidth = PartsListStream::usableWidth(20, store.readInteger(lineNoWidthName(number), 25));
    return result.problem;
}

void writeList(SettingsStore &store, int number, const PartsLists::List &list)
{
    store.writeStream(streamName(number), PartsListStream::write(list.lines, list.widths));
    store.writeInteger(lineNoWidthName(number), list.lineNoWidth);
}

QStringList load(const SettingsStore &store, PartsLists &lists, PartsListWindowState &window,
                 const PartsListStream::AddInfoLookup &addInfo)
{
    // Left and top stay unset when never stored, unlike the size, which falls back to 500 by 350.
    if (store.contains(u"ClpBrdLeft"))
        window.left = store.readInteger(u"ClpBrdLeft", 0);
    if (store.contains(u"ClpBrdTop"))
        window.top = store.readInteger(u"ClpBrdTop", 0);
    window.width = store.readInteger(u"ClpBrdWidth", 500);
    window.height = store.readInteger(u"ClpBrdHeight", 350);
    window.shown = store.readBool(u"Show_ClipBoard", false);
    window.fieldSeparatorTab = store.readBool(u"FieldSeparatorTAB", true);
    window.quickAddRb1 = store.readBool(u"QuickAddRB1", true);

    QStringList problems;
    // The flag is read once and decides for all ten lists together.
    const bool newStyle = store.readBool(kNewStyle, false);
    for (int n = 1; n <= PartsLists::Count; ++n) {
        PartsLists::List &list = lists.list(n);
        if (!newStyle) {
            readLegacyList(store, n, list, addInfo);
            continue;
        }
        const QString problem = readList(store, store.readStream(streamName(n)), n, list, addInfo);
        // Messages use the default name because the stored names are read only afterwards.
        if (!problem.isEmpty())
            problems << lists.defaultName(n) + QStringLiteral(": ") + problem;
    }
    // The tab is stored 0-based; setCurrent clamps, so a stored 12 selects list 10.
    lists.setCurrent(store.readInteger(u"TabIndex", 0) + 1);
    for (int n = 1; n <= PartsLists::Count; ++n)
        lists.list(n).name = store.readText(nameName(n), lists.defaultName(n));
    return problems;
}

QStringList largeListWarnings(const PartsLists &lists)
{
    QStringList warnings;
    for (int n = 1; n <= PartsLists::Count; ++n) {
        const PartsLists::List &list = lists.list(n);
        // Only lists strictly above 2500 lines are reported; exactly 2500 gives no message.
        if (list.lines.size() > size_t(PartsLists::LargeList)) {
            warnings << QStringLiteral("Parts list \"%1\" contains %2 items.\r\nThis will slow down the next application start.")
                            .arg(list.name)
                            .arg(list.lines.size());
        }
    }
    return warnings;
}

void save(SettingsStore &store, const PartsLists &lists, const PartsListWindowState &window)
{
    const SettingsStore::Batch batch(store);
    // An unknown position is not written, so the keys already stored stay as they are.
    if (window.left)
        store.writeInteger(QStringLiteral("ClpBrdLeft"), *window.left);
    if (window.top)
        store.writeInteger(QStringLiteral("ClpBrdTop"), *window.top);
    store.writeInteger(QStringLiteral("ClpBrdWidth"), window.width);
    store.writeInteger(QStringLiteral("ClpBrdHeight"), window.height);
    store.writeBool(QStringLiteral("Show_ClipBoard"), window.shown);
    store.writeBool(QStringLiteral("FieldSeparatorTAB"), window.fieldSeparatorTab);
    store.writeBool(QStringLiteral("QuickAddRB1"), window.quickAddRb1);
    // Stored 0-based, the reverse of the +1 in load.
    store.writeInteger(QStringLiteral("TabIndex"), lists.currentNumber() - 1);
    // All ten lists are written.
    saveLists(store, lists, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

void saveLists(SettingsStore &store, const PartsLists &lists, const QList<int> &numbers)
{
    const SettingsStore::Batch batch(store);
    // All ten names are written whatever `numbers` holds.
    for (int n = 1; n <= PartsLists::Count; ++n)
        store.writeText(nameName(n), lists.list(n).name);
    // Older values were taken over at the start: from now on the lists are streams.
    store.writeBool(kNewStyle, true);
    // Lists not in `numbers` keep the streams already stored.
    for (const int n : numbers)
        writeList(store, n, lists.list(n));
}

FileResult saveFile(const QString &path, const PartsLists::List &list)
{
    FileResult result;
    // QSaveFile writes beside the target and replaces it only on commit, so a failed save leaves
    // an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
        return result;
    }
    file.write(PartsListStream::write(list.lines, list.widths));
    if (!file.commit()) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return result;
    }
    result.ok = true;
    return result;
}

FileResult loadFile(const QString &path, PartsLists::List &list, const PartsListStream::AddInfoLookup &addInfo)
{
    FileResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    // An error during readAll is caught here, before any bytes are decoded.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    PartsListStream::ReadResult read = PartsListStream::read(bytes, addInfo);
    // The list stays as it was when the file holds no list.
    if (!read.isList) {
        result.error = QStringLiteral("%1 was not loaded. %2").arg(path, read.problem);
        return result;
    }
    list.lines = std::move(read.lines);
    if (read.widths)
        list.widths = *read.widths;
    // The name is everything before the last dot: "Order.2.ZL+" gives "Order.2".
    list.name = QFileInfo(path).completeBaseName();
    result.ok = true;
    // A partial read still counts as loaded; the reason goes along in `problem`.
    result.problem = read.problem;
    return result;
}

QStringList partsListFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        // The match is case-sensitive, so "list.zl+" is not taken.
        if (path.endsWith(QStringLiteral(".ZL+"), Qt::CaseSensitive))
            files << path;
    }
    return files;
}

} // namespace PartsListStorage
