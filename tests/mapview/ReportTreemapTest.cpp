// The map's tree built from a run's recorded rows: each mode's row tables.

#include "ComparedRecording.h"
#include "RecordedReport.h"
#include "ReportTreemap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One recorded row of a test table. Its place in the vector is the row number that the expected
// texts name as "row N", so inserting or moving an entry means renumbering them.
struct Row {
    char kind; // 'F' folder, 'M' the Main folder row, 'f' file, 'd' debug
    double size;
    std::string path;
};

// Plays the rows into the report in the order a run would: begin(), each row, then finish(). The
// tests build a ReportTreemap only after this has returned.
void record(RecordedReport& report, bool fileList, const std::vector<Row>& rows)
{
    report.begin(fileList);
    for (const Row& row : rows) {
        const QString text = QString::fromStdString(row.path);
        switch (row.kind) {
        case 'f':
            // The size goes in twice, as a double and as an exact sum made from its whole part.
            // Sizes in the tables are whole numbers so that the two agree.
            report.fileRow({row.size, ExactSum(std::uint64_t(row.size)), text, row.path, {}});
            break;
        case 'd':
            report.debugRow({DebugStep::FolderWalked, 1, 1, row.size, ExactSum(std::uint64_t(row.size)), text, row.path, {}});
            break;
        default:
            // Both 'F' and 'M' end up here and differ only in the flag that marks the Main folder
            // row.
            report.folderRow({row.size, ExactSum(std::uint64_t(row.size)), row.kind == 'M', 1, 0, 0, text, row.path, {}});
        }
    }
    report.finish({});
}

// Each node as "path own/whole <- parent path", for comparing whole trees.
std::vector<std::string> describe(const ReportTreemap& map)
{
    std::vector<std::string> lines;
    const TreemapTree& tree = map.tree();
    for (std::uint32_t i = 0; i < tree.size(); ++i) {
        const TreemapTree::Node& node = tree.node(i);
        // The weights are cast to int because std::to_string of a double would write 5 as
        // "5.000000".
        std::string line = std::string(map.pathBytes(i)) + " " + std::to_string(int(node.own)) + "/"
            + std::to_string(int(node.whole));
        // The parent is written as its path, not its node number, so the expected texts don't
        // depend on the order in which nodes were added.
        line += node.parent == TreemapTree::kNone ? std::string(" root") : " <- " + std::string(map.pathBytes(node.parent));
        line += node.item == TreemapTree::kNone ? " (made up)" : " row " + std::to_string(node.item);
        lines.push_back(line);
    }
    // Sorted by text, as the expected lines are before comparing, so a failure means a different
    // tree and not a different node order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// Compares the complete tree for each way of reporting. In the first case ./a/ weighs 10 + 5 + 7 =
// 22, and the root 2 + 22 + 1 = 25.
TEST(ReportTreemap, BuildsTheTreeOfEachKindOfReport)
{
    struct Case {
        const char* what;
        bool fileList;
        std::vector<Row> rows;
        std::vector<std::string> expected;
    };
    // Folder lists and file lists treat missing levels differently. Without a row for ./a/b/, the
    // folder ./a/b/c/ hangs directly under ./a/, while in a file list each level on the way to a
    // file gets a made up node of own weight 0. The debug row in the first case makes no node but
    // still takes number 0, so ./a/b/ is row 1.
    const Case cases[] = {
        {"a row per folder: each row's size is the folder's own files, the folder comes after its subfolders",
         false,
         {{'d', 5, "./a/b/"}, {'F', 5, "./a/b/"}, {'F', 7, "./a/c/"}, {'F', 10, "./a/"}, {'F', 1, "./x y/"}, {'F', 2, "./"}},
         {"./ 2/25 root row 5", "./a/ 10/22 <- ./ row 3", "./a/b/ 5/5 <- ./a/ row 1", "./a/c/ 7/7 <- ./a/ row 2",
          "./x y/ 1/1 <- ./ row 4"}},
        {"top-level totals only: each subfolder's whole subtree, then the Main row with the start folder's own files",
         false,
         {{'F', 40, "./a/"}, {'F', 3, "./b/"}, {'M', 2, "/home/user"}},
         {"./ 2/45 root row 2", "./a/ 40/40 <- ./ row 0", "./b/ 3/3 <- ./ row 1"}},
        {"folders over a size: rows missing at some levels, no row for the start folder",
         false,
         {{'F', 30, "./a/b/c/"}, {'F', 20, "./a/"}, {'F', 15, "./d/e/"}, {'F', 12, "./a/bb/"}},
         {"./ 0/77 root (made up)", "./a/ 20/62 <- ./ row 1", "./a/b/c/ 30/30 <- ./a/ row 0", "./a/bb/ 12/12 <- ./a/ row 3",
          "./d/e/ 15/15 <- ./ row 2"}},
        {"a folder row that comes before the rows of its subfolders",
         false,
         {{'F', 1, "./a/"}, {'F', 2, "./a/b/"}, {'F', 3, "./a/b/c/"}},
         {"./ 0/6 root (made up)", "./a/ 1/6 <- ./ row 0", "./a/b/ 2/5 <- ./a/ row 1", "./a/b/c/ 3/3 <- ./a/b/ row 2"}},
        {"files over a size: folders made up along the paths, weighing only their files",
         true,
         {{'f', 8, "./top.iso"}, {'f', 5, "./a/b/one.png"}, {'f', 4, "./a/b/two.png"}, {'f', 3, "./a/c/x.zip"}},
         {"./ 0/20 root (made up)", "./a/ 0/12 <- ./ (made up)", "./a/b/ 0/9 <- ./a/ (made up)", "./a/b/one.png 5/5 <- ./a/b/ row 1",
          "./a/b/two.png 4/4 <- ./a/b/ row 2", "./a/c/ 0/3 <- ./a/ (made up)", "./a/c/x.zip 3/3 <- ./a/c/ row 3",
          "./top.iso 8/8 <- ./ row 0"}},
        {"a folder named like a longer one's start is not its parent",
         false,
         {{'F', 1, "./ab/"}, {'F', 2, "./a/"}, {'F', 4, "./a/b/"}},
         {"./ 0/7 root (made up)", "./a/ 2/6 <- ./ row 1", "./a/b/ 4/4 <- ./a/ row 2", "./ab/ 1/1 <- ./ row 0"}},
        {"no rows at all", false, {}, {"./ 0/0 root (made up)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedReport report;
        record(report, c.fileList, c.rows);
        const ReportTreemap map(report);
        // Copied because the case is const and the lines must be sorted the way describe() sorts
        // its own.
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(describe(map), expected);
        // A parent always comes before its children, as the layout needs.
        for (std::uint32_t i = 1; i < map.tree().size(); ++i)
            EXPECT_LT(map.tree().node(i).parent, i);
    }
}

// Follows a file from its row to its node and back, then up to the folder made up for it. The
// debug row in the middle checks that row numbers count rows without tiles too.
TEST(ReportTreemap, RowsAndNodesMapBothWays)
{
    RecordedReport report;
    record(report, true, {{'f', 5, "./a/b/one.png"}, {'d', 1, "./a/"}, {'f', 3, "./two.txt"}});
    const ReportTreemap map(report);
    EXPECT_EQ(map.nodeOfRow(1), TreemapTree::kNone); // a debug row has no tile
    // There are only three rows, so a number past the end must give kNone as well.
    EXPECT_EQ(map.nodeOfRow(9), TreemapTree::kNone);
    const std::uint32_t one = map.nodeOfRow(0);
    // Has to stop the test on failure, since kNone would be used as a node number next.
    ASSERT_NE(one, TreemapTree::kNone);
    EXPECT_EQ(map.tree().node(one).item, 0U);
    EXPECT_TRUE(map.isFile(one));
    EXPECT_EQ(map.name(one), QStringLiteral("one.png"));
    // No row stands for ./a/b/, yet its node answers with a full path, which keeps the closing
    // slash, and with a name, which drops it.
    const std::uint32_t folder = map.tree().node(one).parent;
    EXPECT_FALSE(map.isFile(folder));
    EXPECT_EQ(map.shownPath(folder), QStringLiteral("./a/b/"));
    EXPECT_EQ(map.name(folder), QStringLiteral("b"));
}

// The Main row brings the start folder's full path. The root takes its name from there, though its
// path within the tree stays "./", as the totals case above shows.
TEST(ReportTreemap, TheRootIsNamedByTheStartFolderWhereTheReportGivesIt)
{
    RecordedReport report;
    record(report, false, {{'F', 4, "./Docs/"}, {'M', 1, "/home/user"}});
    const ReportTreemap map(report);
    EXPECT_EQ(map.name(map.tree().root()), QStringLiteral("/home/user"));
    EXPECT_EQ(map.name(map.nodeOfRow(0)), QStringLiteral("Docs"));
}

// Here 'G' and 'g' rows are folders and files that only the saved scan had, and their size is the
// one from the scan. For the other rows a last number is the earlier size, which must not enter
// the weights: ./a/ comes to 10 + 5 + 4 = 19.
TEST(ReportTreemap, PlacesWhatIsGoneByItsPathWithTheSizeItHadInTheScan)
{
    struct Case {
        const char* what;
        bool fileList;
        std::vector<ComparedRow> rows;
        std::vector<std::string> expected;
    };
    // Gone folders find their parent by the same rule as the run's: ./b/old/ goes to the root
    // because ./b/ has no row.
    const Case cases[] = {
        {"a row per folder: a gone folder under the run's, a gone subtree under its gone top (each folder after those below it)",
         false,
         {{'F', 5, "./a/b/", 3}, {'F', 10, "./a/", 10}, {'F', 2, "./", 1}, {'G', 4, "./a/old/"}, {'G', 6, "./gone/sub/"},
          {'G', 3, "./gone/"}},
         {"./ 2/30 root row 2", "./a/ 10/19 <- ./ row 1", "./a/b/ 5/5 <- ./a/ row 0", "./a/old/ 4/4 <- ./a/ row 3",
          "./gone/ 3/9 <- ./ row 5", "./gone/sub/ 6/6 <- ./gone/ row 4"}},
        {"top-level totals: a gone top-level folder with its whole subtree beside the run's",
         false,
         {{'F', 40, "./a/", 30}, {'M', 2, "/data", 2}, {'G', 25, "./old/"}},
         {"./ 2/67 root row 1", "./a/ 40/40 <- ./ row 0", "./old/ 25/25 <- ./ row 2"}},
        {"folders over a size: a gone folder under the nearest folder with a row",
         false,
         {{'F', 20, "./a/", 20}, {'F', 30, "./b/c/"}, {'G', 15, "./a/x/y/"}, {'G', 12, "./b/old/"}},
         {"./ 0/77 root (made up)", "./a/ 20/35 <- ./ row 0", "./a/x/y/ 15/15 <- ./a/ row 2", "./b/c/ 30/30 <- ./ row 1",
          "./b/old/ 12/12 <- ./ row 3"}},
        {"files over a size: gone files in the folders made up for the run's, and in folders of their own",
         true,
         {{'f', 5, "./a/one.png", 2}, {'g', 4, "./a/two.png"}, {'g', 8, "./old/big.iso"}},
         {"./ 0/17 root (made up)", "./a/ 0/9 <- ./ (made up)", "./a/one.png 5/5 <- ./a/ row 0",
          "./a/two.png 4/4 <- ./a/ row 1", "./old/ 0/8 <- ./ (made up)", "./old/big.iso 8/8 <- ./old/ row 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedReport report;
        recordCompared(report, c.fileList, c.rows);
        // Each entry must give exactly one row, or the row numbers in the expected texts would
        // point at the wrong entries.
        ASSERT_EQ(report.rowCount(), c.rows.size());
        const ReportTreemap map(report);
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(describe(map), expected);
        // Every row a node of its own, no path twice: what is gone stands beside the run's rows.
        std::set<std::string_view> paths;
        for (std::uint32_t i = 0; i < map.tree().size(); ++i)
            EXPECT_TRUE(paths.insert(map.pathBytes(i)).second) << map.pathBytes(i);
        // Unlike debug rows, every row here has a node, so the way from row to node and back must
        // return the same number.
        for (std::size_t row = 0; row < report.rowCount(); ++row)
            EXPECT_EQ(map.tree().node(map.nodeOfRow(row)).item, row);
    }
}
