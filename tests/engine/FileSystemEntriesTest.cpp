// What the walk makes of the entries a Linux file system can hold.

#include "ChildProcess.h"
#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

class FileSystemEntries : public ::testing::Test {
protected:
    TempTree tree;
    ScanFixture fx;

    void SetUp() override
    {
        tree.folder("start");
        fx.view.directory = QString::fromStdString(tree.path("start"));
        fx.view.mainOnly = false;
    }
    std::string rows() const { return rowsOf(fx.view.document.text()); }
};

TEST_F(FileSystemEntries, HostileFileNamesAreShownEscapedAndTrimmed)
{
    const struct {
        std::string name;
        std::string shown; // after "./", as the file row's path text
    } cases[] = {
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"\"quoted\" 'single'", "\"quoted\" 'single'"},
        {"  lead", "  lead"},     // the leading blanks follow "./", inside the path
        {"trail  ", "trail"},     // trailing blanks are trimmed
        {"ctrl\x01", "ctrl"},     // as is a trailing control character
        {"bad\xff\xfe", "bad\xef\xbf\xbd\xef\xbf\xbd"}, // invalid UTF-8 shown as U+FFFD
        {"\xf0\x9d\x84\x9emusic", "\xf0\x9d\x84\x9emusic"}, // non-BMP: two UTF-16 units
    };
    for (const auto& c : cases)
        tree.file("start/" + c.name, 2000);
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("0");
    fx.run();

    const std::string report = rows();
    for (const auto& c : cases)
        EXPECT_NE(report.find(expectedFileRow("       0.002", "./" + c.shown)), std::string::npos)
            << "name " << c.name << " in\n" << report;
    EXPECT_EQ(utf8(fx.view.numFiles), "7");
    // pad50 counts UTF-16 units: the non-BMP row has 50 - 9 blanks, not 50 - 8.
    EXPECT_NE(report.find("./\xf0\x9d\x84\x9emusic" + std::string(41, ' ') + "</td>"), std::string::npos);
}

TEST_F(FileSystemEntries, FoldersWithHostileNamesAreWalkedByTheirBytes)
{
    tree.folder("start/a&b");
    tree.folder("start/x\xff");
    tree.file("start/x\xff/inside", 3000);
    fx.run();

    const std::string report = rows();
    EXPECT_NE(report.find("./a&amp;b/ "), std::string::npos) << report;
    EXPECT_NE(report.find(">       0.003</td><td class=\"Lvl\">2</td><td class=\"Lvl\">1</td>"
                          "<td class=\"Lvl\">0</td><td> ./x\xef\xbf\xbd/"),
              std::string::npos)
        << report;
    EXPECT_EQ(utf8(fx.view.numFiles), "1");
    EXPECT_EQ(utf8(fx.view.totSize), "0.003");
}

TEST_F(FileSystemEntries, AStartFolderNamedByBytesThatAreNotUtf8IsWalked)
{
    tree.folder("start/bad\xff\xfe");
    tree.file("start/bad\xff\xfe/inside", 5000);
    fx.view.directory = QString::fromStdString(tree.path("start/bad\xef\xbf\xbd\xef\xbf\xbd"));
    fx.view.directoryBytes = QByteArray::fromStdString(tree.path("start/bad\xff\xfe"));
    fx.run();
    EXPECT_EQ(rows(), expectedFolderRow(true, "       0.005", "1", "1", "0", "./"));
    EXPECT_EQ(utf8(fx.view.curDir), tree.path("start/bad\xef\xbf\xbd\xef\xbf\xbd/..."));
}

TEST_F(FileSystemEntries, TheMainRowEscapesTheStartFolderButKeepsItsBold)
{
    tree.folder("start/R&D <x>");
    fx.view.directory = QString::fromStdString(tree.path("start/R&D <x>"));
    fx.view.mainOnly = true;
    fx.run();
    EXPECT_EQ(rows(), expectedFolderRow(true, "       0.000", "Main", "0", "0",
                                        "<b>" + tree.path("start/R&amp;D &lt;x&gt;") + "</b>"));
}

TEST_F(FileSystemEntries, SymlinksFifosAreFilesOfTheirOwnSizeAndNeverFollowed)
{
    tree.folder("start/sub");
    tree.file("start/sub/big", 5000000);
    tree.symlink("start/loop", ".");                 // a loop back to the start folder
    tree.symlink("start/tosub", "sub");              // a symlink to a folder
    tree.symlink("start/dangling", "nowhere/at/all"); // 14 bytes of target
    tree.fifo("start/pipe");
    fx.run();

    EXPECT_EQ(utf8(fx.view.numDirs), "1");
    EXPECT_EQ(utf8(fx.view.numFiles), "5");
    EXPECT_EQ(utf8(fx.view.totSize), "5.000"); // the links' sizes are below 1000 bytes
    EXPECT_EQ(fx.view.curDirHistory.size(), 3); // start, sub, the end text
}

TEST_F(FileSystemEntries, ALongSymlinkCountsItsTargetLength)
{
    tree.symlink("start/long", std::string(2500, 'x'));
    fx.run();
    EXPECT_EQ(utf8(fx.view.totSize), "0.002");
}

TEST_F(FileSystemEntries, PathsLongerThanPathMaxAreWalked)
{
    const std::string name(200, 'n');
    const int deepest = tree.chain("start", 25, name); // about 5,000 bytes of path
    const int file = ::openat(deepest, "deep.bin", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_EQ(::ftruncate(file, 7000), 0);
    ::close(file);
    ::close(deepest);
    fx.run();

    EXPECT_EQ(utf8(fx.view.numDirs), "25");
    EXPECT_EQ(utf8(fx.view.numFiles), "1");
    EXPECT_EQ(utf8(fx.view.totSize), "0.007");
    std::string deepPath = "./";
    for (int i = 0; i < 25; ++i)
        deepPath += name + "/";
    EXPECT_NE(rows().find(expectedFolderRow(true, "       0.007", "26", "1", "0", deepPath)), std::string::npos);
}

TEST_F(FileSystemEntries, AFolderThatVanishesBeforeItIsReadIsTalliedEmpty)
{
    tree.folder("start/gone");
    tree.file("start/gone/f", 9000);
    // Read straight from the file system: a folder read ahead is counted as it was
    // (the look-ahead's own test covers that).
    fx.scan->setLookAhead(false);
    fx.view.onEvents = [this](RecordingView& view) {
        if (view.curDir == QLatin1String("./gone/")) {
            ::unlink(tree.path("start/gone/f").c_str());
            ::rmdir(tree.path("start/gone").c_str());
        }
    };
    fx.run();
    EXPECT_EQ(rows(), expectedFolderRow(true, "       0.000", "2", "0", "0", "./gone/")
                          + expectedFolderRow(false, "       0.000", "1", "0", "1", "./"));
}

TEST_F(FileSystemEntries, AFolderSwappedForASymlinkIsNotFollowed)
{
    tree.folder("start/swap");
    tree.folder("elsewhere");
    tree.file("elsewhere/secret", 8000);
    fx.scan->setLookAhead(false);
    fx.view.onEvents = [this](RecordingView& view) {
        if (view.curDir == QLatin1String("./swap/")) {
            ::rmdir(tree.path("start/swap").c_str());
            ::symlink(tree.path("elsewhere").c_str(), tree.path("start/swap").c_str());
        }
    };
    fx.run();
    EXPECT_EQ(utf8(fx.view.numFiles), "0");
    EXPECT_EQ(utf8(fx.view.totSize), "0.000");
}

// As root every folder is readable, so the walk runs in a child process that
// has given up root first.
TEST_F(FileSystemEntries, AnUnreadableFolderIsTalliedEmptyWithoutAMessage)
{
    tree.folder("start/locked");
    tree.file("start/locked/f", 9000);
    tree.file("start/open", 4000);
    ::chmod(tree.path("start/locked").c_str(), 0);

    const ChildResult child = runInChildWithoutRoot([&] {
        fx.run();
        return rows() + "|" + utf8(fx.view.numFiles);
    });
    ASSERT_TRUE(child.exitedNormally);
    const std::string& result = child.output;

    EXPECT_EQ(result, expectedFolderRow(true, "       0.000", "2", "0", "0", "./locked/")
                          + expectedFolderRow(false, "       0.004", "1", "1", "1", "./") + "|1");
}

TEST_F(FileSystemEntries, KernelPseudoFileSystemsAreNotEntered)
{
    // One engine runs both: each run writes one row, and the stripe carries
    // on from the run before.
    const struct {
        const char* pseudo;
        bool striped;
    } runs[] = {{"/proc", true}, {"/sys", false}};
    for (const auto& run : runs) {
        fx.view.directory = QString::fromLatin1(run.pseudo);
        fx.run();
        EXPECT_EQ(rows(), expectedFolderRow(run.striped, "       0.000", "1", "0", "0", "./")) << run.pseudo;
        EXPECT_EQ(utf8(fx.view.numDirs), "0") << run.pseudo;
        EXPECT_EQ(utf8(fx.view.numFiles), "0") << run.pseudo;
    }
}

TEST_F(FileSystemEntries, TheRootItselfIsCountedButNotDescendedIntoWithoutCascading)
{
    fx.view.directory = QStringLiteral("/");
    fx.view.subDirs = false;
    fx.run();
    EXPECT_EQ(fx.scan->state().nBaseLen, 1);
    EXPECT_EQ(utf8(fx.view.curDir), "/...");
    EXPECT_NE(utf8(fx.view.numDirs), "0"); // /proc, /sys, /tmp, ... are counted
    EXPECT_EQ(fx.view.curDirHistory.front(), QStringLiteral("./"));
}

} // namespace
