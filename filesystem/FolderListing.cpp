#include "FolderListing.h"

#include "PseudoFileSystems.h"
#include "WalkRules.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// Errors that come from the state of this process or system, not from the
// folder: another try may well succeed.
bool isResourceShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

// Errors that say the folder or entry went away, or was swapped for something
// that is not a folder, since its parent was listed: not worth a word.
bool isRace(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// Whether this kernel (or the sandbox around the process) lets openat2 be used.
std::atomic<bool> gOpenat2Works = true;

// Opens a subfolder, unless it is the root of another mount: then it returns
// -1 with errno EXDEV, and also where openat2 cannot be had (errno ENOSYS).
int openWithinTheMount(int parentFd, const char* name, int flags)
{
#ifdef SYS_openat2
    if (gOpenat2Works.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<unsigned>(flags);
        how.resolve = RESOLVE_NO_XDEV;
        const long fd = ::syscall(SYS_openat2, parentFd, name, &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != EINVAL))
            return static_cast<int>(fd);
        gOpenat2Works.store(false, std::memory_order_relaxed);
    }
#else
    (void)parentFd, (void)name, (void)flags;
#endif
    errno = ENOSYS;
    return -1;
}

// Whether the open folder `fd` is the folder `parentFd` or one of the
// `parents` - 1 folders above it: a loop. Asked only of a folder reached
// through a mount, for within one mount folders make a tree. Each step up
// goes through "..", which leads back through a mount the way the walk came.
bool isAmongItsParents(int fd, int parentFd, std::uint32_t parents)
{
    struct stat folder {};
    if (parents == 0 || ::fstat(fd, &folder) != 0)
        return false;
    UniqueFd above;
    int at = parentFd;
    for (std::uint32_t i = 0; i < parents; ++i) {
        struct stat st {};
        if (::fstat(at, &st) != 0)
            return false;
        if (st.st_dev == folder.st_dev && st.st_ino == folder.st_ino)
            return true;
        if (i + 1 == parents)
            break;
        UniqueFd next(::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next.valid())
            return false;
        above = std::move(next);
        at = above.get();
    }
    return false;
}

} // namespace

FolderListing::FolderListing(const FolderLocation& where)
    : m_depth(where.depth)
    , m_device(where.parentDevice)
{
    const bool mayBeAnotherFileSystem = openFolder(where);
    if (where.rules)
        applyRules(where, mayBeAnotherFileSystem);
}

// A subfolder on its parent's mount lies on the parent's file system, which
// is no pseudo file system (the parent was listed): only where a mount is
// crossed does the file system need to be asked what it is, and whether the
// folder is one the walk is inside (a loop). The start folder, reached by a
// path, is always asked. A folder that loops lists as empty. True when the
// folder was asked, that is when it may lie on another file system than its
// parent.
bool FolderListing::openFolder(const FolderLocation& where)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (where.isStart ? 0 : O_NOFOLLOW);
    if (!where.isStart) {
        UniqueFd fd(openWithinTheMount(where.parentFd, where.name, flags));
        if (fd.valid()) {
            keepOnItsParentsMount(std::move(fd), where);
            return false;
        }
        if (errno != EXDEV && errno != ENOSYS) {
            stopFor(errno);
            return false;
        }
    }
    UniqueFd fd(::openat(where.parentFd, where.name, flags));
    if (!fd.valid()) {
        stopFor(errno);
        return true;
    }
    // Where openat2 cannot be had, every folder comes here: one whose
    // device and inode are those its parent listed is on the parent's mount,
    // and so on no pseudo file system (its parent was listed).
    struct stat st {};
    const bool statted = ::fstat(fd.get(), &st) == 0;
    if (statted && !where.isStart && st.st_dev == where.parentDevice && st.st_ino == where.listedInode) {
        keepOnItsParentsMount(std::move(fd), where);
        return true;
    }
    if (PseudoFileSystems::contains(fd.get()))
        return true;
    if (!statted) {
        keepOnItsParentsMount(std::move(fd), where);
        return true;
    }
    if (!where.isStart && isAmongItsParents(fd.get(), where.parentFd, where.depth))
        return true;
    m_device = st.st_dev;
    m_trail = std::make_shared<const MountTrail>(MountTrail{st.st_dev, st.st_ino, where.trail});
    m_fd = std::move(fd);
    return true;
}

// Keeps a folder on its parent's mount, unless it loops back to a folder of
// the trail.
void FolderListing::keepOnItsParentsMount(UniqueFd fd, const FolderLocation& where)
{
    if (MountTrail::holds(where.trail.get(), where.parentDevice, where.listedInode))
        return;
    m_device = where.parentDevice;
    m_trail = where.trail;
    m_fd = std::move(fd);
}

// Takes over what the rules need from the parent; a folder on another file
// system than the start folder is closed again, so that it lists as empty.
void FolderListing::applyRules(const FolderLocation& where, bool mayBeAnotherFileSystem)
{
    m_rules = where.rules;
    m_startDevice = where.startDevice;
    if (m_rules->oneFileSystem && mayBeAnotherFileSystem && m_fd.valid()) {
        if (where.isStart)
            m_startDevice = m_device;
        else if (m_device != m_startDevice)
            m_fd.reset();
    }
    if (m_rules->excludes.needPaths()) {
        if (where.isStart) {
            m_path = "./";
        } else {
            m_path.reserve(where.parentPath.size() + std::char_traits<char>::length(where.name) + 1);
            m_path.append(where.parentPath).append(where.name).push_back('/');
        }
    }
}

bool FolderListing::excluded(const char* name)
{
    return m_rules && !m_rules->excludes.empty() && m_rules->excludes.excludes(name, m_path, m_scratch);
}

// Ends the listing; a shortage of resources is kept for the reader. The
// descriptor stays open: the subfolders listed so far are opened relative to it.
bool FolderListing::stopFor(int error)
{
    if (isResourceShortage(error))
        m_resourceError = error;
    else if (error != 0 && !isRace(error))
        m_readError = error;
    m_buffer.release();
    m_pos = m_end = 0;
    return false;
}

bool FolderListing::fill()
{
    if (!m_fd.valid() || m_resourceError != 0 || m_atEnd)
        return false;
    const long read = ::syscall(SYS_getdents64, m_fd.get(), m_buffer.get(), ListingBuffer::kSize);
    if (read <= 0) {
        // The end, or the folder went away while it was read: what was listed
        // so far stands, the rest is not there.
        m_atEnd = true;
        return stopFor(read < 0 ? errno : 0);
    }
    m_pos = 0;
    m_end = static_cast<std::size_t>(read);
    return true;
}

FolderListing::Buffered FolderListing::buffered()
{
    Buffered held;
    if (m_pos >= m_end && !fill())
        return held;
    for (std::size_t at = m_pos; at < m_end;) {
        const Record& current = record(at);
        ++held.records;
        held.nameBytes += current.d_reclen - offsetof(Record, d_name);
        at += current.d_reclen;
    }
    return held;
}

// Sizes the entry `name` that its record does not call a folder, into
// `facts` (which hold the record's inode).
FolderListing::Sized FolderListing::size(const char* name, EntryFacts& facts)
{
    struct stat st; // NOLINT(cppcoreguidelines-pro-type-member-init): fstatat fills it
    if (::fstatat(m_fd.get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return sizingFailed(errno, facts);
    return sized(st, facts);
}

// What fstatat told of an entry whose record does not call it a folder.
FolderListing::Sized FolderListing::sized(const struct stat& st, EntryFacts& facts) const
{
    if (S_ISDIR(st.st_mode)) {
        facts.isFolder = true;
        return Sized::Listed;
    }
    if (onAnotherFileSystem(st))
        return Sized::Skipped;
    setFileFacts(st, facts);
    return Sized::Listed;
}

FolderListing::Sized FolderListing::sizingFailed(int error, EntryFacts& facts)
{
    if (error == ENOENT)
        return Sized::Skipped; // gone since it was listed
    if (isResourceShortage(error)) {
        stopFor(error);
        return Sized::Stopped;
    }
    // Listed but not stat-able (a folder readable without search
    // permission): still an entry, of unknown size.
    facts.statError = error;
    return Sized::Listed;
}

// A file mounted here from another file system, when the walk keeps to
// one: left out like an excluded entry.
bool FolderListing::onAnotherFileSystem(const struct stat& st) const
{
    return m_rules && m_rules->oneFileSystem && st.st_dev != m_startDevice;
}

void FolderListing::setFileFacts(const struct stat& st, EntryFacts& facts)
{
    facts.size = static_cast<std::int64_t>(st.st_size);
    facts.diskSize = static_cast<std::int64_t>(st.st_blocks) * 512;
    facts.linkCount = static_cast<std::uint32_t>(st.st_nlink);
    facts.device = static_cast<std::uint64_t>(st.st_dev);
    facts.inode = static_cast<std::uint64_t>(st.st_ino);
}

bool FolderListing::next(FolderEntry& entry)
{
    for (;;) {
        if (m_pos >= m_end && !fill())
            return false;
        const Record& current = record(m_pos);
        const char* name = current.d_name;
        entry.name = std::string_view(name);
        if (m_held && m_heldAt == m_pos) {
            // Sized already by takeFiles(), which could not take it.
            m_held = false;
            m_pos += current.d_reclen;
            entry.facts() = m_heldFacts;
            return true;
        }
        m_pos += current.d_reclen;

        entry.facts() = {};
        entry.isFolder = current.d_type == DT_DIR;
        entry.inode = current.d_ino;
        if (entry.isDotOrDotDot()) {
            entry.isFolder = true;
            return true;
        }
        if (m_rules && excluded(name))
            continue;
        if (entry.isFolder)
            return true;
        switch (size(name, entry.facts())) {
        case Sized::Listed:
            return true;
        case Sized::Skipped:
            continue;
        case Sized::Stopped:
            return false;
        }
    }
}

void FolderListing::takeFiles(FileRun& run, const RunLimits& limits)
{
    takeFiles(run, limits, false, [](const char*) { return true; });
}
