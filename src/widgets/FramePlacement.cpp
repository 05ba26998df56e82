#include "FramePlacement.h"

#include "session/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace FramePlacement {

namespace {

// The frame's borders round the client area; none while the window manager has not framed it.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QRect workAreaAt(QPoint point, const QWidget &window)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Until the window manager has framed a window, Qt can take a frame position for the client
// area's: the window then comes up lower and further left by the border, every time.
class PlaceWhenFramed final : public QObject
{
public:
    PlaceWhenFramed(QWidget &window, QPoint topLeft, QSize size)
        : QObject(&window)
        , m_window(&window)
        , m_topLeft(topLeft)
        , m_size(size)
    {
        setObjectName(name());
        window.installEventFilter(this);
    }

    static QString name() { return QStringLiteral("PlaceWhenFramed"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)
            && !frameMargins(*m_window).isNull()) {
            m_window->removeEventFilter(this);
            deleteLater();
            place(*m_window, m_topLeft, m_size);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_topLeft;
    QSize m_size;
};

} // namespace

void place(QWidget &window, QPoint topLeft, QSize size)
{
    const QMargins margins = frameMargins(window);
    const QRect area = workAreaAt(topLeft, window);
    // No QRect from the stored corner as it stands: one near the end of the int range would overflow.
    QSize frameSize = size.grownBy(margins);
    QPoint corner = topLeft;
    if (area.isValid()) {
        const QRect fitted = WindowPlacement::fitOntoWorkArea(topLeft, frameSize, area);
        corner = fitted.topLeft();
        frameSize = fitted.size();
    }
    window.resize(frameSize.shrunkBy(margins));
    // With the frame known, or before the window is made, move() places the frame; a made
    // window whose frame is not known yet asks the window manager to place the frame.
    QWindow *handle = window.windowHandle();
    if (margins.isNull() && window.testAttribute(Qt::WA_WState_Created) && handle)
        handle->setFramePosition(corner);
    else
        window.move(corner);
    if (margins.isNull() && window.isWindow() && !window.findChild<QObject *>(PlaceWhenFramed::name(), Qt::FindDirectChildrenOnly))
        new PlaceWhenFramed(window, topLeft, size);
}

QSize fittingSize(const QWidget &window, QSize size)
{
    const QMargins margins = frameMargins(window);
    const QRect area = workAreaAt(window.frameGeometry().center(), window);
    if (!area.isValid())
        return size;
    return size.grownBy(margins).boundedTo(area.size()).shrunkBy(margins);
}

} // namespace FramePlacement
