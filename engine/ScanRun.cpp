// A scan run: settings, report head and footer, progress display, start folder.

#include "TreeWeighScan.h"

#include "CheckedArithmetic.h"
#include "DirectFolderSource.h"
#include "LookAheadFolderSource.h"
#include "ScanErrors.h"
#include "ScanView.h"
#include "ThresholdText.h"
#include "WalkRules.h"

#include <new>

TreeWeighScan::TreeWeighScan(ScanView& view, NumberFormat numberFormat)
    : m_view(view)
    , m_format(std::move(numberFormat))
{
}

void TreeWeighScan::RunTreeWeigh()
{
    // Patterns are checked before anything is written.
    for (const std::string& pattern : m_walkOptions.excludePatterns) {
        if (const std::string refusal = ExcludePatterns::refusalOf(pattern); !refusal.empty())
            throw EBadExcludePattern(refusal);
    }

    // Depth counters.
    nLevel = 0;
    nMaxLevel = 0;

    // The debug switch holds for the whole run; the others are read again
    // at every event point.
    bDebug = m_view.debugChecked();
    m_switches = ViewSwitches::of(m_view);
    m_switchesChange = m_view.switchesChangeDuringRuns();
    m_progressNowAndThen = m_view.showsProgressNowAndThen();

    // The threshold, in the Over modes only: the entry is in megabytes,
    // nMinSize in thousands of bytes, multiplied in checked 32-bit arithmetic.
    if (m_view.filesOverChecked() || m_view.foldersOverChecked())
        nMinSize = thresholdTextToThousands(m_view.fileSizeText());

    // Clear the level table.
    for (int i = TLevelTable::kFirst; i <= TLevelTable::kLast; ++i)
        aLevels[i] = rEmptyLevel;

    // The report pane's document.
    obtainReportDocument();

    // Head and the table header of the mode.
    beginReport();

    // The walk. An error ends it; the formats that can still close their
    // document say why, and the error goes on to the caller.
    bAbort = false;
    try {
        GetSubTreeWeighs();
    } catch (const std::exception& error) {
        finishReport(RunEnd::Failed, QString::fromUtf8(error.what()));
        throw;
    }

    // Footer; the closed report stays on show until the next run.
    finishReport(bAbort ? RunEnd::Aborted : RunEnd::Complete);
}

void TreeWeighScan::GetSubTreeWeighs()
{
    // Totals; the labels show none of this run's yet.
    nTotSize = 0;
    exactTotSize = {};
    exactTotBytes = {};
    nTotDirs = 0;
    nTotFiles = 0;
    m_filesCounted = 0;
    nLevel = 0;
    m_labelTotals = {};

    // The progress panels; no run hides them again.
    m_view.showProgressPanels();

    // A file list has no top-level totals.
    if (m_view.filesOverChecked()) {
        m_view.setMainOnlyChecked(false);
        m_switches = ViewSwitches::of(m_view);
    }
    m_lastingRunLimits = lastingRunLimits();

    // The running look, on screen before the walk starts.
    m_view.setStartAndCloseVisible(false);
    m_view.setAbortVisible(true);
    processEvents();

    // The start path always ends with a slash; the root already does.
    // The folder is opened by its bytes, the text is what is shown.
    const QString directory = m_view.startDirectory();
    if (directory.isEmpty())
        throw ERangeError();
    const QString cStartPath = directory.endsWith(QLatin1Char('/')) ? directory
                                                                     : directory + QLatin1Char('/');
    m_startDirectoryBytes = m_view.startDirectoryBytes();
    m_startBytes = m_startDirectoryBytes;
    if (!m_startBytes.endsWith('/'))
        m_startBytes += '/';

    // Where relative paths start, as text and as bytes.
    m_relativeBytes = "./";
    nBaseLen = checked::narrow<std::int16_t>(cStartPath.size());

    // Walk the start folder, helper threads reading folders ahead of it:
    // only the subfolders the walk will enter. Without walk options the file
    // system layer gets no rules at all.
    Real size = 0;
    try {
        const WalkRules rules{m_walkOptions.oneFileSystem, ExcludePatterns(m_walkOptions.excludePatterns)};
        const WalkRules* const walkRules = rules.oneFileSystem || !rules.excludes.empty() ? &rules : nullptr;
        m_sizing = EntrySizing(m_walkOptions.diskUsage);
        LookAheadTuning tuning = m_lookAheadTuning;
        if (!m_view.subDirsChecked())
            tuning.mayEnter = [](std::string_view) { return false; };
        // The walk takes files in runs straight from the disk's source; a
        // source around it keeps or tallies every entry whole.
        if (!m_sourceWrapper)
            tuning.runs = m_lastingRunLimits;
        const DiskSourceMaker disk = [this, walkRules, &tuning]() -> std::unique_ptr<FolderSource> {
            if (m_lookAheadEnabled)
                return std::make_unique<LookAheadFolderSource>(walkRules, std::move(tuning));
            return std::make_unique<DirectFolderSource>(walkRules);
        };
        const std::unique_ptr<FolderSource> source = m_sourceWrapper ? m_sourceWrapper(disk, walkRules) : disk();
        size = SubTreeWeigh(*source, nullptr);
        m_sizing.clear();
    } catch (const std::bad_alloc&) {
        m_sizing.clear();
        throw EOutOfMemory(); // with the walk's memory given back
    }

    // Roll the start folder up last.
    AddToTotal(size, checked::narrow<std::int16_t>(nLevel));

    // The end text of the current-folder strip.
    m_view.setCurDirCaption(cStartPath + QLatin1String("..."));

    // Back to the idle look.
    m_view.setStartAndCloseVisible(true);
    m_view.setAbortVisible(false);
    m_view.processPendingEvents();
}
