#pragma once

#include "CommandLineOptions.h"
#include "ComparedScan.h"
#include "ScanBaseline.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// What --compare reads before the walk: the saved scan walked as the run
// will walk (the same rules, sizes and subfolders), kept as a ScanBaseline.
struct ComparisonBaseline {
    std::unique_ptr<ScanBaseline> baseline; // none: see `error`
    ComparedScan scan;
    QString error;
};

// `options.folder` is the run's start folder; `runDevice` the device it lies
// on (0: not known); `threshold` the Over modes' size, thousands of bytes. A
// scan of another tree, of the start folder on another device, or one that
// cannot be read is refused with the reason.
ComparisonBaseline readComparisonBaseline(const CommandLineOptions& options, std::uint64_t runDevice,
                                          std::optional<double> threshold);
