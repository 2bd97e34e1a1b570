// Both folder sources hand the walk the same entries in the same order.

#include "ChildProcess.h"
#include "DirectFolderSource.h"
#include "LookAheadFolderSource.h"
#include "TempTree.h"
#include "WalkRules.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Every entry below the start folder, depth first as the walk meets them:
// "path size" for files, "path/" for folders.
void walk(OpenFolder& folder, const std::string& path, std::vector<std::string>& seen)
{
    FolderEntry entry;
    while (folder.next(entry)) {
        if (entry.isDotOrDotDot())
            continue;
        const std::string entryPath = path + std::string(entry.name);
        if (!entry.isFolder) {
            seen.push_back(entryPath + " " + std::to_string(entry.size));
            continue;
        }
        seen.push_back(entryPath + "/");
        const std::unique_ptr<OpenFolder> sub = folder.openSubfolder();
        walk(*sub, entryPath + "/", seen);
    }
    EXPECT_EQ(folder.resourceError(), 0);
}

std::vector<std::string> walkWith(FolderSource& source, const std::string& start)
{
    std::vector<std::string> seen;
    const std::unique_ptr<OpenFolder> folder = source.openStart(start.c_str());
    walk(*folder, "", seen);
    return seen;
}

} // namespace

TEST(FolderSources, GiveTheSameEntriesInTheSameOrder)
{
    TempTree tree;
    tree.folder("t");
    ::close(tree.chain("t", 40, "deep"));
    tree.folder("t/wide");
    for (int i = 0; i < 700; ++i) {
        tree.file("t/wide/f" + std::to_string(i), i * 131);
        if (i % 3 == 0) {
            tree.folder("t/wide/d" + std::to_string(i));
            tree.file("t/wide/d" + std::to_string(i) + "/x", i);
        }
    }
    tree.symlink("t/link", "wide");
    tree.fifo("t/pipe");

    DirectFolderSource direct;
    LookAheadFolderSource lookAhead;
    const std::vector<std::string> directly = walkWith(direct, tree.path("t"));
    const std::vector<std::string> ahead = walkWith(lookAhead, tree.path("t"));
    EXPECT_EQ(ahead, directly);

    // What both saw is the tree: the link is an entry of its own size, not
    // followed; the deepest folder of the chain is there.
    EXPECT_EQ(directly.size(), 40u + 1 + 700 + 2 * 234 + 2);
    EXPECT_NE(std::find(directly.begin(), directly.end(), "link 4"), directly.end());
    EXPECT_NE(std::find(directly.begin(), directly.end(), "wide/f3 393"), directly.end());
    std::string deepest;
    for (int i = 0; i < 40; ++i)
        deepest += "deep/";
    EXPECT_NE(std::find(directly.begin(), directly.end(), deepest), directly.end());
}

namespace {

// Every entry below the start folder as the walk meets it taking files in
// runs of at most `perRun` files (as it does up to each progress point), or
// with none one by one: "run FILES THOUSANDS BYTES" for a run, "path BYTES
// LINKS links" for a file met on its own (the bytes it counts), "path/" for
// a folder.
void walkInRuns(OpenFolder& folder, const std::string& path, const RunLimits& lasting, std::uint64_t perRun,
                std::vector<std::string>& seen)
{
    FolderEntry entry;
    for (;;) {
        if (perRun > 0) {
            RunLimits limits = lasting;
            limits.files = perRun;
            FileRun run;
            folder.takeFiles(run, limits);
            if (run.files > 0) {
                seen.push_back("run " + std::to_string(run.files) + " " + std::to_string(run.thousands) + " "
                               + std::to_string(run.bytes));
                continue;
            }
        }
        if (!folder.next(entry))
            break;
        if (entry.isDotOrDotDot())
            continue;
        const std::string entryPath = path + std::string(entry.name);
        if (!entry.isFolder) {
            seen.push_back(entryPath + " " + std::to_string(lasting.diskUsage ? entry.diskSize : entry.size) + " "
                           + std::to_string(entry.linkCount) + " links");
            continue;
        }
        seen.push_back(entryPath + "/");
        const std::unique_ptr<OpenFolder> sub = folder.openSubfolder();
        walkInRuns(*sub, entryPath + "/", lasting, perRun, seen);
    }
}

std::vector<std::string> walkInRuns(FolderSource& source, const std::string& start, const RunLimits& lasting,
                                    std::uint64_t perRun)
{
    std::vector<std::string> seen;
    const std::unique_ptr<OpenFolder> folder = source.openStart(start.c_str());
    walkInRuns(*folder, "", lasting, perRun, seen);
    return seen;
}

} // namespace

// Read ahead for runs, a folder's files are kept as their sums: runs of any
// length give what the same files read ahead whole give, and files met on
// their own what the listing gives, under every kind of limit (a count of
// files, a file list's threshold, sizes on disk with hard links).
TEST(FolderSources, FilesReadAheadForRunsGiveWhatTheListingGives)
{
    TempTree tree;
    tree.folder("t");
    tree.folder("t/wide");
    for (int i = 0; i < 700; ++i) {
        tree.file("t/wide/f" + std::to_string(i), i % 50 == 0 ? 7000 + i : i * 13);
        if (i % 90 == 0)
            tree.folder("t/wide/d" + std::to_string(i));
    }
    tree.file("t/wide/sparse", 0);
    ASSERT_EQ(::truncate(tree.path("t/wide/sparse").c_str(), 1000000000), 0);
    ASSERT_EQ(::link(tree.path("t/wide/f7").c_str(), tree.path("t/linked").c_str()), 0);
    tree.symlink("t/wide/link", "..");
    tree.fifo("t/wide/pipe");

    RunLimits sizes;
    RunLimits fileList;
    fileList.mostThousands = 5;
    RunLimits onDisk;
    onDisk.diskUsage = true;
    const struct {
        const char* name;
        RunLimits lasting;
    } cases[] = {{"sizes", sizes}, {"a file list over 5,000 bytes", fileList}, {"sizes on disk", onDisk}};
    for (const auto& c : cases) {
        for (const std::uint64_t perRun : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{1000}}) {
            LookAheadFolderSource whole;
            LookAheadTuning tuning;
            tuning.runs = c.lasting;
            LookAheadFolderSource forRuns(nullptr, tuning);
            const std::vector<std::string> expected = walkInRuns(whole, tree.path("t"), c.lasting, perRun);
            EXPECT_EQ(walkInRuns(forRuns, tree.path("t"), c.lasting, perRun), expected)
                << c.name << ", runs of " << perRun;
            EXPECT_GT(expected.size(), 10u);
            if (perRun == 0) {
                DirectFolderSource direct;
                EXPECT_EQ(walkInRuns(direct, tree.path("t"), c.lasting, perRun), expected) << c.name;
            }
        }
    }
}

TEST(FolderSources, AStartFolderThatCannotBeOpenedListsNothing)
{
    TempTree tree;
    DirectFolderSource direct;
    LookAheadFolderSource lookAhead;
    for (FolderSource* source : {static_cast<FolderSource*>(&direct), static_cast<FolderSource*>(&lookAhead)}) {
        const std::unique_ptr<OpenFolder> folder = source->openStart(tree.path("missing").c_str());
        FolderEntry entry;
        EXPECT_FALSE(folder->next(entry));
        EXPECT_EQ(folder->resourceError(), 0);
    }
}

namespace {

bool bindMount(const TempTree& tree, const std::string& from, const std::string& to, unsigned long flags = 0)
{
    return ::mount(tree.path(from).c_str(), tree.path(to).c_str(), nullptr, MS_BIND | flags, nullptr) == 0;
}

// What every source gives (reading directly, one helper ahead, sixteen at
// once), under each of `rules`, sorted: one line per source.
std::string walkedByEverySource(const TempTree& tree, std::initializer_list<const WalkRules*> rules)
{
    std::string seen;
    for (const WalkRules* rule : rules) {
        LookAheadTuning many;
        many.initialHelpers = 16;
        many.maxHelpers = 16;
        DirectFolderSource direct(rule);
        LookAheadFolderSource lookAhead(rule);
        LookAheadFolderSource manyHelpers(rule, many);
        for (FolderSource* source : {static_cast<FolderSource*>(&direct), static_cast<FolderSource*>(&lookAhead),
                                     static_cast<FolderSource*>(&manyHelpers)}) {
            std::vector<std::string> entries = walkWith(*source, tree.path("t"));
            std::sort(entries.begin(), entries.end());
            for (const std::string& entry : entries)
                seen += entry + ";";
            seen += "\n";
        }
    }
    return seen;
}

std::string times(int count, const std::string& line)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += line;
    return all;
}

} // namespace

TEST(FolderSources, AKernelFileSystemMountedInsideTheTreeIsListedButNotEntered)
{
    // Mounted in a mount namespace of a child's own (root only): a proc and
    // a sysfs deep in the tree are folders the walk does not enter; a tmpfs,
    // a file system of files, is entered, unless the walk stays on the start
    // folder's file system. Every source gives the same: reading directly,
    // one helper ahead, sixteen at once.
    TempTree tree;
    tree.folder("t");
    tree.folder("t/a");
    tree.folder("t/a/proc");
    tree.folder("t/a/sys");
    tree.folder("t/a/ram");
    tree.file("t/a/f", 7);
    const ChildResult r = runInOwnMounts({}, [&tree] {
        if (::mount("proc", tree.path("t/a/proc").c_str(), "proc", 0, nullptr) != 0
            || ::mount("sysfs", tree.path("t/a/sys").c_str(), "sysfs", 0, nullptr) != 0
            || ::mount("tmpfs", tree.path("t/a/ram").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip");
        tree.file("t/a/ram/inside", 11);
        tree.folder("t/a/ram/sub");
        tree.file("t/a/ram/sub/deeper", 13);
        const WalkRules oneFileSystem{true, {}};
        return walkedByEverySource(tree, {nullptr, &oneFileSystem});
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    if (r.output == "skip")
        GTEST_SKIP() << "mounting needs root and a mount namespace";
    const std::string entered = "a/;a/f 7;a/proc/;a/ram/;a/ram/inside 11;a/ram/sub/;a/ram/sub/deeper 13;a/sys/;\n";
    const std::string notEntered = "a/;a/f 7;a/proc/;a/ram/;a/sys/;\n";
    EXPECT_EQ(r.output, entered + entered + entered + notEntered + notEntered + notEntered);
}

TEST(FolderSources, AFolderMountedInsideItselfIsListedButNotEntered)
{
    // Bind mounts that make loops: the start folder inside itself (a/loop),
    // a folder two levels inside itself (a/b/back), and a folder mounted
    // elsewhere with the mounts below it (c/other, which is a/b) that holds a
    // loop back to itself one folder further down (c/other/back/b is a/b
    // again, though no mount is crossed to get there). Each such folder is the same folder as one the
    // walk is inside: it is listed, and not entered. Everything else is
    // entered, also the second way into a/ through c/other/back.
    TempTree tree;
    tree.folder("t");
    const ChildResult r = runInOwnMounts(tree.path("t"), [&tree] {
        for (const char* folder : {"t/a", "t/a/loop", "t/a/b", "t/a/b/back", "t/c", "t/c/other"})
            tree.folder(folder);
        tree.file("t/a/f", 7);
        if (!bindMount(tree, "t", "t/a/loop") || !bindMount(tree, "t/a", "t/a/b/back")
            || !bindMount(tree, "t/a/b", "t/c/other", MS_REC))
            return std::string("skip");
        const WalkRules oneFileSystem{true, {}};
        return walkedByEverySource(tree, {nullptr, &oneFileSystem});
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    if (r.output == "skip")
        GTEST_SKIP() << "mounting needs root and a mount namespace";
    const std::string expected = "a/;a/b/;a/b/back/;a/f 7;a/loop/;c/;c/other/;c/other/back/;c/other/back/b/;"
                                 "c/other/back/f 7;c/other/back/loop/;\n";
    EXPECT_EQ(r.output, times(6, expected));
}

TEST(FolderSources, OnOneFileSystemAFileMountedFromAnotherIsLeftOut)
{
    // A file of another file system bind-mounted over a file of the tree:
    // walked, it is an entry of its own size; kept to one file system, it
    // is not there at all.
    TempTree tree;
    tree.folder("t");
    tree.folder("other");
    const ChildResult r = runInOwnMounts(tree.path("t"), [&tree] {
        if (::mount("tmpfs", tree.path("other").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip");
        tree.file("other/big", 3000);
        tree.folder("t/a");
        tree.file("t/a/f", 5);
        tree.file("t/a/g", 9);
        if (!bindMount(tree, "other/big", "t/a/f"))
            return std::string("skip");
        const WalkRules oneFileSystem{true, {}};
        return walkedByEverySource(tree, {nullptr}) + "-x\n" + walkedByEverySource(tree, {&oneFileSystem});
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    if (r.output == "skip")
        GTEST_SKIP() << "mounting needs root and a mount namespace";
    EXPECT_EQ(r.output, times(3, "a/;a/f 3000;a/g 9;\n") + "-x\n" + times(3, "a/;a/g 9;\n"));
}
