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

std::uint32_t shade(std::uint32_t rgb, float intensity)
{
    const auto channel = [intensity](std::uint32_t value) {
        return static_cast<std::uint32_t>(std::min(255.0F, float(value) * intensity + 0.5F));
    };
    return 0xff000000U | channel((rgb >> 16) & 0xffU) << 16 | channel((rgb >> 8) & 0xffU) << 8 | channel(rgb & 0xffU);
}

} // namespace

CushionPainter::PixelSpan CushionPainter::pixelsOf(float from, float to, int limit)
{
    const int first = std::clamp(static_cast<int>(std::ceil(from - 0.5F)), 0, limit);
    const int end = std::clamp(static_cast<int>(std::ceil(to - 0.5F)), first, limit);
    return {first, end};
}

void CushionPainter::paint(const std::vector<MapTile>& tiles, const TileColour& colourOf, Pixels pixels)
{
    const float lightLength = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
    const float lx = kLightX / lightLength;
    const float ly = kLightY / lightLength;
    const float lz = kLightZ / lightLength;
    for (const MapTile& tile : tiles) {
        if (!tile.painted)
            continue;
        const PixelSpan columns = pixelsOf(tile.rect.x, tile.rect.right(), pixels.width);
        const PixelSpan rows = pixelsOf(tile.rect.y, tile.rect.bottom(), pixels.height);
        if (columns.first == columns.end)
            continue;
        const std::uint32_t colour = colourOf(tile);
        const CushionSurface& s = tile.cushion;
        for (int y = rows.first; y < rows.end; ++y) {
            const float ny = -(2 * s.yy2 * (float(y) + 0.5F) + s.yy1);
            std::uint32_t* line = pixels.data + std::ptrdiff_t(y) * pixels.stride;
            for (int x = columns.first; x < columns.end; ++x) {
                const float nx = -(2 * s.xx2 * (float(x) + 0.5F) + s.xx1);
                const float cosine = (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1.0F);
                line[x] = shade(colour, kAmbient + kDiffuse * std::max(0.0F, cosine));
            }
        }
    }
}
