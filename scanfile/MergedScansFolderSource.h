#pragma once

#include "FolderSource.h"
#include "NcduJsonReader.h"
#include "ScanFileFolderSource.h"

#include <memory>
#include <string>
#include <vector>

struct WalkRules;

// Several scans as one tree: a start folder of their own holds one folder
// per scan, named by the host and the start folder the scan was made of
// ("web1:/srv"), and each of those is that scan's root, read as
// ScanFileFolderSource reads it. The walk's rules hold in each scan as in a
// walk of its own: paths are matched from the scan's root, and one file
// system is each scan's root's.
class MergedScansFolderSource : public FolderSource {
public:
    MergedScansFolderSource(const std::vector<std::unique_ptr<NcduJsonReader>>& readers, const WalkRules* rules);

    // The name of the folder a scan's root stands under: its host (or, for a
    // scan that names none, the scan file's name), a colon and its root's path.
    static std::string labelOf(const NcduJsonReader& reader);

    // Opens the start folder of the scans together, whatever `path` says.
    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    std::vector<std::unique_ptr<ScanFileFolderSource>> m_scans;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_roots;
};
