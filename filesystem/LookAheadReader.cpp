#include "LookAheadReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <new>
#include <optional>
#include <thread>

namespace {

// The walk's own reads are consumed at once; they only keep a huge folder
// from being held in memory whole.
constexpr std::size_t kWalkBudget = LookAheadReader::kMaxEntriesAhead;

std::size_t openDescriptors()
{
    std::size_t open = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds))
            open += entry->d_name[0] != '.';
        ::closedir(fds);
    }
    return open;
}

// Raises the soft limit of descriptors to the hard one: each folder read
// ahead holds its descriptor until the walk is past it, so allow as many as
// the system lets this process have.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Descriptors this process may still open: its limit less those open now.
std::size_t freeDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::numeric_limits<std::size_t>::max();
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= std::numeric_limits<std::size_t>::max())
        return std::numeric_limits<std::size_t>::max();
    const auto allowed = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t open = openDescriptors();
    return allowed > open ? allowed - open : 0;
}

// The bound of descriptors held ahead: half of the free ones at most, the
// other half staying for the folders open on the walk's path and the
// program's own; the limit is raised first.
std::size_t descriptorsAheadAllowed()
{
    raiseDescriptorLimit();
    return std::min(LookAheadReader::kMaxDescriptorsAhead, freeDescriptors() / 2);
}

// A read of a folder from a warm cache takes tens of microseconds, and about
// a microsecond more for each entry; one that takes over a millisecond, and
// longer than a slow stat of each of its entries, was preempted or waited on
// the storage. A large folder read at the pace of a warm cache is not slow.
constexpr auto kSlowRead = std::chrono::microseconds(1000);
constexpr auto kSlowReadPerEntry = std::chrono::microseconds(20);
// A helper's reads are judged together, over this many or this long,
// whichever comes first: the account costs system calls of its own.
constexpr std::size_t kWindowReads = 64;
constexpr std::chrono::nanoseconds kWindowTime = std::chrono::milliseconds(10);
// Blocks a window must hold at the least to tell of the storage: one cut short
// by time can hold a single slow read, and one block tells nothing.
constexpr long kFewestBlocks = 4;

// This thread's account; none where the kernel keeps no part of it. The
// waits for a CPU come from the scheduler's account, whose running time lags
// for a thread that is running: the CPU time comes from the thread's clock.
std::optional<ThreadAccount> threadAccount()
{
    timespec cpu{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) != 0)
        return std::nullopt;
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0)
        return std::nullopt;
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[96] = {};
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long running = 0, runnable = 0;
    if (length <= 0 || std::sscanf(text, "%llu %llu", &running, &runnable) != 2)
        return std::nullopt;
    return ThreadAccount{std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec),
                         std::chrono::nanoseconds(runnable), usage.ru_nvcsw};
}

// The CPUs this thread may run on, and so the helpers it starts: its CPU
// set (taskset, a container's cpuset), not every CPU the machine has.
std::size_t cpusToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
    // More CPUs than a cpu_set_t holds.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

// Tells whether a helper's reads wait on the storage. Over a window of
// reads, the time they took less the CPU time the thread used and its wait
// for a CPU is the time it slept. Reads that sleep for a good share of their
// time, at least every other one of them blocking, wait on the storage: a
// cold disk, a network file system, where nearly every read blocks. Reads
// from a warm cache hardly sleep; a read that is merely preempted by other
// work, on a busy machine, waits for a CPU, not on the storage; and a few
// long sleeps in a warm walk (the kernel waiting for a lock of its own,
// a dozen blocks in 64 reads at the most where measured) are not a storage
// that more requests at once would help with. Reads that spend most of their
// time on the CPU, hardly waiting for one, are busy on it: the kernel's work
// of listing and stat-ing a warm cache, which another thread on another CPU
// does as fast again.
struct LookAheadReader::ReadWatch {
    explicit ReadWatch(const LookAheadTuning& readerTuning) : tuning(readerTuning) {}

    const LookAheadTuning& tuning;
    bool slow = false;            // the last read took long, for its entries
    bool waitsOnStorage = false;  // as the last window found
    bool busyOnCpu = false;       // as the last window found
    bool windowEnded = false;     // a read of the last batch ended a window
    std::size_t reads = 0;
    std::chrono::steady_clock::time_point start;
    std::chrono::nanoseconds readTime{0};
    std::optional<ThreadAccount> before; // at the window's start

    void begin()
    {
        if (!before)
            before = account();
        start = std::chrono::steady_clock::now();
    }
    // `entries`: how many the read gave.
    void end(std::size_t entries)
    {
        const auto wall = std::chrono::steady_clock::now() - start;
        slow = wall > kSlowRead && wall > kSlowReadPerEntry * static_cast<long>(entries);
        readTime += wall;
        // A batch cut short leaves its windows' ends anywhere among its
        // reads: the end of one is kept until the batch is done with.
        if (++reads < kWindowReads && readTime < kWindowTime)
            return;
        windowEnded = true;
        // The account at the end of one window begins the next. What the
        // thread did between its reads only adds CPU time and waits for a
        // CPU, and so never makes the reads look more asleep than they were.
        // Blocks between reads (waiting for the lock or for work) count too:
        // they can only make the storage look slower, never faster.
        const std::optional<ThreadAccount> now = account();
        busyOnCpu = false;
        if (now && before) {
            const auto cpu = now->cpu - before->cpu;
            const auto waitedForCpu = now->waitedForCpu - before->waitedForCpu;
            const auto slept = readTime - cpu - waitedForCpu;
            const long blocks = now->blocks - before->blocks;
            waitsOnStorage = slept * 4 > readTime && blocks >= kFewestBlocks && blocks * 2 >= static_cast<long>(reads);
            busyOnCpu = !waitsOnStorage && cpu * 2 >= readTime && waitedForCpu * 4 < readTime;
        }
        before = now;
        reads = 0;
        readTime = std::chrono::nanoseconds(0);
    }
    // Read one folder at a time, each handed over as soon as it is read.
    bool singly() const { return slow || waitsOnStorage; }

private:
    std::optional<ThreadAccount> account() const
    {
        return tuning.helperAccount ? tuning.helperAccount() : threadAccount();
    }
};

LookAheadReader::LookAheadReader(LookAheadTuning tuning)
    : m_tuning(std::move(tuning))
    , m_cpus(m_tuning.cpus.value_or(cpusToRunOn()))
    , m_maxDescriptorsAhead(descriptorsAheadAllowed())
{
    const Lock lock(m_mutex);
    const std::size_t initial = std::min(std::max<std::size_t>(m_tuning.initialHelpers, 1), m_tuning.maxHelpers);
    while (m_helpers.size() < initial)
        startHelper();
}

LookAheadReader::~LookAheadReader()
{
    {
        const Lock lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    // No helper starts once m_stop is set: the list stands still.
    for (std::thread& helper : m_helpers)
        helper.join();
}

void LookAheadReader::startHelper()
{
    if (m_stop || m_helpers.size() >= m_tuning.maxHelpers)
        return;
    // Signals (Ctrl-C) are the walk's business: a helper starts with all of
    // them blocked, so that none is ever delivered to it.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        m_helpers.emplace_back([this] { helperLoop(); });
    } catch (const std::system_error&) {
        // No thread to be had: those running carry on.
    } catch (const std::bad_alloc&) {
        // No room to record one: the same.
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The walk caught up with a helper whose reads are busy on its CPU: one
// more helper, on another CPU, reads as much again, as long as the walk and
// every helper each have a CPU of their own. Beyond that they would take
// turns on the CPUs, and the walk's own turn would come later. Not while a
// helper is idle: it found nothing it may take, and neither would another.
void LookAheadReader::startHelperForTheCpu()
{
    if (!m_readsBusyOnCpu || m_idleHelpers > 0 || m_pending.empty() || m_helpers.size() + 2 > m_cpus)
        return;
    // The next one waits until a window of reads tells again.
    m_readsBusyOnCpu = false;
    startHelper();
}

std::size_t LookAheadReader::helpersStarted() const
{
    const Lock lock(m_mutex);
    return m_helpers.size();
}

bool LookAheadReader::helpersIdle() const
{
    const Lock lock(m_mutex);
    // Helpers just woken still count as idle until they run: idle means
    // there is nothing they would take either.
    return m_idleHelpers == m_helpers.size() && m_readsInFlight == 0 && !helpersHaveWork();
}

std::size_t LookAheadReader::foldersReadByHelper() const
{
    const Lock lock(m_mutex);
    return m_readByHelper;
}

std::size_t LookAheadReader::entriesAhead() const
{
    const Lock lock(m_mutex);
    return m_entriesAhead;
}

std::size_t LookAheadReader::entriesReserved() const
{
    const Lock lock(m_mutex);
    return m_entriesReserved;
}

std::size_t LookAheadReader::maxDescriptorsAhead() const
{
    const Lock lock(m_mutex);
    return m_maxDescriptorsAhead;
}

std::size_t LookAheadReader::descriptorsAhead() const
{
    const Lock lock(m_mutex);
    return m_descriptorsAhead;
}

void LookAheadReader::countAhead(const FolderSnapshot& folder)
{
    m_entriesAhead += folder.entries();
    ++m_foldersAhead;
    if (folder.listing.fd() >= 0)
        ++m_descriptorsAhead;
}

// The folder's descriptor is as it was counted: nothing closes it before the
// walk is done with the folder.
void LookAheadReader::uncountAhead(const FolderSnapshot& folder)
{
    m_entriesAhead -= folder.entries();
    --m_foldersAhead;
    if (folder.listing.fd() >= 0)
        --m_descriptorsAhead;
}

std::shared_ptr<FolderTask> LookAheadReader::nextPendingTask()
{
    while (!m_pending.empty()) {
        std::shared_ptr<FolderTask> task = m_pending.front().task.lock();
        m_pending.pop_front();
        if (task && task->state == FolderTask::State::Pending && !task->parent.expired())
            return task;
    }
    return nullptr;
}

// Marks `claim.task` as being read and holds its parent open. Returns false,
// with the task dropped, when the walk is done with the parent.
bool LookAheadReader::claim(Claim& claim)
{
    claim.parent = claim.task->parent.lock(); // keeps its descriptor open
    if (!claim.parent) {
        claim.task->state = FolderTask::State::Dropped;
        return false;
    }
    claim.task->state = FolderTask::State::Reading;
    ++m_readsInFlight;
    return true;
}

// Lists the claimed folder, without the lock, then gives back at once what
// it held of the entries allowed ahead and did not read: the walk and the
// other helpers may read that much more while the rest of a batch is read.
void LookAheadReader::readClaimed(Claim& claim)
{
    try {
        claim.snapshot = std::make_shared<FolderSnapshot>(claim.parent->listing.subfolder(claim.task->name, claim.task->inode));
        claim.snapshot->read(claim.reserved, &m_stop, runLimits());
    } catch (const std::bad_alloc&) {
        claim.snapshot.reset();
    }
    claim.read = true;
    const std::size_t used = claim.snapshot ? std::min(claim.snapshot->entries(), claim.reserved) : 0;
    m_entriesReserved -= claim.reserved - used;
    claim.reserved = used;
}

// Records a claimed folder's read as read ahead, and its subfolders as
// pending. A claimed folder left unread goes back to the pending ones, at
// the front. Returns whether it was kept.
bool LookAheadReader::publish(Claim& claim)
{
    FolderTask& task = *claim.task;
    std::shared_ptr<FolderSnapshot> snapshot = std::move(claim.snapshot);
    claim.parent.reset();
    --m_readsInFlight;
    // What is read is counted ahead below, if it is kept.
    m_entriesReserved -= claim.reserved;
    claim.reserved = 0;
    if (m_stop)
        task.state = FolderTask::State::Dropped; // the run is over: let it go unread
    if (!claim.read) {
        if (task.state == FolderTask::State::Reading) {
            // Should it not fit in the queue, the walk reads it when it gets there.
            task.state = FolderTask::State::Pending;
            Pending again{task.parentPlace, task.index, claim.task};
            addPending({&again, 1});
        }
        return false;
    }
    if (!snapshot || snapshot->listing.resourceError() != 0) {
        // Out of descriptors or memory: the walk reads this folder itself
        // when it gets there, and no more is read ahead than is held now.
        m_maxFoldersAhead = std::min(m_maxFoldersAhead, m_foldersAhead);
        m_maxDescriptorsAhead = std::min(m_maxDescriptorsAhead, m_descriptorsAhead);
        task.state = FolderTask::State::Dropped;
    }
    if (task.state == FolderTask::State::Dropped)
        return false; // the walk went past it meanwhile; its descriptor closes here
    task.state = FolderTask::State::Done;
    task.result = std::move(snapshot);
    countAhead(*task.result);
    addChildren(task.result, &task);
    return true;
}

// Reads `task`'s folder without the lock, then records it as read ahead.
// Returns whether it was read.
bool LookAheadReader::readTask(Lock& lock, const std::shared_ptr<FolderTask>& task, std::size_t budget)
{
    Claim one{task, nullptr, nullptr, 0, false};
    if (!claim(one))
        return false;
    task->listingBegun = true;
    one.reserved = budget;
    m_entriesReserved += budget;
    lock.unlock();
    readClaimed(one);
    lock.lock();
    const bool kept = publish(one);
    if (m_walkWaiting)
        m_changed.notify_all();
    wakeHelpers();
    return kept;
}

// Claims up to `most` pending folders, in the walk's order, within the bounds.
std::size_t LookAheadReader::claimBatch(Batch& batch, std::size_t most)
{
    batch.size = 0;
    // At least one entry for each folder of the batch.
    while (batch.size < std::min({most, batch.claims.size(), entriesFree()}) && underCaps()) {
        std::shared_ptr<FolderTask> task = nextPendingTask();
        if (!task)
            break;
        Claim next{std::move(task), nullptr, nullptr, 0, false};
        if (claim(next))
            batch.claims[batch.size++] = std::move(next);
    }
    return batch.size;
}

// Reads a claimed batch without the lock, in order. It stops early, leaving
// the rest unread, when a read was slow (the walk should not wait for the
// rest of a batch behind the storage) or the walk waits for one of them.
void LookAheadReader::readBatch(std::span<Claim> batch, ReadWatch& watch)
{
    watch.windowEnded = false;
    for (Claim& next : batch) {
        if (m_stop)
            break;
        if (next.task->listingBegun.exchange(true)) {
            // The walk got there first and reads it itself.
            m_entriesReserved -= next.reserved;
            next.reserved = 0;
            continue;
        }
        watch.begin();
        if (m_tuning.beforeHelperRead)
            m_tuning.beforeHelperRead(next.task->name);
        readClaimed(next);
        if (next.snapshot)
            next.snapshot->readOnHelper = true;
        watch.end(next.snapshot ? next.snapshot->entries() : 0);
        if (watch.singly() || m_walkWaiting)
            break;
    }
}

// Publishes a batch in one go. The subfolders of each folder go to the front
// of the pending ones: publishing from the last folder to the first leaves
// them in the walk's order.
void LookAheadReader::publishBatch(Batch& batch)
{
    const std::span<Claim> taken = batch.taken();
    for (auto next = taken.rbegin(); next != taken.rend(); ++next) {
        try {
            if (publish(*next))
                ++m_readByHelper;
        } catch (const std::bad_alloc&) {
            // Listing the subfolders of a folder read ahead: those left
            // out are read by the walk itself; nothing more is read ahead.
            m_maxFoldersAhead = 0;
        }
    }
    for (Claim& done : taken)
        done = Claim{};
    batch.size = 0;
    if (m_walkWaiting)
        m_changed.notify_all();
    wakeHelpers();
}

// The walk reads a folder itself. When descriptors or memory run short and
// the look-ahead holds some, it lets go of them and the walk tries again.
std::shared_ptr<FolderSnapshot> LookAheadReader::readForWalk(Lock& lock, const FolderLocation& where)
{
    for (;;) {
        lock.unlock();
        auto snapshot = std::make_shared<FolderSnapshot>(where);
        snapshot->read(kWalkBudget, nullptr, runLimits());
        lock.lock();
        if (snapshot->listing.resourceError() == 0 || !releaseReadAhead(lock))
            return snapshot;
    }
}

// Drops every folder read ahead, closing its descriptor, and waits for the
// reads in flight. From then on at most half as many are read ahead. Returns
// whether anything was held.
bool LookAheadReader::releaseReadAhead(Lock& lock)
{
    const bool held = m_foldersAhead > 0 || m_readsInFlight > 0;
    for (FolderSnapshot* folder : m_walkPath) {
        for (FolderSnapshot::Item& item : folder->items) {
            if (item.task)
                drop(*item.task);
        }
    }
    m_walkWaiting = true;
    m_changed.wait(lock, [this] { return m_readsInFlight == 0; });
    m_walkWaiting = false;
    m_maxFoldersAhead /= 2;
    m_maxDescriptorsAhead /= 2;
    return held;
}

// The one place that decides whether a subfolder may be read ahead: only one
// the walk will enter.
bool LookAheadReader::mayEnter(std::string_view name) const
{
    return !m_tuning.mayEnter || m_tuning.mayEnter(name);
}

// The subfolders of a folder just read come next after it in the walk's
// order, in listing order. Their records are made in one block, shared by
// them all. `own` is the folder's own record: none for one the walk opened
// that the look-ahead knew nothing of.
void LookAheadReader::addChildren(const std::shared_ptr<FolderSnapshot>& snapshot, const FolderTask* own)
{
    const auto mayBeRead = [this, &snapshot](const FolderSnapshot::Item& item) {
        return snapshot->isSubfolder(item) && mayEnter(snapshot->nameOf(item));
    };
    const auto count = static_cast<std::size_t>(std::count_if(snapshot->items.begin(), snapshot->items.end(), mayBeRead));
    if (count == 0)
        return;
    const auto place = own ? std::make_shared<const WalkPlace>(WalkPlace{own->parentPlace, own->parentPlace->tree,
                                                                         own->parentPlace->depth + 1, own->index})
                           : std::make_shared<const WalkPlace>(WalkPlace{nullptr, ++m_trees, 0, 0});
    const auto tasks = std::make_shared<std::vector<FolderTask>>(count);
    std::vector<Pending> children;
    children.reserve(count);
    for (FolderSnapshot::Item& item : snapshot->items) {
        if (!mayBeRead(item))
            continue;
        const auto index = static_cast<std::uint32_t>(children.size());
        item.task = std::shared_ptr<FolderTask>(tasks, &(*tasks)[index]);
        item.task->parent = snapshot;
        item.task->name = snapshot->nameOf(item).data();
        item.task->inode = item.facts.inode;
        item.task->parentPlace = place;
        item.task->index = index;
        children.push_back(Pending{place, index, item.task});
    }
    addPending(children);
}

// Puts `folders`, consecutive in the walk's order, among the pending ones
// where they belong. Mostly that is at or near the front.
void LookAheadReader::addPending(std::span<Pending> folders)
{
    const Pending& first = folders.front();
    const auto at = std::partition_point(m_pending.begin(), m_pending.end(), [&first](const Pending& pending) {
        return WalkPlace::walksBefore(pending.parentPlace.get(), pending.index, first.parentPlace.get(), first.index);
    });
    m_pending.insert(at, std::make_move_iterator(folders.begin()), std::make_move_iterator(folders.end()));
}

void LookAheadReader::wakeHelpers()
{
    if (m_idleHelpers > 0 && helpersHaveWork())
        m_work.notify_all();
}

void LookAheadReader::helperLoop()
{
    ReadWatch watch(m_tuning);
    Batch batch;
    std::vector<std::shared_ptr<FolderSnapshot>> retired;
    Lock lock(m_mutex);
    while (!m_stop) {
        freeRetired(lock, retired);
        // One folder at a time while reads wait on the storage, so that each
        // is handed over as soon as it is read.
        const std::size_t most = watch.singly() ? 1 : kHelperBatch;
        if (claimBatch(batch, most) == 0) {
            ++m_idleHelpers;
            m_work.wait(lock, [this] { return m_stop || helpersHaveWork(); });
            --m_idleHelpers;
            continue;
        }
        // The entries still allowed ahead, a share for each helper shared
        // among the batch, and held for each folder until it is read (the
        // entries it did not read) or published (those it did): helpers
        // reading at once never read more between them.
        const std::size_t budget = std::max<std::size_t>(1, entriesFree() / (batch.size * m_helpers.size()));
        for (Claim& next : batch.taken())
            next.reserved = budget;
        m_entriesReserved += budget * batch.size;
        lock.unlock();
        readBatch(batch.taken(), watch);
        lock.lock();
        m_readsAreSlow = watch.singly();
        if (watch.windowEnded)
            m_readsBusyOnCpu = watch.busyOnCpu;
        publishBatch(batch);
        // The storage made this helper wait: another helper's request can
        // be in flight meanwhile, if there is more to read.
        if (watch.windowEnded && watch.waitsOnStorage && m_idleHelpers == 0 && !m_pending.empty())
            startHelper();
    }
}

std::shared_ptr<FolderSnapshot> LookAheadReader::open(const FolderLocation& where, FolderTask* const task)
{
    Lock lock(m_mutex);
    while (task && task->state == FolderTask::State::Reading) {
        // A helper took it among a batch it has not yet got to: the walk
        // reads it itself rather than wait for those before it.
        if (!task->listingBegun.exchange(true)) {
            task->state = FolderTask::State::Taken;
            break;
        }
        // The helper is on it: read another pending folder meanwhile, while
        // reads answer at once; or wait.
        startHelperForTheCpu();
        const std::shared_ptr<FolderTask> other = underCaps() && !m_readsAreSlow ? nextPendingTask() : nullptr;
        if (other) {
            readTask(lock, other, std::max<std::size_t>(1, entriesFree() / (m_helpers.size() + 1)));
        } else {
            m_walkWaiting = true;
            m_changed.wait(lock, [task] { return task->state != FolderTask::State::Reading; });
            m_walkWaiting = false;
        }
    }
    std::shared_ptr<FolderSnapshot> snapshot;
    if (task && task->state == FolderTask::State::Done) {
        task->state = FolderTask::State::Taken;
        snapshot = std::move(task->result);
        uncountAhead(*snapshot);
    } else {
        // Not read yet, or unknown to the look-ahead: the walk reads it itself.
        if (task)
            task->state = FolderTask::State::Taken;
        snapshot = readForWalk(lock, where);
        addChildren(snapshot, task);
    }
    m_walkPath.push_back(snapshot.get());
    handOverRetired();
    wakeHelpers();
    return snapshot;
}

void LookAheadReader::drop(FolderTask& task)
{
    if (task.state == FolderTask::State::Done) {
        uncountAhead(*task.result);
        for (FolderSnapshot::Item& item : task.result->items) {
            if (item.task)
                drop(*item.task);
        }
        task.result.reset();
    }
    if (task.state != FolderTask::State::Taken)
        task.state = FolderTask::State::Dropped;
    // A helper that has it in a batch not yet read skips it.
    task.listingBegun = true;
}

void LookAheadReader::done(std::shared_ptr<FolderSnapshot> folder)
{
    // The walk's path is the walk's own. A folder with no subfolder the
    // look-ahead knows of leaves nothing to drop: no need for the lock.
    const bool hasTasks = std::any_of(folder->items.begin(), folder->items.end(),
                                      [](const FolderSnapshot::Item& item) { return item.task != nullptr; });
    if (hasTasks) {
        const Lock lock(m_mutex);
        for (FolderSnapshot::Item& item : folder->items) {
            if (item.task)
                drop(*item.task);
        }
        wakeHelpers();
    }
    leavePath(*folder);
    retire(std::move(folder));
}

void LookAheadReader::leavePath(FolderSnapshot& folder)
{
    if (const auto open = std::find(m_walkPath.rbegin(), m_walkPath.rend(), &folder); open != m_walkPath.rend())
        m_walkPath.erase(std::next(open).base());
}

// A folder a helper read is best freed on a helper: glibc's allocator takes
// the lock of the helper's arena for a free made on another thread, which
// then contends with the helper's next allocation on every folder. So the
// walk closes a small folder at once and keeps it, memory only, for a
// helper to free. A large one is freed here (its cost is spread over its
// entries), and one still held elsewhere (by a helper reading a subfolder)
// by whoever lets go of it last.
void LookAheadReader::retire(std::shared_ptr<FolderSnapshot> folder)
{
    if (!folder->readOnHelper || folder->entries() > kMaxRetiredEntries || folder.use_count() != 1)
        return;
    folder->listing.close();
    try {
        m_retiring.push_back(std::move(folder));
    } catch (const std::bad_alloc&) {
        // Freed here, then.
    }
}

// Hands the walk's retired folders to the helpers, while the walk holds the
// lock anyway. Should the helpers not keep up, the walk frees them itself.
void LookAheadReader::handOverRetired()
{
    if (m_retiring.empty())
        return;
    if (m_retired.size() + m_retiring.size() > kMaxRetired) {
        m_retiring.clear();
        return;
    }
    try {
        m_retired.insert(m_retired.end(), std::make_move_iterator(m_retiring.begin()),
                         std::make_move_iterator(m_retiring.end()));
    } catch (const std::bad_alloc&) {
        // Freed here, then.
    }
    m_retiring.clear();
}

// Frees the folders the walk retired, without the lock. `spare` is the
// helper's own list, swapped for the shared one so that neither reallocates.
void LookAheadReader::freeRetired(Lock& lock, std::vector<std::shared_ptr<FolderSnapshot>>& spare)
{
    if (m_retired.empty())
        return;
    spare.swap(m_retired);
    lock.unlock();
    spare.clear();
    lock.lock();
}
