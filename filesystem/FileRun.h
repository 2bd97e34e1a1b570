#pragma once

#include "FolderEntry.h"
#include "RunLimits.h"

#include <cstdint>

// Consecutive files of one folder, taken by the walk at once instead of one
// by one: how many, and their sizes added up as the walk adds each file's
// (its bytes, and its bytes divided by 1000, remainder dropped). The sums
// stay below 2^52, where the walk's doubles still add whole numbers exactly.
struct FileRun {
    static constexpr std::uint64_t kMostThousands = std::uint64_t{1} << 52;

    std::uint64_t files = 0;
    std::uint64_t thousands = 0;
    std::uint64_t bytes = 0;

    // Adds a file of `size` bytes (`diskSize` on disk, with `links` hard
    // links) when the limits let it join the run; false, and nothing added,
    // when the walk must take it on its own.
    bool add(std::int64_t size, std::int64_t diskSize, std::uint64_t links, const RunLimits& limits)
    {
        if (files >= limits.files || (limits.diskUsage && links > 1))
            return false;
        const std::int64_t counted = limits.diskUsage ? diskSize : size;
        if (counted < 0)
            return false;
        const auto entryBytes = static_cast<std::uint64_t>(counted);
        const std::uint64_t entryThousands = entryBytes / 1000;
        if (entryThousands > limits.mostThousands)
            return false;
        if (entryThousands >= kMostThousands - thousands || entryBytes > ~bytes)
            return false;
        ++files;
        thousands += entryThousands;
        bytes += entryBytes;
        return true;
    }
    // Adds the files of `other` at once, as as many calls of add() would:
    // files of none over `largestThousands` thousands, each with a single
    // link and counted as `limits` count them. False, and nothing added,
    // unless all of them join the run.
    bool addAll(const FileRun& other, std::uint64_t largestThousands, const RunLimits& limits)
    {
        if (files > limits.files || other.files > limits.files - files || largestThousands > limits.mostThousands)
            return false;
        // As a sum stays below its bound, so does every part of it.
        if (other.thousands >= kMostThousands - thousands || other.bytes > ~bytes)
            return false;
        files += other.files;
        thousands += other.thousands;
        bytes += other.bytes;
        return true;
    }
    // The same for an entry listed earlier; a folder, or an entry that
    // could not be sized, never joins.
    bool add(const EntryFacts& facts, const RunLimits& limits)
    {
        return !facts.isFolder && facts.statError == 0 && add(facts.size, facts.diskSize, facts.linkCount, limits);
    }
};
