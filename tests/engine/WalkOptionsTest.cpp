// Walk options: excluded entries, size on disk with hard links counted once,
// one file system, and folders or entries the walk cannot read.

#include "ChildProcess.h"
#include "EngineTestHelpers.h"
#include "ScanErrors.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

namespace {

struct Totals {
    std::string numDirs, numFiles, totSize;
    bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Totals& t)
{
    return out << "dirs " << t.numDirs << ", files " << t.numFiles << ", MB " << t.totSize;
}

struct ScanResult {
    Totals totals;
    std::string report;
    QStringList unreadable;
};

ScanResult scan(const std::string& folder, const WalkOptions& options, bool lookAhead = true, bool mainOnly = false)
{
    ScanFixture fx;
    fx.scan->setLookAhead(lookAhead);
    fx.scan->setWalkOptions(options);
    fx.view.directory = QString::fromStdString(folder);
    fx.view.mainOnly = mainOnly;
    fx.run();
    return {{utf8(fx.view.numDirs), utf8(fx.view.numFiles), utf8(fx.view.totSize)},
            utf8(fx.view.document.text()),
            fx.view.unreadable};
}

// Thousands of bytes per entry, as the walk counts them, shown in MB.
std::string megabytes(long long totalKilo)
{
    return utf8(cFormat().format(static_cast<double>(totalKilo) / 1000.0, 3));
}

// ---- excludes ---------------------------------------------------------------

class Excludes : public ::testing::Test {
protected:
    TempTree tree;
    void SetUp() override
    {
        tree.folder("s");
        tree.file("s/a.txt", 1000);
        tree.file("s/b.tmp", 20000);
        tree.folder("s/.cache");
        tree.file("s/.cache/c", 300000);
        tree.folder("s/src");
        tree.file("s/src/main.c", 4000);
        tree.file("s/src/old.tmp", 50000);
        tree.folder("s/src/build");
        tree.file("s/src/build/out.o", 600000);
        tree.folder("s/build");
        tree.file("s/build/top.o", 7000000);
    }
    std::string start() const { return tree.path("s"); }
};

TEST_F(Excludes, MatchingEntriesAreNeitherCountedNorEntered)
{
    const struct {
        const char* name;
        std::vector<std::string> patterns;
        Totals expected;
    } cases[] = {
        {"nothing", {}, {"4", "7", megabytes(1 + 20 + 300 + 4 + 50 + 600 + 7000)}},
        {"a name at any depth", {"*.tmp"}, {"4", "5", megabytes(1 + 300 + 4 + 600 + 7000)}},
        {"a folder by name, wherever it is", {"build"}, {"2", "5", megabytes(1 + 20 + 300 + 4 + 50)}},
        {"a star matches a leading dot", {"*cache"}, {"3", "6", megabytes(1 + 20 + 4 + 50 + 600 + 7000)}},
        {"a path from the start folder", {"./build"}, {"3", "6", megabytes(1 + 20 + 300 + 4 + 50 + 600)}},
        {"a star in a path does not cross a slash", {"./*/build"}, {"3", "6", megabytes(1 + 20 + 300 + 4 + 50 + 7000)}},
        {"a star at the start of a path", {"*/main.c"}, {"4", "7", megabytes(1 + 20 + 300 + 4 + 50 + 600 + 7000)}},
        {"a file by its path", {"./src/main.c"}, {"4", "6", megabytes(1 + 20 + 300 + 50 + 600 + 7000)}},
        {"several patterns", {"*.tmp", "./src/build", ".cache"}, {"2", "3", megabytes(1 + 4 + 7000)}},
        {"a bracket and an escaped star", {"[ab].txt", "\\*"}, {"4", "6", megabytes(20 + 300 + 4 + 50 + 600 + 7000)}},
        {"everything", {"*"}, {"0", "0", megabytes(0)}},
    };
    for (const auto& c : cases) {
        WalkOptions options;
        options.excludePatterns = c.patterns;
        const ScanResult ahead = scan(start(), options, true);
        EXPECT_EQ(ahead.totals, c.expected) << c.name;
        const ScanResult direct = scan(start(), options, false);
        EXPECT_EQ(direct.report, ahead.report) << c.name << ": the look-ahead changes nothing";
        EXPECT_EQ(direct.totals, ahead.totals) << c.name;
    }
}

TEST_F(Excludes, AnExcludedFolderHasNoRow)
{
    WalkOptions options;
    options.excludePatterns = {"build"};
    const ScanResult run = scan(start(), options);
    EXPECT_EQ(run.report.find("build/"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("./src/"), std::string::npos);
}

TEST_F(Excludes, ABadPatternEndsTheRunBeforeAnythingIsWritten)
{
    ScanFixture fx;
    WalkOptions options;
    options.excludePatterns = {"ok", "[unclosed"};
    fx.scan->setWalkOptions(options);
    fx.view.directory = QString::fromStdString(start());
    try {
        fx.run();
        FAIL() << "a bad pattern must end the run";
    } catch (const EBadExcludePattern& error) {
        EXPECT_NE(std::string(error.what()).find("'[unclosed'"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fx.view.document.text().isEmpty());
    EXPECT_EQ(fx.view.document.clears(), 0);
}

// ---- size on disk -------------------------------------------------------------

// Sizes on disk are stated for a fixture whose blocks are known: whole 64 KiB
// pieces written (a whole number of blocks on any file system), a 100-byte
// file that takes one 4 KiB block, a short symlink kept in its inode.
//
//   entry        length   on disk   (thousands of bytes, as the walk counts them)
//   one/data      5,242     5,242   80 pieces of 64 KiB written: 5,242,880 bytes
//   two/link1     5,242         0   a hard link to one/data: counted once
//   link2         5,242         0   another one
//   two/sparse   50,000        65   50,000,000 bytes long, one 64 KiB piece written
//   small             0         4   100 bytes in one 4 KiB block
//   link              0         0   a symlink of 8 bytes ("one/data")
//   total        65,726     5,311
class DiskUsage : public ::testing::Test {
protected:
    static constexpr std::size_t kPiece = 65536;
    TempTree tree;

    static void writeAt(const std::string& path, off_t offset, std::size_t bytes)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path;
        const std::string piece(kPiece, 'x');
        for (std::size_t done = 0; done < bytes;) {
            const std::size_t n = std::min(bytes - done, piece.size());
            ASSERT_EQ(::pwrite(fd, piece.data(), n, offset + off_t(done)), static_cast<ssize_t>(n));
            done += n;
        }
        ::fsync(fd);
        ::close(fd);
    }

    void SetUp() override
    {
        tree.folder("s");
        tree.folder("s/one");
        tree.folder("s/two");
        writeAt(tree.path("s/one/data"), 0, 80 * kPiece);
        ASSERT_EQ(::link(tree.path("s/one/data").c_str(), tree.path("s/two/link1").c_str()), 0);
        ASSERT_EQ(::link(tree.path("s/one/data").c_str(), tree.path("s/link2").c_str()), 0);
        tree.file("s/two/sparse", 50'000'000);
        writeAt(tree.path("s/two/sparse"), 320 * kPiece, kPiece);
        writeAt(tree.path("s/small"), 0, 100);
        tree.symlink("s/link", "one/data");

        // The blocks of 512 bytes each entry takes must be the ones above.
        const struct {
            const char* entry;
            blkcnt_t blocks;
        } allocated[] = {{"one/data", 10240}, {"two/sparse", 128}, {"small", 8}, {"link", 0}};
        for (const auto& a : allocated) {
            struct stat st {};
            ASSERT_EQ(::lstat(tree.path(std::string("s/") + a.entry).c_str(), &st), 0) << a.entry;
            if (st.st_blocks != a.blocks)
                GTEST_SKIP() << "the file system of the test's temporary folder (TMPDIR) does not allocate blocks "
                                "as written: "
                             << a.entry << " takes " << st.st_blocks << " blocks of 512 bytes, not " << a.blocks;
        }
    }
};

TEST_F(DiskUsage, FilesCountTheirBlocksAndEachHardLinkedFileOnce)
{
    WalkOptions options;
    options.diskUsage = true;
    for (const bool lookAhead : {true, false}) {
        const ScanResult run = scan(tree.path("s"), options, lookAhead);
        EXPECT_EQ(run.totals, (Totals{"2", "6", "5.311"}))
            << "lookAhead " << lookAhead << ": every link still counts as a file";
    }
}

TEST_F(DiskUsage, WithoutItSizesAreLengthsAndEveryLinkCounts)
{
    for (const bool lookAhead : {true, false})
        EXPECT_EQ(scan(tree.path("s"), WalkOptions{}, lookAhead).totals, (Totals{"2", "6", "65.726"}))
            << "lookAhead " << lookAhead;
}

TEST_F(DiskUsage, EachRunCountsALinkedFileAnew)
{
    ScanFixture fx;
    WalkOptions options;
    options.diskUsage = true;
    fx.scan->setWalkOptions(options);
    fx.view.directory = QString::fromStdString(tree.path("s"));
    fx.run();
    EXPECT_EQ(utf8(fx.view.totSize), "5.311");
    fx.run();
    EXPECT_EQ(utf8(fx.view.totSize), "5.311");
}

// ---- one file system ------------------------------------------------------------

// A mount inside a test tree, unmounted however the test ends.
class ScopedMount {
public:
    ScopedMount(const char* source, const std::string& target, const char* type, unsigned long flags)
        : m_target(target)
    {
        m_mounted = ::mount(source, target.c_str(), type, flags, nullptr) == 0;
        m_error = errno;
    }
    ~ScopedMount()
    {
        if (m_mounted)
            ::umount2(m_target.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    bool mounted() const { return m_mounted; }
    int error() const { return m_error; }

private:
    std::string m_target;
    bool m_mounted = false;
    int m_error = 0;
};

TEST(OneFileSystem, FoldersOnOtherFileSystemsAreCountedButNotEntered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    TempTree tree;
    tree.folder("s");
    tree.file("s/here", 3000);
    tree.folder("s/tmpfs");
    tree.folder("s/bound");
    tree.folder("s/same");
    TempTree other; // holds a second tmpfs, bound onto s/bound
    other.folder("fs");

    const ScopedMount tmpfs("treeweigh-test", tree.path("s/tmpfs"), "tmpfs", 0);
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(tmpfs.error());
    const ScopedMount otherTmpfs("treeweigh-test", other.path("fs"), "tmpfs", 0);
    if (!otherTmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(otherTmpfs.error());
    other.file("fs/elsewhere", 7000);
    const ScopedMount bind(other.path("fs").c_str(), tree.path("s/bound"), nullptr, MS_BIND);
    if (!bind.mounted())
        GTEST_SKIP() << "cannot bind-mount: " << std::strerror(bind.error());
    tree.folder("s/tmpfs/inside");
    tree.file("s/tmpfs/inside/f", 5000);
    tree.file("s/same/f", 11000);

    WalkOptions options;
    options.oneFileSystem = true;
    for (const bool lookAhead : {true, false}) {
        const ScanResult everything = scan(tree.path("s"), WalkOptions{}, lookAhead);
        EXPECT_EQ(everything.totals, (Totals{"4", "4", megabytes(3 + 5 + 7 + 11)}));
        const ScanResult one = scan(tree.path("s"), options, lookAhead);
        EXPECT_EQ(one.totals, (Totals{"3", "2", megabytes(3 + 11)})) << "lookAhead " << lookAhead;
        EXPECT_NE(one.report.find("./tmpfs/"), std::string::npos) << "still a folder row";
        EXPECT_EQ(one.report.find("./tmpfs/inside/"), std::string::npos);
    }
}

TEST(OneFileSystem, AStartFolderOnItsOwnFileSystemIsWalked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    TempTree tree;
    tree.folder("m");
    const ScopedMount tmpfs("treeweigh-test", tree.path("m"), "tmpfs", 0);
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(tmpfs.error());
    tree.folder("m/sub");
    tree.file("m/sub/f", 5000);
    WalkOptions options;
    options.oneFileSystem = true;
    EXPECT_EQ(scan(tree.path("m"), options).totals, (Totals{"1", "1", megabytes(5)}));
}

// ---- unreadable folders and entries ---------------------------------------------

// As root every folder is readable: the walk runs in a child that gave up root.
TEST(Unreadable, EachFolderOrEntryTheWalkCannotReadIsReported)
{
    TempTree tree;
    tree.folder("s");
    tree.folder("s/locked");
    tree.file("s/locked/f", 9000);
    tree.folder("s/listonly");
    tree.file("s/listonly/g", 9000);
    tree.file("s/open", 4000);
    ::chmod(tree.path("s/locked").c_str(), 0);
    ::chmod(tree.path("s/listonly").c_str(), 0444); // listed, but no entry can be sized

    for (const bool lookAhead : {true, false}) {
        const ChildResult child = runInChildWithoutRoot([&] {
            const ScanResult run = scan(tree.path("s"), WalkOptions{}, lookAhead);
            return utf8(run.unreadable.join(QLatin1Char('|'))) + "#" + run.totals.numFiles;
        });
        ASSERT_TRUE(child.exitedNormally);
        const std::string& result = child.output;

        // The walk's order of the start folder's entries is the file system's:
        // compare as a set.
        const QStringList reported = QString::fromStdString(result.substr(0, result.find('#'))).split('|');
        const std::set<QString> got(reported.begin(), reported.end());
        const std::set<QString> wanted{QStringLiteral("./locked/: %1").arg(EACCES),
                                       QStringLiteral("./listonly/g: %1").arg(EACCES)};
        EXPECT_EQ(got, wanted) << result;
        EXPECT_EQ(reported.size(), 2) << result;
        EXPECT_EQ(result.substr(result.find('#') + 1), "2") << "the unsized entry still counts as a file";
    }
}

TEST(Unreadable, AFolderThatIsReadCompletelyReportsNothing)
{
    TempTree tree;
    tree.folder("s");
    tree.folder("s/a");
    tree.file("s/a/f", 10);
    EXPECT_TRUE(scan(tree.path("s"), WalkOptions{}).unreadable.isEmpty());
}

} // namespace
