#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

// Errors that end a scan run. They carry the exact message the user sees in
// the error box (or on the command line's stderr).
class ScanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checked integer arithmetic left its type's range.
class EIntOverflow : public ScanError {
public:
    EIntOverflow() : ScanError("Integer overflow") {}
};

// A value narrowed to a smaller integer type, or a table index, was out of range.
class ERangeError : public ScanError {
public:
    ERangeError() : ScanError("Range check error") {}
};

// The walk ran out of descriptors or memory: going on would leave folders
// out of the figures, so the run ends.
class EOutOfResources : public ScanError {
public:
    EOutOfResources(const std::string& folder, int error)
        : ScanError("Cannot read " + folder + ": " + std::strerror(error))
    {
    }
};

// An exclude pattern the walk cannot use, told as ExcludePatterns::refusalOf words it.
class EBadExcludePattern : public ScanError {
public:
    explicit EBadExcludePattern(const std::string& refusal) : ScanError(refusal) {}
};

// An allocation failed during the walk.
class EOutOfMemory : public ScanError {
public:
    EOutOfMemory() : ScanError("Out of memory") {}
};
