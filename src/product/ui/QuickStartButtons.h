#pragma once

#include "settings/QuickStartCommand.h"

#include <QList>
#include <QObject>

#include <functional>

class Launcher;
class QBoxLayout;
class QToolButton;
class QWidget;
class Session;

// The administrator's own buttons (AdditionalSettings.txt): each starts a
// program or opens an address made from the product shown, and may close the
// program afterwards.
class QuickStartButtons final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickStartButtons)

public:
    // The buttons go into `layout`, hidden until configured.
    QuickStartButtons(Session &session, Launcher &launcher, QBoxLayout *layout, QWidget *parent);

    // What a command's placeholders stand for at the moment it runs.
    std::function<QuickStartCommand::Values()> values;

    // Shows the buttons the settings file names, with their pictures and commands.
    void configure();
    // Runs button `number` (1 ... 20).
    void run(int number);

    // Message boxes go through this, so tests can read them.
    std::function<void(const QString &title, const QString &text)> showMessage;

signals:
    // The button's command ran and the program is to end.
    void closeRequested();

private:
    Session &m_session;
    Launcher &m_launcher;
    QList<QToolButton *> m_buttons;
    QList<bool> m_closeFlags;
};
