#pragma once

#include <QWidget>

class QLabel;

// Shown while the main window loads the catalogue; freed at the end of the
// first activation.
class SplashScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashScreen)

public:
    static constexpr QSize kSize{256, 255};

    // `dealerName` is the dealer's display name of a dealer's release, empty otherwise.
    SplashScreen(const QString &versionText, const QString &dealerName, QWidget *parent = nullptr);

    // Shows the window and paints it before the event loop runs.
    void showNow();

private:
    QLabel *m_version = nullptr;
};
