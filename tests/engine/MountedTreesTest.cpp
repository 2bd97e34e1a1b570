// Trees with mounts inside them: a bind mount of a folder inside itself is a
// folder like any other, not entered; under one file system a file mounted
// from another is not there at all. The reports say so in every mode, read
// directly or ahead.

#include "ChildProcess.h"
#include "EngineTestHelpers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace {

struct Mode {
    const char* name;
    bool filesOver, foldersOver, mainOnly;
};

const Mode kModes[] = {{"AllLevels", false, false, false},
                       {"TopLevelOnly", false, false, true},
                       {"FilesOver", true, false, false},
                       {"FoldersOver", false, true, false}};

struct Options {
    const char* name;
    WalkOptions walk;
};

const Options kOptions[] = {{"plain", {}}, {"-x", {true, false, {}}}, {"--disk-usage", {false, true, {}}}};

// Every mode under every walk option, directly and ahead: the report and the
// labels of each run, one after another.
std::string reportsOf(const std::string& folder)
{
    std::string all;
    for (const Options& options : kOptions) {
        for (const Mode& mode : kModes) {
            for (const bool lookAhead : {false, true}) {
                ScanFixture fx;
                fx.scan->setLookAhead(lookAhead);
                fx.scan->setWalkOptions(options.walk);
                fx.view.directory = QString::fromStdString(folder);
                fx.view.filesOver = mode.filesOver;
                fx.view.foldersOver = mode.foldersOver;
                fx.view.mainOnly = mode.mainOnly;
                fx.view.sizeText = QStringLiteral("0");
                fx.run();
                all += std::string(options.name) + " " + mode.name + (lookAhead ? " ahead" : " direct") + ": "
                    + utf8(fx.view.numDirs) + " folders, " + utf8(fx.view.numFiles) + " files, "
                    + utf8(fx.view.totSize) + " MB\n" + utf8(fx.view.document.text());
            }
        }
    }
    return all;
}

// A file of `size` bytes that takes its space on disk.
void writtenFile(const std::string& path, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes(size, 'x');
    [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
}

TEST(MountedTrees, AFolderBoundInsideItselfIsCountedOnceAsAFolderNotEntered)
{
    // The report of the tree with the loop is the report of the same tree
    // with an empty folder where the loop is.
    TempTree tree;
    tree.folder("t");
    const ChildResult r = runInOwnMounts(tree.path("t"), [&tree] {
        tree.folder("t/a");
        tree.folder("t/a/sub");
        tree.folder("t/a/loop");
        writtenFile(tree.path("t/a/f"), 300000);
        writtenFile(tree.path("t/a/sub/g"), 120000);
        writtenFile(tree.path("t/top"), 5000);
        const std::string withEmptyFolder = reportsOf(tree.path("t"));
        if (::mount(tree.path("t").c_str(), tree.path("t/a/loop").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip");
        const std::string withLoop = reportsOf(tree.path("t"));
        return withLoop == withEmptyFolder ? std::string("same") : withEmptyFolder + "\n---- with the loop:\n" + withLoop;
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    if (r.output == "skip")
        GTEST_SKIP() << "mounting needs root and a mount namespace";
    EXPECT_EQ(r.output, "same");
}

TEST(MountedTrees, OnOneFileSystemAFileMountedFromAnotherIsNeitherFileNorSize)
{
    // Under -x the tree with a file of another file system mounted over one
    // of its files reports as the tree without that file.
    TempTree tree;
    tree.folder("t");
    tree.folder("other");
    const ChildResult r = runInOwnMounts(tree.path("t"), [&tree] {
        if (::mount("tmpfs", tree.path("other").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip");
        writtenFile(tree.path("other/big"), 700000);
        tree.folder("t/a");
        writtenFile(tree.path("t/a/g"), 9000);
        const std::string withoutTheFile = reportsOf(tree.path("t"));
        writtenFile(tree.path("t/a/f"), 5000);
        if (::mount(tree.path("other/big").c_str(), tree.path("t/a/f").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip");
        const std::string mounted = reportsOf(tree.path("t"));
        // The runs under -x match; the others count the file.
        const auto section = [](const std::string& runs, const char* from, const char* to) {
            const auto at = runs.find(from);
            return runs.substr(at, runs.find(to) - at);
        };
        if (section(mounted, "plain ", "-x ") == section(withoutTheFile, "plain ", "-x "))
            return std::string("the mounted file is not counted even without -x");
        return section(mounted, "-x ", "--disk-usage ") == section(withoutTheFile, "-x ", "--disk-usage ")
            ? std::string("same under -x")
            : section(withoutTheFile, "-x ", "--disk-usage ") + "\n---- mounted:\n" + section(mounted, "-x ", "--disk-usage ");
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    if (r.output == "skip")
        GTEST_SKIP() << "mounting needs root and a mount namespace";
    EXPECT_EQ(r.output, "same under -x");
}

} // namespace
