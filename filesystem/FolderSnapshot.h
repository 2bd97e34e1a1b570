#pragma once

#include "FolderListing.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FolderTask;

// A folder's entries read in advance: up to a budget of entries, then the
// open listing that continues where they end. It owns the folder's
// descriptor, which its subfolders are opened relative to.
struct FolderSnapshot {
    struct Item {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        EntryFacts facts;
        std::shared_ptr<FolderTask> task; // for subfolders the look-ahead may read
    };

    explicit FolderSnapshot(const FolderLocation& where) : listing(where) {}

    // Reads up to `budget` entries; the rest stays in `listing`. Stops early,
    // incomplete, once `stop` is set.
    void read(std::size_t budget, const std::atomic<bool>* stop = nullptr);

    FolderListing listing;
    std::string names; // every name, NUL-terminated
    std::vector<Item> items;
    bool complete = false; // `listing` has no entries left
    bool readOnHelper = false; // made (and allocated) on one of the look-ahead's helpers
};
