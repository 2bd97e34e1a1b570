#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The saved scan a run is compared with, as the report names it.
struct ComparedScan {
    QString file;                       // the scan file's name as given
    QString host;                       // the host it names (empty: none)
    QString folder;                     // the folder of it compared (the run's start folder)
    std::optional<std::int64_t> listedAt; // when it was saved, Unix seconds
    // The report lists the folders whose whole subtree changed by more than
    // the threshold, in place of the mode's rows.
    bool grownList = false;
};
