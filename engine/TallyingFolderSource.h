#pragma once

#include "EntrySizing.h"
#include "FolderSource.h"
#include "TallyListener.h"

#include <memory>

// A FolderSource around another that adds up, as the walk lists them, what
// each folder and its subtree hold, and tells a TallyListener folder by
// folder: the entries are sized as the walk sizes them (EntrySizing), the
// walk gets the very entries the source beneath gives, and only the folders
// the walk enters are counted as walked. One source serves one walk.
class TallyingFolderSource : public FolderSource {
public:
    TallyingFolderSource(std::unique_ptr<FolderSource> source, TallyListener& listener, bool diskUsage);

    std::unique_ptr<OpenFolder> openStart(const char* path) override;

    // Walks the whole tree at `path` as a walk with subfolders (or, without
    // `cascade`, only the start folder) would, for its tally alone; returns
    // the start folder's device.
    static std::uint64_t walk(FolderSource& source, const char* path, bool cascade);

private:
    std::unique_ptr<FolderSource> m_source;
    TallyListener& m_listener;
    EntrySizing m_sizing;
};
