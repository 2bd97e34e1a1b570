#pragma once

#include "FolderListing.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FolderTask;

// A folder's entries read in advance: up to a budget of entries, then the
// open listing that continues where they end. It owns the folder's
// descriptor, which its subfolders are opened relative to; a folder read
// whole that has none gives it back at once.
//
// Where the walk takes files in runs (FileRun) within lasting limits, a file
// of one link that may join any such run is kept apart as a RunFile: its
// name, and the sums of the folder's RunFiles up to it, so that the walk adds
// up a run of them at once, whatever its length. Should the walk ask for one
// on its own, it gets the bytes it counts (the limits say which size that
// is) as both its sizes. The entries keep their order: an Item knows how
// many RunFiles come before it.
struct FolderSnapshot {
    struct Item {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        EntryFacts facts;
        std::shared_ptr<FolderTask> task; // for subfolders the look-ahead may read
        std::uint32_t runFilesBefore = 0; // RunFiles listed before this entry
    };
    struct RunFile {
        // The bytes the RunFiles count up to this one, this one included
        // (their lengths, or the space they take on disk, as the limits
        // said), and those divided by 1000 one by one (remainders dropped).
        std::uint64_t thousandsThrough;
        std::uint64_t bytesThrough;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
    };

    explicit FolderSnapshot(const FolderLocation& where) : listing(where) {}

    // Reads up to `budget` entries; the rest stays in `listing`. Stops early,
    // incomplete, once `stop` is set. With `runs`, the limits that hold for
    // every run the walk takes (whatever its count of files), the files that
    // may join one are kept as RunFiles, as far as their sums stay within
    // what one run may add up.
    void read(std::size_t budget, const std::atomic<bool>* stop = nullptr, const RunLimits* runs = nullptr);

    std::size_t entries() const { return items.size() + runFiles.size(); }
    std::string_view nameOf(const Item& item) const { return {names.data() + item.nameOffset, item.nameLength}; }
    // A folder among the entries, not "." or "..".
    bool isSubfolder(const Item& item) const;

    FolderListing listing;
    std::string names; // every name, NUL-terminated
    std::vector<Item> items;
    std::vector<RunFile> runFiles;
    std::uint64_t largestRunFileThousands = 0;
    bool complete = false; // `listing` has no entries left
    bool readOnHelper = false; // made (and allocated) on one of the look-ahead's helpers

private:
    bool hasSubfolders() const; // among the entries read
    // Keeps the file `name` as the RunFile that brought the sums of all
    // RunFiles to `allRunFiles`.
    void keepRunFile(const char* name, const FileRun& allRunFiles);
};
