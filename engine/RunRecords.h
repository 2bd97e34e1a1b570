#pragma once

#include "ReportRows.h"
#include "RunFacts.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class RecordFields;

// The records of the data formats that stand alone: every row a record of
// the same keys in every run, led by the run's host, start folder and start
// time, so that the rows of many runs load as one table; the totals a record
// of their own kind, with the row's keys (empty where they do not apply) and
// then the end, the status and the run's options.
//
// Row keys: kind (folder, main, file, debug), host, start, start_base64,
// started, path, path_base64, level, size_kB, size_B, files, folders, step,
// max_level. A *_base64 key holds the exact bytes where the text beside it
// is not them (a name that is not UTF-8), and is empty otherwise.
class RunRecords {
public:
    // The run begins now: its start time is read from the facts' clock.
    explicit RunRecords(const RunFacts& facts);

    void fileRow(RecordFields& out, const FileReportRow& row) const;
    void folderRow(RecordFields& out, const FolderReportRow& row) const;
    void debugRow(RecordFields& out, const DebugReportRow& row) const;
    // The totals record; the run ends now.
    void totals(RecordFields& out, const ReportTotals& totals) const;

    // Every key of the totals record, in order: the row keys first.
    static const std::vector<std::string_view>& totalsKeys();

    // A time as UTC ISO 8601 with milliseconds: "2026-12-18T01:37:41.123Z".
    static std::string isoTime(std::chrono::system_clock::time_point time);

private:
    void runKeys(RecordFields& out, std::string_view kind) const;
    static void path(RecordFields& out, const QString& text, std::string_view bytes);

    const RunFacts& m_facts;
    std::string m_started;
};
