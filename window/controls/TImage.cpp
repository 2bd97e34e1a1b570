/*
 * Draws a pixmap and turns a left press and release inside the widget into clicked(). Both setters
 * that change the drawing call fitBox(), which resizes the widget only while stretching is off,
 * and paintEvent() draws in the rectangle from pictureRect(). A press stores its button and
 * timestamp for the release, which decides whether it was a click.
 */
#include "TImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    fitBox();
    update();
}

void TImage::setStretch(bool stretch)
{
    m_stretch = stretch;
    fitBox();
    update();
}

void TImage::setCommand(bool command)
{
    m_command = command;
    setFocusPolicy(command ? Qt::TabFocus : Qt::NoFocus);
}

void TImage::press()
{
    emit clicked();
}

void TImage::fitBox()
{
    // Sizes are in logical pixels: a picture 200 pixels wide with a pixel ratio of 2 gives a box
    // 100 wide. A null picture leaves the box as it is.
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

QRect TImage::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    const QSize size = m_picture.deviceIndependentSize().toSize();
    if (!m_stretch)
        return QRect(QPoint(0, 0), size);
    // A 200x100 picture in a 100x100 box is drawn at 100x50; smaller pictures are enlarged.
    return QRect(QPoint(0, 0), size.scaled(this->size(), Qt::KeepAspectRatio));
}

void TImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), m_picture);
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        // Shown whatever moved the focus here: only the keyboard can.
        frame.state |= QStyle::State_KeyboardFocusChange;
        frame.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}

void TImage::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter arrives with KeypadModifier, so that one is let through; Ctrl+Space goes
    // on to QWidget.
    const bool pressKey = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (m_command && pressKey &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        press();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TImage::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TImage::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is down clears the flag and so cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    m_pressTime = event->timestamp();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        // Set before the signal, so that a slot calling lastClickTime() gets this click's time.
        m_lastClickTime = m_pressTime;
        emit clicked();
    }
}
