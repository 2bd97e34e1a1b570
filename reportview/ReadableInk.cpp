/*
 * Measures contrast and shifts colours through HSL, changing lightness while keeping hue and
 * saturation. An ink that already reads well comes back untouched.
 */
#include "ReadableInk.h"

#include "ColourContrast.h"

#include <QPalette>

#include <algorithm>

bool ReadableInk::isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

double ReadableInk::contrast(const QColor& a, const QColor& b)
{
    // The mask drops the alpha byte, so a half transparent colour is measured as if it were
    // opaque.
    return ColourContrast::ratio(a.rgb() & 0xffffffU, b.rgb() & 0xffffffU);
}

QColor ReadableInk::on(const QColor& ink, const QColor& ground)
{
    if (contrast(ink, ground) >= kTextContrast)
        return ink;
    // Away from the ground: lighter on a dark one, darker on a light one.
    const bool lighten = contrast(Qt::white, ground) >= contrast(Qt::black, ground);
    const QColor hsl = ink.toHsl();
    constexpr int kSteps = 100;
    for (int step = 1; step <= kSteps; ++step) {
        const double from = hsl.lightnessF();
        const double lightness = lighten ? from + (1.0 - from) * step / kSteps : from * (1.0 - double(step) / kSteps);
        // Qt gives a grey the hue -1; it is raised to 0, which does not show because the
        // saturation is 0.
        const QColor candidate = QColor::fromHslF(std::max(0.0f, hsl.hslHueF()), hsl.hslSaturationF(), float(lightness)).toRgb();
        if (contrast(candidate, ground) >= kTextContrast)
            return candidate;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

QColor ReadableInk::mirroredGround(const QColor& ground, const QColor& page)
{
    const QColor hsl = ground.toHsl();
    // A page of lightness 0.2 and a ground of 0.95 give 0.2 + 0.05 = 0.25.
    const double lightness = std::clamp(page.toHsl().lightnessF() + (1.0 - hsl.lightnessF()), 0.0, 1.0);
    return QColor::fromHslF(std::max(0.0f, hsl.hslHueF()), hsl.hslSaturationF(), float(lightness)).toRgb();
}
