#pragma once

#include "FolderFigures.h"

#include <cstdint>
#include <string>
#include <string_view>

// Told by a TallyingFolderSource what a walk met, folder by folder. Paths
// are bytes relative to the start folder, as the report's rows give them:
// "./" for the start folder, "./Docs/Old/" below it.
class TallyListener {
public:
    virtual ~TallyListener() = default;

    // The walk enters a folder (the start folder first).
    virtual void folderEntered(const std::string& path) = 0;
    // A file (any entry that is no folder) of the folder entered last and
    // not yet done, with the bytes it counts.
    virtual void fileListed(const std::string& folderPath, std::string_view name, std::int64_t bytes) = 0;
    // The walk is done with a folder: what it and its subtree hold.
    virtual void folderDone(const std::string& path, const FolderFigures& figures) = 0;
};
