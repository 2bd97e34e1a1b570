// Files taken by the walk in runs give what files taken one by one give:
// the same report, the same labels at every event point, the same where
// Abort is pressed, in every mode, whether folders are read ahead or not.

#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A folder that lists entry by entry only: it takes no runs.
class OneByOneFolder : public OpenFolder {
public:
    // Takes ownership of the folder and forwards the calls below to it. Any other virtual function
    // of OpenFolder keeps its base behaviour here instead of reaching the wrapped folder.
    explicit OneByOneFolder(std::unique_ptr<OpenFolder> folder) : m_folder(std::move(folder)) {}
    bool next(FolderEntry& entry) override { return m_folder->next(entry); }
    std::unique_ptr<OpenFolder> openSubfolder() override
    {
        // Subfolders are wrapped as well; otherwise only the start folder would be listed one by
        // one and the rest of the tree would still take runs.
        return std::make_unique<OneByOneFolder>(m_folder->openSubfolder());
    }
    int resourceError() const override { return m_folder->resourceError(); }
    int readError() const override { return m_folder->readError(); }
    std::uint64_t device() const override { return m_folder->device(); }

private:
    std::unique_ptr<OpenFolder> m_folder;
};

// Wrapping the start folder is enough to cover the whole tree, since each wrapped folder wraps the
// subfolders it opens.
class OneByOneSource : public FolderSource {
public:
    explicit OneByOneSource(std::unique_ptr<FolderSource> source) : m_source(std::move(source)) {}
    std::unique_ptr<OpenFolder> openStart(const char* path) override
    {
        return std::make_unique<OneByOneFolder>(m_source->openStart(path));
    }

private:
    std::unique_ptr<FolderSource> m_source;
};

void writeFile(const std::string& path, std::size_t bytes)
{
    // Writes real bytes, so the file has data behind its size when sizes on disk are compared. The
    // temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// Runs long enough to pass several progress points, files of every size
// around a threshold of 1 MB, hard links, sparse files, entries that are
// neither files nor folders, excluded names, folders between the files.
class FileRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.folder("start");
        tree.folder("start/many");
        // Multiples of 97, from 0 to 2522, give 27 files of 1.5 MB scattered among small ones of
        // at most 18,193 bytes, so files over the threshold turn up in the middle of long
        // stretches below it.
        for (int i = 0; i < 2600; ++i)
            tree.file("start/many/f" + std::to_string(i), i % 97 == 0 ? 1500000 : i * 7);
        tree.folder("start/mixed");
        // One byte over 1 MB. The two links made further down give this file three names, two in
        // this folder and one in many.
        writeFile(tree.path("start/mixed/written"), 1000001);
        writeFile(tree.path("start/mixed/small"), 999);
        for (int i = 0; i < 30; ++i) {
            // Sizes go from 999,985 to 1,000,014 bytes, with s15 at exactly 1,000,000, so both
            // sides of the threshold and the threshold itself are covered.
            tree.file("start/mixed/s" + std::to_string(i), 1000000 + i - 15);
            if (i % 7 == 0)
                tree.folder("start/mixed/d" + std::to_string(i));
        }
        ::link(tree.path("start/mixed/written").c_str(), tree.path("start/mixed/linked").c_str());
        ::link(tree.path("start/mixed/written").c_str(), tree.path("start/many/linked").c_str());
        // Following this link would take the walk out of the test tree and over the whole file
        // system.
        tree.symlink("start/mixed/link", "/");
        tree.fifo("start/mixed/fifo");
        // The "*.o" pattern of the excludes mode matches these two files. At 5 MB each, a
        // difference in how the two ways treat them would show in the totals.
        tree.file("start/mixed/skip.o", 5000000);
        tree.file("start/many/skip.o", 5000000);
    }

    struct Outcome {
        std::string report;
        std::vector<std::string> labels; // at every event point
    };

    // One run; `abortAt` > 0 presses Abort at that event point.
    Outcome run(bool runs, bool lookAhead, const std::function<void(ScanFixture&)>& mode, int abortAt = 0)
    {
        // A new engine and view for each run, so no state carries over between the runs being
        // compared.
        ScanFixture fx;
        fx.view.directory = QString::fromStdString(tree.path("start"));
        mode(fx);
        fx.scan->setLookAhead(lookAhead);
        if (!runs) {
            // disk() makes the source the engine would use by itself; the wrapper only puts the
            // one-by-one layer over it. With runs set, no wrapper is installed.
            fx.scan->setFolderSourceWrapper([](const TreeWeighScan::DiskSourceMaker& disk, const WalkRules*) {
                return std::make_unique<OneByOneSource>(disk());
            });
        }
        Outcome outcome;
        fx.view.onEvents = [&](RecordingView& view) {
            outcome.labels.push_back(utf8(view.numFiles + u'|' + view.numDirs + u'|' + view.totSize + u'|' + view.curDir));
            // The label is stored first, so the count starts at 1 and an abortAt of 0 never
            // matches. If Abort is not visible at that event, the press is dropped, not delayed,
            // and the run goes on to its end.
            if (int(outcome.labels.size()) == abortAt && view.abortVisible)
                fx.scan->requestAbort();
        };
        fx.run();
        outcome.report = utf8(fx.view.document.text());
        return outcome;
    }

    // Built once per test and shared by all its runs, which are comparable only because the tree
    // stays unchanged between them.
    TempTree tree;
};

TEST_F(FileRuns, GiveWhatFilesOneByOneGiveInEveryMode)
{
    const std::vector<std::pair<const char*, std::function<void(ScanFixture&)>>> modes = {
        {"all levels", [](ScanFixture& fx) { fx.view.mainOnly = false; }},
        {"top level", [](ScanFixture&) {}},
        {"files over 1", [](ScanFixture& fx) { fx.view.filesOver = true, fx.view.sizeText = QStringLiteral("1"); }},
        {"files over 0", [](ScanFixture& fx) { fx.view.filesOver = true, fx.view.sizeText = QStringLiteral("0"); }},
        {"folders over 1", [](ScanFixture& fx) { fx.view.foldersOver = true, fx.view.sizeText = QStringLiteral("1"); }},
        {"debug", [](ScanFixture& fx) { fx.view.debug = true, fx.view.mainOnly = false; }},
        {"size on disk", [](ScanFixture& fx) { fx.view.mainOnly = false, fx.scan->setWalkOptions(WalkOptions{false, true, {}}); }},
        {"size on disk, files over 0", [](ScanFixture& fx) {
             fx.view.filesOver = true, fx.view.sizeText = QStringLiteral("0");
             // WalkOptions is filled by position: stay on one file system, count size on disk,
             // patterns to exclude.
             fx.scan->setWalkOptions(WalkOptions{false, true, {}});
         }},
        {"excludes, one file system", [](ScanFixture& fx) {
             // One pattern goes by file name, the other by path from the start folder; d7 is one
             // of the folders SetUp makes among the files.
             fx.view.mainOnly = false, fx.scan->setWalkOptions(WalkOptions{true, false, {"*.o", "./mixed/d7"}});
         }},
    };
    for (const auto& [name, mode] : modes) {
        for (const bool lookAhead : {false, true}) {
            const Outcome oneByOne = run(false, lookAhead, mode);
            const Outcome inRuns = run(true, lookAhead, mode);
            // Two empty or broken reports would also be equal, so one of them must be shown to
            // hold a finished table.
            EXPECT_NE(oneByOne.report.find("</table>"), std::string::npos) << name;
            EXPECT_EQ(inRuns.report, oneByOne.report) << name << (lookAhead ? ", read ahead" : "");
            EXPECT_EQ(inRuns.labels, oneByOne.labels) << name << (lookAhead ? ", read ahead" : "");
        }
    }
}

TEST_F(FileRuns, StopWhereAbortIsPressedAsFilesOneByOneDo)
{
    const auto allLevels = [](ScanFixture& fx) { fx.view.mainOnly = false; };
    const std::size_t events = run(false, false, allLevels).labels.size();
    // Keeps the positions below valid: with 11 events, events / 3 is 3 and events - 3 is 8, so
    // none is 0, which would mean no abort, and the unsigned subtraction cannot wrap.
    ASSERT_GT(events, 10u);
    for (const bool lookAhead : {false, true}) {
        // The positions cover the first events, the middle of the walk and a point three events
        // before the end of an unaborted run.
        for (const std::size_t at : {std::size_t{1}, std::size_t{2}, std::size_t{4}, events / 3, events / 2, events - 3}) {
            const Outcome oneByOne = run(false, lookAhead, allLevels, int(at));
            const Outcome inRuns = run(true, lookAhead, allLevels, int(at));
            EXPECT_EQ(inRuns.report, oneByOne.report) << at;
            // Labels recorded after the press are compared too, so both ways must also wind down
            // through the same events.
            EXPECT_EQ(inRuns.labels, oneByOne.labels) << at;
        }
    }
}

} // namespace
