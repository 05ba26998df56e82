// What a screen reader finds in the windows and dialogs: every control the
// user can reach announces a name, in the language chosen, and the rows of
// the result list and the catalogue tree announce what they show.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "catalogue/TableSource.h"
#include "partslist/PartsListLine.h"
#include "partslist/ui/DrillTemplateDialog.h"
#include "partslist/ui/PartsListDock.h"
#include "partslist/ui/PartsListWindow.h"
#include "product/ui/ExportChoicesDialog.h"
#include "search/ResultList.h"
#include "session/Session.h"
#include "settings/UserOptions.h"
#include "settings/ui/SettingsDialog.h"
#include "userdata/ui/AddSearchKeyDialog.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

namespace {

// These are the roles counted as controls. collectUnnamed also checks any focusable node, so a
// node that has either one of these roles or focus must carry a name. Every other role returns
// false.
bool isControl(const QAccessibleInterface &node)
{
    switch (node.role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Where an offender sits: its own object name, else its class under the nearest named parent.
QString describe(const QAccessibleInterface &node)
{
    const QObject *object = node.object();
    // A node with no QObject behind it can only be reported by its numeric role.
    if (!object)
        return u"role %1"_s.arg(int(node.role()));
    // Qt's own parts are told apart by the control they belong to.
    if (!object->objectName().isEmpty() && !object->objectName().startsWith(u"qt_"_s))
        return object->objectName();
    // Here the object either has no name or has a qt_ one. Such a name is kept, and otherwise the
    // class name stands in; a nameless QLineEdit inside PartsListEditForm reads "QLineEdit in
    // PartsListEditForm".
    QString where = object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                   : object->objectName();
    // The walk climbs to the first ancestor with any name, even a qt_ one. With none on the way,
    // the bare name or class is returned.
    for (const QObject *parent = object->parent(); parent; parent = parent->parent()) {
        if (!parent->objectName().isEmpty())
            return where + u" in "_s + parent->objectName();
    }
    return where;
}

// Walks the tree depth-first and appends one description for each nameless control. It does not
// stop at the first one, so a failure lists every offender.
void collectUnnamed(QAccessibleInterface *node, QStringList &offenders)
{
    // An invisible node ends the walk on its branch, so controls under a hidden parent are never
    // reported.
    if (!node || node->state().invisible)
        return;
    // Windows and dialogs are left out even when they are focusable. A name made only of spaces
    // counts as no name.
    if ((isControl(*node) || node->state().focusable) && node->role() != QAccessible::Window &&
        node->role() != QAccessible::Dialog && node->text(QAccessible::Name).trimmed().isEmpty())
        offenders << describe(*node);
    // The rows of a view are its model's texts, checked on their own below.
    if (node->role() == QAccessible::List || node->role() == QAccessible::Tree ||
        node->role() == QAccessible::Table)
        return;
    // Children are visited in the order the accessible interface gives them, and that order fixes
    // the order of the offender list.
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), offenders);
}

// The object names of the visible controls below `root` that a screen reader announces without a name.
QStringList unnamedControls(QWidget *root)
{
    QStringList offenders;
    // Only what lies below the root is checked, so a window or dialog without a name of its own
    // does not fail.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(root);
    // A null interface for the root leaves the list empty, which the callers treat as a pass.
    for (int i = 0; window && i < window->childCount(); ++i)
        collectUnnamed(window->child(i), offenders);
    return offenders;
}

// What the view's first row announces in its first column.
QString firstRowName(QAbstractItemView *view)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(view);
    // Scans the view's accessible children for the cell at row 0, column 0. An empty view, or one
    // whose children have no table-cell interface, gives an empty string.
    for (int i = 0; interface && i < interface->childCount(); ++i) {
        QAccessibleInterface *cell = interface->child(i);
        const QAccessibleTableCellInterface *table = cell ? cell->tableCellInterface() : nullptr;
        // Column headers are excluded by their role, so only a data cell can match.
        if (table && cell->role() != QAccessible::ColumnHeader && table->rowIndex() == 0 &&
            table->columnIndex() == 0)
            return cell->text(QAccessible::Name);
    }
    return {};
}

} // namespace

// Each test builds a fresh temporary startup in init, builds its window in start, and drops both
// in cleanup, so no test sees another test's settings or language.
class TestAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainWindow_namesEveryControl();
    void dialogs_nameEveryControl();
    void languageSwitch_renamesHintNamedControls();
    void rows_announceWhatTheyShow();

private:
    void start(const QByteArray &settings = {});
    void choose(int row);

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    // cleanup resets this first, so the window is gone before the startup it was built from.
    std::unique_ptr<MainWindow> m_form;
};

void TestAccessibleNames::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_startup->environment.catalogue = embeddedCatalogue();
}

void TestAccessibleNames::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestAccessibleNames::start(const QByteArray &settings)
{
    // Settings are written only when some are given, so start() without arguments keeps what
    // TemporaryStartup sets up.
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    QVERIFY(TestSupport::showAndActivate(*m_form, 10000));
}

void TestAccessibleNames::choose(int row)
{
    auto *box = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    // setCurrentIndex alone does not emit activated, which is the signal a user's pick raises.
    // Emitting it by hand makes the change act as the user's choice.
    box->setCurrentIndex(row);
    emit box->activated(row);
}

void TestAccessibleNames::mainWindow_namesEveryControl()
{
    start("LastPartNo=s:8100554\n");
    PartsListWindow &partsList = m_form->partsLists().window();
    // The parts-list window is shown through its action when hidden, because collectUnnamed skips
    // invisible controls and would check none of them.
    if (!partsList.isVisible())
        m_form->findChild<QAction *>(u"ShowPartslist"_s)->trigger();
    QTRY_VERIFY(partsList.isVisible());

    const QStringList main = unnamedControls(m_form.get());
    QVERIFY2(main.isEmpty(), qPrintable(u"main window: "_s + main.join(u", "_s)));
    // The parts-list window on its own, also where it is a window of its own.
    const QStringList parts = unnamedControls(&partsList);
    QVERIFY2(parts.isEmpty(), qPrintable(u"parts-list window: "_s + parts.join(u", "_s)));

    // In a right-to-left language too: the texts and the mirroring come anew.
    choose(35);
    // Row 35 of the language box is the right-to-left language that the failure message names as
    // Hebrew.
    const QStringList hebrew = unnamedControls(m_form.get());
    QVERIFY2(hebrew.isEmpty(), qPrintable(u"main window in Hebrew: "_s + hebrew.join(u", "_s)));
}

void TestAccessibleNames::dialogs_nameEveryControl()
{
    start("LastPartNo=s:8100554\n");

    // The settings, opened as the user opens them.
    QStringList settings{u"not shown"_s};
    // The click returns only once the dialog closes, so the check runs from a zero-delay timer
    // inside the dialog's own loop and ends by rejecting the dialog. If no SettingsDialog is the
    // active modal widget, the list keeps "not shown" and the test fails.
    QTimer::singleShot(0, m_form.get(), [&settings] {
        auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        settings = unnamedControls(dialog);
        dialog->reject();
    });
    QTest::mouseClick(m_form->findChild<QToolButton *>(u"BtnSettings"_s), Qt::LeftButton);
    QVERIFY2(settings.isEmpty(), qPrintable(u"settings: "_s + settings.join(u", "_s)));
    // With every control shown, as inside the company.
    SettingsDialog everything;
    // A second dialog is prepared in internal mode with showSap on, so that controls the clicked
    // dialog may hide are also shown and checked.
    SettingsDialog::Mode internal;
    internal.internalMode = true;
    everything.prepare(internal);
    UserOptions options;
    options.showSap = true;
    everything.setOptions(options);
    const Session &s = m_form->session();
    // Captions are looked up by line number from the window's session.
    everything.applyTexts([&s](int line) { return s.text(line); });
    everything.show();
    QVERIFY(QTest::qWaitForWindowExposed(&everything));
    settings = unnamedControls(&everything);
    QVERIFY2(settings.isEmpty(), qPrintable(u"settings inside the company: "_s + settings.join(u", "_s)));
    everything.hide();

    // The parts-list dialogs, opened from the parts-list window.
    PartsListWindow &partsList = m_form->partsLists().window();
    // The line goes in through addLines(1, …) and is made current with setCurrent(1). editLine(0,
    // 1) is then expected to open the dialog looked up by name below.
    PartsListLine line;
    line.quantity = u"1"_s;
    line[PartsListLine::PartNo] = u"8100554"_s;
    partsList.addLines(1, {line});
    partsList.setCurrent(1);
    partsList.editLine(0, 1);
    auto *edit = m_form->findChild<QDialog *>(u"PartsListEditForm"_s);
    QVERIFY(edit);
    // QTRY_VERIFY waits for events to run, in case the dialog appears only after them.
    QTRY_VERIFY(edit->isVisible());
    QStringList offenders = unnamedControls(edit);
    QVERIFY2(offenders.isEmpty(), qPrintable(u"parts-list line: "_s + offenders.join(u", "_s)));
    edit->reject();

    // The DelAll action is expected to open PartsListFormDeleteAllItems. The dialog is checked and
    // then closed by rejecting it.
    m_form->findChild<QAction *>(u"DelAll"_s)->trigger();
    auto *deleteAll = m_form->findChild<QDialog *>(u"PartsListFormDeleteAllItems"_s);
    QVERIFY(deleteAll);
    QTRY_VERIFY(deleteAll->isVisible());
    offenders = unnamedControls(deleteAll);
    QVERIFY2(offenders.isEmpty(), qPrintable(u"delete all: "_s + offenders.join(u", "_s)));
    deleteAll->reject();

    // The dialogs that other windows open with their own captions.
    DrillTemplateDialog drill;
    ExportChoicesDialog exportChoices;
    exportChoices.setCaptions([&s](int line) { return s.text(line); }, {});
    AddSearchKeyDialog searchKey;
    SearchKeyEditor::Form form;
    form.caption = u"Add Cust no"_s;
    form.addCaption = u"Add"_s;
    form.keyLabel = u"Cust no"_s;
    form.partNoLabel = u"Norix Part no"_s;
    form.id1Label = u"Norix ID1"_s;
    form.documentationLabel = u"Documentation"_s;
    form.information[0].label = u"Stock"_s;
    form.information[0].shown = true;
    form.information[0].allowEdit = true;
    form.filters[0].caption = u"List 1"_s; // shown beside its box, not on it
    form.filters[0].shown = true;
    searchKey.fill(form);
    // Each dialog is shown, checked and hidden in turn, and a failure message starts with that
    // dialog's object name.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&drill, &exportChoices, &searchKey}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        offenders = unnamedControls(dialog);
        QVERIFY2(offenders.isEmpty(), qPrintable(dialog->objectName() + u": "_s + offenders.join(u", "_s)));
        dialog->hide();
    }
}

void TestAccessibleNames::languageSwitch_renamesHintNamedControls()
{
    start();
    const Session &s = m_form->session();
    auto *settings = m_form->findChild<QToolButton *>(u"BtnSettings"_s);
    QVERIFY(settings->text().isEmpty()); // a picture only: its hint names it
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(settings);
    // The expected name is interface text 53 in language 10, which is taken to be the language of
    // a start without written settings.
    QCOMPARE(button->text(QAccessible::Name), s.interfaceTexts().text(10, 53));

    choose(4); // German
    // This guards the next comparison: were the two texts equal, the comparison would pass without
    // any renaming.
    QVERIFY(s.interfaceTexts().text(4, 53) != s.interfaceTexts().text(10, 53));
    QCOMPARE(button->text(QAccessible::Name), s.interfaceTexts().text(4, 53));

    // A hint set later, outside any text pass, is followed too.
    settings->setToolTip(u"Einstellungen öffnen"_s);
    // The announced name follows a tool tip that is set directly, with no language change.
    QCOMPARE(button->text(QAccessible::Name), u"Einstellungen öffnen"_s);

    // The search field announces its placeholder in the new language.
    QAccessibleInterface *search =
        QAccessible::queryAccessibleInterface(m_form->findChild<QWidget *>(u"EditID1"_s));
    // Text 122 in language 4 is the placeholder expected once German is chosen.
    QCOMPARE(search->text(QAccessible::Name), s.interfaceTexts().text(4, 122));
}

void TestAccessibleNames::rows_announceWhatTheyShow()
{
    start("LastPartNo=s:8100554\n");
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    // The saved part number is expected to fill the result list; a check on an empty list would
    // prove nothing.
    QVERIFY(list->model()->rowCount() > 0);
    const QString row = firstRowName(list);
    // The row's announced name must contain each of the part number, type and description shown in
    // its cells, in any order.
    for (const int column :
         {ResultList::ColumnPartNo, ResultList::ColumnType, ResultList::ColumnDescription}) {
        const QString shown = list->model()->index(0, column).data().toString();
        // An empty cell text is contained in every string, so each cell must have text.
        QVERIFY(!shown.isEmpty());
        QVERIFY2(row.contains(shown), qPrintable(u"row announces \"%1\", lacks \"%2\""_s.arg(row, shown)));
    }

    auto *tree = m_form->findChild<QTreeView *>(u"ProductTree"_s);
    QVERIFY(tree->model()->rowCount() > 0);
    const QString caption = tree->model()->index(0, 0).data().toString();
    QVERIFY(!caption.isEmpty());
    // The tree's first row must announce exactly its caption, not merely contain it.
    QCOMPARE(firstRowName(tree), caption);
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
