// A run as the window sees it: start path, look, labels, stripes across runs.

#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

namespace {

class ScanRun : public ::testing::Test {
protected:
    TempTree tree;
    ScanFixture fx;

    void SetUp() override
    {
        tree.folder("Data");
        fx.view.directory = QString::fromStdString(tree.path("Data"));
    }
    std::string rows() const { return rowsOf(fx.view.document.text()); }
};

TEST_F(ScanRun, AnEmptyStartFolderGivesOneRow)
{
    const struct {
        bool mainOnly;
        std::string label;
        std::string path;
    } cases[] = {{false, "1", "./"}, {true, "Main", "<b>" + tree.path("Data") + "</b>"}};
    for (const auto& c : cases) {
        ScanFixture fresh;
        fresh.view.directory = fx.view.directory;
        fresh.view.mainOnly = c.mainOnly;
        fresh.run();
        EXPECT_EQ(rowsOf(fresh.view.document.text()), expectedFolderRow(true, "       0.000", c.label, "0", "0", c.path));
        EXPECT_EQ(utf8(fresh.view.numDirs), "0");
        EXPECT_EQ(utf8(fresh.view.numFiles), "0");
        EXPECT_EQ(utf8(fresh.view.totSize), "0.000");
    }
}

TEST_F(ScanRun, StartPathEndsWithOneSlashAndSetsWhereRelativePathsBegin)
{
    fx.view.directory = QString::fromStdString(tree.path("Data") + "/");
    fx.run();
    EXPECT_EQ(fx.scan->state().nBaseLen, static_cast<int>(tree.path("Data").size() + 1));
    EXPECT_EQ(utf8(fx.view.curDir), tree.path("Data") + "/...");
}

TEST_F(ScanRun, AnEmptyStartFolderPathEndsTheRunAfterTheHeader)
{
    fx.view.directory.clear();
    EXPECT_THROW(fx.run(), ERangeError);
    EXPECT_EQ(rows(), "");
    EXPECT_FALSE(fx.view.document.closed());
}

TEST_F(ScanRun, TheRunningLookIsOnScreenDuringTheWalkAndIdleAfter)
{
    tree.folder("Data/sub");
    // The folder label and the look of the window at every event point.
    QStringList seen;
    fx.view.onEvents = [&seen](RecordingView& view) {
        const bool running = view.abortVisible && !view.startAndCloseVisible && view.panelsShown;
        const bool idle = !view.abortVisible && view.startAndCloseVisible;
        seen << view.curDir + QStringLiteral(" | ")
                + (running ? QStringLiteral("running") : idle ? QStringLiteral("idle") : QStringLiteral("mixed"));
    };
    fx.run();
    const QString start = fx.view.directory + QStringLiteral("/...");
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral(" | running"),          // the running look goes up, no folder yet
                        QStringLiteral("./ | running"),        // the start folder entered
                        QStringLiteral("./sub/ | running"),    // sub entered
                        QStringLiteral("./sub/ | running"),    // sub rolled up
                        QStringLiteral("./sub/ | running"),    // the start folder rolled up
                        start + QStringLiteral(" | idle"),     // the idle look back
                    }));
    EXPECT_TRUE(fx.view.startAndCloseVisible);
    EXPECT_FALSE(fx.view.abortVisible);
    EXPECT_EQ(fx.view.eventPoints, 6);
}

TEST_F(ScanRun, TheStripeCarriesOnFromOneRunToTheNext)
{
    fx.view.mainOnly = false;
    fx.run(); // one row, striped
    EXPECT_EQ(rows(), expectedFolderRow(true, "       0.000", "1", "0", "0", "./"));
    fx.run(); // odd count before: this run starts plain
    EXPECT_EQ(rows(), expectedFolderRow(false, "       0.000", "1", "0", "0", "./"));
    EXPECT_EQ(fx.view.document.clears(), 2);
}

TEST_F(ScanRun, SizesAreWholeThousandsPerEntry)
{
    for (int i = 0; i < 5; ++i)
        tree.file("Data/small" + std::to_string(i), 999);
    tree.file("Data/one", 1999);
    fx.view.mainOnly = false;
    fx.run();
    EXPECT_EQ(rows(), expectedFolderRow(true, "       0.001", "1", "6", "0", "./"));
}

TEST_F(ScanRun, FilesBeyondFourGigabytesKeepTheirSize)
{
    tree.file("Data/huge", 5000000000LL);
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("100");
    fx.run();
    EXPECT_EQ(rows(), expectedFileRow("   5,000.000", "./huge"));
}

TEST_F(ScanRun, FilesOverListsOnlyFilesAboveTheThreshold)
{
    tree.file("Data/at", 100000999);
    tree.file("Data/above", 100001000);
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("100");
    fx.run();
    EXPECT_EQ(rows(), expectedFileRow("     100.001", "./above"));
    EXPECT_EQ(utf8(fx.view.numFiles), "1");
}

TEST_F(ScanRun, FoldersOverSkipsAFolderAtTheThresholdButStillClears)
{
    tree.folder("Data/equal");
    tree.file("Data/equal/f", 1000000); // exactly 1 MB
    tree.folder("Data/equal/below");
    tree.file("Data/equal/below/g", 2000000);
    fx.view.foldersOver = true;
    fx.view.mainOnly = false;
    fx.view.sizeText = QStringLiteral("1");
    fx.run();
    EXPECT_EQ(rows(), expectedFolderRow(true, "       2.000", "3", "1", "0", "./equal/below/"));
    EXPECT_EQ(utf8(fx.view.totSize), "2.000");
}

TEST_F(ScanRun, TopLevelOnlyLabelsTheDeepestLevelBelowEachSubfolder)
{
    tree.folder("Data/flat");
    tree.folder("Data/deep");
    tree.folder("Data/deep/a");
    tree.folder("Data/deep/a/b");
    tree.file("Data/deep/a/b/f", 5000);
    fx.run();
    const std::string report = rows();
    EXPECT_NE(report.find("<td class=\"Lvl\">2</td><td class=\"Lvl\">0</td><td class=\"Lvl\">0</td><td> ./flat/"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(">       0.005</td><td class=\"Lvl\">4</td><td class=\"Lvl\">1</td>"
                          "<td class=\"Lvl\">2</td><td> ./deep/"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("<td class=\"Lvl\">Main</td>"), std::string::npos);
}

TEST_F(ScanRun, TheFilesLabelMovesAtEveryThousandthCountedFile)
{
    for (int i = 0; i < 2100; ++i)
        tree.file("Data/f" + std::to_string(i));
    QStringList seen;
    fx.view.onEvents = [&](RecordingView& view) {
        if (seen.isEmpty() || seen.back() != view.numFiles)
            seen << view.numFiles;
    };
    fx.run();
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("1,000"), QStringLiteral("2,000"),
                                 QStringLiteral("2,100")}));
}

// The four labels as they stand at every event point, one text per point:
// "folder | folders | files | MB".
QStringList labelsAtEveryEventPoint(ScanFixture& fx)
{
    QStringList seen;
    fx.view.onEvents = [&seen](RecordingView& view) {
        seen << view.curDir + QStringLiteral(" | ") + view.numDirs + QStringLiteral(" | ") + view.numFiles
                + QStringLiteral(" | ") + view.totSize;
    };
    fx.run();
    fx.view.onEvents = nullptr;
    return seen;
}

TEST_F(ScanRun, TheLabelsAtEveryEventPointOfAFoldersOverRun)
{
    // One subfolder per folder, so that the order of the walk is fixed.
    tree.folder("Data/x");
    tree.folder("Data/x/y");
    tree.folder("Data/x/y/z");
    tree.file("Data/x/y/z/a", 600000);
    tree.file("Data/x/y/z/b", 700000);
    fx.view.mainOnly = false;
    fx.run(); // an All run first: the Folders Over run starts from its labels
    fx.view.foldersOver = true;
    fx.view.sizeText = QStringLiteral("1");

    const QString end = fx.view.directory + QStringLiteral("/... | 3 | 2 | 1.300");
    EXPECT_EQ(labelsAtEveryEventPoint(fx),
              (QStringList{
                  fx.view.directory + QStringLiteral("/... | 3 | 2 | 1.300"), // the running look
                  QStringLiteral("./ | 3 | 2 | 1.300"),
                  QStringLiteral("./x/ | 3 | 2 | 1.300"),
                  QStringLiteral("./x/y/ | 3 | 2 | 1.300"),
                  QStringLiteral("./x/y/z/ | 3 | 2 | 1.300"),
                  QStringLiteral("./x/y/z/ | 3 | 2 | 1.300"), // z's row, over the threshold
                  QStringLiteral("./x/y/z/ | 3 | 2 | 1.300"), // y and x: under it, no row
                  QStringLiteral("./x/y/z/ | 3 | 2 | 1.300"),
                  QStringLiteral("./x/y/z/ | 3 | 2 | 1.300"), // the start folder
                  end,
              }));
    EXPECT_EQ(rows(), expectedFolderRow(true, "       1.300", "4", "2", "0", "./x/y/z/"));

    // With a threshold no folder reaches, the size label stays at zero while
    // the counts move on.
    fx.view.sizeText = QStringLiteral("2");
    const QStringList seen = labelsAtEveryEventPoint(fx);
    EXPECT_EQ(seen.mid(5), (QStringList{QStringLiteral("./x/y/z/ | 3 | 2 | 0.000"),
                                        QStringLiteral("./x/y/z/ | 3 | 2 | 0.000"),
                                        QStringLiteral("./x/y/z/ | 3 | 2 | 0.000"),
                                        QStringLiteral("./x/y/z/ | 3 | 2 | 0.000"),
                                        fx.view.directory + QStringLiteral("/... | 3 | 2 | 0.000")}));
    EXPECT_EQ(rows(), "");
}

TEST_F(ScanRun, RowsAndLabelsUseTheSeparatorsOfTheRegion)
{
    // 1,234 empty files and one of 1,234,567,000 bytes (sparse) in one folder.
    tree.folder("Data/many");
    for (int i = 0; i < 1234; ++i)
        tree.file("Data/many/f" + std::to_string(i));
    tree.file("Data/many/big", 1234567000);
    const struct {
        const char* thousands;
        const char* decimal;
        std::string size, files, totSize;
    } regions[] = {
        {".", ",", "   1.234,567", "1.235", "1.234,567"},
        {"\u202f", ",", "   1\u202f234,567", "1\u202f235", "1\u202f234,567"}, // not Latin-1
        {"", ".", "    1234.567", "1235", "1234.567"},
    };
    for (const auto& region : regions) {
        RecordingView view;
        view.directory = fx.view.directory;
        view.mainOnly = false;
        TreeWeighScan scan(view, NumberFormat(QString::fromUtf8(region.thousands), QString::fromUtf8(region.decimal)));
        QStringList filesLabels;
        view.onEvents = [&filesLabels](RecordingView& v) {
            if (filesLabels.isEmpty() || filesLabels.back() != v.numFiles)
                filesLabels << v.numFiles;
        };
        scan.RunTreeWeigh();
        const std::string zero = std::string("       0") + region.decimal + "000";
        EXPECT_EQ(rowsOf(view.document.text()),
                  expectedFolderRow(true, region.size, "2", region.files, "0", "./many/")
                      + expectedFolderRow(false, zero, "1", "0", "1", "./"))
            << region.thousands;
        EXPECT_EQ(utf8(view.numFiles), region.files);
        EXPECT_EQ(utf8(view.numDirs), "1");
        EXPECT_EQ(utf8(view.totSize), region.totSize);
        EXPECT_EQ(utf8(filesLabels.value(1)), std::string("1") + region.thousands + "000"); // at the thousandth file
    }
}

} // namespace
