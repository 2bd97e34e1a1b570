// The map's layout and shading over small trees of known weights.

#include "CushionPainter.h"
#include "TreemapLayout.h"
#include "TreemapTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// A root whose children have the given weights and no own weight.
TreemapTree flatTree(const std::vector<double>& weights)
{
    // The root has item 0 and the children count from 1 in the order of the weights, which lets a
    // test tell from a tile's item which weight it came from.
    TreemapTree tree;
    const std::uint32_t root = tree.add(TreemapTree::kNone, 0, 0);
    for (std::size_t i = 0; i < weights.size(); ++i)
        tree.add(root, weights[i], std::uint32_t(i + 1));
    // Called once all nodes are in and before any layout, here and in the trees built by hand
    // below.
    tree.finish();
    return tree;
}

std::vector<MapTile> painted(const std::vector<MapTile>& tiles)
{
    std::vector<MapTile> out;
    std::copy_if(tiles.begin(), tiles.end(), std::back_inserter(out), [](const MapTile& t) { return t.painted; });
    return out;
}

// The area two rectangles share, 0 where they merely touch. Both sides must be checked for being
// positive: rectangles apart in both directions could give -2 and -3, whose product would pass for
// an overlap of 6.
double overlap(const MapRect& a, const MapRect& b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

} // namespace

TEST(TreemapLayout, SquarifiesThePapersExample)
{
    // Bruls, Huizing and van Wijk's example: weights 6, 6, 4, 3, 2, 2, 1 on
    // a 6 × 4 rectangle come out as a column of the two 6s, a row of 4 and 3,
    // then 2, 2 and 1 one by one.
    const TreemapTree tree = flatTree({6, 6, 4, 3, 2, 2, 1});
    TreemapLayout::Options options;
    // Lifts the minimum tile size. On an area of 6 × 4 the usual three pixels would leave out most
    // of these tiles, the last being only 0.6 wide.
    options.minTile = 0;
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, tree.root(), MapRect{0, 0, 6, 4}, options);
    // The root's own tile and seven children. The loop below reads tiles[i + 1], so a shorter list
    // must end the test here.
    ASSERT_EQ(tiles.size(), 8U);
    struct Expected {
        std::uint32_t item;
        float x, y, width, height;
    };
    // The weights add up to 24, the area's size, so each weight is its tile's area. The two 6s
    // fill a column 12 / 4 = 3 wide. In the 3 × 4 left over, 4 and 3 form a row 7/3 high, where 4
    // gets a width of 4 / (7/3) = 12/7. The remaining height is 5/3, giving widths of 2 / (5/3) =
    // 1.2 and 1 / (5/3) = 0.6.
    const Expected expected[] = {
        {1, 0, 0, 3, 2},          {2, 0, 2, 3, 2},
        {3, 3, 0, 12.F / 7, 7.F / 3}, {4, 3 + 12.F / 7, 0, 9.F / 7, 7.F / 3},
        {5, 3, 7.F / 3, 1.2F, 5.F / 3}, {6, 4.2F, 7.F / 3, 1.2F, 5.F / 3},
        {7, 5.4F, 7.F / 3, 0.6F, 5.F / 3},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Skips the root's tile, which comes first; the children follow from heaviest to lightest.
        const MapTile& tile = tiles[i + 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(tree.node(tile.node).item, expected[i].item);
        EXPECT_NEAR(tile.rect.x, expected[i].x, 1e-4);
        EXPECT_NEAR(tile.rect.y, expected[i].y, 1e-4);
        EXPECT_NEAR(tile.rect.width, expected[i].width, 1e-4);
        EXPECT_NEAR(tile.rect.height, expected[i].height, 1e-4);
    }
}

TEST(TreemapLayout, TileAreasFollowTheWeightsAndNoTilesOverlap)
{
    // A folder with own files beside two subfolders, one of them nested.
    TreemapTree tree;
    const std::uint32_t root = tree.add(TreemapTree::kNone, 300, 0);      // own files 300
    const std::uint32_t docs = tree.add(root, 200, 1);                    // own 200
    tree.add(docs, 100, 2);                                               // 100
    tree.add(docs, 400, 3);                                               // 400
    tree.add(root, 1000, 4);                                              // 1000
    tree.finish();
    // A node's whole is its own weight plus everything below: docs has 200 + 100 + 400 = 700, and
    // the root 300 + 700 + 1000 = 2000.
    EXPECT_EQ(tree.node(root).whole, 2000);
    EXPECT_EQ(tree.node(docs).whole, 700);

    const MapRect area{0, 0, 400, 250};
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, root, area);
    // 100000 pixels for a weight of 2000 make 50 pixels per unit, so the tile of docs should cover
    // 700 × 50 = 35000.
    const double pixelsPerWeight = 400.0 * 250 / 2000;
    struct Expected {
        std::uint32_t item;
        MapTile::Kind kind;
        double weight;
    };
    // A folder that has both own files and subfolders yields two tiles: a Node tile for its whole
    // weight and, inside that, an OwnPart tile for its own files. Nodes without children have just
    // the Node tile.
    const Expected expected[] = {
        {0, MapTile::Kind::OwnPart, 300}, {1, MapTile::Kind::Node, 700}, {1, MapTile::Kind::OwnPart, 200},
        {2, MapTile::Kind::Node, 100},    {3, MapTile::Kind::Node, 400}, {4, MapTile::Kind::Node, 1000},
    };
    for (const Expected& e : expected) {
        // The kind is needed besides the item, because both tiles of a folder refer to the same
        // node.
        const auto found = std::find_if(tiles.begin(), tiles.end(), [&](const MapTile& t) {
            return tree.node(t.node).item == e.item && t.kind == e.kind;
        });
        ASSERT_NE(found, tiles.end()) << e.item;
        EXPECT_NEAR(found->rect.width * found->rect.height, e.weight * pixelsPerWeight, 0.5) << e.item;
    }

    // The painted tiles cover the area once: no overlaps, nothing left out.
    const std::vector<MapTile> leaves = painted(tiles);
    double covered = 0;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        covered += double(leaves[i].rect.width) * leaves[i].rect.height;
        // Each pair is compared once. The small tolerance allows for float rounding along shared
        // edges.
        for (std::size_t j = i + 1; j < leaves.size(); ++j)
            EXPECT_LT(overlap(leaves[i].rect, leaves[j].rect), 1e-3) << i << " " << j;
    }
    // Together with the missing overlaps, a sum equal to the area shows that there are no gaps.
    EXPECT_NEAR(covered, 400.0 * 250, 0.5);

    // Every tile lies within the tile of its parent node.
    for (const MapTile& tile : tiles) {
        // The root has no parent to lie in, and an OwnPart tile carries the number of its own
        // folder, not of a child.
        if (tile.kind != MapTile::Kind::Node || tile.node == root)
            continue;
        const std::uint32_t parent = tree.node(tile.node).parent;
        const auto parentTile = std::find_if(tiles.begin(), tiles.end(), [&](const MapTile& t) {
            return t.node == parent && t.kind == MapTile::Kind::Node;
        });
        ASSERT_NE(parentTile, tiles.end());
        // A tile lies inside its parent exactly when the part they share is as large as the tile
        // itself.
        EXPECT_NEAR(overlap(tile.rect, parentTile->rect), double(tile.rect.width) * tile.rect.height, 1e-2);
    }
}

TEST(TreemapLayout, TilesUnderThreePixelsStayWithTheirFolder)
{
    // One heavy child and a hundred light ones that would be slivers.
    std::vector<double> weights{10000};
    // Each light child gets 10000 / 10100 of a pixel, just under 1, where a tile of three by three
    // needs 9.
    weights.insert(weights.end(), 100, 1.0);
    const TreemapTree tree = flatTree(weights);
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, tree.root(), MapRect{0, 0, 100, 100});

    for (const MapTile& tile : tiles) {
        // The Rest tile gathers whatever was left out and may itself be thinner than three pixels.
        if (tile.kind == MapTile::Kind::Rest)
            continue;
        EXPECT_GE(tile.rect.width, 3.F);
        EXPECT_GE(tile.rect.height, 3.F);
    }
    const auto rest = std::find_if(tiles.begin(), tiles.end(), [](const MapTile& t) { return t.kind == MapTile::Kind::Rest; });
    ASSERT_NE(rest, tiles.end());
    // The rest counts as the folder's, so a point on it leads to the folder and not to one of the
    // small children.
    EXPECT_EQ(rest->node, tree.root());
    EXPECT_TRUE(rest->painted);
    // The rest is the area of the children left out: together with the
    // children laid out it fills the root.
    double laidOut = 0;
    for (const MapTile& tile : tiles) {
        if (tile.kind == MapTile::Kind::Node && tile.node != tree.root())
            laidOut += double(tile.rect.width) * tile.rect.height;
    }
    EXPECT_NEAR(laidOut + double(rest->rect.width) * rest->rect.height, 100.0 * 100, 0.5);
    // Guards against a layout that leaves nothing out, for which the sum above would hold as well.
    EXPECT_LT(laidOut, 100.0 * 100);
}

// Tries weights and shapes where a tile may be large enough in area and still come out too thin.
TEST(TreemapLayout, NoTileIsThinnerThanThreePixelsWhateverTheShape)
{
    struct Case {
        std::vector<double> weights;
        MapRect area;
    };
    // Weights 1, 1/2, 1/4 and so on: each is about half of what remains, so somewhere along the
    // list the tiles must fall below the limit.
    std::vector<double> halving;
    for (int k = 0; k < 30; ++k)
        halving.push_back(std::ldexp(1.0, -k));
    // Three heavy children and sixty light ones, 140 + 18 = 158 in all. On 100 × 100 a light one
    // has 10000 × 0.3 / 158, about 19 pixels, which is more than 3 × 3, so area alone does not
    // decide whether it fits.
    std::vector<double> fewLarge{50, 50, 40};
    fewLarge.insert(fewLarge.end(), 60, 0.3);
    const Case cases[] = {
        {halving, {0, 0, 100, 100}}, {halving, {0, 0, 300, 40}}, {halving, {0, 0, 40, 300}},
        {fewLarge, {0, 0, 100, 100}}, {fewLarge, {0, 0, 200, 30}}, {fewLarge, {0.5F, 0.25F, 30, 200}},
    };
    for (const Case& c : cases) {
        const TreemapTree tree = flatTree(c.weights);
        const std::vector<MapTile> tiles = TreemapLayout::layout(tree, tree.root(), c.area);
        double covered = 0;
        for (const MapTile& tile : tiles) {
            // Added up before the Rest tiles are skipped, since they are painted too and the full
            // area is only reached with them.
            if (tile.painted)
                covered += double(tile.rect.width) * tile.rect.height;
            if (tile.kind == MapTile::Kind::Rest)
                continue;
            EXPECT_GE(tile.rect.width, 3.F) << c.area.width << "x" << c.area.height;
            EXPECT_GE(tile.rect.height, 3.F) << c.area.width << "x" << c.area.height;
        }
        EXPECT_NEAR(covered, double(c.area.width) * c.area.height, 0.5);
    }
}

// The node passed to layout() fills the area whatever its share of the tree, so the same folder is
// measured once as the top and once from the root.
TEST(TreemapLayout, ZoomingLaysOutANodeOverTheWholeArea)
{
    TreemapTree tree;
    const std::uint32_t root = tree.add(TreemapTree::kNone, 0, 0);
    const std::uint32_t big = tree.add(root, 0, 1);
    tree.add(big, 30, 2);
    tree.add(big, 10, 3);
    tree.add(root, 60, 4);
    tree.finish();

    const std::vector<MapTile> zoomed = TreemapLayout::layout(tree, big, MapRect{0, 0, 200, 100});
    // The zoomed folder itself and its two children; the sibling of weight 60 gets no tile.
    ASSERT_EQ(zoomed.size(), 3U);
    EXPECT_EQ(zoomed[0].node, big);
    // The folder weighs 40 and the area is 20000 pixels, so its children get 30/40 and 10/40 of
    // that: 15000 and 5000.
    EXPECT_NEAR(zoomed[1].rect.width * zoomed[1].rect.height, 15000, 0.5);
    EXPECT_NEAR(zoomed[2].rect.width * zoomed[2].rect.height, 5000, 0.5);
    // Back at the top, the same folder takes its share of the whole.
    const std::vector<MapTile> whole = TreemapLayout::layout(tree, root, MapRect{0, 0, 200, 100});
    const auto bigTile = std::find_if(whole.begin(), whole.end(), [&](const MapTile& t) { return t.node == big; });
    ASSERT_NE(bigTile, whole.end());
    // Seen from the root the folder has 40 of 100, so 8000 of the 20000 pixels.
    EXPECT_NEAR(bigTile->rect.width * bigTile->rect.height, 8000, 0.5);
}

// Root, folder and file all cover the point that is asked for, and the answer has to be the
// deepest of them.
TEST(TreemapLayout, TheTileAtAPointIsTheInnermost)
{
    TreemapTree tree;
    const std::uint32_t root = tree.add(TreemapTree::kNone, 0, 0);
    const std::uint32_t folder = tree.add(root, 0, 1);
    const std::uint32_t file = tree.add(folder, 50, 2);
    tree.add(root, 50, 3);
    tree.finish();
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, root, MapRect{0, 0, 100, 50});
    // The folder takes the left half; its one file lies on all of it.
    const int hit = TreemapLayout::tileAt(tiles, 10, 10);
    // A miss is -1, which would turn into a huge index in the next line, so the test must stop
    // here.
    ASSERT_GE(hit, 0);
    EXPECT_EQ(tiles[std::size_t(hit)].node, file);
    EXPECT_EQ(TreemapLayout::tileAt(tiles, 150, 10), -1);
}

TEST(TreemapLayout, AnEmptyTreeOrAreaHasNoTiles)
{
    // Node 0 does not exist in a tree without nodes, so layout() has to return before it looks the
    // node up.
    EXPECT_TRUE(TreemapLayout::layout(TreemapTree(), 0, MapRect{0, 0, 10, 10}).empty());
    // Nodes that exist but weigh nothing: with a total of 0 there are no shares to divide the area
    // by.
    const TreemapTree zero = flatTree({0, 0});
    EXPECT_TRUE(TreemapLayout::layout(zero, zero.root(), MapRect{0, 0, 10, 10}).empty());
    const TreemapTree some = flatTree({1});
    EXPECT_TRUE(TreemapLayout::layout(some, some.root(), MapRect{0, 0, 0, 10}).empty());
}

TEST(CushionPainter, EveryPixelIsPaintedOnce)
{
    std::vector<double> weights;
    // Gives weights from 1 to 13 in mixed order: 1 leads to 7 % 13 + 1 = 8, 2 to 14 % 13 + 1 = 2,
    // and 13 to 1.
    for (int i = 1; i <= 40; ++i)
        weights.push_back(i * 7 % 13 + 1);
    const TreemapTree tree = flatTree(weights);
    // With these sides tile edges fall between whole pixels, which is where neighbours could both
    // claim a pixel or both leave it.
    const int width = 97;
    const int height = 61;
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, tree.root(), MapRect{0, 0, float(width), float(height)});

    // Each painted tile gets a colour of its own in the blue channel; a pixel
    // painted twice would show up as another tile's colour in its place.
    std::vector<std::uint32_t> pixels(std::size_t(width * height), 0);
    // The index of the tile that claimed each pixel, with -1 for none yet.
    std::vector<int> owner(pixels.size(), -1);
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        if (!tiles[t].painted)
            continue;
        // The ranges run from first up to but not including end. A tile's right edge is its
        // neighbour's left edge, so both must round to the same pixel for the claims to meet
        // without a gap.
        const auto columns = CushionPainter::pixelsOf(tiles[t].rect.x, tiles[t].rect.right(), width);
        const auto rows = CushionPainter::pixelsOf(tiles[t].rect.y, tiles[t].rect.bottom(), height);
        for (int y = rows.first; y < rows.end; ++y) {
            for (int x = columns.first; x < columns.end; ++x) {
                EXPECT_EQ(owner[std::size_t(y * width + x)], -1) << x << "," << y;
                owner[std::size_t(y * width + x)] = int(t);
            }
        }
    }
    EXPECT_EQ(std::count(owner.begin(), owner.end(), -1), 0);

    CushionPainter::paint(tiles, [](const MapTile&) { return 0xffffffU; }, {pixels.data(), width, height, width});
    // The buffer started out as 0, so a pixel still 0 was not reached, or was shaded down to
    // black.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0U), 0);
}

TEST(CushionPainter, ACushionIsLitFromTheUpperLeftAndBrightestAtItsTop)
{
    const TreemapTree tree = flatTree({1});
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, tree.root(), MapRect{0, 0, 100, 100});
    std::vector<std::uint32_t> pixels(100 * 100, 0);
    CushionPainter::paint(tiles, [](const MapTile&) { return 0x00ff00U; }, {pixels.data(), 100, 100, 100});
    // Green sits in bits 8 to 15 of a pixel, and its value stands for the brightness because the
    // tile's colour is pure green.
    const auto green = [&](int x, int y) { return (pixels[std::size_t(y * 100 + x)] >> 8) & 0xffU; };
    // The two points lie about equally far from the middle on one diagonal, so the difference
    // comes from the direction of the light and not from the height of the cushion.
    EXPECT_GT(green(20, 20), green(80, 80));
    EXPECT_GT(green(48, 48), green(20, 20));
    // The mask drops the green bits, so red and blue must both have stayed 0.
    EXPECT_EQ(pixels[0] & 0xff00ffU, 0U); // only the tile's own colour, shaded
}

TEST(CushionPainter, AFramedTileLeavesItsTopLineAndLeftColumn)
{
    const TreemapTree tree = flatTree({1, 1});
    const std::vector<MapTile> tiles = TreemapLayout::layout(tree, tree.root(), MapRect{0, 0, 20, 10});
    // Filled with a colour that no shade of white can give, so untouched pixels can be recognised.
    std::vector<std::uint32_t> pixels(20 * 10, 0x123456U);
    CushionPainter::paint(tiles, [](const MapTile&) { return 0xffffffU; }, {pixels.data(), 20, 10, 20}, true);
    const auto at = [&](int x, int y) { return pixels[std::size_t(y * 20 + x)]; };
    // Two tiles side by side, 10 × 10 each: the line between them and above
    // them stays as it was, their insides are painted.
    for (const int x : {0, 10}) {
        // Here x is a tile's left column. Its middle row and the top line at x + 5 keep the fill,
        // while the corner at x + 9, 9 is painted: the frame is taken from the top and left only,
        // so neighbours are parted by one line and not two.
        EXPECT_EQ(at(x, 5), 0x123456U) << x;
        EXPECT_EQ(at(x + 5, 0), 0x123456U) << x;
        EXPECT_NE(at(x + 5, 5), 0x123456U) << x;
        EXPECT_NE(at(x + 9, 9), 0x123456U) << x;
    }
}
