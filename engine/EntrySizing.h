#pragma once

#include "FolderEntry.h"
#include "HardLinkedFiles.h"

#include <cstdint>

// The bytes an entry counts in a walk: its length, or with `diskUsage` the
// space it takes on disk, and then a file with several hard links only at
// the first of them met (the others count 0 but are still files).
class EntrySizing {
public:
    explicit EntrySizing(bool diskUsage = false) : m_diskUsage(diskUsage) {}

    std::int64_t bytesOf(const FolderEntry& entry)
    {
        if (m_diskUsage && entry.linkCount > 1 && !m_hardLinkedFiles.recordMeeting(entry.device, entry.inode))
            return 0;
        return m_diskUsage ? entry.diskSize : entry.size;
    }

    // Forgets the files met, with their memory.
    void clear() { m_hardLinkedFiles.clear(); }

private:
    bool m_diskUsage;
    HardLinkedFiles m_hardLinkedFiles; // under diskUsage, the files with several links counted so far
};
