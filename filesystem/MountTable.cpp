/*
 * Turns the kernel's mount list into Mount records, each with a kind found from its type name.
 * read() loads the whole text and hands it to parse(), which cuts it into lines and each line into
 * fields, then picks fields by position. The fields are views into that text, so it must outlive
 * the parsing; the finished records hold copies.
 */
#include "MountTable.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The kernel writes a space, tab, newline and backslash in a path as a
// backslash and three octal digits.
std::string decodeEscapes(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](std::size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
        // A backslash without three octal digits after it is kept as it stands. "\040" gives 0 <<
        // 6 | 4 << 3 | 0 = 32, a space.
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            text.push_back(static_cast<char>((field[i + 1] - '0') << 6 | (field[i + 2] - '0') << 3 | (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

// A run of spaces counts as one separator, so no field is ever empty.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

// Both numbers must fill their side of the colon: "8:1" is read, while "8:", "8:1x" and "8" fail
// and leave `device` as it was.
bool readDevice(std::string_view field, dev_t& device)
{
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos)
        return false;
    unsigned major = 0, minor = 0;
    const char* const end = field.data() + field.size();
    const auto majorRead = std::from_chars(field.data(), field.data() + colon, major);
    const auto minorRead = std::from_chars(field.data() + colon + 1, end, minor);
    if (majorRead.ec != std::errc{} || majorRead.ptr != field.data() + colon || minorRead.ec != std::errc{}
        || minorRead.ptr != end)
        return false;
    device = makedev(major, minor);
    return true;
}

} // namespace

// Names are compared whole, so "nfs" does not cover "nfs4", and a type in none of the lists counts
// as Local.
MountTable::Kind MountTable::kindOf(std::string_view type)
{
    // The kernel's own file systems, as the walk counts them but never enters
    // them (see PseudoFileSystems), devtmpfs among them.
    static constexpr std::array<std::string_view, 21> pseudo = {
        "proc",     "sysfs",      "devpts",   "cgroup",      "cgroup2", "debugfs", "tracefs",
        "securityfs", "pstore",   "bpf",      "configfs",    "fusectl", "mqueue",  "binfmt_misc",
        "efivarfs", "hugetlbfs",  "selinuxfs", "smackfs",    "nsfs",    "rpc_pipefs", "devtmpfs"};
    static constexpr std::array<std::string_view, 6> network = {"nfs", "nfs4", "cifs", "smb3", "sshfs", "fuse.sshfs"};
    static constexpr std::array<std::string_view, 2> optical = {"iso9660", "udf"};
    static constexpr std::array<std::string_view, 2> removable = {"vfat", "exfat"};
    const auto in = [type](const auto& names) { return std::find(names.begin(), names.end(), type) != names.end(); };
    if (in(pseudo))
        return Kind::Pseudo;
    if (in(network))
        return Kind::Network;
    if (in(optical))
        return Kind::Optical;
    if (in(removable))
        return Kind::Removable;
    return Kind::Local;
}

MountTable MountTable::parse(std::string_view mountinfo)
{
    // id parent major:minor root mount-point options [optional...] - type source super-options
    MountTable table;
    while (!mountinfo.empty()) {
        const std::size_t newline = std::min(mountinfo.find('\n'), mountinfo.size());
        const std::vector<std::string_view> fields = splitFields(mountinfo.substr(0, newline));
        // A last line without a newline has newline == size, and removing one more than that would
        // be undefined.
        mountinfo.remove_prefix(std::min(newline + 1, mountinfo.size()));

        // The count of optional fields varies, so the separator is searched for from index 6, past
        // the fixed fields.
        const auto separator = std::find(fields.begin() + std::min<std::size_t>(6, fields.size()), fields.end(), "-");
        Mount mount;
        // The size is checked before fields[2] is touched, and a missing "-" gives distance 0.
        // Three left from the separator on make separator[1] and separator[2] valid.
        if (fields.size() < 6 || std::distance(separator, fields.end()) < 3 || !readDevice(fields[2], mount.device))
            continue;
        // Decoded only after the split, or a space within a path would cut it in two.
        mount.mountPoint = decodeEscapes(fields[4]);
        mount.type = decodeEscapes(separator[1]);
        mount.source = decodeEscapes(separator[2]);
        mount.kind = kindOf(mount.type);
        table.m_mounts.push_back(std::move(mount));
    }
    return table;
}

MountTable MountTable::read()
{
    std::ifstream file("/proc/self/mountinfo");
    std::ostringstream text;
    // If the file cannot be opened, the text stays empty and so does the table.
    text << file.rdbuf();
    return parse(text.str());
}
