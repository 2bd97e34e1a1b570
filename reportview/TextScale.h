#pragma once

#include <QRect>

// How much larger than the window's stored design the desktop asks text to
// be: the screen's logical (font) DPI over 96, as a desktop's text scaling or
// QT_FONT_DPI sets it. The window's pixel fonts and its stored places grow by
// it together, so that larger text neither clips nor overlaps. 1 at 96 DPI
// and below (and where the window system already scales whole windows, as Qt
// then gives 96), so that the stored look stays exactly as it is.
class TextScale {
public:
    static constexpr double kDesignDpi = 96.0;

    static double factor();
    // A stored measure in pixels at the desktop's scale.
    static int scaled(int pixels);
    static QRect scaled(const QRect& rect);
};
