#pragma once

#include "MountTrail.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <sys/types.h>

struct WalkRules;

// Where a folder is opened: by name relative to its parent's open descriptor,
// so that trees deeper than PATH_MAX are walked and a folder swapped for a
// symlink during the walk is not followed. The start folder is opened by its
// absolute path (parentFd AT_FDCWD), following links in that path.
struct FolderLocation {
    int parentFd;
    const char* name; // NUL-terminated bytes
    bool isStart = false;

    // The walk's rules (none: everything is walked) and what a subfolder
    // takes over from its parent to apply them.
    const WalkRules* rules = nullptr;
    std::string_view parentPath = {}; // "./a/", when the rules match paths
    dev_t startDevice = 0;            // when the rules keep to one file system

    // Folders between the start folder and this one's parent, both included:
    // how far up a folder reached through a mount may be one it is inside.
    std::uint32_t depth = 0;
    // What the parent knows of where it is, to tell a loop: its device, the
    // inode its listing gave for this folder (d_ino), its trail of mounts.
    dev_t parentDevice = 0;
    std::uint64_t listedInode = 0;
    std::shared_ptr<const MountTrail> trail = {};
};
