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
    const ChildResult r = runInChild([&tree] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip");
        if (::mount("proc", tree.path("t/a/proc").c_str(), "proc", 0, nullptr) != 0
            || ::mount("sysfs", tree.path("t/a/sys").c_str(), "sysfs", 0, nullptr) != 0
            || ::mount("tmpfs", tree.path("t/a/ram").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip");
        tree.file("t/a/ram/inside", 11);
        tree.folder("t/a/ram/sub");
        tree.file("t/a/ram/sub/deeper", 13);
        std::string seen;
        const WalkRules oneFileSystem{true, {}};
        for (const WalkRules* rules : {static_cast<const WalkRules*>(nullptr), &oneFileSystem}) {
            LookAheadTuning many;
            many.initialHelpers = 16;
            many.maxHelpers = 16;
            DirectFolderSource direct(rules);
            LookAheadFolderSource lookAhead(rules);
            LookAheadFolderSource manyHelpers(rules, many);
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
    });
    ASSERT_TRUE(r.exitedNormally) << r.output;
    if (r.output == "skip")
        GTEST_SKIP() << "mounting needs root and a mount namespace";
    const std::string entered = "a/;a/f 7;a/proc/;a/ram/;a/ram/inside 11;a/ram/sub/;a/ram/sub/deeper 13;a/sys/;\n";
    const std::string notEntered = "a/;a/f 7;a/proc/;a/ram/;a/sys/;\n";
    EXPECT_EQ(r.output, entered + entered + entered + notEntered + notEntered + notEntered);
}
