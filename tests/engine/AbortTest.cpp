// Abort, pressed at one of the walk's event points: every open folder is
// still rolled up, the start folder last, and the report is completed.

#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

// Each test acts on the engine from inside its own run: fx.run() reaches view.onEvents at the
// event points, and the handler there decides by what the labels show at that moment.
class AbortDuringTheWalk : public ::testing::Test {
protected:
    TempTree tree;
    // Declared after tree, so the view and the engine are destroyed before the tree they walked.
    ScanFixture fx;

    // start/X/Y/Z: one entry per folder but Z, which holds three files.
    void SetUp() override
    {
        tree.folder("start");
        tree.folder("start/X");
        tree.folder("start/X/Y");
        tree.folder("start/X/Y/Z");
        for (const char* name : {"a", "b", "c"})
            tree.file(std::string("start/X/Y/Z/") + name, 4000);
        fx.view.directory = QString::fromStdString(tree.path("start"));
        // With mainOnly off, folders below the top level get rows too, which the expected reports
        // rely on.
        fx.view.mainOnly = false;
    }

    // What the Abort command does to the engine and the window.
    void pressAbortWhen(std::function<bool(const RecordingView&)> condition)
    {
        fx.view.onEvents = [this, condition](RecordingView& view) {
            // The first two checks keep a condition that stays true at later event points from
            // pressing again, and pass over events at which Abort is not shown.
            if (!fx.scan->state().bAbort && view.abortVisible && condition(view)) {
                fx.scan->requestAbort();
                view.setStartAndCloseVisible(true);
                view.setAbortVisible(false);
                view.setCurDirCaption(QString());
            }
        };
    }
};

TEST_F(AbortDuringTheWalk, AFolderWhoseWalkJustBeganIsTalliedEmpty)
{
    pressAbortWhen([](const RecordingView& view) { return view.curDir == QLatin1String("./X/Y/Z/"); });
    fx.run();

    // The label names Z before any of its files is counted, so Z closes with 0 files and 0.000 MB
    // although it holds three files of 4000 bytes. Y, X and the start folder each keep the one
    // subfolder already met.
    const std::string expected = expectedFolderRow(true, "       0.000", "4", "0", "0", "./X/Y/Z/")
        + expectedFolderRow(false, "       0.000", "3", "0", "1", "./X/Y/")
        + expectedFolderRow(true, "       0.000", "2", "0", "1", "./X/")
        + expectedFolderRow(false, "       0.000", "1", "0", "1", "./");
    EXPECT_EQ(rowsOf(fx.view.document.text()), expected);
    EXPECT_TRUE(utf8(fx.view.document.text()).ends_with(kFooter));
    EXPECT_TRUE(fx.view.document.closed());
    EXPECT_EQ(utf8(fx.view.curDir), tree.path("start") + "/...");
    // X, Y and Z; the start folder itself is not counted.
    EXPECT_EQ(utf8(fx.view.numDirs), "3");
    EXPECT_EQ(utf8(fx.view.numFiles), "0");
    EXPECT_TRUE(fx.view.startAndCloseVisible);
    EXPECT_FALSE(fx.view.abortVisible);
}

TEST_F(AbortDuringTheWalk, NoFileRowFollowsTheAbort)
{
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("0");
    pressAbortWhen([](const RecordingView& view) { return view.curDir == QLatin1String("./X/Y/Z/"); });
    fx.run();
    EXPECT_EQ(rowsOf(fx.view.document.text()), "");
    // rowsOf also returns an empty string when there is no table header, so the footer is checked
    // separately.
    EXPECT_TRUE(utf8(fx.view.document.text()).ends_with(kFooter));
}

TEST_F(AbortDuringTheWalk, AtTheThousandthFileTheFolderKeepsWhatItCounted)
{
    tree.folder("start/many");
    // Equal sizes make the total independent of the listing order: whichever 1000 files come
    // first, 1000 × 1000 bytes give 1.000 MB.
    for (int i = 0; i < 1500; ++i)
        tree.file("start/many/f" + std::to_string(i), 1000);
    fx.view.directory = QString::fromStdString(tree.path("start/many"));
    pressAbortWhen([](const RecordingView& view) { return view.numFiles == QLatin1String("1,000"); });
    fx.run();

    EXPECT_EQ(rowsOf(fx.view.document.text()),
              expectedFolderRow(true, "       1.000", "1", "1,000", "0", "./"));
    EXPECT_EQ(utf8(fx.view.numFiles), "1,000");
    EXPECT_EQ(utf8(fx.view.totSize), "1.000");
}

TEST_F(AbortDuringTheWalk, TheNextRunStartsWithTheFlagCleared)
{
    pressAbortWhen([](const RecordingView& view) { return view.curDir == QLatin1String("./X/"); });
    fx.run();
    EXPECT_TRUE(fx.scan->state().bAbort);
    // Without this the handler would press Abort at ./X/ again. The second run uses the same
    // engine, whose flag is still set from the first.
    fx.view.onEvents = nullptr;
    fx.run();
    EXPECT_FALSE(fx.scan->state().bAbort);
    EXPECT_EQ(utf8(fx.view.numFiles), "3");
}

TEST_F(AbortDuringTheWalk, ModeChangedAtAnEventPointTakesEffectAtOnce)
{
    // Cascading switched off while X is entered: Y is counted but not walked.
    fx.view.onEvents = [](RecordingView& view) {
        if (view.curDir == QLatin1String("./X/"))
            view.subDirs = false;
    };
    fx.run();
    // X and Y are counted; Z lies inside Y, which is not walked, so it is never met.
    EXPECT_EQ(utf8(fx.view.numDirs), "2");
    EXPECT_FALSE(fx.view.curDirHistory.contains(QStringLiteral("./X/Y/")));
}

} // namespace
