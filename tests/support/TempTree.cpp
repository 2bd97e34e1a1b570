/*
 * Builds folder trees on disk and removes them again. The constructor makes a unique root, the
 * other methods create entries below it and throw with the system's error text when creation
 * fails, and the destructor removes it all by descriptor. Removal does not report an entry it
 * could not delete.
 */
#include "TempTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

void check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

void removeTreeAt(int parentFd, const char* name)
{
    ::fchmodat(parentFd, name, 0700, 0);
    // A symbolic link is not followed: the open fails and the link itself is unlinked below. Each
    // level keeps its descriptor open until its children are gone.
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        DIR* dir = ::fdopendir(fd);
        // Names are gathered before anything is deleted, since deleting while `readdir` runs may
        // disturb the listing.
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        for (const auto& child : names) {
            struct stat st {};
            if (::fstatat(fd, child.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                removeTreeAt(fd, child.c_str());
            else
                ::unlinkat(fd, child.c_str(), 0);
        }
        ::closedir(dir);
        ::unlinkat(parentFd, name, AT_REMOVEDIR);
    } else {
        ::unlinkat(parentFd, name, 0);
    }
}

TempTree::TempTree()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/treeweigh-test-XXXXXX";
    // `mkdtemp` writes the name into `pattern` itself and makes the folder 0700; the mode set next
    // lets other users in.
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    ::chmod(pattern.c_str(), 0755);
    m_root = pattern;
}

TempTree::~TempTree()
{
    removeTreeAt(AT_FDCWD, m_root.c_str());
}

void TempTree::folder(const std::string& relative, mode_t mode) const
{
    // The umask cuts the mode given to `mkdir` (0777 becomes 0755 under 022), so `chmod` sets it
    // again in full.
    check(::mkdir(path(relative).c_str(), mode) == 0, "mkdir " + relative);
    ::chmod(path(relative).c_str(), mode);
}

void TempTree::file(const std::string& relative, long long size) const
{
    const int fd = ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    check(fd >= 0, "create " + relative);
    // The result is kept so that the descriptor is closed before `check` can throw.
    const bool sized = ::ftruncate(fd, size) == 0;
    ::close(fd);
    check(sized, "truncate " + relative);
}

void TempTree::symlink(const std::string& relative, const std::string& target) const
{
    check(::symlink(target.c_str(), path(relative).c_str()) == 0, "symlink " + relative);
}

void TempTree::fifo(const std::string& relative) const
{
    check(::mkfifo(path(relative).c_str(), 0644) == 0, "mkfifo " + relative);
}

int TempTree::chain(const std::string& relative, int count, const std::string& name) const
{
    int fd = ::open(path(relative).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0, "open " + relative);
    // Each child is opened before its parent is closed, so one descriptor is enough at any depth.
    // With `count` 0 the descriptor of `relative` itself is returned.
    for (int i = 0; i < count; ++i) {
        check(::mkdirat(fd, name.c_str(), 0755) == 0, "mkdirat");
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        check(child >= 0, "openat");
        fd = child;
    }
    return fd;
}

std::vector<std::string> listedNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}
