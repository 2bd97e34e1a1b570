#pragma once

#include <stdexcept>
#include <string>

// A scan file that cannot be read, or that is not a scan this tool can take:
// the message names the file and, where it lies in the file, the place.
class ScanFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
