// Makes the walk benchmark's fixtures, in a fixed shape so that every run
// measures the same tree:
//  - the file tree: 20,000 folders holding 300,000 sparse files (sizes spread
//    from bytes to megabytes) and a few symlinks;
//  - with --folders-only, a folder-dense tree: 300 folders of 1,000 empty
//    folders each, where the cost per folder is all there is.
//
//   make-walk-fixture [--folders-only] DIR

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTop = 20;          // folders below the root
constexpr int kMiddle = 20;       // below each of those
constexpr int kLeaves = 49;       // below each middle folder
constexpr int kFilesPerFolder = 15;

constexpr int kDenseGroups = 300;           // folders below the root of the folder-dense tree
constexpr int kDenseFoldersPerGroup = 1000; // empty folders below each

unsigned long long gSeed = 12345;
long long nextSize()
{
    gSeed = gSeed * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned shift = static_cast<unsigned>(gSeed >> 59); // 0..31
    return static_cast<long long>((gSeed >> 20) % (1ULL << (shift % 24 + 1)));
}

int gFiles = 0, gFolders = 0;

void fill(const std::string& folder)
{
    for (int f = 0; f < kFilesPerFolder; ++f) {
        const std::string path = folder + "/file-" + std::to_string(f) + ".dat";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::ftruncate(fd, nextSize()) != 0) {
            std::perror(path.c_str());
            std::exit(1);
        }
        ::close(fd);
        ++gFiles;
    }
}

void makeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    ++gFolders;
}

void folder(const std::string& path)
{
    makeFolder(path);
    fill(path);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool foldersOnly = argc == 3 && std::string(argv[1]) == "--folders-only";
    if (argc != 2 && !foldersOnly) {
        std::fprintf(stderr, "usage: make-walk-fixture [--folders-only] DIR (DIR must not exist)\n");
        return 2;
    }
    const std::string root = argv[argc - 1];
    if (::mkdir(root.c_str(), 0755) != 0) {
        std::perror(root.c_str());
        return 1;
    }
    if (foldersOnly) {
        for (int g = 0; g < kDenseGroups; ++g) {
            const std::string group = root + "/group-" + std::to_string(g);
            makeFolder(group);
            for (int f = 0; f < kDenseFoldersPerGroup; ++f)
                makeFolder(group + "/empty-" + std::to_string(f));
        }
        std::printf("%d folders\n", gFolders);
        return 0;
    }
    for (int t = 0; t < kTop; ++t) {
        const std::string top = root + "/top-" + std::to_string(t);
        folder(top);
        for (int m = 0; m < kMiddle; ++m) {
            const std::string middle = top + "/middle-" + std::to_string(m);
            folder(middle);
            ::symlink("..", (middle + "/up").c_str());
            for (int l = 0; l < kLeaves; ++l)
                folder(middle + "/leaf-" + std::to_string(l));
        }
    }
    std::printf("%d folders, %d files\n", gFolders, gFiles);
    return 0;
}
