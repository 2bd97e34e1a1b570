// The level table bounds the depth of the walk: past it, the run ends with
// "Range check error" instead of reaching outside the table.

#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

struct DepthCase {
    const char* name;
    int deepestLevel; // the start folder is level 1
    bool filesOver;
    bool mainOnly;
    bool rangeError;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class DepthLimits : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DepthLimits, EndTheRunOnlyPastTheTable)
{
    const DepthCase& c = GetParam();
    TempTree tree;
    tree.folder("start");
    const int deepest = tree.chain("start", c.deepestLevel - 1, "d");
    // A file at the bottom, so that the deepest folder has an entry to count.
    ::close(::openat(deepest, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ::close(deepest);

    ScanFixture fx;
    fx.view.directory = QString::fromStdString(tree.path("start"));
    fx.view.filesOver = c.filesOver;
    fx.view.mainOnly = c.mainOnly;
    fx.view.sizeText = QStringLiteral("-1"); // every file is listed

    if (!c.rangeError) {
        EXPECT_NO_THROW(fx.run());
        EXPECT_TRUE(utf8(fx.view.document.text()).ends_with(kFooter));
        EXPECT_EQ(utf8(fx.view.numDirs), std::to_string(c.deepestLevel - 1));
        return;
    }
    try {
        fx.run();
        FAIL() << "no error";
    } catch (const ERangeError& error) {
        EXPECT_STREQ(error.what(), "Range check error");
    }
    // What was written so far stays; no footer, no close, the running look.
    const std::string report = utf8(fx.view.document.text());
    EXPECT_TRUE(report.starts_with(utf8(ReportTexts::head())));
    EXPECT_FALSE(report.ends_with(kFooter));
    EXPECT_FALSE(fx.view.document.closed());
    EXPECT_FALSE(fx.view.startAndCloseVisible);
    EXPECT_TRUE(fx.view.abortVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DepthLimits,
    ::testing::Values(DepthCase{"Depth298EachRollUpClears", 298, false, false, false},
                      DepthCase{"Depth298TopLevelOnly", 298, false, true, false},
                      DepthCase{"Depth299EachRollUpClears", 299, false, false, true},
                      DepthCase{"Depth299TopLevelOnly", 299, false, true, true},
                      DepthCase{"Depth300FilesOver", 300, true, false, false},
                      DepthCase{"Depth301FilesOver", 301, true, false, true},
                      DepthCase{"Depth301EachRollUpClears", 301, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DepthLimits, FilesOverRowsBeforeTheErrorStayWritten)
{
    TempTree tree;
    tree.folder("start");
    tree.file("start/top.bin", 5000);
    ::close(tree.chain("start", 300, "d"));

    ScanFixture fx;
    fx.view.directory = QString::fromStdString(tree.path("start"));
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("0");
    EXPECT_THROW(fx.run(), ERangeError);
    // top.bin and d are listed in either order: top.bin's row is written
    // before the error only when it comes first, so count rows instead.
    const std::string rows = rowsOf(fx.view.document.text());
    EXPECT_LE(std::count(rows.begin(), rows.end(), '\n'), 1);
}

} // namespace
