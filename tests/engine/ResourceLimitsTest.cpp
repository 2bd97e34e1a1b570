// Few descriptors: the walk counts every folder whole, or the run ends with
// an error. A folder is never tallied empty because the process ran short.

#include "ChildProcess.h"
#include "EngineTestHelpers.h"
#include "FolderContents.h"
#include "LookAheadReader.h"
#include "SanitizerBuild.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

int openDescriptors()
{
    int n = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    while (dirent* entry = ::readdir(dir))
        n += entry->d_name[0] != '.';
    ::closedir(dir);
    return n - 1; // the listing's own
}

bool limitDescriptors(rlim_t count)
{
    const rlimit limit{count, count};
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Takes every free descriptor but `keep`; they stay taken until the child ends.
void useUpDescriptors(int keep)
{
    const int any = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<int> taken{any};
    for (int fd; (fd = ::dup(any)) >= 0;)
        taken.push_back(fd);
    for (int i = 0; i < keep; ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
}

// A run's labels and report, in one text a child can hand back.
std::string runAndDescribe(ScanFixture& fx)
{
    fx.run();
    return utf8(fx.view.numDirs) + " folders, " + utf8(fx.view.numFiles) + " files, " + utf8(fx.view.totSize)
        + " MB\n" + utf8(fx.view.document.text());
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

class ResourceLimits : public ::testing::Test {
protected:
    TempTree tree;

    // 700 folders, each holding a subfolder with one file of 5,000 bytes.
    void makeWideTree()
    {
        tree.folder("t");
        for (int i = 0; i < 700; ++i) {
            const std::string folder = "t/d" + std::to_string(i);
            tree.folder(folder);
            tree.folder(folder + "/sub");
            tree.file(folder + "/sub/f", 5000);
        }
    }

    ChildResult scanInChild(rlim_t limit, bool lookAhead, std::function<void(RecordingView&)> onEvents = {},
                            LookAheadTuning tuning = {})
    {
        return runInChild([&] {
            if (!limitDescriptors(limit))
                return std::string("cannot set the limit");
            ScanFixture fx;
            fx.scan->setLookAhead(lookAhead);
            fx.scan->setLookAheadTuning(tuning);
            fx.view.directory = QString::fromStdString(tree.path("t"));
            fx.view.mainOnly = false;
            fx.view.onEvents = std::move(onEvents);
            return runAndDescribe(fx);
        });
    }

    std::string unlimitedReport(bool lookAhead)
    {
        ScanFixture fx;
        fx.scan->setLookAhead(lookAhead);
        fx.view.directory = QString::fromStdString(tree.path("t"));
        fx.view.mainOnly = false;
        return runAndDescribe(fx);
    }
};

TEST_F(ResourceLimits, UnderALowDescriptorLimitEveryFolderIsCounted)
{
    makeWideTree();
    const std::string expected = unlimitedReport(false);
    ASSERT_EQ(firstLine(expected), "1,400 folders, 700 files, 3.500 MB");
    for (const rlim_t limit : {64, 256}) {
        for (const bool lookAhead : {true, false}) {
            const ChildResult r = scanInChild(limit, lookAhead);
            ASSERT_TRUE(r.exitedNormally) << r.output;
            EXPECT_EQ(firstLine(r.output), firstLine(expected)) << "limit " << limit << ", look-ahead " << lookAhead;
            EXPECT_EQ(r.output, expected) << "limit " << limit << ", look-ahead " << lookAhead;
        }
    }
}

TEST_F(ResourceLimits, UnderALowDescriptorLimitManyHelpersCountEveryFolder)
{
    // Sixteen helpers, each read slowed down: many reads hold a descriptor
    // at once, and together they stay within the limit.
    makeWideTree();
    const std::string expected = unlimitedReport(false);
    LookAheadTuning tuning;
    tuning.initialHelpers = 16;
    tuning.maxHelpers = 16;
    tuning.beforeHelperRead = [](std::string_view) { std::this_thread::sleep_for(std::chrono::microseconds(200)); };
    for (const rlim_t limit : {32, 64}) {
        const ChildResult r = scanInChild(limit, true, {}, tuning);
        ASSERT_TRUE(r.exitedNormally) << r.output;
        EXPECT_EQ(r.output, expected) << "limit " << limit;
    }
}

TEST_F(ResourceLimits, TheWalksOwnFoldersComeBeforeWhatIsReadAhead)
{
    // As the walk begins, every descriptor is taken but the three the walk
    // needs for the start folder, a folder in it and its subfolder: the
    // look-ahead has to give back what it cannot open and let go of what it
    // holds whenever the walk needs a descriptor of its own.
    if (kSanitizerNeedsFreeDescriptors)
        GTEST_SKIP() << "the sanitizers of this build need a free descriptor";
    makeWideTree();
    const std::string expected = unlimitedReport(false);
    for (int round = 0; round < 3; ++round) {
        for (const bool lookAhead : {true, false}) {
            bool usedUp = false;
            const ChildResult r = scanInChild(64, lookAhead, [&usedUp](RecordingView& view) {
                if (!usedUp && view.curDir == QLatin1String("./")) {
                    usedUp = true;
                    useUpDescriptors(3);
                }
            });
            ASSERT_TRUE(r.exitedNormally) << r.output;
            EXPECT_EQ(r.output, expected) << "round " << round << ", look-ahead " << lookAhead;
        }
    }
}

TEST_F(ResourceLimits, RunningOutOnTheWalksOwnPathEndsTheRun)
{
    // A chain deeper than the limit lets the walk hold open: the run ends
    // where the walk finds no descriptor, with or without the look-ahead.
    if (kSanitizerNeedsFreeDescriptors)
        GTEST_SKIP() << "the sanitizers of this build need a free descriptor";
    tree.folder("t");
    const int deepest = tree.chain("t", 80, "d");
    const int file = ::openat(deepest, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_EQ(::ftruncate(file, 3000), 0);
    ::close(file);
    ::close(deepest);

    std::string messages[2];
    for (const bool lookAhead : {true, false}) {
        const ChildResult r = scanInChild(64, lookAhead);
        ASSERT_TRUE(r.exitedNormally) << r.output;
        EXPECT_TRUE(r.output.starts_with("threw: Cannot read ./d/d/")) << r.output;
        EXPECT_TRUE(r.output.ends_with("/: Too many open files")) << r.output;
        messages[lookAhead] = r.output;
    }
    EXPECT_EQ(messages[true], messages[false]) << "the look-ahead gave back every descriptor it held";
}

TEST_F(ResourceLimits, TheLookAheadHoldsAtMostHalfTheFreeDescriptors)
{
    makeWideTree();
    const ChildResult r = runInChild([this] {
        if (!limitDescriptors(64))
            return std::string("cannot set the limit");
        const int openBefore = openDescriptors();
        LookAheadReader reader;
        const std::string start = tree.path("t");
        FolderContents contents(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
        // The walk takes nothing: the helper reads up to its bound and stops.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reader.helpersIdle() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int heldAhead = openDescriptors() - openBefore - 1; // less the start folder's
        return std::to_string(heldAhead) + " of " + std::to_string(64 - openBefore) + ", "
            + std::to_string(reader.descriptorsAhead()) + " counted, " + std::to_string(reader.foldersReadByHelper())
            + " read";
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    int held = 0, free = 0, counted = 0, read = 0;
    ASSERT_EQ(std::sscanf(r.output.c_str(), "%d of %d, %d counted, %d read", &held, &free, &counted, &read), 4)
        << r.output;
    EXPECT_GT(held, 0);
    EXPECT_LE(held, free / 2);
    EXPECT_EQ(held, counted);
    // Each folder holds its descriptor for its subfolder, which holds none.
    EXPECT_GT(read, held);
}

// The address space the process has mapped, in bytes.
rlim_t addressSpaceInUse()
{
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Blocks held by leaveOnly(); fixed in size, so that keeping them takes nothing.
std::array<void*, 1 << 18> taken;
std::size_t takenCount = 0;

void giveBackAll()
{
    while (takenCount > 0)
        std::free(taken[--takenCount]);
}

// Limits the address space to what is mapped now, then takes every
// allocation that can still be had (the allocator's free memory within what
// is mapped) but `room` bytes. Returns why not, or "" once the limit is shown
// to bite: an allocation past it fails.
std::string leaveOnly(rlim_t room)
{
    const rlimit limit{addressSpaceInUse() + room, addressSpaceInUse() + room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return "the address space cannot be limited here";
    void* past = std::malloc(room + (64u << 20));
    if (past) {
        std::free(past);
        return "the limit on the address space is not applied here (user-mode emulation?)";
    }
    std::size_t& count = takenCount;
    for (std::size_t size = 1 << 20; size >= 16; size /= 4) {
        while (count < taken.size() && (taken[count] = std::malloc(size)) != nullptr)
            ++count;
    }
    // Give back about `room` bytes, the smallest blocks first.
    for (rlim_t given = 0; given < room && count > 0;) {
        --count;
        given += ::malloc_usable_size(taken[count]);
        std::free(taken[count]);
    }
    return {};
}

TEST_F(ResourceLimits, RunningOutOfMemoryEndsTheRunOrCountsEverything)
{
    if (kSanitizerEndsFailedAllocations)
        GTEST_SKIP() << "the allocator of this build does not report a failed allocation";
    tree.folder("t");
    for (int d = 0; d < 10; ++d) {
        tree.folder("t/d" + std::to_string(d));
        for (int i = 0; i < 3000; ++i)
            tree.file("t/d" + std::to_string(d) + "/file-with-a-rather-long-name-" + std::to_string(i), 1000);
    }
    // Once the walk is under way, little or no more memory can be had: the
    // look-ahead gives up what it cannot read, the walk ends the run. With
    // none at all the walk cannot go on; with a little it may get through.
    for (const rlim_t more : {rlim_t{0}, rlim_t{256} << 10, rlim_t{1} << 20, rlim_t{4} << 20}) {
        for (const bool lookAhead : {true, false}) {
            const ChildResult r = runInChild([&] {
                ScanFixture fx;
                fx.scan->setLookAhead(lookAhead);
                fx.view.directory = QString::fromStdString(tree.path("t"));
                fx.view.mainOnly = false;
                std::string unlimited;
                bool limited = false;
                fx.view.onEvents = [&](RecordingView& view) {
                    if (!limited && view.curDir == QLatin1String("./")) {
                        limited = true;
                        unlimited = leaveOnly(more);
                    }
                };
                std::string outcome;
                try {
                    outcome = firstLine(runAndDescribe(fx));
                } catch (const std::exception& error) {
                    giveBackAll(); // room to tell it
                    outcome = std::string("threw: ") + error.what();
                }
                return unlimited.empty() ? outcome : "skip: " + unlimited;
            });
            ASSERT_TRUE(r.exitedNormally) << "more " << more << ", look-ahead " << lookAhead << ": " << r.output;
            if (r.output.starts_with("skip: "))
                GTEST_SKIP() << r.output.substr(6);
            if (more == 0)
                EXPECT_EQ(r.output, "threw: Out of memory") << "look-ahead " << lookAhead;
            else
                EXPECT_TRUE(r.output == "10 folders, 30,000 files, 30.000 MB" || r.output == "threw: Out of memory")
                    << "more " << more << ", look-ahead " << lookAhead << ": " << r.output;
        }
    }
}

} // namespace
