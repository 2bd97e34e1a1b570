#pragma once

#include "FolderSource.h"
#include "LookAheadTuning.h"
#include "NumberFormat.h"
#include "ScanState.h"
#include "WalkOptions.h"

#include <QByteArray>

#include <cstdint>
#include <utility>

class ScanView;

// One scan run, from the Start command to the closed report: the run's
// settings and progress display (ScanRun.cpp), the walk and the per-level
// tally (FolderTally.cpp), and the report's debug rows (ReportWriting.cpp).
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

    // Whether helper threads read folders ahead of the walk (the default).
    void setLookAhead(bool enabled) { m_lookAheadEnabled = enabled; }
    // How they read ahead (the number of helpers; tests slow their reads down).
    // Which subfolders they read is the run's to decide.
    void setLookAheadTuning(LookAheadTuning tuning) { m_lookAheadTuning = std::move(tuning); }

    // What the next runs walk and how they size entries.
    void setWalkOptions(WalkOptions options) { m_walkOptions = std::move(options); }
    const WalkOptions& walkOptions() const { return m_walkOptions; }

    void GetSubTreeWeighs();
    // Walks one folder: the start folder when `parent` is null, else the
    // subfolder `parent` listed last.
    Real SubTreeWeigh(const QString& cStartFrom, FolderSource& source, OpenFolder* parent);
    void AddToTotal(Real nThisSize, std::int16_t nThisLevel, const QString& cDirName);
    void GetTotSubs(std::int16_t nThisLevel, Real& nFiles, Real& nFolders);
    // A debug row when the run's debug switch is on. The row's text is made
    // by `makeLog`, called only then: the walk pays nothing for it otherwise.
    template <typename MakeLog>
    void LogDebug(const QString& cProc, MakeLog&& makeLog)
    {
        if (bDebug)
            writeDebugRow(cProc, makeLog());
    }

private:
    void obtainReportDocument();
    void writeDebugRow(const QString& cProc, const QString& cLog);
    QString relativePath(const QString& path) const;
    void writeFolderRowAndClear(Real nRollUpSize, std::int16_t nThisLevel, const QString& cDirName);
    void showTotals();

    ScanView& m_view;
    const NumberFormat m_format;
    bool m_lookAheadEnabled = true;
    LookAheadTuning m_lookAheadTuning;
    WalkOptions m_walkOptions;
    QByteArray m_startBytes; // the start folder as it is opened, ending with a slash
};
