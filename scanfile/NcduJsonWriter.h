#pragma once

#include "FolderEntry.h"
#include "ScanOutput.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Who made a scan, and where and when: the file's metadata object. ncdu and
// gdu read progname, progver and timestamp and ignore the rest.
struct ScanMetadata {
    std::string program;
    std::string version;
    std::int64_t timestamp = 0; // seconds since the epoch, when the walk began
    std::string host;
};

// Writes a scan in ncdu's JSON export format, version [1,2]: a folder is an
// array of its own info object and then its entries (files as objects,
// subfolders as arrays again), in the order the walk met them. Written as
// the walk goes, so that memory stays flat however large the tree.
//
// Names and the start folder's path keep their bytes: only `"`, `\` and
// control characters are escaped, anything else is written as it is (as
// ncdu does), so that a name that is no UTF-8 comes back the same. A
// folder's own size is 0, as the walk counts it; it carries `dev` where it
// lies on another device than its parent. An entry with several hard links
// carries `ino`, `hlnkc` and `nlink`, so that a reader counts it once by
// device and inode. An entry that could not be read carries `read_error`,
// and `errno` with why.
class NcduJsonWriter {
public:
    NcduJsonWriter(ScanOutput& output, const ScanMetadata& metadata);

    // The start folder: its path, the device it lies on and why it could not be read (0: it could).
    void beginStart(std::string_view path, std::uint64_t device, int readError);
    // A subfolder, whose entries follow until its endFolder().
    void beginFolder(std::string_view name, std::uint64_t device, int readError);
    void endFolder();
    // An entry that is not a folder.
    void file(std::string_view name, const EntryFacts& facts);
    // A folder the walk did not enter: it has no entries.
    void emptyFolder(std::string_view name, std::uint64_t device);

    // Closes the outermost array: the scan is whole. A scan that is never
    // finished (a run stopped or failed) stays without it, so that a reader
    // takes it for the truncated scan it is.
    void finish();
    // Hands the rest to the output and closes it; a file is put in place
    // only when the scan was finished. Returns why the scan could not be
    // written, or "".
    std::string close();

private:
    void openInfo(std::string_view name);
    void key(std::string_view name, std::uint64_t value);
    // read_error and errno where `error` is not 0.
    void errorKeys(int error);
    void flushIfFull();

    ScanOutput& m_output;
    std::string m_buffer;
    std::vector<std::uint64_t> m_devices; // of each open folder, the start folder first
    bool m_finished = false;
};
