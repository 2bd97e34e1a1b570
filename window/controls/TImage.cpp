#include "TImage.h"

#include <QMouseEvent>
#include <QPainter>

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

void TImage::fitBox()
{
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
    return QRect(QPoint(0, 0), size.scaled(this->size(), Qt::KeepAspectRatio));
}

void TImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), m_picture);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressTime = event->timestamp();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        m_lastClickTime = m_pressTime;
        emit clicked();
    }
}
