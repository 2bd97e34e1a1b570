#pragma once

#include "LevelTable.h"

#include <QString>

#include <cstdint>
#include <string_view>

// The rows of a report as values, before any format turns them into text.
// Sizes are thousands of bytes as counted (each entry's bytes divided by
// 1000, remainder dropped). Paths come twice: as the text the window shows
// (names decoded from UTF-8, invalid bytes as U+FFFD) and as the bytes the
// file system gave, so that a format can keep names that are not UTF-8.

// A file over the threshold; its path is `folderBytes` followed by `nameBytes`.
struct FileReportRow {
    Real sizeThousands = 0;
    QString path;                 // "./Docs/a.txt"
    std::string_view folderBytes; // "./Docs/"
    std::string_view nameBytes;   // "a.txt"
};

// The roll-up of a folder. On the row labelled "Main" the path is the start
// folder's own path, not a relative one.
struct FolderReportRow {
    bool striped = false; // the alternate row background of the HTML table
    Real sizeThousands = 0;
    bool mainLabel = false;  // labelled "Main" instead of `level`
    std::int32_t level = 0;  // the level label's number
    Real files = 0;
    Real folders = 0;
    QString path;
    std::string_view pathBytes;
};

// What the walk was doing when the debug switch is on.
enum class DebugStep : std::uint8_t { FolderWalked, RolledUp };

struct DebugReportRow {
    DebugStep step = DebugStep::FolderWalked;
    std::int32_t level = 0;
    std::int32_t maxLevel = 0;
    Real sizeThousands = 0;
    QString path;
    std::string_view pathBytes;
};

// How a run ended: walked to the end, stopped by Abort, or ended by an error.
enum class RunEnd : std::uint8_t { Complete, Aborted, Failed };

// The run's totals: what the labels show when the report ends.
struct ReportTotals {
    Real sizeThousands = 0; // thousands of bytes in the report's rows
    Real files = 0;         // files counted
    Real folders = 0;       // folder entries found
    RunEnd end = RunEnd::Complete;
    QString error; // the message when `end` is Failed
};
