/*
 * Turns a weighted tree into a flat list of tiles, each with a rectangle and a cushion, and finds
 * the tile under a point. One Builder serves one call: run() seeds the root tile and works through
 * a stack of tile indices, and splitAmongChildren() appends the children of the tile it is given.
 * The tree must have been through finish() first, since the rows rely on children coming heaviest
 * first. A parent is appended before its children, and tileAt() depends on that order.
 */
#include "TreemapLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Multiplied out, the parabola also has a constant term, which is dropped; the slopes do not need
// it. With x 10, width 20 and h 0.5, xx2 changes by -0.1 and xx1 by +4, so this ridge's slope,
// -0.2x + 4, is 0 at x = 20, the middle.
void CushionSurface::addRidges(const MapRect& rect, float h)
{
    // A parabola of height h that is 0 at both edges: 4h/(x2-x1) · (x-x1)(x2-x).
    if (rect.width > 0) {
        xx2 -= 4 * h / rect.width;
        xx1 += 4 * h * (rect.x + rect.right()) / rect.width;
    }
    if (rect.height > 0) {
        yy2 -= 4 * h / rect.height;
        yy1 += 4 * h * (rect.y + rect.bottom()) / rect.height;
    }
}

namespace {

// A child to be laid out: a child node, or the node's own part.
struct Entry {
    double weight = 0;
    std::uint32_t node = TreemapTree::kNone;
    bool ownPart = false;
};

// Doubles, so that cutting strip after strip off the same area does not pile up float rounding.
struct Area {
    double x, y, width, height;
};

MapRect toMapRect(const Area& area)
{
    return MapRect{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
                   static_cast<float>(area.height)};
}

class Builder {
public:
    Builder(const TreemapTree& tree, const TreemapLayout::Options& options)
        : m_tree(tree)
        , m_options(options)
    {
    }

    std::vector<MapTile> run(std::uint32_t top, const MapRect& area)
    {
        // The negated comparison turns a NaN weight away too; splitAmongChildren() divides by this
        // weight.
        if (m_tree.empty() || area.width <= 0 || area.height <= 0 || !(m_tree.node(top).whole > 0))
            return {};
        MapTile root;
        root.rect = area;
        root.node = top;
        root.cushion.addRidges(area, m_options.cushionHeight);
        m_tiles.push_back(root);
        // Indices rather than pointers, because m_tiles may move its elements as it grows.
        std::vector<std::uint32_t> pending{0};
        while (!pending.empty()) {
            const std::uint32_t tile = pending.back();
            pending.pop_back();
            const auto firstChild = static_cast<std::uint32_t>(m_tiles.size());
            splitAmongChildren(tile);
            // Pushed last to first, so that the first child is taken next. Leaves and own parts
            // are already painted and have nothing to split.
            for (auto i = static_cast<std::uint32_t>(m_tiles.size()); i-- > firstChild;) {
                if (m_tiles[i].kind == MapTile::Kind::Node && !m_tiles[i].painted)
                    pending.push_back(i);
            }
        }
        return std::move(m_tiles);
    }

private:
    // Merges the node's own weight into the children's falling order, ahead of the first child no
    // heavier than it: own 5 beside children 8, 5, 2 gives 8, own 5, 5, 2. Weightless children are
    // dropped, which keeps zero areas out of the ratios.
    void gatherEntries(std::uint32_t nodeIndex)
    {
        m_entries.clear();
        const TreemapTree::Node& node = m_tree.node(nodeIndex);
        bool ownPlaced = !(node.own > 0);
        for (const std::uint32_t child : m_tree.children(nodeIndex)) {
            const double weight = m_tree.node(child).whole;
            if (!ownPlaced && node.own >= weight) {
                m_entries.push_back(Entry{node.own, nodeIndex, true});
                ownPlaced = true;
            }
            if (weight > 0)
                m_entries.push_back(Entry{weight, child, false});
        }
        if (!ownPlaced)
            m_entries.push_back(Entry{node.own, nodeIndex, true});
    }

    // Splits tile `parent`'s rectangle among its node's children and own
    // part, in squarified rows; what is too small to show stays the parent's.
    void splitAmongChildren(std::uint32_t parent)
    {
        const std::uint32_t nodeIndex = m_tiles[parent].node;
        const TreemapTree::Node& node = m_tree.node(nodeIndex);
        // Only the root tile gets here as a leaf: addTile() marks other leaves painted, so run()
        // does not push them.
        if (node.childCount == 0) {
            m_tiles[parent].painted = true; // a leaf: nothing lies on it
            return;
        }
        gatherEntries(nodeIndex);
        const MapRect rect = m_tiles[parent].rect;
        Area rest{rect.x, rect.y, rect.width, rect.height};
        const double scale = (rest.width * rest.height) / node.whole;
        const double minTile = m_options.minTile;
        const auto depth = static_cast<std::uint16_t>(m_tiles[parent].depth + 1);
        const float ridge = m_options.cushionHeight * std::pow(m_options.cushionFalloff, float(depth));

        std::size_t i = 0;
        while (i < m_entries.size()) {
            const bool wide = rest.width >= rest.height;
            const double side = wide ? rest.height : rest.width;
            if (side < minTile)
                break;
            // The row: children while they make its worst aspect ratio better.
            const double largest = m_entries[i].weight * scale;
            double rowArea = 0;
            double worst = std::numeric_limits<double>::infinity();
            std::size_t end = i;
            while (end < m_entries.size()) {
                const double area = m_entries[end].weight * scale;
                const double sum = rowArea + area;
                if (end > i && area / (sum / side) < minTile)
                    break; // it would be thinner than a tile may be
                // As weights fall, the worst tile is either the row's first or its newest. Side 40
                // with areas 600, 600, 400 gives 2.67, then 1.5, then 4, so the row closes with
                // two tiles, each 30 thick and 20 long.
                const double ratio = std::max(side * side * largest / (sum * sum), sum * sum / (side * side * area));
                if (end > i && ratio > worst)
                    break;
                worst = ratio;
                rowArea = sum;
                ++end;
            }
            const double thickness = rowArea / side;
            if (thickness < minTile)
                break;
            double along = wide ? rest.y : rest.x;
            for (std::size_t k = i; k < end; ++k) {
                // The last tile takes what is left of the side, so that rounding opens no gap at
                // the row's end.
                const double length = k + 1 == end ? (wide ? rest.y + rest.height : rest.x + rest.width) - along
                                                   : m_entries[k].weight * scale / thickness;
                const Area area = wide ? Area{rest.x, along, thickness, length} : Area{along, rest.y, length, thickness};
                addTile(parent, m_entries[k], toMapRect(area), depth, ridge);
                along += length;
            }
            if (wide) {
                rest.x += thickness;
                rest.width -= thickness;
            } else {
                rest.y += thickness;
                rest.height -= thickness;
            }
            i = end;
        }
        // When the loop stopped early, the entries from i on have no tile. The area left for them
        // becomes one tile with the parent's cushion and depth, without a ridge of its own.
        const bool restLeft = i < m_entries.size() && rest.width > 0 && rest.height > 0;
        if (restLeft) {
            MapTile tile;
            tile.rect = toMapRect(rest);
            tile.cushion = m_tiles[parent].cushion;
            tile.node = nodeIndex;
            tile.depth = m_tiles[parent].depth;
            tile.kind = MapTile::Kind::Rest;
            tile.painted = true;
            m_tiles.push_back(tile);
        }
    }

    void addTile(std::uint32_t parent, const Entry& entry, const MapRect& rect, std::uint16_t depth, float ridge)
    {
        MapTile tile;
        tile.rect = rect;
        tile.cushion = m_tiles[parent].cushion;
        tile.cushion.addRidges(rect, ridge);
        tile.node = entry.node;
        tile.depth = depth;
        tile.kind = entry.ownPart ? MapTile::Kind::OwnPart : MapTile::Kind::Node;
        // An own part carries its folder's node, which has children, so the leaf test alone would
        // miss it.
        tile.painted = entry.ownPart || m_tree.node(entry.node).childCount == 0;
        m_tiles.push_back(tile);
    }

    const TreemapTree& m_tree;
    const TreemapLayout::Options& m_options;
    std::vector<MapTile> m_tiles;
    std::vector<Entry> m_entries;
};

} // namespace

std::vector<MapTile> TreemapLayout::layout(const TreemapTree& tree, std::uint32_t top, const MapRect& area,
                                           const Options& options)
{
    return Builder(tree, options).run(top, area);
}

int TreemapLayout::tileAt(const std::vector<MapTile>& tiles, float x, float y)
{
    // Children come after their parents: the last tile that holds the point
    // is the innermost.
    for (auto i = tiles.size(); i-- > 0;) {
        // A point that rounding leaves between two children is still found in their parent's tile.
        if (tiles[i].rect.contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}
