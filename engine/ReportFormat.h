#pragma once

#include "ReportRows.h"

// Turns a run's rows into a document, one call per row as the walk produces
// them. A run calls begin once, the rows in order, then finish once; a run
// ended by an error calls fail instead of finish. A refused write raises an
// exception that ends the run.
class ReportFormat {
public:
    virtual ~ReportFormat() = default;

    // `fileList`: the run lists files (Files Over) rather than folders.
    virtual void begin(bool fileList) = 0;
    virtual void fileRow(const FileReportRow& row) = 0;
    virtual void folderRow(const FolderReportRow& row) = 0;
    virtual void debugRow(const DebugReportRow& row) = 0;
    virtual void finish(const ReportTotals& totals) = 0;
    // The run ended with an error; `totals` holds what was counted so far.
    // Exceptions raised here are dropped: the run's own error is the one shown.
    virtual void fail(const ReportTotals& totals) = 0;
};
