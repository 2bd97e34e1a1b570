#pragma once

#include "FolderSource.h"

struct WalkRules;
#include "LookAheadReader.h"

// Has a helper thread read folders ahead of the walk (see LookAheadReader).
// The helper thread and every descriptor it holds go with this object.
class LookAheadFolderSource : public FolderSource {
public:
    // `rules`, when given, must outlive the source; the helper thread reads
    // them too, so nothing inside an excluded folder or one on another file
    // system is read ahead.
    explicit LookAheadFolderSource(const WalkRules* rules = nullptr) : m_rules(rules) {}

    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    const WalkRules* m_rules;
    LookAheadReader m_reader;
};
