#pragma once

// Where a folder is opened: by name relative to its parent's open descriptor,
// so that trees deeper than PATH_MAX are walked and a folder swapped for a
// symlink during the walk is not followed. The start folder is opened by its
// absolute path (parentFd AT_FDCWD), following links in that path.
struct FolderLocation {
    int parentFd;
    const char* name; // NUL-terminated bytes
    bool isStart = false;
};
