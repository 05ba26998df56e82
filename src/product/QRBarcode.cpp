/*
 * Turns a text into a grayscale QR image through libqrencode and keeps the result. setText
 * normalises the text and skips the work when the text is unchanged; generate first resets the
 * image, version and notice, then either draws the image or sets a notice.
 */
#include "QRBarcode.h"

#include <qrencode.h>

#include <memory>

QString QRBarcode::normalised(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result.trimmed();
}

void QRBarcode::setText(const QString &text)
{
    const QString next = normalised(text);
    // m_generated makes the first call generate even for an empty text, so that its notice gets
    // set.
    if (m_generated && next == m_text)
        return;
    m_text = next;
    generate();
}

void QRBarcode::generate()
{
    m_generated = true;
    m_image = QImage();
    m_version = 0;
    m_notice.clear();
    if (m_text.isEmpty()) {
        m_notice = QStringLiteral("No address for a QR-Code");
        return;
    }
    // The length is counted in characters, which equals bytes here because each character becomes
    // exactly one byte.
    if (m_text.size() > kMaxLength) {
        m_notice = QStringLiteral("The address is too long for a QR-Code");
        return;
    }
    // Byte mode: one byte a character, its low eight bits.
    QByteArray bytes(m_text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < m_text.size(); ++i)
        bytes[i] = char(m_text.at(i).unicode() & 0xFF);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_H),
        &QRcode_free);
    // A null result from the encoder is also reported as too long.
    if (!code) {
        m_notice = QStringLiteral("The address is too long for a QR-Code");
        return;
    }
    const int modules = code->width;
    // For example, a code of 25 modules gives (25 + 2 × 4) × 2 = 66 pixels a side.
    const int side = (modules + 2 * kQuietZone) * kModulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each module says dark or light.
            if ((code->data[y * modules + x] & 1) == 0)
                continue;
            for (int dy = 0; dy < kModulePixels; ++dy) {
                uchar *line = image.scanLine((y + kQuietZone) * kModulePixels + dy);
                for (int dx = 0; dx < kModulePixels; ++dx)
                    line[(x + kQuietZone) * kModulePixels + dx] = 0;
            }
        }
    }
    m_image = image;
    m_version = code->version;
}
