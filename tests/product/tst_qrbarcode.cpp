// The QR code generator: the version and size it picks, what a reader gets
// back from its image, and the texts it refuses.
#include "TestSupport.h"
#include "product/QRBarcode.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Encodes the image as PNG in memory, because TestSupport::decodeQr takes image bytes rather than
// a QImage.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An address of exactly n characters.
QString address(int n)
{
    const QString start = u"https://www.example.com/a/"_s;
    // The 26-character prefix is padded with 'x' up to n, so n must be at least 26; every call
    // here passes 40 or more.
    return start + QString(n - start.size(), u'x');
}

} // namespace

class TestQRBarcode : public QObject
{
    Q_OBJECT

private slots:
    void smallestVersionThatHoldsTheText_data();
    void smallestVersionThatHoldsTheText();
    void image_blackModulesInAWhiteQuietZone();
    void image_readsBackAsTheText_data();
    void image_readsBackAsTheText();
    void emptyOrTooLong_noImageButANotice_data();
    void emptyOrTooLong_noImageButANotice();
    void sameText_isNotGeneratedAgain();
};

void TestQRBarcode::smallestVersionThatHoldsTheText_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("side");
    // A side is 4 × version + 17 modules plus a 4-module quiet zone on each side, at 2 pixels a
    // module: version 5 gives (37 + 8) × 2 = 90, and version 40 gives (177 + 8) × 2 = 370.
    QTest::newRow("40 characters") << 40 << 5 << 90;
    // The lengths sit on the byte-mode capacities of error-correction level H: 7 fill version 1,
    // 98 fill version 9 and 1273 fill version 40, so one more character forces the next version.
    QTest::newRow("version 1 full") << 7 << 1 << 58;
    QTest::newRow("one more than version 1") << 8 << 2 << 66;
    // From version 10 on the character count takes 16 bits.
    QTest::newRow("version 9 full") << 98 << 9 << 122;
    QTest::newRow("one more than version 9") << 99 << 10 << 130;
    QTest::newRow("capacity of version 40") << 1273 << 40 << 370;
}

void TestQRBarcode::smallestVersionThatHoldsTheText()
{
    QFETCH(int, length);
    QFETCH(int, version);
    QFETCH(int, side);
    QRBarcode qr;
    // Texts shorter than the address prefix are made of digits instead, and 7 of them already fill
    // version 1.
    qr.setText(length < 30 ? QString(length, u'7') : address(length));
    QCOMPARE(qr.version(), version);
    QCOMPARE(qr.image().size(), QSize(side, side));
    QVERIFY(qr.notice().isEmpty());
}

void TestQRBarcode::image_blackModulesInAWhiteQuietZone()
{
    QRBarcode qr;
    qr.setText(address(40));
    const QImage image = qr.image();
    // Four modules of two pixels each around the symbol are white ...
    for (int i = 0; i < image.width(); ++i) {
        for (int edge = 0; edge < 8; ++edge) {
            QCOMPARE(image.pixel(i, edge), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(edge, i), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(i, image.height() - 1 - edge), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(image.width() - 1 - edge, i), qRgb(255, 255, 255));
        }
    }
    // ... and the finder pattern's corner module inside them is black, two by two pixels.
    for (const QPoint at : {QPoint(8, 8), QPoint(9, 8), QPoint(8, 9), QPoint(9, 9)})
        QCOMPARE(image.pixel(at), qRgb(0, 0, 0));
}

void TestQRBarcode::image_readsBackAsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    // The text column is what goes in, and the encoded column is what text() reports and what a
    // reader must decode.
    QTest::newRow("address")
        << u"https://www.example.com/de/de/a/8100554/?autoShowCatPDF=true&nwacid=0123456789abcdef"_s
        << u"https://www.example.com/de/de/a/8100554/?autoShowCatPDF=true&nwacid=0123456789abcdef"_s;
    QTest::newRow("CR LF becomes LF") << u"line one\r\nline two"_s << u"line one\nline two"_s;
    QTest::newRow("blanks at the ends")
        << u" \t https://www.example.com/x \r\n"_s << u"https://www.example.com/x"_s;
}

void TestQRBarcode::image_readsBackAsTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QRBarcode qr;
    qr.setText(text);
    // Normalisation is checked on text() first, so it is still tested when the decoding step is
    // skipped.
    QCOMPARE(qr.text(), encoded);
    QVERIFY(!qr.image().isNull());
    // Without the external decoder the read-back is skipped rather than failed.
    if (!TestSupport::canDecodeQr())
        QSKIP("zbarimg is not installed");
    QCOMPARE(TestSupport::decodeQr(png(qr.image())), encoded);
}

void TestQRBarcode::emptyOrTooLong_noImageButANotice_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << u"  \r\n  "_s;
    // 1274 is one character past the 1273 that version 40 holds.
    QTest::newRow("one above the capacity") << address(1274);
}

void TestQRBarcode::emptyOrTooLong_noImageButANotice()
{
    QFETCH(QString, text);
    QRBarcode qr;
    // A valid code is made first so that the invalid text has an earlier image to clear, and the
    // version then drops back to 0.
    qr.setText(address(40));
    QVERIFY(!qr.image().isNull());
    // The code of the previous link must not stand in for this one.
    qr.setText(text);
    QVERIFY(qr.image().isNull());
    QCOMPARE(qr.version(), 0);
    QVERIFY(!qr.notice().isEmpty());
}

void TestQRBarcode::sameText_isNotGeneratedAgain()
{
    QRBarcode qr;
    qr.setText(address(40));
    // QImage::cacheKey changes for a new or modified image, so an unchanged key means the earlier
    // image was kept and not rebuilt.
    const qint64 first = qr.image().cacheKey();
    qr.setText(address(40));
    QCOMPARE(qr.image().cacheKey(), first);
    // Normalised, it is still the same text.
    qr.setText(address(40) + u"\r\n"_s);
    QCOMPARE(qr.image().cacheKey(), first);
    qr.setText(address(41));
    QVERIFY(qr.image().cacheKey() != first);
}

QTEST_GUILESS_MAIN(TestQRBarcode)
#include "tst_qrbarcode.moc"
