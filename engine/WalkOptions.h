#pragma once

#include <string>
#include <vector>

// What a run walks and how it sizes entries, beyond the report's own
// settings. All off by default: a run without them walks and counts as it
// always has.
struct WalkOptions {
    // Folders on another file system than the start folder are counted as
    // folders but not entered.
    bool oneFileSystem = false;
    // Entries are sized by the space they take on disk (allocated blocks),
    // and a file with several hard links is counted once per run.
    bool diskUsage = false;
    // Glob patterns (bytes); a matching entry is neither counted nor entered.
    std::vector<std::string> excludePatterns;
};
