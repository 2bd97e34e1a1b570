// A FUSE file system whose storage never answers a stat: storage so slow
// that a walk which stats a file in it stays blocked in that read. The tests
// of treeweigh-report's signals mount it (as root) and interrupt a walk.
//
//   slow_storage_fs MOUNTPOINT
//
// The root holds the folder "slow" with three files. Listing is quick; the
// stat of a file answers only when the request is interrupted (the reader
// was killed) or after two minutes. On stdout it writes "mounted" once the
// kernel has connected, and "waiting" whenever a stat begins to wait.
// It runs in the foreground and unmounts on SIGTERM.

#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kFolder = "/slow";
constexpr const char* kFiles[] = {"a", "b", "c"};

void tell(std::string_view line)
{
    const std::string text = std::string(line) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

void* init(fuse_conn_info*, fuse_config* config)
{
    // Every stat goes to this process: nothing is cached by the kernel.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    tell("mounted");
    return nullptr;
}

int getattr(const char* path, struct stat* st, fuse_file_info*)
{
    std::memset(st, 0, sizeof *st);
    const std::string_view name(path);
    if (name == "/" || name == kFolder) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    if (!name.starts_with(kFolder) || name.size() != kFolder.size() + 2)
        return -ENOENT;
    tell("waiting");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fuse_interrupted() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (fuse_interrupted())
        return -EINTR;
    st->st_mode = S_IFREG | 0644;
    st->st_nlink = 1;
    st->st_size = 1000;
    return 0;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    struct stat folder {};
    folder.st_mode = S_IFDIR;
    struct stat file {};
    file.st_mode = S_IFREG;
    const std::string_view name(path);
    fill(buffer, ".", &folder, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", &folder, 0, fuse_fill_dir_flags{});
    if (name == "/") {
        fill(buffer, kFolder.data() + 1, &folder, 0, fuse_fill_dir_flags{});
    } else if (name == kFolder) {
        for (const char* entry : kFiles)
            fill(buffer, entry, &file, 0, fuse_fill_dir_flags{});
    } else {
        return -ENOENT;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: slow_storage_fs MOUNTPOINT\n");
        return 2;
    }
    fuse_operations operations{};
    operations.init = init;
    operations.getattr = getattr;
    operations.readdir = readdir;
    std::vector<char*> arguments = {argv[0], const_cast<char*>("-f"), argv[1]};
    return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
