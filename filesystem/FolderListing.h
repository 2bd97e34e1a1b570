#pragma once

#include "FileRun.h"
#include "FolderEntry.h"
#include "FolderLocation.h"
#include "ListingBuffer.h"
#include "UniqueFd.h"

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <string>

// Lists one folder with getdents64, in the order the file system gives,
// "." and ".." included. A folder that cannot be opened, or that lies on a
// kernel pseudo file system, lists as empty. Running out of descriptors or
// memory is another matter: it says nothing about the folder, so the listing
// ends there and keeps the error for its reader to act on. Any other error
// that keeps the folder from being listed (a permission, an I/O error) is kept
// too, for the walk to tell; a folder that went away while it was read is not
// an error. A folder reached through a mount that is the very folder (device
// and inode) of one the walk is inside lists as empty too: a bind mount of a
// folder inside itself is a loop, counted as a folder but not entered. Under
// WalkRules, an excluded entry is skipped as if it were not there; a folder
// on another file system lists as empty, and a file on another file system
// (one mounted over a file) is skipped.
class FolderListing {
public:
    explicit FolderListing(const FolderLocation& where);

    bool next(FolderEntry& entry);
    // The files that come next, as far as the limits let them, added to
    // `run` in place of as many calls of next().
    void takeFiles(FileRun& run, const RunLimits& limits);
    // What the listing holds read from the folder and not yet given: its
    // records, and at most so many bytes of their names (NULs included).
    // Reads the folder's next piece first if none is held.
    struct Buffered {
        std::size_t records = 0;
        std::size_t nameBytes = 0;
    };
    Buffered buffered();
    int fd() const { return m_fd.get(); }
    // Closes the folder: done with it and with its subfolders.
    void close()
    {
        m_fd.reset();
        m_buffer.release();
    }

    // The errno that cut the listing short for want of a resource, else 0.
    int resourceError() const { return m_resourceError; }
    // The errno that kept this folder from being opened or listed whole, else 0.
    int readError() const { return m_readError; }
    // The device the folder lies on (its parent's, where it was not opened).
    dev_t device() const { return m_device; }

    // Where the subfolder `name` (one of this folder's entries, listed with
    // `inode`) is opened.
    FolderLocation subfolder(const char* name, std::uint64_t inode) const
    {
        return FolderLocation{fd(), name, false, m_rules, m_path, m_startDevice, m_depth + 1, m_device, inode, m_trail};
    }

private:
    enum class Sized { Listed, Skipped, Stopped };

    bool fill();
    Sized size(const char* name, EntryFacts& facts);
    Sized sized(const struct stat& st, EntryFacts& facts) const;
    Sized sizingFailed(int error, EntryFacts& facts);
    bool onAnotherFileSystem(const struct stat& st) const;
    static void setFileFacts(const struct stat& st, EntryFacts& facts);
    bool stopFor(int error);
    bool openFolder(const FolderLocation& where);
    void keepOnItsParentsMount(UniqueFd fd, const FolderLocation& where);
    void applyRules(const FolderLocation& where, bool mayBeAnotherFileSystem);
    bool excluded(const char* name);

    UniqueFd m_fd;
    ListingBuffer m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    int m_resourceError = 0;
    int m_readError = 0;
    bool m_atEnd = false; // getdents64 said there is no more
    // An entry takeFiles() sized but could not take: the record at
    // m_heldAt, which next() gives with these facts.
    bool m_held = false;
    std::size_t m_heldAt = 0;
    EntryFacts m_heldFacts;

    const WalkRules* m_rules = nullptr;
    std::string m_path; // from the start folder, "./a/": only when the rules match paths
    std::string m_scratch;
    dev_t m_startDevice = 0;
    std::uint32_t m_depth = 0; // folders above this one, up to the start folder
    dev_t m_device = 0;        // this folder's
    std::shared_ptr<const MountTrail> m_trail;
};
