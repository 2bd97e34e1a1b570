// Files added to a run at once join it exactly when adding them one by one
// would take them all, and leave the same sums.

#include "FileRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Runs that start 3,000 short of this reach it exactly with files of 1,000 and 2,000 bytes; one
// byte more would wrap the sum round to 0 and has to be refused.
constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint64_t>::max();
// Its thousands alone are past what a run adds up.
constexpr std::int64_t kLargestFile = std::numeric_limits<std::int64_t>::max();

} // namespace

TEST(FileRunAddAll, JoinsExactlyWhenEveryFileOneByOneWould)
{
    RunLimits noLimits;
    RunLimits fiveFiles;
    fiveFiles.files = 5;
    RunLimits fileList;
    // The threshold is compared in whole thousands: 7,999 bytes count as 7 and join, 8,000 count
    // as 8 and do not.
    fileList.mostThousands = 7;
    const struct {
        const char* name;
        FileRun start;
        std::vector<std::int64_t> files;
        RunLimits limits;
    } cases[] = {
        {"small files", {}, {1, 999, 1000, 123456}, noLimits},
        {"no file", {}, {}, noLimits},
        {"up to the count", {3, 0, 0}, {10, 20}, fiveFiles},
        {"past the count", {4, 0, 0}, {10, 20}, fiveFiles},
        {"a run at its count", {5, 0, 0}, {10}, fiveFiles},
        {"at a file list's threshold", {}, {7999, 7000, 1}, fileList},
        {"over a file list's threshold", {}, {7999, 8000, 1}, fileList},
        {"thousands just below their bound", {1, FileRun::kMostThousands - 2001, 0}, {1000, 1999}, noLimits},
        {"thousands at their bound", {1, FileRun::kMostThousands - 2001, 0}, {1000, 2000}, noLimits},
        {"bytes up to the last", {1, 0, kMostBytes - 3000}, {1000, 2000}, noLimits},
        {"bytes past the last", {1, 0, kMostBytes - 3000}, {1000, 2001}, noLimits},
        {"the largest file", {}, {kLargestFile}, noLimits},
    };
    for (const auto& c : cases) {
        FileRun oneByOne = c.start;
        // all_of stops at the first file refused, so oneByOne may then hold part of the files. For
        // no files it is true, so addAll has to accept an empty sum.
        const bool allJoin = std::all_of(c.files.begin(), c.files.end(),
                                         [&](std::int64_t size) { return oneByOne.add(size, size, 1, c.limits); });
        std::uint64_t thousands = 0, bytes = 0, largest = 0;
        for (const std::int64_t size : c.files) {
            // Divided file by file, as dividing the sum can give more: the small files come to 0 +
            // 0 + 1 + 123 = 124, but their 125,456 bytes to 125.
            thousands += std::uint64_t(size) / 1000;
            bytes += std::uint64_t(size);
            // The sum cannot show whether a single file is over the threshold: 7,999, 7,000 and 1
            // add up to 14 thousands, yet the largest is 7 and all three join.
            largest = std::max(largest, std::uint64_t(size) / 1000);
        }
        FileRun atOnce = c.start;
        EXPECT_EQ(atOnce.addAll(FileRun{c.files.size(), thousands, bytes}, largest, c.limits), allJoin) << c.name;
        // Joining is all or nothing: after a refusal the run must equal its start, not the part
        // that fitted.
        const FileRun expected = allJoin ? oneByOne : c.start;
        EXPECT_EQ(atOnce.files, expected.files) << c.name;
        EXPECT_EQ(atOnce.thousands, expected.thousands) << c.name;
        EXPECT_EQ(atOnce.bytes, expected.bytes) << c.name;
    }
}
