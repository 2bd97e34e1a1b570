#pragma once

#include "FolderSnapshot.h"
#include "LookAheadTuning.h"
#include "WalkPlace.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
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
    std::uint64_t inode = 0;    // as the parent's listing gave it
    // Where it comes in the walk's order: its parent's place and its index
    // among the parent's subfolders.
    std::shared_ptr<const WalkPlace> parentPlace;
    std::uint32_t index = 0;
    State state = State::Pending;
    std::shared_ptr<FolderSnapshot> result;
    // Set by whoever begins to list the folder, without the lock: a helper
    // that has it among a batch not yet read, or the walk that gets there
    // first and reads it itself rather than wait for the batch.
    std::atomic<bool> listingBegun = false;
};

// Lists folders ahead of the walk on helper threads, in the order the walk
// will enter them (depth first), so that the walk finds most folders already
// read. Helpers read several folders at once and finish them in any order:
// each folder's subfolders join the pending ones at its own place in the
// walk's order (WalkPlace), never simply in front, or the helpers would run
// off into a later part of the tree while the walk reads the part it is in.
// Only the reading moves: the walk still takes every entry in order on its
// own thread. When the walk needs a folder a helper is still reading, it
// reads another pending folder itself meanwhile while reads answer at once,
// and waits while they are slow.
//
// One helper mostly keeps up when the storage answers at once (a warm
// cache): the cost is then in the kernel's CPU time, and on two cores more
// threads only compete. Where there are more CPUs and the walk still catches
// up with helpers busy on theirs, another helper starts, as long as the walk
// and every helper each have a CPU of their own. Cold disks and network file
// systems answer slowly and take many requests at once: a helper whose reads
// spend a good share of their time asleep, most of them blocking on the
// storage, starts another, up to a ceiling (LookAheadTuning), so that many
// folders are listed and stat-ed at once.
//
// What is read ahead is bounded in entries, in folders, and in descriptors:
// a folder read whole that has no subfolders gives its descriptor back at
// once (FolderSnapshot), the others hold theirs until the walk is done with
// them, as do those being read; at most half of those the process has free.
// A walk that spends a while in one huge folder so lets the helpers read on
// through thousands of small folders after it, not just the few hundred
// descriptors allow. Helpers that find a bound reached sleep until the walk
// has taken a quarter of it, so that the walk and the helpers do not wake
// each other for every folder. The walk's own reads come first: a folder a
// helper cannot open for want of descriptors or memory is left to the walk,
// and when the walk runs short itself, everything read ahead is let go
// before it tries again. All of it, the helper threads and every descriptor, goes with this
// object; a helper stops within the entry it is reading.
class LookAheadReader {
public:
    static constexpr std::size_t kMaxEntriesAhead = 65536;
    static constexpr std::size_t kMaxFoldersAhead = 4096;
    static constexpr std::size_t kMaxDescriptorsAhead = 512;
    // Folders a helper takes at once while reads answer at once: it takes
    // the lock once for them all, not once for each.
    static constexpr std::size_t kHelperBatch = 8;
    // Folders the walk is done with, kept for a helper to free (see
    // retire()): at most this many, and only small ones, so that they
    // never hold much memory.
    static constexpr std::size_t kMaxRetired = 256;
    static constexpr std::size_t kMaxRetiredEntries = 64;

    explicit LookAheadReader(LookAheadTuning tuning = {});
    ~LookAheadReader();
    LookAheadReader(const LookAheadReader&) = delete;
    LookAheadReader& operator=(const LookAheadReader&) = delete;

    // The folder at `where`, for the walk (its own thread only); `task` is
    // the look-ahead's record of it, if it has one.
    std::shared_ptr<FolderSnapshot> open(const FolderLocation& where, FolderTask* task = nullptr);

    // The walk is done with `folder`: the subfolders it did not enter are dropped.
    void done(std::shared_ptr<FolderSnapshot> folder);

    // Figures for tests and benchmarks.
    std::size_t foldersReadByHelper() const;
    std::size_t entriesAhead() const; // read ahead and not yet taken by the walk
    std::size_t entriesReserved() const; // held for reads in flight
    std::size_t maxDescriptorsAhead() const;
    std::size_t descriptorsAhead() const; // held by folders read ahead and not yet taken
    std::size_t helpersStarted() const;
    // Every helper waits, with nothing it may take: all was read that may
    // be, for now.
    bool helpersIdle() const;

private:
    using Lock = std::unique_lock<std::mutex>;

    struct ReadWatch;

    // A task a helper has taken, with the parent that keeps its descriptor
    // open, and what its read gave.
    struct Claim {
        std::shared_ptr<FolderTask> task;
        std::shared_ptr<FolderSnapshot> parent;
        std::shared_ptr<FolderSnapshot> snapshot;
        // Its share of m_entriesReserved: the entries it may read until it
        // is read, then those it read until it is published.
        std::size_t reserved = 0;
        bool read = false;
    };
    // The folders a helper took at once; fixed in size, so that taking them
    // never allocates.
    struct Batch {
        std::array<Claim, kHelperBatch> claims;
        std::size_t size = 0;
        std::span<Claim> taken() { return {claims.data(), size}; }
    };

    void startHelper(); // with the lock held
    void startHelperForTheCpu(); // the walk's thread, with the lock held
    void helperLoop();
    std::shared_ptr<FolderTask> nextPendingTask(); // with the lock held
    bool claim(Claim& claim); // with the lock held
    void readClaimed(Claim& claim); // without the lock
    bool publish(Claim& claim); // with the lock held
    bool readTask(Lock& lock, const std::shared_ptr<FolderTask>& task, std::size_t budget);
    std::size_t claimBatch(Batch& batch, std::size_t most); // with the lock held
    void readBatch(std::span<Claim> batch, ReadWatch& watch);
    void publishBatch(Batch& batch); // with the lock held
    std::shared_ptr<FolderSnapshot> readForWalk(Lock& lock, const FolderLocation& where);
    bool releaseReadAhead(Lock& lock);
    bool mayEnter(std::string_view name) const;
    const RunLimits* runLimits() const { return m_tuning.runs ? &*m_tuning.runs : nullptr; }
    void addChildren(const std::shared_ptr<FolderSnapshot>& snapshot, const FolderTask* own); // with the lock held
    struct Pending;
    void addPending(std::span<Pending> folders); // with the lock held
    void drop(FolderTask& task);
    void leavePath(FolderSnapshot& folder); // the walk's thread only
    void retire(std::shared_ptr<FolderSnapshot> folder); // the walk's thread only
    void handOverRetired(); // the walk's thread, with the lock held
    void freeRetired(Lock& lock, std::vector<std::shared_ptr<FolderSnapshot>>& spare); // a helper
    void wakeHelpers(); // with the lock held
    // Entries that may still be read ahead, beyond those read and those
    // held for reads in flight.
    std::size_t entriesFree() const { return kMaxEntriesAhead - m_entriesAhead - m_entriesReserved.load(); }
    bool underCaps() const
    {
        return entriesFree() > 0 && m_foldersAhead + m_readsInFlight < m_maxFoldersAhead
            && m_descriptorsAhead + m_readsInFlight < m_maxDescriptorsAhead;
    }
    // Room for a quarter of the bounds: what wakes a helper that found them reached.
    bool helpersHaveWork() const
    {
        return !m_pending.empty() && entriesFree() > kMaxEntriesAhead / 4
            && m_foldersAhead + m_readsInFlight + m_maxFoldersAhead / 4 < m_maxFoldersAhead
            && m_descriptorsAhead + m_readsInFlight + m_maxDescriptorsAhead / 4 < m_maxDescriptorsAhead;
    }
    // A folder read ahead counts against the bound of folders, and, while
    // it keeps its descriptor, against that of descriptors.
    void countAhead(const FolderSnapshot& folder);
    void uncountAhead(const FolderSnapshot& folder);

    const LookAheadTuning m_tuning;
    const std::size_t m_cpus; // the walk and its helpers run on so many at the most
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // a read ended: for the walk, waiting on one
    std::condition_variable m_work;    // for idle helpers
    // Also read, without the lock, by helpers between the reads of a batch.
    std::atomic<bool> m_walkWaiting = false;
    std::size_t m_idleHelpers = 0;
    // The last read a helper made was slow (waited on the storage, or looked
    // like it): the walk then waits for a folder a helper is reading rather
    // than take a slow read of its own meanwhile.
    bool m_readsAreSlow = false;
    // The last window of reads a helper ended found them busy on its CPU,
    // and no helper started since.
    bool m_readsBusyOnCpu = false;
    // A folder not yet read, with its place kept here too: the task may be
    // gone (the walk left its parent), and the order must still hold.
    struct Pending {
        std::shared_ptr<const WalkPlace> parentPlace;
        std::uint32_t index = 0;
        std::weak_ptr<FolderTask> task;
    };
    std::deque<Pending> m_pending; // front first: the walk's order
    std::uint64_t m_trees = 0; // trees of places begun: folders the walk opened unknown
    // The folders the walk has open, outermost first: touched by the walk's thread only.
    std::vector<FolderSnapshot*> m_walkPath;
    // Folders the walk is done with, closed, for a helper to free: first the
    // walk's own list (no lock), then handed over under the lock.
    std::vector<std::shared_ptr<FolderSnapshot>> m_retiring;
    std::vector<std::shared_ptr<FolderSnapshot>> m_retired;
    std::size_t m_entriesAhead = 0; // in folders read but not yet taken by the walk
    // The budgets of reads in flight (see Claim). Raised under the lock;
    // lowered also without it, by a helper as each read of a batch ends,
    // which only ever leaves more room than the lock's holder counted on.
    std::atomic<std::size_t> m_entriesReserved = 0;
    std::size_t m_foldersAhead = 0;
    std::size_t m_maxFoldersAhead = kMaxFoldersAhead;
    std::size_t m_descriptorsAhead = 0; // of the folders read ahead, those that hold one
    std::size_t m_maxDescriptorsAhead = kMaxDescriptorsAhead;
    std::size_t m_readsInFlight = 0; // folders being read for the look-ahead, each with a descriptor
    std::size_t m_readByHelper = 0;
    std::atomic<bool> m_stop = false; // also read, without the lock, by reads in progress
    std::vector<std::thread> m_helpers; // only grows, and not once m_stop is set
};
