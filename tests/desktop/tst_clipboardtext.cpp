/*
 * Checks how copied text is turned into a search string and a label-free text, which clipboard
 * contents are accepted or concealed, and how the action choices behave as radio groups, are read
 * from and written to a settings store, and map to follow-ups. Each slot builds its own MIME data,
 * choices or store, so the slots share no state and can run in any order.
 */
#include "desktop/ActionChoices.h"
#include "desktop/ClipboardText.h"
#include "desktop/FollowUps.h"
#include "settings/SettingsStore.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// Counts how often the text is fetched: on X11 each fetch asks the copying program again.
class CountingMimeData final : public QMimeData
{
public:
    // Mutable because retrieveData is const; the test reads it after acceptedText to require
    // exactly one text fetch.
    mutable int textFetches = 0;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        // Only text/plain is counted, so the URL or image checks made on the same data leave the
        // count alone.
        if (mimeType == u"text/plain")
            ++textFetches;
        return QMimeData::retrieveData(mimeType, type);
    }
};
} // namespace

class TestClipboardText : public QObject
{
    Q_OBJECT

private slots:
    void searchText_data();
    void searchText();
    void acceptedText_ofASensibleLengthOnly();
    void concealed_passwordManagersCopies();
    void choices_radioGroupsAndMarks();
    void choices_storedAndOrdered();
    void followUps_everyTickableEntryHasOne();
};

void TestClipboardText::searchText_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("lines");
    QTest::newRow("part number") << u"08100554"_s << u"08100554"_s << u"08100554"_s;
    // The three-character label "No." goes with its TAB. The CRLF line end stays in the lines text
    // but not in the search text.
    QTest::newRow("spreadsheet label") << u"No.\t8100554\r\n"_s << u"8100554"_s << u"8100554\r\n"_s;
    // These three rows pin the label rule: a TAB at index 4 or earlier drops what precedes it,
    // while at index 5 or 6 the text stays and only the search text loses the TAB.
    QTest::newRow("label of four before the TAB goes") << u"ABCD\tX"_s << u"X"_s << u"X"_s;
    QTest::newRow("label of five before the TAB stays") << u"ABCDE\tX"_s << u"ABCDEX"_s << u"ABCDE\tX"_s;
    QTest::newRow("tab at position 6 stays") << u"ABCDEF\tX"_s << u"ABCDEFX"_s << u"ABCDEF\tX"_s;
    QTest::newRow("tab first") << u"\tKGTZ-GF"_s << u"KGTZ-GF"_s << u"KGTZ-GF"_s;
    // Without a label, withoutLabel returns the text unchanged, while the search text loses spaces
    // and brackets.
    QTest::newRow("spaces and brackets") << u" DSNU (25) -100 "_s << u"DSNU25-100"_s << u" DSNU (25) -100 "_s;
    QTest::newRow("two lines") << u"8043\n06P03-2\n"_s << u"804306P03-2"_s << u"8043\n06P03-2\n"_s;
    // Non-ASCII characters are removed outright in both results, while ASCII spaces stay in the
    // lines text: "10 – KGTZ" gives "10" plus two spaces, and the no-break space vanishes between
    // KGTZ and GF.
    QTest::newRow("outside ASCII") << u"Ø10 – KGTZ\u00a0GF"_s << u"10KGTZGF"_s << u"10  KGTZGF"_s;
    // The single space counts as a label before the TAB and goes, so the lines text keeps only the
    // line end, while the search text is a null string.
    QTest::newRow("only blanks") << u" \t\r\n"_s << QString() << u"\r\n"_s;
}

void TestClipboardText::searchText()
{
    QFETCH(QString, copied);
    QFETCH(QString, search);
    QFETCH(QString, lines);
    QCOMPARE(ClipboardText::searchText(copied), search);
    QCOMPARE(ClipboardText::withoutLabel(copied), lines);
}

void TestClipboardText::acceptedText_ofASensibleLengthOnly()
{
    const auto text = [](const QString &content) {
        QMimeData data;
        data.setText(content);
        // Accepted means returned unchanged and not empty, so the empty-text case is false
        // whatever acceptedText returns.
        return ClipboardText::acceptedText(data) == content && !content.isEmpty();
    };
    // UTF-16 with its end: one character is 4 bytes, 399 are 800.
    QVERIFY(!text(QString()));
    QVERIFY(text(u"1"_s));
    // 398 characters pass and 399 fail, so the byte limit falls between them.
    QVERIFY(text(QString(398, u'7')));
    QVERIFY(!text(QString(399, u'7')));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(u"/tmp/list.ZL+"_s)});
    files.setText(u"/tmp/list.ZL+"_s);
    // Data that carries URLs gives no text even when a text copy is present, so copied files never
    // start a search.
    QVERIFY(ClipboardText::acceptedText(files).isEmpty());
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    picture.setText(u"1234"_s);
    // Image data also suppresses the text, even though "1234" alone would pass.
    QVERIFY(ClipboardText::acceptedText(picture).isEmpty());
    CountingMimeData counted;
    counted.setText(u"8100554"_s);
    QCOMPARE(ClipboardText::acceptedText(counted), u"8100554"_s);
    // Both the length check and the returned value must come from a single fetch.
    QCOMPARE(counted.textFetches, 1);
}

void TestClipboardText::concealed_passwordManagersCopies()
{
    QMimeData data;
    data.setText(u"8100554"_s);
    QVERIFY(!ClipboardText::concealed(data));
    data.setData(u"x-kde-passwordManagerHint"_s, "secret");
    // Only the hint value "secret" conceals the copy; another value under the same format does
    // not.
    QVERIFY(ClipboardText::concealed(data));
    data.setData(u"x-kde-passwordManagerHint"_s, "other");
    QVERIFY(!ClipboardText::concealed(data));
}

void TestClipboardText::choices_radioGroupsAndMarks()
{
    ActionChoices choices;
    // Defaults: monitoring and Return are on, the do-nothing copy entry is ticked, and Return runs
    // only the search.
    QVERIFY(choices.monitoring());
    QVERIFY(choices.returnEnabled());
    QVERIFY(choices.isOn(u"CB_DoNothing"));
    QCOMPARE(choices.returnActions(), QStringList{u"RET_Search"_s});
    QVERIFY(!choices.groupMarked(ActionChoices::Group::CopyBack));
    // One copy at a time; switching it off leaves "no action".
    choices.set(u"CB_PartNo", true);
    choices.set(u"CB_Type", true);
    // Turning on a second copy entry switches off the first and the do-nothing entry.
    QCOMPARE(choices.clipboardCopy(), u"CB_Type"_s);
    QVERIFY(!choices.isOn(u"CB_PartNo") && !choices.isOn(u"CB_DoNothing"));
    // The copy group counts as marked only while a real copy entry is on; the do-nothing entry
    // does not mark it.
    QVERIFY(choices.groupMarked(ActionChoices::Group::CopyBack));
    choices.set(u"CB_Type", false);
    QVERIFY(choices.isOn(u"CB_DoNothing"));
    QVERIFY(!choices.groupMarked(ActionChoices::Group::CopyBack));
    // Independent items mark their group.
    QVERIFY(!choices.groupMarked(ActionChoices::Group::AddTo));
    // Ticking one independent entry marks its own group only; other groups stay unmarked.
    choices.set(u"AT_Partslist", true);
    QVERIFY(choices.groupMarked(ActionChoices::Group::AddTo));
    QVERIFY(!choices.groupMarked(ActionChoices::Group::DirectlyOpen));
}

void TestClipboardText::choices_storedAndOrdered()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    // Two copies stored (a hand-edited file): the first of the menu wins.
    store.writeText(u"cb_type"_s, u"1"_s);
    store.writeText(u"CB_PartNo"_s, u"1"_s);
    store.writeText(u"ClipboardMonitoring"_s, u"0"_s);
    store.writeText(u"DO_LocalCAD"_s, u"1"_s);
    store.writeText(u"AT_PartsList"_s, u"1"_s);
    store.writeText(u"DO_Documentation"_s, u"1"_s);
    store.writeText(u"RET_CompleteTableLine"_s, u"1"_s);
    const ActionChoices read = ActionChoices::read(store);
    QVERIFY(!read.monitoring());
    // "CB_PartNo" wins over "cb_type" even though it was written later, so the menu order decides,
    // not the file order.
    QCOMPARE(read.clipboardCopy(), u"CB_PartNo"_s);
    // The follow-ups run in their fixed order, not the menu's.
    QCOMPARE(read.clipboardFollowUps(),
             QStringList({u"CB_PartNo"_s, u"DO_Documentation"_s, u"AT_Partslist"_s, u"DO_LocalCAD"_s}));
    // Return entries are independent: the default search stays on beside the stored table-line
    // entry.
    QCOMPARE(read.returnActions(), QStringList({u"RET_Search"_s, u"RET_CompleteTableline"_s}));

    SettingsStore again(dir.filePath(u"t.ini"_s));
    read.write(again);
    // The copy entry that lost is written as "0", and the do-nothing entry is not written at all.
    QCOMPARE(again.readText(u"CB_Type"), u"0"_s);
    QCOMPARE(again.readText(u"CB_PartNo"), u"1"_s);
    QVERIFY(!again.contains(u"CB_DoNothing"));
    const ActionChoices back = ActionChoices::read(again);
    // Reading the written file back must reproduce every item's state.
    for (const ActionChoices::Item &item : ActionChoices::items())
        QCOMPARE(back.isOn(item.name), read.isOn(item.name));
}

void TestClipboardText::followUps_everyTickableEntryHasOne()
{
    // A follow-up a menu can tick but nobody maps would never run, without a word.
    for (const ActionChoices::Item &item : ActionChoices::items()) {
        // Tickable means in a group and neither of the two "no action" entries, which need no
        // follow-up.
        const bool tickable = item.group != ActionChoices::Group::None && item.name != u"CB_DoNothing"
            && item.name != u"RET_NoAction";
        QVERIFY2(FollowUps::of(item.name).has_value() == tickable, qPrintable(item.name));
    }
    // An empty name, an unknown name, a name without a prefix and a lower-case spelling all give
    // none, so unlike ActionChoices::read, FollowUps::of does not ignore case.
    for (const QString &name : {u""_s, u"MNU_WindowFlash"_s, u"CopyPartNoToClipboard"_s, u"cb_partno"_s})
        QVERIFY2(!FollowUps::of(name), qPrintable(name));
    // The clipboard's and Return's names of one follow-up meet.
    QCOMPARE(FollowUps::of(u"CB_Type"), FollowUps::of(u"RET_Type"));
    // Only some follow-ups carry an action name; the search maps to an empty one.
    QCOMPARE(FollowUps::actionName(*FollowUps::of(u"RET_SPC")), u"BtnSpareParts"_s);
    QVERIFY(FollowUps::actionName(*FollowUps::of(u"RET_Search")).isEmpty());
}

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
