#pragma once

#include <QToolButton>

class Session;

// The browser button of the main window: shows the browser links open in, and
// its menu chooses another among those this computer has.
class BrowserButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserButton)

public:
    BrowserButton(Session &session, QWidget *parent = nullptr);

    // Links open in this browser from now on; a browser this computer lacks cannot be chosen.
    void choose(int browser);
    // The picture, hint and check mark of the browser the options name.
    void refresh();

private:
    Session &m_session;
};
