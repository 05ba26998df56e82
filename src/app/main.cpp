#include "session/StartupEnvironment.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SplashScreen.h"
#include "catalogue/TableSource.h"
#include "desktop/platform/Launcher.h"
#include "widgets/ToolTipTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelquist"));
    QApplication::setOrganizationName(QStringLiteral("Norix"));
    ToolTipTiming::install(app);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    StartupEnvironment environment = StartupEnvironment::fromSystem(arguments, embeddedCatalogue());

    auto *splash = new SplashScreen(environment.versionText, environment.dealer.text(DealerStrings::DisplayName));
    splash->showNow();

    DesktopLauncher launcher;
    // --startup-timing prints how long the program took to show the result
    // list and be ready for input, then closes it.
    const bool timing = arguments.contains(QStringLiteral("--startup-timing"));
    MainWindow mainForm(std::move(environment), launcher, splash);
    if (timing) {
        QObject::connect(&mainForm, &MainWindow::firstActivationCompleted, &mainForm, [&] {
            QCoreApplication::processEvents();
            std::printf("start-up to interactive main window: %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            const int row = mainForm.session().languageIndex();
            QElapsedTimer switching;
            switching.start();
            mainForm.applyLanguage(row == 4 ? 38 : 4);
            std::printf("language switch: %lld ms\n", static_cast<long long>(switching.elapsed()));
            mainForm.applyLanguage(row);
            std::fflush(stdout);
            QTimer::singleShot(0, &mainForm, &QWidget::close);
        });
    }
    mainForm.endOnTerminationRequests();
    mainForm.show();
    return QApplication::exec();
}
