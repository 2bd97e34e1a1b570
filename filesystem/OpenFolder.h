#pragma once

#include "FileRun.h"
#include "FolderEntry.h"

#include <cstdint>
#include <memory>

// One folder open for the walk: its entries in the order the file system
// gives, "." and ".." included. Its descriptor stays open while it lives, and
// its subfolders are opened relative to it.
class OpenFolder {
public:
    virtual ~OpenFolder() = default;

    // The next entry; false at the end of the folder.
    virtual bool next(FolderEntry& entry) = 0;

    // Adds the files that come next to `run`, as far as they go and the
    // limits let them, in place of as many calls of next(); the entry that
    // ends the run is next()'s. A folder that only lists entry by entry
    // (one that keeps or tallies what it lists) adds none.
    virtual void takeFiles(FileRun& /*run*/, const RunLimits& /*limits*/) {}

    // The subfolder next() returned last.
    virtual std::unique_ptr<OpenFolder> openSubfolder() = 0;

    // The errno that cut the listing short for want of descriptors or memory, else 0.
    virtual int resourceError() const = 0;

    // The errno that kept the folder from being opened or listed whole (a
    // permission, an I/O error), else 0. What was listed stands.
    virtual int readError() const = 0;

    // The device the folder lies on: its own where it was opened, else its
    // parent's (a folder that lists as empty because it could not be opened).
    virtual std::uint64_t device() const = 0;
};
