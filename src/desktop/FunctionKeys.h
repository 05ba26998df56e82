#pragma once

#include "InterfaceTexts.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class SettingsStore;

// The actions that F1 ... F12 can be given: a fixed catalogue of codes, in
// groups, whose captions are lines of the interface texts.
namespace FunctionKeys {

constexpr int kKeys = 12;
constexpr int kNone = 200;
constexpr int kFirstLanguage = 100;
constexpr int kLanguages = InterfaceTexts::kRows;
// The plain caption of a key: this line, then " F" and the key's number.
constexpr int kKeyCaptionLine = 200;

enum class Group { Add, PartsList, Show, Copy, Settings, Language, None };

// Codes that only make sense where the feature behind them is there.
enum class Offer { Always, WithSap, WithBothShops };

struct Action
{
    int code = kNone;
    Group group = Group::None;
    // The interface-text line of the caption; 0 when `fixedCaption` or the language name is used.
    int line = 0;
    // Added to the line's text, or the whole caption when there is no line.
    QString fixedCaption;
    // A second line after the fixed text, 0 for none.
    int secondLine = 0;
    Offer offer = Offer::Always;
};

struct Availability
{
    bool sapHandOver = false;
    bool bothShops = false;
};

// What the captions are read from: line k of the current language row, and the name of row r.
struct Texts
{
    std::function<QString(int line)> line;
    std::function<QString(int row)> languageName;
};

// Every action in menu order: by group, the groups in the order of `groups()`.
const QList<Action> &catalogue();
// The groups in menu order; `Group::None` last.
const QList<Group> &groups();
const Action *find(int code);
bool offered(const Action &action, const Availability &availability);

QString groupCaption(Group group, const Texts &texts);
QString itemCaption(const Action &action, const Texts &texts);
// Key n (1 ... 12) without an assignment.
QString plainKeyCaption(int key, const Texts &texts);
// Key n with its action: group caption, " > ", item caption.
QString assignedKeyCaption(const Action &action, const Texts &texts);

// The code each key runs, kNone for none.
class Assignments
{
public:
    Assignments() { m_codes.fill(kNone); }

    // A stored code the catalogue does not know reads as none.
    static Assignments read(const SettingsStore &store);
    void write(SettingsStore &store) const;

    int code(int key) const { return m_codes.at(key - 1); }
    // Unknown codes assign none.
    void assign(int key, int code);

    static QString settingName(int key);

private:
    std::array<int, kKeys> m_codes{};
};

} // namespace FunctionKeys
