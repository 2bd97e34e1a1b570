#include "PseudoFileSystems.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Superblock magic numbers of the kernel's own file systems (linux/magic.h).
constexpr std::array<std::uint32_t, 22> kPseudoMagics = {
    0x00009fa0, // proc
    0x62656572, // sysfs
    0x00001cd1, // devpts
    0x0027e0eb, // cgroup
    0x63677270, // cgroup2
    0x64626720, // debugfs
    0x74726163, // tracefs
    0x73636673, // securityfs
    0x6165676c, // pstore
    0xcafe4a11, // bpf
    0x62656570, // configfs
    0x65735543, // fusectl
    0x19800202, // mqueue
    0x42494e4d, // binfmt_misc
    0xde5e81e4, // efivarfs
    0x958458f6, // hugetlbfs
    0xf97cff8c, // selinuxfs
    0x43415d53, // smackfs
    0x6e736673, // nsfs
    0x67596969, // rpc_pipefs
    0x62646576, // bdev
    0x50495045, // pipefs
};

constexpr std::uint32_t kTmpfsMagic = 0x01021994;

// devtmpfs shares tmpfs' magic; tell the two apart by the device numbers of
// the devtmpfs mounts, read once from the mount table.
std::vector<dev_t> readDevtmpfsDevices()
{
    std::vector<dev_t> devices;
    std::ifstream mountinfo("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, majorMinor, word;
        fields >> id >> parent >> majorMinor;
        while (fields >> word && word != "-") {
        }
        std::string fsType;
        fields >> fsType;
        if (fsType != "devtmpfs")
            continue;
        unsigned major = 0, minor = 0;
        if (std::sscanf(majorMinor.c_str(), "%u:%u", &major, &minor) == 2)
            devices.push_back(makedev(major, minor));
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
    return magic == kTmpfsMagic && isDevtmpfs(fd);
}
