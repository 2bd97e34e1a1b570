#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// A top-level window's outer rectangle: its client area with the window
// system's frame around it. The window system adds the frame, and tells its
// widths, only once it has framed the window on screen; until then the frame
// counts as none.
//
// Every value set here is first brought within ±QWIDGETSIZE_MAX (sizes
// within 0 and QWIDGETSIZE_MAX): no screen lies or reaches that far, and
// sums and differences of such values stay far inside the int range, in
// this code and in Qt's.
namespace OuterGeometry {

// The frame's widths around the client area, as the window system reports
// them; none before the window is framed.
QMargins frameOf(const QWidget* window);

// The outer rectangle in screen coordinates; for a minimised window its
// normal (restored) one.
QRect of(const QWidget* window);

// Places the outer rectangle. The size goes to the client area less the
// frame; before the window has a frame the position is taken as the frame's,
// which the window system then keeps when it frames the window.
void set(QWidget* window, qint64 left, qint64 top, qint64 width, qint64 height);

// Each edge or extent on its own, the others kept.
void setLeft(QWidget* window, qint64 left);
void setTop(QWidget* window, qint64 top);
void setWidth(QWidget* window, qint64 width);
void setHeight(QWidget* window, qint64 height);

// The outer width and height set before the window had a native window, -1
// for each not set since: what the client area holds then is meant to be the
// outer size, so the frame comes out of it once it is known. Any other size
// is the client area's own.
QSize sizeSetBeforeFrame(const QWidget* window);

// `value` brought within ±QWIDGETSIZE_MAX, or within 0 and QWIDGETSIZE_MAX.
int boundedPosition(qint64 value);
int boundedExtent(qint64 value);

} // namespace OuterGeometry
