#pragma once

#include "FolderSource.h"
#include "LookAheadReader.h"

// Has helper threads read folders ahead of the walk (see LookAheadReader).
// The helper threads and every descriptor they hold go with this object.
class LookAheadFolderSource : public FolderSource {
public:
    explicit LookAheadFolderSource(LookAheadTuning tuning = {}) : m_reader(std::move(tuning)) {}

    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    LookAheadReader m_reader;
};
