/*
 * Lets the user drag a bar to set the width of the pane on its left. A left press stores where the
 * bar was grabbed and lays a line over it, moves shift only that line, and the release resizes the
 * pane and lays the parent out again. The three handlers share m_grabOffset, where -1 means that
 * no drag is running. Move and release both ask paneWidthFor(), so the line shows where the pane
 * will end.
 */
#include "TSplitter.h"

#include "AnchorLayout.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TSplitter::TSplitter(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

QWidget* TSplitter::leftPane() const
{
    if (!parentWidget())
        return nullptr;
    QWidget* pane = nullptr;
    for (QObject* object : parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(object);
        // The rightmost left-docked sibling that starts no further right than the bar wins. A pane
        // closed to width 0 starts at the bar's own x, hence <= and not <.
        if (sibling && sibling != this && AnchorLayout::alignOf(sibling) == QLatin1String("alLeft")
            && sibling->x() <= x() && (!pane || sibling->x() > pane->x()))
            pane = sibling;
    }
    return pane;
}

int TSplitter::paneWidthFor(int barX) const
{
    QWidget* pane = leftPane();
    if (!pane || !parentWidget())
        return 0;
    // The space both panes share: from the pane's left edge to the parent's right edge.
    const int maxWidth = parentWidget()->width() - pane->x() - width() - kMinSize;
    // With a parent 400 wide, a pane at x = 0 and a bar 4 wide, the limit is 366: a drag to 380
    // gives 366, one to 30 gives 0.
    int newWidth = std::min(barX - pane->x(), maxWidth);
    if (newWidth <= kMinSize)
        newWidth = 0;
    return std::max(newWidth, 0);
}

void TSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_grabOffset = event->position().toPoint().x();
    // The new edge shows as a pattern line while dragging.
    if (!m_dragLine) {
        // Created on the first drag and reused; its parent owns it.
        m_dragLine = new QWidget(parentWidget());
        m_dragLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dragLine->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:4, spread:repeat, "
                                                 "stop:0 #404040, stop:0.5 #404040, stop:0.51 transparent, stop:1 transparent);"));
    }
    m_dragLine->setGeometry(geometry());
    m_dragLine->raise();
    m_dragLine->show();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grabOffset < 0)
        return;
    const int barX = mapToParent(event->position().toPoint()).x() - m_grabOffset;
    QWidget* pane = leftPane();
    const int left = (pane ? pane->x() : 0) + paneWidthFor(barX);
    m_dragLine->move(left, y());
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grabOffset < 0)
        return;
    const int barX = mapToParent(event->position().toPoint()).x() - m_grabOffset;
    m_grabOffset = -1;
    m_dragLine->hide();
    if (QWidget* pane = leftPane()) {
        // Must come before relayout(), which takes a left-docked pane's width from the widget
        // itself.
        pane->resize(paneWidthFor(barX), pane->height());
        AnchorLayout::relayout(parentWidget());
    }
}
