/*
 * Starts the desktop program. Help and version are answered without a window system; otherwise the
 * program creates the application, hands the request to a running instance when one takes it, and
 * opens the main window. The arguments are parsed twice: first from argv before any application
 * object exists, then from QApplication's list once Qt has removed its own options. The startup
 * environment, splash screen and launcher are built before the main window and passed to it.
 * --startup-timing measures start-up and one language switch, then closes the window.
 */
#include "session/CommandLine.h"
#include "session/StartupEnvironment.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SplashScreen.h"
#include "catalogue/TableSource.h"
#include "desktop/platform/Launcher.h"
#include "desktop/platform/SingleInstance.h"
#include "desktop/platform/SystemInfo.h"
#include "settings/AdditionalSettings.h"
#include "settings/ConfigFolders.h"
#include "settings/DataFolders.h"
#include "settings/Deployment.h"
#include "settings/Version.h"
#include "widgets/ToolTipTiming.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

// The folders the user data files are read from: the one written to always,
// the site-wide ones where they exist.
QString dataFolderNames(const DataFolders &data)
{
    // Folders keep the order DataFolders gives them. The write folder is listed whether or not it
    // exists, with a note saying which; other folders appear only when they are directories.
    QStringList names;
    for (const QString &folder : data.folders()) {
        const bool exists = QFileInfo(folder).isDir();
        if (folder == data.writeFolder())
            names << QDir::toNativeSeparators(folder)
                         + (exists ? QStringLiteral(" (written to)") : QStringLiteral(" (written to, made when needed)"));
        else if (exists)
            names << QDir::toNativeSeparators(folder);
    }
    return names.join(QStringLiteral(", "));
}

// --help and --version answer without a display, so they run before any window system is asked.
int printInformation(CommandLine::Action action)
{
    if (action == CommandLine::Action::Help) {
        // Help is printed without loading any configuration.
        std::fputs(qPrintable(CommandLine::helpText()), stdout);
        return 0;
    }
    const QProcessEnvironment environment = SystemInfo::environment();
    const QString programFolder = SystemInfo::programFolder();
    const QStringList folders = ConfigFolders::searchOrder(programFolder, environment);
    const QString deploymentFile = ConfigFolders::deploymentFile(folders, environment);
    QString deployment = QStringLiteral("built in (no deployment.ini found)");
    // With no deployment file found, the built-in text stays; when the file fails to load, its
    // error text takes the place of the path.
    if (!deploymentFile.isEmpty()) {
        const Deployment loaded = Deployment::load(programFolder, deploymentFile);
        deployment = loaded.error().isEmpty() ? QDir::toNativeSeparators(deploymentFile) : loaded.error();
    }
    const QString additional = ConfigFolders::find(folders, QStringLiteral("AdditionalSettings.txt"));
    // The folder location from the administrator settings, if any, picks among the default search
    // order of data folders.
    const DataFolders data = DataFolders::choose(AdditionalSettings::load(programFolder, folders).folderLocation(),
                                                 DataFolders::searchOrder(programFolder, environment));
    std::printf("zelquist %s\nDeployment values: %s\nAdministrator settings: %s\nUser data folders: %s\n",
                qPrintable(programVersionText()), qPrintable(deployment),
                qPrintable(additional.isEmpty() ? QStringLiteral("none") : QDir::toNativeSeparators(additional)),
                qPrintable(dataFolderNames(data)));
    return 0;
}

int usageError(const QString &error)
{
    // The error comes before the full help text, and 2 is the exit status of a usage error.
    std::fprintf(stderr, "zelquist: %s\n%s", qPrintable(error), qPrintable(CommandLine::helpText()));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        // Parsed from the local 8-bit argv, with window-system options treated as present, so
        // help, version and errors are answered before a QApplication, and with it a display, is
        // needed.
        const CommandLine early = CommandLine::parse(raw, QDir::currentPath(), CommandLine::WindowSystemOptions::Present);
        if (early.action == CommandLine::Action::Error)
            return usageError(early.error);
        if (early.action != CommandLine::Action::Run) {
            // A QCoreApplication gives printInformation the program's folder for the configuration
            // search, and it lives only for this call.
            const QCoreApplication core(argc, argv); // the program's folder, for the configuration search
            return printInformation(early.action);
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelquist"));
    QApplication::setOrganizationName(QStringLiteral("Norix"));
    // Ties the windows to the installed desktop entry (Wayland's app id, the taskbar's icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.norix.Zelquist"));
    // The installed icon; X11 window managers take it from the window, not from the desktop entry.
    if (const QIcon icon = QIcon::fromTheme(QStringLiteral("example.norix.Zelquist")); !icon.isNull())
        QApplication::setWindowIcon(icon);

    // Qt has taken its own options out of these.
    QStringList arguments = QApplication::arguments();
    // Drops the program name so the list matches what CommandLine::parse expects.
    arguments.removeFirst();
    const CommandLine commandLine = CommandLine::parse(arguments, QDir::currentPath());
    if (commandLine.action == CommandLine::Action::Error)
        return usageError(commandLine.error);

    SingleInstance instance(SingleInstance::socketPathFor(SystemInfo::environment()));
    // Runs that go alone skip the single-instance check entirely.
    if (!commandLine.runsAlone()) {
        switch (instance.start(commandLine.request)) {
        case SingleInstance::Role::Primary:
            break;
        // Another instance took the request, so this one ends with status 0.
        case SingleInstance::Role::HandedOver:
            return 0;
        case SingleInstance::Role::NotTaken:
            std::fprintf(stderr, "zelquist: %s\n", qPrintable(instance.errorString()));
            QMessageBox::warning(nullptr, QStringLiteral("Zelquist"), instance.errorString());
            // The error goes both to standard error and to a message box, and the run ends with
            // status 1.
            return 1;
        case SingleInstance::Role::Unguarded:
            // The instance check could not be set up; the program warns and goes on as if it were
            // the primary.
            std::fprintf(stderr, "zelquist: %s Starting anyway.\n", qPrintable(instance.errorString()));
            break;
        }
    }
    ToolTipTiming::install(app);

    StartupEnvironment environment = StartupEnvironment::fromSystem(arguments, embeddedCatalogue());

    // The splash is shown before the main window is built, so it is visible while loading; the
    // window receives the pointer.
    auto *splash = new SplashScreen(environment.versionText, environment.dealer.text(DealerStrings::DisplayName));
    splash->showNow();

    DesktopLauncher launcher;
    MainWindow mainForm(std::move(environment), launcher, splash);
    mainForm.setUnattended(commandLine.runsAlone());
    // --startup-timing prints how long the program took to show the result
    // list and be ready for input, then closes it.
    if (commandLine.startupTiming) {
        QObject::connect(&mainForm, &MainWindow::firstActivationCompleted, &mainForm, [&] {
            // Pending events are processed before the elapsed time is read.
            QCoreApplication::processEvents();
            std::printf("start-up to interactive main window: %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
            const int row = mainForm.session().languageIndex();
            QElapsedTimer switching;
            switching.start();
            // Switches to a different row (4, or 38 when the current row is 4) and back again,
            // timing only the first switch.
            mainForm.applyLanguage(row == 4 ? 38 : 4);
            std::printf("language switch: %lld ms\n", static_cast<long long>(switching.elapsed()));
            mainForm.applyLanguage(row);
            std::fflush(stdout);
            // The close is queued to run after this slot returns instead of inside the signal's
            // handler.
            QTimer::singleShot(0, &mainForm, &QWidget::close);
        });
    }
    // A request from the command line is opened before the window starts serving the requests
    // handed over by later starts.
    if (!commandLine.request.isEmpty())
        mainForm.openStartRequest(commandLine.request);
    mainForm.serveLaterStarts(instance);
    mainForm.endOnTerminationRequests();
    mainForm.show();
    return QApplication::exec();
}
