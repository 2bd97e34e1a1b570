#pragma once

#include "ExcludePatterns.h"

// How one walk reads the file system, beyond the rules every walk follows.
// The default walks as always: every folder entered, sizes by length.
struct WalkRules {
    // Folders on another device than the start folder's list as empty.
    bool oneFileSystem = false;
    // Entries that are left out altogether.
    ExcludePatterns excludes;
};
