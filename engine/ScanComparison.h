#pragma once

#include "BaselineSource.h"
#include "ComparedScan.h"
#include "ReportFormat.h"
#include "ScanBaseline.h"
#include "TallyListener.h"

#include <optional>
#include <string>
#include <vector>

// A run compared with a saved scan. It sits between the engine and the
// report's formats: each row the run writes goes on with the figures its
// path had in the scan (ScanBaseline), and once the walk is complete the
// folders (or in a file list the files) the scan has and the run did not
// meet follow as rows of their own. For the list of grown subtrees it takes
// the place of the run's rows: the folders whose whole subtree changed by
// more than the threshold, the largest change first. What the run met it
// learns as the TallyListener of the run's TallyingFolderSource.
//
// Entries are matched by their path's bytes from the start folder: a folder
// that moved is gone at its old path and new at its new one.
//
// The baseline may still be read while the walk begins: the report begins
// once it is whole, and what came before (rows and what the walk met)
// waits, in its order, until then; where the reading fails, nothing of the
// report is written and its error ends the run.
class ScanComparison : public ReportFormat, public TallyListener {
public:
    struct Settings {
        // Rows of top-level subfolders give their subtree's figures
        // (top-level totals), else each folder's own.
        bool topLevelTotals = true;
        // The Over modes' threshold (and the grown list's), thousands of
        // bytes; none in All mode.
        std::optional<Real> threshold;
    };

    ScanComparison(BaselineSource& baseline, std::vector<ReportFormat*> formats, ComparedScan scan, Settings settings);

    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void finish(const ReportTotals& totals) override;

    void folderEntered(const std::string& path) override;
    void fileListed(const std::string& folderPath, std::string_view name, std::int64_t bytes) override;
    void folderDone(const std::string& path, const FolderFigures& figures) override;

private:
    // A folder of the run as the grown list needs it.
    struct WalkedFolder {
        std::string path;
        ExactSum treeThousands;
        ExactSum treeBytes;
        Real filesAdded = 0;
        ScanBaseline::Folder* then = nullptr;
    };
    struct OpenFrame {
        ScanBaseline::Folder* then = nullptr;
        Real childrenAdded = 0;
    };

    // What came while the baseline was still read, kept compactly to go on
    // in order: each step names its kind and where its values are kept
    // (a run of files listed is one step of their names' hashes). A row's
    // path text is made again from its bytes, as the walk made it.
    enum class StepKind : std::uint8_t { File, Folder, Debug, Entered, Listed, Done };
    struct Step {
        StepKind kind;
        std::uint32_t first = 0; // in m_waitingRows, m_waitingPaths or m_waitingHashes
        std::uint32_t count = 1;
    };
    struct WaitingRow {
        Real sizeThousands = 0;
        ExactSum exactThousands;
        ExactSum exactBytes;
        Real files = 0;
        Real folders = 0;
        std::int32_t level = 0;
        std::int32_t maxLevel = 0;
        bool mainLabel = false;
        DebugStep step = DebugStep::FolderWalked;
        QString mainPath; // the "Main" row's path text, which is the start folder's own
        std::uint32_t path = 0; // in m_waitingPaths
    };
    void wait(StepKind kind, std::uint32_t first);
    // A row that waits: its sizes and path kept, its step queued.
    WaitingRow& keepRow(StepKind kind, Real sizeThousands, const ExactSum& thousands, const ExactSum& bytes,
                        std::string_view path);
    std::uint32_t waitingPath(std::string_view path);
    void goOn();

    // Whether the baseline is whole; once it is, what waited goes on.
    bool haveBaseline();
    // The baseline is whole: the formats begin, and what waited goes on.
    void start(ScanBaseline& baseline);
    void compareFileRow(const FileReportRow& row);
    void compareFolderRow(const FolderReportRow& row);
    void enter(const std::string& path);
    void listed(std::uint64_t nameHash);
    void done(const std::string& path, const FolderFigures& figures);
    bool overThreshold(double thousands) const;
    void writeGoneRows();
    void writeGrownRows();

    BaselineSource& m_source;
    ScanBaseline* m_baseline = nullptr;
    std::vector<Step> m_waiting;
    std::vector<WaitingRow> m_waitingRows;
    std::vector<std::string> m_waitingPaths;
    std::vector<FolderFigures> m_waitingFigures; // of the Done steps, in order
    std::vector<std::uint64_t> m_waitingHashes;
    const std::vector<ReportFormat*> m_formats;
    const ComparedScan m_scan;
    const Settings m_settings;
    bool m_fileList = false;
    std::vector<OpenFrame> m_open;
    std::vector<WalkedFolder> m_walked; // the grown list only
};
