#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// What a scan file says of one entry: the keys of ncdu's info object that
// the walk's figures come from.
struct ScanEntryInfo {
    // Why ncdu (or another writer) left an entry out; gdu and ncdu 1.x spell
    // the other file system "othfs", ncdu 2.x "otherfs".
    enum class Excluded { No, Pattern, OtherFileSystem, KernelFileSystem, FirmLink, Other };

    std::string name;
    std::int64_t asize = 0;
    std::int64_t dsize = 0;
    std::optional<std::uint64_t> dev; // where given: else the folder's
    std::uint64_t ino = 0;
    std::uint32_t nlink = 0;
    bool hlnkc = false;
    bool readError = false;
    int error = 0; // the errno this tool saves beside read_error
    Excluded excluded = Excluded::No;

    // Back to no facts, the name's room kept for the next entry.
    void clear()
    {
        std::string room = std::move(name);
        room.clear();
        *this = {};
        name = std::move(room);
    }
};
