#include "TestSupport.h"
#include "app/ui/TMainForm.h"
#include "catalogue/TableSource.h"
#include "widgets/LanguageComboBox.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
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

private:
    void start(const QByteArray &settings = {});
    void choose(int row);
    QString text(const char *name) const
    {
        const QObject *object = m_form->findChild<QObject *>(QString::fromLatin1(name));
        if (const auto *label = qobject_cast<const QLabel *>(object))
            return label->text();
        return {};
    }

    std::unique_ptr<TemporaryStartup> m_startup;
    RecordingLauncher m_launcher;
    std::unique_ptr<TMainForm> m_form;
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
    m_form = std::make_unique<TMainForm>(m_startup->environment, m_launcher);
    QSignalSpy completed(m_form.get(), &TMainForm::firstActivationCompleted);
    m_form->show();
    QVERIFY(completed.wait(10000));
}

void TestLanguageSwitch::choose(int row)
{
    auto *box = m_form->findChild<QComboBox *>(u"LanguageCB"_s);
    box->setCurrentIndex(row);
    emit box->activated(row);
}

void TestLanguageSwitch::switching_relabelsAndMirrors()
{
    start();
    const Session &s = m_form->session();
    QCOMPARE(text("LabelSearch"), s.interfaceTexts().text(10, 13));

    choose(4); // German
    QCOMPARE(s.languageIndex(), 4);
    QCOMPARE(text("LabelSearch"), s.interfaceTexts().text(4, 13));
    QVERIFY(text("LabelSearch") != s.interfaceTexts().text(10, 13));
    QCOMPARE(s.regionIndex(), 3);
    QCOMPARE(s.linkBases().siteLocale, u"de_de"_s);
    QCOMPARE(m_form->layoutDirection(), Qt::LeftToRight);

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
    for (int id = 0; id < s.resultList().count() && unknown < 0; ++id)
        if (s.resultList().record(id).description == u"XXX")
            unknown = id;
    QVERIFY(unknown >= 0);
    choose(25);
    QCOMPARE(s.resultList().record(unknown).description, u"XXX"_s);
    QCOMPARE(s.descriptionLanguage(), 99);
    QCOMPARE(text("LabelDESCRIPTION"), s.texts().descriptionOf(s.resultList().record(s.resultList().focused()).descriptionNo, 99));
}

void TestLanguageSwitch::languageBox_drawsFixedItemsAndWidens()
{
    start();
    auto *box = m_form->findChild<LanguageComboBox *>(u"LanguageCB"_s);
    QCOMPARE(box->count(), 65);
    QCOMPARE(box->maxVisibleItems(), 40);
    QCOMPARE(box->view()->sizeHintForRow(0), LanguageComboBox::kItemHeight);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QCOMPARE(box->popupWidth(), std::max(box->width(), widest + 68));
}

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
