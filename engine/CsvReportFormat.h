#pragma once

#include "ReportFormat.h"

#include <string>

class ReportByteStream;

// The report as CSV (RFC 4180): a header line, one line per row, a totals
// line last; CR LF line ends. Paths are the names' own bytes.
//
//   kind,size_kB,level,files,folders,path,step,max_level,status
//
// kind: folder, file, debug or totals. size_kB: thousands of bytes as
// counted. level: the level label of a folder row ("Main" or a number), the
// level of a debug row. files, folders: the counts of a folder row, and of
// the whole run on the totals line. step, max_level: debug rows only
// ("walked" when a folder's listing ended, "rolled-up" when its totals were
// added up). status: totals line only, "complete", "aborted" or "error".
// The totals line's figures are those the run's labels show at its end; a
// run that failed before it showed one leaves that field empty.
class CsvReportFormat : public ReportFormat {
public:
    explicit CsvReportFormat(ReportByteStream& stream);

    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void finish(const ReportTotals& totals) override;

private:
    void flushLine();

    ReportByteStream& m_stream;
    std::string m_line; // reused for every line
};
