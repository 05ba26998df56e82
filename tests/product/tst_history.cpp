/*
 * Exercises History, which turns a shown product into a menu item with a display text, a caption
 * and a time, and HistoryRecorder, which waits after each display before adding the shown product
 * to that History. The addItem tests pass part number, type code and the two ID lines and check
 * what display and caption are built from them. The recorder tests mostly call productShown,
 * timeout, restart and hold by hand instead of waiting, and read the shown product through a
 * lambda over a local Shown or the m_shown field. Only the test with the one-second interval runs
 * the real timer, to show that a second display restarts the wait.
 */
#include "product/History.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Shown = HistoryRecorder::Shown;

// Registers Shown with the meta-type system so that recording_data can use it as a QTest column
// type.
Q_DECLARE_METATYPE(Shown)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void addItem_display_data();
    void addItem_display();
    void menu_newestFirstWithTimeAndPartNo();
    void storedEntries_giveTheSameDisplayBack();
    void recording_data();
    void recording();
    void recording_onlyOncePerPartNoAndSearchText();
    void recording_anotherProductBeforeTheIntervalRecordsOnlyThat();
    void recording_heldAfterTheMenuClosedUntilTheNextDisplay();

private:
    // The recorder lambdas in the later tests capture this, so a test can change the shown product
    // between calls. Each test assigns it before it builds its recorder.
    Shown m_shown;
};

// Rows give type code, first ID, second ID and the expected display. Two lines are joined by the ⏹
// character. An empty first line falls back to the type code and drops the second line even when
// one is given, as in the third row where L-M1 is lost.
void TestHistory::addItem_display_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id1");
    QTest::addColumn<QString>("id2");
    QTest::addColumn<QString>("display");
    QTest::newRow("one line") << u"KRNU-10-25-P-A"_s << u"KRNU-10"_s << QString() << u"KRNU-10"_s;
    QTest::newRow("two lines") << u"KRNU-10-25-P-A"_s << u"KMPLB-10-B"_s << u"L-M1"_s << u"KMPLB-10-B⏹L-M1"_s;
    QTest::newRow("no first line: the type") << u"KRNU-10-25-P-A"_s << QString() << u"L-M1"_s << u"KRNU-10-25-P-A"_s;
}

void TestHistory::addItem_display()
{
    QFETCH(QString, type);
    QFETCH(QString, id1);
    QFETCH(QString, id2);
    QFETCH(QString, display);
    History history;
    // The QTime overload keeps hours and minutes only: 07:05:59 becomes "07:05". The caption is
    // "[hh:mm]", three spaces, the part number, a tab, then the display.
    const HistoryItem &item = history.addItem(u"536256"_s, type, id1, id2, {}, QTime(7, 5, 59));
    QCOMPARE(item.display, display);
    QCOMPARE(History::caption(item), u"[07:05]   536256\t"_s + display);
    QCOMPARE(item.time, u"07:05"_s);
    QCOMPARE(item.id1, id1);
    QCOMPARE(item.id2, id2);
}

void TestHistory::menu_newestFirstWithTimeAndPartNo()
{
    History history;
    // This overload takes the time as text, so "23:59" is stored exactly as given.
    history.addItem(u"1234"_s, u"KDV-1/8-B"_s, u"KDV-1/8-B"_s, {}, u"23:59"_s);
    history.addItem(u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU-10-25-P-A"_s, u"X1"_s, {}, QTime(0, 1));
    // Newest first follows insertion order, not the clock: the 00:01 item heads the list because
    // it was added last.
    QCOMPARE(history.menuCaptions(), QStringList({u"[00:01]   536256\tKRNU-10-25-P-A⏹X1"_s,
                                                  u"[23:59]   1234\tKDV-1/8-B"_s}));
    // Menu rows count from the newest entry while items() keeps insertion order, so row 0 maps to
    // item 1 and row 1 maps to item 0.
    QCOMPARE(history.indexOfMenuEntry(0), 1);
    QCOMPARE(history.indexOfMenuEntry(1), 0);
}

void TestHistory::storedEntries_giveTheSameDisplayBack()
{
    History before;
    before.addItem(u"1234"_s, u"KDV-1/8-B"_s, QString(), {}, u"10:00"_s);
    before.addItem(u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU-10-25-P-A"_s, u"X1"_s, u"10:01"_s);
    History after;
    // storedEntries is fed straight into addStored, so whatever it writes out must read back as
    // the same items.
    after.addStored(before.storedEntries());
    QCOMPARE(after.menuCaptions(), before.menuCaptions());
    // Index 1 is the second item added, which shows that the second ID line survives the round
    // trip.
    QCOMPARE(after.items().at(1).id2, u"X1"_s);
}

// Shown fields in order: part number, type code, first search text, second search text, and
// whether the second line shows. The rows fix the rules: a type-code search keeps both lines, a
// part-number search records the type code, a hidden second line is dropped, an empty search text
// records the type code, and no part number records nothing.
void TestHistory::recording_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<QString>("id1");
    QTest::addColumn<QString>("id2");
    QTest::newRow("searched by type code")
        << Shown{u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU-10-25-P-A"_s, u"X1"_s, true} << true
        << u"KRNU-10-25-P-A"_s << u"X1"_s;
    QTest::newRow("searched by part number: the type code")
        << Shown{u"1234567"_s, u"KDV-1/8-B"_s, u"1234567"_s, {}, false} << true << u"KDV-1/8-B"_s << QString();
    QTest::newRow("hidden second line left out")
        << Shown{u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU"_s, u"X1"_s, false} << true << u"KRNU"_s << QString();
    QTest::newRow("shown without a search text (the product of the last run): the type code")
        << Shown{u"8100554"_s, u"KGTZ-GF-10-10-P-A"_s, {}, {}, false} << true << u"KGTZ-GF-10-10-P-A"_s << QString();
    QTest::newRow("no product") << Shown{{}, {}, u"ZZZ"_s, {}, false} << false << QString() << QString();
}

void TestHistory::recording()
{
    QFETCH(Shown, shown);
    QFETCH(bool, recorded);
    QFETCH(QString, id1);
    QFETCH(QString, id2);
    History history;
    // The lambda holds a reference, so the recorder reads the row's value only when timeout asks
    // for it.
    HistoryRecorder recorder(history, [&shown] { return shown; });
    recorder.productShown();
    // Calling timeout directly stands in for the timer firing, so the test runs without waiting.
    recorder.timeout();
    QCOMPARE(history.count(), recorded ? 1 : 0);
    // Until something is recorded the timer keeps looking.
    QCOMPARE(recorder.timer().isActive(), !recorded);
    if (recorded) {
        QCOMPARE(history.items()[0].partNo, shown.partNo);
        QCOMPARE(history.items()[0].id1, id1);
        QCOMPARE(history.items()[0].id2, id2);
    }
}

// The same part number and search text are recorded once. A repeat is skipped but leaves the timer
// running, unlike a real recording, which stops it.
void TestHistory::recording_onlyOncePerPartNoAndSearchText()
{
    History history;
    m_shown = {u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU-10-25-P-A"_s, {}, false};
    HistoryRecorder recorder(history, [this] { return m_shown; });
    recorder.productShown();
    recorder.timeout();
    recorder.productShown();
    recorder.timeout();
    QCOMPARE(history.count(), 1);
    QVERIFY(recorder.timer().isActive());
    // The same product found by another text is recorded again.
    m_shown.editId1 = u"536256"_s;
    recorder.timeout();
    QCOMPARE(history.count(), 2);
    QCOMPARE(history.items()[1].id1, u"KRNU-10-25-P-A"_s);
}

void TestHistory::recording_anotherProductBeforeTheIntervalRecordsOnlyThat()
{
    History history;
    m_shown = {u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU-10-25-P-A"_s, {}, false};
    HistoryRecorder recorder(history, [this] { return m_shown; });
    // Wide margins: only a stall of most of a second could record the first product.
    recorder.setInterval(std::chrono::milliseconds(1000));
    QSignalSpy recorded(&recorder, &HistoryRecorder::recorded);
    recorder.productShown();
    // qWait runs the event loop, so the real timer could fire during these 300 ms.
    QTest::qWait(300);
    QVERIFY2(recorded.isEmpty(), "the machine stalled longer than the interval");
    m_shown = {u"1234"_s, u"KDV-1/8-B"_s, u"KDV-1/8-B"_s, {}, false};
    recorder.productShown();
    // The wait begins anew with the second product, not where the first one's stood.
    QVERIFY2(recorder.timer().remainingTime() > 800, qPrintable(QString::number(recorder.timer().remainingTime())));
    // Waits up to three seconds for the recorded signal, well past the 1000 ms interval.
    QVERIFY(recorded.wait(3000));
    QCOMPARE(history.count(), 1);
    QCOMPARE(history.items()[0].partNo, u"1234"_s);
    QVERIFY(!recorder.timer().isActive());
}

void TestHistory::recording_heldAfterTheMenuClosedUntilTheNextDisplay()
{
    History history;
    m_shown = {u"536256"_s, u"KRNU-10-25-P-A"_s, u"KRNU-10-25-P-A"_s, {}, false};
    HistoryRecorder recorder(history, [this] { return m_shown; });
    // After a restart, hold keeps later timeouts from recording, even though the timer stays
    // active.
    recorder.restart();
    recorder.hold();
    recorder.timeout();
    recorder.timeout();
    QCOMPARE(history.count(), 0);
    QVERIFY(recorder.timer().isActive());
    // A restart without a display (the first activation) keeps the hold.
    recorder.restart();
    recorder.timeout();
    QCOMPARE(history.count(), 0);
    // Only a new display releases the hold, and the next timeout then records the product.
    recorder.productShown();
    recorder.timeout();
    QCOMPARE(history.count(), 1);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
