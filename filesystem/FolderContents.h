#pragma once

#include "FileRun.h"
#include "FolderSnapshot.h"
#include "OpenFolder.h"

#include <memory>

class LookAheadReader;

// What the walk lists one folder through when folders are read ahead: the
// entries read in advance, then the rest straight from the file system, in
// the order the file system gives. When it goes, the look-ahead forgets the
// subfolders the walk did not enter.
class FolderContents : public OpenFolder {
public:
    FolderContents(LookAheadReader& reader, std::shared_ptr<FolderSnapshot> snapshot);
    FolderContents(const FolderContents&) = delete;
    FolderContents& operator=(const FolderContents&) = delete;
    ~FolderContents() override;

    bool next(FolderEntry& entry) override;
    void takeFiles(FileRun& run, const RunLimits& limits) override;
    std::unique_ptr<OpenFolder> openSubfolder() override;
    int resourceError() const override { return m_snapshot->listing.resourceError(); }
    int readError() const override { return m_snapshot->listing.readError(); }
    std::uint64_t device() const override { return m_snapshot->listing.device(); }

private:
    LookAheadReader& m_reader;
    std::shared_ptr<FolderSnapshot> m_snapshot;
    // Where the next entry is: the Item m_next, unless RunFiles come before it.
    std::size_t runFilesBeforeNextItem() const;
    // The RunFiles from `first` up to `end` as a run: their count and what they add up to.
    FileRun runFiles(std::size_t first, std::size_t end) const;
    std::size_t m_next = 0;
    std::size_t m_nextRunFile = 0;
    const char* m_lastName = nullptr;
    std::uint64_t m_lastInode = 0;
    FolderTask* m_lastTask = nullptr; // the look-ahead's record of the last entry, if any
};
