#include "FunctionKeyMenu.h"

#include "desktop/FollowUps.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QWidget>
#include <QWindow>

Q_LOGGING_CATEGORY(lcFunctionKeys, "zelquist.functionkeys")

using namespace FunctionKeys;

FunctionKeyMenu::FunctionKeyMenu(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    m_menu = new QMenu(&window);
    m_menu->setObjectName(QStringLiteral("PopupMenuActionOnF"));
    for (int key = 1; key <= kKeys; ++key) {
        QAction *action = m_menu->addAction(QStringLiteral("F%1").arg(key));
        // Named as the interface texts know them: a language change gives them their plain captions.
        action->setObjectName(QStringLiteral("F%1").arg(key));
        action->setData(key);
        m_keys.at(key - 1) = action;
    }
    unavailable = [](int code) { qCInfo(lcFunctionKeys) << "Function-key action" << code << "is not available yet"; };
    qApp->installEventFilter(this);
}

FunctionKeyMenu::~FunctionKeyMenu()
{
    qApp->removeEventFilter(this);
}

void FunctionKeyMenu::build(const Assignments &stored, const Texts &texts, const Availability &availability)
{
    if (m_built)
        return;
    m_built = true;
    m_texts = texts;
    m_assignments = Assignments();
    for (int key = 1; key <= kKeys; ++key) {
        auto *submenu = new QMenu(m_menu);
        auto *choices = new QActionGroup(submenu);
        choices->setExclusive(true);
        m_choices.at(key - 1) = choices;
        QAction *ticked = nullptr;
        QAction *none = nullptr;
        submenu->setToolTipsVisible(true);
        for (Group group : groups()) {
            QMenu *target = group == Group::None ? submenu : submenu->addMenu(groupCaption(group, texts));
            target->setToolTipsVisible(true);
            if (group == Group::None)
                submenu->addSeparator();
            for (const Action &action : catalogue()) {
                if (action.group != group || !offered(action, availability))
                    continue;
                QAction *item = target->addAction(itemCaption(action, texts));
                item->setCheckable(true);
                item->setData(action.code);
                // Offered so that the catalogue reads whole, not to be chosen; a stored choice stays ticked.
                if (action.code != kNone && !m_actions.contains(action.code)) {
                    item->setEnabled(false);
                    item->setToolTip(FollowUps::notAvailableYet());
                }
                choices->addAction(item);
                connect(item, &QAction::triggered, this, [this, key, item] { choose(key, item); });
                if (action.code == stored.code(key))
                    ticked = item;
                if (action.code == kNone)
                    none = item;
            }
        }
        // A code this installation does not offer is no assignment.
        if (!ticked)
            ticked = none;
        ticked->setChecked(true);
        m_assignments.assign(key, ticked->data().toInt());
        m_keys.at(key - 1)->setMenu(submenu);
        refreshCaption(key);
    }
}

void FunctionKeyMenu::choose(int key, QAction *item)
{
    item->setChecked(true);
    m_assignments.assign(key, item->data().toInt());
    for (int n = 1; n <= kKeys; ++n)
        refreshCaption(n);
}

void FunctionKeyMenu::refreshCaption(int key)
{
    QAction *keyAction = m_keys.at(key - 1);
    const QAction *item = m_choices.at(key - 1)->checkedAction();
    if (!item || item->data().toInt() == kNone) {
        keyAction->setText(plainKeyCaption(key, m_texts));
        return;
    }
    // The captions of the menu itself, in the language it was built in.
    const auto *group = qobject_cast<QMenu *>(item->parent());
    keyAction->setText((group ? group->title() : QString()) + QStringLiteral(" > ") + item->text());
}

void FunctionKeyMenu::save(SettingsStore &store) const
{
    if (m_built)
        m_assignments.write(store);
}

void FunctionKeyMenu::setAction(int code, std::function<void()> run)
{
    m_actions.insert(code, std::move(run));
}

void FunctionKeyMenu::run(int key)
{
    const int code = m_assignments.code(key);
    if (code == kNone)
        return;
    if (const auto it = m_actions.constFind(code); it != m_actions.constEnd())
        (*it)();
    else if (unavailable)
        unavailable(code);
}

bool FunctionKeyMenu::ownsWindow(QObject *window) const
{
    // Key events reach only the window that has the keyboard: when it is
    // ours (the main window, its dialogs, menus and free windows) we are active.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        for (const QWidget *w = top; w; w = w->parentWidget()) {
            if (w == &m_window)
                return true;
        }
    }
    return false;
}

bool FunctionKeyMenu::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Each key event is seen once, where the platform hands it to a window,
    // not again on its way up through the widgets.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->key() < Qt::Key_F1 || key->key() > Qt::Key_F12)
        return false;
    // A short press runs once, at its release; a held key runs with every
    // repeated press (the repeated releases between them are skipped).
    const bool release = type == QEvent::KeyRelease;
    if (release == key->isAutoRepeat() || !m_built || !ownsWindow(watched))
        return false;
    run(key->key() - Qt::Key_F1 + 1);
    return false;
}
