#pragma once

#include "FolderSource.h"
#include "NcduJsonReader.h"

#include <memory>
#include <string>

struct WalkRules;

// The walk's folders from a scan file in place of the disk: each folder
// opens as the next folder array of the file, its entries as the file has
// them, so that the walk reads the scan in one pass, front to back. The
// rules of a walk hold as they hold on the disk: an excluded entry is left
// out, and under one file system a folder on another device lists as empty
// (a file on one is left out). A folder an entry calls excluded for another
// file system, a kernel file system or a firm link lists as empty; one
// excluded by a pattern is left out. Faults of the file throw ScanFileError.
class ScanFileFolderSource : public FolderSource {
public:
    ScanFileFolderSource(NcduJsonReader& reader, const WalkRules* rules);

    // `path` is the scan's root, or a folder below it: then the walk starts
    // there, and the rest of the scan is read past.
    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    NcduJsonReader& m_reader;
    const WalkRules* m_rules;
};
