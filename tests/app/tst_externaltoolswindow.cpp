// The buttons of the engineering programs show in the window only when the
// registry files point at an installed program.
#include "TestSupport.h"
#include "WindowStart.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;

class TestExternalToolsWindow : public QObject
{
    Q_OBJECT

private slots:
    void draftixButton_showsOnlyWithDraftixInstalled_data();
    void draftixButton_showsOnlyWithDraftixInstalled();

private:
    TestSupport::RecordingLauncher m_launcher;
};

void TestExternalToolsWindow::draftixButton_showsOnlyWithDraftixInstalled_data()
{
    QTest::addColumn<QByteArray>("registry"); // the user's registry.ini, "@" the temporary root
    QTest::addColumn<bool>("installed");      // whether the Draftix program file is there
    QTest::addColumn<bool>("shown");

    // ExePath holds "@" where the temporary root goes, so the program path ends up inside the
    // test's own folder.
    const QByteArray draftix = "[Software\\Norix\\Draftix\\]\nExePath=@/draftix/Draftix.exe\n";
    QTest::newRow("registry points at an installed Draftix") << draftix << true << true;
    QTest::newRow("registry points at a missing file") << draftix << false << false;
    // An installed program with no registry entry must still leave the button hidden.
    QTest::newRow("no registry entry") << QByteArray() << true << false;
}

void TestExternalToolsWindow::draftixButton_showsOnlyWithDraftixInstalled()
{
    QFETCH(QByteArray, registry);
    QFETCH(bool, installed);
    QFETCH(bool, shown);

    TestSupport::TemporaryStartup startup;
    const QString root = startup.root();
    // XDG_CONFIG_HOME and XDG_CONFIG_DIRS are pointed at folders under the temporary root, and
    // registry.ini is written under the user one.
    startup.environment.environment.insert(u"XDG_CONFIG_HOME"_s, root + u"/user"_s);
    startup.environment.environment.insert(u"XDG_CONFIG_DIRS"_s, root + u"/machine"_s);
    const auto write = [&root](const QString &path, const QByteArray &content) {
        QDir().mkpath(QFileInfo(root + path).absolutePath());
        QFile file(root + path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    if (!registry.isEmpty())
        write(u"/user/Norix/Zelquist/registry.ini"_s, registry.replace('@', root.toUtf8()));
    if (installed)
        write(u"/draftix/Draftix.exe"_s, "#!/bin/sh\n");

    MainWindow form(startup.environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(form));
    QVERIFY(TestSupport::showEveryRow(form));

    // Two rows chosen as a user does bring up the bar of actions on several products.
    auto *list = form.findChild<QTreeView *>(u"ProductList"_s);
    // A plain click on row 0 and then a Shift-click on row 1 select both rows, as a user's range
    // selection does. Column 3 is clicked in each row.
    for (const auto &[row, modifiers] :
         {std::pair{0, Qt::KeyboardModifiers()}, std::pair{1, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        const QModelIndex index = list->model()->index(row, 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
    }
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    QWidget *bar = form.findChild<QWidget *>(u"ToolBarMulitSelect"_s);
    QVERIFY(bar && bar->isVisible());

    QAction *draftixAction = form.findChild<QAction *>(u"ButtonAdd2DraftixMulti"_s);
    QVERIFY(draftixAction);
    QToolButton *button = nullptr;
    // The action may sit in several widgets, and only the tool button inside the multi-selection
    // bar counts.
    for (QObject *object : draftixAction->associatedObjects()) {
        if (auto *candidate = qobject_cast<QToolButton *>(object); candidate && bar->isAncestorOf(candidate))
            button = candidate;
    }
    QVERIFY(button);
    QCOMPARE(button->isVisible(), shown);
    // The window's own record of the program path must agree: it is empty exactly when the button
    // is hidden.
    QCOMPARE(form.externalTools().draftixExe().isEmpty(), !shown);
    // No other program is installed here: their buttons stay away.
    for (const char *name : {"BtnCADCompare", "BtnCADMulti"})
        QVERIFY(!form.findChild<QAction *>(QString::fromLatin1(name))->isVisible());
}

QTEST_MAIN(TestExternalToolsWindow)
#include "tst_externaltoolswindow.moc"
