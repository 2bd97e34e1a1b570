#include "CushionPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Light from the upper left, mostly from the front; a share of it falls on
// every surface alike so that slopes facing away never go black.
constexpr float kLightX = -1.0F;
constexpr float kLightY = -1.0F;
constexpr float kLightZ = 10.0F;
constexpr float kAmbient = 0.25F;
constexpr float kDiffuse = 0.75F;

// The light is kept as a whole number of 1/256ths, so that shading a
// channel is one multiplication and a shift: 256 (all of it) leaves 255 as
// 255, and nothing ever overflows a channel.
constexpr float kScale = 256.0F;

} // namespace

CushionPainter::PixelSpan CushionPainter::pixelsOf(float from, float to, int limit)
{
    const int first = std::clamp(static_cast<int>(std::ceil(from - 0.5F)), 0, limit);
    const int end = std::clamp(static_cast<int>(std::ceil(to - 0.5F)), first, limit);
    return {first, end};
}

void CushionPainter::paint(const std::vector<MapTile>& tiles, const TileColour& colourOf, Pixels pixels,
                           bool framed)
{
    const float lightLength = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    const float lx = kLightX / lightLength;
    const float ly = kLightY / lightLength;
    const float lz = kLightZ / lightLength;
    // Framed, a tile leaves its top line and left column as they are.
    const int skip = framed ? 1 : 0;
    for (const MapTile& tile : tiles) {
        if (!tile.painted)
            continue;
        PixelSpan columns = pixelsOf(tile.rect.x, tile.rect.right(), pixels.width);
        PixelSpan rows = pixelsOf(tile.rect.y, tile.rect.bottom(), pixels.height);
        columns.first = std::min(columns.first + skip, columns.end);
        rows.first = std::min(rows.first + skip, rows.end);
        if (columns.first == columns.end || rows.first == rows.end)
            continue;
        const std::uint32_t colour = colourOf(tile);
        const std::uint32_t red = (colour >> 16) & 0xffU;
        const std::uint32_t green = (colour >> 8) & 0xffU;
        const std::uint32_t blue = colour & 0xffU;
        const CushionSurface& s = tile.cushion;
        // The surface's slope across is a straight line in x: -(2·xx2·x + xx1).
        const float nx0 = -(2 * s.xx2 * (float(columns.first) + 0.5F) + s.xx1);
        const float nxStep = -2 * s.xx2;
        const int width = columns.end - columns.first;
        for (int y = rows.first; y < rows.end; ++y) {
            const float ny = -(2 * s.yy2 * (float(y) + 0.5F) + s.yy1);
            const float lightAlongY = ny * ly + lz;
            const float lengthAlongY = ny * ny + 1.0F;
            std::uint32_t* line = pixels.data + std::ptrdiff_t(y) * pixels.stride + columns.first;
            // No branches and no calls inside: the compiler runs it several
            // pixels at a time.
            for (int i = 0; i < width; ++i) {
                const float nx = nx0 + nxStep * float(i);
                const float cosine = (nx * lx + lightAlongY) / std::sqrt(nx * nx + lengthAlongY);
                // Slopes facing away get the ambient light alone; the
                // floor is taken on the whole number, where it costs no branch.
                const std::int32_t light = std::max(static_cast<std::int32_t>(kScale * (kAmbient + kDiffuse * cosine)),
                                                    static_cast<std::int32_t>(kScale * kAmbient));
                line[i] = 0xff000000U | ((red * std::uint32_t(light)) >> 8) << 16
                    | ((green * std::uint32_t(light)) >> 8) << 8 | ((blue * std::uint32_t(light)) >> 8);
            }
        }
    }
}
