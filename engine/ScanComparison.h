#pragma once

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

    ScanComparison(ScanBaseline& baseline, std::vector<ReportFormat*> formats, ComparedScan scan, Settings settings);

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

    bool overThreshold(double thousands) const;
    void writeGoneRows();
    void writeGrownRows();

    ScanBaseline& m_baseline;
    const std::vector<ReportFormat*> m_formats;
    const ComparedScan m_scan;
    const Settings m_settings;
    bool m_fileList = false;
    std::vector<OpenFrame> m_open;
    std::vector<WalkedFolder> m_walked; // the grown list only
};
