#pragma once

#include "ReportFormat.h"

#include <cstdint>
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
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void finish(const ReportTotals& totals) override;
    void fail(const ReportTotals& totals) override;

    // A run has begun and ended (finished, aborted or failed).
    bool hasEnded() const { return m_ended; }
    std::size_t rowCount() const { return m_rows.size(); }

    // Writes the recording as the CSV or JSON report and closes the stream.
    // The recording must have ended.
    void writeCsv(ReportByteStream& stream) const;
    void writeJson(ReportByteStream& stream) const;

private:
    enum class Kind : std::uint8_t { File, Folder, Debug };
    // One row; its texts live in m_texts.
    struct Row {
        Real size = 0;
        Real files = 0;
        Real folders = 0;
        std::uint32_t bytesStart = 0;
        std::uint32_t bytesLength = 0;
        // The shown path as UTF-8 where it is not the bytes themselves.
        std::uint32_t shownStart = 0;
        std::uint32_t shownLength = 0;
        std::int32_t level = 0;
        std::int32_t maxLevel = 0;
        Kind kind = Kind::File;
        bool hasShownText = false;
        bool flag = false; // folder rows: striped; debug rows: rolled up
        bool mainLabel = false;
    };

    void addTexts(Row& row, const QString& path, std::string_view bytes1, std::string_view bytes2 = {});
    void replay(ReportFormat& format) const;

    bool m_fileList = false;
    bool m_ended = false;
    ReportTotals m_totals;
    std::vector<Row> m_rows;
    std::string m_texts;
    std::string m_shown; // the UTF-8 of the row being added, in a buffer kept from row to row
};
