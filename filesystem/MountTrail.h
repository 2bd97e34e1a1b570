#pragma once

#include <cstdint>
#include <memory>

// The folders a walk reached through a mount on its way to a folder, and the
// start folder, innermost first. Within one mount folders make a tree, so a
// folder on its parent's mount can only be the same folder as one the walk
// is inside when it is the same as one of these: the first folder of a loop
// the walk would enter again. Shared: a folder's subfolders on its mount
// keep its trail as it is.
struct MountTrail {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::shared_ptr<const MountTrail> outer; // null for the start folder

    // Whether (device, inode) is one of the folders on the trail. The start
    // folder counts only below a mount: without one, no folder can be it.
    static bool holds(const MountTrail* trail, std::uint64_t device, std::uint64_t inode)
    {
        if (!trail || !trail->outer)
            return false;
        for (; trail; trail = trail->outer.get()) {
            if (trail->device == device && trail->inode == inode)
                return true;
        }
        return false;
    }
};
