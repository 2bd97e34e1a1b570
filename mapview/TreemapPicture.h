#pragma once

#include "TreemapLayout.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

class QFont;
class ReportTreemap;

// The map of a run as a picture: the layout of its tree over an image of a
// given size and the cushions painted into it, kept until the next render.
// The window's map and treeweigh-report --map draw it alike.
class TreemapPicture {
public:
    // Lays out `map` from node `top` (the root, or the folder zoomed into)
    // over `size` and paints the tiles.
    void render(const ReportTreemap& map, std::uint32_t top, QSize size);

    // The picture; its pixels are this object's, valid until the next render
    // (copy the image to keep it longer).
    const QImage& image() const { return m_image; }
    const std::vector<MapTile>& tiles() const { return m_tiles; }
    // The tiles' bytes (the image not counted).
    std::size_t bytesHeld() const { return m_tiles.capacity() * sizeof(MapTile); }
    // The pixels' bytes.
    std::size_t pixelBytes() const { return m_pixels.capacity() * sizeof(std::uint32_t); }

    // Writes the name of every painted tile where it fits whole into the
    // picture, in `font`, in black or white, whichever its colour shows better.
    void drawNames(const ReportTreemap& map, const QFont& font);

private:
    std::vector<std::uint32_t> m_pixels;
    QImage m_image; // over m_pixels
    std::vector<MapTile> m_tiles;
};
