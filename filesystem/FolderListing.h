#pragma once

#include "FileRun.h"
#include "FolderEntry.h"
#include "FolderLocation.h"
#include "ListingBuffer.h"
#include "UniqueFd.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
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
    // The same, telling `taken` the name of each file the run took (and
    // stopping after one where it returns false); with `singleLinks`, only
    // files of a single hard link join, whatever the limits.
    template <class Taken>
    void takeFiles(FileRun& run, const RunLimits& limits, bool singleLinks, Taken&& taken);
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

    // The record getdents64 fills in; glibc does not declare it.
    struct Record {
        ino64_t d_ino;
        off64_t d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        char d_name[1];
    };
    const Record& record(std::size_t at) { return *reinterpret_cast<const Record*>(m_buffer.get() + at); }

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

template <class Taken>
void FolderListing::takeFiles(FileRun& run, const RunLimits& limits, const bool singleLinks, Taken&& taken)
{
    for (;;) {
        if (m_pos >= m_end && !fill())
            return;
        const Record& current = record(m_pos);
        // A folder, an entry of unknown kind (and "." and ".."), or one
        // sized already, is next()'s.
        if (current.d_type == DT_DIR || current.d_type == DT_UNKNOWN || (m_held && m_heldAt == m_pos))
            return;
        const char* name = current.d_name;
        if (m_rules && excluded(name)) {
            m_pos += current.d_reclen;
            continue;
        }
        struct stat st; // NOLINT(cppcoreguidelines-pro-type-member-init): fstatat fills it
        const bool statted = ::fstatat(m_fd.get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        const int error = statted ? 0 : errno;
        if (statted && !S_ISDIR(st.st_mode)) {
            if (onAnotherFileSystem(st)) {
                m_pos += current.d_reclen; // left out
                continue;
            }
            if (!(singleLinks && st.st_nlink > 1)
                && run.add(static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_blocks) * 512,
                           st.st_nlink, limits)) {
                m_pos += current.d_reclen;
                if (!taken(name))
                    return;
                continue;
            }
        }
        // Kept for next(), which would size it the same: a file the run
        // cannot take, a folder, or an entry that could not be sized.
        EntryFacts facts;
        facts.inode = current.d_ino;
        const Sized outcome = statted ? sized(st, facts) : sizingFailed(error, facts);
        if (outcome == Sized::Skipped) {
            m_pos += current.d_reclen;
            continue;
        }
        if (outcome == Sized::Stopped)
            return;
        m_held = true;
        m_heldAt = m_pos;
        m_heldFacts = facts;
        return;
    }
}
