#pragma once

#include <QWidget>

class QLabel;

// Shown while the main window loads the catalogue; freed at the end of the
// first activation.
class TSplashScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSplashScreen)

public:
    explicit TSplashScreen(const QString &versionText, QWidget *parent = nullptr);

    // Shows the window and paints it before the event loop runs.
    void showNow();

private:
    QLabel *m_version = nullptr;
};
