#include "OuterGeometry.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace OuterGeometry {

int boundedPosition(qint64 value)
{
    return int(std::clamp<qint64>(value, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

int boundedExtent(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, QWIDGETSIZE_MAX));
}

QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->handle())
        return {};
    // Qt's own cache of the frame, kept on the widget, lags behind the
    // window system until the next move or resize; the platform's does not.
    return handle->frameMargins();
}

QRect of(const QWidget* window)
{
    const QRect client = window->isMinimized() ? window->normalGeometry() : window->geometry();
    return client.marginsAdded(frameOf(window));
}

namespace {

constexpr const char* kSizeSetBeforeFrame = "_outerSizeSetBeforeFrame";

// `width` and `height` are given only where `given` says so; the others are
// the window's current ones.
void apply(QWidget* window, qint64 left, qint64 top, qint64 width, qint64 height, Qt::Orientations given)
{
    const QMargins frame = frameOf(window);
    const int x = boundedPosition(left);
    const int y = boundedPosition(top);
    const int outerWidth = boundedExtent(width);
    const int outerHeight = boundedExtent(height);
    const int clientWidth = boundedExtent(qint64(outerWidth) - frame.left() - frame.right());
    const int clientHeight = boundedExtent(qint64(outerHeight) - frame.top() - frame.bottom());
    if (window->testAttribute(Qt::WA_WState_Created)) {
        // The client area's own rectangle: exact whatever Qt last learnt of
        // the frame.
        window->setGeometry(boundedPosition(qint64(x) + frame.left()), boundedPosition(qint64(y) + frame.top()),
                            clientWidth, clientHeight);
        return;
    }
    // Before the native window exists Qt takes a position as the frame's and
    // asks the window system to keep the frame there; the frame is not known.
    window->resize(clientWidth, clientHeight);
    window->move(x, y);
    QSize setBefore = sizeSetBeforeFrame(window);
    if (given & Qt::Horizontal)
        setBefore.setWidth(window->width());
    if (given & Qt::Vertical)
        setBefore.setHeight(window->height());
    window->setProperty(kSizeSetBeforeFrame, setBefore);
}

} // namespace

QSize sizeSetBeforeFrame(const QWidget* window)
{
    const QVariant size = window->property(kSizeSetBeforeFrame);
    return size.isValid() ? size.toSize() : QSize(-1, -1);
}

void set(QWidget* window, qint64 left, qint64 top, qint64 width, qint64 height)
{
    apply(window, left, top, width, height, Qt::Horizontal | Qt::Vertical);
}

void setLeft(QWidget* window, qint64 left)
{
    const QRect outer = of(window);
    apply(window, left, outer.top(), outer.width(), outer.height(), {});
}

void setTop(QWidget* window, qint64 top)
{
    const QRect outer = of(window);
    apply(window, outer.left(), top, outer.width(), outer.height(), {});
}

void setWidth(QWidget* window, qint64 width)
{
    const QRect outer = of(window);
    apply(window, outer.left(), outer.top(), width, outer.height(), Qt::Horizontal);
}

void setHeight(QWidget* window, qint64 height)
{
    const QRect outer = of(window);
    apply(window, outer.left(), outer.top(), outer.width(), height, Qt::Vertical);
}

} // namespace OuterGeometry
