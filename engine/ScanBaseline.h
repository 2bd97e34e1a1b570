#pragma once

#include "FolderFigures.h"
#include "TallyListener.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a saved scan held, kept to compare a run with: each folder's figures
// by its path from the start folder, and, where the comparison needs them,
// each file's size (a file list compares files) or each folder's file names
// as 64-bit hashes (a list of grown subtrees counts the files that came and
// went). Filled as a TallyListener by a walk of the scan; then each folder
// and file of the run is looked up by its path, and marked as met.
class ScanBaseline : public TallyListener {
public:
    enum class Files : std::uint8_t { None, Sizes, NameHashes };

    struct Folder {
        const std::string* path = nullptr; // the key it is kept under
        FolderFigures figures;
        std::vector<std::uint64_t> nameHashes; // sorted; with Files::NameHashes
        std::int64_t parent = -1;              // index of the folder that holds it
        Real filesFound = 0;                   // of its own files, how many the run met
        bool met = false;                      // the run entered it
    };
    struct File {
        ExactSum thousands;
        ExactSum bytes;
        bool met = false;
    };

    explicit ScanBaseline(Files files) : m_keep(files) {}

    // After the walk of the scan: each folder's parent found.
    void linkFolders();

    // The folders in the order the walk of the scan was done with them
    // (every folder after those below it).
    std::vector<Folder>& folders() { return m_folders; }
    const std::vector<Folder>& folders() const { return m_folders; }
    // A folder or file by its path ("./Docs/", "./Docs/a.txt"); null when
    // the scan has none there.
    Folder* folder(std::string_view path);
    File* file(std::string_view path);
    // The files, with their paths, in the order the scan lists them.
    const std::vector<std::pair<const std::string*, File*>>& filesInOrder() const { return m_fileOrder; }

    static std::uint64_t nameHash(std::string_view name);

    void folderEntered(const std::string& path) override;
    void fileListed(const std::string& folderPath, std::string_view name, std::int64_t bytes) override;
    void folderDone(const std::string& path, const FolderFigures& figures) override;

private:
    const Files m_keep;
    std::vector<Folder> m_folders;
    std::unordered_map<std::string, std::size_t> m_folderIndex;
    std::unordered_map<std::string, File> m_files;
    std::vector<std::pair<const std::string*, File*>> m_fileOrder;
    std::vector<std::vector<std::uint64_t>> m_openNames; // of each folder entered and not done
    std::string m_key; // a file's path, built in a buffer kept from file to file
};
