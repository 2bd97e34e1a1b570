// What a folder read in advance holds, and what it leaves to its listing.

#include "FolderSnapshot.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The names a snapshot holds, then those its listing still gives.
std::vector<std::string> namesOf(FolderSnapshot& snapshot)
{
    std::vector<std::string> names;
    for (const FolderSnapshot::Item& item : snapshot.items)
        names.emplace_back(snapshot.names.data() + item.nameOffset, item.nameLength);
    for (const FolderSnapshot::RunFile& file : snapshot.runFiles)
        names.emplace_back(snapshot.names.data() + file.nameOffset, file.nameLength);
    FolderEntry entry;
    while (!snapshot.complete && snapshot.listing.next(entry))
        names.emplace_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Read for runs or whole, a snapshot holds as many entries as its budget
// allows, files that join runs counted among them, and the listing gives
// the rest: every entry once.
TEST(FolderSnapshots, HoldTheirBudgetAndLeaveTheRestToTheListing)
{
    TempTree tree;
    tree.folder("t");
    std::vector<std::string> expected = {".", ".."};
    for (int i = 0; i < 300; ++i) {
        tree.file("t/f" + std::to_string(i), i * 7);
        expected.push_back("f" + std::to_string(i));
    }
    for (int i = 0; i < 3; ++i) {
        tree.folder("t/d" + std::to_string(i));
        expected.push_back("d" + std::to_string(i));
    }
    ASSERT_EQ(::link(tree.path("t/f5").c_str(), tree.path("t/linked").c_str()), 0);
    expected.push_back("linked");
    std::sort(expected.begin(), expected.end());
    const std::string start = tree.path("t");

    const RunLimits sizes;
    for (const bool forRuns : {false, true}) {
        for (const std::size_t budget : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{300}, std::size_t{1000}}) {
            FolderSnapshot snapshot(FolderLocation{AT_FDCWD, start.c_str(), true});
            snapshot.read(budget, nullptr, forRuns ? &sizes : nullptr);
            const std::string label = (forRuns ? "for runs, budget " : "whole, budget ") + std::to_string(budget);
            EXPECT_EQ(snapshot.entries(), std::min(budget, expected.size())) << label;
            EXPECT_EQ(snapshot.complete, budget > expected.size()) << label;
            if (forRuns) {
                // Files of two links stay entries of their own.
                EXPECT_TRUE(std::none_of(snapshot.runFiles.begin(), snapshot.runFiles.end(),
                                         [&snapshot](const FolderSnapshot::RunFile& file) {
                                             const std::string name(snapshot.names.data() + file.nameOffset);
                                             return name == "f5" || name == "linked";
                                         }))
                    << label;
            }
            EXPECT_EQ(namesOf(snapshot), expected) << label;
        }
    }
}

// A folder read whole that has no subfolders needs its descriptor no more;
// one with a subfolder, or read in part, keeps it.
TEST(FolderSnapshots, GiveBackTheDescriptorOfAFolderReadWholeWithoutSubfolders)
{
    TempTree tree;
    tree.folder("leaf");
    tree.file("leaf/f", 10);
    tree.folder("parent");
    tree.folder("parent/sub");
    const RunLimits sizes;
    const struct {
        const char* folder;
        std::size_t budget;
        bool keepsDescriptor;
    } cases[] = {{"leaf", 100, false}, {"leaf", 2, true}, {"parent", 100, true}};
    for (const auto& c : cases) {
        for (const RunLimits* runs : {static_cast<const RunLimits*>(nullptr), &sizes}) {
            const std::string path = tree.path(c.folder);
            FolderSnapshot snapshot(FolderLocation{AT_FDCWD, path.c_str(), true});
            snapshot.read(c.budget, nullptr, runs);
            EXPECT_EQ(snapshot.listing.fd() >= 0, c.keepsDescriptor)
                << c.folder << ", budget " << c.budget << (runs ? ", for runs" : "");
        }
    }
}
