#pragma once

#include "FolderEntry.h"
#include "FolderLocation.h"
#include "UniqueFd.h"

#include <cstddef>
#include <memory>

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
