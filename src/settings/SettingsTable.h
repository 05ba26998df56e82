#pragma once

#include "SettingsStore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Every value the settings store keeps: its kind, its default, when it is
// read and written, and the step of the closing pass that writes it. The
// features use the typed keys of SettingsKeys.h; this table holds them all in
// one place, numbered families spelled out, so that a start on an empty store,
// the closing pass and the tests see the same list.
namespace SettingsTable {

enum class Type { Bool, Integer, Text, Date, Stream };

enum class Moment {
    Creation,   // while the main window is made
    Activation, // at the first activation
    Close,      // by the closing pass
    Feature,    // by the feature's own operation
    Never,      // only read (values of an older release)
};

struct Entry
{
    QString name;
    Type type = Type::Text;
    // As the store holds it: "1"/"0" for booleans, digits for integers.
    // Empty for streams and for defaults that depend on the run, which the
    // reading code computes (runDependent).
    QString defaultValue;
    bool runDependent = false;
    Moment read = Moment::Creation;
    Moment written = Moment::Close;
    // 1 ... 4: the step of the closing pass that writes it; 0 when something else does.
    int saveStep = 3;
    // Its feature comes with a later release: the value read at start is written back unchanged.
    bool carried = false;
};

const QList<Entry> &entries();
// The entry of a name, letters compared without regard to case.
const Entry *find(QStringView name);

// The values whose features come later, as read at start (or their defaults),
// so that the closing pass keeps them.
class CarriedValues
{
public:
    static CarriedValues read(const SettingsStore &store);
    // Writes the carried values of one step of the closing pass.
    void write(SettingsStore &store, int saveStep) const;
    std::optional<QString> text(QStringView name) const;

private:
    struct Value
    {
        const Entry *entry = nullptr;
        SettingsStore::Kind kind = SettingsStore::Kind::Text;
        QString text;
        int integer = 0;
        QByteArray bytes;
    };
    QList<Value> m_values;
};

// The history of shown products as the store keeps it: slots 0, 1, ... of five values each.
struct HistoryEntry
{
    QString partNo; // empty: an empty slot, stored as "X"
    QString type;
    QString id1;
    QString id2;
    QString timestamp;
    bool operator==(const HistoryEntry &) const = default;
};
// Slots 0 ... maxItems - 1 (oldest first), the empty ones left out.
QList<HistoryEntry> readHistory(const SettingsStore &store, int maxItems);
// The newest maxItems entries as slots 0, 1, ... in list order; later slots are emptied.
void writeHistory(SettingsStore &store, const QList<HistoryEntry> &history, int maxItems);

} // namespace SettingsTable
