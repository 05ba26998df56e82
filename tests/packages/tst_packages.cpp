/*
 * Exercises the package format end to end. PackageWriter's writePackage and padToChecksum build
 * files, and PackageReader and the Packages free functions read them back. Hand-built byte arrays
 * with damaged headers or lying directory entries check that reading fails cleanly. init gives
 * every test function a fresh temporary folder, sets it as the program folder and clears the
 * reader registry, so bare entry names resolve against packages written there. cleanup clears the
 * registry again so that no cached reader outlives its folder.
 */
#include "PackageWriter.h"
#include "packages/BufferedFile.h"
#include "packages/PackageReader.h"
#include "packages/Packages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Encodes an 8x8 image of one colour as PNG bytes in memory; the picture tests decode it and check
// pixel (0, 0).
QByteArray pngOf(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An unreadable file gives an empty array, so a comparison fails instead of the test crashing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY only returns from this helper, so a failed open is recorded but the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Little-endian field writers for hand-made, damaged packages.
QByteArray le32(qint32 v)
{
    QByteArray out;
    // The value is cast to unsigned before shifting, so negative values come out in two's
    // complement: le32(-5) gives the bytes FB FF FF FF.
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(v) >> (8 * i)) & 0xFF));
    return out;
}

QByteArray le64(qint64 v)
{
    QByteArray out;
    for (int i = 0; i < 8; ++i)
        out.append(char((quint64(v) >> (8 * i)) & 0xFF));
    return out;
}

} // namespace

class TestPackages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void lookup_backslashesBaseAndExtensions();
    void checksum_data();
    void checksum();
    void padding_reachesTheReleaseChecksum();
    void extract_overwritesAndKeepsTheFile();
    void pictures_andTheirErrorTexts();
    void textList_andFileExists();
    void registry_comparesNamesWithoutCase();
    void bufferedFile_refusesMisuse();
    void hostilePackages_data();
    void hostilePackages();
    void hostileEntries_data();
    void hostileEntries();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Recreated by init for each test function, which deletes the previous folder together with
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPackages::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Packages::clearRegistry();
    Packages::setProgramFolder(m_dir->path());
}

void TestPackages::cleanup()
{
    Packages::clearRegistry();
}

void TestPackages::roundTrip_data()
{
    QTest::addColumn<qint64>("volumeSize");
    QTest::addColumn<int>("volumes");
    QTest::addColumn<bool>("closeAfterRead");
    // A volume size of 0 keeps everything in one file, while 3000-byte volumes split the entries
    // so that three files exist. The second row also sets volume mode 1, which the reader must
    // report as closing after each read.
    QTest::newRow("one file") << qint64(0) << 1 << false;
    QTest::newRow("volumes, closed after each read") << qint64(3000) << 3 << true;
}

void TestPackages::roundTrip()
{
    QFETCH(qint64, volumeSize);
    QFETCH(int, volumes);
    QFETCH(bool, closeAfterRead);

    std::vector<PackageEntry> entries;
    QByteArray noise;
    // A fixed seed keeps the noise, and so the split across volumes, the same on every run.
    QRandomGenerator random(5);
    for (int i = 0; i < 2500; ++i)
        noise.append(char(random.bounded(256))); // does not compress: spreads over volumes
    entries.push_back({u"pic/noise2.jpg"_s, noise + noise.left(100)});
    entries.push_back({u"pic/1234.jpg"_s, noise});
    entries.push_back({u"SI1/ABC.png"_s, pngOf(Qt::red)});
    entries.push_back({u"empty.txt"_s, {}});
    entries.push_back({u"deep/er/PDF.txt"_s, QByteArray("line 1\r\nline 2\r\n").repeated(50)});
    PackageOptions options;
    options.volumeSize = volumeSize;
    options.volumeMode = closeAfterRead ? 1 : 0;
    QVERIFY(writePackage(path(u"202207.PIC"_s), entries, options));
    for (int volume = 1; volume < volumes; ++volume)
        QVERIFY(QFile::exists(PackageReader::volumePath(path(u"202207.PIC"_s), volume)));
    // volumePath appends a dot and the volume number in three digits.
    QCOMPARE(PackageReader::volumePath(u"a.PIC"_s, 2), u"a.PIC.002"_s);

    PackageReader reader(path(u"202207.PIC"_s), m_dir->path());
    QVERIFY(reader.isValid());
    QCOMPARE(reader.closesAfterRead(), closeAfterRead);
    QCOMPARE(reader.entries().size(), entries.size());
    // A case-sensitive sort would put SI1/ABC.png first, since upper-case S comes before
    // lower-case d.
    QVERIFY2(reader.entries().front().name == u"deep/er/PDF.txt", "sorted without regard to case");
    // Every entry, the empty one included, must be found by its own name and read back byte for
    // byte.
    for (const PackageEntry &entry : entries) {
        const PackageReader::Entry *found = reader.find(entry.name);
        QVERIFY2(found, qPrintable(entry.name));
        const std::optional<QByteArray> bytes = reader.read(*found);
        QVERIFY(bytes);
        QCOMPARE(*bytes, entry.data);
    }
    // Volumes are numbered from 0, so the highest index is one less than the number of files.
    int highest = 0;
    for (const PackageReader::Entry &entry : reader.entries())
        highest = std::max(highest, int(entry.volume));
    QCOMPARE(highest, volumes - 1);
}

void TestPackages::lookup_backslashesBaseAndExtensions()
{
    PackageOptions options;
    options.baseDirectory = u"C:\\Pictures\\"_s;
    options.extensions = {u".PNG"_s, u".JPG"_s};
    QVERIFY(writePackage(path(u"p.PIC"_s), {{u"pic/12345.jpg"_s, "x"}, {u"notes.txt"_s, "y"}}, options));

    PackageReader reader(path(u"p.PIC"_s), u"/opt/zelquist"_s);
    // The reader joins the program folder it was given with the package's base directory, turning
    // backslashes into slashes and dropping the trailing one.
    QCOMPARE(reader.baseDirectory(), u"/opt/zelquist/C:/Pictures"_s);
    // Lookups accept backslashes, any letter case and full paths under the base directory, even
    // when the prefix differs in case.
    QVERIFY(reader.find(u"pic\\12345.jpg"_s));
    QVERIFY(reader.find(u"PIC/12345.JPG"_s));
    QVERIFY(reader.find(u"/opt/zelquist/C:/Pictures/pic/12345.jpg"_s));
    QVERIFY(reader.find(u"/OPT/Zelquist\\c:\\pictures\\pic\\12345.jpg"_s));
    // Names must match whole; a prefix of an entry name finds nothing.
    QVERIFY(!reader.find(u"pic/1234.jpg"_s));
    // An extension the package does not list is not looked up at all.
    QVERIFY(!reader.find(u"notes.txt"_s));

    // A third argument replaces the base directory stored in the package.
    PackageReader given(path(u"p.PIC"_s), u"/opt/zelquist"_s, m_dir->path());
    QCOMPARE(given.baseDirectory(), m_dir->path());
}

void TestPackages::checksum_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<quint32>("checksum");
    QByteArray longFile;
    for (int i = 0; i < 70000; ++i)
        longFile.append(char((qint64(i) * i + 7) % 251));
    QByteArray periodic;
    for (int i = 0; i < 70000; ++i)
        periodic.append(char((i * 7 + 3) % 256));
    // An empty file hashes to 0, the same value checksum() expects for a file that does not exist.
    QTest::newRow("empty") << QByteArray() << quint32(0);
    QTest::newRow("ten bytes, hashed whole") << QByteArray("0123456789") << quint32(20990724);
    QTest::newRow("long: the last 64 KiB") << longFile << quint32(671467888);
    // Its tail hashes below 10 000, so the whole file is hashed.
    QTest::newRow("long with a tail below 10 000") << periodic << quint32(574627141);
}

void TestPackages::checksum()
{
    QFETCH(QByteArray, content);
    QFETCH(quint32, checksum);
    writeFile(path(u"file"_s), content);
    QCOMPARE(Packages::packageChecksum(path(u"file"_s)), checksum);
    QCOMPARE(Packages::packageChecksum(path(u"absent"_s)), quint32(0));
}

// padToChecksum must change a package so that packageChecksum returns the given target, while the
// reader still accepts the package and the entry still decompresses. The two entry sizes cover a
// small package and one over 64 KiB.
void TestPackages::padding_reachesTheReleaseChecksum()
{
    QRandomGenerator random(9);
    for (const int size : {10, 70'000}) {
        QByteArray data;
        for (int i = 0; i < size; ++i)
            data.append(char(random.bounded(256)));
        QVERIFY(writePackage(path(u"pad.PIC"_s), {{u"pic/a.jpg"_s, data}}, {}));
        QVERIFY(padToChecksum(path(u"pad.PIC"_s), 0x74CEFAD8));
        QCOMPARE(Packages::packageChecksum(path(u"pad.PIC"_s)), 0x74CEFAD8u);
        PackageReader reader(path(u"pad.PIC"_s), m_dir->path());
        QVERIFY(reader.isValid());
        QCOMPARE(*reader.read(*reader.find(u"pic/a.jpg"_s)), data);
    }
}

void TestPackages::extract_overwritesAndKeepsTheFile()
{
    QVERIFY(writePackage(path(u"202207.DAT"_s), {{u"sheets/8100554.pdf"_s, "%PDF-first"}}, {}));
    QTemporaryDir temp;
    // The entry path is flattened into one file name inside an xQVR folder under the given
    // directory, so the backslash-separated name gives sheets_8100554.pdf. No .decompress file may
    // be left behind.
    const QString first = Packages::extractPackageFile(path(u"202207.DAT"_s), u"sheets\\8100554.pdf"_s, temp.path());
    QCOMPARE(first, temp.path() + u"/xQVR/sheets_8100554.pdf"_s);
    QCOMPARE(readAll(first), QByteArray("%PDF-first"));
    QVERIFY(!QFile::exists(first + u".decompress"_s));

    // After the package is rewritten, extracting again reuses the same path and overwrites the
    // earlier content.
    QVERIFY(writePackage(path(u"202207.DAT"_s), {{u"sheets/8100554.pdf"_s, "%PDF-second"}}, {}));
    const QString second = Packages::extractPackageFile(path(u"202207.DAT"_s), u"sheets/8100554.pdf"_s, temp.path());
    QCOMPARE(second, first);
    QCOMPARE(readAll(second), QByteArray("%PDF-second"));

    // A missing entry gives an empty string, but a missing package gives an error text, so a
    // non-empty result is not always a path.
    QVERIFY(Packages::extractPackageFile(path(u"202207.DAT"_s), u"sheets/0.pdf"_s, temp.path()).isEmpty());
    QCOMPARE(Packages::extractPackageFile(path(u"none.DAT"_s), u"a.pdf"_s, temp.path()), u"Error: File does not exist"_s);
}

void TestPackages::pictures_andTheirErrorTexts()
{
    QVERIFY(writePackage(path(u"202207.PIC"_s), {{u"SI1/RED.png"_s, pngOf(Qt::red)}, {u"pic/broken.jpg"_s, "not a jpeg"}}, {}));
    QImage picture;
    // Surrounding spaces, backslashes and a different letter case must still find SI1/RED.png.
    QVERIFY(Packages::loadPackagePicture(path(u"202207.PIC"_s), u" SI1\\red.PNG "_s, picture).isEmpty());
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::red));

    writeFile(path(u"disk.png"_s), pngOf(Qt::blue));
    // A name that is a file on disk is loaded from there rather than from the package.
    QVERIFY(Packages::loadPackagePicture(path(u"202207.PIC"_s), path(u"disk.png"_s), picture).isEmpty());
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::blue));

    // The extension is checked before any lookup, and the error text names it.
    QCOMPARE(Packages::loadPackagePicture(path(u"202207.PIC"_s), u"SI1/RED.xyz"_s, picture), u"Unknown Extension for Graphic: .xyz"_s);
    // When the source is restricted to packages, a missing picture reports Not found; with the
    // default source the failure text is the stream-creation error.
    QCOMPARE(Packages::loadPackagePicture(path(u"202207.PIC"_s), u"SI1/none.png"_s, picture, Packages::Source::Packages),
             u"Not found: SI1/none.png"_s);
    QCOMPARE(Packages::loadPackagePicture(path(u"202207.PIC"_s), u"SI1/none.png"_s, picture),
             u"Error while creating stream for file 'SI1/none.png'"_s);
    // An entry that is present but does not decode still yields an error text.
    QVERIFY(!Packages::loadPackagePicture(path(u"202207.PIC"_s), u"pic/broken.jpg"_s, picture).isEmpty());
}

void TestPackages::textList_andFileExists()
{
    QVERIFY(writePackage(path(u"202207.CAT"_s), {{u"PDF.txt"_s, "PDF\r\n\r\npdf/a.pdf\r\n"}}, {}));
    QStringList lines;
    QVERIFY(Packages::loadPackageTextList(path(u"202207.CAT"_s), u"PDF.txt"_s, lines).isEmpty());
    // CRLF line endings are split off, a blank line stays as an empty string, and the final line
    // ending adds no empty element.
    QCOMPARE(lines, (QStringList{u"PDF"_s, QString(), u"pdf/a.pdf"_s}));
    // A bare entry name is found among the registered packages but not on disk. The package's own
    // path exists on disk, and so it is also found for Either.
    QVERIFY(Packages::packageFileExists(u"pdf.TXT"_s, Packages::Source::Packages));
    QVERIFY(!Packages::packageFileExists(u"pdf.TXT"_s, Packages::Source::Disk));
    QVERIFY(Packages::packageFileExists(path(u"202207.CAT"_s), Packages::Source::Disk));
    QVERIFY(Packages::packageFileExists(path(u"202207.CAT"_s), Packages::Source::Either));
}

void TestPackages::registry_comparesNamesWithoutCase()
{
    QVERIFY(writePackage(path(u"a.PIC"_s), {{u"x.png"_s, "1"}}, {}));
    // Both spellings must give the very same registry object, not two readers of one file.
    PackageReader &first = Packages::reader(path(u"a.PIC"_s));
    PackageReader &second = Packages::reader(path(u"A.pic"_s));
    QCOMPARE(&first, &second);
}

void TestPackages::bufferedFile_refusesMisuse()
{
    writeFile(path(u"data"_s), QByteArray(10000, 'z'));
    BufferedFile file(path(u"data"_s));
    QVERIFY(file.open());
    char buffer[16];
    // Each refused call returns failure and leaves its reason in error().
    QCOMPARE(file.read(buffer, -1), qint64(-1));
    QCOMPARE(file.error(), u"Reading negative amout of data not supported"_s);
    QVERIFY(!file.seek(-5));
    QCOMPARE(file.error(), u"Reading before beginning of stream not supported"_s);
    QVERIFY(!file.write("x", 1));
    QCOMPARE(file.error(), u"Writing not supported"_s);
    QVERIFY(file.seek(9995));
    // Only the 5 bytes between 9995 and the end of the 10 000-byte file are returned.
    QCOMPARE(file.read(buffer, 16), qint64(5)); // the end of the file
    // Seeking past the end succeeds, and the read there returns 0 rather than an error.
    QVERIFY(file.seek(20000));
    QCOMPARE(file.read(buffer, 16), qint64(0));
}

void TestPackages::hostilePackages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QVERIFY(writePackage(path(u"good.PIC"_s), {{u"a.png"_s, "abc"}}, {}));
    const QByteArray good = readAll(path(u"good.PIC"_s));
    // head is a well-formed start made of the magic, a zero base length, a zero field, a 4-byte
    // extension list holding .PNG and 1020 zero bytes. That is 1040 bytes in all, ending where the
    // directory length goes.
    const QByteArray head = QByteArray("xPAC") + le32(0) + le32(0) + le32(4) + ".PNG" + QByteArray(1020, '\0');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other magic") << QByteArray("PKZIP") + good.mid(5);
    // The truncations range from inside the magic, through inside the directory length (head size
    // plus 4), to 40 bytes short of a good package.
    for (const int cut : {3, 7, 10, 500, 1040, int(head.size()) + 4, int(good.size()) - 40})
        QTest::addRow("cut at %d", cut) << good.left(cut);
    QTest::newRow("negative base length") << QByteArray("xPAC") + le32(-5);
    QTest::newRow("huge base length") << QByteArray("xPAC") + le32(2'000'000'000);
    QTest::newRow("huge extension length") << QByteArray("xPAC") + le32(0) + le32(0) + le32(1'900'000'000);
    // These rows append a 64-bit directory length, then a 32-bit name length and name bytes, and
    // each row lies about one of the sizes.
    QTest::newRow("directory longer than the file") << head + le64(1'000'000);
    QTest::newRow("negative directory length") << head + le64(-100);
    QTest::newRow("name longer than the directory") << head + le64(40) + le32(400) + QByteArray(36, 'n');
    QTest::newRow("negative name length") << head + le64(40) + le32(-8) + QByteArray(36, 'n');
}

// Every damaged row must fail the same way: an invalid reader, the generic error text and no
// entries. The higher-level functions must return an error text or an empty path rather than
// crashing.
void TestPackages::hostilePackages()
{
    QFETCH(QByteArray, bytes);
    writeFile(path(u"bad.PIC"_s), bytes);
    PackageReader reader(path(u"bad.PIC"_s), m_dir->path());
    QVERIFY(!reader.isValid());
    QCOMPARE(reader.error(), u"Error reading file"_s);
    QVERIFY(!reader.find(u"a.png"_s));
    QImage picture;
    QVERIFY(!Packages::loadPackagePicture(path(u"bad.PIC"_s), u"a.png"_s, picture).isEmpty());
    QTemporaryDir temp;
    QVERIFY(Packages::extractPackageFile(path(u"bad.PIC"_s), u"a.png"_s, temp.path()).isEmpty());
}

void TestPackages::hostileEntries_data()
{
    // A header with one entry "a.png" whose fields lie; the compressed bytes of "abc" follow.
    QTest::addColumn<qint64>("offset");   // -1: right after the directory
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint32>("volume");
    QTest::addColumn<QString>("name");
    QTest::newRow("honest") << qint64(-1) << qint64(3) << 0 << u"a.png"_s;
    QTest::newRow("size larger than the data") << qint64(-1) << qint64(4) << 0 << u"a.png"_s;
    QTest::newRow("size smaller than the data") << qint64(-1) << qint64(2) << 0 << u"a.png"_s;
    QTest::newRow("huge size") << qint64(-1) << (qint64(1) << 40) << 0 << u"a.png"_s;
    QTest::newRow("negative size") << qint64(-1) << qint64(-3) << 0 << u"a.png"_s;
    QTest::newRow("offset beyond the file") << qint64(1) << qint64(3) << 0 << u"a.png"_s;
    QTest::newRow("negative offset") << qint64(-100) << qint64(3) << 0 << u"a.png"_s;
    QTest::newRow("missing volume") << qint64(-1) << qint64(3) << 7 << u"a.png"_s;
    QTest::newRow("absurd volume") << qint64(-1) << qint64(3) << 2'000'000 << u"a.png"_s;
    QTest::newRow("parent folder name") << qint64(-1) << qint64(3) << 0 << u"../../outside.png"_s;
    QTest::newRow("only dots") << qint64(-1) << qint64(3) << 0 << u"...png"_s;
}

void TestPackages::hostileEntries()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    QFETCH(qint32, volume);
    QFETCH(QString, name);

    const QByteArray nameBytes = name.toLatin1();
    QByteArray bytes = QByteArray("xPAC") + le32(0) + le32(0) + le32(4) + ".PNG" + QByteArray(1020, '\0');
    // The name is surrounded by 28 bytes of fixed fields: name length 4, offset 8, size 8, volume
    // 4 and a trailing 4. For a.png that makes 33, so the data starts at 1040 + 8 + 33 = 1081.
    const qint64 directoryLength = nameBytes.size() + 28;
    const qint64 dataStart = bytes.size() + 8 + directoryLength;
    bytes += le64(directoryLength) + le32(int(nameBytes.size())) + nameBytes;
    // Offset -1 becomes the real data start and 1 becomes 1000 bytes past it; any other value is
    // written as given.
    bytes += le64(offset == -1 ? dataStart : offset == 1 ? dataStart + 1000 : offset) + le64(size) + le32(volume) + le32(0);
    // zlib stream of "abc"
    bytes += QByteArray::fromHex("789c4b4c4a0600024d0127");
    writeFile(path(u"lying.PIC"_s), bytes);

    PackageReader reader(path(u"lying.PIC"_s), m_dir->path());
    QVERIFY(reader.isValid());
    const PackageReader::Entry *entry = reader.find(name);
    QVERIFY(entry);
    const std::optional<QByteArray> content = reader.read(*entry);
    // Only the honest row must read, but the rows with odd names keep honest fields, so they must
    // read too.
    const bool honest = QTest::currentDataTag() == QByteArrayLiteral("honest") || name != u"a.png";
    QCOMPARE(content.has_value(), honest);
    if (content)
        QCOMPARE(*content, QByteArray("abc"));

    // Whatever the entry is called, an extraction stays in the xQVR folder.
    QTemporaryDir temp;
    const QString extracted = Packages::extractPackageFile(path(u"lying.PIC"_s), name, temp.path());
    // A successful extraction lands directly in xQVR, whatever parent-folder parts the name holds.
    if (!extracted.isEmpty())
        QCOMPARE(QFileInfo(extracted).absolutePath(), QDir(temp.path()).filePath(u"xQVR"_s));
    // Nothing else may appear in the folder, and a failed extraction must not even create xQVR.
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), extracted.isEmpty() ? QStringList() : QStringList{u"xQVR"_s});
}

QTEST_GUILESS_MAIN(TestPackages)
#include "tst_packages.moc"
