// Adding or changing a customer search key with the product's filter lists
// and information texts: what the dialog is filled with, and what is written
// into the files of a data folder, byte for byte.
#include "userdata/SearchKeyEditor.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace SearchKeyEditor;

namespace {

// The key file as loaded at start: two entries the dialog can be opened on.
UserData::SearchKeyFile loadedKeys()
{
    // The loaded key file that apply compares against: its file name is where key entries go, and
    // its description and colour feed the captions and key colour that prepare produces.
    UserData::SearchKeyFile keys;
    keys.fileName = u"AdditionalSearchkey.txt"_s;
    keys.description = u"Cust no"_s;
    keys.backColour = QColor(0x12, 0x34, 0x56);
    // K1 carries all ten fields. Entry fields 3 to 5 become the link, photo and symbol, and fields
    // 6 to 9 become the four information texts. Its last text holds a ";" that the file on disk
    // stores as "d|1", as k1 in key_data shows.
    keys.entries.push_back({u"K1"_s,
                            {u"4711"_s, u"T1"_s, u"S1"_s, u"http://doc/1"_s, u"photo1.png"_s, u"sym1.png"_s,
                             u"a1"_s, u"b1"_s, u"c1"_s, u"d;1"_s}});
    // K7 has only the part number and one more field. key_data chooses it by index 1, so the line
    // replaced is the one whose key is "K7", whatever key the form then carries.
    keys.entries.push_back({u"K7"_s, {u"4711"_s, u"T7"_s}});
    return keys;
}

// Builds one information file's description. The file name is derived from `number`, and the
// caller places it in slot number - 1 of m_information.
UserData::InformationFile informationFile(int number, bool allowEdit, const QString &description = {})
{
    UserData::InformationFile file;
    file.number = number;
    file.fileName = u"AdditionalInformation%1.txt"_s.arg(number);
    file.allowEdit = allowEdit;
    file.description = description;
    return file;
}

// Colours are derived from `number`: list 5 gives foreground (0x50, 0x20, 0x30) and background
// (0x40, 0x50, 0x50), which prepare_labelsAndFieldsByKind compares.
ProductFilterList filterList(int number, bool allowEdit)
{
    ProductFilterList list;
    list.fileName = u"ProductFilter%1.txt"_s.arg(number);
    list.shortDescription = u"List %1"_s.arg(number);
    list.hint = u"Hint %1"_s.arg(number);
    list.colour = QColor(0x10 * number, 0x20, 0x30);
    list.colourBack = QColor(0x40, 0x50, 0x10 * number);
    list.allowEdit = allowEdit;
    return list;
}

// The inode of a file: a file replaced whole gets a new one.
quint64 inode(const QString &path)
{
    // Returns 0 when stat fails, so a missing file compares as inode 0 rather than failing the
    // test here.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// The files of a process may grow only to `bytes` while this lives; writes beyond fail, also for root.
class FileSizeLimit final
{
public:
    // Lowers only the soft limit and keeps the hard limit as loaded, so no privilege is needed.
    // m_ok is true only if both the read and the change of the limit succeeded.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undoes the steps in reverse order. The limit is lifted first, while SIGXFSZ is still
    // ignored, and only then is the old handler put back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the saved limit and handler a second time.
    Q_DISABLE_COPY_MOVE(FileSizeLimit)
    bool ok() const { return m_ok; }

private:
    // The limits in force before construction, put back by the destructor.
    rlimit m_old{};
    // The SIGXFSZ disposition that std::signal returned, restored on destruction.
    void (*m_signal)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

// QtTest calls init before every test function and every data row, so each row starts from a new
// empty folder and the same fixture.
class TestSearchKeyEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void prepare_labelsAndFieldsByKind_data();
    void prepare_labelsAndFieldsByKind();
    void prepare_fromChosenEntry();
    void key_data();
    void key();
    void withoutExactKeyFile_filtersAndTextsStillChange();
    void filters_data();
    void filters();
    void information_data();
    void information();
    void encryptedBeyondThisUser_refusedAndNothingWritten_data();
    void encryptedBeyondThisUser_refusedAndNothingWritten();
    void encodingAndLineEnds_data();
    void encodingAndLineEnds();
    void failedWrite_leavesOldFileWholeAndEndsTheRest();

private:
    // The returned Inputs point at m_keys, m_information and m_filters, so they are valid only
    // while this object lives and follow any change a test makes to those members.
    Inputs inputs() const;
    // The form of the shown product 4711 as the user confirmed it, with the key `key`.
    Form edited(int chosenEntry, const QString &key) const;
    // A failing QVERIFY here returns from this helper only; the failure is still recorded for the
    // running test.
    void write(const QString &name, const QByteArray &bytes) const;
    // Gives an empty array for a file that cannot be opened, so a missing file compares equal to
    // QByteArray().
    QByteArray read(const QString &name) const;
    QString path(const QString &name) const { return m_folder->filePath(name); }

    // Held by pointer so init can replace it, which removes the previous folder together with
    // every file a row wrote.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The identity and modes apply uses to decide how encrypted information files may be written;
    // reset by init before every row.
    FileEncryption::Reader m_reader;
    UserData::SearchKeyFile m_keys;
    // Slot i describes information file i + 1; an empty slot is a file that was not loaded.
    std::array<std::optional<UserData::InformationFile>, 9> m_information;
    // Indexed the same way: slot 4 is ProductFilter5.txt.
    ProductFilterLists m_filters;
};

void TestSearchKeyEditor::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_keys = loadedKeys();
    // Clearing the reader first drops internalMode and dealerMode set by an earlier row of the
    // encryption test.
    m_reader = {};
    m_reader.userId = 1534;
    m_reader.domainId = 2846;
    m_reader.commonKey = 7319;
    m_reader.internalKey = 4852;
    m_reader.dealerKey = 6101;
    // Cleared before filling so slot 2, file 3, stays empty; the tests rely on it as "not loaded".
    m_information = {};
    m_information[0] = informationFile(1, true, u"Stock"_s);
    m_information[1] = informationFile(2, false, u"Remark"_s);
    m_information[3] = informationFile(4, true, u"Alternatives"_s);
    // Slots 0, 1 and 4 are filled; every other list is absent.
    m_filters = {};
    m_filters[0] = filterList(1, true);
    m_filters[1] = filterList(2, false);
    m_filters[4] = filterList(5, true);
}

Inputs TestSearchKeyEditor::inputs() const
{
    Inputs in;
    in.product.partNo = u"4711"_s;
    in.product.typeCode = u"ABC-12"_s;
    in.product.addInfo = {u"p1"_s, u"p2"_s, u"p3"_s, u"p4"_s};
    // Zero-based, so the product is in lists 2 and 5.
    in.product.inFilter[1] = true;
    in.product.inFilter[4] = true;
    // Differs from typeCode on purpose: kind "F" shows this text as id1, while the other kinds
    // show the type code.
    in.searchText1 = u"ABC-12-XY"_s;
    in.searchText2 = u"SECOND"_s;
    in.column1Title = u"Type"_s;
    in.column2Title = u"Part no"_s;
    in.lengthLabel = u"Length"_s;
    in.keys = &m_keys;
    in.information = &m_information;
    in.filters = &m_filters;
    in.restartHint = u"Restart to apply"_s;
    in.documentationHint = u"Documentation"_s;
    return in;
}

Form TestSearchKeyEditor::edited(int chosenEntry, const QString &key) const
{
    Inputs in = inputs();
    in.chosenEntry = chosenEntry;
    std::optional<Form> form = prepare(in);
    // A form that does not prepare is a fault of the fixture, so the whole run stops instead of
    // one row failing.
    if (!form)
        qFatal("the fixture's form does not prepare");
    form->key = key;
    form->id1 = u"ABC-12"_s;
    form->id2.clear();
    form->documentationLink = u"http://d"_s;
    form->photo.clear();
    form->symbol.clear();
    // The texts replace the product's "p1" to "p4" that prepare put there; wasText keeps the
    // prepared value, which information uses for its untouched rows.
    form->information[0].text = u"t1"_s;
    form->information[1].text = u"t2"_s;
    form->information[2].text.clear();
    form->information[3].text = u"a;b"_s;
    return *form;
}

void TestSearchKeyEditor::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestSearchKeyEditor::read(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSearchKeyEditor::prepare_labelsAndFieldsByKind_data()
{
    // Each row sets the product kind and whether the length input is shown, then gives the labels,
    // id1 text, picture flag and information fields that prepare must produce.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lengthInputShown");
    QTest::addColumn<QString>("id1Label");
    QTest::addColumn<QString>("id1");
    QTest::addColumn<bool>("picturesShown");
    QTest::addColumn<QList<bool>>("informationShown");

    // Information file 1 allows editing, 2 does not, 3 is not loaded, 4 allows editing.
    QTest::newRow("ordinary") << QString() << false << u"Type"_s << u"ABC-12"_s << false
                              << QList<bool>{true, false, false, true};
    // For kind "F" the label gets a fixed prefix before column1Title, id1 is searchText1, and
    // pictures are shown. The information file that forbids editing is shown as well, unlike for
    // the ordinary kind.
    QTest::newRow("configurable") << u"F"_s << false << u"Norix ID1"_s << u"ABC-12-XY"_s << true
                                  << QList<bool>{true, true, false, true};
    // Kind "X" with the length input shown gives the label column1Title, " +" and lengthLabel; id1
    // is still the type code.
    QTest::newRow("variable length with its input")
        << u"X"_s << true << u"Type +Length"_s << u"ABC-12"_s << true << QList<bool>{true, true, false, true};
    // Kind "R" keeps the plain column title and type code, but like every non-empty kind shown
    // here it shows pictures and all loaded information files.
    QTest::newRow("variable length, right-hand")
        << u"R"_s << false << u"Type"_s << u"ABC-12"_s << true << QList<bool>{true, true, false, true};
    // The length label replaces the "F" label, while id1 stays the search text.
    QTest::newRow("length input wins the label") << u"F"_s << true << u"Type +Length"_s << u"ABC-12-XY"_s
                                                 << true << QList<bool>{true, true, false, true};
}

void TestSearchKeyEditor::prepare_labelsAndFieldsByKind()
{
    QFETCH(QString, kind);
    QFETCH(bool, lengthInputShown);
    QFETCH(QString, id1Label);
    QFETCH(QString, id1);
    QFETCH(bool, picturesShown);
    QFETCH(QList<bool>, informationShown);

    // Only the kind and the length input change from the fixture, so the checks after the per-row
    // ones hold for every row.
    Inputs in = inputs();
    in.product.kind = kind;
    in.lengthInputShown = lengthInputShown;
    const std::optional<Form> form = prepare(in);
    QVERIFY(form);
    QCOMPARE(form->id1Label, id1Label);
    QCOMPARE(form->id1, id1);
    QCOMPARE(form->picturesShown, picturesShown);
    QList<bool> shown;
    for (const InformationField &field : form->information)
        shown << field.shown;
    QCOMPARE(shown, informationShown);

    // The same whatever the kind: no entry chosen, so an empty key and the product's texts.
    QCOMPARE(form->caption, u"Add Cust no"_s);
    QCOMPARE(form->addCaption, u"Add"_s);
    QCOMPARE(form->keyLabel, u"Cust no"_s);
    QCOMPARE(form->keyColour, QColor(0x12, 0x34, 0x56));
    QVERIFY(form->key.isEmpty());
    QVERIFY(!form->chosenKey);
    // Built like the kind "F" id1 label: the same fixed prefix before column2Title.
    QCOMPARE(form->partNoLabel, u"Norix Part no"_s);
    QCOMPARE(form->partNo, u"4711"_s);
    // id2 is filled from searchText2 even while hidden; it is shown only when searchField2Shown is
    // set.
    QVERIFY(!form->id2Shown);
    QCOMPARE(form->id2, u"SECOND"_s);
    QVERIFY(form->documentationLink.isEmpty());
    QVERIFY(form->photo.isEmpty() && form->symbol.isEmpty());
    QCOMPARE(form->information[0].label, u"Stock"_s);
    QCOMPARE(form->information[0].text, u"p1"_s);
    QCOMPARE(form->information[3].text, u"p4"_s);
    QCOMPARE(form->documentationLabel, u"Documentation"_s);
    QCOMPARE(form->pleaseNote, u"Restart to apply"_s);

    // Lists 1 and 5 allow editing, 2 does not, the others are not there.
    QList<int> shownFilters;
    // Every list, shown or not, starts ticked exactly as the product's membership. wasTicked keeps
    // that state so apply can tell a change, as filters_data shows.
    for (int i = 0; i < 9; ++i) {
        const FilterField &filter = form->filters[size_t(i)];
        if (filter.shown)
            shownFilters << i + 1;
        QCOMPARE(filter.ticked, in.product.inFilter[size_t(i)]);
        QCOMPARE(filter.wasTicked, in.product.inFilter[size_t(i)]);
    }
    // Shown means loaded and editable: list 2 is loaded but forbids editing.
    QCOMPARE(shownFilters, QList<int>({1, 5}));
    const FilterField &fifth = form->filters[4];
    QCOMPARE(fifth.caption, u"List 5"_s);
    QCOMPARE(fifth.hint, u"Hint 5"_s);
    QCOMPARE(fifth.colour, QColor(0x50, 0x20, 0x30));
    QCOMPARE(fifth.backColour, QColor(0x40, 0x50, 0x50));
    QCOMPARE(fifth.fileName, u"ProductFilter5.txt"_s);
}

void TestSearchKeyEditor::prepare_fromChosenEntry()
{
    Inputs in = inputs();
    in.product.kind = u"F"_s;
    in.searchField2Shown = true;
    in.okCaption = u"Save"_s;
    // An index into m_keys.entries: 0 is K1.
    in.chosenEntry = 0;
    const std::optional<Form> form = prepare(in);
    QVERIFY(form);
    // okCaption replaces addCaption and therefore the first word of the caption.
    QCOMPARE(form->addCaption, u"Save"_s);
    QCOMPARE(form->caption, u"Save Cust no"_s);
    QCOMPARE(form->key, u"K1"_s);
    QCOMPARE(form->chosenKey, u"K1"_s);
    QVERIFY(form->id2Shown);
    QCOMPARE(form->id1, u"ABC-12-XY"_s); // the search fields, not the entry
    QCOMPARE(form->id2, u"SECOND"_s);
    QCOMPARE(form->documentationLink, u"http://doc/1"_s);
    QCOMPARE(form->photo, u"photo1.png"_s);
    QCOMPARE(form->symbol, u"sym1.png"_s);
    QStringList texts;
    for (const InformationField &field : form->information)
        texts << field.text;
    // The four texts come from entry fields 6 to 9. The last keeps its ";".
    QCOMPARE(texts, QStringList({u"a1"_s, u"b1"_s, u"c1"_s, u"d;1"_s}));

    // No key file loaded: the defaults; an entry that is not there: nothing to show.
    in.keys = nullptr;
    in.chosenEntry = -1;
    const std::optional<Form> bare = prepare(in);
    QVERIFY(bare);
    // With no key file the description is empty, which leaves the caption's trailing space.
    QCOMPARE(bare->caption, u"Add "_s);
    QCOMPARE(bare->keyColour, QColor(0xFF, 0xFF, 0xCE));
    in.chosenEntry = 0;
    // Choosing an entry without a key file, or an index past the two entries, makes prepare give
    // no form at all.
    QVERIFY(!prepare(in));
    in.keys = &m_keys;
    in.chosenEntry = 2;
    QVERIFY(!prepare(in));
}

void TestSearchKeyEditor::key_data()
{
    // Each row gives the key file before apply, the chosen entry, the key typed, the exact bytes
    // after, and whether apply reports the key as written.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("chosenEntry");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("written");

    // k1 is K1's line as stored on disk, with "|" where the loaded entry shows ";".
    const QByteArray head = "[Settings]\r\nAdditionalSearchDescription=Cust no\r\n[Additional_SearchKey]\r\n";
    const QByteArray k1 = "K1=4711;T1;S1;http://doc/1;photo1.png;sym1.png;a1;b1;c1;d|1\r\n";
    const QByteArray k7 = "K7=4711;T7\r\n";
    const QByteArray line = "=4711;ABC-12;;http://d;;;t1;t2;;a|b";
    // With no entry chosen the new line goes after the last one and gets CR LF.
    QTest::newRow("no entry chosen: appended")
        << head + k1 + k7 << -1 << u"K9"_s << head + k1 + k7 + "K9" + line + "\r\n"
        << true;
    // The old last line is ended first, so the result equals the row above byte for byte.
    QTest::newRow("appended after a last line without its end")
        << head + k1 + "K7=4711;T7" << -1 << u"K9"_s << head + k1 + k7 + "K9" + line + "\r\n"
        << true;
    // Entry 1 is K7. Its line is replaced where it stands and takes the form's new key K8.
    QTest::newRow("chosen entry replaced, also under a new key")
        << head + k1 + k7 << 1 << u"K8"_s << head + k1 + "K8" + line + "\r\n"
        << true;
    // Only the line whose key is the chosen one, as the loader splits it: not a key ending in
    // it, not one in other letter case, not a value that holds "K7=".
    const QByteArray others = "AK7=1000;T\r\nk7=1001;T\r\nK2=1002;see K7=\r\n";
    // K7 sits between the look-alikes and K1. Only its own line changes, and K1 after it stays in
    // place.
    QTest::newRow("chosen entry replaced, look-alike keys stay")
        << head + others + k7 + k1 << 1 << u"K8"_s << head + others + "K8" + line + "\r\n" + k1 << true;
    // Entry 1 names K7, which the file no longer holds. apply writes nothing rather than
    // appending.
    QTest::newRow("chosen entry gone: nothing written") << head + k1 << 1 << u"K7"_s << head + k1 << false;
    QTest::newRow("chosen entry gone, look-alikes untouched")
        << head + others + k1 << 1 << u"K7"_s << head + others + k1 << false;
    // An empty key writes nothing even with no entry chosen.
    QTest::newRow("empty key: nothing written") << head + k1 << -1 << QString() << head + k1 << false;
}

void TestSearchKeyEditor::key()
{
    QFETCH(QByteArray, before);
    QFETCH(int, chosenEntry);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    QFETCH(bool, written);

    write(u"AdditionalSearchkey.txt"_s, before);
    // Taken before apply, so a row that writes nothing can prove the file was not replaced either.
    const quint64 oldInode = inode(path(u"AdditionalSearchkey.txt"_s));
    // apply reports per file what it wrote; `key` says whether the key file changed.
    const Written result = apply(m_folder->path(), edited(chosenEntry, key), m_reader);
    QCOMPARE(result.key, written);
    QCOMPARE(read(u"AdditionalSearchkey.txt"_s), after);
    if (!written)
        QCOMPARE(inode(path(u"AdditionalSearchkey.txt"_s)), oldInode); // not even rewritten
    // Exactly one file remains, so no temporary or backup copy is left beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList({u"AdditionalSearchkey.txt"_s}));

    if (written) {
        // The loader reads back what was written, the last text with its ";".
        QList<UserData::Notice> notices;
        // Parses the bytes with default options.
        const UserData::SearchKeyFile keys =
            UserData::readSearchKeys(u"AdditionalSearchkey.txt"_s, after, UserData::Options{}, notices);
        const auto entry = std::find_if(keys.entries.cbegin(), keys.entries.cend(),
                                        [&key](const UserData::SearchKey &k) { return k.key == key; });
        QVERIFY(entry != keys.entries.cend());
        QCOMPARE(entry->fields[3], u"http://d"_s);
        QCOMPARE(entry->fields[9], u"a;b"_s);
    }
}

void TestSearchKeyEditor::withoutExactKeyFile_filtersAndTextsStillChange()
{
    // Only a key file under a different name exists; the loaded key file's name,
    // AdditionalSearchkey.txt, is not in the folder.
    const QByteArray keys = "[Additional_SearchKey]\r\nK1=4711;T1\r\n";
    write(u"AdditionalSearchkeyCustomer.txt"_s, keys);
    write(u"ProductFilter1.txt"_s, "[PartNumbers]\r\n1000\r\n");
    write(u"AdditionalInformation1.txt"_s, "[Additional_Information]\r\n4711=old\r\n");
    Form form = edited(-1, u"K9"_s);
    // List 1 does not hold the product, so ticking it is a change that apply writes.
    form.filters[0].ticked = true;

    const Written result = apply(m_folder->path(), form, m_reader);
    // The missing key file is neither created nor replaced by the similarly named one. The filter
    // and information changes are still written, each reported in its own slot.
    QVERIFY(!result.key);
    QCOMPARE(result.filters[0], true);
    QCOMPARE(result.information[0], u"t1"_s);
    QCOMPARE(read(u"AdditionalSearchkeyCustomer.txt"_s), keys);
    QVERIFY(!QFile::exists(path(u"AdditionalSearchkey.txt"_s)));
    QCOMPARE(read(u"ProductFilter1.txt"_s), QByteArray("[PartNumbers]\r\n1000\r\n4711\r\n"));
    QCOMPARE(read(u"AdditionalInformation1.txt"_s), QByteArray("[Additional_Information]\r\n4711=t1\r\n"));
}

void TestSearchKeyEditor::filters_data()
{
    // A null array means the row writes no file; every other value is written as
    // ProductFilter5.txt.
    QTest::addColumn<QByteArray>("before"); // null: no such file
    QTest::addColumn<bool>("wasTicked");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QByteArray>("after");
    // true: the part number was added; false: it was removed; empty: the file was left alone.
    QTest::addColumn<std::optional<bool>>("written");

    const QByteArray head = "[Settings]\r\nAllowEdit=1\r\n[PartNumbers]\r\n";
    QTest::newRow("ticked: appended") << head + "1000\r\n"
                                      << false << true << head + "1000\r\n4711\r\n"
                                      << std::optional<bool>(true);
    // The appended line uses the file's own LF ending, and the unfinished last line is ended
    // first.
    QTest::newRow("ticked: appended to LF lines without a last end")
        << QByteArray("[PartNumbers]\n1000") << false << true << QByteArray("[PartNumbers]\n1000\n4711\n")
        << std::optional<bool>(true);
    // Only lines equal to "4711" go, every one of them; "47110" only starts with it.
    QTest::newRow("cleared: every equal line removed, longer numbers stay")
        << head + "4711\r\n1000\r\n47110\r\n4711\r\n"
        << true << false << head + "1000\r\n47110\r\n"
        << std::optional<bool>(false);
    // Ticked as it was before, so no change to write and nothing reported.
    QTest::newRow("box as the product was: untouched") << head + "1000\r\n"
                                                       << false << false << head + "1000\r\n"
                                                       << std::optional<bool>();
    // A list whose file is missing is not recreated, even though the box changed.
    QTest::newRow("file gone: not made anew")
        << QByteArray() << false << true << QByteArray() << std::optional<bool>();
}

void TestSearchKeyEditor::filters()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, wasTicked);
    QFETCH(bool, ticked);
    QFETCH(QByteArray, after);
    QFETCH(std::optional<bool>, written);

    if (!before.isNull())
        write(u"ProductFilter5.txt"_s, before);
    // An empty key keeps the key file out of this test.
    Form form = edited(-1, {});
    form.filters[4].wasTicked = wasTicked;
    form.filters[4].ticked = ticked;
    const Written result = apply(m_folder->path(), form, m_reader);
    QCOMPARE(result.filters[4], written);
    QCOMPARE(read(u"ProductFilter5.txt"_s), after);
    QCOMPARE(QFile::exists(path(u"ProductFilter5.txt"_s)), !before.isNull());
    // The other lists keep ticked equal to wasTicked from prepare, so only list 5 may report.
    for (size_t i = 0; i < result.filters.size(); ++i)
        QVERIFY(i == 4 || !result.filters[i]);
}

void TestSearchKeyEditor::information_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("allowEdit");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<std::optional<QString>>("written");
    // The false rows set the text back to wasText so apply sees no change.
    QTest::addColumn<bool>("typed"); // false: the text left as the dialog showed it

    const QByteArray head = "[Settings]\r\nAllowEdit=1\r\n[Additional_Information]\r\n";
    // Only the value of the product's line is replaced; other entries and the line end stay.
    QTest::newRow("the product's entry") << head + "1000=x\r\n4711=old\r\n"
                                         << true << head + "1000=x\r\n4711=t1\r\n"
                                         << std::optional<QString>(u"t1"_s) << true;
    // Other products' entries stay, however much their part numbers look alike.
    QTest::newRow("longer part numbers with the same leading digits stay")
        << head + "4711=old\r\n47115=other\r\n4711 =spaced\r\n147115=x\r\n"
        << true << head + "4711=t1\r\n47115=other\r\n4711 =spaced\r\n147115=x\r\n"
        << std::optional<QString>(u"t1"_s) << true;
    // A "4711=" line under [Settings] is not data and stays; every matching line in the data
    // section gets the text.
    QTest::newRow("every entry of the product, only in the data section")
        << QByteArray("[Settings]\r\nAllowEdit=1\r\n4711=setting\r\n[Additional_Information]\r\n4711=a\r\n4711=b\r\n")
        << true << QByteArray("[Settings]\r\nAllowEdit=1\r\n4711=setting\r\n[Additional_Information]\r\n4711=t1\r\n4711=t1\r\n")
        << std::optional<QString>(u"t1"_s) << true;
    // Under part number 4711 the user's line key is 1534 + 4707.
    QTest::newRow("encrypted for this user: encrypted alike")
        << QByteArray("[Settings]\r\nCryptedX=1\r\n[Additional_Information]\r\n4711=Qm9ndXM\r\n") << true
        << QByteArray("[Settings]\r\nCryptedX=1\r\n[Additional_Information]\r\n4711=stE\r\n")
        << std::optional<QString>(u"t1"_s) << true;
    // The marker for everybody also allows the write. The missing entry is appended encrypted,
    // with the file's LF endings.
    QTest::newRow("encrypted for everybody, entry added")
        << QByteArray("[Settings]\nECryptedX=1\n[Additional_Information]\n1000=Qm9ndXM\n") << true
        << QByteArray("[Settings]\nECryptedX=1\n[Additional_Information]\n1000=Qm9ndXM\n4711=aZH\n")
        << std::optional<QString>(u"t1"_s) << true;
    // The form's allowEdit is false, so the typed text is ignored and nothing is reported.
    QTest::newRow("not editable: untouched") << head + "4711=old\r\n"
                                             << false << head + "4711=old\r\n"
                                             << std::optional<QString>() << true;
    // The text equals what the dialog showed, so the file stays as it was.
    QTest::newRow("text not changed: untouched") << head + "1000=x\r\n4711=old\r\n"
                                                 << true << head + "1000=x\r\n4711=old\r\n"
                                                 << std::optional<QString>() << false;

    // A product without an entry gets one, at the end of the data section.
    QTest::newRow("no entry for the product: added") << head + "1000=x\r\n"
                                                     << true << head + "1000=x\r\n4711=t1\r\n"
                                                     << std::optional<QString>(u"t1"_s) << true;
    // The new entry goes after the last data line, before the blank line and the next section.
    QTest::newRow("no entry, another section after the data")
        << head + "1000=x\r\n\r\n[Notes]\r\nfree\r\n" << true
        << head + "1000=x\r\n4711=t1\r\n\r\n[Notes]\r\nfree\r\n" << std::optional<QString>(u"t1"_s) << true;
    // The unfinished last line is ended, a data section is added, and the file's LF endings are
    // kept.
    QTest::newRow("no data section yet")
        << QByteArray("[Settings]\nAllowEdit=1") << true
        << QByteArray("[Settings]\nAllowEdit=1\n[Additional_Information]\n4711=t1\n") << std::optional<QString>(u"t1"_s)
        << true;
    QTest::newRow("no entry, text not changed: untouched") << head + "1000=x\r\n"
                                                           << true << head + "1000=x\r\n"
                                                           << std::optional<QString>() << false;
}

void TestSearchKeyEditor::information()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, allowEdit);
    QFETCH(QByteArray, after);
    QFETCH(std::optional<QString>, written);
    QFETCH(bool, typed);

    write(u"AdditionalInformation1.txt"_s, before);
    Form form = edited(-1, {});
    // The form's flag, not the loaded file's, decides here whether the text may be written.
    form.information[0].allowEdit = allowEdit;
    if (!typed)
        form.information[0].text = form.information[0].wasText;
    const Written result = apply(m_folder->path(), form, m_reader);
    QCOMPARE(result.information[0], written);
    QCOMPARE(read(u"AdditionalInformation1.txt"_s), after);
    // Checked only for rows that write. Reading with the reader lets encrypted rows be compared as
    // plain text.
    if (written) {
        // Read back as this user's next start reads it.
        UserData::Options options;
        options.reader = m_reader;
        QList<UserData::Notice> notices;
        const UserData::InformationFile loaded =
            UserData::readInformation(1, u"AdditionalInformation1.txt"_s, after, options, notices);
        QCOMPARE(loaded.textFor(u"4711"_s), *written);
    }
}

void TestSearchKeyEditor::encryptedBeyondThisUser_refusedAndNothingWritten_data()
{
    QTest::addColumn<QByteArray>("information");
    QTest::addColumn<QString>("partNo");
    QTest::addColumn<bool>("internalMode");
    QTest::addColumn<bool>("dealerMode");

    // Both entries are stored in the same form under the part numbers "4711" and "A-4711".
    const QByteArray data = "[Additional_Information]\r\n4711=Qm9ndXM\r\nA-4711=Qm9ndXM\r\n";
    // Every row leads apply to refuse the information file: an older marker, a file for internal
    // use while the user is outside internal mode, a single user's file under dealer mode, and a
    // part number that is not a number.
    QTest::newRow("older marker") << "[Settings]\r\nCrypted=1\r\n" + data << u"4711"_s << false << false;
    QTest::newRow("internal file, user outside the maker")
        << "[Settings]\r\nFCryptedX=1\r\n" + data << u"4711"_s << false << false;
    QTest::newRow("one user's file in a dealer's release")
        << "[Settings]\r\nCryptedX=1\r\n" + data << u"4711"_s << false << true;
    QTest::newRow("part number no number") << "[Settings]\r\nCryptedX=1\r\n" + data << u"A-4711"_s << false << false;
}

void TestSearchKeyEditor::encryptedBeyondThisUser_refusedAndNothingWritten()
{
    QFETCH(QByteArray, information);
    QFETCH(QString, partNo);
    QFETCH(bool, internalMode);
    QFETCH(bool, dealerMode);

    const QByteArray keys = "[Additional_SearchKey]\r\nK1=4711;T1\r\n";
    const QByteArray filter = "[PartNumbers]\r\n1000\r\n";
    write(u"AdditionalSearchkey.txt"_s, keys);
    write(u"ProductFilter1.txt"_s, filter);
    write(u"AdditionalInformation1.txt"_s, information);
    // The new key K9 and ticking list 1 would both be written on their own, as
    // withoutExactKeyFile_filtersAndTextsStillChange shows; here they must stay unwritten too.
    Form form = edited(-1, u"K9"_s);
    form.productPartNo = partNo;
    form.filters[0].ticked = true;
    m_reader.internalMode = internalMode;
    m_reader.dealerMode = dealerMode;

    const Written result = apply(m_folder->path(), form, m_reader);
    // refused is text naming the refused files, printed when the check fails.
    QVERIFY2(result.refused.contains(u"AdditionalInformation1.txt"_s), qPrintable(result.refused));
    QVERIFY(!result.key);
    // Default values everywhere: the refusal comes before any file is touched, so nothing is
    // reported as written.
    QCOMPARE(result.filters, decltype(result.filters){});
    QCOMPARE(result.information, decltype(result.information){});
    QCOMPARE(read(u"AdditionalSearchkey.txt"_s), keys);
    QCOMPARE(read(u"ProductFilter1.txt"_s), filter);
    QCOMPARE(read(u"AdditionalInformation1.txt"_s), information);
}

void TestSearchKeyEditor::encodingAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("stored");
    // The same before bytes serve as a filter list. Ticking it appends "4711" in the file's
    // encoding and line ends, and leaves every other byte as it was.
    QTest::addColumn<QByteArray>("appended"); // the same file, ticked as a filter list

    // Bytes that are not valid UTF-8 are read as Windows-1252, and the new text is encoded in it
    // with the file's CR LF.
    QTest::newRow("Windows-1252, CR LF")
        << QByteArray("[Additional_Information]\r\n1000=Gr\xF6\xDF\x65 \x80\r\n4711=x\r\n") << u"Maß €"_s
        << QByteArray("[Additional_Information]\r\n1000=Gr\xF6\xDF\x65 \x80\r\n4711=Ma\xDF \x80\r\n")
        << u"Maß €"_s
        << QByteArray("[Additional_Information]\r\n1000=Gr\xF6\xDF\x65 \x80\r\n4711=x\r\n4711\r\n");
    // What the code page cannot hold becomes "?" in the edited line alone;
    // a byte it leaves undefined stays as it was in another line.
    QTest::newRow("Windows-1252, characters it lacks")
        << QByteArray("[Additional_Information]\r\n1000=\x81\xFF\r\n4711=x\r\n") << u"Ω ok"_s
        << QByteArray("[Additional_Information]\r\n1000=\x81\xFF\r\n4711=? ok\r\n") << u"? ok"_s
        << QByteArray("[Additional_Information]\r\n1000=\x81\xFF\r\n4711=x\r\n4711\r\n");
    // Valid UTF-8 without a mark is kept as UTF-8.
    QTest::newRow("UTF-8 without mark, LF")
        << QByteArray("[Additional_Information]\n1000=Fach \xC3\x9C\n4711=x\n") << u"Ω ü"_s
        << QByteArray("[Additional_Information]\n1000=Fach \xC3\x9C\n4711=\xCE\xA9 \xC3\xBC\n") << u"Ω ü"_s
        << QByteArray("[Additional_Information]\n1000=Fach \xC3\x9C\n4711=x\n4711\n");
    // The mark at the start is kept in front of the rewritten file.
    QTest::newRow("UTF-8 with mark, LF")
        << QByteArray("\xEF\xBB\xBF[Additional_Information]\n1000=\xC3\xBC\n4711=x\n") << u"Ω"_s
        << QByteArray("\xEF\xBB\xBF[Additional_Information]\n1000=\xC3\xBC\n4711=\xCE\xA9\n") << u"Ω"_s
        << QByteArray("\xEF\xBB\xBF[Additional_Information]\n1000=\xC3\xBC\n4711=x\n4711\n");
    // The mark decides the encoding even with a broken sequence on another line, and that line's
    // bytes are copied unchanged. The replaced last line keeps having no line end, while appending
    // after it first ends it with CR LF.
    QTest::newRow("UTF-8 with mark, a damaged line elsewhere stays")
        << QByteArray("\xEF\xBB\xBF[Additional_Information]\r\n1000=\xC3\r\n4711=x") << u"ü"_s
        << QByteArray("\xEF\xBB\xBF[Additional_Information]\r\n1000=\xC3\r\n4711=\xC3\xBC") << u"ü"_s
        << QByteArray("\xEF\xBB\xBF[Additional_Information]\r\n1000=\xC3\r\n4711=x\r\n4711\r\n");

    // Builds the test's UTF-16LE files with a byte order mark.
    const auto utf16 = [](const QString &text) {
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    // Every byte is compared in UTF-16, the appended filter line included.
    QTest::newRow("UTF-16LE with mark, CR LF")
        << utf16(u"[Additional_Information]\r\n1000=ü\r\n4711=x\r\n"_s) << u"Ω€"_s
        << utf16(u"[Additional_Information]\r\n1000=ü\r\n4711=Ω€\r\n"_s) << u"Ω€"_s
        << utf16(u"[Additional_Information]\r\n1000=ü\r\n4711=x\r\n4711\r\n"_s);
}

void TestSearchKeyEditor::encodingAndLineEnds()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, text);
    QFETCH(QByteArray, after);
    QFETCH(QString, stored);
    QFETCH(QByteArray, appended);

    write(u"AdditionalInformation1.txt"_s, before);
    // One file content drives both the information rewrite and the filter append in the same
    // apply.
    write(u"ProductFilter1.txt"_s, before);
    Form form = edited(-1, {});
    form.information[0].text = text;
    form.filters[0].ticked = true;
    const Written result = apply(m_folder->path(), form, m_reader);
    // The text as it ended up in the file, "?" included where the encoding lacked a character.
    QCOMPARE(result.information[0], stored);
    QCOMPARE(read(u"AdditionalInformation1.txt"_s), after);
    QCOMPARE(read(u"ProductFilter1.txt"_s), appended);

    // The loader reads the text back as the file now holds it.
    QList<UserData::Notice> notices;
    const UserData::InformationFile loaded =
        UserData::readInformation(1, u"AdditionalInformation1.txt"_s, after, UserData::Options{}, notices);
    // Read without the reader: none of these files is encrypted.
    QCOMPARE(loaded.textFor(u"4711"_s), stored);
}

void TestSearchKeyEditor::failedWrite_leavesOldFileWholeAndEndsTheRest()
{
    // The first information file is larger than the files may grow while writing.
    QByteArray large = "[Settings]\r\nAllowEdit=1\r\n[Additional_Information]\r\n4711=old\r\n";
    // Each line is 25 bytes, for example "100000=some longer text\r\n", so 4000 lines add 100,000
    // bytes, far above the 16 KiB limit below.
    for (int i = 0; i < 4000; ++i)
        large += QByteArray::number(100000 + i) + "=some longer text\r\n";
    QVERIFY(large.size() > 64 * 1024);
    const QByteArray small = "[Additional_Information]\r\n4711=old\r\n";
    write(u"ProductFilter1.txt"_s, "[PartNumbers]\r\n1000\r\n");
    write(u"AdditionalInformation1.txt"_s, large);
    write(u"AdditionalInformation4.txt"_s, small);
    // Information file 4 would also change, from "old" to "a;b", if apply went on after the
    // failure.
    Form form = edited(-1, {});
    form.filters[0].ticked = true;

    Written result;
    {
        // The limit covers every file of the process while in scope. The short filter list fits,
        // and the rewrite of information file 1 cannot.
        const FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.ok());
        // Assigned inside the block so the limit is lifted before reading back and before the test
        // log is written.
        result = apply(m_folder->path(), form, m_reader);
    }
    // Only the filter list, written before the failure, is reported; neither information file is.
    Written expected;
    expected.filters[0] = true;
    QCOMPARE(result, expected);
    QCOMPARE(read(u"ProductFilter1.txt"_s), QByteArray("[PartNumbers]\r\n1000\r\n4711\r\n"));
    // The failed file keeps its old bytes whole, and file 4, which comes after the failure, is not
    // written.
    QCOMPARE(read(u"AdditionalInformation1.txt"_s), large);
    QCOMPARE(read(u"AdditionalInformation4.txt"_s), small);
    // No half-written copy left beside them.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
             QStringList({u"AdditionalInformation1.txt"_s, u"AdditionalInformation4.txt"_s,
                          u"ProductFilter1.txt"_s}));
}

// Runs the tests without a GUI application; QColor values need none.
QTEST_GUILESS_MAIN(TestSearchKeyEditor)
#include "tst_searchkeyeditor.moc"
