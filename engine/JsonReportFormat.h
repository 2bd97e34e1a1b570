#pragma once

#include "ReportFormat.h"

#include <QByteArray>

#include <string>

class ReportByteStream;

// The report as one JSON object, written as the rows come, one row a line:
//
//   {"list":"folders","rows":[
//   {"kind":"folder","size_kB":150000,"level":"2","files":1,"folders":0,"path":"./Docs/Old/"},
//   ...
//   ],
//   "totals":{"size_kB":153000,"files":3,"folders":2,"status":"complete"}}
//
// Folder rows carry the level label as a string ("Main" or a number), file
// rows size_kB and path, debug rows step ("walked" or "rolled-up"), level,
// max_level, size_kB and path. A path is the text the report shows (bytes
// that are not UTF-8 as U+FFFD); where that text is not the name's exact
// bytes, "path_base64" holds the bytes. The totals are the figures the run's
// labels show at its end. A run ended by an error still closes the object,
// with status "error" and "error": the message; a figure it never showed
// on its label is null.
class JsonReportFormat : public ReportFormat {
public:
    explicit JsonReportFormat(ReportByteStream& stream);

    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void finish(const ReportTotals& totals) override;

private:
    void startRow(const char* kind);
    void appendPath(const QString& path, std::string_view bytes);

    ReportByteStream& m_stream;
    bool m_firstRow = true;
    std::string m_line; // reused for every line
};
