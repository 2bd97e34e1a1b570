/*
 * Turns packed colours into luminances and divides the lighter by the darker, so the order of the
 * arguments does not matter.
 */
#include "ColourContrast.h"

#include <algorithm>
#include <cmath>

double ColourContrast::linear(std::uint32_t channel)
{
    // The mask drops the higher channels that the callers' shifts leave in.
    const double c = double(channel & 0xffU) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ColourContrast::relativeLuminance(std::uint32_t rgb)
{
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double ColourContrast::ratio(std::uint32_t a, std::uint32_t b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
