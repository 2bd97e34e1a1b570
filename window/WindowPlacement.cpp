#include "WindowPlacement.h"

#include "OuterGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The screen that holds the centre of `outer`, else the one whose centre is
// nearest to it.
QScreen* nearestScreen(const QRect& outer)
{
    const qint64 x = outer.left() + qint64(outer.width()) / 2;
    const qint64 y = outer.top() + qint64(outer.height()) / 2;
    QScreen* nearest = nullptr;
    qint64 best = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom())
            return screen;
        const qint64 dx = area.left() + qint64(area.width()) / 2 - x;
        const qint64 dy = area.top() + qint64(area.height()) / 2 - y;
        const qint64 distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window, QSize minimumOuterSize)
    : QObject(window), m_window(window), m_minOuter(minimumOuterSize)
{
    m_window->installEventFilter(this);
}

void WindowPlacement::setMinimumOuterSize(QSize size)
{
    m_minOuter = size;
    applyMinimum();
}

void WindowPlacement::applyMinimum()
{
    const QMargins frame = OuterGeometry::frameOf(m_window);
    m_window->setMinimumSize(
        OuterGeometry::boundedExtent(qint64(m_minOuter.width()) - frame.left() - frame.right()),
        OuterGeometry::boundedExtent(qint64(m_minOuter.height()) - frame.top() - frame.bottom()));
}

void WindowPlacement::placeOnFirstShow()
{
    const QRect outer = OuterGeometry::of(m_window);
    m_screen = nearestScreen(outer);
    m_outerSizeSet = OuterGeometry::sizeSetBeforeFrame(m_window);
    m_clientSize = m_window->size();
    m_frame = OuterGeometry::frameOf(m_window);
    m_waitingForFrame = true;
    applyMinimum();
    place();
}

QSize WindowPlacement::outerSizeFor(const QMargins& frame) const
{
    // A size restored as outer keeps its value; the client size of the
    // design gets the frame around it.
    const int width = m_outerSizeSet.width() >= 0
                          ? m_outerSizeSet.width()
                          : OuterGeometry::boundedExtent(qint64(m_clientSize.width()) + frame.left() + frame.right());
    const int height = m_outerSizeSet.height() >= 0
                           ? m_outerSizeSet.height()
                           : OuterGeometry::boundedExtent(qint64(m_clientSize.height()) + frame.top() + frame.bottom());
    return QSize(width, height);
}

void WindowPlacement::place()
{
    // A maximised or full-screen window is sized by the window system.
    if (!m_screen || m_window->isMaximized() || m_window->isFullScreen())
        return;
    const QRect area = m_screen->availableGeometry();
    const QSize size = outerSizeFor(m_frame).boundedTo(area.size()).expandedTo(m_minOuter);
    const qint64 left = area.left() + std::max<qint64>(0, (qint64(area.width()) - size.width()) / 2);
    const qint64 top = area.top() + std::max<qint64>(0, (qint64(area.height()) - size.height()) / 2);
    OuterGeometry::set(m_window, left, top, size.width(), size.height());
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists from here on; its exposure says when the
        // window system has taken it on.
        if (watched == m_window && !m_watchingNativeWindow && m_window->windowHandle()) {
            m_window->windowHandle()->installEventFilter(this);
            m_watchingNativeWindow = true;
        }
        queueFrameCheck();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
    case QEvent::WindowStateChange:
        queueFrameCheck();
        break;
    default:
        break;
    }
    return false;
}

void WindowPlacement::queueFrameCheck()
{
    // After the event has been handled, when Qt has taken in the new geometry.
    if (std::exchange(m_checkQueued, true))
        return;
    QMetaObject::invokeMethod(this, &WindowPlacement::checkFrame, Qt::QueuedConnection);
}

void WindowPlacement::checkFrame()
{
    m_checkQueued = false;
    const QMargins frame = OuterGeometry::frameOf(m_window);
    if (frame != m_frame) {
        m_frame = frame;
        applyMinimum();
        if (m_waitingForFrame)
            place();
    }
    // The window system frames a window before it shows it.
    const QWindow* handle = m_window->windowHandle();
    if (m_waitingForFrame && handle && handle->isExposed())
        m_waitingForFrame = false;
}
