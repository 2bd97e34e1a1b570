#pragma once

#include "OpenFolder.h"

#include <memory>

// How a folder flows from the kernel to the walk.
//
// The walk asks a FolderSource for the start folder, and each open folder
// for the subfolders it lists; it never touches a descriptor itself. Every
// folder is opened with openat relative to its parent's descriptor (never
// following a symlink), its names come from getdents64 in the order the file
// system keeps them, and each entry that is not a folder is sized with
// fstatat (FolderListing). A folder on a kernel pseudo file system
// (PseudoFileSystems) opens as empty, and one that cannot be opened lists
// nothing. Running out of descriptors or memory is not the folder's fault: the
// listing stops and says so (resourceError), and the walk decides.
//
// Two sources give the walk the very same entries in the very same order:
//  - DirectFolderSource reads each folder when the walk enters it, on the
//    walk's own thread;
//  - LookAheadFolderSource has helper threads read folders ahead, depth first
//    as the walk will enter them (LookAheadReader), and hands the walk what it
//    read (FolderContents); whatever it has not read, the walk reads itself.
class FolderSource {
public:
    virtual ~FolderSource() = default;

    // The start folder by its path; links in the path are followed.
    virtual std::unique_ptr<OpenFolder> openStart(const char* path) = 0;
};
