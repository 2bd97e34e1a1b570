// treeweigh-report --from-scan: the report of a saved scan is the report of
// the walk, byte for byte, in every mode and with every option; ncdu's own
// export of the same tree gives the same report; a bad scan is refused
// with the file and the place.

#include "NdjsonRecords.h"
#include "ReportProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kFooter = "</table></body>\r\n";

// A tree with what the options tell apart: sizes above and below the
// thresholds, hard links, names that are no UTF-8, empty and nested folders.
class FromScan : public ::testing::Test {
protected:
    TempTree tree;
    void SetUp() override
    {
        tree.folder("Data");
        tree.file("Data/a.txt", 2500);
        tree.folder("Data/Docs");
        tree.file("Data/Docs/r.doc", 150000000);
        tree.file("Data/Docs/notes.txt", 999);
        tree.folder("Data/Docs/Old");
        tree.file("Data/Docs/Old/big.iso", 2000000000);
        tree.file("Data/Docs/Old/caf\xc3\xa9 \"q\"", 30000);
        tree.folder("Data/bad\xff");
        tree.file("Data/bad\xff/x\xfe.bin", 120000000);
        tree.folder("Data/Empty");
        tree.symlink("Data/link", "Docs");
        ASSERT_EQ(::link(tree.path("Data/Docs/r.doc").c_str(), tree.path("Data/again.doc").c_str()), 0);
        // Blocks on disk for --disk-usage: a file that is written, not sparse.
        std::ofstream(tree.path("Data/Docs/written.dat")) << std::string(70000, 'w');
    }
    std::string data() const { return tree.path("Data"); }
};

std::vector<std::string> with(std::vector<std::string> words, const std::vector<std::string>& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

} // namespace

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A folder row of the CSV report moved one level down, below the folder `label`.
std::string below(const std::string& row, const std::string& label)
{
    // kind,size_kB,level,files,folders,path,...
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(row.substr(start, comma - start));
    fields.push_back(row.substr(start));
    fields[2] = std::to_string(std::stoi(fields[2]) + 1);
    fields[5] = "./" + label + "/" + fields[5].substr(2);
    std::string moved;
    for (const std::string& field : fields)
        moved += (moved.empty() ? "" : ",") + field;
    return moved;
}

} // namespace

TEST_F(FromScan, TheReportOfASavedScanIsTheWalksInEveryModeAndOption)
{
    const std::string scan = tree.path("whole.json.zst");
    const ProcessResult saved = runReport({"--save-scan=" + scan, data()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    const std::vector<std::vector<std::string>> modes = {
        {}, {"--mode", "files-over", "--size", "0,05"}, {"--mode", "folders-over", "--size", "0"}};
    const std::vector<std::vector<std::string>> levels = {{"--top-level-only"}, {"--all-levels"}};
    const std::vector<std::vector<std::string>> options = {
        {}, {"--debug"}, {"--disk-usage"}, {"--no-cascade"}, {"--exclude", "*.txt"},
        {"--exclude", "./Docs/Old", "-x"}, {"--format", "csv"}, {"--format", "json", "--disk-usage"}};
    for (const auto& mode : modes) {
        for (const auto& level : levels) {
            for (const auto& option : options) {
                const std::vector<std::string> words = with(with(mode, level), option);
                std::string shown;
                for (const std::string& w : words)
                    shown += w + " ";
                const ProcessResult walked = runReport(with(words, {data()}));
                const ProcessResult fromScan = runReport(with(words, {"--from-scan=" + scan}));
                EXPECT_EQ(fromScan.exitCode, walked.exitCode) << shown << fromScan.err;
                EXPECT_EQ(fromScan.out, walked.out) << shown;
                EXPECT_EQ(fromScan.err, walked.err) << shown;
            }
        }
    }
    // A scan saved with the options it is read with: the same again.
    const std::vector<std::string> narrowed = {"--all-levels", "--exclude", "*.iso", "--disk-usage"};
    ASSERT_EQ(runReport(with(narrowed, {"--save-scan=" + tree.path("narrow.json"), data()})).exitCode, 0);
    EXPECT_EQ(runReport(with(narrowed, {"--from-scan=" + tree.path("narrow.json")})).out,
              runReport(with(narrowed, {data()})).out);
    // FOLDER inside the scan: the report of that folder's walk.
    for (const std::string below : {"/Docs", "/Docs/Old/", "/bad\xff"}) {
        const ProcessResult walked = runReport({"--all-levels", data() + below});
        const ProcessResult fromScan = runReport({"--all-levels", "--from-scan=" + scan, data() + below});
        EXPECT_EQ(fromScan.exitCode, 0) << fromScan.err;
        EXPECT_EQ(fromScan.out, walked.out) << below;
        EXPECT_EQ(fromScan.err, walked.err) << below;
    }
}

TEST_F(FromScan, NcdusOwnExportGivesTheSameReport)
{
    if (std::system("command -v ncdu >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ncdu is not installed (scripts/install-deps.sh installs it)";
    const std::string exported = tree.path("ncdu.json");
    ASSERT_EQ(std::system(("ncdu -q -o '" + exported + "' '" + data() + "' >/dev/null 2>&1").c_str()), 0);
    // ncdu gives folders their own blocks; the walk counts them 0 bytes, and
    // so does a scan read back: where the rules agree, the reports do.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, {"--all-levels"}, {"--all-levels", "--disk-usage"},
          {"--mode", "files-over", "--size", "0"}}) {
        const ProcessResult walked = runReport(with(words, {data()}));
        const ProcessResult fromNcdu = runReport(with(words, {"--from-scan=" + exported}));
        EXPECT_EQ(fromNcdu.exitCode, 0) << fromNcdu.err;
        EXPECT_EQ(fromNcdu.out, walked.out);
        EXPECT_EQ(fromNcdu.err, walked.err);
    }
}

TEST_F(FromScan, GdusExportGivesTheWalksRowsInGdusOrder)
{
    if (std::system("command -v gdu >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gdu is not installed (scripts/install-deps.sh installs it)";
    // gdu writes its entries by name, not as the folder lists them, and
    // names that are no UTF-8 with U+FFFD: a tree of UTF-8 names gives the
    // walk's rows, in gdu's order. (Of a file with several links gdu marks
    // one link only, so that --disk-usage counts the others again.)
    TempTree plain;
    plain.folder("t");
    plain.folder("t/docs");
    plain.file("t/docs/b.txt", 4000);
    plain.file("t/docs/caf\xc3\xa9.odt", 250000);
    plain.folder("t/docs/old");
    plain.file("t/docs/old/x.iso", 3000000);
    plain.folder("t/empty");
    plain.file("t/top.bin", 1200);
    plain.symlink("t/link", "docs");
    const std::string exported = plain.path("gdu.json");
    ASSERT_EQ(std::system(("gdu --no-progress -o '" + exported + "' '" + plain.path("t") + "' >/dev/null 2>&1").c_str()), 0);
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines = linesOf(text);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--format", "csv"}, {"--format", "csv", "--all-levels"},
          {"--format", "csv", "--mode", "files-over", "--size", "0"}}) {
        const ProcessResult walked = runReport(with(words, {plain.path("t")}));
        const ProcessResult fromGdu = runReport(with(words, {"--from-scan=" + exported}));
        EXPECT_EQ(fromGdu.exitCode, 0) << fromGdu.err;
        EXPECT_EQ(sortedLines(fromGdu.out), sortedLines(walked.out));
        EXPECT_EQ(fromGdu.err, walked.err);
    }
}

TEST_F(FromScan, ABadScanIsRefusedBeforeTheWalkOrEndsItWithThePlace)
{
    const std::string scan = tree.path("whole.json");
    ASSERT_EQ(runReport({"--save-scan=" + scan, data()}).exitCode, 0);
    std::string text;
    {
        std::ifstream in(scan, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The head is read before the walk: nothing on stdout, exit 2.
    std::ofstream(tree.path("version.json")) << "[1,9" << text.substr(4);
    const ProcessResult version = runReport({"--from-scan=" + tree.path("version.json")});
    EXPECT_EQ(version.exitCode, 2);
    EXPECT_EQ(version.out, "");
    EXPECT_EQ(version.err, "treeweigh-report: " + tree.path("version.json")
                               + ": at byte 4: version [1,9] is not one this tool reads ([1,0] to [1,2])\n");
    const ProcessResult missing = runReport({"--from-scan=" + tree.path("none.json")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "treeweigh-report: " + tree.path("none.json") + ": No such file or directory\n");
    const ProcessResult elsewhere = runReport({"--from-scan=" + scan, "/elsewhere"});
    EXPECT_EQ(elsewhere.exitCode, 2);
    EXPECT_NE(elsewhere.err.find(": the folder /elsewhere is not in the scan, whose root is " + data()),
              std::string::npos)
        << elsewhere.err;
    const ProcessResult relative = runReport({"--from-scan=" + scan, "Data"});
    EXPECT_EQ(relative.exitCode, 2);
    EXPECT_NE(relative.err.find("with --from-scan, FOLDER is a folder of the scan by its full path"),
              std::string::npos);
    EXPECT_EQ(runReport({"--from-scan=" + scan, "--from-scan=" + scan}).exitCode, 2);

    // Cut short: found as it is read, the report is left without its end and the run exits 1.
    std::ofstream(tree.path("cut.json")) << text.substr(0, text.size() - 40);
    const ProcessResult cut = runReport({"--all-levels", "--from-scan=" + tree.path("cut.json")});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(cut.out.starts_with("<head>"));
    EXPECT_FALSE(cut.out.ends_with(kFooter)) << "no report that looks complete";
    EXPECT_NE(cut.err.find("treeweigh-report: " + tree.path("cut.json") + ": at byte "), std::string::npos) << cut.err;

    // A scan read from standard input, and saved again: the same scan.
    const ProcessResult piped = runReport({"--from-scan=-", "--save-scan=-"}, {}, [scan] {
        std::FILE* in = std::fopen(scan.c_str(), "rb");
        ::dup2(::fileno(in), STDIN_FILENO);
    });
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(piped.out.find('\n')), text.substr(text.find('\n')));
}


TEST_F(FromScan, SeveralScansMakeOneReportWhoseTotalsAddUp)
{
    const std::string docs = tree.path("docs.json");
    const std::string bad = tree.path("bad.json.gz");
    ASSERT_EQ(runReport({"--save-scan=" + docs, data() + "/Docs"}).exitCode, 0);
    ASSERT_EQ(runReport({"--save-scan=" + bad, data() + "/bad\xff"}).exitCode, 0);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);

    const std::vector<std::string> csv = {"--format", "csv", "--all-levels"};
    const std::vector<std::string> docsRows = linesOf(runReport(with(csv, {data() + "/Docs"})).out);
    const std::vector<std::string> badRows = linesOf(runReport(with(csv, {data() + "/bad\xff"})).out);
    const ProcessResult merged = runReport(with(csv, {"--from-scan=" + docs, "--from-scan=" + bad}));
    ASSERT_EQ(merged.exitCode, 0) << merged.err;

    // Each scan's rows, one level down under its host and folder, then the folder that holds them.
    std::vector<std::string> expected = {docsRows.front()};
    for (const auto& [rows, root] : {std::pair{&docsRows, data() + "/Docs"}, std::pair{&badRows, data() + "/bad\xff"}})
        for (std::size_t i = 1; i + 1 < rows->size(); ++i)
            expected.push_back(below((*rows)[i], std::string(host) + ":" + root));
    // The folder of the scans holds no file of its own; the totals are the two scans' together.
    expected.push_back("folder,0,1,0,2,./,,,");
    expected.push_back("totals,2270100,,6,3,,,,complete");
    EXPECT_EQ(linesOf(merged.out), expected);
    EXPECT_EQ(merged.err, "Folders: 3, Files: 6, Total MB: 2,270.100\n");

    // The same scans, each named once only; FOLDER and --save-scan are not for several.
    const ProcessResult twice = runReport({"--from-scan=" + docs, "--from-scan=" + docs});
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_EQ(twice.err, "treeweigh-report: " + docs + " and " + docs + " are both scans of " + host + ":" + data()
                             + "/Docs: read them one at a time\n");
    EXPECT_EQ(runReport({"--from-scan=" + docs, "--from-scan=" + bad, data()}).exitCode, 2);
    EXPECT_EQ(runReport({"--from-scan=" + docs, "--from-scan=" + bad, "--save-scan=-"}).exitCode, 2);
}

namespace {

// Standard input for the tool: `head`, then `filler` again and again for
// ever (a line of many gigabytes), from a process of its own that ends when
// the tool stops reading.
std::function<void()> endlessInput(std::string head, std::string filler)
{
    return [head = std::move(head), filler = std::move(filler)] {
        int fds[2];
        if (::pipe(fds) != 0)
            ::_exit(126);
        if (::fork() == 0) {
            ::close(fds[0]);
            std::signal(SIGPIPE, SIG_DFL);
            std::string block = head;
            while (::write(fds[1], block.data(), block.size()) > 0)
                block = filler;
            ::_exit(0);
        }
        ::close(fds[1]);
        ::dup2(fds[0], STDIN_FILENO);
        ::close(fds[0]);
    };
}

} // namespace

TEST(FromScanInput, ALineWithoutEndIsRefusedAtItsLimitNotReadToItsEnd)
{
    const std::string head = "[1,2,{},\n[{\"name\":\"/s\"},\n";
    const struct {
        const char* what;
        std::string start;
        std::string filler;
        std::string message;
    } cases[] = {
        {"a name", "{\"name\":\"", std::string(65536, 'n'), "a text longer than 4096 bytes"},
        {"a text of a key this tool does not read", "{\"name\":\"f\",\"comment\":\"", std::string(65536, 'c'),
         "a text longer than 1048576 bytes"},
        {"a number", "{\"name\":\"f\",\"asize\":", std::string(65536, '7'), "a number out of range"},
        {"a value nested without end", "{\"name\":\"f\",\"x\":", std::string(65536, '['), "a value nested too deeply"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = runReport({"--from-scan=-"}, {}, endlessInput(head + c.start, c.filler));
        EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("treeweigh-report: standard input: at byte "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    }
}

TEST_F(FromScan, RecordsTellTheHostAndTimeOfTheListingAndTheScanGivesTheWalksBytes)
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const std::string quotedHost = "\"" + std::string(host) + "\"";
    const std::vector<std::string> words = {"--format", "ndjson", "--all-levels"};
    const ProcessResult walked = runReport(with(words, {data()}));
    ASSERT_EQ(walked.exitCode, 0) << walked.err;
    const std::vector<Record> walk = recordsOf(walked.out);
    ASSERT_GE(walk.size(), 3u);
    for (const Record& record : walk) {
        EXPECT_EQ(record.at("host"), quotedHost);
        EXPECT_EQ(record.at("start"), "\"" + data() + "\"");
        EXPECT_EQ(record.at("started"), walk.front().at("started"));
    }
    EXPECT_EQ(walk.back().at("kind"), "\"totals\"");
    EXPECT_EQ(walk.back().at("scanned"), walk.back().at("started"));
    EXPECT_EQ(walk.back().at("from_scan"), "[]");

    // A scan saved on another host: the records are that host's, listed when it was saved.
    const ProcessResult saved = runReport({"--save-scan=-", data()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    std::string scanText = saved.out;
    const std::string hostKey = "\"host\":" + quotedHost;
    ASSERT_NE(scanText.find(hostKey), std::string::npos);
    scanText.replace(scanText.find(hostKey), hostKey.size(), "\"host\":\"web7\"");
    const std::size_t stamp = scanText.find("\"timestamp\":") + 12;
    scanText.replace(stamp, scanText.find(',', stamp) - stamp, "1700000000");
    const std::string scan = tree.path("web7.json");
    std::ofstream(scan) << scanText;

    const ProcessResult fromScan = runReport(with(words, {"--from-scan=" + scan}));
    ASSERT_EQ(fromScan.exitCode, 0) << fromScan.err;
    const std::vector<Record> read = recordsOf(fromScan.out);
    ASSERT_EQ(read.size(), walk.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].at("host"), "\"web7\"");
        // Every figure, the exact bytes too, as the walk gave them.
        for (const char* key : {"kind", "path", "path_base64", "level", "size_kB", "size_B", "files", "folders"})
            EXPECT_EQ(read[i].at(key), walk[i].at(key)) << key << " of " << walk[i].at("path");
    }
    EXPECT_EQ(read.back().at("scanned"), "\"2023-11-14T22:13:20.000Z\"");
    EXPECT_EQ(read.back().at("from_scan"), "[\"" + scan + "\"]");

    // Several scans: the report is this machine's, and no one time is when they were listed.
    ASSERT_EQ(runReport({"--save-scan=" + tree.path("docs.json"), data() + "/Docs"}).exitCode, 0);
    const std::vector<Record> both =
        recordsOf(runReport(with(words, {"--from-scan=" + scan, "--from-scan=" + tree.path("docs.json")})).out);
    ASSERT_FALSE(both.empty());
    EXPECT_EQ(both.back().at("host"), quotedHost);
    EXPECT_EQ(both.back().at("start"), "\"2 scans\"");
    EXPECT_EQ(both.back().at("scanned"), "null");
}

namespace {

// What a command prints on its standard output.
std::string outputOf(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::uint64_t sizeBOfTotals(const std::string& ndjson)
{
    const std::vector<Record> records = recordsOf(ndjson);
    return records.empty() ? 0 : std::stoull(records.back().at("size_B"));
}

} // namespace

TEST_F(FromScan, ExactBytesAreWhatDuCountsLessTheFolders)
{
    // du adds each folder's own size (or blocks), which the walk counts as 0;
    // -l counts every link of a file as the walk does without --disk-usage.
    const std::string folders = "find '" + data() + "' -type d -printf ";
    const std::uint64_t folderBytes = std::stoull(outputOf(folders + "'%s\\n' | awk '{s+=$1} END {printf \"%d\", s}'"));
    const std::uint64_t folderBlocks =
        std::stoull(outputOf(folders + "'%b\\n' | awk '{s+=$1*512} END {printf \"%d\", s}'"));
    const std::uint64_t apparent = std::stoull(outputOf("du -sbl '" + data() + "'"));
    const std::uint64_t allocated = std::stoull(outputOf("du -sB1 '" + data() + "'"));

    EXPECT_EQ(sizeBOfTotals(runReport({"--format", "ndjson", data()}).out), apparent - folderBytes);
    EXPECT_EQ(sizeBOfTotals(runReport({"--format", "ndjson", "--disk-usage", data()}).out), allocated - folderBlocks);
    // And from the scan of it.
    const std::string scan = tree.path("du.json.zst");
    ASSERT_EQ(runReport({"--save-scan=" + scan, data()}).exitCode, 0);
    EXPECT_EQ(sizeBOfTotals(runReport({"--format", "ndjson", "--disk-usage", "--from-scan=" + scan}).out),
              allocated - folderBlocks);
}
