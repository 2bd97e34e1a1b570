// The walk of the folder tree and the per-level tally that turns it into rows.

#include "TreeWeighScan.h"

#include "CheckedArithmetic.h"
#include "RelativeBytesScope.h"
#include "ScanErrors.h"
#include "ScanView.h"
#include "Utf8Text.h"


QString TreeWeighScan::relativePath(std::string_view name)
{
    // The bytes decoded at once: a slash ends any sequence that is not
    // UTF-8, so this is the text of each name decoded on its own.
    if (name.empty())
        return Utf8Text::decode(m_relativeBytes);
    m_filePathBytes.assign(m_relativeBytes);
    m_filePathBytes += name;
    return Utf8Text::decode(m_filePathBytes);
}

void TreeWeighScan::showCurrentFolder()
{
    if (m_progressNowAndThen)
        m_view.setCurDirBytes(m_relativeBytes);
    else
        m_view.setCurDirCaption(relativePath());
}

void TreeWeighScan::processEvents()
{
    m_view.processPendingEvents();
    if (m_switchesChange) {
        m_switches = ViewSwitches::of(m_view);
        m_lastingRunLimits = lastingRunLimits();
    }
}

Real TreeWeighScan::SubTreeWeigh(FolderSource& source, OpenFolder* parent)
{
    // One level deeper; L is this folder's level.
    nLevel = checked::add(nLevel, 1);
    const std::int32_t L = nLevel;
    Real nOwnSum = 0;
    ExactSum exactOwnSum;
    ExactSum exactOwnBytes;

    // Show the folder being read.
    showCurrentFolder();
    processEvents();

    // List every entry; Abort ends the listing before its next entry.
    const std::unique_ptr<OpenFolder> listing =
        parent ? parent->openSubfolder() : source.openStart(m_startBytes.constData());
    FolderEntry entry;
    while (!bAbort) {
        // Files that only add up go in runs, as far as none of them would
        // show (a progress point, a row of a file list, a hard link counted
        // once) and the own sum stays exact.
        if (nOwnSum < static_cast<Real>(FileRun::kMostThousands)) {
            FileRun run;
            listing->takeFiles(run, runLimits());
            if (run.files > 0) {
                addFileRun(run, L, nOwnSum, exactOwnSum, exactOwnBytes);
                continue;
            }
        }
        if (!listing->next(entry))
            break;
        // Size in whole thousands of bytes, before the name is looked at.
        const std::int64_t bytes = m_sizing.bytesOf(entry);
        const std::int64_t thousands = bytes / 1000;
        const Real k = static_cast<Real>(thousands);
        const ExactSum exactK(static_cast<std::uint64_t>(thousands));
        const ExactSum exactBytes(static_cast<std::uint64_t>(bytes));
        if (!m_switches.filesOver || k > nMinSize) {
            nOwnSum += k;
            exactOwnSum += exactK;
            exactOwnBytes += exactBytes;
        }

        // "." and ".." are neither counted nor walked.
        if (entry.isDotOrDotDot())
            continue;
        if (entry.statError != 0)
            m_view.reportUnreadable(relativePath(entry.name), entry.statError);

        if (entry.isFolder) {
            // A folder: counted, and walked when cascading.
            aLevels[L].nFolders += 1;
            nTotDirs += 1;
            if (m_switches.subDirs) {
                const RelativeBytesScope childBytes(m_relativeBytes, entry.name);
                const Real r = SubTreeWeigh(source, listing.get());
                AddToTotal(r, checked::narrow<std::int16_t>(nLevel));
            }
        } else {
            // A file: always in the level's count; in the run's totals when
            // it is above the threshold of the Files Over mode.
            aLevels[L].nFiles += 1;
            if (!m_switches.filesOver || k > nMinSize) {
                nTotFiles += 1;
                if (m_switches.filesOver) {
                    nTotSize += k;
                    exactTotSize += exactK;
                    exactTotBytes += exactBytes;
                    m_filePathBytes.assign(m_relativeBytes);
                    m_filePathBytes += entry.name;
                    writeRow(&ReportFormat::fileRow,
                             FileReportRow{k, exactK, m_rowsNeedPathTexts ? Utf8Text::decode(m_filePathBytes) : QString(),
                                           m_filePathBytes, exactBytes});
                }
                if (++m_filesCounted % 1000 == 0) {
                    showFilesLabel();
                    processEvents();
                }
            }
        }
    }
    // Short of descriptors or memory, the folder was not read whole: that
    // ends the run rather than leave figures out. (After an abort the rest
    // of the folder is skipped anyway.)
    if (const int error = listing->resourceError(); error != 0 && !bAbort)
        throw EOutOfResources(relativePath().toStdString(), error);
    if (const int error = listing->readError(); error != 0)
        m_view.reportUnreadable(relativePath(), error);

    // The folder is closed when `listing` goes; record the own sum.
    aLevels[L].nSize += nOwnSum;
    aLevels[L].exactSize += exactOwnSum;
    aLevels[L].exactBytes += exactOwnBytes;
    if (L > nMaxLevel)
        nMaxLevel = checked::narrow<std::int16_t>(L);

    // Debug row.
    LogDebug(DebugStep::FolderWalked, L, nOwnSum, exactOwnSum, exactOwnBytes);

    // Back to the parent's level.
    nLevel = checked::sub(nLevel, 1);
    return nOwnSum;
}

RunLimits TreeWeighScan::lastingRunLimits() const
{
    RunLimits limits;
    limits.diskUsage = m_walkOptions.diskUsage;
    if (m_switches.filesOver) {
        // The files of the list (thousands above the threshold, a whole
        // number or not) come singly; no smaller one is counted.
        if (nMinSize < 0)
            limits.files = 0;
        else if (nMinSize < 18446744073709551616.0) // 2^64
            limits.mostThousands = static_cast<std::uint64_t>(nMinSize);
    }
    return limits;
}

RunLimits TreeWeighScan::runLimits() const
{
    RunLimits limits = m_lastingRunLimits;
    if (!m_switches.filesOver)
        limits.files = 1000 - m_filesCounted % 1000; // up to the next progress point
    return limits;
}

void TreeWeighScan::addFileRun(const FileRun& run, std::int32_t L, Real& nOwnSum, ExactSum& exactOwnSum,
                               ExactSum& exactOwnBytes)
{
    // What the files would add one by one: below 2^53 the doubles add the
    // whole numbers exactly, in any grouping.
    const auto files = static_cast<Real>(run.files);
    aLevels[L].nFiles += files;
    if (m_switches.filesOver)
        return; // files at or below the threshold add to the level's count alone
    nOwnSum += static_cast<Real>(run.thousands);
    exactOwnSum += ExactSum(run.thousands);
    exactOwnBytes += ExactSum(run.bytes);
    nTotFiles += files;
    m_filesCounted += run.files;
    if (m_filesCounted % 1000 == 0) {
        showFilesLabel();
        processEvents();
    }
}

void TreeWeighScan::AddToTotal(Real /*nThisSize*/, std::int16_t nThisLevel)
{
    // Every figure of the roll-up comes from the level table, not from the
    // folder's own sum passed in.

    // Roll-up sum over the parent's level and every deeper one recorded.
    Real S = 0;
    ExactSum exactS;
    ExactSum exactBytes;
    for (int i = nThisLevel; i <= nMaxLevel; ++i) {
        S += aLevels[i].nSize;
        exactS += aLevels[i].exactSize;
        exactBytes += aLevels[i].exactBytes;
    }

    // Debug row, for every roll-up.
    LogDebug(DebugStep::RolledUp, nThisLevel, S, exactS, exactBytes);

    // With top-level totals only, deeper folders pile up in the table.
    // A file list has no folder rows.
    const bool deeperThanTopLevel = nThisLevel >= 2 && m_switches.mainOnly;
    if (!deeperThanTopLevel && !m_switches.filesOver)
        writeFolderRowAndClear(S, exactS, exactBytes, nThisLevel);

    // Every roll-up ends with the labels.
    showTotals();
}

void TreeWeighScan::writeFolderRowAndClear(Real S, const ExactSum& exactS, const ExactSum& exactBytes,
                                          std::int16_t nThisLevel)
{
    // Path and level label: the start folder itself on a top-level-only
    // run's "Main" row.
    const bool mainLabel = nMaxLevel <= 1 && m_switches.mainOnly;

    // The row, unless the Folders Over threshold keeps it out.
    if (!m_switches.foldersOver || S > nMinSize) {
        Real nFiles = 0;
        Real nFolders = 0;
        GetTotSubs(checked::narrow<std::int16_t>(checked::add(nThisLevel, 1)), nFiles, nFolders);
        const FolderReportRow row{S,
                                  exactS,
                                  mainLabel,
                                  nMaxLevel > 1 ? nMaxLevel : std::int16_t{1},
                                  nFiles,
                                  nFolders,
                                  mainLabel ? m_view.startDirectory()
                                  : m_rowsNeedPathTexts ? relativePath()
                                                        : QString(),
                                  mainLabel ? std::string_view(m_startDirectoryBytes.constData(),
                                                               std::size_t(m_startDirectoryBytes.size()))
                                            : std::string_view(m_relativeBytes),
                                  exactBytes};
        writeRow(&ReportFormat::folderRow, row);
        nTotSize += S;
        exactTotSize += exactS;
        exactTotBytes += exactBytes;
    }

    // Clear the folder's own level and the deeper ones, row or not.
    const std::int32_t lastToClear = checked::add(nMaxLevel, 2);
    for (std::int32_t i = checked::add(nThisLevel, 1); i <= lastToClear; ++i)
        aLevels[i] = rEmptyLevel;

    // The next folder starts from level 1 again.
    nMaxLevel = 1;
}

void TreeWeighScan::GetTotSubs(std::int16_t nThisLevel, Real& nFiles, Real& nFolders)
{
    nFiles = 0;
    nFolders = 0;
    const std::int32_t last = checked::add(nMaxLevel, 1);
    for (std::int32_t i = nThisLevel; i <= last; ++i) {
        nFiles += aLevels[i].nFiles;
        nFolders += aLevels[i].nFolders;
    }
}

void TreeWeighScan::showTotals()
{
    // Most roll-ups change one figure or none; the others keep their texts.
    showFilesLabel();
    if (m_progressNowAndThen) {
        m_view.setNumDirsFigure(nTotDirs);
        m_view.setTotSizeFigure(nTotSize / 1000.0);
    } else {
        m_view.setNumDirsCaption(m_shownDirs.text(m_format, nTotDirs, 0));
        m_view.setTotSizeCaption(m_shownSize.text(m_format, nTotSize / 1000.0, 3));
    }
    m_labelTotals.folders = nTotDirs;
    m_labelTotals.sizeThousands = exactTotSize;
    m_labelTotals.sizeBytes = exactTotBytes;
    processEvents();
}

void TreeWeighScan::showFilesLabel()
{
    if (m_progressNowAndThen)
        m_view.setNumFilesFigure(nTotFiles);
    else
        m_view.setNumFilesCaption(m_shownFiles.text(m_format, nTotFiles, 0));
    m_labelTotals.files = nTotFiles;
}
