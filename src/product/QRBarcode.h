#pragma once

#include <QImage>
#include <QString>

// The one QR code generator: level H, byte mode, the smallest version that
// holds the text, a quiet zone of four modules and 2 × 2 pixels a module.
// It keeps the last text and its image, so that asking again for the same
// text costs nothing.
class QRBarcode final
{
public:
    // The level-H byte capacity of version 40.
    static constexpr int kMaxLength = 1273;
    static constexpr int kQuietZone = 4;
    static constexpr int kModulePixels = 2;

    // Line ends as a phone shows them, and no blanks at the ends.
    static QString normalised(const QString &text);

    // Generates the image when the normalised text differs from the current one.
    void setText(const QString &text);

    QString text() const { return m_text; }
    // Null for an empty text or one above the capacity; notice() then says why.
    QImage image() const { return m_image; }
    int version() const { return m_version; }
    QString notice() const { return m_notice; }

private:
    void generate();

    QString m_text;
    bool m_generated = false;
    QImage m_image;
    int m_version = 0;
    QString m_notice;
};
