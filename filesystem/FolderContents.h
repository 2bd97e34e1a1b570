#pragma once

#include "FolderListing.h"

#include <memory>
#include <string>
#include <vector>

class LookAheadReader;

// A folder's entries read in advance: up to a budget of entries, then the
// open listing that continues where they end. It owns the folder's
// descriptor, which its subfolders are opened relative to.
struct FolderSnapshot {
    struct Item {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        bool isFolder;
        std::int64_t size;
        std::shared_ptr<FolderTask> task; // for subfolders the look-ahead may read
    };

    explicit FolderSnapshot(const FolderLocation& where) : listing(where) {}

    // Reads up to `budget` entries; the rest stays in `listing`.
    void read(std::size_t budget);

    FolderListing listing;
    std::string names; // every name, NUL-terminated
    std::vector<Item> items;
    bool complete = false; // `listing` has no entries left
};

// What the walk lists one folder through: the entries read in advance, then
// the rest straight from the file system, in the order the file system gives.
// When it goes, the look-ahead forgets the subfolders the walk did not enter.
class FolderContents {
public:
    FolderContents(LookAheadReader* reader, std::shared_ptr<FolderSnapshot> snapshot);
    FolderContents(FolderContents&&) noexcept = default;
    FolderContents& operator=(FolderContents&&) = delete;
    ~FolderContents();

    bool next(FolderEntry& entry);
    int fd() const { return m_snapshot->listing.fd(); }

    // The errno that cut the listing short for want of descriptors or memory, else 0.
    int resourceError() const { return m_snapshot->listing.resourceError(); }

private:
    LookAheadReader* m_reader;
    std::shared_ptr<FolderSnapshot> m_snapshot;
    std::size_t m_next = 0;
};
