#pragma once

#include "FolderSource.h"
#include "EntrySizing.h"
#include "HtmlReportFormat.h"
#include "LookAheadTuning.h"
#include "NumberFormat.h"
#include "ReportFormat.h"
#include "ScanState.h"
#include "ShownFigure.h"
#include "ViewSwitches.h"
#include "WalkOptions.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScanView;
struct WalkRules;

// One scan run, from the Start command to the closed report: the run's
// settings and progress display (ScanRun.cpp), the walk and the per-level
// tally (FolderTally.cpp), and handing the rows to the report's formats
// (ReportWriting.cpp).
// The state outlives each run; the window (or the command-line tool) keeps
// one instance for the program's lifetime and provides the view operations.
class TreeWeighScan : private ScanState {
public:
    explicit TreeWeighScan(ScanView& view, NumberFormat numberFormat = NumberFormat::system());

    // Runs one scan into the view's report document. Errors pass out to the
    // caller and end the run where they are raised.
    void RunTreeWeigh();

    // The Abort command's part in the engine: every open listing ends before
    // its next entry.
    void requestAbort() { bAbort = true; }

    // When the window is first shown: no debug rows, an all-zero empty level.
    void resetForFirstShow()
    {
        bDebug = false;
        rEmptyLevel = TLevelTally{};
    }

    const ScanState& state() const { return *this; }
    // The separators the report's numbers are written with.
    const NumberFormat& numberFormat() const { return m_format; }

    // Whether helper threads read folders ahead of the walk (the default).
    void setLookAhead(bool enabled) { m_lookAheadEnabled = enabled; }
    // How they read ahead (the number of helpers; tests slow their reads down).
    // Which subfolders they read is the run's to decide.
    void setLookAheadTuning(LookAheadTuning tuning) { m_lookAheadTuning = std::move(tuning); }

    // What the walk reads folders through: given what makes the source that
    // reads the disk (called only where the disk is read: its look-ahead
    // starts threads) and the walk's rules (none: everything is walked), the
    // source to use (the disk's, one around it that keeps what it lists, or
    // one in its place that follows the same rules). None: the disk's own.
    using DiskSourceMaker = std::function<std::unique_ptr<FolderSource>()>;
    using FolderSourceWrapper =
        std::function<std::unique_ptr<FolderSource>(const DiskSourceMaker& disk, const WalkRules* rules)>;
    void setFolderSourceWrapper(FolderSourceWrapper wrapper) { m_sourceWrapper = std::move(wrapper); }

    // What the next runs walk and how they size entries.
    void setWalkOptions(WalkOptions options) { m_walkOptions = std::move(options); }
    const WalkOptions& walkOptions() const { return m_walkOptions; }

    // The formats the next runs hand their rows to, in this order. None (the
    // default): the HTML report, written into the view's report document.
    void setReportFormats(std::vector<ReportFormat*> formats) { m_formats = std::move(formats); }
    // A format that gets every row beside the report (the window keeps the
    // rows to save them as CSV or JSON later); none by default.
    void setRowRecorder(ReportFormat* recorder) { m_recorder = recorder; }

    void GetSubTreeWeighs();
    // Walks one folder: the start folder when `parent` is null, else the
    // subfolder `parent` listed last. The folder's path is the walk's
    // relative path bytes, its text made only where something shows it.
    Real SubTreeWeigh(FolderSource& source, OpenFolder* parent);
    // Rolls up the folder the relative path names.
    void AddToTotal(Real nThisSize, std::int16_t nThisLevel);
    void GetTotSubs(std::int16_t nThisLevel, Real& nFiles, Real& nFolders);
    // A debug row when the run's debug switch is on; the walk pays nothing
    // for it otherwise.
    void LogDebug(DebugStep step, std::int32_t level, Real size, const ExactSum& exactSize,
                  const ExactSum& exactBytes)
    {
        if (bDebug)
            writeDebugRow(step, level, size, exactSize, exactBytes);
    }

private:
    void obtainReportDocument();
    void beginReport();
    void finishReport(RunEnd end, const QString& error = {});
    void writeDebugRow(DebugStep step, std::int32_t level, Real size, const ExactSum& exactSize,
                       const ExactSum& exactBytes);
    template <typename Row>
    void writeRow(void (ReportFormat::*write)(const Row&), const Row& row)
    {
        for (ReportFormat* format : m_runFormats)
            (format->*write)(row);
    }
    // The text of the current folder's relative path ("./Docs/"), or of
    // an entry's in it ("./Docs/a.txt").
    QString relativePath(std::string_view name = {});
    void writeFolderRowAndClear(Real nRollUpSize, const ExactSum& exactRollUpSize, const ExactSum& exactRollUpBytes,
                                std::int16_t nThisLevel);
    // How far the walk may take files in runs at this point, and what holds
    // at every point (all but the count of files up to a progress point),
    // as long as the view's switches stay as they are.
    RunLimits runLimits() const;
    RunLimits lastingRunLimits() const;
    // A run of files of the folder at level L, added as the walk adds each.
    void addFileRun(const FileRun& run, std::int32_t L, Real& nOwnSum, ExactSum& exactOwnSum,
                    ExactSum& exactOwnBytes);
    void showCurrentFolder();
    void showTotals();
    void showFilesLabel();
    // An event point: pending events run, then the switches are read again.
    void processEvents();

    ScanView& m_view;
    ViewSwitches m_switches;         // as the view had them at the last event point
    bool m_switchesChange = true;    // the user can change them during this run
    RunLimits m_lastingRunLimits;    // lastingRunLimits() for m_switches
    bool m_progressNowAndThen = false; // this run's view makes its progress texts itself
    const NumberFormat m_format;
    bool m_lookAheadEnabled = true;
    LookAheadTuning m_lookAheadTuning;
    FolderSourceWrapper m_sourceWrapper;
    WalkOptions m_walkOptions;
    EntrySizing m_sizing; // this run's: the walk options' size, hard links once under diskUsage
    // nTotFiles as a whole number, for the check at every thousandth file
    // (the same test as on the count, without a floating-point remainder).
    std::uint64_t m_filesCounted = 0;
    QByteArray m_startBytes; // the start folder as it is opened, ending with a slash
    QByteArray m_startDirectoryBytes; // the start folder as the view gives it
    // "./" and the names of the folders being walked, each with a closing
    // slash: the relative path of the current folder as bytes.
    std::string m_relativeBytes;
    std::string m_filePathBytes; // the path of a file row as bytes, kept from row to row
    std::vector<ReportFormat*> m_formats;
    std::optional<HtmlReportFormat> m_html;
    ReportFormat* m_recorder = nullptr;
    std::vector<ReportFormat*> m_runFormats; // where this run's rows go
    bool m_rowsNeedPathTexts = true; // some format of the run reads the rows' path texts
    // The texts of the count and size labels, made again only when a figure changes.
    ShownFigure m_shownFiles;
    ShownFigure m_shownDirs;
    ShownFigure m_shownSize;
    // The figures on the labels as this run last set them, for the formats' totals.
    ReportTotals m_labelTotals;
};
