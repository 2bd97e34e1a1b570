#pragma once

#include "ScanOutput.h"

#include <memory>
#include <string>

// The scan file a run is saved to, opened before the walk begins: "-" is
// standard output; a name ending in ".gz" is written gzip-compressed, one
// ending in ".zst" Zstandard-compressed, any other as it is. A file is
// written beside its name and renamed over it once the scan is whole, so
// that a file of that name from before is replaced whole or not at all; a
// device or a pipe is written as it is.
struct ScanOutputFile {
    std::unique_ptr<ScanOutput> output; // null: see `error`
    std::string error;
    // The file written until the scan is whole, renamed over the name then
    // (empty: the name is written as it is).
    std::string temporary;

    static ScanOutputFile open(const std::string& path);
};
