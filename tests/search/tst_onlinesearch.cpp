// The online lookups of the search against the stand-in service: what is
// sent, in which order, and what the window shows afterwards. The service
// answers from the catalogue this build embeds, so the window uses it too.
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "catalogue/TableSource.h"
#include "search/OnlineLookups.h"
#include "search/QueryText.h"
#include "search/ui/ProductListModel.h"
#include "search/ui/SearchController.h"
#include "web/WebClient.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

// The program each StandInService is started with, taken from the ZELQUIST_SERVICE build macro;
// every test starts its own service from it.
QString serviceProgram()
{
    return QString::fromUtf8(ZELQUIST_SERVICE);
}

// A product key: ten characters of the key alphabet and their check character.
QString productKey(const QString &ten)
{
    // Holds 31 characters, the ten digits and 21 letters, so sum % 31 always indexes a character
    // of it.
    static const QString alphabet = u"0123456789BCDFGHJKLMNPQRSTVWXYZ"_s;
    quint64 sum = 0;
    // Character i adds its alphabet index shifted left by i, so the positions weigh 1, 2, 4 up to
    // 512. For "0000000001" only the last digit counts: 1 << 9 = 512, 512 % 31 = 16, and index 16
    // is 'J', giving "0000000001J".
    for (int i = 0; i < 10; ++i)
        sum += quint64(alphabet.indexOf(ten[i])) << i;
    return ten + alphabet[int(sum % 31)];
}

// The bodies of the order-code requests the service received, in order.
QStringList orderCodeBodies(const StandInService &service)
{
    // Each recorded request line holds method and path, a tab, then the body. Only POSTs to the
    // order-code path are kept, and the field after the first tab is taken as the body.
    QStringList bodies;
    for (const QString &line : service.requests()) {
        if (line.startsWith(u"POST /cfp/NorixMIS/NorixMIS\t"_s))
            bodies << line.section(u'\t', 1);
    }
    return bodies;
}

// Returns the text between <name> and the next </name after it. The start skips the opening tag,
// whose length is name.size() plus the two angle brackets. The tests use it to read Part1 and
// Part2 out of an order-code body.
QString part(const QString &body, const QString &name)
{
    const qsizetype start = body.indexOf(u'<' + name + u'>') + name.size() + 2;
    return body.mid(start, body.indexOf(u"</"_s + name, start) - start);
}

// A product key the service knows and the part number it names, asked of the service itself.
std::pair<QString, QString> knownProductKey(const StandInService &service)
{
    // Points the lookup addresses at this service instance, which listens on its own base.
    LinkBases bases;
    bases.siteBase = service.base() + u'/';
    WebClient client(u"Zelquist test"_s, 4s);
    // Candidates are tried in order; the first that the service knows and whose part number is a
    // platform integer wins. The returned pair is empty when none qualifies, so callers must check
    // it.
    for (const QString &ten : {u"B7K2M9QX4T"_s, u"3BK7XH2M9Q"_s, u"0000000001"_s, u"ZZZZZZZZZ1"_s, u"CDFGHJKLMN"_s,
                               u"1234567890"_s, u"9876543210"_s, u"BBBBBBBBBB"_s}) {
        const QString candidate = productKey(ten);
        const WebResponse response = client.get(QUrl(IdentificationCodes::productKeyAddress(bases, candidate)));
        const auto answer = IdentificationCodes::parseProductKey(response.text());
        if (answer.known && QueryText::isPlatformInteger(answer.editId1))
            return {candidate, answer.editId1};
    }
    return {};
}

// Lookup picks which online lookup the late-answer test starts; NewerAction picks what the user
// does while its answer is still on the way.
enum class Lookup { ProductKey, OrderNumber, IdCode };
enum class NewerAction { ListClick, TypedSearch, LanguageSwitch };

} // namespace

// Each test starts its own StandInService. Lookup tests talk to it directly through Direct, and
// window tests build a MainWindow over a temporary startup that points at the service.
class TestOnlineSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The lookups themselves.
    void idCode_takesTheOptimalPartWithoutLeadingZeros();
    void idCode_thirdLineStandsInForAnEmptySecondLine();
    void idCode_retriesInOrderAfterErrors();
    void idCode_decimalRetryCanSucceed();
    void idCode_wholeLookupKeepsToTheTimeOut();
    void cancel_dropsTheAnswer();

    // In the window.
    void productKey_knownSelectsItsProduct();
    void productKey_unknownShowsNotFound();
    void orderNumber_putsThePartNumberIntoTheSearchField();
    void idCode_unknownPrefixSendsNothing();
    void idCode_fromTheSearchFieldSelectsAndFillsTheFields();
    void slowService_leavesTheWindowFreeAndSelectsNothing();
    void lateAnswer_losesToTheUsersLatestChoice_data();
    void lateAnswer_losesToTheUsersLatestChoice();
    void orderNumber_staysWithItsOwnProduct();
    void idCode_pastedLinesSplitAlike_data();
    void idCode_pastedLinesSplitAlike();
    void idCode_typedKeyByKeyGoesOutOnce();

private:
    // Writes the deployment and settings, then opens the window. It must run after init() and once
    // the service is up, since the deployment names the service's base.
    void start(const StandInService &service, int timeoutMs = 4000);
    void search(const QString &text);
    // What the user does: type into the search field (replacing its text), click a row.
    void typeIntoSearchField(const QString &text);
    void clickRow(const QString &partNo);
    // Text of a named label in the window; the label must exist.
    QString label(const char *name) const { return m_form->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    QLineEdit *edit(const char *name) const { return m_form->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Answers a lookup against a service with a client of its own.
    struct Direct
    {
        // Members are declared bases, client, lookups, so bases and client exist when lookups is
        // constructed; siteBase is filled only afterwards, in the body.
        explicit Direct(const StandInService &service, std::chrono::milliseconds timeout = 4s)
            : client(u"Zelquist test"_s, timeout), lookups(client, bases)
        {
            bases.siteBase = service.base() + u'/';
        }
        LinkBases bases;
        WebClient client;
        OnlineLookups lookups;
    };
    // Runs one identification-code lookup to its end and returns its result. tried collects every
    // part number offered, and accept, when not empty, is the only part number accepted.
    static OnlineLookups::IdCodeResult runIdCode(Direct &direct, const QString &text, const QString &editId2,
                                                 QStringList *tried = nullptr, const QString &accept = {});

    // Fresh for each test: init() creates the startup, start() the window, and cleanup() drops
    // both.
    std::unique_ptr<TemporaryStartup> m_startup;
    std::unique_ptr<MainWindow> m_form;
    RecordingLauncher m_launcher;
};

void TestOnlineSearch::init()
{
    // Every test starts from its own temporary startup with the embedded catalogue and online
    // lookups on, matching what the service answers from.
    m_startup = std::make_unique<TemporaryStartup>();
    m_startup->environment.catalogue = embeddedCatalogue();
    m_startup->environment.online = true;
}

void TestOnlineSearch::cleanup()
{
    // The window is destroyed before the startup whose environment it was built from.
    m_form.reset();
    m_startup.reset();
}

void TestOnlineSearch::start(const StandInService &service, int timeoutMs)
{
    // An empty base means the service did not come up, so nothing can be pointed at it.
    QVERIFY(!service.base().isEmpty());
    // The deployment carries the service address and the lookup time-out in milliseconds that the
    // window's lookups obey.
    m_startup->writeProgramFile(u"deployment.ini"_s, service.deployment(timeoutMs));
    m_startup->writeSettings("ProductRange=i:2\n");
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    // The window must be shown and active within ten seconds so key and mouse clicks reach it;
    // showEveryRow then makes every row available to clickRow.
    QVERIFY(TestSupport::showAndActivate(*m_form, 10000));
    QVERIFY(TestSupport::showEveryRow(*m_form));
}

void TestOnlineSearch::search(const QString &text)
{
    edit("EditID1")->setText(text);
    // runSearch may start an online lookup and return before the answer comes. Waiting for
    // lookupPending to clear hands the caller the window's final state.
    m_form->search().runSearch();
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->search().lookupPending(), 10000);
}

void TestOnlineSearch::typeIntoSearchField(const QString &text)
{
    QLineEdit *field = edit("EditID1");
    field->setFocus();
    // Selecting all first makes the typed keys replace the old text. Keys arrive one by one, so
    // the field sees every intermediate text.
    field->selectAll();
    QTest::keyClicks(field, text);
}

void TestOnlineSearch::clickRow(const QString &partNo)
{
    const ResultList &list = m_form->session().resultList();
    int id = 0;
    // Ids are build-order ids, not view positions; the first record with the part number wins.
    while (id < list.count() && list.record(id).partNo != partNo)
        ++id;
    QVERIFY2(id < list.count(), qPrintable(partNo));
    auto *view = m_form->findChild<QTreeView *>(u"ProductList"_s);
    const QModelIndex index = m_form->search().model()->indexOfRow(id, ResultList::ColumnType);
    // Scrolling first brings the row into the viewport, so its visual rectangle is on screen and
    // the click lands on it.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // The click must have moved the list's focus to that row.
    QCOMPARE(list.focused(), id);
}

OnlineLookups::IdCodeResult TestOnlineSearch::runIdCode(Direct &direct, const QString &text, const QString &editId2,
                                                        QStringList *tried, const QString &accept)
{
    std::optional<OnlineLookups::IdCodeResult> result;
    // The callback records each offered part number first. It then answers true when accept is
    // empty, and otherwise only for that exact part number.
    direct.lookups.idCode(
        text, editId2,
        [&](const QString &partNo) {
            if (tried)
                *tried << partNo;
            return accept.isEmpty() || partNo == accept;
        },
        [&](const OnlineLookups::IdCodeResult &done) { result = done; });
    // Waits up to ten seconds for the done callback; on time-out a default-constructed result is
    // returned.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return {};
    return result.value_or(OnlineLookups::IdCodeResult{});
}

void TestOnlineSearch::idCode_takesTheOptimalPartWithoutLeadingZeros()
{
    StandInService service(serviceProgram());
    Direct direct(service);
    QStringList tried;
    // Lower-case input comes back upper-cased in editId1, and the third dash field fills editX.
    const auto result = runIdCode(direct, u"10p-564212-125-mp"_s, {}, &tried);
    QVERIFY(result.selected);
    QCOMPARE(tried, QStringList{u"564212"_s}); // the service sends 000000000000564212
    QCOMPARE(result.editId1, u"10P-564212-125-MP"_s);
    QCOMPARE(result.editX, u"125"_s);
}

void TestOnlineSearch::idCode_thirdLineStandsInForAnEmptySecondLine()
{
    StandInService service(serviceProgram());
    Direct direct(service);
    // The second line of the pasted text is empty. The third line is sent as the second search
    // line, and only one request goes out.
    const auto result = runIdCode(direct, u"10P-564212-42-MP\r\n\r\n+PRS"_s, {});
    QVERIFY(result.selected);
    QCOMPARE(result.editId2, u"+PRS"_s);
    const QStringList bodies = orderCodeBodies(service);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(part(bodies[0], u"Part1"_s), u"10P-564212-42-MP"_s);
    QCOMPARE(part(bodies[0], u"Part2"_s), u"+PRS"_s);
}

void TestOnlineSearch::idCode_retriesInOrderAfterErrors()
{
    StandInService service(serviceProgram());
    Direct direct(service);
    // The service knows no code with a three-digit part number: every answer is an error.
    const auto result = runIdCode(direct, u"10P-999-4.5-MP"_s, u"+XYZ"_s);
    // Three requests follow: the text as typed, then the comma variant without a second line, then
    // that variant with +XYZ as Part2.
    QVERIFY(!result.selected);
    const QStringList bodies = orderCodeBodies(service);
    QCOMPARE(bodies.size(), 3);
    QCOMPARE(part(bodies[0], u"Part1"_s), u"10P-999-4.5-MP"_s);
    QCOMPARE(part(bodies[1], u"Part1"_s), u"10P-999-4,5-MP"_s); // the decimal separator swapped
    QCOMPARE(part(bodies[1], u"Part2"_s), QString());
    QCOMPARE(part(bodies[2], u"Part2"_s), u"+XYZ"_s); // then the second search line
}

void TestOnlineSearch::idCode_decimalRetryCanSucceed()
{
    StandInService service(serviceProgram());
    Direct direct(service);
    QStringList tried;
    // The "4.5" request fails and the comma variant is selected, so the third request with +XYZ is
    // never sent.
    const auto result = runIdCode(direct, u"10P-564212-4.5-MP"_s, u"+XYZ"_s, &tried);
    QVERIFY(result.selected);
    QCOMPARE(result.editId1, u"10P-564212-4,5-MP"_s);
    QCOMPARE(result.editX, QString()); // "4,5" is no integer length
    QCOMPARE(orderCodeBodies(service).size(), 2);
}

void TestOnlineSearch::idCode_wholeLookupKeepsToTheTimeOut()
{
    // Each answer takes 400 ms; the whole lookup may take 600 ms: the first
    // retry runs out of time and the second is never sent.
    StandInService service(serviceProgram(), {u"--delay"_s, u"400"_s});
    Direct direct(service, 600ms);
    const auto result = runIdCode(direct, u"10P-999-4.5-MP"_s, u"+XYZ"_s);
    QVERIFY(!result.selected);
    // Waits until the first retry has reached the service, then a further 500 ms to see that no
    // third request follows.
    QTRY_COMPARE_WITH_TIMEOUT(orderCodeBodies(service).size(), 2, 3000);
    QTest::qWait(500);
    QCOMPARE(orderCodeBodies(service).size(), 2);
}

void TestOnlineSearch::cancel_dropsTheAnswer()
{
    StandInService service(serviceProgram(), {u"--delay"_s, u"300"_s});
    Direct direct(service);
    bool answered = false;
    QSignalSpy idle(&direct.lookups, &OnlineLookups::idle);
    // The 300 ms delay keeps the request in flight when cancel() runs.
    direct.lookups.productKey(productKey(u"B7K2M9QX4T"_s), [&](const auto &) { answered = true; });
    QVERIFY(direct.lookups.busy());
    direct.lookups.cancel();
    // The request is aborted: the lookup ends at once, not when the answer or the time-out comes.
    QCOMPARE(idle.count(), 1);
    QVERIFY(!direct.lookups.busy());
    // This is longer than the 300 ms delay, so the callback would have run by now had the answer
    // not been dropped.
    QTest::qWait(500);
    QVERIFY(!answered);
}

void TestOnlineSearch::productKey_knownSelectsItsProduct()
{
    StandInService service(serviceProgram());
    // Ask the service which keys it knows, then search for one that names a part number.
    Direct direct(service);
    QString key;
    QString partNo;
    // Uses the same candidates as knownProductKey, asked through this test's own client.
    for (const QString &ten : {u"B7K2M9QX4T"_s, u"3BK7XH2M9Q"_s, u"0000000001"_s, u"ZZZZZZZZZ1"_s, u"CDFGHJKLMN"_s,
                               u"1234567890"_s, u"9876543210"_s, u"BBBBBBBBBB"_s}) {
        const QString candidate = productKey(ten);
        const WebResponse response =
            direct.client.get(QUrl(IdentificationCodes::productKeyAddress(direct.bases, candidate)));
        const auto answer = IdentificationCodes::parseProductKey(response.text());
        if (answer.known && QueryText::isPlatformInteger(answer.editId1)) {
            key = candidate;
            partNo = answer.editId1;
            break;
        }
    }
    QVERIFY2(!key.isEmpty(), "the service knows none of the keys tried");

    start(service);
    search(key);
    // The part number the key names is shown and put into the search field. LabelSearchSP names
    // the key as an online product-key search, and the spare-parts link searches for the key.
    QCOMPARE(label("LabelPartNo"), partNo);
    QCOMPARE(edit("EditID1")->text(), partNo);
    QCOMPARE(label("LabelSearchSP"), m_form->session().text(121) + u" Product Key >"_s + key + u"< Online"_s);
    QVERIFY(m_form->detail().details().link(u"LnkLabelSpareParts"_s).contains(u"SparePartsCatalogue/?search="_s + key));
}

void TestOnlineSearch::productKey_unknownShowsNotFound()
{
    StandInService service(serviceProgram());
    Direct direct(service);
    QString key;
    // Tries "BCDFGHJ000" to "BCDFGHJ039", each completed with its check character; the first one
    // the service does not know is used.
    for (int n = 0; n < 40 && key.isEmpty(); ++n) {
        const QString candidate = productKey(u"BCDFGHJ"_s + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        const WebResponse response =
            direct.client.get(QUrl(IdentificationCodes::productKeyAddress(direct.bases, candidate)));
        if (!IdentificationCodes::parseProductKey(response.text()).known)
            key = candidate;
    }
    QVERIFY(!key.isEmpty());

    start(service);
    // A product is shown right after start, so the emptied labels below come from the search.
    QVERIFY(!label("LabelPartNo").isEmpty());
    search(key);
    // For an unknown key nothing is focused and the labels are empty. The search field is
    // restyled, the documentation and data-sheet actions are off, and the search hint ends with
    // the key.
    QCOMPARE(m_form->session().resultList().focused(), -1);
    QVERIFY(label("LabelPartNo").isEmpty());
    QVERIFY(label("LabelTypeCode").isEmpty());
    QVERIFY(edit("EditID1")->styleSheet().contains(u"#f2f8fc"_s));
    QVERIFY(!m_form->findChild<QAction *>(u"BtnDocumentation"_s)->isEnabled());
    QVERIFY(!m_form->findChild<QAction *>(u"BtnDataSheet"_s)->isEnabled());
    QCOMPARE(label("LabelSearchSP"), m_form->session().text(121) + u" Product Key >"_s + key + u"< Online"_s);
    QVERIFY(m_form->detail().details().searchHint.endsWith(u" (Support Portal):\n\r"_s + key));
}

void TestOnlineSearch::orderNumber_putsThePartNumberIntoTheSearchField()
{
    StandInService service(serviceProgram());
    start(service);
    // A known order number is replaced in the field by the part number it names, and the
    // BtnAppvale action shows the order number.
    search(u"C4711001-2"_s);
    const QString partNo = edit("EditID1")->text();
    QVERIFY(QueryText::isPlatformInteger(partNo));
    QAction *app = m_form->findChild<QAction *>(u"BtnAppvale"_s);
    QCOMPARE(app->text(), u"C4711001-2"_s);
    QVERIFY(app->isVisible());

    // The next search selects the product; the app button keeps the order number.
    search(partNo);
    QCOMPARE(label("LabelPartNo"), partNo);
    QVERIFY(app->isVisible());
    QCOMPARE(m_form->detail().details().appButtonCaption, u"C4711001-2"_s);

    // An order number the service does not know goes on to the local search.
    search(u"C3"_s);
    QCOMPARE(edit("EditID1")->text(), u"C3"_s);
}

void TestOnlineSearch::idCode_unknownPrefixSendsNothing()
{
    StandInService service(serviceProgram());
    start(service);
    // With an unknown prefix the local search finds nothing and no order-code request is sent.
    search(u"QQ-NOTHING-LIKE-IT"_s);
    QCOMPARE(m_form->session().resultList().focused(), -1);
    QVERIFY(orderCodeBodies(service).isEmpty());

    // With the prefix known the same kind of input goes out.
    search(u"10-NOTHING-LIKE-IT"_s);
    QCOMPARE(orderCodeBodies(service).size(), 1);
}

void TestOnlineSearch::idCode_fromTheSearchFieldSelectsAndFillsTheFields()
{
    StandInService service(serviceProgram());
    start(service);
    search(u"10P-564212-125-MP"_s);
    QCOMPARE(label("LabelPartNo"), u"564212"_s);
    QCOMPARE(edit("EditID1")->text(), u"10P-564212-125-MP"_s);
    QCOMPARE(edit("Edit_X")->text(), u"125"_s);
}

void TestOnlineSearch::slowService_leavesTheWindowFreeAndSelectsNothing()
{
    // A 3000 ms answer delay against a 1000 ms time-out makes the lookup give up before the answer
    // comes.
    StandInService service(serviceProgram(), {u"--delay"_s, u"3000"_s});
    start(service, 1000);
    edit("EditID1")->setText(u"10P-564212-125-MP"_s);
    m_form->search().runSearch();
    // The search returned before the answer: the window goes on taking input.
    QVERIFY(m_form->search().lookupPending());
    QTest::keyClicks(edit("Edit_X"), u"12"_s);
    QCOMPARE(edit("Edit_X")->text(), u"12"_s);
    // The time-out ends the lookup within five seconds without selecting anything.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->search().lookupPending(), 5000);
    QCOMPARE(m_form->session().resultList().focused(), -1);
    QVERIFY(label("LabelPartNo").isEmpty());
}

void TestOnlineSearch::lateAnswer_losesToTheUsersLatestChoice_data()
{
    QTest::addColumn<Lookup>("lookup");
    QTest::addColumn<NewerAction>("action");
    // Every lookup is paired with every action, giving nine rows named like "product key, then
    // list click".
    const std::pair<const char *, Lookup> lookups[] = {
        {"product key", Lookup::ProductKey}, {"order number", Lookup::OrderNumber}, {"identification code", Lookup::IdCode}};
    const std::pair<const char *, NewerAction> actions[] = {{"list click", NewerAction::ListClick},
                                                            {"typed search", NewerAction::TypedSearch},
                                                            {"language switch", NewerAction::LanguageSwitch}};
    for (const auto &[lookupName, lookup] : lookups) {
        for (const auto &[actionName, action] : actions)
            QTest::addRow("%s, then %s", lookupName, actionName) << lookup << action;
    }
}

void TestOnlineSearch::lateAnswer_losesToTheUsersLatestChoice()
{
    QFETCH(Lookup, lookup);
    QFETCH(NewerAction, action);
    QString typed = u"10P-564212-125-MP"_s;
    if (lookup == Lookup::ProductKey) {
        // The known key is found against an undelayed service of its own, so the delayed service
        // below sees only the window's request.
        StandInService quick(serviceProgram());
        typed = knownProductKey(quick).first;
        QVERIFY(!typed.isEmpty());
    } else if (lookup == Lookup::OrderNumber) {
        typed = u"C4711001-2"_s;
    }
    // Every answer takes a second: the user acts before it comes.
    StandInService service(serviceProgram(), {u"--delay"_s, u"1000"_s});
    start(service, 6000);
    // This is what was shown before the search; a language switch must leave it in place when it
    // drops a product-key or order-number answer.
    const QString before = m_form->detail().details().partNo;
    edit("EditID1")->setText(typed);
    m_form->search().runSearch();
    // onlineLookups() can be null, so it is checked before busy(); the busy cursor marks the
    // pending lookup.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->search().onlineLookups() && m_form->search().onlineLookups()->busy(), 3000);
    QCOMPARE(m_form->cursor().shape(), Qt::BusyCursor);

    QString shown;
    QString field;
    switch (action) {
    case NewerAction::ListClick:
        clickRow(u"547965"_s);
        shown = u"547965"_s;
        // A list click puts the clicked product's type code into the search field, so the expected
        // text is read after the click.
        field = m_form->detail().details().typeCode;
        break;
    case NewerAction::TypedSearch:
        typeIntoSearchField(u"536256"_s);
        shown = field = u"536256"_s;
        break;
    case NewerAction::LanguageSwitch:
        m_form->applyLanguage(4);
        // The local search of an identification code found nothing before it went out.
        shown = lookup == Lookup::IdCode ? QString() : before;
        field = typed;
        break;
    }
    // Each newer action ends the pending lookup at once and restores the cursor.
    QVERIFY(!m_form->search().lookupPending());
    QVERIFY(m_form->cursor().shape() != Qt::BusyCursor);
    QTest::qWait(1500); // the answer would have come by now
    QCOMPARE(m_form->detail().details().partNo, shown);
    QCOMPARE(label("LabelPartNo"), shown);
    QCOMPARE(edit("EditID1")->text(), field);
    QVERIFY(m_form->cursor().shape() != Qt::BusyCursor);
}

void TestOnlineSearch::orderNumber_staysWithItsOwnProduct()
{
    StandInService service(serviceProgram());
    start(service);
    QAction *app = m_form->findChild<QAction *>(u"BtnAppvale"_s);
    // None of these three links may name the order number once another product is chosen.
    const auto noLinkNamesTheOrder = [this] {
        for (const QString &link : {u"LnkLabelCAD"_s, u"LnkLabelSpareParts"_s, u"LabelAdd2OnlineBasket"_s})
            QVERIFY2(!m_form->detail().details().link(link).contains(u"C4711001"_s), qPrintable(m_form->detail().details().link(link)));
    };

    // Runs twice: first replacing the product by typing, then by clicking a row.
    for (const bool byClick : {false, true}) {
        search(u"C4711001-2"_s);
        // Searching the part number that the order number gave selects its product, whose CAD link
        // still names the order number.
        search(edit("EditID1")->text());
        QVERIFY(m_form->detail().details().link(u"LnkLabelCAD"_s).contains(u"C4711001-2"_s));
        QVERIFY(app->isVisible());
        // Another product, typed or clicked, forgets the order number.
        if (byClick)
            clickRow(u"547965"_s);
        else
            typeIntoSearchField(u"536256"_s);
        QVERIFY(!app->isVisible());
        QCOMPARE(m_form->detail().details().appButtonCaption, QString());
        noLinkNamesTheOrder();
    }
}

void TestOnlineSearch::idCode_pastedLinesSplitAlike_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("secondLine");
    // Each line ending, with or without an empty line between, must give the same Part1 and Part2;
    // a single line gives an empty Part2.
    QTest::newRow("LF") << u"10P-564212-42-MP\n+PRS"_s << u"+PRS"_s;
    QTest::newRow("CR LF") << u"10P-564212-42-MP\r\n+PRS"_s << u"+PRS"_s;
    QTest::newRow("CR") << u"10P-564212-42-MP\r+PRS"_s << u"+PRS"_s;
    QTest::newRow("LF, empty second line") << u"10P-564212-42-MP\n\n+PRS"_s << u"+PRS"_s;
    QTest::newRow("CR LF, empty second line") << u"10P-564212-42-MP\r\n\r\n+PRS"_s << u"+PRS"_s;
    QTest::newRow("one line") << u"10P-564212-42-MP"_s << QString();
}

void TestOnlineSearch::idCode_pastedLinesSplitAlike()
{
    QFETCH(QString, pasted);
    QFETCH(QString, secondLine);
    StandInService service(serviceProgram());
    start(service);
    QGuiApplication::clipboard()->setText(pasted);
    QLineEdit *field = edit("EditID1");
    field->setFocus();
    field->selectAll();
    // The paste alone starts the search; no runSearch is called.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->search().lookupPending(), 5000);

    const QStringList bodies = orderCodeBodies(service);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(part(bodies[0], u"Part1"_s), u"10P-564212-42-MP"_s);
    QCOMPARE(part(bodies[0], u"Part2"_s), secondLine);
    QCOMPARE(label("LabelPartNo"), u"564212"_s);
    // The answer's second line stays in view while it feeds the links.
    QCOMPARE(edit("EditID2")->text(), secondLine);
    QVERIFY(edit("EditID2")->isVisible());

    // Another product hides it again.
    clickRow(u"8100554"_s);
    QVERIFY(!edit("EditID2")->isVisible());
}

void TestOnlineSearch::idCode_typedKeyByKeyGoesOutOnce()
{
    StandInService service(serviceProgram(), {u"--delay"_s, u"200"_s});
    start(service);
    typeIntoSearchField(u"10P-564212-125-MP"_s);
    // The 200 ms delay keeps the lookup pending after the last key; the 17 keystrokes must still
    // produce exactly one request.
    QVERIFY(m_form->search().lookupPending());
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->search().lookupPending(), 5000);
    QCOMPARE(orderCodeBodies(service).size(), 1);
    QCOMPARE(label("LabelPartNo"), u"564212"_s);
}

// QTEST_MAIN creates a GUI application, which the window, the clipboard and the cursor need.
QTEST_MAIN(TestOnlineSearch)
#include "tst_onlinesearch.moc"
