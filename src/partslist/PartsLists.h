#pragma once

#include "PartsListStream.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class SettingsStore;

// The ten parts lists, always there, addressed 1 ... 10; most commands act on
// the current one.
class PartsLists final
{
public:
    static constexpr int Count = 10;
    // Beyond this many lines a list slows the next start down, and the user is told.
    static constexpr int LargeList = 2500;

    struct List
    {
        QString name;
        std::vector<PartsListLine> lines;
        PartsListStream::ColumnWidths widths = PartsListStream::initialWidths();
        int lineNoWidth = 25; // column 20, kept apart in the settings
    };

    // `label` is the localised word for a parts list; the default names number it.
    explicit PartsLists(const QString &label = QStringLiteral("Parts list"));

    QString label() const { return m_label; }
    // The localised word; names already given stay.
    void setLabel(const QString &label) { m_label = label; }

    List &list(int number) { return m_lists[size_t(index(number))]; }
    const List &list(int number) const { return m_lists[size_t(index(number))]; }
    List &current() { return list(m_current); }
    const List &current() const { return list(m_current); }
    int currentNumber() const { return m_current; }
    void setCurrent(int number) { m_current = qBound(1, number, Count); }

    // The default name of list n: the label, a blank and n.
    QString defaultName(int number) const { return m_label + u' ' + QString::number(number); }
    // The name "delete all" gives when asked to reset names: the label directly followed by n.
    QString resetName(int number) const { return m_label + QString::number(number); }
    // Name and count as tabs and menus show them: "name[count]".
    QString caption(int number) const;

private:
    static int index(int number) { return qBound(1, number, Count) - 1; }

    QString m_label;
    std::array<List, Count> m_lists;
    int m_current = 1;
};

// Where the parts-list window was and what its quick-add options were.
struct PartsListWindowState
{
    std::optional<int> left;
    std::optional<int> top;
    int width = 500;
    int height = 350;
    bool shown = false;
    bool fieldSeparatorTab = true;
    bool quickAddRb1 = true;
};

// The lists in the settings store and in ".ZL+" files.
namespace PartsListStorage {

// Reads what the first activation reads: the window state, the ten lists
// (streams, or the older value per cell), the current tab and the names.
// Returns a message for each list that could be read only in part.
QStringList load(const SettingsStore &store, PartsLists &lists, PartsListWindowState &window,
                 const PartsListStream::AddInfoLookup &addInfo = {});

// What the next start will take long over: one message per list above the limit.
QStringList largeListWarnings(const PartsLists &lists);

// Writes the window state, tab, names and then the ten lists, in one batch.
void save(SettingsStore &store, const PartsLists &lists, const PartsListWindowState &window);
// Writes the names and the lists numbered in `numbers`, in one batch: what a crash must not lose.
void saveLists(SettingsStore &store, const PartsLists &lists, const QList<int> &numbers);

// The stream of one list, and its column-20 width under "nColW20".
void writeList(SettingsStore &store, int number, const PartsLists::List &list);
// Replaces a list by a stream; the widths stay when the stream has none.
// Returns a message when the stream could be read only in part.
QString readList(const SettingsStore &store, const QByteArray &bytes, int number, PartsLists::List &list,
                 const PartsListStream::AddInfoLookup &addInfo);

struct FileResult
{
    bool ok = false;
    QString error;   // the file could not be opened, read or written
    QString problem; // it was read only in part
};

// Writes the list to a new file and puts it in place only when all of it was written.
FileResult saveFile(const QString &path, const PartsLists::List &list);
// Replaces the list by the file's and names it after the file; the list stays as it was when the file cannot be read.
FileResult loadFile(const QString &path, PartsLists::List &list, const PartsListStream::AddInfoLookup &addInfo = {});
// Of dropped files, those that are parts lists: the extension ".ZL+" exactly.
QStringList partsListFiles(const QStringList &paths);

} // namespace PartsListStorage
