// The dialog that adds or changes a customer search key, used as the user
// uses it: filled from a form, edited, confirmed or cancelled.
#include "userdata/ui/AddSearchKeyDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using SearchKeyEditor::Form;

namespace {

// A form with the second ID hidden, pictures shown, information slots 0 (shown, editable) and 2
// (not shown), list slots 0 and 4 shown, 4 already ticked and 5 present but hidden; tests build a
// fresh one each time and compare results against another call.
Form sampleForm()
{
    Form form;
    form.caption = u"Add Cust no"_s;
    form.addCaption = u"Add"_s;
    form.keyLabel = u"Cust no"_s;
    form.keyColour = QColor(0x12, 0x34, 0x56);
    form.partNoLabel = u"Norix Part no"_s;
    form.partNo = u"4711"_s;
    form.id1Label = u"Norix ID1"_s;
    form.id1 = u"ABC-12"_s;
    form.id2Shown = false;
    form.id2 = u"SECOND"_s;
    form.documentationLabel = u"Documentation"_s;
    form.picturesShown = true;
    form.photo = u"photo.png"_s;
    // Members left out of the designated initializers take their defaults, so a slot's shown,
    // allowEdit or ticked stays off unless named here.
    form.information[0] = {.label = u"Stock"_s,
                           .text = u"p1"_s,
                           .shown = true,
                           .fileName = u"AdditionalInformation1.txt"_s,
                           .allowEdit = true,
                           .wasText = u"p1"_s};
    // Without `shown`, slot 2 is loaded but hidden; the first test expects both its label and its
    // edit to be invisible.
    form.information[2] = {.label = u"Remark"_s,
                           .text = u"p3"_s,
                           .fileName = u"AdditionalInformation3.txt"_s,
                           .wasText = u"p3"_s};
    form.filters[0] = {.caption = u"List 1"_s,
                       .hint = u"Hint 1"_s,
                       .colour = QColor(0xFF, 0xFF, 0x80),
                       .backColour = Qt::black,
                       .shown = true,
                       .fileName = u"ProductFilter1.txt"_s};
    // Both ticked and wasTicked are set, so the OK test can clear the box and check that wasTicked
    // still reports the starting state.
    form.filters[4] = {.caption = u"List 5"_s,
                       .hint = u"Hint 5"_s,
                       .colour = QColor(0x20, 0x40, 0x60),
                       .backColour = Qt::white,
                       .shown = true,
                       .ticked = true,
                       .wasTicked = true,
                       .fileName = u"ProductFilter5.txt"_s};
    // There, but not editable.
    form.filters[5] = {.caption = u"List 6"_s,
                       .hint = u"Hint 6"_s,
                       .colour = Qt::red,
                       .backColour = Qt::black,
                       .fileName = u"ProductFilter6.txt"_s};
    form.pleaseNote = u"Restart to apply"_s;
    form.productPartNo = u"4711"_s;
    return form;
}

// Finds a child by object name; on a miss it logs the name and returns null, so a following
// QVERIFY of the pointer fails with the missing name in the output.
template<typename T = QWidget> T *child(const QWidget &dialog, const QString &name)
{
    T *found = dialog.findChild<T *>(name);
    if (!found)
        qWarning("no element %s", qPrintable(name));
    return found;
}

// Focus and select-all make the typed text replace the old content; for empty text a Delete clears
// the selection, since `keyClicks` with nothing to type would leave the old text in place.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

// Drives the dialog only through its widgets, found by object name, and through `fill`, `ask` and
// the link signal.
class TestAddSearchKeyDialog : public QObject
{
    Q_OBJECT

private slots:
    void filledFromTheForm();
    void addEnabledByAnyChange_data();
    void addEnabledByAnyChange();
    void labelClickTogglesItsBox();
    void testButtonFollowsTheLink();
    void cancelReturnsNothing();
    void okReturnsTheEdits();
    void refusedEdits_shownWhileTheDialogStaysOpen();
};

void TestAddSearchKeyDialog::filledFromTheForm()
{
    AddSearchKeyDialog dialog;
    dialog.fill(sampleForm());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The object names checked here are the ones every case looks widgets up by; renaming one in
    // the dialog breaks the lookups.
    QCOMPARE(dialog.objectName(), u"TAdd2AdditionalSearchKeyForm"_s);
    QCOMPARE(dialog.windowTitle(), u"Add Cust no"_s);
    const QList<std::pair<QString, QString>> texts{{u"LabelCustPartNo"_s, u"Cust no"_s},
                                                   {u"LabelNorixPartNo"_s, u"Norix Part no"_s},
                                                   {u"LabelCustID1"_s, u"Norix ID1"_s},
                                                   {u"LabelLinkToDocumentation"_s, u"Documentation"_s},
                                                   {u"LabelPleaseNote"_s, u"Restart to apply"_s},
                                                   {u"LabelAddInfo1"_s, u"Stock"_s},
                                                   {u"LabelFilter1"_s, u"List 1"_s},
                                                   {u"LabelFilter5"_s, u"List 5"_s}};
    for (const auto &[name, text] : texts) {
        QLabel *label = child<QLabel>(dialog, name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QVERIFY2(label->isVisible(), qPrintable(name));
    }
    // The key field starts empty although the form has a part number: the sample sets no key, and
    // the part number goes to its own field.
    const QList<std::pair<QString, QString>> fields{{u"EditCustPartNo"_s, QString()},
                                                    {u"EditNorixPartNo"_s, u"4711"_s},
                                                    {u"EditCustID1"_s, u"ABC-12"_s},
                                                    {u"EditCustDocURL"_s, QString()},
                                                    {u"EditPathToPhoto"_s, u"photo.png"_s},
                                                    {u"EditPathToSymbol"_s, QString()},
                                                    {u"EditAddInfo1"_s, u"p1"_s}};
    for (const auto &[name, text] : fields) {
        QLineEdit *edit = child<QLineEdit>(dialog, name);
        QVERIFY(edit);
        QCOMPARE(edit->text(), text);
        QVERIFY2(edit->isVisible(), qPrintable(name));
    }
    // Hidden: the second ID, information files not shown or not loaded, lists not editable or not there.
    for (const QString &name :
         {u"EditCustID2"_s, u"EditAddInfo2"_s, u"EditAddInfo3"_s, u"LabelAddInfo3"_s, u"EditAddInfo4"_s,
          u"Filter2"_s, u"Filter6"_s, u"LabelFilter6"_s, u"Filter9"_s}) {
        QWidget *widget = child(dialog, name);
        QVERIFY(widget);
        QVERIFY2(!widget->isVisible(), qPrintable(name));
    }
    // The key colour becomes the Base colour of the key edit's palette.
    QCOMPARE(child<QLineEdit>(dialog, u"EditCustPartNo"_s)->palette().color(QPalette::Base),
             QColor(0x12, 0x34, 0x56));
    QLabel *fifth = child<QLabel>(dialog, u"LabelFilter5"_s);
    QCOMPARE(fifth->palette().color(QPalette::WindowText), QColor(0x20, 0x40, 0x60));
    QCOMPARE(fifth->toolTip(), u"Hint 5"_s);
    QVERIFY(child<QCheckBox>(dialog, u"Filter5"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, u"Filter1"_s)->isChecked());

    QPushButton *add = child<QPushButton>(dialog, u"ButtonAdd"_s);
    QCOMPARE(add->text(), u"Add"_s);
    QVERIFY(add->isDefault());
    // Add starts disabled because nothing has changed yet, and Test because the sample has no
    // link.
    QVERIFY(!add->isEnabled());
    QCOMPARE(child<QPushButton>(dialog, u"ButtonCancel"_s)->text(), u"Cancel"_s);
    QCOMPARE(child<QPushButton>(dialog, u"ButtonTestURL"_s)->text(), u"Test"_s);
    QVERIFY(!child<QPushButton>(dialog, u"ButtonTestURL"_s)->isEnabled());

    // Filled again for another product: the second ID shows, OK waits for a change again.
    typeInto(child<QLineEdit>(dialog, u"EditCustPartNo"_s), u"K9"_s);
    QVERIFY(add->isEnabled());
    Form other = sampleForm();
    other.id2Shown = true;
    other.picturesShown = false;
    other.addCaption = u"OK"_s;
    dialog.fill(other);
    QVERIFY(child(dialog, u"EditCustID2"_s)->isVisible());
    QVERIFY(!child(dialog, u"EditPathToPhoto"_s)->isVisible());
    QCOMPARE(child<QLineEdit>(dialog, u"EditCustPartNo"_s)->text(), QString());
    QCOMPARE(add->text(), u"OK"_s);
    QVERIFY(!add->isEnabled());
}

// Each row names one widget; a line edit gets a typed "x", anything else a left click near its
// left edge at mid-height.
void TestAddSearchKeyDialog::addEnabledByAnyChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("key typed") << u"EditCustPartNo"_s;
    QTest::newRow("ID changed") << u"EditCustID1"_s;
    QTest::newRow("information text changed") << u"EditAddInfo1"_s;
    QTest::newRow("link typed") << u"EditCustDocURL"_s;
    QTest::newRow("box ticked") << u"Filter1"_s;
    // Filter5 starts ticked, so clicking its label clears it, which must count as a change just
    // like ticking.
    QTest::newRow("box cleared by its label") << u"LabelFilter5"_s;
}

void TestAddSearchKeyDialog::addEnabledByAnyChange()
{
    QFETCH(QString, name);
    AddSearchKeyDialog dialog;
    dialog.fill(sampleForm());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *add = child<QPushButton>(dialog, u"ButtonAdd"_s);
    QVERIFY(!add->isEnabled());
    QWidget *widget = child(dialog, name);
    QVERIFY(widget);
    // A click at x = 4 hits the start of a label or the indicator of a check box.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QTest::keyClicks(edit, u"x"_s);
    else
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    QVERIFY(add->isEnabled());
}

// A left click on a label toggles only its own box; Filter5 stays ticked, and a right click
// changes nothing.
void TestAddSearchKeyDialog::labelClickTogglesItsBox()
{
    AddSearchKeyDialog dialog;
    dialog.fill(sampleForm());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLabel *label = child<QLabel>(dialog, u"LabelFilter1"_s);
    QCheckBox *box = child<QCheckBox>(dialog, u"Filter1"_s);
    QCheckBox *other = child<QCheckBox>(dialog, u"Filter5"_s);
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QVERIFY(other->isChecked()); // only its own box
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(!box->isChecked());
}

void TestAddSearchKeyDialog::testButtonFollowsTheLink()
{
    AddSearchKeyDialog dialog;
    Form form = sampleForm();
    // A preset link enables Test at once; clearing the field disables it and typing a link enables
    // it again.
    form.documentationLink = u"http://doc/1"_s;
    dialog.fill(form);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *link = child<QLineEdit>(dialog, u"EditCustDocURL"_s);
    QPushButton *test = child<QPushButton>(dialog, u"ButtonTestURL"_s);
    QVERIFY(test->isEnabled());
    typeInto(link, {});
    QVERIFY(!test->isEnabled());
    typeInto(link, u"https://example.org/a b"_s);
    QVERIFY(test->isEnabled());

    QSignalSpy requested(&dialog, &AddSearchKeyDialog::linkTestRequested);
    QTest::mouseClick(test, Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    // The link is sent exactly as typed, space included, without encoding.
    QCOMPARE(requested.at(0).at(0).toString(), u"https://example.org/a b"_s);
    QVERIFY(dialog.isVisible()); // testing the link does not close the dialog
}

void TestAddSearchKeyDialog::cancelReturnsNothing()
{
    AddSearchKeyDialog dialog;
    // `ask` shows the dialog modally; a zero-delay timer queues this lambda so it runs inside
    // ask's event loop, after the form has been filled and the dialog shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        typeInto(child<QLineEdit>(dialog, u"EditCustPartNo"_s), u"K9"_s);
        QTest::mouseClick(child<QPushButton>(dialog, u"ButtonCancel"_s), Qt::LeftButton);
    });
    // Cancel after an edit gives no result and hides the dialog.
    QVERIFY(!dialog.ask(sampleForm()));
    QVERIFY(!dialog.isVisible());
}

void TestAddSearchKeyDialog::okReturnsTheEdits()
{
    AddSearchKeyDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
        typeInto(child<QLineEdit>(dialog, u"EditCustPartNo"_s), u"K9"_s);
        typeInto(child<QLineEdit>(dialog, u"EditCustID1"_s), u"ABC-13"_s);
        typeInto(child<QLineEdit>(dialog, u"EditCustDocURL"_s), u"http://d"_s);
        typeInto(child<QLineEdit>(dialog, u"EditPathToSymbol"_s), u"sym.png"_s);
        typeInto(child<QLineEdit>(dialog, u"EditAddInfo1"_s), u"a;b"_s);
        QTest::mouseClick(child<QCheckBox>(dialog, u"Filter1"_s), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(dialog, u"LabelFilter5"_s), Qt::LeftButton);
        // Return in a line edit presses the default button, so this closes the dialog as Add
        // would.
        QTest::keyClick(child<QLineEdit>(dialog, u"EditAddInfo1"_s), Qt::Key_Return); // the default button
    });
    const std::optional<Form> result = dialog.ask(sampleForm());
    QVERIFY(result);
    Form expected = sampleForm();
    expected.key = u"K9"_s;
    expected.id1 = u"ABC-13"_s;
    expected.documentationLink = u"http://d"_s;
    expected.symbol = u"sym.png"_s;
    expected.information[0].text = u"a;b"_s;
    expected.filters[0].ticked = true;
    // Filter 5 is cleared by its label, yet wasTicked keeps the starting state, so a caller can
    // see which boxes changed.
    expected.filters[4].ticked = false;
    QVERIFY(*result == expected);
    QCOMPARE(result->filters[4].wasTicked, true);
}

void TestAddSearchKeyDialog::refusedEdits_shownWhileTheDialogStaysOpen()
{
    AddSearchKeyDialog dialog;
    QStringList offered;
    // The writer records each form it is offered and refuses the text "secret" with a reason; an
    // empty string accepts the edit.
    const auto write = [&offered](const Form &form) {
        offered << form.information[0].text;
        return form.information[0].text == u"secret"_s ? u"cannot be saved in AdditionalInformation1.txt"_s : QString();
    };
    QStringList seen;
    QTimer::singleShot(0, &dialog, [&dialog, &seen] {
        typeInto(child<QLineEdit>(dialog, u"EditAddInfo1"_s), u"secret"_s);
        QTest::mouseClick(child<QPushButton>(dialog, u"ButtonAdd"_s), Qt::LeftButton);
        QLabel *refusal = child<QLabel>(dialog, u"LabelRefusal"_s);
        // Taken right after the refused Add: the dialog must still be open and show the writer's
        // reason in LabelRefusal.
        seen << (dialog.isVisible() ? u"open"_s : u"closed"_s) << (refusal->isVisible() ? refusal->text() : QString());
        typeInto(child<QLineEdit>(dialog, u"EditAddInfo1"_s), u"plain"_s);
        QTest::mouseClick(child<QPushButton>(dialog, u"ButtonAdd"_s), Qt::LeftButton);
    });
    const std::optional<Form> result = dialog.ask(sampleForm(), write);
    QCOMPARE(seen, QStringList({u"open"_s, u"cannot be saved in AdditionalInformation1.txt"_s}));
    // Both attempts reach the writer in order, and only the accepted one becomes the result.
    QCOMPARE(offered, QStringList({u"secret"_s, u"plain"_s}));
    QVERIFY(result);
    QCOMPARE(result->information[0].text, u"plain"_s);

    // The next use starts without the old reason.
    dialog.fill(sampleForm());
    dialog.show();
    QVERIFY(!child<QLabel>(dialog, u"LabelRefusal"_s)->isVisible());
}

QTEST_MAIN(TestAddSearchKeyDialog)
#include "tst_addsearchkeydialog.moc"
