#pragma once

#include "ReportFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ReportByteStream;

// The kinds of row a report holds, as the views tell them apart.
enum class RecordedRowKind : std::uint8_t { File, Folder, Debug };

// One recorded row as its values: what a view sorts, lays out or writes
// again. The path is the bytes the file system gave ("./Docs/", "./Docs/a.txt";
// the "Main" row's is the start folder's own path).
struct RecordedRow {
    RecordedRowKind kind = RecordedRowKind::Folder;
    bool mainLabel = false;        // folder rows: labelled "Main" instead of `level`
    DebugStep step = DebugStep::FolderWalked; // debug rows
    std::int32_t level = 0;        // folder and debug rows
    std::int32_t maxLevel = 0;     // debug rows
    Real sizeThousands = 0;
    ExactSum exactThousands;
    Real files = 0;                // folder rows
    Real folders = 0;              // folder rows
    std::string_view pathBytes;
    // Compared with a saved scan: the change since (thousands of bytes; a
    // new row's is its size), whether the scan had the path, and whether
    // the row is of what the scan had and the run did not meet (its size
    // and counts those in the scan).
    Real change = 0;
    bool isNew = false;
    bool isGone = false;
};

// The values of a row the walk wrote (with its change, where it carries
// one), as a recording gives them back.
RecordedRow recordedValuesOf(const FileReportRow& row);
RecordedRow recordedValuesOf(const FolderReportRow& row);
RecordedRow recordedValuesOf(const DebugReportRow& row);

// The rows of a run, kept compactly as they are written: values and the
// path's bytes, 48 bytes a row beside the path. The report pane
// paints from it, sorts it and writes it again; CSV and JSON written from it
// are the bytes `treeweigh-report --format` gives for that run (the keys of
// data version 1: the rows' exact bytes, which only version 2 gives, are not
// kept). Hand it to
// TreeWeighScan::setRowRecorder; each run starts a new recording.
class RecordedReport : public ReportFormat {
public:
    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void finish(const ReportTotals& totals) override;
    void compareWith(const ComparedScan& scan) override;
    void goneRow(const GoneReportRow& row) override;

    // A run has begun and ended (finished, aborted or failed).
    bool hasEnded() const { return m_ended; }
    bool isFileList() const { return m_fileList; }
    // The run was compared with a saved scan: its rows carry their change.
    bool isCompared() const { return m_compared; }
    const ComparedScan& comparedScan() const { return m_comparedScan; }
    const ReportTotals& totals() const { return m_totals; }

    std::size_t rowCount() const { return m_rows.size(); }
    RecordedRow row(std::size_t index) const;
    // The path as the report shows it: the names decoded from UTF-8, as the
    // walk decoded them.
    QString shownPath(std::size_t index) const;
    std::string_view pathBytes(std::size_t index) const;

    // Gives back the room kept for more rows, once no more come.
    void compact();
    // Bytes held beyond the object itself.
    std::size_t bytesHeld() const;

    // Writes the recording as the CSV or JSON report and closes the stream.
    // The recording must have ended.
    void writeCsv(ReportByteStream& stream) const;
    void writeJson(ReportByteStream& stream) const;
    // Hands the rows to `format` as the run did: begin, rows, finish (the
    // comparison's own rows, of what is gone, left out).
    void replay(ReportFormat& format) const;

private:
    // A row as kept. Its path bytes run in m_texts from `pathStart` to the
    // next row's; a shown text that is not the bytes decoded (rare: the walk
    // decodes every name the same way) is kept in m_shownTexts.
    // The exact size takes 64 bits; a larger one (more than 18 exabytes in
    // thousands) is kept in m_largeSizes.
    struct Row {
        Real sizeThousands = 0;
        Real files = 0;
        Real folders = 0;
        std::uint64_t exactThousands = 0;
        std::int32_t level = 0;
        std::int32_t maxLevel = 0;
        std::uint32_t pathStart = 0;
        RecordedRowKind kind = RecordedRowKind::Folder;
        std::uint8_t flags = 0;
    };
    static constexpr std::uint8_t kMainLabel = 1;
    static constexpr std::uint8_t kRolledUp = 2;
    static constexpr std::uint8_t kOwnShownText = 4;
    static constexpr std::uint8_t kLargeSize = 8;
    static constexpr std::uint8_t kNew = 16;
    static constexpr std::uint8_t kGone = 32;
    struct ShownText {
        std::uint32_t row = 0;
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };

    Row& addRow(RecordedRowKind kind, const QString& path, std::string_view bytes, const ExactSum& exactThousands);
    ExactSum exactSizeOf(std::size_t index) const;

    void recordChange(const RowChange* change, Real sizeThousands);

    bool m_fileList = false;
    bool m_ended = false;
    bool m_comparing = false; // told before the run begins
    bool m_compared = false;
    ComparedScan m_comparedScan;
    std::vector<Real> m_changes; // by row, in a compared run
    ReportTotals m_totals;
    std::vector<Row> m_rows;
    std::string m_texts;
    std::vector<std::pair<std::uint32_t, ExactSum>> m_largeSizes; // by row, in order
    std::vector<ShownText> m_shownTexts; // by row, in order
    std::string m_shownTextBytes;
    std::string m_shown; // the UTF-8 of the row being added, in a buffer kept from row to row
};
