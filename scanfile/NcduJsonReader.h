#pragma once

#include "ScanEntryInfo.h"
#include "ScanFileInput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Reads a scan in ncdu's JSON export format ([1,0] to [1,2], as ncdu 1.9
// and later, gdu and this tool write it) as a stream: one item at a time,
// in the file's order, so that memory stays flat however large the scan.
// Every fault (the file cut short, no JSON, another version, a folder
// nested deeper than `maxDepth`, sizes out of range, a name too long, with
// a '/' or a NUL) throws ScanFileError naming the file and the byte of the
// unpacked text where it was found.
class NcduJsonReader {
public:
    struct Metadata {
        std::string program;
        std::string host;
        std::int64_t timestamp = 0;
    };
    enum class Item { File, Folder, End };

    // Opens the scan and reads up to its root folder's info object.
    NcduJsonReader(const std::string& path, std::size_t maxDepth);

    const std::string& fileName() const { return m_input.name(); }
    const Metadata& metadata() const { return m_metadata; }
    const ScanEntryInfo& root() const { return m_root; }

    // The next item of the folder being read, its info object in `info`: a
    // file (any entry that is no array), a subfolder (now the folder being
    // read), or End at the folder's closing bracket (its parent is read again).
    Item next(ScanEntryInfo& info);
    // Reads past the rest of the folder being read, and its closing bracket.
    void skipFolder();
    // Once the root folder has ended: the closing bracket of the scan, and
    // nothing after it but blanks.
    void finish();

    // Folders open: 1 inside the root folder.
    std::size_t depth() const { return m_depth; }

    // Throws ScanFileError: `what` is wrong at the place read last.
    [[noreturn]] void fail(const std::string& what) const;

private:
    int peek();
    int take();
    void skipBlanks();
    void expect(char c);
    void readInfo(ScanEntryInfo& info, std::size_t nameLimit);
    void readString(std::string* out, std::size_t limit);
    std::uint64_t readWhole(std::uint64_t max);
    bool readBool();
    void skipValue();
    void readMetadata();
    void appendUtf8(std::string& out, std::uint32_t code);

    ScanFileInput m_input;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_offset = 0; // of m_buffer[0] in the unpacked text
    std::size_t m_maxDepth;
    std::size_t m_depth = 0;
    Metadata m_metadata;
    ScanEntryInfo m_root;
    ScanEntryInfo m_skipped;
};
