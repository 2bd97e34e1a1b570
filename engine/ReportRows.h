#pragma once

#include "ExactSum.h"
#include "LevelTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// The rows of a report as values, before any format turns them into text.
// Sizes are thousands of bytes as counted (each entry's bytes divided by
// 1000, remainder dropped), twice: as the run's Reals add them up (what the
// HTML report and the labels show) and exactly (what the data formats give);
// and, for the data formats that give it, the exact sum of the same entries'
// bytes, nothing dropped.
// Paths come twice too: as the text the window shows (names decoded from
// UTF-8, invalid bytes as U+FFFD) and as the bytes the file system gave, so
// that a format can keep names that are not UTF-8. The walk's file and
// folder rows leave the text null where no format asks for it
// (ReportFormat::needsPathTexts); it is then the bytes decoded.

// With a run compared to a saved scan: the figures the row's path had in
// the scan, or that it had none (the row is new).
struct RowChange {
    bool isNew = false;
    ExactSum thenThousands;
    ExactSum thenBytes;
    Real thenFiles = 0;   // folder rows
    Real thenFolders = 0; // folder rows
};

// A file over the threshold.
struct FileReportRow {
    Real sizeThousands = 0;
    ExactSum exactThousands;
    QString path;               // "./Docs/a.txt"
    std::string_view pathBytes; // the same as bytes
    ExactSum exactBytes;
    const RowChange* change = nullptr; // compared with a scan: what the row was there
};

// The roll-up of a folder. On the row labelled "Main" the path is the start
// folder's own path, not a relative one.
struct FolderReportRow {
    Real sizeThousands = 0;
    ExactSum exactThousands;
    bool mainLabel = false;  // labelled "Main" instead of `level`
    std::int32_t level = 0;  // the level label's number
    Real files = 0;
    Real folders = 0;
    QString path;
    std::string_view pathBytes;
    ExactSum exactBytes;
    const RowChange* change = nullptr; // compared with a scan: what the row was there
};

// What the walk was doing when the debug switch is on.
enum class DebugStep : std::uint8_t { FolderWalked, RolledUp };

struct DebugReportRow {
    DebugStep step = DebugStep::FolderWalked;
    std::int32_t level = 0;
    std::int32_t maxLevel = 0;
    Real sizeThousands = 0;
    ExactSum exactThousands;
    QString path;
    std::string_view pathBytes;
    ExactSum exactBytes;
};

// With a run compared to a saved scan: a folder (or, in a file list, a
// file) the scan has and the run did not meet, with its figures there.
struct GoneReportRow {
    bool isFile = false;
    ExactSum thenThousands;
    ExactSum thenBytes;
    Real thenFiles = 0;
    Real thenFolders = 0;
    QString path; // as the run would have shown it
    std::string_view pathBytes;
};

// A folder of the list of folders whose subtree changed by more than the
// threshold (a run compared to a saved scan): its whole subtree's figures
// then and now, and how many files came and went in it.
struct GrownReportRow {
    ExactSum thenThousands;
    ExactSum thenBytes;
    ExactSum nowThousands;
    ExactSum nowBytes;
    Real filesAdded = 0;
    Real filesRemoved = 0;
    bool isNew = false;  // not in the scan
    bool isGone = false; // not met by the run
    QString path;
    std::string_view pathBytes;
};

// How a run ended: walked to the end, stopped by Abort, or ended by an error.
enum class RunEnd : std::uint8_t { Complete, Aborted, Failed };

// The run's totals: the figures its count and size labels show when the
// report ends. A run that ends with an error shows those of its last roll-up
// (the file count also every thousand files); a figure the run never put on
// its label is none.
struct ReportTotals {
    std::optional<ExactSum> sizeThousands; // thousands of bytes in the report's rows
    std::optional<ExactSum> sizeBytes;     // the same rows' bytes, exactly
    std::optional<Real> files;             // files counted
    std::optional<Real> folders;           // folder entries found
    RunEnd end = RunEnd::Complete;
    QString error; // the message when `end` is Failed
};
