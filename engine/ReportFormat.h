#pragma once

#include "ComparedScan.h"
#include "ReportRows.h"

// Turns a run's rows into a document, one call per row as the walk produces
// them. A run calls begin once, the rows in order, then finish once, also
// when an error ended it (`totals.end` says how it ended). A refused write
// raises an exception that ends the run; one raised by finish after an
// error is dropped, the run's own error being the one shown.
class ReportFormat {
public:
    virtual ~ReportFormat() = default;

    // `fileList`: the run lists files (Files Over) rather than folders.
    virtual void begin(bool fileList) = 0;
    virtual void fileRow(const FileReportRow& row) = 0;
    virtual void folderRow(const FolderReportRow& row) = 0;
    virtual void debugRow(const DebugReportRow& row) = 0;
    virtual void finish(const ReportTotals& totals) = 0;

    // A run compared with a saved scan tells the formats so before begin;
    // rows then carry their change, and the rows of what is gone (or of the
    // subtrees that grew) come after the walk's. A format that shows no
    // comparison keeps the default, which leaves them out.
    virtual void compareWith(const ComparedScan& /*scan*/) {}
    virtual void goneRow(const GoneReportRow& /*row*/) {}
    virtual void grownRow(const GrownReportRow& /*row*/) {}
    // Whether the format reads the texts of the walk's file and folder rows.
    // Where no format of a run does, those rows carry their path as bytes
    // alone (a null text; the "Main" row always has its text), and a format
    // makes the text from the bytes where it needs one.
    virtual bool needsPathTexts() const { return true; }
};
