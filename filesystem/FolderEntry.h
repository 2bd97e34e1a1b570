#pragma once

#include <cstdint>
#include <string_view>

// What the file system says of an entry, apart from its name: kept as it is
// by whatever holds entries for later (the look-ahead's snapshots).
struct EntryFacts {
    std::int64_t size = 0; // 0 for folders, else the entry's own lstat size

    // From the same lstat, for entries that are not folders (0 otherwise):
    std::int64_t diskSize = 0;   // the space it takes on disk (st_blocks * 512)
    std::uint64_t device = 0;    // with `inode`, which file it is
    std::uint64_t inode = 0;     // for a folder too: the inode its parent's listing gives (d_ino)
    std::uint32_t linkCount = 0; // hard links to it
    int statError = 0;           // why it could not be lstat-ed (its sizes then read 0), else 0

    bool isFolder = false; // a real directory, never a symlink to one
};

// One entry of a folder, as the file system returns it.
struct FolderEntry : EntryFacts {
    std::string_view name; // the name's exact bytes, NUL-terminated; valid until the next entry is read

    EntryFacts& facts() { return *this; }
    const EntryFacts& facts() const { return *this; }
    bool isDotOrDotDot() const { return name == "." || name == ".."; }
};
