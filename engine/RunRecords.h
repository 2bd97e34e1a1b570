#pragma once

#include "ComparedScan.h"
#include "ReportRows.h"
#include "RunFacts.h"

#include <chrono>
#include <optional>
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
//
// Compared with a saved scan, every record has more keys after the row's:
// new, then_kB, then_B, change_kB, change_B, then_files, then_folders,
// files_added, files_removed; the rows of what is gone are of kind
// gone-folder or gone-file, those of the grown list of kind grown; and the
// totals record ends with compared_with, compared_host, compared_scanned.
class RunRecords {
public:
    // The run begins now: its start time is read from the facts' clock.
    explicit RunRecords(const RunFacts& facts);

    void fileRow(RecordFields& out, const FileReportRow& row) const;
    void folderRow(RecordFields& out, const FolderReportRow& row) const;
    void debugRow(RecordFields& out, const DebugReportRow& row) const;
    void goneRow(RecordFields& out, const GoneReportRow& row) const;
    void grownRow(RecordFields& out, const GrownReportRow& row) const;
    // The totals record; the run ends now.
    void totals(RecordFields& out, const ReportTotals& totals) const;

    // The run is compared with a saved scan: the records have its keys.
    void compareWith(const ComparedScan& scan) { m_compared = scan; }

    // Every key of the totals record, in order: the row keys first.
    static const std::vector<std::string_view>& totalsKeys(bool compared);

    // A time as UTC ISO 8601 with milliseconds: "2026-12-18T01:37:41.123Z".
    static std::string isoTime(std::chrono::system_clock::time_point time);

private:
    void runKeys(RecordFields& out, std::string_view kind) const;
    static void path(RecordFields& out, const QString& text, std::string_view bytes);
    // The comparison's keys of a row: what its path had in the scan, and the change.
    void change(RecordFields& out, const RowChange* change, const ExactSum& nowThousands, const ExactSum& nowBytes,
                bool folderRow) const;

    const RunFacts& m_facts;
    std::string m_started;
    std::optional<ComparedScan> m_compared;
};
