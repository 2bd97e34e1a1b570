// A scan run: settings, report head and footer, progress display, start folder.

#include "TreeWeighScan.h"

#include "CheckedArithmetic.h"
#include "DirectFolderSource.h"
#include "LookAheadFolderSource.h"
#include "ReportDocument.h"
#include "ReportTexts.h"
#include "ScanErrors.h"
#include "ScanView.h"
#include "ThresholdText.h"

#include <new>

TreeWeighScan::TreeWeighScan(ScanView& view, NumberFormat numberFormat)
    : m_view(view)
    , m_format(std::move(numberFormat))
{
}

void TreeWeighScan::RunTreeWeigh()
{
    // Depth counters.
    nLevel = 0;
    nMaxLevel = 0;

    // The debug switch holds for the whole run.
    bDebug = m_view.debugChecked();

    // The threshold, in the Over modes only: the entry is in megabytes,
    // nMinSize in thousands of bytes, multiplied in checked 32-bit arithmetic.
    if (m_view.filesOverChecked() || m_view.foldersOverChecked())
        nMinSize = checked::mul(thresholdTextToInt(m_view.fileSizeText()), 1000);

    // Clear the level table.
    for (int i = TLevelTable::kFirst; i <= TLevelTable::kLast; ++i)
        aLevels[i] = rEmptyLevel;

    // The report pane's document.
    obtainReportDocument();

    // Head and the table header of the mode.
    vReport->clear();
    vReport->write(ReportTexts::head());
    vReport->write(m_view.filesOverChecked() ? ReportTexts::fileListHeader()
                                             : ReportTexts::folderHeader());

    // The walk.
    bAbort = false;
    GetSubTreeWeighs();

    // Footer; the closed report stays on show until the next run.
    vReport->write(ReportTexts::footer());
    vReport->close();
}

void TreeWeighScan::GetSubTreeWeighs()
{
    // Totals.
    nTotSize = 0;
    nTotDirs = 0;
    nTotFiles = 0;
    nLevel = 0;

    // The progress panels; no run hides them again.
    m_view.showProgressPanels();

    // A file list has no top-level totals.
    if (m_view.filesOverChecked())
        m_view.setMainOnlyChecked(false);

    // The running look, on screen before the walk starts.
    m_view.setStartAndCloseVisible(false);
    m_view.setAbortVisible(true);
    m_view.processPendingEvents();

    // The start path always ends with a slash; the root already does.
    // The folder is opened by its bytes, the text is what is shown.
    const QString directory = m_view.startDirectory();
    if (directory.isEmpty())
        throw ERangeError();
    const QString cStartPath = directory.endsWith(QLatin1Char('/')) ? directory
                                                                     : directory + QLatin1Char('/');
    m_startBytes = m_view.startDirectoryBytes();
    if (!m_startBytes.endsWith('/'))
        m_startBytes += '/';

    // Where relative paths start.
    nBaseLen = checked::narrow<std::int16_t>(cStartPath.size());

    // Walk the start folder, helper threads reading folders ahead of it:
    // only the subfolders the walk will enter.
    Real size = 0;
    try {
        LookAheadTuning tuning = m_lookAheadTuning;
        if (!m_view.subDirsChecked())
            tuning.mayEnter = [](std::string_view) { return false; };
        const std::unique_ptr<FolderSource> source = m_lookAheadEnabled
            ? std::unique_ptr<FolderSource>(std::make_unique<LookAheadFolderSource>(std::move(tuning)))
            : std::make_unique<DirectFolderSource>();
        size = SubTreeWeigh(cStartPath, *source, nullptr);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(); // with the walk's memory given back
    }

    // Roll the start folder up last.
    AddToTotal(size, checked::narrow<std::int16_t>(nLevel), cStartPath);

    // The end text of the current-folder strip.
    m_view.setCurDirCaption(cStartPath + QLatin1String("..."));

    // Back to the idle look.
    m_view.setStartAndCloseVisible(true);
    m_view.setAbortVisible(false);
    m_view.processPendingEvents();
}
