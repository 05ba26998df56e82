/*
 * Builds a fixed-size, frameless, always-on-top splash window with a title, a subtitle, the
 * dealer's name and a version line stacked top to bottom. showNow centres it on the primary
 * screen's free area and paints it at once, so it appears before the event loop runs.
 */
#include "SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

SplashScreen::SplashScreen(const QString &versionText, const QString &dealerName, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    // Closing does not delete the widget; its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(kSize);
    setStyleSheet(QStringLiteral("SplashScreen { background: #0b4f8a; } QLabel { color: white; }"));

    auto *title = new QLabel(QStringLiteral("Zelquist"), this);
    title->setObjectName(QStringLiteral("LabelTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *subtitle = new QLabel(QStringLiteral("Norix product lookup"), this);
    subtitle->setWordWrap(true);
    auto *dealer = new QLabel(dealerName, this);
    dealer->setObjectName(QStringLiteral("LabelDealer"));
    dealer->setWordWrap(true);
    m_version = new QLabel(QStringLiteral("Version ") + versionText, this);
    m_version->setObjectName(QStringLiteral("LabelVersion"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    // The stretch pushes the dealer and version lines to the bottom edge.
    layout->addStretch();
    layout->addWidget(dealer);
    layout->addWidget(m_version);
}

void SplashScreen::showNow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Moves the window so its centre lands on the centre of the screen's free area.
        move(area.center() - rect().center());
    }
    show();
    // repaint draws at once, and processEvents then handles the pending events without user input,
    // so clicks are not handled while the splash shows.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
