// When the walk reads a folder itself and when it waits for a helper.

#include "FolderContents.h"
#include "LookAheadReader.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Spins for `time` on this thread's CPU.
void spin(std::chrono::microseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Enters every folder below `folder`, depth first, as the walk does,
// working `perFolder` on each folder it enters.
void walk(OpenFolder& folder, std::chrono::microseconds perFolder = {})
{
    FolderEntry entry;
    while (folder.next(entry)) {
        if (!entry.isFolder || entry.isDotOrDotDot())
            continue;
        spin(perFolder);
        walk(*folder.openSubfolder(), perFolder);
    }
}

// Waits until the helpers have nothing left to do: the reads in flight
// have ended and been published.
void settle(const LookAheadReader& reader)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!reader.helpersIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The helper's read of the second folder of the start folder is held until
// the walk reads a folder itself, or for `hold` at the most.
class HeldRead {
public:
    explicit HeldRead(std::chrono::milliseconds hold) : m_hold(hold) {}

    void holdHelper()
    {
        Lock lock(m_mutex);
        m_helperHeld = true;
        m_changed.notify_all();
        m_walkReadMeanwhile = m_changed.wait_for(lock, m_hold, [this] { return m_walkRead; });
    }
    void walkRead()
    {
        const Lock lock(m_mutex);
        m_walkRead = true;
        m_changed.notify_all();
    }
    bool waitUntilHelperHeld()
    {
        Lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_helperHeld; });
    }
    bool walkReadMeanwhile()
    {
        const Lock lock(m_mutex);
        return m_walkReadMeanwhile;
    }

private:
    using Lock = std::unique_lock<std::mutex>;
    const std::chrono::milliseconds m_hold;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_helperHeld = false;
    bool m_walkRead = false;
    bool m_walkReadMeanwhile = false;
};

struct HeldHelperCase {
    const char* name;
    int filesInFirst;          // in the first folder of the start folder's listing
    int firstReadMicroseconds; // how long the helper's read of it takes, at the least
    bool walkReadsMeanwhile;
};

void PrintTo(const HeldHelperCase& c, std::ostream* os) { *os << c.name; }

class WalkCatchingUpWithAHelper : public ::testing::TestWithParam<HeldHelperCase> {};

} // namespace

// One walk of the tree while the helper is held: whether the walk read a
// folder itself meanwhile.
bool walkReadWhileTheHelperWasHeld(const HeldHelperCase& c, const std::string& start,
                                   const std::vector<std::string>& names, std::chrono::milliseconds hold)
{
    HeldRead held(hold);
    LookAheadTuning tuning;
    tuning.initialHelpers = 1;
    tuning.maxHelpers = 1;
    tuning.beforeHelperRead = [&](std::string_view name) {
        if (name == names[0])
            std::this_thread::sleep_for(std::chrono::microseconds(c.firstReadMicroseconds));
        else if (name == names[1])
            held.holdHelper();
    };
    tuning.mayEnter = [&held](std::string_view name) {
        if (name == "marker")
            held.walkRead();
        return true;
    };
    LookAheadReader reader(tuning);
    {
        FolderContents root(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
        EXPECT_TRUE(held.waitUntilHelperHeld());
        walk(root);
    }
    // Every entry held for a read is given back once it is read and handed
    // over, or let go of.
    settle(reader);
    EXPECT_EQ(reader.entriesReserved(), 0u);
    EXPECT_EQ(reader.entriesAhead(), 0u);
    return held.walkReadMeanwhile();
}

TEST_P(WalkCatchingUpWithAHelper, ReadsAnotherFolderItselfUnlessReadsAreSlow)
{
    // Ten folders in the start folder: the one helper takes the first eight
    // of the listing at once, reads the first and is held inside its read of
    // the second. The walk then enters the first, not yet handed over, and
    // either reads one of the last two itself meanwhile or waits for the
    // helper. Only the last two hold a subfolder, "marker": the walk read one
    // of them when its subfolders are looked at while the helper is held.
    const HeldHelperCase& c = GetParam();
    TempTree tree;
    tree.folder("t");
    for (int i = 0; i < 10; ++i)
        tree.folder("t/d" + std::to_string(i));
    const std::string start = tree.path("t");
    const std::vector<std::string> names = listedNames(start);
    ASSERT_EQ(names.size(), 10u);
    for (int i = 0; i < c.filesInFirst; ++i)
        tree.file("t/" + names[0] + "/f" + std::to_string(i), i);
    for (const std::size_t last : {8, 9})
        tree.folder("t/" + names[last] + "/marker");

    // Waiting is deterministic: a walk that waits reads nothing meanwhile.
    if (!c.walkReadsMeanwhile) {
        EXPECT_FALSE(walkReadWhileTheHelperWasHeld(c, start, names, std::chrono::milliseconds(300)));
        return;
    }
    // Reading meanwhile follows from reads that answered at once: on a busy
    // machine, a helper preempted for over a millisecond in its first read
    // makes that read look slow, and the walk rightly waits. So up to three
    // tries, each in the time a busy machine may take to get there.
    bool readMeanwhile = false;
    for (int attempt = 0; attempt < 3 && !readMeanwhile; ++attempt)
        readMeanwhile = walkReadWhileTheHelperWasHeld(c, start, names, std::chrono::seconds(3));
    EXPECT_TRUE(readMeanwhile);
}

// Small folders read at once: the rest of the batch holds only what those
// folders may still read, and leaves room for the walk. A large folder read
// at a warm cache's pace, over a millisecond, is no slow storage either. A
// small folder read slowly is: the walk waits rather than take a slow read
// of its own.
const HeldHelperCase kHeldHelperCases[] = {{"ABatchOfSmallFolders", 0, 0, true},
                                           {"ALargeFolderReadAtTheCachesPace", 2000, 1500, true},
                                           {"ASmallFolderReadSlowly", 2, 1500, false}};

INSTANTIATE_TEST_SUITE_P(Reads, WalkCatchingUpWithAHelper, ::testing::ValuesIn(kHeldHelperCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct CpuCase {
    const char* name;
    std::size_t cpus, maxHelpers;
    std::size_t fewestHelpers, mostHelpers;
};

void PrintTo(const CpuCase& c, std::ostream* os) { *os << c.name; }

class HelpersForTheCpu : public ::testing::TestWithParam<CpuCase> {};

} // namespace

TEST_P(HelpersForTheCpu, MoreStartWhileTheWalkCatchesUpAndEachThreadHasACpu)
{
    // Helpers whose reads are all CPU work (the made-up account: CPU time
    // is all the time the helper has run, never a block nor a wait for a
    // CPU), and slower than the walk's work on a folder: the walk keeps
    // catching up with them. Their reads take over a millisecond, so that
    // the walk waits for them rather than read the tree itself meanwhile,
    // and the walk works long enough on each folder for a helper to have
    // taken the next one when it gets there.
    const CpuCase& c = GetParam();
    TempTree tree;
    tree.folder("t");
    for (int top = 0; top < 10; ++top) {
        tree.folder("t/d" + std::to_string(top));
        for (int sub = 0; sub < 20; ++sub)
            tree.folder("t/d" + std::to_string(top) + "/s" + std::to_string(sub));
    }
    const std::string start = tree.path("t");
    LookAheadTuning tuning;
    tuning.cpus = c.cpus;
    tuning.maxHelpers = c.maxHelpers;
    tuning.beforeHelperRead = [](std::string_view) { spin(std::chrono::microseconds(1200)); };
    tuning.helperAccount = [] {
        thread_local const auto started = std::chrono::steady_clock::now();
        return std::optional<ThreadAccount>(ThreadAccount{std::chrono::steady_clock::now() - started, {}, 0});
    };
    LookAheadReader reader(tuning);
    {
        FolderContents root(reader, reader.open(FolderLocation{AT_FDCWD, start.c_str(), true}));
        // Once a helper's read was seen to take long, the walk waits for the
        // helpers rather than read the whole tree itself meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (reader.foldersReadByHelper() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        walk(root, std::chrono::microseconds(200));
    }
    const std::size_t helpers = reader.helpersStarted();
    EXPECT_GE(helpers, c.fewestHelpers) << reader.foldersReadByHelper() << " folders read by helpers";
    EXPECT_LE(helpers, c.mostHelpers);
}

// On one or two CPUs the walk and one helper have all there are. With more,
// helpers start up to one fewer than the CPUs, and never past the ceiling.
const CpuCase kCpuCases[] = {{"OneCpu", 1, 15, 1, 1},
                             {"TwoCpus", 2, 15, 1, 1},
                             {"FourCpus", 4, 15, 2, 3},
                             {"SixteenCpus", 16, 15, 2, 15},
                             {"SixteenCpusAndACeilingOfThree", 16, 3, 2, 3}};

INSTANTIATE_TEST_SUITE_P(Cpus, HelpersForTheCpu, ::testing::ValuesIn(kCpuCases),
                         [](const auto& info) { return std::string(info.param.name); });
