#pragma once

#include <cstdint>
#include <string_view>

// One entry of a folder, as the file system returns it.
struct FolderEntry {
    std::string_view name; // the name's exact bytes, NUL-terminated; valid until the next entry is read
    bool isFolder = false; // a real directory, never a symlink to one
    std::int64_t size = 0; // 0 for folders, else the entry's own lstat size

    bool isDotOrDotDot() const { return name == "." || name == ".."; }
};
