// treeweigh-report end to end: a real process over real temporary trees.

#include "PendingSignals.h"
#include "ReportProcess.h"
#include "ProgramIdentity.h"
#include "SanitizerBuild.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The text after the last line feed, once the line feeds at the end are dropped: "a\nb\n" gives
// "b". Text without a line feed comes back whole, and empty text stays empty.
std::string lastLine(const std::string& text)
{
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

// A report that was written to its end closes with this, so the tests take its absence as the sign
// of a report cut short.
const std::string kFooter = "</table></body>\r\n";

// Data holds 2,500 + 150,000,000 = 150,002,500 bytes, which the labels show as 150.002 MB. They
// say one folder, because the start folder itself is not counted. Tests that add to the tree must
// add to these figures.
class TreeWeighReport : public ::testing::Test {
protected:
    TempTree tree;
    void SetUp() override
    {
        tree.folder("Data");
        tree.file("Data/a.txt", 2500);
        tree.folder("Data/Docs");
        tree.file("Data/Docs/r.doc", 150000000);
    }
};

TEST_F(TreeWeighReport, WritesTheReportToStdoutAndTheLabelsToStderr)
{
    const ProcessResult r = runReport({"--all-levels", tree.path("Data")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("<head>\r\n"));
    EXPECT_TRUE(r.out.ends_with(kFooter));
    EXPECT_NE(r.out.find("<td> ./Docs/ "), std::string::npos);
    // An empty line in the report is CR LF CR LF, so two line feeds side by side would mean an
    // empty line that lost its CR.
    EXPECT_EQ(r.out.find("\n\n"), std::string::npos) << "every line ends with CR LF";
    EXPECT_EQ(lastLine(r.err), "Folders: 1, Files: 2, Total MB: 150.002");
}

// The path goes in with "/Docs/../" at its end and must appear in the report's heading resolved to
// Data, with no slash after it.
TEST_F(TreeWeighReport, FolderIsGivenAsTheFolderListWouldGiveIt)
{
    const ProcessResult r = runReport({tree.path("Data") + "/Docs/../"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("<b>" + tree.path("Data") + "</b>"), std::string::npos);
}

// A size text that is no number counts as threshold 0 and would list both files. One file in the
// labels therefore shows that "$64" was read as a number, and as a threshold that the 2,500 bytes
// of a.txt do not pass.
TEST_F(TreeWeighReport, FilesOverListsFilesWithTheSizeTextAsTyped)
{
    const ProcessResult r = runReport({"--mode", "files-over", "--size", "$64", tree.path("Data")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("     150.000 </td><td> ./Docs/r.doc "), std::string::npos) << r.out;
    EXPECT_EQ(lastLine(r.err), "Folders: 1, Files: 1, Total MB: 150.000");
}

TEST(TreeWeighReportInformation, HelpAndVersionGoToStdout)
{
    const struct {
        const char* argument;
        const char* start;
    } cases[] = {{"--help", "Usage: treeweigh-report "},
                 {"-h", "Usage: treeweigh-report "},
                 {"--version", "treeweigh-report ("},
                 {"-V", "treeweigh-report ("}};
    for (const auto& c : cases) {
        const ProcessResult r = runReport({c.argument});
        EXPECT_EQ(r.exitCode, 0) << c.argument;
        EXPECT_EQ(r.err, "") << c.argument;
        EXPECT_TRUE(r.out.starts_with(c.start)) << r.out;
    }
    // The expected text is put together from ProgramIdentity, so a new version number needs no
    // change here.
    const ProcessResult version = runReport({"--version"});
    EXPECT_EQ(version.out, std::string("treeweigh-report (") + ProgramIdentity::kDeliverable + ") " +
                               ProgramIdentity::kFileVersion + "\n");
}

// The walk of 300 nested folders fails on its way down. What was written until then stays on
// stdout without the footer, and stderr gets the message first and the labels last.
TEST_F(TreeWeighReport, AnErrorExitsOneWithWhatWasWritten)
{
    tree.folder("deep");
    ::close(tree.chain("deep", 300, "d"));
    const ProcessResult r = runReport({tree.path("deep")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.starts_with("<head>\r\n"));
    EXPECT_FALSE(r.out.ends_with(kFooter));
    EXPECT_NE(r.err.find("treeweigh-report: Range check error\n"), std::string::npos) << r.err;
    EXPECT_TRUE(lastLine(r.err).starts_with("Folders: ")) << r.err;
}

TEST_F(TreeWeighReport, InterruptTerminateAndHangUpAreTheAbortCommand)
{
    // Enough folder rows to fill the pipe: the tool blocks on stdout until
    // the signal has been sent, so the signal lands mid-walk.
    tree.folder("wide");
    for (int i = 0; i < 3000; ++i)
        tree.folder("wide/folder-with-a-long-name-" + std::to_string(i));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const ProcessResult r = runReport({"--all-levels", tree.path("wide")}, [signal](pid_t pid, int out) {
            pollfd p{out, POLLIN, 0};
            ::poll(&p, 1, 10000); // the first block of the report has been written
            ::kill(pid, signal);
            waitUntilSignalTaken(pid, signal); // before the walk can go on
        });
        // This number alone does not show that the tool handled the signal: runReport gives the
        // same 128 + signal for a process that the signal killed. The footer and the labels
        // checked below prove that the tool went on to finish its report.
        EXPECT_EQ(r.exitCode, 128 + signal) << r.err;
        EXPECT_TRUE(r.out.ends_with(kFooter)) << "the report is completed after the abort, signal " << signal;
        // Line feeds that do not belong to folder rows are taken off first. A full walk would
        // leave 3,001 rows, the 3,000 folders and the start folder's own, so a smaller number
        // means that the walk was cut short.
        const auto rows = std::count(r.out.begin(), r.out.end(), '\n') - 18 - 2 - 1;
        EXPECT_LT(rows, 3001) << "the walk stopped early";
        EXPECT_GT(rows, 0);
        EXPECT_NE(r.out.rfind("<td> ./ "), std::string::npos) << "the start folder's row comes last";
        EXPECT_TRUE(lastLine(r.err).starts_with("Folders: ")) << r.err;
    }
}

// In the tool's process before it starts: 64 descriptors at most, the C locale.
void limitTo64Descriptors()
{
    // Soft and hard limit are the same, so a tool without privileges cannot raise it again. The C
    // locale set below keeps the system's error texts in the English that the tests compare.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::setenv("LC_ALL", "C", 1);
}

// The 700 folders lie side by side, far more than 64 descriptors, so a walk that kept one open for
// each folder still to visit would fail here. Each brings itself, its sub and a file of 5,000
// bytes: 1,400 folders and 3,500,000 bytes.
TEST_F(TreeWeighReport, UnderADescriptorLimitEveryFolderIsCounted)
{
    tree.folder("wide");
    for (int i = 0; i < 700; ++i) {
        const std::string folder = "wide/d" + std::to_string(i);
        tree.folder(folder);
        tree.folder(folder + "/sub");
        tree.file(folder + "/sub/f", 5000);
    }
    const ProcessResult r = runReport({"--all-levels", tree.path("wide")}, {}, limitTo64Descriptors);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with(kFooter));
    EXPECT_EQ(lastLine(r.err), "Folders: 1,400, Files: 700, Total MB: 3.500");
}

// The counterpart of the wide tree above: here the folders are nested, and the path itself needs
// more descriptors than there are. That ends the walk with exit code 1 and no footer, while a
// folder closed by its permissions is only named and gives 3.
TEST_F(TreeWeighReport, RunningOutOfDescriptorsOnTheWalksPathExitsOne)
{
    if (kSanitizerNeedsFreeDescriptors)
        GTEST_SKIP() << "the sanitizers of this build need a free descriptor";
    tree.folder("chain");
    const int deepest = tree.chain("chain", 80, "d"); // deeper than 64 descriptors reach
    // The file is made through the descriptor of the deepest folder, which chain returns open.
    const int file = ::openat(deepest, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    // Gives the file its size without writing data. A failed openat is caught here too, since
    // ftruncate refuses the descriptor -1.
    ASSERT_EQ(::ftruncate(file, 3000), 0);
    ::close(file);
    ::close(deepest);

    const ProcessResult r = runReport({"--all-levels", tree.path("chain")}, {}, limitTo64Descriptors);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_FALSE(r.out.ends_with(kFooter));
    // Only the start of the path is compared: how deep the walk gets depends on how many of the 64
    // descriptors the tool already uses for other things.
    EXPECT_NE(r.err.find("treeweigh-report: Cannot read ./d/d/"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": Too many open files\n"), std::string::npos) << r.err;
    EXPECT_TRUE(lastLine(r.err).starts_with("Folders: ")) << r.err;
}

TEST_F(TreeWeighReport, ARelativeFolderNeedsAWorkingFolderWithAPath)
{
    tree.folder("gone");
    const std::string gone = tree.path("gone");
    // 25 names of 200 bytes, each with its slash, make 5,025 bytes, more than the 4,096 that Linux
    // takes as one path. The folder can therefore not be entered by its path, and the child uses
    // this inherited descriptor with fchdir instead.
    const int deep = tree.chain("Data", 25, std::string(200, 'n')); // about 5,000 bytes of path
    const struct {
        const char* what;
        // Runs in the child between fork and exec, so the test's own working folder stays as it
        // is. The "removed" case enters the folder first and deletes it afterwards: a process may
        // stay in a folder that no longer has a name, and asking for its path then fails.
        std::function<void()> enter;
        const char* reason;
    } cases[] = {
        {"removed", [&gone] { (void)!::chdir(gone.c_str()); ::rmdir(gone.c_str()); }, "No such file or directory"},
        {"too deep", [deep] { (void)!::fchdir(deep); }, "File name too long"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = runReport({"--no-cascade", "."}, {}, [&c] {
            c.enter();
            ::setenv("LC_ALL", "C", 1);
        });
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err;
        // Nothing on stdout and exit code 2 mean that the tool refused before it began a report.
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_TRUE(r.err.starts_with("treeweigh-report: cannot make . absolute: the working folder has no path ("
                                      + std::string(c.reason) + ")\n"))
            << c.what << ": " << r.err;
    }
    ::close(deep);
}

TEST_F(TreeWeighReport, ArgumentsAreTakenAsTheirBytes)
{
    // The bytes FF and FE never occur in UTF-8. A tool that decoded the argument and encoded it
    // again would look for another name and not find the folder, whose 5,000 bytes the labels must
    // show as 0.005 MB.
    tree.folder("bad\xff\xfe");
    tree.file("bad\xff\xfe/inside", 5000);
    const ProcessResult folder = runReport({tree.path("bad\xff\xfe")});
    EXPECT_EQ(folder.exitCode, 0) << folder.err;
    EXPECT_EQ(lastLine(folder.err), "Folders: 0, Files: 1, Total MB: 0.005");
    // For display only, each of the two bytes becomes the replacement character U+FFFD, written EF
    // BF BD in UTF-8.
    EXPECT_NE(folder.out.find("<b>" + tree.path("bad\xef\xbf\xbd\xef\xbf\xbd") + "</b>"), std::string::npos);

    // A byte-order mark before the digits makes the text no number: threshold 0.
    const struct {
        // The literal with the mark is split before its "5" because a hex escape takes in all hex
        // digits that follow: "\xbf5" would be read as one escape too large for a char. With
        // threshold 0 both files are listed, with 5 only r.doc.
        std::string size;
        std::string labels;
    } sizes[] = {{"5", "Folders: 1, Files: 1, Total MB: 150.000"},
                 {"\xef\xbb\xbf" "5", "Folders: 1, Files: 2, Total MB: 150.002"}};
    for (const auto& c : sizes) {
        const ProcessResult r = runReport({"--mode", "files-over", "--size", c.size, tree.path("Data")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(lastLine(r.err), c.labels) << c.size;
    }
}

TEST_F(TreeWeighReport, TheProgressLineShowsNumbersFromItsFirstFrame)
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process,
    // and O_CLOEXEC keeps this side of it out of the tool.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    // The tool's stderr; held open here until the tool has its own.
    int toolSide = ::open(::ptsname(terminal), O_WRONLY | O_NOCTTY);
    ASSERT_GE(toolSide, 0);

    std::string shown;
    // The second callback puts stderr on the terminal after runReport has put it on its pipe, so
    // r.err stays empty and what the tool says is collected in shown.
    const ProcessResult r = runReport(
        {"--all-levels", tree.path("Data")},
        [&](pid_t, int) {
            // What reaches the terminal, until the tool has closed its side.
            ::close(toolSide);
            // The close above has to come before the loop. A read from the terminal fails only
            // when the last descriptor of the other side is gone, so with this one still open the
            // loop would wait forever after the tool has ended. The report on stdout stays in its
            // pipe meanwhile; a tree large enough to fill that pipe would block the tool, and this
            // loop with it.
            toolSide = -1;
            char buffer[4096];
            for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
                shown.append(buffer, static_cast<std::size_t>(n));
        },
        [toolSide] {
            ::dup2(toolSide, STDERR_FILENO);
            ::close(toolSide);
        });
    ::close(terminal);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(shown.starts_with("\r\033[K")) << shown;
    // The opening is four characters, a carriage return and the three of ESC [ K, which clears the
    // line. The frame runs from there to the next carriage return, or to the end when there is no
    // other.
    const std::string firstFrame = shown.substr(4, shown.find('\r', 4) - 4);
    // "N folders, N files, N MB  ...": each figure there, whatever the locale's separators.
    std::size_t at = 0;
    // at moves from figure to figure. In "1 folders, 2 files, 3 MB" it stands at 0, then at 11 and
    // at 20, and must find a digit each time; a frame with an empty place for a number fails at
    // that label.
    for (const std::string label : {" folders, ", " files, ", " MB"}) {
        ASSERT_TRUE(at < firstFrame.size() && std::isdigit(static_cast<unsigned char>(firstFrame[at])))
            << "no figure before '" << label << "' in: " << firstFrame;
        at = firstFrame.find(label, at);
        ASSERT_NE(at, std::string::npos) << firstFrame;
        at += label.size();
    }
}

} // namespace

namespace {

TEST_F(TreeWeighReport, WalkOptionsReachTheWalk)
{
    // Cache adds a folder and 9,000,000 bytes to the fixture's 150,002,500. Leaving out *.doc
    // takes away the 150,000,000 of r.doc and leaves 9.002 MB, while leaving out Cache removes the
    // folder together with its blob and gives the fixture's figures again.
    tree.folder("Data/Cache");
    tree.file("Data/Cache/blob", 9000000);
    std::FILE* file = std::fopen(tree.path("excludes").c_str(), "wb");
    // The first line is a comment and must not become a pattern; only Cache is excluded.
    std::fputs("# not the cache\nCache\n", file);
    std::fclose(file);
    const struct {
        std::vector<std::string> options;
        const char* labels;
    } cases[] = {
        {{}, "Folders: 2, Files: 3, Total MB: 159.002"},
        {{"--exclude", "*.doc"}, "Folders: 2, Files: 2, Total MB: 9.002"},
        {{"--exclude-from", tree.path("excludes")}, "Folders: 1, Files: 2, Total MB: 150.002"},
        {{"--disk-usage", "-x"}, "Folders: 2, Files: 3, Total MB: 0.000"}, // sparse files take no blocks
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(tree.path("Data"));
        const ProcessResult r = runReport(arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Compared whole, so a warning or a progress line on the piped stderr would fail this as
        // well.
        EXPECT_EQ(r.err, std::string(c.labels) + "\n");
        EXPECT_TRUE(r.out.ends_with(kFooter));
    }
}

// Replaces the file with exactly contents.size() bytes. A NUL inside is written like other bytes,
// which the with-nul file below depends on.
void writeFile(const std::string& path, const std::string& contents)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
}

// In the tool's process: an address space of `bytes` at most, so that a tool
// that reads without bound ends soon rather than take the machine's memory.
// Not where a sanitizer's allocator or an emulator needs the space itself.
std::function<void()> addressSpaceOf(rlim_t bytes)
{
    // bytes is captured by value, because the callback runs in the child when this function has
    // long returned.
    return [bytes] {
        if (kSanitizerEndsFailedAllocations || !std::string(TREEWEIGH_EMULATOR).empty())
            return;
        const rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &limit);
    };
}

TEST_F(TreeWeighReport, WrongUseExitsTwoWithOneLineAndNothingOnStdout)
{
    tree.file("plain", 10);
    const std::string lines = "a\n# " + std::string(8189, 'x') + "\n";
    writeFile(tree.path("long-line"), lines + lines + "a" + std::string(8192, 'x') + "\n");
    std::string large;
    // Six bytes are added at a time, so the file stops at 1,048,578 bytes, two over the limit.
    while (large.size() <= 1024 * 1024)
        large += "./a/b\n";
    writeFile(tree.path("large"), large);
    // The length is given because a string made from the bare literal would end at the NUL. The
    // nine bytes are "ok", "ab", NUL and "cd" with their two line feeds.
    writeFile(tree.path("with-nul"), std::string("ok\nab\0cd\n", 9));
    // Follows errors in the command line itself. An error about a file or folder that the command
    // line names comes without it.
    const std::string help = " (see treeweigh-report --help)";
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{}, "no FOLDER given" + help},
        {{"--mode", "sideways", tree.path("Data")}, "unknown mode 'sideways' (all, files-over, folders-over or grown-over)" + help},
        {{"--format", "xml", tree.path("Data")}, "unknown format 'xml' (html, csv, json or ndjson)" + help},
        {{"--frobnicate", tree.path("Data")}, "unknown option --frobnicate" + help},
        {{tree.path("missing")}, tree.path("missing") + ": No such file or directory"},
        {{tree.path("plain")}, tree.path("plain") + ": not a folder"},
        {{"--exclude", "[", tree.path("Data")},
         "bad exclude pattern '[': a '[' is not closed by ']' (write \\[ for the character itself)" + help},
        {{"--exclude-from", tree.path("missing"), tree.path("Data")},
         "cannot read the exclude file " + tree.path("missing") + ": No such file or directory"},
        // Exclude files are read within limits; the NUL of a line is shown.
        {{"--exclude-from", "/dev/zero", tree.path("Data")},
         "the exclude file /dev/zero is larger than 1 MiB (1,048,576 bytes)"},
        {{"--exclude-from", tree.path("large"), tree.path("Data")},
         "the exclude file " + tree.path("large") + " is larger than 1 MiB (1,048,576 bytes)"},
        {{"--exclude-from", tree.path("long-line"), tree.path("Data")},
         "line 5 of the exclude file " + tree.path("long-line") + " is longer than 8 KiB (8,192 bytes)"},
        {{"--exclude-from", tree.path("with-nul"), tree.path("Data")},
         "bad exclude pattern 'ab?cd' on line 2 of " + tree.path("with-nul") + ": the pattern holds a NUL byte"},
    };
    for (const auto& c : cases) {
        // 1,500 MiB of address space. It matters most for /dev/zero, which has no end: a tool that
        // tried to read it whole would fail here at the limit.
        const ProcessResult r = runReport(c.arguments, {}, addressSpaceOf(rlim_t(1500) << 20));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "treeweigh-report: " + c.error + "\n");
    }
}

TEST_F(TreeWeighReport, RunningOutOfMemoryBeforeTheWalkIsAUsageError)
{
    if (kSanitizerEndsFailedAllocations || !std::string(TREEWEIGH_EMULATOR).empty())
        GTEST_SKIP() << "a failed allocation needs the C++ allocator of a native build";
    // Files within the limits, but many of them: their patterns outgrow the memory the tool may take.
    std::string lines;
    // Two bytes at a time end at exactly 1,048,576, the largest file that is still accepted, with
    // 524,288 patterns in it.
    while (lines.size() < 1024 * 1024)
        lines += "a\n";
    writeFile(tree.path("excludes"), lines);
    std::vector<std::string> arguments;
    for (int i = 0; i < 40; ++i)
        arguments.insert(arguments.end(), {"--exclude-from", tree.path("excludes")});
    arguments.push_back(tree.path("Data"));
    // The 40 files hold 20,971,520 patterns together. Shared among them, 160 MiB is 8 bytes for
    // each, with nothing left for the program itself, so the allocation must fail while the
    // patterns are being read.
    const ProcessResult r = runReport(arguments, {}, addressSpaceOf(rlim_t(160) << 20));
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "treeweigh-report: out of memory before the walk began\n");
}

// Names, patterns and arguments reach stderr with every control character
// shown as '?': none retitles or clears the terminal.
TEST_F(TreeWeighReport, ControlCharactersReachStderrVisibly)
{
    // The two escape sequences set the window title and clear the screen. The last two bytes are
    // U+009B in UTF-8, a single character that terminals may take for ESC [, so both together
    // become one '?' in the text below. There is no slash in it, which lets it serve as a file
    // name too.
    const std::string escapes = "\033]0;pwned\a\033[2J1\xc2\x9b";
    const std::string shown = "?]0;pwned??[2J1?";
    tree.folder("fatal");
    tree.folder("fatal/" + escapes);
    ::close(tree.chain("fatal/" + escapes, 20, "d")); // deeper than 8 descriptors reach
    // The '[' left open makes the pattern invalid, so that the tool has to quote it in an error.
    // The bad --exclude case uses the same means.
    writeFile(tree.path("bad-line"), "ok\n" + escapes + "[\n");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
        std::string line; // as it must appear on stderr
        bool underADescriptorLimit = false;
    } cases[] = {
        {"a fatal error", {tree.path("fatal")}, 1, "treeweigh-report: Cannot read ./" + shown + "/", true},
        {"a bad --exclude", {"--exclude", escapes + "[", tree.path("Data")}, 2,
         "treeweigh-report: bad exclude pattern '" + shown + "[': "},
        {"a bad exclude file name", {"--exclude-from", tree.path(escapes + "-missing"), tree.path("Data")}, 2,
         "treeweigh-report: cannot read the exclude file " + tree.path(shown + "-missing") + ": "},
        {"a bad exclude line", {"--exclude-from", tree.path("bad-line"), tree.path("Data")}, 2,
         "treeweigh-report: bad exclude pattern '" + shown + "[' on line 2 of "},
        {"a bad FOLDER", {tree.path(escapes + "-missing")}, 2,
         "treeweigh-report: " + tree.path(shown + "-missing") + ": No such file or directory\n"},
        {"an unknown option", {"--" + escapes, tree.path("Data")}, 2, "treeweigh-report: unknown option --" + shown},
    };
    for (const auto& c : cases) {
        if (c.underADescriptorLimit && kSanitizerNeedsFreeDescriptors)
            continue; // the sanitizers of this build need a free descriptor
        const ProcessResult r = runReport(c.arguments, {}, [&c] {
            if (c.underADescriptorLimit) {
                // Standard input, output and error leave at most five of the eight, too few for a
                // chain of 20 folders. The walk then fails inside the folder with the control
                // characters and has to print its name.
                const rlimit limit{8, 8};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
        });
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.what << ": " << r.err;
        // Line feeds end the messages and are the only control bytes allowed. The range 0x80 to
        // 0x9F is left out because such bytes are also parts of ordinary UTF-8 characters; U+009B
        // is looked for below as its pair of bytes.
        const auto control = std::ranges::find_if(r.err, [](char byte) {
            const auto b = static_cast<unsigned char>(byte);
            return (b < 0x20 && b != '\n') || b == 0x7f;
        });
        EXPECT_EQ(control, r.err.end()) << c.what << ": a control character reached stderr: " << r.err;
        EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos) << c.what << ": a C1 control reached stderr";
    }
}

// As another user than root, so that permissions hold.
void dropRoot()
{
    // The groups and the group id must go first, since a process that has given up root may no
    // longer change them. If a step fails, the child ends with 126 rather than run the tool as
    // root, whom the permissions would not stop. A test that is not run as root changes nothing
    // here.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(126);
}

TEST_F(TreeWeighReport, UnreadableFoldersAreNamedAndTheRunExitsThree)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the tool as another user";
    tree.folder("Data/locked");
    ::chmod(tree.path("Data/locked").c_str(), 0);
    const ProcessResult r = runReport({tree.path("Data")}, {}, dropRoot);
    // The locked folder does not end the walk: the report is complete, and the folder still counts
    // as one of the two.
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_TRUE(r.out.ends_with(kFooter)) << "the report is complete";
    EXPECT_EQ(r.err, "treeweigh-report: cannot read ./locked/: Permission denied\n"
                     "Folders: 2, Files: 2, Total MB: 150.002\n");
}

TEST_F(TreeWeighReport, AfterAHundredUnreadableEntriesOnlyTheirCountIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the tool as another user";
    tree.folder("many");
    // 1,234 entries are 100 that are named and 1,134 that are only counted, enough to show the
    // thousands separator in the message too.
    for (int i = 0; i < 1234; ++i) {
        const std::string name = "many/locked-" + std::to_string(i);
        tree.folder(name);
        ::chmod(tree.path(name).c_str(), 0);
    }
    const ProcessResult r = runReport({"--all-levels", tree.path("many")}, {}, dropRoot);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    std::vector<std::string> lines;
    // Cuts stderr at its line feeds. Text after the last one would be dropped, but the labels end
    // with a line feed of their own.
    for (std::size_t start = 0, end; (end = r.err.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(r.err.substr(start, end - start));
    // 100 named folders, the line with the count of the others, and the labels.
    ASSERT_EQ(lines.size(), 102u) << r.err;
    for (std::size_t i = 0; i < 100; ++i) {
        // The number in the name is left open, because a folder's entries come in no fixed order.
        EXPECT_TRUE(lines[i].starts_with("treeweigh-report: cannot read ./locked-")) << lines[i];
        EXPECT_TRUE(lines[i].ends_with("/: Permission denied")) << lines[i];
    }
    EXPECT_EQ(lines[100], "treeweigh-report: 1,134 more entries could not be read");
    EXPECT_EQ(lines[101], "Folders: 1,234, Files: 0, Total MB: 0.000") << "the labels stay last";
}


// --map: three files of known sizes, listed (Files Over, threshold 0), make
// three tiles at known places on a 400 × 200 map: the film 600 kB on the
// left (240 × 200), the picture 300 kB top right (160 × 150), the text
// 100 kB below it (160 × 50).
class TreeWeighReportMap : public ::testing::Test {
protected:
    TempTree tree;
    void SetUp() override
    {
        tree.folder("Media");
        // The places follow from the shares of 1,000,000 bytes. The film has 60 percent, so 240 of
        // the 400 columns. The other two share the remaining 160 columns at 3 to 1, which makes
        // 150 and 50 of the 200 rows. Changing a size moves the points that the test below looks
        // at.
        tree.file("Media/film.mkv", 600000);
        tree.file("Media/photo.png", 300000);
        tree.file("Media/notes.txt", 100000);
    }
    // The command line for a run over Media, with extra put between the fixed options and the
    // folder.
    std::vector<std::string> listing(std::vector<std::string> extra) const
    {
        std::vector<std::string> arguments{"--mode", "files-over", "--size", "0", "--format", "csv"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(tree.path("Media"));
        return arguments;
    }
};

// The bytes of a file as they are. A file that cannot be opened gives an empty string, not an
// error.
std::string fileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(TreeWeighReportMap, DrawsTheTilesOfTheRunAtTheirPlaces)
{
    const ProcessResult plain = runReport(listing({}));
    const std::string picture = tree.path("map.png");
    const ProcessResult r = runReport(listing({"--map", picture, "--map-size", "400x200"}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, plain.out) << "the report is the same, byte for byte";
    EXPECT_EQ(r.err, "Folders: 0, Files: 3, Total MB: 1.000\n");

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(picture), "PNG"));
    ASSERT_EQ(image.size(), QSize(400, 200));
    // Away from the middles, where the names are written: each tile in its
    // kind's colour (shaded, so compared by the order of its channels).
    const struct {
        QPoint at;
        const char* what;
        // Compares only the order of red, green and blue, which shading a colour darker or lighter
        // leaves as it was.
        std::function<bool(int, int, int)> colour;
    } points[] = {
        {{40, 30}, "film: reddish purple", [](int r, int g, int b) { return r > b && b > g; }},
        {{200, 180}, "film: reddish purple", [](int r, int g, int b) { return r > b && b > g; }},
        {{270, 20}, "picture: orange", [](int r, int g, int b) { return r > g && g > b; }},
        {{390, 140}, "picture: orange", [](int r, int g, int b) { return r > g && g > b; }},
        {{260, 190}, "text: sky blue", [](int r, int g, int b) { return b > g && g > r; }},
    };
    for (const auto& p : points) {
        const QRgb pixel = image.pixel(p.at);
        EXPECT_TRUE(p.colour(qRed(pixel), qGreen(pixel), qBlue(pixel)))
            << p.what << " at " << p.at.x() << "," << p.at.y() << ": " << std::hex << pixel;
    }
    // The lines between tiles.
    EXPECT_EQ(image.pixel(240, 100) & 0xffffffU, 0U);
    // The film's 240 columns end at x = 240 and the picture's 150 rows at y = 150, and there the
    // pixels must be black. The mask drops the alpha byte, which an opaque pixel has set.
    EXPECT_EQ(image.pixel(300, 150) & 0xffffffU, 0U);
}

TEST_F(TreeWeighReportMap, WrongMapOptionsAreUsageErrors)
{
    // The name ends in .png and so passes the check of the ending; what must be refused is that it
    // is a folder.
    tree.folder("folder.png");
    const std::string help = " (see treeweigh-report --help)";
    // The sizes are given without --map and must be refused all the same. 99999999999 does not fit
    // in 32 bits, so a number that wrapped around could slip into the range.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--map-size", "0x100"}, "bad map size '0x100' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "100x0"}, "bad map size '100x0' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "10001x100"}, "bad map size '10001x100' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "100x99999999999"}, "bad map size '100x99999999999' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "-5x10"}, "bad map size '-5x10' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "100x"}, "bad map size '100x' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "1x2x3"}, "bad map size '1x2x3' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map-size", "big"}, "bad map size 'big' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)" + help},
        {{"--map", tree.path("map.jpg")}, "the map is written as PNG: its file name must end in .png, got '" + tree.path("map.jpg") + "'" + help},
        {{"--map", tree.path("missing/map.png")}, "cannot write the map to " + tree.path("missing/map.png") + ": No such file or directory"},
        {{"--map", tree.path("folder.png")}, "cannot write the map to " + tree.path("folder.png") + ": it is a folder"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = runReport(listing(c.arguments));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "treeweigh-report: " + c.error + "\n");
    }
    // The sizes at the limits are taken.
    for (const char* size : {"1x1", "10000x3"}) {
        const ProcessResult r = runReport(listing({"--map", tree.path("edge.png"), "--map-size", size}));
        EXPECT_EQ(r.exitCode, 0) << size << ": " << r.err;
    }
}

TEST_F(TreeWeighReportMap, APictureThatCannotBeWrittenLeavesTheOldFileWhole)
{
    // The picture is larger than the files this child may write: the write fails after the walk.
    const std::string picture = tree.path("map.png");
    writeFile(picture, "the old picture");
    // A write past RLIMIT_FSIZE normally kills the process with SIGXFSZ. With the signal ignored,
    // which lasts through the exec, the write fails with an error that the tool can report.
    const auto smallFiles = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1,000 bytes for a file. The limit does not apply to pipes, so the report and the
        // messages get through.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const ProcessResult plain = runReport(listing({}));
    const ProcessResult r = runReport(listing({"--map", picture}), {}, smallFiles);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, plain.out) << "the report is complete";
    EXPECT_TRUE(r.err.starts_with("treeweigh-report: cannot write the map to " + picture + ": ")) << r.err;
    EXPECT_EQ(lastLine(r.err), "Folders: 0, Files: 3, Total MB: 1.000");
    EXPECT_EQ(fileContents(picture), "the old picture");
    // Nothing else is left beside it.
    int entries = 0;
    // The iterator shows names that begin with a dot as well, so a temporary file left behind
    // would be counted.
    for (const auto& entry : std::filesystem::directory_iterator(tree.root())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "Media and map.png only";
}

// The map is drawn by a module beside the program, loaded only by a run
// with --map: a copy of the tool without it walks as ever, and with --map
// says that the map cannot be drawn before it walks, writing nothing.
TEST_F(TreeWeighReportMap, AToolWithoutItsMapModuleRunsAndRefusesOnlyTheMap)
{
    tree.folder("bin");
    const std::string copy = tree.path("bin/treeweigh-report");
    // copy_file takes the permissions along, so the copy can be run. Only the program goes into
    // bin, and the module it would look for beside itself is not there.
    std::filesystem::copy_file(TREEWEIGH_REPORT, copy);
    const ProcessResult plain = runReport(listing({}));
    const ProcessResult withoutMap = runReport(listing({}), {}, {}, copy);
    EXPECT_EQ(withoutMap.exitCode, 0) << withoutMap.err;
    EXPECT_EQ(withoutMap.out, plain.out);

    const std::string picture = tree.path("map.png");
    const ProcessResult r = runReport(listing({"--map", picture}), {}, {}, copy);
    // Exit code 1, not the 2 of a wrong option: the command line is in order, and what it asks for
    // cannot be done by this copy.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "") << "no walk";
    EXPECT_TRUE(r.err.starts_with("treeweigh-report: the map cannot be drawn: ")) << r.err;
    EXPECT_NE(r.err.find("treeweigh-map-picture.so"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(picture));
}

} // namespace
