#pragma once

#include <cstdint>
#include <memory>

// A folder's place in the order the walk enters folders: depth first, each
// folder's subfolders in listing order. A folder's place is its parent's
// place and its index among the parent's subfolders; places are shared, so
// that a deep tree keeps one small record per folder, not a path each.
//
// A folder the walk opens that the look-ahead knew nothing of (the start
// folder, or one past what was read of a huge folder) begins a tree of its
// own. The walk is in it: it comes before every older tree.
struct WalkPlace {
    std::shared_ptr<const WalkPlace> parent; // null for the first folder of a tree
    std::uint64_t tree = 0;                  // newer trees have higher numbers
    std::uint32_t depth = 0;                 // below the tree's first folder
    std::uint32_t index = 0;                 // among the parent's subfolders

    // Whether subfolder `aIndex` of the folder at `a` comes before
    // subfolder `bIndex` of the folder at `b` in the walk's order.
    static bool walksBefore(const WalkPlace* a, std::uint32_t aIndex, const WalkPlace* b, std::uint32_t bIndex)
    {
        if (a->tree != b->tree)
            return a->tree > b->tree;
        bool aClimbed = false;
        bool bClimbed = false;
        while (a->depth > b->depth) {
            aIndex = a->index;
            a = a->parent.get();
            aClimbed = true;
        }
        while (b->depth > a->depth) {
            bIndex = b->index;
            b = b->parent.get();
            bClimbed = true;
        }
        while (a != b) {
            aIndex = a->index;
            a = a->parent.get();
            bIndex = b->index;
            b = b->parent.get();
        }
        if (aIndex != bIndex)
            return aIndex < bIndex;
        // The same folder at that depth: the one that did not climb is the
        // other's ancestor and comes first.
        return bClimbed && !aClimbed;
    }
};
