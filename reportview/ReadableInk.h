#pragma once

#include <QColor>

class QPalette;

// Colours fixed for a light page (the report's stylesheet, the window's
// captions) kept readable where the desktop's palette is dark. Under a light
// palette every colour stays exactly as it was fixed; under a dark one a
// fixed background keeps its place in the design (a light stripe becomes a
// band a little lighter than the dark page) and a fixed text colour keeps its
// hue, lightened as far as text needs against what it stands on.
class ReadableInk {
public:
    // The contrast text needs against what it stands on (WCAG 2, level AA).
    static constexpr double kTextContrast = 4.5;

    // Whether the palette's window is dark: the desktop asked for dark.
    static bool isDark(const QPalette& palette);
    // The contrast of two colours, 1 to 21.
    static double contrast(const QColor& a, const QColor& b);
    // `ink` where it has kTextContrast on `ground`; otherwise the colour of
    // the same hue and saturation, lighter (on a dark ground) or darker (on a
    // light one), nearest to it that has.
    static QColor on(const QColor& ink, const QColor& ground);
    // A background fixed for a white page, for `page` instead: its lightness
    // distance from white becomes a distance from the page's lightness.
    static QColor mirroredGround(const QColor& ground, const QColor& page);
};
