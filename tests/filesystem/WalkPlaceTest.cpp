// The walk's order between subfolders of folders at different places.

#include "WalkPlace.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<const WalkPlace> startOfTree(std::uint64_t tree)
{
    return std::make_shared<const WalkPlace>(WalkPlace{nullptr, tree, 0, 0});
}

std::shared_ptr<const WalkPlace> subfolder(const std::shared_ptr<const WalkPlace>& parent, std::uint32_t index)
{
    return std::make_shared<const WalkPlace>(WalkPlace{parent, parent->tree, parent->depth + 1, index});
}

} // namespace

TEST(WalkPlace, OrdersSubfoldersDepthFirstInListingOrder)
{
    // start/ holds a (0), b (1) and c (2); a holds a0 .. a9; a/a3 holds
    // a30 and a31; c holds c0.
    const auto start = startOfTree(1);
    const auto a = subfolder(start, 0);
    const auto b = subfolder(start, 1);
    const auto a3 = subfolder(a, 3);
    const auto c = subfolder(start, 2);
    struct Case {
        const char* what;
        const WalkPlace* first;
        std::uint32_t firstIndex;
        const WalkPlace* second;
        std::uint32_t secondIndex;
    };
    const Case inOrder[] = {
        {"siblings in listing order", start.get(), 0, start.get(), 1},
        {"a folder before its subfolders", start.get(), 0, a.get(), 0},
        {"a folder before its deeper descendants", start.get(), 0, a3.get(), 1},
        {"the last of a's subtree before a's next sibling", a3.get(), 1, start.get(), 1},
        {"a's subtree before b's", a.get(), 9, b.get(), 0},
        {"a deep subfolder before a later shallow one", a3.get(), 0, a.get(), 4},
        {"an earlier shallow one before a later deep one", a.get(), 2, a3.get(), 0},
        {"across the start's subtrees at different depths", a3.get(), 1, c.get(), 0},
    };
    for (const Case& c : inOrder) {
        EXPECT_TRUE(WalkPlace::walksBefore(c.first, c.firstIndex, c.second, c.secondIndex)) << c.what;
        EXPECT_FALSE(WalkPlace::walksBefore(c.second, c.secondIndex, c.first, c.firstIndex)) << c.what;
    }
    EXPECT_FALSE(WalkPlace::walksBefore(a3.get(), 1, a3.get(), 1)) << "the same subfolder";
}

TEST(WalkPlace, ANewerTreeComesFirst)
{
    // A folder the walk opens unknown begins a tree of its own: the walk is
    // in it, so all of it comes before what is left of an older tree.
    const auto older = startOfTree(1);
    const auto newer = startOfTree(2);
    const auto deepInNewer = subfolder(subfolder(newer, 7), 3);
    EXPECT_TRUE(WalkPlace::walksBefore(newer.get(), 5, older.get(), 0));
    EXPECT_TRUE(WalkPlace::walksBefore(deepInNewer.get(), 9, older.get(), 0));
    EXPECT_FALSE(WalkPlace::walksBefore(older.get(), 0, deepInNewer.get(), 9));
}
