#pragma once

// How the window tests bring up the main window. Header only: the core tests
// link the support library without the window library.
#include "app/ui/MainWindow.h"
#include "search/ResultList.h"
#include "session/Session.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace TestSupport {

// Shows the window and waits for the end of its first activation, where a user
// would first work with it; false when that end did not come in time.
[[nodiscard]] inline bool showAndActivate(MainWindow &form, int timeoutMs = 5000)
{
    QSignalSpy completed(&form, &MainWindow::firstActivationCompleted);
    form.show();
    return completed.wait(timeoutMs);
}

// Runs `action`, answering every modal message box it opens with OK as a user
// would (a box nobody answers would hold the test forever); returns their texts.
inline QStringList answeringMessageBoxes(const std::function<void()> &action)
{
    QStringList texts;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&texts] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    });
    answer.start(50);
    action();
    return texts;
}

// The start chooses the shown product's group in the tree; a click on "products"
// shows every row again, as a user would.
[[nodiscard]] inline bool showEveryRow(MainWindow &form)
{
    auto *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    const QModelIndex products = tree->model()->index(0, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(products).center());
    const ResultList &rows = form.session().resultList();
    return QTest::qWaitFor([&rows] { return rows.visibleCount() == rows.count(); });
}

} // namespace TestSupport
