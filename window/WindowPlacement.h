#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QWidget;

// The window's place when it is first shown, and its minimum size, both in
// outer terms (frame included).
//
// The window system frames a window only once it is on screen: until then
// its frame counts as none, and sizes set for the client area come out
// larger by the frame. So whenever the frame changes, the minimum is set
// again for it; and when the frame first becomes known, the first placement
// is worked out again, so that the outer size restored and the centring are
// exact before anyone can use the window.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    // `minimumOuterSize` takes effect at the first showing.
    WindowPlacement(QWidget* window, QSize minimumOuterSize);

    QSize minimumOuterSize() const { return m_minOuter; }
    void setMinimumOuterSize(QSize size);

    // Once, right before the window is first shown, after the stored
    // placement has been restored into it: the outer size is kept within the
    // work area of the screen nearest to the window's outer rectangle, but
    // not below the minimum, and the window is centred in that work area.
    void placeOnFirstShow();

    // Whether the first placement still waits for the window's frame.
    bool waitingForFrame() const { return m_waitingForFrame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueFrameCheck();
    void checkFrame();
    void applyMinimum();
    void place();
    QSize outerSizeFor(const QMargins& frame) const;

    QWidget* m_window;
    QSize m_minOuter;
    // The frame that the sizes were last set for.
    QMargins m_frame;
    // What the first placement started from: the outer width and height
    // restored (-1 where none was), the client size, the screen.
    QSize m_outerSizeSet;
    QSize m_clientSize;
    QPointer<QScreen> m_screen;
    bool m_waitingForFrame = false;
    bool m_checkQueued = false;
    bool m_watchingNativeWindow = false;
};
