/*
 * A tool button whose instant popup lists every browser index from 0 to BrowserIcons::kCount - 1
 * as an exclusive check item. Choosing one stores the index in the session options, and refresh
 * redraws icon, hint and check mark from those options.
 */
#include "BrowserButton.h"

#include "desktop/platform/BrowserChoice.h"
#include "session/Session.h"
#include "widgets/BrowserIcons.h"

#include <QActionGroup>
#include <QMenu>

BrowserButton::BrowserButton(Session &session, QWidget *parent)
    : QToolButton(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("BtnBrowser"));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    auto *browsers = new QMenu(this);
    browsers->setObjectName(QStringLiteral("PopupMenuBrowser"));
    auto *group = new QActionGroup(browsers);
    for (int browser = 0; browser < BrowserIcons::kCount; ++browser) {
        QAction *choice = browsers->addAction(BrowserIcons::icon(browser), BrowserIcons::name(browser));
        choice->setCheckable(true);
        choice->setActionGroup(group);
        // Browsers that cannot be chosen stay listed but disabled, so each menu position keeps
        // matching its browser index.
        choice->setEnabled(BrowserChoice::choosable(BrowserChoice::Browser(browser)));
        connect(choice, &QAction::triggered, this, [this, browser] { choose(browser); });
    }
    setMenu(browsers);
}

void BrowserButton::choose(int browser)
{
    // Checked again here because choose is public and can be called with any index.
    if (!BrowserChoice::choosable(BrowserChoice::Browser(browser)))
        return;
    m_session.options().browser = browser;
    refresh();
}

void BrowserButton::refresh()
{
    constexpr int kSystemBrowserLine = 81;
    // A stored index out of range is clamped: were kCount 5, a stored 7 would show browser 4.
    const int browser = qBound(0, m_session.options().browser, BrowserIcons::kCount - 1);
    setIcon(BrowserIcons::icon(browser));
    const QString systemBrowser = m_session.text(kSystemBrowserLine);
    // Index 0 uses session text line kSystemBrowserLine, falling back to that browser's icon name
    // when the line is empty.
    setToolTip(browser == 0 ? (systemBrowser.isEmpty() ? BrowserIcons::name(0) : systemBrowser)
                            : QStringLiteral("Browser: ") + BrowserIcons::name(browser));
    menu()->actions()[browser]->setChecked(true);
}
