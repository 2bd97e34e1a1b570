#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// The kernel's table of this process's mounts (/proc/self/mountinfo), and
// what kind of file system each mount is.
class MountTable {
public:
    enum class Kind { Local, Network, Optical, Removable, Pseudo };

    struct Mount {
        dev_t device = 0;        // as st_dev of the files on it
        std::string mountPoint;  // the path's bytes, escapes decoded
        std::string type;        // "ext4", "nfs", ...
        std::string source;      // "/dev/sda1", "server:/export", ...
        Kind kind = Kind::Local;
    };

    // This process's mounts now.
    static MountTable read();
    // The mounts a mountinfo text lists; lines it cannot read are left out.
    static MountTable parse(std::string_view mountinfo);

    // The kind of a file system type named as the mount table names it.
    static Kind kindOf(std::string_view type);

    const std::vector<Mount>& mounts() const { return m_mounts; }

private:
    std::vector<Mount> m_mounts;
};
