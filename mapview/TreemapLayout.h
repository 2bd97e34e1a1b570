#pragma once

#include "TreemapTree.h"

#include <cstdint>
#include <vector>

// A rectangle of the map, in pixels, with fractional edges.
struct MapRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool contains(float px, float py) const { return px >= x && px < right() && py >= y && py < bottom(); }
};

// The shape of a cushion over a tile (van Wijk and van de Wetering): the
// height is xx2·x² + xx1·x + yy2·y² + yy1·y, one parabolic ridge per level
// of nesting in each direction, so that nested tiles read as bumps on their
// parents' bumps.
struct CushionSurface {
    float xx2 = 0;
    float xx1 = 0;
    float yy2 = 0;
    float yy1 = 0;

    // Adds a ridge of height `h` over [x1, x2] (horizontal) and [y1, y2].
    void addRidges(const MapRect& rect, float h);
};

// One tile of the map.
struct MapTile {
    enum class Kind : std::uint8_t {
        Node,     // a node's whole weight; its children lie on it
        OwnPart,  // the node's own weight beside its children (a folder's own files)
        Rest,     // what is left of a node where its children are too small to show
    };
    MapRect rect;
    CushionSurface cushion;
    std::uint32_t node = TreemapTree::kNone;
    std::uint16_t depth = 0; // 0 for the tile of the laid-out root
    Kind kind = Kind::Node;
    bool painted = false; // covers pixels of its own: no tile lies on it
};

// Squarified treemap (Bruls, Huizing and van Wijk): each node's rectangle is
// split among its children, heaviest first, in rows along the shorter side,
// each row taking children while that keeps its tiles closer to squares.
// Children that would come out thinner than `minTile` pixels are not laid
// out: their area stays with their parent's tile as its rest.
class TreemapLayout {
public:
    struct Options {
        float minTile = 3;
        float cushionHeight = 0.5F; // ridge height of the top level
        float cushionFalloff = 0.75F; // each level's ridges this much lower
    };

    // Lays out `tree` from `top` (the root, or the node zoomed into) over
    // `area`. Tiles come parents first, so painting them in order covers a
    // parent with its children.
    static std::vector<MapTile> layout(const TreemapTree& tree, std::uint32_t top, const MapRect& area,
                                       const Options& options);
    static std::vector<MapTile> layout(const TreemapTree& tree, std::uint32_t top, const MapRect& area)
    {
        return layout(tree, top, area, Options{});
    }

    // The innermost tile at (x, y), or -1 where no tile is.
    static int tileAt(const std::vector<MapTile>& tiles, float x, float y);
};
