// The floor of a walk, for the benchmarks only: THREADS threads take folders
// from one stack, list each with getdents64 and size its entries with
// fstatat, relative to the folder's own descriptor, in no order and with no
// report: what the walk's own thread would cost if it did nothing but read.
// Prints the entries, folders and bytes it counted.
//   bench-floor [--share-every-folder] THREADS FOLDER
// A thread lists a subfolder itself while the others have work; with
// --share-every-folder every subfolder goes to the stack, for any thread to
// take: what handing each folder from one thread to another costs a walk
// (the other thread's caches, the stack's lock) before any order or report.

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The folders not yet listed (their open descriptors), and how many threads
// are listing one: the walk is over when both are none.
class FolderStack {
public:
    void push(int fd)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_folders.push_back(fd);
        }
        m_ready.notify_one();
    }
    // Whether other threads could use a folder more (few wait on the stack).
    bool wanted()
    {
        const std::lock_guard lock(m_mutex);
        return m_folders.size() < 8;
    }
    // The next folder, or -1 once there is none and none is being listed.
    // `finishedOne`: this thread is done with the folder it took last (a
    // thread's first take finishes none, or it would end another's share).
    int take(bool finishedOne)
    {
        std::unique_lock lock(m_mutex);
        if (finishedOne)
            --m_busy;
        m_ready.wait(lock, [this] { return !m_folders.empty() || m_busy == 0; });
        if (m_folders.empty()) {
            m_ready.notify_all();
            return -1;
        }
        const int fd = m_folders.back();
        m_folders.pop_back();
        ++m_busy;
        return fd;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<int> m_folders;
    int m_busy = 0;
};

struct Counts {
    std::uint64_t entries = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
};

// Lists one folder and closes it; a subfolder goes to the stack while other
// threads want work (or always, `shareEvery`), else it is listed here at
// once (so that few folders wait open).
void listFolder(int fd, FolderStack& stack, Counts& counts, std::vector<char>& buffer, bool shareEvery)
{
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        // The names of this piece stay in a buffer of their own while subfolders are listed.
        std::vector<char> piece(buffer.begin(), buffer.begin() + got);
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(piece.data() + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            ++counts.entries;
            if (entry->d_type == DT_DIR) {
                ++counts.folders;
                const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child < 0)
                    continue;
                if (shareEvery || stack.wanted())
                    stack.push(child);
                else
                    listFolder(child, stack, counts, buffer, shareEvery);
                continue;
            }
            struct stat st {};
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                counts.bytes += std::uint64_t(st.st_size);
        }
    }
    ::close(fd);
}

void listFolders(FolderStack& stack, Counts& counts, bool shareEvery)
{
    std::vector<char> buffer(1 << 16);
    for (int fd = stack.take(false); fd >= 0; fd = stack.take(true))
        listFolder(fd, stack, counts, buffer, shareEvery);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool shareEvery = argc > 1 && std::strcmp(argv[1], "--share-every-folder") == 0;
    if (shareEvery) {
        --argc;
        ++argv;
    }
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: bench-floor [--share-every-folder] THREADS FOLDER\n");
        return 2;
    }
    // Folders wait on the stack open: let as many be open as the system allows.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    const int start = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) {
        std::perror(argv[2]);
        return 1;
    }
    FolderStack stack;
    stack.push(start);
    const int threads = std::atoi(argv[1]);
    std::vector<Counts> counts(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(
            [&stack, &counts, i, shareEvery] { listFolders(stack, counts[std::size_t(i)], shareEvery); });
    for (std::thread& worker : workers)
        worker.join();
    Counts total;
    for (const Counts& c : counts) {
        total.entries += c.entries;
        total.folders += c.folders;
        total.bytes += c.bytes;
    }
    std::printf("%llu entries, %llu folders, %llu bytes\n", static_cast<unsigned long long>(total.entries),
                static_cast<unsigned long long>(total.folders), static_cast<unsigned long long>(total.bytes));
    return 0;
}
