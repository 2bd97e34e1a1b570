#pragma once

#include "FolderSource.h"

struct WalkRules;

// Reads each folder when the walk opens it, entry by entry, on the walk's
// own thread.
class DirectFolderSource : public FolderSource {
public:
    // `rules`, when given, must outlive the source.
    explicit DirectFolderSource(const WalkRules* rules = nullptr) : m_rules(rules) {}

    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    const WalkRules* m_rules;
};
