// The worked example of the folder tally, byte for byte, in every variant.

#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <vector>

namespace {

// Data/ a.txt 2,500; b.bin 1,999; Docs/ (Old/ x.zip 150,000,000; r1.doc
// 40,000; r2.doc 60,499); Pics/ p1.jpg 3,000,000.
void makeWorkedExample(const TempTree& tree)
{
    tree.folder("Data");
    // Sizes are weighed in whole thousands file by file, so remainders are dropped before anything
    // is summed: a.txt gives 2 and b.bin 1, shown as 0.003, although the two hold 4,499 bytes
    // together.
    tree.file("Data/a.txt", 2500);
    tree.file("Data/b.bin", 1999);
    tree.folder("Data/Docs");
    tree.folder("Data/Docs/Old");
    tree.file("Data/Docs/Old/x.zip", 150000000);
    tree.file("Data/Docs/r1.doc", 40000);
    tree.file("Data/Docs/r2.doc", 60499);
    tree.folder("Data/Pics");
    tree.file("Data/Pics/p1.jpg", 3000000);
}

// The file system decides whether Docs or Pics is listed first; the rows of
// a subtree keep their post-order either way.
bool docsBeforePics(const std::string& data)
{
    // Names stay in the order readdir gives them, unsorted, because the expected rows must follow
    // the order in which the scan meets the folders.
    std::vector<std::string> names;
    DIR* dir = ::opendir(data.c_str());
    while (dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return std::find(names.begin(), names.end(), "Docs") < std::find(names.begin(), names.end(), "Pics");
}

struct ExpectedRow {
    std::string group; // "Docs", "Pics" or "" for the start folder
    // The label is the deepest level reached in what the row covers: Docs alone is 2, but 3 once
    // Old is rolled into it. With top-level totals the start folder says Main instead. File rows
    // leave label, files and folders empty.
    std::string size, label, files, folders, path;
};

struct Variant {
    const char* name;
    bool filesOver, foldersOver, mainOnly, cascade;
    std::vector<ExpectedRow> rows; // in the order for Docs listed before Pics
    // The totals count differently. numDirs leaves the start folder out and counts subfolders even
    // when they are not entered: 2 without cascade, 3 with it. For a file list numFiles and
    // totSize cover just the files over the threshold; for a folder threshold totSize adds up the
    // rows shown, 150.000 + 3.000, yet numFiles stays 6.
    const char* numDirs;
    const char* numFiles;
    const char* totSize;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Variant; without it a failing parameter is printed as raw bytes.
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// The table is built before any test has its tree, so the path is not known yet; the test puts it
// in when it meets this text.
const char* const kMain = "<b>@</b>"; // @ stands for the start folder's full path

const std::vector<Variant>& variants()
{
    static const std::vector<Variant> all = {
        {"AllEachRollUpClears", false, false, false, true,
         {{"Docs", "     150.000", "3", "1", "0", "./Docs/Old/"},
          {"Docs", "       0.100", "2", "2", "1", "./Docs/"},
          {"Pics", "       3.000", "2", "1", "0", "./Pics/"},
          {"", "       0.003", "1", "2", "2", "./"}},
         "3", "6", "153.103"},
        {"AllTopLevelOnly", false, false, true, true,
         {{"Docs", "     150.100", "3", "3", "1", "./Docs/"},
          {"Pics", "       3.000", "2", "1", "0", "./Pics/"},
          {"", "       0.003", "Main", "2", "2", kMain}},
         "3", "6", "153.103"},
        {"FoldersOverEachRollUpClears", false, true, false, true,
         {{"Docs", "     150.000", "3", "1", "0", "./Docs/Old/"},
          {"Pics", "       3.000", "2", "1", "0", "./Pics/"}},
         "3", "6", "153.000"},
        {"FoldersOverTopLevelOnly", false, true, true, true,
         {{"Docs", "     150.100", "3", "3", "1", "./Docs/"},
          {"Pics", "       3.000", "2", "1", "0", "./Pics/"}},
         "3", "6", "153.100"},
        {"FilesOver", true, false, true, true,
         {{"Docs", "     150.000", "", "", "", "./Docs/Old/x.zip"},
          {"Pics", "       3.000", "", "", "", "./Pics/p1.jpg"}},
         "3", "2", "153.000"},
        {"NoCascadeAll", false, false, false, false,
         {{"", "       0.003", "1", "2", "2", "./"}},
         "2", "2", "0.003"},
        {"NoCascadeAllTopLevelOnly", false, false, true, false,
         {{"", "       0.003", "Main", "2", "2", kMain}},
         "2", "2", "0.003"},
        {"NoCascadeFilesOver", true, false, false, false, {}, "2", "0", "0.000"},
    };
    return all;
}

class WorkedExample : public ::testing::TestWithParam<Variant> {
protected:
    TempTree tree;
    ScanFixture fx;

    void SetUp() override
    {
        makeWorkedExample(tree);
        const Variant& v = GetParam();
        fx.view.directory = QString::fromStdString(tree.path("Data"));
        fx.view.filesOver = v.filesOver;
        fx.view.foldersOver = v.foldersOver;
        fx.view.mainOnly = v.mainOnly;
        fx.view.subDirs = v.cascade;
        fx.view.sizeText = QStringLiteral("1");
    }

    std::vector<ExpectedRow> rowsInListingOrder() const
    {
        std::vector<ExpectedRow> rows = GetParam().rows;
        const std::vector<std::string> groups = docsBeforePics(tree.path("Data"))
            ? std::vector<std::string>{"Docs", "Pics", ""}
            : std::vector<std::string>{"Pics", "Docs", ""};
        // The sort has to be stable: rows of one group compare equal and must stay in post-order.
        // With Pics listed first the result is ./Pics/, ./Docs/Old/, ./Docs/, ./ and the start
        // folder stays last because it is finished after its subfolders.
        std::stable_sort(rows.begin(), rows.end(), [&](const ExpectedRow& a, const ExpectedRow& b) {
            return std::find(groups.begin(), groups.end(), a.group)
                < std::find(groups.begin(), groups.end(), b.group);
        });
        return rows;
    }
};

TEST_P(WorkedExample, ReportAndLabelsComeOutByteForByte)
{
    const Variant& v = GetParam();
    fx.run();

    std::string expected = utf8(ReportTexts::head()) + (v.filesOver ? kFileHeader : kFolderHeader);
    // Stripes follow the position in the report, not the folder, so they are worked out after the
    // rows are in listing order. The first folder row is striped and each later one flips it; file
    // rows have none.
    bool striped = true;
    for (const ExpectedRow& row : rowsInListingOrder()) {
        if (v.filesOver) {
            expected += expectedFileRow(row.size, row.path);
        } else {
            std::string path = row.path;
            if (path == kMain)
                path = "<b>" + tree.path("Data") + "</b>";
            expected += expectedFolderRow(striped, row.size, row.label, row.files, row.folders, path);
            striped = !striped;
        }
    }
    expected += kFooter;

    EXPECT_EQ(utf8(fx.view.document.text()), expected);
    EXPECT_TRUE(fx.view.document.closed());
    EXPECT_EQ(utf8(fx.view.numDirs), v.numDirs);
    EXPECT_EQ(utf8(fx.view.numFiles), v.numFiles);
    EXPECT_EQ(utf8(fx.view.totSize), v.totSize);
    EXPECT_EQ(utf8(fx.view.curDir), tree.path("Data") + "/...");
    // The minimum is held in thousands of bytes: a 1 given as the size becomes 1000.0, that is
    // 1,000,000 bytes, which p1.jpg passes and r2.doc does not.
    EXPECT_EQ(fx.scan->state().nMinSize, v.filesOver || v.foldersOver ? 1000.0 : 0.0);
    EXPECT_EQ(fx.scan->state().nLevel, 0);
    // The FilesOver variant starts with mainOnly set, so this sees the run itself change it.
    if (v.filesOver) {
        EXPECT_FALSE(fx.view.mainOnly) << "a file list switches top-level totals off";
    }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, WorkedExample, ::testing::ValuesIn(variants()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkedExampleDebug, DebugRowsPrecedeEachFolderRow)
{
    TempTree tree;
    makeWorkedExample(tree);
    ScanFixture fx;
    fx.view.directory = QString::fromStdString(tree.path("Data"));
    fx.view.mainOnly = false;
    fx.view.debug = true;
    fx.run();

    // A finished folder logs two lines with the same maximum and size, the second one level lower:
    // ./Docs/Old/ gives Level 3, then Level 2. Sizes here are in thousands, so 150,000.00 is
    // x.zip.
    const auto debugPair = [](const std::string& path, int level, int max, const std::string& size) {
        const std::string tail = ", Size: " + size + " - " + path;
        return expectedDebugRow("SubTreeWeigh()", "Level: " + std::to_string(level) + ", Max: "
                                    + std::to_string(max) + tail)
            + expectedDebugRow("AddToTotal()", "Level: " + std::to_string(level - 1) + ", Max: "
                                   + std::to_string(max) + tail);
    };
    // Max drops from 3 at Old to 2 at Docs, and to 1 at the start folder, because each roll-up
    // clears what it has reported.
    const std::string docs = debugPair("./Docs/Old/", 3, 3, "  150,000.00")
        + expectedFolderRow(true, "     150.000", "3", "1", "0", "./Docs/Old/")
        + debugPair("./Docs/", 2, 2, "      100.00")
        + expectedFolderRow(false, "       0.100", "2", "2", "1", "./Docs/");
    const std::string pics = debugPair("./Pics/", 2, 2, "    3,000.00");
    const bool docsFirst = docsBeforePics(tree.path("Data"));
    // The Docs rows swap their stripes when Pics comes first, so that branch spells them out
    // again; the Pics row is striped in either order, as third row or as first.
    const std::string expected = docsFirst
        ? docs + pics + expectedFolderRow(true, "       3.000", "2", "1", "0", "./Pics/")
            + debugPair("./", 1, 1, "        3.00")
            + expectedFolderRow(false, "       0.003", "1", "2", "2", "./")
        : pics + expectedFolderRow(true, "       3.000", "2", "1", "0", "./Pics/")
            + debugPair("./Docs/Old/", 3, 3, "  150,000.00")
            + expectedFolderRow(false, "     150.000", "3", "1", "0", "./Docs/Old/")
            + debugPair("./Docs/", 2, 2, "      100.00")
            + expectedFolderRow(true, "       0.100", "2", "2", "1", "./Docs/")
            + debugPair("./", 1, 1, "        3.00")
            + expectedFolderRow(false, "       0.003", "1", "2", "2", "./");
    EXPECT_EQ(rowsOf(fx.view.document.text()), expected);
}

TEST(WorkedExampleDebug, FilesOverRollUpSumsGrowBecauseNothingIsCleared)
{
    TempTree tree;
    makeWorkedExample(tree);
    ScanFixture fx;
    fx.view.directory = QString::fromStdString(tree.path("Data"));
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("1");
    fx.view.debug = true;
    fx.run();

    const std::string rows = rowsOf(fx.view.document.text());
    EXPECT_NE(rows.find(expectedDebugRow("AddToTotal()", "Level: 2, Max: 3, Size:   150,000.00 - ./Docs/Old/")),
              std::string::npos);
    // At the start folder the running sum is 150,000 + 3,000. a.txt and b.bin are under the
    // threshold and add nothing, which is why the start folder's own weight, checked next, is
    // 0.00.
    EXPECT_NE(rows.find(expectedDebugRow("AddToTotal()", "Level: 0, Max: 3, Size:   153,000.00 - ./")),
              std::string::npos);
    EXPECT_NE(rows.find(expectedDebugRow("SubTreeWeigh()", "Level: 1, Max: 3, Size:         0.00 - ./")),
              std::string::npos);
    EXPECT_EQ(fx.scan->state().nMaxLevel, 3);
}

} // namespace
