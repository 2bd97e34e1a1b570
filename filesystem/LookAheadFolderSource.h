#pragma once

#include "FolderSource.h"
#include "LookAheadReader.h"

// Has a helper thread read folders ahead of the walk (see LookAheadReader).
// The helper thread and every descriptor it holds go with this object.
class LookAheadFolderSource : public FolderSource {
public:
    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    LookAheadReader m_reader;
};
