#include "LookAheadReader.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

// The walk's own reads are consumed at once; they only keep a huge folder
// from being held in memory whole.
constexpr std::size_t kWalkBudget = LookAheadReader::kMaxEntriesAhead;

} // namespace

LookAheadReader::LookAheadReader()
{
    // Each folder read ahead holds its descriptor until the walk is past it:
    // allow as many as the system lets this process have.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Signals (Ctrl-C) are the walk's business: the helper starts with all
    // of them blocked, so that none is ever delivered to it.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    m_helper = std::thread([this] { helperLoop(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

LookAheadReader::~LookAheadReader()
{
    {
        const Lock lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_helper.join();
}

std::size_t LookAheadReader::foldersReadByHelper() const
{
    const Lock lock(m_mutex);
    return m_readByHelper;
}

std::shared_ptr<FolderTask> LookAheadReader::nextPendingTask()
{
    while (!m_pending.empty()) {
        std::shared_ptr<FolderTask> task = m_pending.front().lock();
        m_pending.pop_front();
        if (task && task->state == FolderTask::State::Pending && !task->parent.expired())
            return task;
    }
    return nullptr;
}

// Reads `task`'s folder without the lock, then records it as read ahead.
void LookAheadReader::readTask(Lock& lock, const std::shared_ptr<FolderTask>& task, std::size_t budget)
{
    const std::shared_ptr<FolderSnapshot> parent = task->parent.lock(); // keeps its descriptor open
    if (!parent) {
        task->state = FolderTask::State::Dropped; // the walk is done with its parent
        return;
    }
    task->state = FolderTask::State::Reading;
    lock.unlock();
    auto snapshot = std::make_shared<FolderSnapshot>(FolderLocation{parent->listing.fd(), task->name});
    snapshot->read(budget);
    lock.lock();
    if (task->state == FolderTask::State::Dropped)
        return; // the walk went past it meanwhile
    task->state = FolderTask::State::Done;
    task->result = snapshot;
    m_entriesAhead += snapshot->items.size();
    ++m_foldersAhead;
    addChildren(snapshot);
    m_changed.notify_all();
}

// The subfolders of a folder just read come next, in listing order, before
// everything pending already: that is the order the walk enters them in.
void LookAheadReader::addChildren(const std::shared_ptr<FolderSnapshot>& snapshot)
{
    std::vector<std::weak_ptr<FolderTask>> children;
    for (FolderSnapshot::Item& item : snapshot->items) {
        const std::string_view name(snapshot->names.data() + item.nameOffset, item.nameLength);
        if (!item.isFolder || name == "." || name == "..")
            continue;
        item.task = std::make_shared<FolderTask>();
        item.task->parent = snapshot;
        item.task->name = snapshot->names.data() + item.nameOffset;
        children.push_back(item.task);
    }
    m_pending.insert(m_pending.begin(), children.begin(), children.end());
}

void LookAheadReader::helperLoop()
{
    Lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || (!m_pending.empty() && underCaps()); });
        if (m_stop)
            return;
        if (const std::shared_ptr<FolderTask> task = nextPendingTask()) {
            readTask(lock, task, kMaxEntriesAhead - m_entriesAhead);
            ++m_readByHelper;
        }
    }
}

FolderContents LookAheadReader::open(const FolderLocation& where)
{
    Lock lock(m_mutex);
    FolderTask* const task = where.readAhead;
    while (task && task->state == FolderTask::State::Reading) {
        // The helper is on it: read another pending folder meanwhile, or wait.
        const std::shared_ptr<FolderTask> other = underCaps() ? nextPendingTask() : nullptr;
        if (other)
            readTask(lock, other, kMaxEntriesAhead - m_entriesAhead);
        else
            m_changed.wait(lock, [task] { return task->state != FolderTask::State::Reading; });
    }
    if (task && task->state == FolderTask::State::Done) {
        task->state = FolderTask::State::Taken;
        std::shared_ptr<FolderSnapshot> snapshot = std::move(task->result);
        m_entriesAhead -= snapshot->items.size();
        --m_foldersAhead;
        m_changed.notify_all();
        return FolderContents(this, std::move(snapshot));
    }

    // Not read yet, or unknown to the look-ahead: the walk reads it itself.
    if (task)
        task->state = FolderTask::State::Taken;
    lock.unlock();
    auto snapshot = std::make_shared<FolderSnapshot>(where);
    snapshot->read(kWalkBudget);
    lock.lock();
    addChildren(snapshot);
    m_changed.notify_all();
    return FolderContents(this, std::move(snapshot));
}

void LookAheadReader::drop(FolderTask& task)
{
    if (task.state == FolderTask::State::Done) {
        m_entriesAhead -= task.result->items.size();
        --m_foldersAhead;
        for (FolderSnapshot::Item& item : task.result->items) {
            if (item.task)
                drop(*item.task);
        }
        task.result.reset();
    }
    if (task.state != FolderTask::State::Taken)
        task.state = FolderTask::State::Dropped;
}

void LookAheadReader::done(FolderSnapshot& folder)
{
    {
        const Lock lock(m_mutex);
        for (FolderSnapshot::Item& item : folder.items) {
            if (item.task)
                drop(*item.task);
        }
    }
    m_changed.notify_all();
}
