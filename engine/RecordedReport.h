#pragma once

#include "ReportFormat.h"

#include <cstdint>
#include <variant>
#include <string>
#include <vector>

class ReportByteStream;

// The rows of a run, kept compactly as they are written, to be written
// again later as CSV or JSON: the same bytes `treeweigh-report --format`
// gives for that run. Hand it to TreeWeighScan::setReportFormats beside the
// HTML format; each run starts a new recording.
class RecordedReport : public ReportFormat {
public:
    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override { record(row); }
    void folderRow(const FolderReportRow& row) override { record(row); }
    void debugRow(const DebugReportRow& row) override { record(row); }
    void finish(const ReportTotals& totals) override;

    // A run has begun and ended (finished, aborted or failed).
    bool hasEnded() const { return m_ended; }
    std::size_t rowCount() const { return m_rows.size(); }

    // Writes the recording as the CSV or JSON report and closes the stream.
    // The recording must have ended.
    void writeCsv(ReportByteStream& stream) const;
    void writeJson(ReportByteStream& stream) const;

private:
    // Where a row's texts lie in m_texts.
    struct TextSpan {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };
    // A row as it came, but for its path, which is kept in m_texts: the
    // bytes, and the shown text as UTF-8 where it is not the bytes themselves.
    struct Row {
        std::variant<FileReportRow, FolderReportRow, DebugReportRow> values;
        TextSpan bytes;
        TextSpan shown;
        bool hasShownText = false;
    };

    template <typename ReportRow>
    void record(const ReportRow& row)
    {
        Row& recorded = m_rows.emplace_back(Row{ReportRow{row}, {}, {}, false});
        ReportRow& values = std::get<ReportRow>(recorded.values);
        addTexts(recorded, values.path, values.pathBytes);
        values.path = QString();
        values.pathBytes = {};
    }
    void addTexts(Row& row, const QString& path, std::string_view bytes);
    std::string_view textOf(TextSpan span) const;
    void replay(ReportFormat& format) const;

    bool m_fileList = false;
    bool m_ended = false;
    ReportTotals m_totals;
    std::vector<Row> m_rows;
    std::string m_texts;
    std::string m_shown; // the UTF-8 of the row being added, in a buffer kept from row to row
};
