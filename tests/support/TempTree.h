#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

// A temporary folder tree for one test, removed with everything below it
// (also trees deeper than PATH_MAX, and folders left without permissions).
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return m_root; }
    std::string path(const std::string& relative) const { return m_root + "/" + relative; }

    void folder(const std::string& relative, mode_t mode = 0755) const;
    // A sparse file of `size` bytes: takes no disk space.
    void file(const std::string& relative, long long size = 0) const;
    void symlink(const std::string& relative, const std::string& target) const;
    void fifo(const std::string& relative) const;

    // A chain of `count` nested folders named `name` below `relative`, made
    // relative to descriptors so that it may exceed PATH_MAX. Returns the
    // descriptor of the deepest folder; the caller closes it.
    int chain(const std::string& relative, int count, const std::string& name) const;

private:
    std::string m_root;
};

// The names in a folder, in the order the file system lists them, without
// "." and ".." (nor any other name that begins with a dot).
std::vector<std::string> listedNames(const std::string& folder);

// Removes a tree without ever building a path longer than one name.
void removeTreeAt(int parentFd, const char* name);
