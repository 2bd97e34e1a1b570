#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

// The files with more than one hard link met so far in a run, so that the
// space of each is counted once. Only such files are kept: memory grows with
// their number, not with the walk's.
class HardLinkedFiles {
public:
    // Records the file (device, inode) as met; true when it was not met before.
    bool recordMeeting(std::uint64_t device, std::uint64_t inode)
    {
        return m_met.insert(Identity{device, inode}).second;
    }

    void clear() { m_met = {}; }
    std::size_t size() const { return m_met.size(); }

private:
    struct Identity {
        std::uint64_t device;
        std::uint64_t inode;
        bool operator==(const Identity&) const = default;
    };
    struct IdentityHash {
        std::size_t operator()(const Identity& id) const noexcept
        {
            return std::hash<std::uint64_t>{}(id.inode * 0x9E3779B97F4A7C15ULL ^ id.device);
        }
    };

    std::unordered_set<Identity, IdentityHash> m_met;
};
