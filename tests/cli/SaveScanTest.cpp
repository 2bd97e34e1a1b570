// treeweigh-report --save-scan: the run's listing saved as it walks, the
// report unchanged beside it, and ncdu reading back what was saved.

#include "PendingSignals.h"
#include "ReportProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything after the first line: the metadata says who wrote the file and when.
std::string afterMetadata(const std::string& scan)
{
    const std::size_t end = scan.find('\n');
    return end == std::string::npos ? std::string() : scan.substr(end + 1);
}

// What a shell command printed on stdout.
std::string outputOf(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class SaveScan : public ::testing::Test {
protected:
    TempTree tree;
    void SetUp() override
    {
        tree.folder("Data");
        tree.file("Data/a.txt", 2500);
        tree.folder("Data/Docs");
        tree.file("Data/Docs/r.doc", 150000000);
        tree.file("Data/Docs/caf\xc3\xa9 \"quoted\"", 10);
        tree.file("Data/Docs/bad\xff", 20);
        ASSERT_EQ(::link(tree.path("Data/a.txt").c_str(), tree.path("Data/Docs/a-again.txt").c_str()), 0);
        tree.folder("Data/Empty");
    }
};

} // namespace

TEST_F(SaveScan, TheReportStaysAsWithoutItAndNcduReadsTheScanBackAsWritten)
{
    for (const std::string format : {"html", "csv", "json"}) {
        const std::string scan = tree.path("scan-" + format + ".json");
        const ProcessResult plain = runReport({"--all-levels", "--format", format, tree.path("Data")});
        const ProcessResult saving =
            runReport({"--all-levels", "--format", format, "--save-scan=" + scan, tree.path("Data")});
        EXPECT_EQ(saving.exitCode, plain.exitCode) << saving.err;
        EXPECT_EQ(saving.out, plain.out) << format;
        EXPECT_EQ(saving.err, plain.err) << format;
        EXPECT_TRUE(readFile(scan).starts_with("[1,2,{\"progname\":\"treeweigh-report\",\"progver\":\""));
        EXPECT_TRUE(readFile(scan).ends_with("]]\n"));
    }
    const std::string scan = readFile(tree.path("scan-html.json"));
    EXPECT_NE(scan.find("{\"name\":\"bad\xff\",\"asize\":20}"), std::string::npos) << "a name keeps its bytes";
    EXPECT_NE(scan.find("{\"name\":\"caf\xc3\xa9 \\\"quoted\\\"\",\"asize\":10}"), std::string::npos);
    EXPECT_NE(scan.find("[{\"name\":\"Empty\"}]"), std::string::npos);

    // ncdu reads the scan as its own export and writes back the same tree.
    if (std::system("command -v ncdu >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ncdu is not installed (scripts/install-deps.sh installs it)";
    const std::string again = outputOf("ncdu -f '" + tree.path("scan-html.json") + "' -o -");
    EXPECT_TRUE(again.starts_with("[1,2,{\"progname\":\"ncdu\"")) << again;
    EXPECT_EQ(afterMetadata(again) + "\n", afterMetadata(scan)) << "ncdu ends its export without a line end";
}

TEST_F(SaveScan, ADashPutsTheScanOnStdoutInPlaceOfTheReport)
{
    const ProcessResult plain = runReport({tree.path("Data")});
    const ProcessResult r = runReport({"--save-scan=-", tree.path("Data")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("[1,2,{\"progname\":\"treeweigh-report\"")) << r.out.substr(0, 200);
    EXPECT_TRUE(r.out.ends_with("]]\n"));
    EXPECT_EQ(r.out.find("<td>"), std::string::npos) << "no report";
    EXPECT_EQ(r.err, plain.err) << "the totals as ever";
    EXPECT_NE(r.out.find("\n[{\"name\":\"" + tree.path("Data") + "\",\"dev\":"), std::string::npos)
        << "the start folder by its path";
}

TEST_F(SaveScan, AScanThatCannotBeWrittenIsAnErrorAndTheOldFileStays)
{
    // Told before the walk: nothing on stdout.
    const ProcessResult missing = runReport({"--save-scan=" + tree.path("no/such/scan.json"), tree.path("Data")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "treeweigh-report: cannot write the scan " + tree.path("no/such/scan.json") + ": No such file or directory\n");
    const ProcessResult folder = runReport({"--save-scan=" + tree.path("Data"), tree.path("Data")});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_EQ(folder.err, "treeweigh-report: cannot write the scan " + tree.path("Data") + ": Is a directory\n");
    const ProcessResult empty = runReport({"--save-scan=", tree.path("Data")});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.err.find("--save-scan needs a FILE"), std::string::npos) << empty.err;

    // Found full as it is written: the report is complete, the run exits 1.
    const ProcessResult full = runReport({"--save-scan=/dev/full", tree.path("Data")});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.out.ends_with("</table></body>\r\n"));
    EXPECT_NE(full.err.find("treeweigh-report: cannot write the scan /dev/full: No space left on device\n"),
              std::string::npos)
        << full.err;

    // A FOLDER that is none creates no scan file.
    const ProcessResult wrong = runReport({"--save-scan=" + tree.path("made.json"), tree.path("Data/a.txt")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(::access(tree.path("made.json").c_str(), F_OK), 0);
}

TEST_F(SaveScan, AStoppedRunSavesNoFileAndLeavesTheOldOne)
{
    // Enough folders that the report, or the scan on stdout, fills the pipe
    // and the walk waits there until the signal is sent: the scan on stdout
    // (about 45 bytes a folder) past the pieces its writer holds and the pipe.
    tree.folder("wide");
    for (int i = 0; i < 12000; ++i)
        tree.folder("wide/folder-with-a-long-name-" + std::to_string(i));
    const std::string scan = tree.path("wide.json");
    {
        std::ofstream old(scan);
        old << "the scan from before";
    }
    const ProcessResult r = runReport({"--all-levels", "--save-scan=" + scan, tree.path("wide")}, [](pid_t pid, int out) {
        pollfd p{out, POLLIN, 0};
        ::poll(&p, 1, 10000); // the walk has begun
        ::kill(pid, SIGINT);
        waitUntilSignalTaken(pid, SIGINT);
    });
    EXPECT_EQ(r.exitCode, 128 + SIGINT) << r.err;
    EXPECT_EQ(readFile(scan), "the scan from before");
    EXPECT_NE(r.err.find("treeweigh-report: the scan " + scan + " was not saved: the walk did not finish\n"),
              std::string::npos)
        << r.err;

    // A second signal ends the tool at once: still the old file, and no temporary one beside it.
    const ProcessResult twice = runReport({"--all-levels", "--save-scan=" + scan, tree.path("wide")}, [](pid_t pid, int out) {
        pollfd p{out, POLLIN, 0};
        ::poll(&p, 1, 10000);
        ::kill(pid, SIGINT);
        waitUntilSignalTaken(pid, SIGINT);
        ::kill(pid, SIGINT); // the tool waits on the full pipe: the second ends it
    });
    EXPECT_EQ(twice.exitCode, 128 + SIGINT) << twice.err;
    EXPECT_NE(twice.err.find("stopped by a second signal"), std::string::npos) << twice.err;
    EXPECT_EQ(readFile(scan), "the scan from before");
    for (const auto& entry : std::filesystem::directory_iterator(tree.root()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".wide.json")) << entry.path();

    // On stdout the scan cannot be taken back: it stops without its closing bracket.
    const ProcessResult onStdout = runReport({"--save-scan=-", tree.path("wide")}, [](pid_t pid, int out) {
        pollfd p{out, POLLIN, 0};
        ::poll(&p, 1, 10000);
        ::kill(pid, SIGINT);
        waitUntilSignalTaken(pid, SIGINT);
    });
    EXPECT_EQ(onStdout.exitCode, 128 + SIGINT) << onStdout.err;
    EXPECT_TRUE(onStdout.out.starts_with("[1,2,"));
    EXPECT_FALSE(onStdout.out.ends_with("]\n"));
}
