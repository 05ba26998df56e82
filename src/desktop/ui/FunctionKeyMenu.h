#pragma once

#include "desktop/FunctionKeys.h"

#include <QHash>
#include <QObject>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class SettingsStore;

// The function-key menu `PopupMenuActionOnF` and the keys themselves: F1 ...
// F12 each run the action ticked in their submenu, on the release of the key
// and on every auto-repeat while it is held.
class FunctionKeyMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunctionKeyMenu)

public:
    // Keys act only while `window` or a window of its own has the keyboard.
    explicit FunctionKeyMenu(QWidget &window);
    ~FunctionKeyMenu() override;

    QMenu *menu() const { return m_menu; }
    QAction *keyAction(int key) const { return m_keys.at(key - 1); }

    // Gives every key its submenu, captioned in the language of this moment,
    // and ticks the stored assignments. Only the first call builds.
    void build(const FunctionKeys::Assignments &stored, const FunctionKeys::Texts &texts,
               const FunctionKeys::Availability &availability);
    bool isBuilt() const { return m_built; }
    // The ticked codes; all none before the build.
    const FunctionKeys::Assignments &assignments() const { return m_assignments; }
    // Writes the ticked codes. Before the build the store keeps the values it read.
    void save(SettingsStore &store) const;

    // What a code does. Codes without one end in `unavailable`, and the menu built afterwards
    // shows them disabled.
    void setAction(int code, std::function<void()> run);
    // The entry point of the actions whose features are not there yet.
    std::function<void(int code)> unavailable;

    // Runs key n's action (1 ... 12); none does nothing.
    void run(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int key, QAction *item);
    void refreshCaption(int key);
    bool ownsWindow(QObject *window) const;

    QWidget &m_window;
    QMenu *m_menu = nullptr;
    std::array<QAction *, FunctionKeys::kKeys> m_keys{};
    std::array<QActionGroup *, FunctionKeys::kKeys> m_choices{};
    FunctionKeys::Texts m_texts;
    FunctionKeys::Assignments m_assignments;
    QHash<int, std::function<void()>> m_actions;
    bool m_built = false;
};
