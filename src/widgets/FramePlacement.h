#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Top-level windows are placed by their frame, the window as the user sees it with the
// window manager's border: a stored left and top are the frame's corner, as QWidget::pos()
// gives it back at a close, and a stored size is the client area's, as QWidget::size() does.
namespace FramePlacement {

// Puts the frame's top-left corner at `topLeft` and gives the client area `size`, moved and,
// where larger, shrunk fully onto the work area of the screen there. When the window
// manager has not framed the window yet, it is placed again once the frame is known.
void place(QWidget &window, QPoint topLeft, QSize size);

// `size` for the client area of `window`, shrunk so that the frame fits the work area of
// the window's screen; where the window goes is left to the caller.
QSize fittingSize(const QWidget &window, QSize size);

} // namespace FramePlacement
