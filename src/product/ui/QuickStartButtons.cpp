/*
 * Creates a fixed row of hidden tool buttons; configure then shows the ones the additional
 * settings name. Each button's tooltip holds its command template. run resolves that template
 * against the current values and environment, then starts a program or opens an address, and may
 * ask the window to close.
 */
#include "QuickStartButtons.h"

#include "desktop/platform/Launcher.h"
#include "session/Session.h"
#include "settings/AdditionalSettings.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QToolButton>
#include <QUrl>

QuickStartButtons::QuickStartButtons(Session &session, Launcher &launcher, QBoxLayout *layout, QWidget *parent)
    : QObject(parent)
    , m_session(session)
    , m_launcher(launcher)
{
    // Numbers start at 1, like the settings' button numbers: slot n - 1 of m_buttons and
    // m_closeFlags belongs to button n.
    for (int n = 1; n <= AdditionalSettings::kQuickStartButtons; ++n) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QStringLiteral("SpeedButtonAdd%1").arg(n));
        button->setVisible(false);
        connect(button, &QToolButton::clicked, this, [this, n] { run(n); });
        layout->addWidget(button);
        m_buttons.append(button);
        // Every button is marked to close until configure copies its own setting; only configured
        // buttons become visible.
        m_closeFlags.append(true);
    }
    showMessage = [parent](const QString &title, const QString &text) { QMessageBox::warning(parent, title, text); };
}

void QuickStartButtons::configure()
{
    for (const AdditionalSettings::QuickStartButton &config : m_session.additionalSettings().quickStartButtons()) {
        // config.number is used as a 1-based index, so it must lie within 1 ...
        // kQuickStartButtons.
        QToolButton *button = m_buttons[config.number - 1];
        button->setIcon(QIcon(config.bitmapPath));
        // The tooltip doubles as the stored command: run reads it back, so changing the tooltip
        // changes what the button does.
        button->setToolTip(config.commandTemplate);
        button->setVisible(true);
        m_closeFlags[config.number - 1] = config.closeOnStart;
    }
}

void QuickStartButtons::run(int number)
{
    QToolButton *button = m_buttons[number - 1];
    // Without a values hook, placeholders resolve against empty Values.
    const QuickStartCommand command = QuickStartCommand::resolve(button->toolTip(), values ? values() : QuickStartCommand::Values{},
                                                                 m_session.environment().environment);
    switch (command.kind) {
    case QuickStartCommand::Kind::StartProgram: {
        ProgramStart start;
        start.program = command.program;
        start.arguments = command.arguments;
        // Nothing started: the program stays, so that the user can read why.
        if (!m_launcher.start(start, QStringLiteral("Couldn't start ") + QFileInfo(command.program).fileName(), this,
                              [this](const QString &text) {
                                  if (showMessage)
                                      showMessage(QStringLiteral("Error"), text);
                              }))
            return;
        break;
    }
    case QuickStartCommand::Kind::OpenAddress:
    case QuickStartCommand::Kind::OpenLink:
        // fromUserInput accepts a bare host name or a local file path as well as a full URL.
        m_launcher.openUrl(QUrl::fromUserInput(command.target));
        break;
    }
    // Reached after an address was opened or a program started; a failed start has already
    // returned and never closes.
    if (m_closeFlags[number - 1])
        emit closeRequested();
}
