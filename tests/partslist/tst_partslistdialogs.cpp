// The dialogs of the parts-list window, used as the user uses them: the line
// edit dialog, the delete-all question and the choice of CAD download.
#include "partslist/PartsListModel.h"
#include "partslist/PartsLists.h"
#include "partslist/ui/DrillTemplateDialog.h"
#include "partslist/ui/PartsListDeleteAllDialog.h"
#include "partslist/ui/PartsListEditDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// ID1 copies the type, ID2 is "K-" plus the part number, and the remark is "remark " plus the part
// number. The line number is the part number's last character, so "1002" gets "2" and "remark
// 1002"; the tests rely on these derived values.
PartsListLine line(const QString &quantity, const QString &partNo, const QString &type,
                   const QString &designation)
{
    PartsListLine l;
    l.quantity = quantity;
    l[PartsListLine::PartNo] = partNo;
    l[PartsListLine::Type] = type;
    l[PartsListLine::Designation] = designation;
    l[PartsListLine::Id1] = type;
    l[PartsListLine::Id2] = u"K-"_s + partNo;
    l[PartsListLine::Remarks] = u"remark "_s + partNo;
    l[PartsListLine::LineNo] = partNo.right(1);
    return l;
}

// The one product the stand-in catalogue knows, by part number or type.
const PartsListLine kProduct = [] {
    PartsListLine l = line({}, u"8100554"_s, u"DSBC-32-80-PPVA-N3"_s, u"Standards-based cylinder"_s);
    l[PartsListLine::Id1] = u"8100554"_s; // what the line takes may differ from what the dialog offers
    // A row colour that the init lines lack, so editDialog_lookUp can tell from the links whether
    // a found product replaced the line.
    l.links.rowColour = RowColours::CoreRange;
    return l;
}();

// Finds a descendant by type and object name. A miss only prints a warning and returns null; the
// callers check the result or use it.
template<typename T = QWidget> T *child(const QWidget &dialog, const QString &name)
{
    T *found = dialog.findChild<T *>(name);
    if (!found)
        qWarning("no element %s", qPrintable(name));
    return found;
}

// Replaces a field's text as the user does: click into it, select everything, type.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Ctrl+A selects the whole text so the new text replaces it. For an empty text, Delete clears
    // the selection, since typing nothing would leave the old text in place.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void click(const QWidget &dialog, const QString &name)
{
    // The button must exist, be visible and be enabled, so a click on a hidden or disabled button
    // fails the test instead of doing nothing.
    QAbstractButton *button = child<QAbstractButton>(dialog, name);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

bool showActive(QWidget &dialog)
{
    dialog.show();
    dialog.activateWindow();
    // The window must be active before focusWidget and key clicks mean anything. This returns
    // false on timeout, and callers wrap it in QVERIFY.
    return QTest::qWaitForWindowActive(&dialog);
}

} // namespace

class TestPartsListDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editDialog_focusesTheClickedColumnsField_data();
    void editDialog_focusesTheClickedColumnsField();
    void editDialog_arrowsSaveEditsEvenWhenCancelled();
    void editDialog_okForcesTheQuantityAndWritesTheFields_data();
    void editDialog_okForcesTheQuantityAndWritesTheFields();
    void editDialog_cancelDiscardsTheFields();
    void editDialog_lookUp_data();
    void editDialog_lookUp();
    void editDialog_configureAgainFillsTheCodes();
    void deleteAll_startsWithTheCurrentListAndSelectsAll();
    void deleteAll_emptiesOnlyTheCheckedLists_data();
    void deleteAll_emptiesOnlyTheCheckedLists();
    void drillTemplate_choiceIsKeptUntilChangedWithOk();

private:
    // Opens the edit dialog on a row as a click on a cell of the table does.
    std::unique_ptr<PartsListEditDialog> edit(int row, int column, bool configureShown = false);
    // Looks up a line edit in the open dialog by object name, so m_dialog must already be set.
    QLineEdit *field(const char *name) const
    {
        return child<QLineEdit>(*m_dialog, QString::fromLatin1(name));
    }

    // The lists that m_model is built on.
    std::unique_ptr<PartsLists> m_lists;
    std::unique_ptr<PartsListModel> m_model;
    std::unique_ptr<PartsListEditDialog> m_dialog;
    // The keys that lookUp received and the lines passed along with them, one entry per call.
    QStringList m_keysLookedUp;
    QList<PartsListLine> m_oldLines;
};

void TestPartsListDialogs::init()
{
    // The dialog is built on *m_model and the model on *m_lists, so each is destroyed before the
    // object it was built on.
    m_dialog.reset();
    m_model.reset();
    m_lists = std::make_unique<PartsLists>();
    // The model is constructed with the number 1.
    m_model = std::make_unique<PartsListModel>(*m_lists, 1);
    // Rows 0 to 2 get quantities 1 to 3 and part numbers 1001 to 1003, so their line numbers are
    // "1" to "3".
    m_model->append({line(u"1"_s, u"1001"_s, u"ADN-12-10-A-P-A"_s, u"Compact cylinder"_s),
                     line(u"2"_s, u"1002"_s, u"VUVG-L10-M52"_s, u"Solenoid valve"_s),
                     line(u"3"_s, u"1003"_s, u"QS-6"_s, u"Push-in fitting"_s)});
    // QTest runs init before every test function, so the recorders start empty each time.
    m_keysLookedUp.clear();
    m_oldLines.clear();
}

std::unique_ptr<PartsListEditDialog> TestPartsListDialogs::edit(int row, int column, bool configureShown)
{
    PartsListEditDialog::Lookup lookup;
    // Only kProduct's part number or type is found. Any other key yields nullopt, and every call
    // is recorded.
    lookup.lookUp = [this](const QString &key, const PartsListLine &old) -> std::optional<PartsListLine> {
        m_keysLookedUp << key;
        m_oldLines << old;
        if (key != kProduct[PartsListLine::PartNo] && key != kProduct[PartsListLine::Type])
            return std::nullopt;
        // As the data lookup does: quantity, remark and line number stay.
        PartsListLine rebuilt = kProduct;
        rebuilt.quantity = old.quantity;
        rebuilt[PartsListLine::Remarks] = old[PartsListLine::Remarks];
        rebuilt[PartsListLine::LineNo] = old[PartsListLine::LineNo];
        return rebuilt;
    };
    lookup.configureShown = configureShown;
    // editDialog_configureAgainFillsTheCodes shows the order of these four strings: ID1, ID2, part
    // number, type.
    lookup.configureAgain = [] {
        return std::array<QString, 4>{u"DSBC-32-80-C"_s, u"K-CONF"_s, u"8200001"_s,
                                      u"DSBC-32-80-PPVA-N3-C"_s};
    };
    return std::make_unique<PartsListEditDialog>(*m_model, row, column, lookup);
}

void TestPartsListDialogs::editDialog_focusesTheClickedColumnsField_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("afterEnter");

    // Column 0 focuses EditTableLineNo, which holds the quantity. Columns 6 and 20 have no field
    // of their own and fall back to the part number field. Enter on the remark field wraps back to
    // the quantity field.
    QTest::newRow("quantity") << 0 << u"EditTableLineNo"_s << u"EditTableLinePTN"_s;
    QTest::newRow("part number") << 1 << u"EditTableLinePTN"_s << u"EditTableLineTYP"_s;
    QTest::newRow("type") << 2 << u"EditTableLineTYP"_s << u"EditTableLineDES"_s;
    QTest::newRow("description") << 3 << u"EditTableLineDES"_s << u"EditTableLineID1"_s;
    QTest::newRow("ID1") << 4 << u"EditTableLineID1"_s << u"EditTableLineID2"_s;
    QTest::newRow("ID2") << 5 << u"EditTableLineID2"_s << u"EditRemarks"_s;
    QTest::newRow("stroke") << 6 << u"EditTableLinePTN"_s << u"EditTableLineTYP"_s;
    QTest::newRow("remark") << 7 << u"EditRemarks"_s << u"EditTableLineNo"_s;
    QTest::newRow("line number") << 20 << u"EditTableLinePTN"_s << u"EditTableLineTYP"_s;
}

void TestPartsListDialogs::editDialog_focusesTheClickedColumnsField()
{
    QFETCH(int, column);
    QFETCH(QString, focused);
    QFETCH(QString, afterEnter);

    m_dialog = edit(1, column);
    QVERIFY(showActive(*m_dialog));
    QCOMPARE(m_dialog->objectName(), u"PartsListEditForm"_s);
    // The title is part number, type and designation of row 1.
    QCOMPARE(m_dialog->windowTitle(), u"1002 VUVG-L10-M52 Solenoid valve"_s);
    QCOMPARE(m_dialog->size(), QSize(532, 211));
    // configureShown defaults to false, so the configure button stays hidden.
    QVERIFY(!child(*m_dialog, u"BtnConfigureAgain"_s)->isVisible());

    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    QCOMPARE(edit->objectName(), focused);
    QVERIFY(!edit->text().isEmpty());
    // The whole content is selected, so the first keystroke replaces it.
    QCOMPARE(edit->selectedText(), edit->text());

    // Enter walks on to the next field, and the dialog stays open.
    QTest::keyClick(edit, Qt::Key_Return);
    // Return moves on to the next field; it does not accept the dialog.
    QVERIFY(m_dialog->isVisible());
    auto *next = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(next);
    QCOMPARE(next->objectName(), afterEnter);
    QCOMPARE(next->selectedText(), next->text());
}

void TestPartsListDialogs::editDialog_arrowsSaveEditsEvenWhenCancelled()
{
    // Row 0 opens on column 3, so the designation field gets focus with its text selected.
    m_dialog = edit(0, 3);
    QSignalSpy rows(m_dialog.get(), &PartsListEditDialog::rowChanged);
    QVERIFY(showActive(*m_dialog));

    // "<" on the first line saves it and stays.
    QTest::keyClicks(field("EditTableLineDES"), u"Cylinder A"_s);
    click(*m_dialog, u"ButtonLeft"_s);
    // On row 0, "<" saves but cannot move, so rowChanged is not emitted.
    QCOMPARE(rows.count(), 0);
    QCOMPARE(m_model->line(0)[PartsListLine::Designation], u"Cylinder A"_s);
    QCOMPARE(m_dialog->windowTitle(), u"1001 ADN-12-10-A-P-A Compact cylinder"_s);

    // ">" saves, moves on and focuses the clicked column's field again.
    QTest::keyClicks(QApplication::focusWidget(), u"Cylinder B"_s);
    // The quantity 0 typed here is saved as 1, which the check after ">" confirms.
    typeInto(field("EditTableLineNo"), u"0"_s);
    QCOMPARE(child<QPushButton>(*m_dialog, u"ButtonEditNextItem"_s)->text(), u">"_s);
    click(*m_dialog, u"ButtonEditNextItem"_s);
    QCOMPARE(rows.count(), 1);
    // The signal's first argument is the new row number.
    QCOMPARE(rows.at(0).at(0).toInt(), 1);
    QCOMPARE(m_dialog->row(), 1);
    QCOMPARE(m_model->line(0)[PartsListLine::Designation], u"Cylinder B"_s);
    QCOMPARE(m_model->line(0).quantity, u"1"_s);
    QCOMPARE(m_dialog->windowTitle(), u"1002 VUVG-L10-M52 Solenoid valve"_s);
    // EditTableLineNo shows row 1's quantity 2; it is not the line number.
    QCOMPARE(field("EditTableLineNo")->text(), u"2"_s);
    QCOMPARE(field("EditRemarks")->text(), u"remark 1002"_s);
    QCOMPARE(QApplication::focusWidget(), field("EditTableLineDES"));
    QCOMPARE(field("EditTableLineDES")->selectedText(), u"Solenoid valve"_s);

    // Replaces the selected "Solenoid valve"; the remark is changed as well.
    QTest::keyClicks(QApplication::focusWidget(), u"Valve"_s);
    typeInto(field("EditRemarks"), u"second"_s);
    click(*m_dialog, u"ButtonLeft"_s);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.at(1).at(0).toInt(), 0);
    QCOMPARE(field("EditTableLineDES")->text(), u"Cylinder B"_s);
    // Row 0's saved quantity shows 1, because the typed 0 was forced to 1 when it was saved.
    QCOMPARE(field("EditTableLineNo")->text(), u"1"_s);
    // The title follows row 0's saved designation, not the text it opened with.
    QCOMPARE(m_dialog->windowTitle(), u"1001 ADN-12-10-A-P-A Cylinder B"_s);

    // What is typed after the last arrow is dropped; what the arrows saved stays.
    QTest::keyClicks(QApplication::focusWidget(), u"dropped"_s);
    click(*m_dialog, u"ButtonCancel"_s);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    // Cancel drops only the text typed after the last arrow; both rows that the arrows saved keep
    // their edits.
    QCOMPARE(m_model->line(0)[PartsListLine::Designation], u"Cylinder B"_s);
    QCOMPARE(m_model->line(1)[PartsListLine::Designation], u"Valve"_s);
    QCOMPARE(m_model->line(1)[PartsListLine::Remarks], u"second"_s);
    // Row 2 was never visited and is unchanged.
    QCOMPARE(m_model->line(2), line(u"3"_s, u"1003"_s, u"QS-6"_s, u"Push-in fitting"_s));
}

void TestPartsListDialogs::editDialog_okForcesTheQuantityAndWritesTheFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quantity");

    // Zero, letters, an empty field and a negative number are all stored as 1; only a positive
    // count such as 25 is kept.
    QTest::newRow("zero") << u"0"_s << u"1"_s;
    QTest::newRow("letters") << u"abc"_s << u"1"_s;
    QTest::newRow("empty") << QString() << u"1"_s;
    QTest::newRow("negative") << u"-4"_s << u"1"_s;
    QTest::newRow("count") << u"25"_s << u"25"_s;
}

void TestPartsListDialogs::editDialog_okForcesTheQuantityAndWritesTheFields()
{
    QFETCH(QString, typed);
    QFETCH(QString, quantity);

    m_dialog = edit(2, 0);
    QVERIFY(showActive(*m_dialog));
    typeInto(field("EditTableLineNo"), typed);
    // Every other field is overwritten; ID2 is cleared to empty.
    const std::pair<const char *, QString> fields[] = {
        {"EditTableLinePTN", u"2002"_s},    {"EditTableLineTYP", u"QS-8"_s},
        {"EditTableLineDES", u"Fitting"_s}, {"EditTableLineID1", u"QS-8-X"_s},
        {"EditTableLineID2", u""_s},        {"EditRemarks", u"for the door"_s}};
    for (const auto &[name, text] : fields)
        typeInto(field(name), text);
    click(*m_dialog, u"ButtonOK"_s);

    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    PartsListLine expected = line(quantity, u"2002"_s, u"QS-8"_s, u"Fitting"_s);
    expected[PartsListLine::Id1] = u"QS-8-X"_s;
    expected[PartsListLine::Id2].clear();
    expected[PartsListLine::Remarks] = u"for the door"_s;
    // The dialog has no line number field, so row 2 keeps "3". The helper would have derived "2"
    // from the new part number 2002.
    expected[PartsListLine::LineNo] = u"3"_s;
    QCOMPARE(m_model->line(2), expected);
    // Only the edited row changes.
    QCOMPARE(m_model->line(1), line(u"2"_s, u"1002"_s, u"VUVG-L10-M52"_s, u"Solenoid valve"_s));
}

void TestPartsListDialogs::editDialog_cancelDiscardsTheFields()
{
    const PartsListLine before = m_model->line(1);
    m_dialog = edit(1, 1);
    QVERIFY(showActive(*m_dialog));
    typeInto(field("EditTableLinePTN"), u"9999"_s);
    typeInto(field("EditTableLineNo"), u"40"_s);
    // Escape rejects the dialog without writing anything, even though two fields were changed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_model->line(1), before);
}

void TestPartsListDialogs::editDialog_lookUp_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");

    QTest::newRow("part number found")
        << u"EditTableLinePTN"_s << u"BtnGetDataForPartNo"_s << u"8100554"_s << true;
    QTest::newRow("type found") << u"EditTableLineTYP"_s << u"BtnGetDataForType"_s << u"DSBC-32-80-PPVA-N3"_s
                                << true;
    QTest::newRow("part number unknown")
        << u"EditTableLinePTN"_s << u"BtnGetDataForPartNo"_s << u"7777777"_s << false;
    QTest::newRow("type unknown") << u"EditTableLineTYP"_s << u"BtnGetDataForType"_s << u"XYZ-1"_s << false;
}

void TestPartsListDialogs::editDialog_lookUp()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, buttonName);
    QFETCH(QString, key);
    QFETCH(bool, found);

    const PartsListLine before = m_model->line(1);
    m_dialog = edit(1, 1);
    QVERIFY(showActive(*m_dialog));
    auto *forPartNo = child<QPushButton>(*m_dialog, u"BtnGetDataForPartNo"_s);
    auto *forType = child<QPushButton>(*m_dialog, u"BtnGetDataForType"_s);
    // Both lookup buttons start disabled even though their fields hold text; only typing enables
    // them.
    QVERIFY(!forPartNo->isEnabled());
    QVERIFY(!forType->isEnabled());

    // Typing a key enables its own button only; the quantity typed before stays in the dialog.
    typeInto(field("EditTableLineNo"), u"7"_s);
    typeInto(m_dialog->findChild<QLineEdit *>(fieldName), key);
    QCOMPARE(forPartNo->isEnabled(), buttonName == forPartNo->objectName());
    QCOMPARE(forType->isEnabled(), buttonName == forType->objectName());
    click(*m_dialog, buttonName);
    // Exactly one lookup, with the typed key. The line passed along is the model's line as it was,
    // without the quantity 7 typed in the dialog.
    QCOMPARE(m_keysLookedUp, QStringList{key});
    QCOMPARE(m_oldLines.value(0), before);

    const char *const codes[] = {"EditTableLinePTN", "EditTableLineTYP", "EditTableLineDES",
                                 "EditTableLineID1", "EditTableLineID2"};
    if (!found) {
        // An unknown key clears all five code fields and leaves the model as it was.
        for (const char *name : codes)
            QVERIFY2(field(name)->text().isEmpty(), name);
        QCOMPARE(m_model->line(1), before);
    } else {
        // The line is replaced at once; the dialog offers the type as the first code.
        PartsListLine rebuilt = kProduct;
        rebuilt.quantity = before.quantity;
        rebuilt[PartsListLine::Remarks] = before[PartsListLine::Remarks];
        rebuilt[PartsListLine::LineNo] = before[PartsListLine::LineNo];
        QCOMPARE(m_model->line(1), rebuilt);
        // ID1 shows the type, not kProduct's ID1 "8100554", and ID2 is empty.
        const QString shown[] = {u"8100554"_s, u"DSBC-32-80-PPVA-N3"_s, u"Standards-based cylinder"_s,
                                 u"DSBC-32-80-PPVA-N3"_s, QString()};
        for (size_t i = 0; i < std::size(codes); ++i)
            QCOMPARE(field(codes[i])->text(), shown[i]);
        QCOMPARE(m_dialog->windowTitle(), u"8100554 DSBC-32-80-PPVA-N3 Standards-based cylinder"_s);
    }
    // In both cases the typed quantity 7 and the remark survive the lookup.
    QCOMPARE(field("EditTableLineNo")->text(), u"7"_s);
    QCOMPARE(field("EditRemarks")->text(), u"remark 1002"_s);

    // OK then writes what the dialog shows.
    click(*m_dialog, u"ButtonOK"_s);
    // OK writes what is shown: quantity 7, ID1 as the type or empty, and ID2 empty. The links
    // change only when the product was found.
    QCOMPARE(m_model->line(1).quantity, u"7"_s);
    QCOMPARE(m_model->line(1)[PartsListLine::Id1], found ? u"DSBC-32-80-PPVA-N3"_s : QString());
    QCOMPARE(m_model->line(1)[PartsListLine::Id2], QString());
    QCOMPARE(m_model->line(1).links, found ? kProduct.links : before.links);
}

void TestPartsListDialogs::editDialog_configureAgainFillsTheCodes()
{
    // With configureShown set, the configure button is visible.
    m_dialog = edit(0, 1, true);
    QVERIFY(showActive(*m_dialog));
    QCOMPARE(child<QPushButton>(*m_dialog, u"BtnConfigureAgain"_s)->text(), u"Configure again"_s);
    click(*m_dialog, u"BtnConfigureAgain"_s);
    QCOMPARE(field("EditTableLineID1")->text(), u"DSBC-32-80-C"_s);
    QCOMPARE(field("EditTableLineID2")->text(), u"K-CONF"_s);
    QCOMPARE(field("EditTableLinePTN")->text(), u"8200001"_s);
    QCOMPARE(field("EditTableLineTYP")->text(), u"DSBC-32-80-PPVA-N3-C"_s);
    // The designation is not among the four strings and keeps row 0's text.
    QCOMPARE(field("EditTableLineDES")->text(), u"Compact cylinder"_s);
    // Only the fields change until OK.
    QCOMPARE(m_model->line(0)[PartsListLine::PartNo], u"1001"_s);
    click(*m_dialog, u"ButtonOK"_s);
    QCOMPARE(m_model->line(0)[PartsListLine::Id1], u"DSBC-32-80-C"_s);
    QCOMPARE(m_model->line(0)[PartsListLine::Type], u"DSBC-32-80-PPVA-N3-C"_s);
}

void TestPartsListDialogs::deleteAll_startsWithTheCurrentListAndSelectsAll()
{
    std::array<QString, PartsLists::Count> captions;
    for (int n = 1; n <= PartsLists::Count; ++n)
        captions[size_t(n - 1)] = u"Liste %1[%2]"_s.arg(n).arg(n * 2);
    PartsListDeleteAllDialog::Texts texts;
    texts.deleteAllItems = u"Alle Positionen löschen"_s;
    texts.selectAll = u"Alle auswählen"_s;
    // List 3 is passed as the current list, so only its box starts checked.
    PartsListDeleteAllDialog dialog(captions, 3, texts);
    QVERIFY(showActive(dialog));

    QCOMPARE(dialog.objectName(), u"PartsListFormDeleteAllItems"_s);
    // The title is the deleteAllItems text with a question mark added.
    QCOMPARE(dialog.windowTitle(), u"Alle Positionen löschen?"_s);
    QCOMPARE(dialog.findChild<QGroupBox *>()->title(), u"Alle Positionen löschen?"_s);
    auto *selectAll = child<QCheckBox>(dialog, u"CheckBoxSelectAll"_s);
    QCOMPARE(selectAll->text(), u"Alle auswählen"_s);
    QVERIFY(!child<QCheckBox>(dialog, u"CheckBoxResetSelectedNames"_s)->isChecked());
    PartsListDeleteAllDialog::Checked expected{};
    // Checked is indexed from zero, while the box names and list numbers start at 1, so list 3 is
    // index 2.
    expected[2] = true;
    for (int n = 1; n <= PartsLists::Count; ++n) {
        auto *box = child<QCheckBox>(dialog, u"CBPartslist"_s + QString::number(n));
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), captions[size_t(n - 1)]);
        QCOMPARE(box->isChecked(), n == 3);
    }
    QCOMPARE(dialog.checkedLists(), expected);

    // Select-all checks every list box. A second click unchecks them all, the current list
    // included.
    QTest::mouseClick(selectAll, Qt::LeftButton);
    expected.fill(true);
    QCOMPARE(dialog.checkedLists(), expected);
    QTest::mouseClick(selectAll, Qt::LeftButton);
    expected.fill(false);
    QCOMPARE(dialog.checkedLists(), expected);
    // Resetting the names stays off unless its box is clicked.
    QVERIFY(!dialog.resetNames());
}

void TestPartsListDialogs::deleteAll_emptiesOnlyTheCheckedLists_data()
{
    QTest::addColumn<QList<int>>("clicked"); // boxes clicked besides the current list's (4)
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("emptied");

    // List 4 starts checked, so clicking box 4 unchecks it, as the third row shows.
    QTest::newRow("current list") << QList<int>{} << false << u"ButtonOK"_s << QList<int>{4};
    QTest::newRow("two more, names reset")
        << QList<int>{1, 10} << true << u"ButtonOK"_s << QList<int>{1, 4, 10};
    QTest::newRow("current one unchecked") << QList<int>{4, 7} << true << u"ButtonOK"_s << QList<int>{7};
    QTest::newRow("cancelled") << QList<int>{1, 2} << true << u"ButtonCancel"_s << QList<int>{};
}

void TestPartsListDialogs::deleteAll_emptiesOnlyTheCheckedLists()
{
    QFETCH(QList<int>, clicked);
    QFETCH(bool, reset);
    QFETCH(QString, button);
    QFETCH(QList<int>, emptied);

    // "Stückliste" is the base for reset names, which become the base plus the list number.
    PartsLists lists(u"Stückliste"_s);
    std::array<QString, PartsLists::Count> captions;
    for (int n = 1; n <= PartsLists::Count; ++n) {
        // List n is named "Project" plus the nth capital letter and gets n lines, so list 3 is
        // "Project C" with 3 lines, and an emptied list stands out.
        lists.list(n).name = u"Project "_s + QChar(char16_t(u'A' + n - 1));
        lists.list(n).lines.assign(size_t(n), line(u"1"_s, QString::number(n), {}, {}));
        captions[size_t(n - 1)] = lists.caption(n);
    }
    // The current list decides which box starts checked in the dialog.
    lists.setCurrent(4);
    // Empty texts are enough here, because the checks below look only at the boxes and the lists.
    PartsListDeleteAllDialog dialog(captions, lists.currentNumber(), {});
    QVERIFY(showActive(dialog));
    for (int n : clicked)
        QTest::mouseClick(child<QCheckBox>(dialog, u"CBPartslist"_s + QString::number(n)), Qt::LeftButton);
    if (reset)
        QTest::mouseClick(child<QCheckBox>(dialog, u"CheckBoxResetSelectedNames"_s), Qt::LeftButton);
    click(dialog, button);
    QVERIFY(!dialog.isVisible());

    // As the window does: only an accepted dialog deletes.
    if (dialog.result() == QDialog::Accepted)
        dialog.applyTo(lists);
    for (int n = 1; n <= PartsLists::Count; ++n) {
        const bool gone = emptied.contains(n);
        // Emptied lists have no lines; every other list keeps its n lines.
        QCOMPARE(lists.list(n).lines.size(), gone ? 0u : size_t(n));
        // A name is reset only when its list was emptied and reset was chosen; the cancelled row
        // changes nothing.
        QCOMPARE(lists.list(n).name, gone && reset ? u"Stückliste"_s + QString::number(n)
                                                   : u"Project "_s + QChar(char16_t(u'A' + n - 1)));
    }
}

void TestPartsListDialogs::drillTemplate_choiceIsKeptUntilChangedWithOk()
{
    DrillTemplateDialog dialog;
    QVERIFY(showActive(dialog));
    QCOMPARE(dialog.objectName(), u"DrillTempForm"_s);
    QCOMPARE(dialog.windowTitle(), u"CAD"_s);
    QCOMPARE(dialog.size(), QSize(404, 234));
    auto *drill = child<QRadioButton>(dialog, u"CBDrillTemplate"_s);
    auto *full = child<QRadioButton>(dialog, u"CBFullCAD"_s);
    QCOMPARE(drill->text(), u"Drill template"_s);
    QCOMPARE(full->text(), u"Full featured CAD model"_s);
    // Until an OK, the full CAD model is the choice.
    QVERIFY(full->isChecked());
    QVERIFY(!dialog.drillTemplate());
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    // A visible "?" label must be among the dialog's labels.
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [](QLabel *l) { return l->text() == u"?"_s && l->isVisible(); }));

    // A click on a picture chooses its button; OK confirms it for the next use.
    QTest::mouseClick(child(dialog, u"Image1"_s), Qt::LeftButton);
    QVERIFY(drill->isChecked());
    click(dialog, u"ButtonOK"_s);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.drillTemplate());

    QVERIFY(showActive(dialog));
    // Reopening shows the choice that OK confirmed.
    QVERIFY(drill->isChecked());
    QTest::mouseClick(child(dialog, u"Image2"_s), Qt::LeftButton);
    QVERIFY(full->isChecked());
    click(dialog, u"ButtonCancel"_s);
    // Cancel keeps the choice that was confirmed before.
    QVERIFY(dialog.drillTemplate());

    // The cancelled click is not offered again.
    QVERIFY(showActive(dialog));
    QVERIFY(drill->isChecked());
    // A click on the radio button itself chooses as well, and the following OK confirms the full
    // model.
    QTest::mouseClick(full, Qt::LeftButton);
    click(dialog, u"ButtonOK"_s);
    QVERIFY(!dialog.drillTemplate());
}

// The tests show widgets, so QTEST_MAIN, which sets up a QApplication, is needed here.
QTEST_MAIN(TestPartsListDialogs)
#include "tst_partslistdialogs.moc"
