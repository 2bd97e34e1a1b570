// A run compared with a baseline that is still being read when the walk
// begins: what comes before it waits and goes on in order, so the report is
// the same however late the baseline is whole; a reading that fails leaves
// nothing written.

#include "DirectFolderSource.h"
#include "EngineTestHelpers.h"
#include "JsonRecordsFormat.h"
#include "ScanBaseline.h"
#include "ScanComparison.h"
#include "StringByteStream.h"
#include "TallyingFolderSource.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A baseline that is whole only after `late` questions, or never (it fails).
class LateBaseline : public BaselineSource {
public:
    LateBaseline(ScanBaseline& baseline, int late, bool fails) : m_baseline(baseline), m_late(late), m_fails(fails) {}
    ScanBaseline* ready() override
    {
        // Counts the questions: with 3, the first three get null and the fourth gets the baseline.
        if (m_asked++ < m_late)
            return nullptr;
        // Going through wait() lets a failed reading show up here as an exception too, so a caller
        // has to expect one from either method.
        return &wait();
    }
    ScanBaseline& wait() override
    {
        // Does not look at the count: whoever waits gets the baseline or the failure at once,
        // however many questions were still to be put off.
        if (m_fails)
            throw std::runtime_error("before.json: at byte 9: the scan is cut short");
        return m_baseline;
    }

private:
    // Held by reference, so the baseline must outlive this source; compareRun() declares it first.
    ScanBaseline& m_baseline;
    const int m_late;
    const bool m_fails;
    int m_asked = 0;
};

// The records are kept even when the run threw, so a test can see whether anything had been
// written by then.
struct Compared {
    std::string records;
    bool threw = false;
};

// The tree as it was, read into a baseline as a saved scan would be.
void readBaseline(ScanBaseline& baseline, const std::string& root)
{
    // Wraps the disk source and reports what the walk reads to the baseline, the same way
    // compareRun() feeds the current tree to the comparison.
    TallyingFolderSource tally(std::make_unique<DirectFolderSource>(nullptr), baseline, false);
    TallyingFolderSource::walk(tally, (root + "/").c_str(), true);
    // Comes after the walk, when all folders have been added, and before the baseline is handed to
    // a comparison.
    baseline.linkFolders();
}

Compared compareRun(const std::string& before, const std::string& now, bool fileList, bool grown, int late,
                    bool fails = false)
{
    // The 0 for a file list matches the size text "0" of the run below, so both sides choose files
    // by the same threshold.
    ScanBaseline baseline(fileList || grown, fileList ? std::optional<double>(0) : std::nullopt);
    readBaseline(baseline, before);
    LateBaseline source(baseline, late, fails);
    ScanFixture fx;
    fx.view.directory = QString::fromStdString(now);
    fx.view.mainOnly = false;
    fx.view.filesOver = fileList;
    fx.view.sizeText = QStringLiteral("0");
    RunFacts facts;
    // A fixed time, since the records of separate runs are compared byte for byte.
    facts.now = [] { return std::chrono::system_clock::time_point(); };
    StringByteStream out;
    JsonRecordsFormat records(out, facts, JsonRecordsFormat::Framing::Lines);
    ComparedScan scan{QStringLiteral("before.json"), {}, QString::fromStdString(now), std::nullopt, grown};
    ScanComparison comparison(source, {&records}, scan,
                              ScanComparison::Settings{false, grown ? std::optional<Real>(0) : std::nullopt});
    // The comparison is the scan's one format and passes its results on to the records. Through
    // the wrapper below it also receives what the walk reads, so both paths must lead to the same
    // object.
    fx.scan->setReportFormats({&comparison});
    fx.scan->setFolderSourceWrapper([&comparison](const TreeWeighScan::DiskSourceMaker& disk, const WalkRules*) {
        return std::make_unique<TallyingFolderSource>(disk(), comparison, false);
    });
    Compared result;
    try {
        fx.run();
    } catch (const std::runtime_error&) {
        result.threw = true;
    }
    result.records = out.bytes;
    return result;
}

class LateComparison : public ::testing::Test {
protected:
    TempTree tree;
    // Both sides share a, a/b, c and top. One file has grown, "old" and "gone" exist only before
    // and "new" only now, so a comparison meets changed, unchanged, removed and added entries.
    void SetUp() override
    {
        for (const char* side : {"before", "now"}) {
            const std::string root(side);
            tree.folder(root);
            tree.folder(root + "/a");
            tree.folder(root + "/a/b");
            tree.file(root + "/a/b/f", root == "now" ? 14000 : 4000); // grew by 10 kB
            tree.folder(root + "/c");
            tree.file(root + "/c/g", 9000);
            tree.file(root + "/top", 1500);
        }
        tree.file("before/a/b/old", 3000);
        tree.folder("before/gone");
        tree.file("before/gone/x", 2000);
        tree.folder("now/new");
        tree.file("now/new/y", 6000);
    }
};

} // namespace

TEST_F(LateComparison, TheReportIsTheSameHoweverLateTheBaselineIsWhole)
{
    for (const auto& [fileList, grown] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(::testing::Message() << "file list " << fileList << ", grown list " << grown);
        const Compared atOnce = compareRun(tree.path("before"), tree.path("now"), fileList, grown, 0);
        ASSERT_FALSE(atOnce.threw);
        // Shows that the baseline was really used: now/new has no counterpart before. Otherwise
        // reports made without any comparison could be equal and pass.
        ASSERT_NE(atOnce.records.find("\"new\":true"), std::string::npos) << atOnce.records;
        // From one put-off question up to far more than the eight entries below the walked start.
        for (const int late : {1, 3, 7, 1000}) {
            const Compared waited = compareRun(tree.path("before"), tree.path("now"), fileList, grown, late);
            EXPECT_FALSE(waited.threw) << late;
            EXPECT_EQ(waited.records, atOnce.records) << late;
        }
    }
}

TEST_F(LateComparison, AReadingThatFailsLeavesNothingWrittenAndEndsTheRun)
{
    // With 0 the first question already throws; with the others the walk can get going first, and
    // what was held back until then must be dropped, not written.
    for (const int late : {0, 2, 1000}) {
        const Compared failed = compareRun(tree.path("before"), tree.path("now"), false, false, late, true);
        EXPECT_TRUE(failed.threw) << late;
        EXPECT_EQ(failed.records, "") << late;
    }
}
