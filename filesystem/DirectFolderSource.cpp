/*
 * Gives the walk its folders directly from a FolderListing, one per open folder. The wrapper only
 * adds the memory of the entry listed last, from which a subfolder is opened.
 */
#include "DirectFolderSource.h"

#include "FolderListing.h"

#include <fcntl.h>

namespace {

// A folder listed straight from the file system.
class DirectlyOpenFolder : public OpenFolder {
public:
    explicit DirectlyOpenFolder(const FolderLocation& where) : m_listing(where) {}

    bool next(FolderEntry& entry) override
    {
        if (!m_listing.next(entry))
            return false;
        // Keeps the pointer, not the characters, so openSubfolder() has to follow the next() that
        // gave the folder, before another entry is listed.
        m_lastName = entry.name.data();
        m_lastInode = entry.inode;
        return true;
    }

    void takeFiles(FileRun& run, const RunLimits& limits) override { m_listing.takeFiles(run, limits); }

    std::unique_ptr<OpenFolder> openSubfolder() override
    {
        return std::make_unique<DirectlyOpenFolder>(m_listing.subfolder(m_lastName, m_lastInode));
    }

    int resourceError() const override { return m_listing.resourceError(); }
    int readError() const override { return m_listing.readError(); }
    std::uint64_t device() const override { return m_listing.device(); }

private:
    FolderListing m_listing;
    const char* m_lastName = nullptr;
    std::uint64_t m_lastInode = 0;
};

} // namespace

std::unique_ptr<OpenFolder> DirectFolderSource::openStart(const char* path)
{
    // AT_FDCWD makes a relative start path count from the working directory.
    return std::make_unique<DirectlyOpenFolder>(FolderLocation{AT_FDCWD, path, true, m_rules});
}
