// treeweigh-report --compare: a run against a scan saved before the tree
// changed in every way that matters; the change figures against the
// arithmetic, the grown list, a scan against itself, and the scans refused.

#include "NdjsonRecords.h"
#include "ReportProcess.h"
#include "TempTree.h"

#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Takes the first list by value and adds to that copy, so a shared list such as an option row can
// be used again.
std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

void writeFile(const std::string& path, std::size_t size)
{
    std::ofstream(path) << std::string(size, 'x'); // written, not sparse: it takes blocks too
}

// A tree saved as a scan, then changed: a file grown, one added, one
// removed, a folder added with files, one removed, one renamed, a file moved
// across folders, a hard link added.
class Compare : public ::testing::Test {
protected:
    TempTree tree;
    // Lies beside Data and not in it, so that saving the scan does not alter the tree that it
    // lists; the name makes it a zstd-compressed one.
    std::string scan;
    void SetUp() override
    {
        for (const char* folder : {"Data", "Data/Old", "Data/Ren", "Data/Src", "Data/Dst", "Data/Dst/Sub", "Data/Linked"})
            tree.folder(folder);
        // Sizes in kB are rounded down file by file, which the expected figures depend on: 10,000,
        // 4,500 and 3,000 bytes give 10 + 4 + 3 = 17 kB, though their sum is 17,500 bytes, and the
        // 1,500 bytes of o2 count as 1.
        writeFile(data() + "/grow.bin", 10'000);
        writeFile(data() + "/stay.txt", 4'500);
        writeFile(data() + "/remove.me", 3'000);
        writeFile(data() + "/Old/o1", 2'000'000);
        writeFile(data() + "/Old/o2", 1'500);
        writeFile(data() + "/Ren/r1", 7'000);
        writeFile(data() + "/Src/move.dat", 50'000);
        writeFile(data() + "/Dst/d", 1'000);
        writeFile(data() + "/Dst/Sub/s", 4'000);
        writeFile(data() + "/Linked/l", 100'000);
        scan = tree.path("before.json.zst");
        ASSERT_EQ(runReport({"--save-scan=" + scan, data()}).exitCode, 0);
    }
    // To be called after SetUp() has saved the scan, which then holds the sizes from before. The
    // move and the rename keep the bytes but change the paths, and the link gives the 100,000
    // bytes of l a second name in Dst.
    void change() const
    {
        namespace fs = std::filesystem;
        writeFile(data() + "/grow.bin", 1'210'000);
        fs::remove(data() + "/remove.me");
        writeFile(data() + "/add.new", 2'500);
        tree.folder("Data/Fresh");
        writeFile(data() + "/Fresh/f1", 300'000);
        writeFile(data() + "/Fresh/f2", 800'000);
        fs::remove_all(data() + "/Old");
        fs::rename(data() + "/Ren", data() + "/Renamed");
        fs::rename(data() + "/Src/move.dat", data() + "/Dst/move.dat");
        ASSERT_EQ(::link((data() + "/Linked/l").c_str(), (data() + "/Dst/l-again").c_str()), 0);
    }
    std::string data() const { return tree.path("Data"); }
};

// The records of a run by path (the totals left out), and the kinds met.
std::map<std::string, Record> byPath(const std::vector<Record>& records)
{
    // Keyed by kind and path together, such as folder ./Dst/, so that a folder and a gone folder
    // of the same path would stay apart.
    std::map<std::string, Record> rows;
    for (const Record& record : records) {
        // Values are kept as they stand in the JSON, so a string still has its quotes; unquoted()
        // takes them off.
        if (record.at("kind") != "\"totals\"")
            rows[unquoted(record.at("kind")) + " " + unquoted(record.at("path"))] = record;
    }
    return rows;
}

} // namespace

TEST_F(Compare, EachRowGainsItsChangeAndWhatIsGoneFollows)
{
    change();
    const ProcessResult run = runReport({"--format", "ndjson", "--compare=" + scan, data()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::map<std::string, Record> rows = byPath(recordsOf(run.out));

    // path -> new, then_kB, then_B, change_kB, change_B (top-level totals:
    // each top folder's subtree, the start folder's own files).
    struct Expected {
        const char* row;
        // Figures are compared as JSON text, which keeps null, for a row that was not there then,
        // apart from 0.
        const char* isNew;
        const char* thenKB;
        const char* thenB;
        const char* changeKB;
        const char* changeB;
    };
    // Dst goes from 1 + 4 = 5 kB to 155 kB: move.dat brings 50 and the second name of l another
    // 100, though Linked still counts its own 100. The rename gives two rows, Renamed as new and
    // Ren as gone, since rows are matched by path.
    const Expected expected[] = {
        {"folder ./Dst/", "false", "5", "5000", "150", "150000"}, // moved in, and a second link by length
        {"folder ./Fresh/", "true", "null", "null", "1100", "1100000"},
        {"folder ./Linked/", "false", "100", "100000", "0", "0"},
        {"folder ./Renamed/", "true", "null", "null", "7", "7000"}, // a renamed folder is new at its new name
        {"folder ./Src/", "false", "50", "50000", "-50", "-50000"},
        // 1210 + 4 + 2 kB now against 10 + 4 + 3 then.
        {"main ./", "false", "17", "17500", "1199", "1199500"},
        {"gone-folder ./Old/", "false", "2001", "2001500", "-2001", "-2001500"},
        {"gone-folder ./Ren/", "false", "7", "7000", "-7", "-7000"},
    };
    std::set<std::string> seen;
    for (const auto& [key, record] : rows) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(record.contains("new") && record.contains("then_kB")) << key;
        const std::string row = key.starts_with("main ") ? "main ./" : key;
        seen.insert(row);
        const auto wanted = std::ranges::find_if(expected, [&row](const Expected& e) { return row == e.row; });
        // A row that is not expected ends the test here, before `wanted` is read; the count of
        // seen rows after the loop finds one that did not come.
        ASSERT_NE(wanted, std::end(expected)) << row;
        EXPECT_EQ(record.at("new"), wanted->isNew) << row;
        EXPECT_EQ(record.at("then_kB"), wanted->thenKB) << row;
        EXPECT_EQ(record.at("then_B"), wanted->thenB) << row;
        EXPECT_EQ(record.at("change_kB"), wanted->changeKB) << row;
        EXPECT_EQ(record.at("change_B"), wanted->changeB) << row;
    }
    EXPECT_EQ(seen.size(), std::size(expected));
    const Record totals = recordsOf(run.out).back();
    EXPECT_EQ(unquoted(totals.at("compared_with")), scan);
    EXPECT_NE(totals.at("compared_scanned"), "null");

    // The HTML report: the change column, "new", and the gone rows after the walk's.
    const ProcessResult html = runReport({"--compare=" + scan, data()});
    ASSERT_EQ(html.exitCode, 0) << html.err;
    EXPECT_NE(html.out.find("<td align=\"right\" class=\"Head\">Change</td>"), std::string::npos);
    EXPECT_NE(html.out.find("<td class=\"Grew\">new</td><td class=\"Lvl\">2</td><td class=\"Lvl\">2</td>"
                            "<td class=\"Lvl\">0</td><td> ./Fresh/"),
              std::string::npos)
        << html.out;
    EXPECT_NE(html.out.find("<td class=\"Shrank\">-0.050</td>"), std::string::npos) << html.out;
    const std::size_t gone = html.out.find("<tr class=\"Gone\">");
    ASSERT_NE(gone, std::string::npos);
    EXPECT_GT(gone, html.out.find("<b>" + data() + "</b>")) << "gone rows follow the walk's";
    EXPECT_NE(html.out.find("<td class=\"Shrank\">-2.001</td><td class=\"Lvl\">gone</td><td class=\"Lvl\">2</td>",
                            gone),
              std::string::npos)
        << html.out;
    // Both runs walk the same changed tree, so comparing must add nothing to the standard error.
    EXPECT_EQ(html.err, runReport({data()}).err) << "the labels are the run's own";
}

TEST_F(Compare, TheGrownListHoldsTheSubtreesThatChangedMostFirst)
{
    change();
    struct Case {
        // In MB of 1,000 kB, and the change must exceed it: 0 leaves out Linked, which did not
        // change, and 1 leaves Fresh with its 1,100 kB. -1 asks for a loss above 1,000 kB, which
        // Old has and Src with 50 does not; -0 counts as 0.
        const char* size;
        // path, change_kB, then_kB, size_kB (now), files added, removed
        std::vector<std::vector<std::string>> rows;
    };
    // The 398 for ./ is the sum of the changes in the test above: 1199 + 1100 + 150 + 7 for what
    // grew or is new, less 2001, 50 and 7 for Old, Src and Ren. Its six added files are add.new,
    // f1, f2, r1 under its new folder, move.dat and l-again; the five removed ones are remove.me,
    // o1, o2, and r1 and move.dat at their old places.
    const Case cases[] = {
        // Whole subtrees: 2180 kB then under ./, 2578 now.
        {"0",
         {{"./Fresh/", "1100", "null", "1100", "2", "0"},
          {"./", "398", "2180", "2578", "6", "5"},
          {"./Dst/", "150", "5", "155", "2", "0"},
          {"./Renamed/", "7", "null", "7", "1", "0"}}},
        {"1", {{"./Fresh/", "1100", "null", "1100", "2", "0"}}},
        // A negative size lists what shrank by more, the largest loss first.
        {"-1", {{"./Old/", "-2001", "2001", "0", "0", "2"}}},
        {"-0", {{"./Fresh/", "1100", "null", "1100", "2", "0"},
          {"./", "398", "2180", "2578", "6", "5"},
          {"./Dst/", "150", "5", "155", "2", "0"},
          {"./Renamed/", "7", "null", "7", "1", "0"}}},
    };
    for (const Case& c : cases) {
        const ProcessResult run =
            runReport({"--mode", "grown-over", "--size", c.size, "--format", "ndjson", "--compare=" + scan, data()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::vector<std::string>> rows;
        for (const Record& record : recordsOf(run.out)) {
            if (record.at("kind") == "\"grown\"")
                rows.push_back({unquoted(record.at("path")), record.at("change_kB"), record.at("then_kB"),
                                record.at("size_kB"), record.at("files_added"), record.at("files_removed")});
        }
        EXPECT_EQ(rows, c.rows) << "--size " << c.size;
    }
    const ProcessResult html = runReport({"--mode", "grown-over", "--size", "0", "--compare=" + scan, data()});
    EXPECT_NE(html.out.find("<td align=\"right\" class=\"Head\">Change in MB</td>"), std::string::npos) << html.out;
    EXPECT_NE(html.out.find("<td class=\"Grew\">+1.100</td><td class=\"Num\">new</td><td class=\"Num\">1.100</td>"),
              std::string::npos)
        << html.out;
}

TEST_F(Compare, AScanAgainstItselfShowsNoChangeInAnyModeOrOption)
{
    const std::vector<std::vector<std::string>> options = {
        {},
        {"--all-levels"},
        {"--mode", "files-over", "--size", "0"},
        {"--mode", "folders-over", "--size", "0", "--all-levels"},
        {"--disk-usage", "--all-levels"},
        {"--exclude", "*.txt", "--all-levels"},
        {"-x"},
        {"--no-cascade"},
        {"--mode", "grown-over", "--size", "-1"},
    };
    // A second name for l makes the tree hold a hard link, so the scan from SetUp() no longer fits
    // and is saved anew under the same path.
    ASSERT_EQ(::link((data() + "/Linked/l").c_str(), (data() + "/Dst/l-again").c_str()), 0);
    ASSERT_EQ(runReport({"--save-scan=" + scan, data()}).exitCode, 0);
    for (const auto& option : options) {
        std::string shown;
        for (const std::string& word : option)
            shown += word + " ";
        // The present side comes once from walking the folder and once from the scan itself; both
        // have to agree with the scan compared with.
        for (const std::vector<std::string>& source : {std::vector<std::string>{data()},
                                                        std::vector<std::string>{"--from-scan=" + scan}}) {
            const ProcessResult run =
                runReport(with(with(option, {"--format", "ndjson", "--compare=" + scan}), source));
            ASSERT_EQ(run.exitCode, 0) << shown << run.err;
            int rows = 0;
            for (const Record& record : recordsOf(run.out)) {
                const std::string kind = unquoted(record.at("kind"));
                EXPECT_NE(kind, "gone-folder") << shown;
                EXPECT_NE(kind, "gone-file") << shown;
                EXPECT_NE(kind, "grown") << shown << record.at("path");
                // These two kinds are no rows of the tree, so they are not counted or checked for
                // a change.
                if (kind == "totals" || kind == "debug")
                    continue;
                ++rows;
                EXPECT_EQ(record.at("new"), "false") << shown << record.at("path");
                EXPECT_EQ(record.at("change_kB"), "0") << shown << record.at("path");
                EXPECT_EQ(record.at("change_B"), "0") << shown << record.at("path");
            }
            // Without this the loop above would also pass on a run that printed no rows. A
            // grown-over run is excused, as nothing grew. The empty option list is tested first
            // because front() needs a word.
            if (option.empty() || option.front() != "--mode" || option[1] != "grown-over") {
                EXPECT_GT(rows, 0) << shown;
            }
        }
    }
}

TEST_F(Compare, AScanOfAnotherTreeOrFileSystemIsRefused)
{
    // The scan of a folder above the start folder serves: its part is compared.
    const ProcessResult below = runReport({"--format", "ndjson", "--compare=" + scan, data() + "/Dst"});
    ASSERT_EQ(below.exitCode, 0) << below.err;
    EXPECT_EQ(recordsOf(below.out).front().at("change_kB"), "0");

    // Named .json without a compressing end, so that its text can be edited below.
    const std::string src = tree.path("src.json");
    ASSERT_EQ(runReport({"--save-scan=" + src, data() + "/Src"}).exitCode, 0);
    // Another device for the start folder: the scan's root on device 0:1.
    std::ifstream in(tree.path("src.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t dev = text.find("\"dev\":");
    ASSERT_NE(dev, std::string::npos);
    // The text searched for is 6 characters long, so the digits start at dev + 6 and run to the
    // next comma or brace. The number 1 is major 0, minor 1, which the message shows as 0:1.
    text.replace(dev + 6, text.find_first_of(",}", dev) - dev - 6, "1");
    std::ofstream(tree.path("elsewhere.json")) << text;
    const ProcessResult elsewhere = runReport({"--compare=" + tree.path("elsewhere.json"), data() + "/Src"});
    EXPECT_EQ(elsewhere.exitCode, 2);
    EXPECT_TRUE(elsewhere.out.empty());
    EXPECT_NE(elsewhere.err.find("lists " + data() + "/Src on device 0:1"), std::string::npos) << elsewhere.err;
    std::ofstream(tree.path("no.json")) << "not a scan\n";
    // The root names the start folder of the later run, so the check of what the scan covers
    // passes and the break is met further on, in the entry after it; hence exit code 1 and not the
    // 2 of a scan refused at the start.
    std::ofstream(tree.path("cut.json")) << "[1,2,{},\n[{\"name\":\"" + tree.path("Renamed") + "\"},\n{\"name\":\"a\"";
    // Renamed after the runs on Data are done: from here on the scan names a folder that the tree
    // no longer has.
    std::filesystem::rename(data(), tree.path("Renamed"));

    const struct {
        const char* what;
        std::vector<std::string> words;
        int exitCode;
        std::string message;
    } cases[] = {
        {"a renamed start folder", {"--compare=" + scan, tree.path("Renamed")}, 2,
         scan + " is a scan of " + data() + ", not of " + tree.path("Renamed") + " or a folder above it"},
        {"a scan of a folder below", {"--compare=" + src, tree.path("Renamed")}, 2, "is a scan of " + data() + "/Src"},
        {"no scan", {"--compare=" + tree.path("no.json"), tree.path("Renamed")}, 2, tree.path("no.json") + ": at byte"},
        // Found as the scan is read beside the walk: the run ends, nothing of the report written.
        {"a scan cut short", {"--compare=" + tree.path("cut.json"), tree.path("Renamed")}, 1,
         tree.path("cut.json") + ": at byte"},
        {"a missing scan", {"--compare=" + tree.path("none.json"), tree.path("Renamed")}, 2, "none.json"},
        {"CSV of version 1", {"--format", "csv", "--compare=" + scan, tree.path("Renamed")}, 2, "--data-version 2"},
        {"the grown list alone", {"--mode", "grown-over", tree.path("Renamed")}, 2, "needs --compare SCAN"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = runReport(c.words);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
        // Holds for exit code 1 too: a caller that reads standard output gets nothing rather than
        // part of a report.
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST_F(Compare, TheMapOfACompareRunHasItsLegendBelowTheTiles)
{
    change();
    // The bottom line of the picture: tiles alone, or the legend's strip in
    // the colour of the lines between tiles.
    const auto blackInLastLine = [this](const std::vector<std::string>& compare) {
        const std::string picture = tree.path("map.png");
        // The option words come between the map's and the folder, so the two runs differ in
        // --compare alone.
        const ProcessResult run =
            runReport(with(with({"--map", picture, "--map-size", "400x300"}, compare), {data()}));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const QImage image(QString::fromStdString(picture));
        int black = 0;
        for (int x = 0; x < image.width(); ++x)
            black += image.pixel(x, image.height() - 1) == qRgb(0, 0, 0) ? 1 : 0;
        return black;
    };
    // Of 400 pixels across, the lines between tiles may make some black, but fewer than 100; the
    // strip must make more than 300 black, which leaves room for what the legend draws in it.
    EXPECT_LT(blackInLastLine({}), 100);
    EXPECT_GT(blackInLastLine({"--compare=" + scan}), 300);
}
