#pragma once

#include "FolderSource.h"
#include "NcduJsonWriter.h"

#include <memory>

// A FolderSource around another that hands every entry the walk lists to a
// scan writer, nested as the walk enters folders: a subfolder's entries are
// written when the walk opens it, and a folder it lists but does not enter
// (a walk without subfolders) is written as an empty folder. The walk gets
// the very entries the source beneath gives.
class RecordingFolderSource : public FolderSource {
public:
    RecordingFolderSource(std::unique_ptr<FolderSource> source, NcduJsonWriter& writer);

    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    std::unique_ptr<FolderSource> m_source;
    NcduJsonWriter& m_writer;
};
