#pragma once

#include "FolderSource.h"

// Reads each folder when the walk opens it, entry by entry, on the walk's
// own thread.
class DirectFolderSource : public FolderSource {
public:
    std::unique_ptr<OpenFolder> openStart(const char* path) override;
};
