#include "PseudoFileSystems.h"

#include "MountTable.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Superblock magic numbers of the kernel's own file systems. The kernel
// header does not name those of configfs, fusectl, mqueue and rpc_pipefs
// (they live in the kernel's sources only): they are named here.
constexpr std::uint32_t kConfigfsMagic = 0x62656570;
constexpr std::uint32_t kFusectlMagic = 0x65735543;
constexpr std::uint32_t kMqueueMagic = 0x19800202;
constexpr std::uint32_t kRpcPipefsMagic = 0x67596969;

constexpr std::array<std::uint32_t, 22> kPseudoMagics = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,      DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
    TRACEFS_MAGIC,    SECURITYFS_MAGIC, PSTOREFS_MAGIC,     BPF_FS_MAGIC,       kConfigfsMagic,      kFusectlMagic,
    kMqueueMagic,     BINFMTFS_MAGIC,   EFIVARFS_MAGIC,     HUGETLBFS_MAGIC,    SELINUX_MAGIC,       SMACK_MAGIC,
    NSFS_MAGIC,       kRpcPipefsMagic,  BDEVFS_MAGIC,       PIPEFS_MAGIC,
};

// devtmpfs shares tmpfs' magic; tell the two apart by the device numbers of
// the devtmpfs mounts, read once from the mount table.
std::vector<dev_t> readDevtmpfsDevices()
{
    std::vector<dev_t> devices;
    const MountTable table = MountTable::read();
    for (const MountTable::Mount& mount : table.mounts()) {
        if (mount.type == "devtmpfs")
            devices.push_back(mount.device);
    }
    return devices;
}

bool isDevtmpfs(int fd)
{
    static const std::vector<dev_t> devices = readDevtmpfsDevices();
    struct stat st {};
    if (devices.empty() || ::fstat(fd, &st) != 0)
        return false;
    return std::find(devices.begin(), devices.end(), st.st_dev) != devices.end();
}

} // namespace

bool PseudoFileSystems::contains(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const auto magic = static_cast<std::uint32_t>(fs.f_type);
    if (std::find(kPseudoMagics.begin(), kPseudoMagics.end(), magic) != kPseudoMagics.end())
        return true;
    return magic == TMPFS_MAGIC && isDevtmpfs(fd);
}
