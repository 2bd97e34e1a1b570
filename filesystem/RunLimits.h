#pragma once

#include <cstdint>
#include <limits>

// How far a run of files (FileRun) may go: a file the walk must meet on its
// own ends the run before it, and is listed singly.
struct RunLimits {
    // At most this many files: the walk shows its progress after a count
    // of files, and no run goes past that point.
    std::uint64_t files = std::numeric_limits<std::uint64_t>::max();
    // A file of more thousands of bytes than this ends the run: a file list
    // makes a row of it.
    std::uint64_t mostThousands = std::numeric_limits<std::uint64_t>::max();
    // Files are sized by the space they take on disk; a file with several
    // hard links ends the run, since it counts only where it is met first.
    bool diskUsage = false;
};
