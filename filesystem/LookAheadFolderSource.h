#pragma once

#include "FolderSource.h"
#include "LookAheadReader.h"

#include <utility>

struct WalkRules;

// Has helper threads read folders ahead of the walk (see LookAheadReader).
// The helper threads and every descriptor they hold go with this object.
class LookAheadFolderSource : public FolderSource {
public:
    // `rules`, when given, must outlive the source; the helper threads read
    // them too, so nothing inside an excluded folder or one on another file
    // system is read ahead.
    explicit LookAheadFolderSource(const WalkRules* rules = nullptr, LookAheadTuning tuning = {})
        : m_rules(rules)
        , m_reader(std::move(tuning))
    {
    }

    std::unique_ptr<OpenFolder> openStart(const char* path) override;

private:
    const WalkRules* m_rules;
    LookAheadReader m_reader;
};
