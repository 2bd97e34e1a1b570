#pragma once

#include "ComparedScan.h"
#include "ScanBaseline.h"
#include "WalkOptions.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What --compare reads before the walk: the saved scan walked as the run
// will walk (the same rules, sizes and subfolders), kept as a ScanBaseline.
struct ComparisonBaseline {
    std::unique_ptr<ScanBaseline> baseline; // none: see `error`
    ComparedScan scan;
    QString error;
};

// `options.folder` is the run's start folder; `runDevice` the device it lies
// What is compared, as the run will walk.
struct ComparisonRequest {
    enum class Rows : std::uint8_t { Folders, Files, Grown };

    std::string scanFile;
    std::string folder;     // the run's start folder, as bytes
    std::uint64_t runDevice = 0; // the device it lies on (0: not known)
    WalkOptions walk;
    bool cascade = true;
    Rows rows = Rows::Folders;
    bool topLevelTotals = true;      // rows of top-level subfolders give their subtrees
    std::optional<double> threshold; // the Over modes' size, thousands of bytes
};

// A scan of another tree, of the start folder on another device, or one
// that cannot be read is refused with the reason.
ComparisonBaseline readComparisonBaseline(const ComparisonRequest& request);
