/*
 * Derives a text scale from the primary screen, never below 1, and applies it to stored pixel
 * measures. It is worked out anew at each call.
 */
#include "TextScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

double TextScale::factor()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    return std::max(1.0, screen->logicalDotsPerInchY() / kDesignDpi);
}

int TextScale::scaled(int pixels)
{
    return int(std::lround(pixels * factor()));
}

QRect TextScale::scaled(const QRect& rect)
{
    // Edges scaled, not sizes: neighbours that touched still touch.
    const int left = scaled(rect.left());
    const int top = scaled(rect.top());
    // At 1.5, left 10 and width 5 end at lround(22.5) = 23, just where a neighbour starting at 15
    // begins.
    return QRect(QPoint(left, top), QPoint(scaled(rect.left() + rect.width()) - 1, scaled(rect.top() + rect.height()) - 1));
}
