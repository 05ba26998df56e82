/*
 * Keeps one Look per browser index and builds its icon: the desktop theme's icon by name, or else
 * a painted circular badge with the look's letters as the fallback. Indexes outside the table fall
 * back to entry 0.
 */
#include "BrowserIcons.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

struct Look
{
    const char16_t *name;
    const char16_t *themeIcon;
    const char16_t *letters;
    QRgb colour;
};

// Entries are in index order; the array size is tied to kCount, so both must change together.
constexpr std::array<Look, BrowserIcons::kCount> kLooks{{
    {u"Browser", u"web-browser", u"W", 0x0091DC},
    {u"Firefox", u"firefox", u"F", 0xE66000},
    {u"Chrome", u"google-chrome", u"C", 0x34A853},
    {u"Internet Explorer", u"internet-explorer", u"IE", 0x1EBBEE},
    {u"Edge", u"microsoft-edge", u"E", 0x0078D7},
}};

QIcon badge(const Look &look)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(look.colour));
    // The circle is inset by one pixel inside the 32 by 32 pixmap.
    painter.drawEllipse(1, 1, 30, 30);
    QFont font = painter.font();
    font.setBold(true);
    // A second letter switches to the smaller font: "IE" is drawn at 13 pixels, "W" at 17.
    font.setPixelSize(look.letters[1] ? 13 : 17);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf16(look.letters));
    return QIcon(pixmap);
}

const Look &lookOf(int browser)
{
    // For example, -1 or 5 both give entry 0.
    return kLooks[size_t(browser >= 0 && browser < BrowserIcons::kCount ? browser : 0)];
}

} // namespace

namespace BrowserIcons {

QIcon icon(int browser)
{
    const Look &look = lookOf(browser);
    return QIcon::fromTheme(QString::fromUtf16(look.themeIcon), badge(look));
}

QString name(int browser)
{
    return QString::fromUtf16(lookOf(browser).name);
}

} // namespace BrowserIcons
