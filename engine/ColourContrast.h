#pragma once

#include <cstdint>

// The contrast between two colours as WCAG 2 measures it: the ratio of their
// relative luminances (sRGB made linear, 0.2126 R + 0.7152 G + 0.0722 B),
// each plus 0.05; 1 for the same luminance, 21 for black on white.
class ColourContrast {
public:
    // `rgb` is 0xRRGGBB.
    static double relativeLuminance(std::uint32_t rgb);
    static double ratio(std::uint32_t a, std::uint32_t b);
    // The sRGB channel value (0 to 255) made linear (0 to 1).
    static double linear(std::uint32_t channel);
};
