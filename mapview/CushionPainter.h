#pragma once

#include "TreemapLayout.h"

#include <cstdint>
#include <functional>

// Paints the tiles of a layout as shaded cushions into 32-bit pixels
// (0xffRRGGBB, as QImage::Format_RGB32 keeps them): each pixel is its tile's
// colour times the light that falls on the cushion surface there, so that
// every tile shows as a bump and nesting shows as bumps on bumps.
class CushionPainter {
public:
    // The pixels to paint: `width` × `height`, `stride` pixels a line.
    struct Pixels {
        std::uint32_t* data = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };

    // The colour of a painted tile, 0xRRGGBB.
    using TileColour = std::function<std::uint32_t(const MapTile&)>;

    // `framed`: each tile leaves its top line and left column of pixels as
    // they were (the caller fills them with the colour of the lines between
    // tiles), so that every tile is parted from its neighbours.
    static void paint(const std::vector<MapTile>& tiles, const TileColour& colourOf, Pixels pixels,
                      bool framed = false);

    // The pixels a rectangle covers: those whose centres lie in it, so that
    // tiles that share an edge share no pixel and leave none out.
    struct PixelSpan {
        int first = 0;
        int end = 0; // one past the last
    };
    static PixelSpan pixelsOf(float from, float to, int limit);
};
