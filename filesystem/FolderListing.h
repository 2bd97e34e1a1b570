#pragma once

#include "UniqueFd.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct FolderTask;

// Where a folder is opened: by name relative to its parent's open descriptor,
// so that trees deeper than PATH_MAX are walked and a folder swapped for a
// symlink during the walk is not followed. The start folder is opened by its
// absolute path (parentFd AT_FDCWD), following links in that path.
struct FolderLocation {
    int parentFd;
    const char* name; // NUL-terminated bytes
    bool isStart = false;
    FolderTask* readAhead = nullptr; // the look-ahead's record of this folder, if any
};

// One entry of a folder, as the file system returns it.
struct FolderEntry {
    std::string_view name; // the name's exact bytes; valid until the next call of next()
    bool isFolder = false; // a real directory, never a symlink to one
    std::int64_t size = 0; // 0 for folders, else the entry's own lstat size
    FolderTask* readAhead = nullptr; // a subfolder the look-ahead knows of

    bool isDotOrDotDot() const { return name == "." || name == ".."; }
};

// Lists one folder with getdents64, in the order the file system gives,
// "." and ".." included. A folder that cannot be opened, or that lies on a
// kernel pseudo file system, lists as empty. Running out of descriptors or
// memory is another matter: it says nothing about the folder, so the listing
// ends there and keeps the error for its reader to act on.
class FolderListing {
public:
    explicit FolderListing(const FolderLocation& where);

    bool next(FolderEntry& entry);
    int fd() const { return m_fd.get(); }

    // The errno that cut the listing short for want of a resource, else 0.
    int resourceError() const { return m_resourceError; }

private:
    bool fill();
    bool stopFor(int error);

    static constexpr std::size_t kBufferSize = 32 * 1024;

    UniqueFd m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    int m_resourceError = 0;
};
