#pragma once

#include "FolderSnapshot.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A folder the walk may enter, as the look-ahead tracks it.
struct FolderTask {
    // Dropped: the look-ahead let go of it (the walk was done with its parent,
    // or descriptors or memory ran short); should the walk still get there,
    // it reads the folder itself.
    enum class State { Pending, Reading, Done, Taken, Dropped };

    std::weak_ptr<FolderSnapshot> parent;
    const char* name = nullptr; // in the parent's names
    State state = State::Pending;
    std::shared_ptr<FolderSnapshot> result;
};

// Lists folders ahead of the walk on one helper thread, in the order the walk
// will enter them (depth first), so that the walk finds most folders already
// read. Only the reading moves: the walk still takes every entry in order on
// its own thread. When the walk needs a folder the helper is still reading,
// it reads another pending folder itself rather than wait. What is read ahead
// is bounded in entries and in folders, each holding a descriptor: at most
// half of those the process has free. The walk's own reads come first: a
// folder the helper cannot open for want of descriptors or memory is left to
// the walk, and when the walk runs short itself, everything read ahead is let
// go before it tries again. All of it, the helper thread and every
// descriptor, goes with this object.
class LookAheadReader {
public:
    static constexpr std::size_t kMaxEntriesAhead = 65536;
    static constexpr std::size_t kMaxFoldersAhead = 512;

    LookAheadReader();
    ~LookAheadReader();
    LookAheadReader(const LookAheadReader&) = delete;
    LookAheadReader& operator=(const LookAheadReader&) = delete;

    // The folder at `where`, for the walk (its own thread only); `task` is
    // the look-ahead's record of it, if it has one.
    std::shared_ptr<FolderSnapshot> open(const FolderLocation& where, FolderTask* task = nullptr);

    // The walk is done with `folder`: the subfolders it did not enter are dropped.
    void done(FolderSnapshot& folder);

    // Figures for tests and benchmarks.
    std::size_t foldersReadByHelper() const;
    std::size_t maxFoldersAhead() const;

private:
    using Lock = std::unique_lock<std::mutex>;

    void helperLoop();
    std::shared_ptr<FolderTask> nextPendingTask(); // with the lock held
    bool readTask(Lock& lock, const std::shared_ptr<FolderTask>& task, std::size_t budget);
    std::shared_ptr<FolderSnapshot> readForWalk(Lock& lock, const FolderLocation& where);
    bool releaseReadAhead(Lock& lock);
    void addChildren(const std::shared_ptr<FolderSnapshot>& snapshot);
    void drop(FolderTask& task);
    bool underCaps() const { return m_entriesAhead < kMaxEntriesAhead && m_foldersAhead < m_maxFoldersAhead; }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::weak_ptr<FolderTask>> m_pending; // front first: the walk's order
    std::vector<FolderSnapshot*> m_walkPath; // the folders the walk has open, outermost first
    std::size_t m_entriesAhead = 0; // in folders read but not yet taken by the walk
    std::size_t m_foldersAhead = 0;
    std::size_t m_maxFoldersAhead = kMaxFoldersAhead;
    std::size_t m_readsInFlight = 0; // folders being read for the look-ahead, each with a descriptor
    std::size_t m_readByHelper = 0;
    bool m_stop = false;
    std::thread m_helper;
};
