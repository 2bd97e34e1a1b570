#pragma once

#include <string>
#include <string_view>

// Where a scan file's bytes go, in order: a file as it is, or compressed.
// A write that fails is kept, not thrown: the walk goes on and its report is
// completed, and the caller asks at the end whether the scan was written.
class ScanOutput {
public:
    virtual ~ScanOutput() = default;

    virtual void write(std::string_view bytes) = 0;
    // Writes what is buffered and closes the stream (a compressed one ends
    // its frame). A file is put in place only when `keep` says the scan is
    // whole: one that is not is removed, and a file of the name from before
    // stays as it was. Returns why the scan could not be written, or "".
    virtual std::string finish(bool keep) = 0;
};
