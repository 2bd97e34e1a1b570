#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where and when a run walks and with which options: what the data formats
// meant for loading many runs together write beside the rows, so that every
// row tells which host and start folder it belongs to. Texts are UTF-8
// (names and patterns as the run decoded them); the start folder also keeps
// its bytes.
struct RunFacts {
    enum class Mode : std::uint8_t { All, FilesOver, FoldersOver, GrownOver };

    std::string tool;    // "treeweigh-report"
    std::string version; // "1.2.3"
    std::optional<std::string> host; // none: the entries name no host (a scan that names none)
    QString startText;               // the start folder as the report shows it
    std::string startBytes;          // the same as bytes
    // When the listing was read: by this run (its start), or at the time a
    // saved scan gives (Unix seconds; none when unknown or several scans).
    bool listedByThisRun = true;
    std::optional<std::int64_t> listedAt;

    // The options, as the run applies them.
    Mode mode = Mode::All;
    std::optional<std::int32_t> thresholdMegabytes; // the Over modes' threshold
    bool cascade = true;
    bool topLevelOnly = true;
    bool debug = false;
    bool oneFileSystem = false;
    bool diskUsage = false;
    std::vector<std::string> excludes;  // the patterns, in their order
    std::vector<std::string> fromScans; // the scan files read in the disk's place

    // The clock the run's start and end are read from.
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};
