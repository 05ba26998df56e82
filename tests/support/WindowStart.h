#pragma once

// How the window tests bring up the main window. Header only: the core tests
// link the support library without the window library.
#include "app/ui/MainWindow.h"

#include <QSignalSpy>

namespace TestSupport {

// Shows the window and waits for the end of its first activation, where a user
// would first work with it; false when that end did not come in time.
[[nodiscard]] inline bool showAndActivate(MainWindow &form, int timeoutMs = 5000)
{
    QSignalSpy completed(&form, &MainWindow::firstActivationCompleted);
    form.show();
    return completed.wait(timeoutMs);
}

} // namespace TestSupport
