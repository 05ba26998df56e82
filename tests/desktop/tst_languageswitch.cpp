/*
 * Drives the main window through language changes made in the LanguageCB box and checks what
 * follows: captions, layout direction, region and links, the result list and its descriptions, the
 * width of every caption in the settings dialog, and which basket and feedback buttons are shown.
 * init gives each test a new temporary startup with the full catalogue; start writes optional
 * settings and shows the window; choose makes the switch. captions() records every visible caption
 * under "objectName.kind" so snapshots taken before and after a switch can be compared key by key.
 */
#include "TestSupport.h"
#include "WindowStart.h"
#include "app/ui/MainWindow.h"
#include "product/ui/DetailController.h"
#include "catalogue/TableSource.h"
#include "settings/ui/SettingsDialog.h"
#include "widgets/LanguageComboBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using TestSupport::RecordingLauncher;
using TestSupport::TemporaryStartup;

class TestLanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switching_relabelsAndMirrors();
    void switching_keepsTheListAndRereadsDescriptions();
    void languageBox_drawsFixedItemsAndWidens();
    void switching_translatesEveryVisibleCaption();
    void settingsDialog_showsEveryCaptionWhole();
    void basketButton_followsRowAndDealerMode_data();
    void basketButton_followsRowAndDealerMode();
    void basketButton_namesTheSalesPlatformWhenChosen();
    void feedbackButton_hintAndImageFollowRowAndUser_data();
    void feedbackButton_hintAndImageFollowRowAndUser();

private:
    // Every caption the user can see or open: menu titles and entries, buttons, labels, hints.
    QMap<QString, QString> captions() const;
    void start(const QByteArray &settings = {});
    void choose(int row);
    // Returns the text of the named QLabel, or an empty string if no such object exists or it is
    // not a label.
    QString text(const char *name) const
    {
        const QObject *object = m_form->findChild<QObject *>(QString::fromLatin1(name));
        if (const auto *label = qobject_cast<const QLabel *>(object))
            return label->text();
        return {};
    }

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<MainWindow> m_form;
};

void TestLanguageSwitch::init()
{
    m_startup = std::make_unique<TemporaryStartup>();
    m_startup->environment.catalogue = embeddedCatalogue();
}

void TestLanguageSwitch::cleanup()
{
    m_form.reset();
    m_startup.reset();
}

void TestLanguageSwitch::start(const QByteArray &settings)
{
    if (!settings.isEmpty())
        m_startup->writeSettings(settings);
    m_form = std::make_unique<MainWindow>(m_startup->environment, m_launcher);
    // A longer show timeout of 10000 ms is given here than the helper's default.
    QVERIFY(TestSupport::showAndActivate(*m_form, 10000));
}

void TestLanguageSwitch::choose(int row)
{
    auto *box = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // test emits it itself with the same row.
    box->setCurrentIndex(row);
    emit box->activated(row);
}

namespace {

// The first caption of the dialog that is cut or covered, empty when every one shows whole.
QString firstCutCaption(const QDialog &dialog)
{
    // Only visible buttons and labels are checked, in findChildren order, for three faults: a size
    // hint wider than the widget, a widget reaching past its parent's edges, or an overlap with a
    // visible sibling. Group boxes are excluded from the overlap test because they enclose their
    // contents.
    for (const QWidget *widget : dialog.findChildren<QWidget *>()) {
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        const auto *label = qobject_cast<const QLabel *>(widget);
        if ((!button && !label) || !widget->isVisibleTo(&dialog))
            continue;
        const QString caption = button ? button->text() : label->text();
        const QString what = widget->objectName() + u" \""_s + caption + u'"';
        if (widget->sizeHint().width() > widget->width())
            return what + u" needs %1 pixels, has %2"_s.arg(widget->sizeHint().width()).arg(widget->width());
        const QWidget *parent = widget->parentWidget();
        // geometry().right() is x + width - 1, so a value of parent->width() or more means the
        // last column lies outside the parent.
        if (widget->x() < 0 || widget->geometry().right() >= parent->width())
            return what + u" reaches out of "_s + parent->objectName();
        for (const QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != widget && other->isVisibleTo(&dialog) && !qobject_cast<const QGroupBox *>(other)
                && other->geometry().intersects(widget->geometry()))
                return what + u" is covered by "_s + other->objectName();
        }
    }
    return {};
}

} // namespace

void TestLanguageSwitch::settingsDialog_showsEveryCaptionWhole()
{
    start();
    const Session &s = m_form->session();
    // As the user opens it, in the languages with the longest captions.
    for (const int row : {51, 4}) {
        choose(row);
        QString cut = u"not shown"_s;
        QTimer::singleShot(0, m_form.get(), [&cut] {
            auto *dialog = qobject_cast<SettingsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            cut = firstCutCaption(*dialog);
            dialog->accept();
        });
        QTest::mouseClick(m_form->findChild<QToolButton *>(u"BtnSettings"_s), Qt::LeftButton);
        QVERIFY2(cut.isEmpty(), qPrintable(s.languageNames().value(row) + u": "_s + cut));
    }

    // Every row, with every control shown as inside the company.
    SettingsDialog dialog;
    SettingsDialog::Mode internal;
    internal.internalMode = true;
    dialog.prepare(internal);
    UserOptions options;
    options.showSap = true;
    dialog.setOptions(options);
    for (int row = 0; row < s.languageNames().size(); ++row) {
        dialog.applyTexts([&s, row](int line) { return s.interfaceTexts().text(row, line); });
        const QString cut = firstCutCaption(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(s.languageNames().value(row) + u": "_s + cut));
    }
}

void TestLanguageSwitch::switching_relabelsAndMirrors()
{
    start();
    const Session &s = m_form->session();
    QCOMPARE(text("LabelSearch"), s.interfaceTexts().text(10, 13));

    // Besides the label, the switch to row 4 moves the region to 3 and the site locale to de_de.
    choose(4); // German
    QCOMPARE(s.languageIndex(), 4);
    QCOMPARE(text("LabelSearch"), s.interfaceTexts().text(4, 13));
    QVERIFY(text("LabelSearch") != s.interfaceTexts().text(10, 13));
    QCOMPARE(s.regionIndex(), 3);
    QCOMPARE(s.linkBases().siteLocale, u"de_de"_s);
    QCOMPARE(m_form->layoutDirection(), Qt::LeftToRight);

    // Row 35 is right to left, so the whole window mirrors, and it has neither the basket nor
    // delivery dates.
    choose(35); // Hebrew: right to left, no online basket, no delivery dates
    QCOMPARE(m_form->layoutDirection(), Qt::RightToLeft);
    QVERIFY(!s.onlineBasketAvailable());
    QVERIFY(!s.linkBases().deliveryDateAvailable);
    QCOMPARE(text("LabelSearch"), s.interfaceTexts().text(35, 13));

    choose(10);
    QCOMPARE(m_form->layoutDirection(), Qt::LeftToRight);
    QVERIFY(s.onlineBasketAvailable());
    QCOMPARE(text("LabelSearch"), u"Search"_s);
}

void TestLanguageSwitch::switching_keepsTheListAndRereadsDescriptions()
{
    start("LastPartNo=s:8100554\n");
    const Session &s = m_form->session();
    auto *list = m_form->findChild<QTreeView *>(u"ProductList"_s);
    // The focus and the order are taken before the switch; the switch must keep both rather than
    // rebuild or re-sort the list.
    const QModelIndex focused = list->selectionModel()->currentIndex();
    const std::vector<int> order = s.resultList().order();
    const QString english = text("LabelDESCRIPTION");

    choose(4);
    QCOMPARE(s.resultList().order(), order);
    QCOMPARE(list->selectionModel()->currentIndex().row(), focused.row());
    QVERIFY(text("LabelDESCRIPTION") != english);
    QCOMPARE(text("LabelDESCRIPTION"), s.texts().descriptionOf(s.resultList().record(s.resultList().focused()).descriptionNo, 3));

    // Products whose description number the list lacks read "XXX" in every language.
    int unknown = -1;
    // Finds the first product whose description reads "XXX".
    for (int id = 0; id < s.resultList().count() && unknown < 0; ++id)
        if (s.resultList().record(id).description == u"XXX")
            unknown = id;
    QVERIFY(unknown >= 0);
    // Row 25's header has text language 99, so descriptions are then read in language 99.
    choose(25);
    QCOMPARE(s.resultList().record(unknown).description, u"XXX"_s);
    QCOMPARE(s.descriptionLanguage(), 99);
    QCOMPARE(text("LabelDESCRIPTION"), s.texts().descriptionOf(s.resultList().record(s.resultList().focused()).descriptionNo, 99));
}

void TestLanguageSwitch::languageBox_drawsFixedItemsAndWidens()
{
    start();
    auto *box = m_form->findChild<LanguageComboBox *>(u"LanguageCB"_s);
    // One entry per language row, 65 in all; the popup is as wide as the box or the widest item
    // text plus 68 pixels, whichever is larger.
    QCOMPARE(box->count(), 65);
    QCOMPARE(box->maxVisibleItems(), 40);
    QCOMPARE(box->view()->sizeHintForRow(0), LanguageComboBox::kItemHeight);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QCOMPARE(box->popupWidth(), std::max(box->width(), widest + 68));
}

QMap<QString, QString> TestLanguageSwitch::captions() const
{
    QMap<QString, QString> shown;
    // Objects without a name and blank texts are skipped; the key "name.kind" lets one object give
    // both a text and a hint entry.
    const auto add = [&shown](const QObject *object, const QString &what, const QString &text) {
        if (!object->objectName().isEmpty() && !text.trimmed().isEmpty())
            shown.insert(object->objectName() + u'.' + what, text);
    };
    for (const QMenu *menu : m_form->findChildren<QMenu *>()) {
        // The internal and the engineering tools carry their own names; the interface texts have none for them.
        if (menu->objectName() == u"PopupMenuNorixTools" || menu->objectName() == u"PopupMenuEngineering")
            continue;
        add(menu, u"title"_s, menu->title());
        for (const QAction *entry : menu->actions()) {
            if (entry->isVisible() && !entry->isSeparator())
                add(entry, u"text"_s, entry->text());
        }
    }
    for (const QAbstractButton *button : m_form->findChildren<QAbstractButton *>()) {
        if (button->isVisible()) {
            add(button, u"text"_s, button->text());
            add(button, u"hint"_s, button->toolTip());
        }
    }
    // An action's hint counts only when a visible QToolButton shows that action.
    for (const QAction *action : m_form->findChildren<QAction *>()) {
        for (const QObject *object : action->associatedObjects()) {
            if (const auto *button = qobject_cast<const QToolButton *>(object); button && button->isVisible())
                add(action, u"hint"_s, action->toolTip());
        }
    }
    for (const QLabel *label : m_form->findChildren<QLabel *>()) {
        if (label->isVisible())
            add(label, u"text"_s, label->text());
    }
    return shown;
}

void TestLanguageSwitch::switching_translatesEveryVisibleCaption()
{
    start("LastPartNo=s:8100554\n");
    const QMap<QString, QString> english = captions();
    choose(4);
    const QMap<QString, QString> german = captions();
    // Product data, numbers, names and symbols read the same in every language;
    // the administrators' file encryption and the product finders keep their English captions (the interface texts
    // have none for them); parts lists keep the names they were given,
    // and their placements have no words of the interface texts; browser names and "Browser" itself read the same in German,
    // as do the names of the engineering programs and the kinds of the mass download.and "QR-Code".
    static const QRegularExpression neutral(QStringLiteral(
        "^(MenuTools|PopupMenuEncrypt|MenuItemEncode|MenuEncodeTXT|EncryptTXTfor.*|LabelPartNo|LabelTypeCode|LabelDESCRIPTION|LabelZoom|NoOfItemsInProductList|LabelX2|LOGO|ButtonZoomPlus|"
        "ButtonZoomMinus|ButtonActionOnF|ButtonCADPreview|[A-Za-z_]*Symbol|[A-Za-z]*EPLAN|RET_VED90|Label_Add_Info\\d|LabelStar.*|BtnFilterCoreRange(?=\\.text)|BtnBrowser|ImageSPIMS|ImageSAP|BtnVOZ|ButtonGEA|[A-Za-z_]*CAD|BtnFiori|"
        "BtnAppvale|BtnProductFinder|MenuItem(Inch)?Cylinders|LabelNorixPartNo|CopyToList\\d+|DMAdd2Partslist\\d+|DelAllPL\\d+|PL\\d+|ShowPartslist|PartsListAddToDraftix|DMPDM|MenuItem6|Draftix5.*|MassDownload.*|DownloadPhoto|DownloadLineDrawing|MenuPL_.*|SortFirst|BtnSortUp|BtnSortDown|SortLast|"
        "LblNoOfItemsInPartslist|QR[A-Za-z]*Main|PopupMenu[A-Za-z]*QR|qt_.*)\\."));
    QStringList untranslated;
    for (auto it = german.cbegin(); it != german.cend(); ++it) {
        // A key counts as untranslated when German equals English and the key is not neutral; a
        // key missing from the English snapshot reads as an empty string, which never equals a
        // recorded non-blank caption.
        if (english.value(it.key()) == it.value() && !neutral.match(it.key()).hasMatch())
            untranslated << it.key() + u" = "_s + it.value();
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
}

void TestLanguageSwitch::basketButton_followsRowAndDealerMode_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dealer");
    QTest::addColumn<bool>("shown");
    // Twelve rows: the button is shown only for row 10 without a dealer, because rows 0, 1, 26, 35
    // and 41 have no online basket and dealer mode hides it in every row.
    for (const bool dealer : {false, true}) {
        for (const int row : {0, 1, 10, 26, 35, 41}) {
            const bool available = row == 10;
            QTest::addRow("row %d%s", row, dealer ? ", dealer" : "") << row << dealer << (available && !dealer);
        }
    }
}

void TestLanguageSwitch::basketButton_followsRowAndDealerMode()
{
    QFETCH(int, row);
    QFETCH(bool, dealer);
    QFETCH(bool, shown);
    // Dealer strings given as INI text switch the window into dealer mode.
    if (dealer)
        m_startup->environment.dealer = DealerStrings::fromText(u"[Strings]\n1000=Example Dealer\n"_s);
    start("LastPartNo=s:8100554\n");
    choose(row);
    QAction *basket = m_form->findChild<QAction *>(u"BtnAdd2Basket"_s);
    QCOMPARE(basket->isVisible(), shown);
    QToolButton *button = nullptr;
    // Finds the QToolButton created for the action; if several exist, the last one is checked.
    for (QObject *object : basket->associatedObjects()) {
        if (auto *candidate = qobject_cast<QToolButton *>(object))
            button = candidate;
    }
    QVERIFY(button);
    QCOMPARE(button->isVisible(), shown);
}

void TestLanguageSwitch::basketButton_namesTheSalesPlatformWhenChosen()
{
    // Inside the company the shop link can go to the sales platform instead of the online shop.
    m_startup->environment.environment.insert(u"USERDOMAIN"_s, u"NORIX"_s);
    start("UseOLS=i:0\n");
    QAction *basket = m_form->findChild<QAction *>(u"BtnAdd2Basket"_s);
    const QString caption = m_form->session().text(89);
    QCOMPARE(basket->toolTip(), caption + u" (OSP)"_s);
    QCOMPARE(basket->text(), caption + u" (OSP)"_s);
    // After the switch the caption must be the new text plus the suffix exactly once, not the
    // suffix added a second time.
    choose(4); // a new language: the suffix is added once, to the new texts
    QCOMPARE(basket->text(), m_form->session().text(89) + u" (OSP)"_s);
}

void TestLanguageSwitch::feedbackButton_hintAndImageFollowRowAndUser_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<QString>("hint"); // empty: the Spanish support hint
    QTest::addColumn<int>("image");
    QTest::newRow("outside user") << 4 << false << u"contact"_s << 2;
    QTest::newRow("outside user, Spanish row") << 20 << false << u"contact"_s << 2;
    QTest::newRow("internal user, Spanish row") << 21 << true << QString() << 2;
    QTest::newRow("internal user") << 10 << true << u"bound"_s << 0;
}

void TestLanguageSwitch::feedbackButton_hintAndImageFollowRowAndUser()
{
    QFETCH(int, row);
    QFETCH(bool, internal);
    QFETCH(QString, hint);
    QFETCH(int, image);
    if (internal)
        m_startup->environment.environment.insert(u"USERDOMAIN"_s, u"NORIX"_s);
    start();
    QCOMPARE(m_form->session().internalMode(), internal);
    choose(row);
    const Session &s = m_form->session();
    auto *feedback = m_form->findChild<QToolButton *>(u"ButtonFeedback"_s);
    if (hint == u"contact")
        QCOMPARE(feedback->toolTip(), s.text(201) + u' ' + s.text(202));
    else if (hint.isEmpty())
        QCOMPARE(feedback->toolTip(), DetailController::kSpanishSupportHint);
    else
        QVERIFY(feedback->toolTip() != s.text(201) + u' ' + s.text(202));
    // The button's imageIndex property is 2 for outside users and for internal users on the
    // Spanish row, and 0 otherwise.
    QCOMPARE(feedback->property("imageIndex").toInt(), image);
    QVERIFY(!feedback->icon().isNull());
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
