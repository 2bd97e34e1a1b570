#pragma once

#include "FolderFigures.h"
#include "TallyListener.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a saved scan held, kept to compare a run with: each folder's figures
// by its path from the start folder, and where the comparison needs its
// files (a file list compares files, the list of grown subtrees counts the
// files that came and went), each folder's files as their name's 64-bit
// hash and their bytes, 16 bytes a file. Filled as a TallyListener by a walk
// of the scan; then each folder and file the run meets is looked up by its
// path and marked as met.
class ScanBaseline : public TallyListener {
public:
    // A file of a folder: its name's hash, its bytes and whether the run met it.
    class File {
    public:
        File(std::uint64_t hash, std::int64_t bytes) : m_hash(hash), m_bytes(static_cast<std::uint64_t>(bytes)) {}
        std::uint64_t hash() const { return m_hash; }
        std::uint64_t bytes() const { return m_bytes & ~kMet; }
        bool met() const { return (m_bytes & kMet) != 0; }
        void markMet() { m_bytes |= kMet; }
        friend bool operator<(const File& a, const File& b) { return a.m_hash < b.m_hash; }

    private:
        static constexpr std::uint64_t kMet = std::uint64_t(1) << 63; // a file's bytes stay below 2^63
        std::uint64_t m_hash;
        std::uint64_t m_bytes;
    };

    struct Folder {
        const std::string* path = nullptr; // the key it is kept under
        FolderFigures figures;
        std::vector<File> files;  // sorted by hash, where files are kept
        std::int64_t parent = -1; // index of the folder that holds it
        Real filesMet = 0;        // of its own files, how many the run met
        bool met = false;         // the run entered it
    };

    // `keepFiles`: each folder's files are kept; `namesOver`: the paths of
    // the files over so many thousands of bytes are kept too (those a file
    // list shows as gone when the run does not meet them).
    ScanBaseline(bool keepFiles, std::optional<double> namesOver);

    // A flag that, once set, ends the walk of the scan at its next folder
    // (the comparison is no longer wanted).
    void setStop(const std::atomic<bool>* stop) { m_stop = stop; }

    // After the walk of the scan: each folder's parent found.
    void linkFolders();

    // The folders in the order the walk of the scan was done with them
    // (every folder after those below it).
    std::vector<Folder>& folders() { return m_folders; }
    const std::vector<Folder>& folders() const { return m_folders; }
    // A folder by its path ("./Docs/"); null when the scan has none there.
    Folder* folder(std::string_view path);
    // A file of a folder by its name; null when it has none of that name.
    static File* file(Folder& folder, std::string_view name);
    static File* file(Folder& folder, std::uint64_t nameHash);
    // A file by its path ("./Docs/a.txt").
    File* file(std::string_view path);
    // The files whose paths were kept, in the order the scan lists them.
    const std::vector<std::string>& namedFiles() const { return m_named; }

    static std::uint64_t nameHash(std::string_view name);

    void folderEntered(const std::string& path) override;
    void fileListed(const std::string& folderPath, std::string_view name, std::int64_t bytes) override;
    void folderDone(const std::string& path, const FolderFigures& figures) override;

private:
    const bool m_keepFiles;
    const std::atomic<bool>* m_stop = nullptr;
    const std::optional<double> m_namesOver;
    std::vector<Folder> m_folders;
    std::unordered_map<std::string, std::size_t> m_folderIndex;
    std::vector<std::string> m_named;
    std::vector<std::vector<File>> m_openFiles; // of each folder entered and not done
    std::string m_key;        // a path, built in a buffer kept from one lookup to the next
    Folder* m_lastFolder = nullptr; // the folder looked up last, for the next file of it
};
