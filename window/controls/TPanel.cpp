/*
 * Draws the bevel as four lines in two palette colours, which swap places when the panel is
 * lowered.
 */
#include "TPanel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void TPanel::setLowered(bool lowered)
{
    m_lowered = lowered;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor topLeft = m_lowered ? dark : light;
    const QColor bottomRight = m_lowered ? light : dark;
    // Lines include their end points: a panel 100 wide has its right edge at x = 99.
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    painter.setPen(bottomRight);
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
}
