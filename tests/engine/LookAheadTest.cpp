// Reading folders ahead of the walk changes nothing the walk produces.

#include "ChildProcess.h"
#include "EngineTestHelpers.h"
#include "FolderContents.h"
#include "LookAheadReader.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

int countEntries(const char* folder) { return static_cast<int>(listedNames(folder).size()); }

// The process's threads once any that are ending have gone: under user-mode
// emulation a joined thread's task can outlive the join for a moment.
int settledThreadCount(int expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int count = countEntries("/proc/self/task");
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = countEntries("/proc/self/task");
    }
    return count;
}

struct RunResult {
    std::string report;
    QStringList visited;
    QString numDirs, numFiles, totSize;
};

struct Settings {
    const char* name;
    bool filesOver, foldersOver, mainOnly, cascade;
};

RunResult scanOnce(const std::string& folder, bool lookAhead, const Settings& s,
                   std::function<void(RecordingView&)> onEvents = {}, LookAheadTuning tuning = {})
{
    ScanFixture fx;
    fx.scan->setLookAhead(lookAhead);
    fx.scan->setLookAheadTuning(std::move(tuning));
    fx.view.directory = QString::fromStdString(folder);
    fx.view.filesOver = s.filesOver;
    fx.view.foldersOver = s.foldersOver;
    fx.view.mainOnly = s.mainOnly;
    fx.view.subDirs = s.cascade;
    fx.view.sizeText = QStringLiteral("0");
    fx.view.debug = true;
    fx.view.onEvents = std::move(onEvents);
    fx.run();
    return {utf8(fx.view.document.text()), fx.view.curDirHistory, fx.view.numDirs, fx.view.numFiles,
            fx.view.totSize};
}

const Settings kSettings[] = {{"AllEachRollUpClears", false, false, false, true},
                              {"AllTopLevelOnly", false, false, true, true},
                              {"FilesOver", true, false, false, true},
                              {"FoldersOver", false, true, false, true},
                              {"NoCascade", false, false, false, false}};

// A tree of every shape the helper meets: a deep chain, a wide folder, and
// a random mix of folders, files and links.
void makeMixedTree(const TempTree& tree)
{
    tree.folder("t");
    ::close(tree.chain("t", 60, "deep"));
    tree.folder("t/wide");
    for (int i = 0; i < 1500; ++i)
        tree.file("t/wide/f" + std::to_string(i), i * 997);
    for (int i = 0; i < 400; ++i) {
        tree.folder("t/wide/d" + std::to_string(i));
        tree.file("t/wide/d" + std::to_string(i) + "/x", i * 4001);
    }
    std::mt19937 random(42);
    std::vector<std::string> folders = {"t"};
    for (int i = 0; i < 300; ++i) {
        const std::string parent = folders[random() % folders.size()];
        const std::string path = parent + "/r" + std::to_string(i);
        switch (random() % 4) {
        case 0: tree.symlink(path, "../nowhere"); break;
        case 1: tree.file(path, random() % 3000000); break;
        default:
            tree.folder(path);
            folders.push_back(path);
        }
    }
}

class LookAhead : public ::testing::TestWithParam<Settings> {};

void PrintTo(const Settings& s, std::ostream* os) { *os << s.name; }

TEST_P(LookAhead, VisitsInTheSameOrderAndWritesTheSameReport)
{
    TempTree tree;
    makeMixedTree(tree);
    const RunResult direct = scanOnce(tree.path("t"), false, GetParam());
    const RunResult ahead = scanOnce(tree.path("t"), true, GetParam());
    EXPECT_EQ(ahead.visited, direct.visited);
    EXPECT_EQ(ahead.report, direct.report);
    EXPECT_EQ(ahead.numDirs, direct.numDirs);
    EXPECT_EQ(ahead.numFiles, direct.numFiles);
    EXPECT_EQ(ahead.totSize, direct.totSize);
    EXPECT_GT(direct.visited.size(), GetParam().cascade ? 600 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, LookAhead, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// Storage that answers slowly, and helpers forced: many folders are read at
// once, finishing in any order, and the walk still sees one order.
struct Helpers {
    const char* name;
    std::size_t initial, max;
    int slowestReadMicroseconds;
};

class ManyHelpers : public ::testing::TestWithParam<Helpers> {};

void PrintTo(const Helpers& h, std::ostream* os) { *os << h.name; }

TEST_P(ManyHelpers, VisitInTheSameOrderAndWriteTheSameReport)
{
    TempTree tree;
    makeMixedTree(tree);
    LookAheadTuning tuning;
    tuning.initialHelpers = GetParam().initial;
    tuning.maxHelpers = GetParam().max;
    const int slowest = GetParam().slowestReadMicroseconds;
    tuning.beforeHelperRead = [slowest](std::string_view) {
        thread_local std::mt19937 random(std::hash<std::thread::id>()(std::this_thread::get_id()));
        if (slowest > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(random() % slowest));
    };
    for (const Settings& settings : {kSettings[0], kSettings[2], kSettings[4]}) {
        const RunResult direct = scanOnce(tree.path("t"), false, settings);
        const RunResult ahead = scanOnce(tree.path("t"), true, settings, {}, tuning);
        EXPECT_EQ(ahead.visited, direct.visited) << settings.name;
        EXPECT_EQ(ahead.report, direct.report) << settings.name;
        EXPECT_EQ(ahead.numDirs, direct.numDirs) << settings.name;
        EXPECT_EQ(ahead.numFiles, direct.numFiles) << settings.name;
        EXPECT_EQ(ahead.totSize, direct.totSize) << settings.name;
    }
}

// One helper whose reads are now quick, now slow: it reads quick ones in
// batches, cuts a batch short after a slow one and hands the rest back.
const Helpers kHelpers[] = {{"OneHelperBatchesCutShort", 1, 1, 1500},
                            {"FourAtOnce", 4, 4, 0},
                            {"SixteenSlow", 16, 16, 3000},
                            {"GrowingWhileReadsWait", 1, 16, 2000}};

INSTANTIATE_TEST_SUITE_P(Helpers, ManyHelpers, ::testing::ValuesIn(kHelpers),
                         [](const auto& info) { return std::string(info.param.name); });

// How reads behave, as a made-up account of each helper's thread tells it,
// in place of the kernel's: when more helpers start then depends on the
// reads alone, not on how busy the machine is.
struct StorageCase {
    const char* name;
    int blockEvery;        // a read blocks on the storage once every this many (the first one included)
    int sleepMicroseconds; // and a blocking read takes this long in fact
    bool busyCpu;          // the account says each read waited long for a CPU
    std::size_t fewestHelpers, mostHelpers;
};

class HelpersForTheStorage : public ::testing::TestWithParam<StorageCase> {};

void PrintTo(const StorageCase& c, std::ostream* os) { *os << c.name; }

TEST_P(HelpersForTheStorage, MoreStartOnlyWhileReadsWaitOnIt)
{
    const StorageCase& c = GetParam();
    TempTree tree;
    tree.folder("t");
    constexpr std::size_t kFolders = 400;
    for (std::size_t i = 0; i < kFolders; ++i)
        tree.folder("t/d" + std::to_string(i));
    const std::string start = tree.path("t");
    LookAheadTuning tuning;
    tuning.maxHelpers = 6;
    // Each helper's account: no CPU time at all, so that all of a read's
    // time is sleep; blocks only where the storage makes a read wait; and,
    // on a busy machine, waits for a CPU longer than any read takes.
    static thread_local ThreadAccount made{};
    std::atomic<int> reads = 0;
    tuning.beforeHelperRead = [&reads, &c](std::string_view) {
        if (c.busyCpu)
            made.waitedForCpu += std::chrono::seconds(1);
        if (reads++ % c.blockEvery != 0)
            return;
        ++made.blocks;
        std::this_thread::sleep_for(std::chrono::microseconds(c.sleepMicroseconds));
    };
    tuning.helperAccount = [] { return std::optional<ThreadAccount>(made); };
    LookAheadReader reader(tuning);
    {
        FolderContents contents(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (reader.foldersReadByHelper() < kFolders && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(reader.helpersStarted(), c.fewestHelpers);
    EXPECT_LE(reader.helpersStarted(), c.mostHelpers);
}

// Reads that all wait (a cold disk, a network file system) start more
// helpers, up to the ceiling. Reads from a warm cache with a long sleep now
// and then, a single slow read that fills a window of reads by itself, or
// reads that block but spend their time waiting for a CPU, are no storage
// to send more requests to: one helper keeps up with those, and more would
// only compete for the CPU.
const StorageCase kStorageCases[] = {{"EveryReadWaits", 1, 0, false, 2, 6},
                                     {"OneLongSleepNowAndThen", 40, 4000, false, 1, 1},
                                     {"OneSlowReadAlone", 1000, 15000, false, 1, 1},
                                     {"EveryReadWaitsForACpu", 1, 0, true, 1, 1}};

INSTANTIATE_TEST_SUITE_P(Storage, HelpersForTheStorage, ::testing::ValuesIn(kStorageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookAheadHelpers, WhatIsReadAheadIsWhatTheWalkComesToNext)
{
    // Helpers read several folders at once and finish them in any order:
    // here a later part of the tree is done after an earlier one. Few
    // descriptors let only about twenty folders be read ahead, and those must
    // be the ones the walk enters next: a walk that lets the helpers read
    // all they may before it enters each folder then finds every folder read
    // for it. Read in another order (a later part of the tree first, or
    // level by level), the bound would fill with folders the walk comes to
    // later while it read its own folders itself. Every folder but the
    // deepest has a subfolder, and so holds its descriptor while it waits.
    TempTree tree;
    tree.folder("t");
    int folders = 0;
    for (int top = 0; top < 10; ++top) {
        const std::string folder = "t/top" + std::to_string(top);
        tree.folder(folder);
        ++folders;
        for (int sub = 0; sub < 4; ++sub) {
            tree.folder(folder + "/sub" + std::to_string(sub));
            tree.folder(folder + "/sub" + std::to_string(sub) + "/leaf");
            folders += 2;
        }
    }
    const std::string start = tree.path("t");
    const ChildResult r = runInChild([&start] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(countEntries("/proc/self/fd") + 40);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("cannot set the limit");
        LookAheadTuning tuning;
        tuning.initialHelpers = 4;
        tuning.maxHelpers = 4;
        // A helper takes the first eight folders in the start folder at
        // once and reads them at once; another takes the last two, and
        // reading those takes 20 ms, so that they are done after the
        // subfolders of the first ones are known.
        const std::vector<std::string> inListingOrder = listedNames(start);
        const std::vector<std::string> late(inListingOrder.end() - 2, inListingOrder.end());
        tuning.beforeHelperRead = [&late](std::string_view name) {
            if (std::find(late.begin(), late.end(), name) != late.end())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        LookAheadReader reader(tuning);
        const std::function<void(FolderContents&)> walk = [&walk, &reader](FolderContents& folder) {
            FolderEntry entry;
            while (folder.next(entry)) {
                if (!entry.facts().isFolder || entry.name == "." || entry.name == "..")
                    continue;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!reader.helpersIdle() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                const std::unique_ptr<OpenFolder> subfolder = folder.openSubfolder();
                walk(static_cast<FolderContents&>(*subfolder));
            }
        };
        FolderContents root(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
        walk(root);
        return std::to_string(reader.maxDescriptorsAhead()) + " " + std::to_string(reader.foldersReadByHelper());
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    std::size_t bound = 0, readByHelper = 0;
    ASSERT_EQ(std::sscanf(r.output.c_str(), "%zu %zu", &bound, &readByHelper), 2) << r.output;
    ASSERT_LT(bound, 40u) << "the bound must be well below the tree";
    EXPECT_EQ(readByHelper, static_cast<std::size_t>(folders));
}

TEST(LookAheadHelpers, WithoutCascadingNothingIsReadAhead)
{
    TempTree tree;
    makeMixedTree(tree);
    std::atomic<int> reads = 0;
    LookAheadTuning tuning;
    tuning.initialHelpers = 4;
    tuning.beforeHelperRead = [&reads](std::string_view) { ++reads; };
    const RunResult r = scanOnce(tree.path("t"), true, kSettings[4], {}, tuning);
    EXPECT_TRUE(r.report.ends_with(kFooter));
    EXPECT_EQ(reads, 0);
}

TEST(LookAheadFailures, AFolderThatVanishesDuringTheWalkIsCountedWholeOrEmpty)
{
    // Removed when the walk enters its first sibling: the helper may have read
    // it before, the walk after; either way the totals are one of the two.
    for (int round = 0; round < 5; ++round) {
        TempTree tree;
        tree.folder("t");
        for (const char* name : {"a", "b", "c", "d"}) {
            tree.folder(std::string("t/") + name);
            tree.file(std::string("t/") + name + "/f", 5000);
        }
        std::string removed;
        const RunResult r = scanOnce(tree.path("t"), true, kSettings[0], [&](RecordingView& view) {
            if (removed.empty() && view.curDir.size() == 4 && view.curDir.startsWith(QLatin1String("./"))) {
                const std::string entered = view.curDir.mid(2, 1).toStdString();
                for (const char* name : {"a", "b", "c", "d"}) {
                    if (name != entered && removed.empty()) {
                        removed = name;
                        ::unlink(tree.path("t/" + removed + "/f").c_str());
                        ::rmdir(tree.path("t/" + removed).c_str());
                    }
                }
            }
        });
        ASSERT_FALSE(removed.empty());
        EXPECT_TRUE(r.report.ends_with(kFooter));
        EXPECT_TRUE(r.numFiles == QLatin1String("4") || r.numFiles == QLatin1String("3")) << utf8(r.numFiles);
        EXPECT_EQ(r.totSize, r.numFiles == QLatin1String("4") ? QStringLiteral("0.020") : QStringLiteral("0.015"));
    }
}

TEST(LookAheadResources, AbortAndTheRunsEndLeaveNoThreadAndNoDescriptor)
{
    TempTree tree;
    makeMixedTree(tree);
    const int fdsBefore = countEntries("/proc/self/fd");
    const int threadsBefore = countEntries("/proc/self/task");
    const Settings all = kSettings[0];

    // A whole run, then one aborted early.
    const RunResult whole = scanOnce(tree.path("t"), true, all);
    EXPECT_TRUE(whole.report.ends_with(kFooter));
    ScanFixture fx;
    fx.view.directory = QString::fromStdString(tree.path("t"));
    fx.view.onEvents = [&fx](RecordingView& view) {
        if (view.curDirHistory.size() == 20)
            fx.scan->requestAbort();
    };
    fx.run();
    EXPECT_TRUE(utf8(fx.view.document.text()).ends_with(kFooter));
    EXPECT_LT(fx.view.curDirHistory.size(), 30);

    EXPECT_EQ(countEntries("/proc/self/fd"), fdsBefore);
    EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
}

TEST(LookAheadResources, AbortWhileHelpersWaitOnTheStorageStopsThemAndClosesEverything)
{
    TempTree tree;
    tree.folder("t");
    for (int i = 0; i < 400; ++i) {
        tree.folder("t/d" + std::to_string(i));
        tree.file("t/d" + std::to_string(i) + "/f", i);
    }
    const int fdsBefore = countEntries("/proc/self/fd");
    const int threadsBefore = countEntries("/proc/self/task");
    std::atomic<int> helperReads = 0;
    std::atomic<int> waiting = 0; // helpers inside a read now
    std::atomic<bool> aborted = false;
    std::atomic<int> readsAfterAbort = 0;
    std::atomic<bool> runEnded = false;
    std::atomic<int> readsAfterRun = 0;
    LookAheadTuning tuning;
    tuning.initialHelpers = 8;
    tuning.maxHelpers = 8;
    tuning.beforeHelperRead = [&](std::string_view) {
        ++helperReads;
        readsAfterAbort += aborted ? 1 : 0;
        readsAfterRun += runEnded ? 1 : 0;
        ++waiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        --waiting;
    };
    ScanFixture fx;
    fx.scan->setLookAheadTuning(tuning);
    fx.view.directory = QString::fromStdString(tree.path("t"));
    fx.view.onEvents = [&](RecordingView&) {
        // Abort while several helpers wait on the storage.
        if (!aborted && waiting >= 3) {
            aborted = true;
            fx.scan->requestAbort();
        }
    };
    fx.run();
    runEnded = true;
    fx.scan.reset();
    EXPECT_TRUE(utf8(fx.view.document.text()).ends_with(kFooter));
    ASSERT_TRUE(aborted);
    EXPECT_LT(fx.view.curDirHistory.size(), 400);
    // Until the walk has unwound, a helper may still finish its read and
    // begin another (a loaded machine can hold the walk back for a few
    // reads' time); none begins once the run is over.
    EXPECT_LE(readsAfterAbort, 3 * 8);
    EXPECT_EQ(readsAfterRun, 0);
    EXPECT_EQ(countEntries("/proc/self/fd"), fdsBefore);
    EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
}

TEST(LookAheadResources, AnErrorThatEndsTheWalkStopsTheHelperToo)
{
    TempTree tree;
    tree.folder("t");
    ::close(tree.chain("t", 305, "d"));
    const int fdsBefore = countEntries("/proc/self/fd");
    const int threadsBefore = countEntries("/proc/self/task");
    ScanFixture fx;
    fx.view.directory = QString::fromStdString(tree.path("t"));
    EXPECT_THROW(fx.run(), ERangeError);
    EXPECT_EQ(countEntries("/proc/self/fd"), fdsBefore);
    EXPECT_EQ(settledThreadCount(threadsBefore), threadsBefore);
}

// Waits until the helpers have read all they may while the walk takes nothing.
void waitUntilHelpersIdle(const LookAheadReader& reader)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!reader.helpersIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LookAheadTuning fourHelpers()
{
    LookAheadTuning tuning;
    tuning.initialHelpers = 4;
    tuning.maxHelpers = 4;
    return tuning;
}

TEST(LookAheadResources, AtMost4096FoldersAreReadAhead)
{
    // 4,200 empty folders, four helpers reading at once, and the walk takes
    // nothing: none of them keeps a descriptor, and the helpers fill the
    // bound of folders and stop there.
    TempTree tree;
    tree.folder("t");
    for (int i = 0; i < 4200; ++i)
        tree.folder("t/d" + std::to_string(i));
    LookAheadReader reader(fourHelpers());
    const std::string start = tree.path("t");
    FolderContents contents(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
    waitUntilHelpersIdle(reader);
    EXPECT_EQ(reader.foldersReadByHelper(), 4096u);
    EXPECT_EQ(reader.descriptorsAhead(), 0u);
}

TEST(LookAheadResources, AtMost512DescriptorsAreHeldAhead)
{
    // 700 folders of one subfolder each: every one of them keeps its
    // descriptor for the subfolder, and the helpers stop at the bound of
    // descriptors, having read a subfolder or so for each (those keep none).
    TempTree tree;
    tree.folder("t");
    for (int i = 0; i < 700; ++i) {
        tree.folder("t/d" + std::to_string(i));
        tree.folder("t/d" + std::to_string(i) + "/sub");
    }
    LookAheadReader reader(fourHelpers());
    if (reader.maxDescriptorsAhead() < LookAheadReader::kMaxDescriptorsAhead)
        GTEST_SKIP() << "fewer than 1,024 descriptors can be had: the bound is half of those free, "
                     << reader.maxDescriptorsAhead();
    const std::string start = tree.path("t");
    FolderContents contents(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
    waitUntilHelpersIdle(reader);
    // Reads in flight count against the bound until they are done; a
    // subfolder among them gives its descriptor back, and helpers wait for
    // room for a quarter of the bound before they read on.
    EXPECT_LE(reader.descriptorsAhead(), 512u);
    EXPECT_GT(reader.descriptorsAhead(), 512u - 512u / 4);
    EXPECT_LT(reader.foldersReadByHelper(), 2 * 512u + 8);
}

TEST(LookAheadResources, AtMost65536EntriesAreReadAhead)
{
    // 340 folders of 200 files (68,680 entries with "." and ".."), and the
    // walk takes nothing. One helper fills the bound of entries to the last
    // one, the last folders read in part (near the bound each folder of a
    // batch gets a share of what is left, so that how many folders it
    // touches depends on how the batches fell), and stops there. Four
    // helpers reading at once each take a share of what is left, and
    // together never read more.
    TempTree tree;
    tree.folder("t");
    for (int folder = 0; folder < 340; ++folder) {
        const std::string name = "t/d" + std::to_string(folder);
        tree.folder(name);
        tree.file(name + "/f0");
        for (int file = 1; file < 200; ++file) // links: quicker to make than files
            ASSERT_EQ(::link(tree.path(name + "/f0").c_str(), tree.path(name + "/f" + std::to_string(file)).c_str()), 0);
    }
    const std::string start = tree.path("t");
    {
        LookAheadReader reader;
        FolderContents contents(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
        waitUntilHelpersIdle(reader);
        EXPECT_EQ(reader.entriesAhead(), 65536u);
        // Idle at the bound: nothing more is read while the walk takes nothing.
        const std::size_t folders = reader.foldersReadByHelper();
        waitUntilHelpersIdle(reader);
        EXPECT_EQ(reader.entriesAhead(), 65536u);
        EXPECT_EQ(reader.foldersReadByHelper(), folders);
    }
    LookAheadReader reader(fourHelpers());
    FolderContents contents(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
    waitUntilHelpersIdle(reader);
    EXPECT_LE(reader.entriesAhead(), 65536u);
    EXPECT_GT(reader.entriesAhead(), 50000u);
}

} // namespace
