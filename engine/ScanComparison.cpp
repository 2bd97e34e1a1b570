/*
 * Takes the run's rows and walk events and pairs them with the baseline. Each public entry first
 * asks haveBaseline: while the answer is no, the event is queued as a Step whose values lie in the
 * m_waiting vectors, and the first yes makes start replay the queue before the current event is
 * handled. Walk events keep m_open, a stack of the folders being walked, and mark what was met in
 * the baseline itself. finish reads those marks to write the gone or grown rows, so it must come
 * after the walk events.
 */
#include "ScanComparison.h"

#include "ExactChange.h"
#include "Utf8Text.h"

#include <algorithm>
#include <utility>

namespace {

// How far a folder depth of a row path ("./a/" is 1, "./a/b/" 2).
std::size_t depthOf(std::string_view path)
{
    // The leading "./" adds one slash that is not a level, hence the 1 taken off; the path must
    // hold a slash, or the unsigned result wraps around.
    return static_cast<std::size_t>(std::ranges::count(path, '/')) - 1;
}

} // namespace

ScanComparison::ScanComparison(BaselineSource& baseline, std::vector<ReportFormat*> formats, ComparedScan scan,
                               Settings settings)
    : m_source(baseline)
    , m_formats(std::move(formats))
    , m_scan(std::move(scan))
    , m_settings(settings)
{
}

void ScanComparison::begin(bool fileList)
{
    // The formats begin once the baseline is whole: a scan that turns out
    // not to be readable leaves nothing of the report written.
    m_fileList = fileList;
}

// Asked again at each event until the baseline is there. start has replayed the queue by the time
// this returns true, so the caller's own event still comes after the ones that waited.
bool ScanComparison::haveBaseline()
{
    if (m_baseline)
        return true;
    ScanBaseline* const whole = m_source.ready();
    if (whole)
        start(*whole);
    return whole != nullptr;
}

void ScanComparison::start(ScanBaseline& baseline)
{
    // Set before goOn, because the functions that replay the queue look everything up through
    // m_baseline.
    m_baseline = &baseline;
    for (ReportFormat* format : m_formats) {
        format->compareWith(m_scan);
        format->begin(m_fileList);
    }
    goOn();
}

std::uint32_t ScanComparison::waitingPath(std::string_view path)
{
    // The text is copied, as the view is only good for the caller's event. An index is handed back
    // because the vector may move its strings when it grows.
    m_waitingPaths.emplace_back(path);
    return static_cast<std::uint32_t>(m_waitingPaths.size() - 1);
}

void ScanComparison::wait(StepKind kind, std::uint32_t first)
{
    m_waiting.push_back({kind, first, 1});
}

// The reference returned is for filling in the remaining fields at once: the next row kept may
// move it.
ScanComparison::WaitingRow& ScanComparison::keepRow(StepKind kind, Real sizeThousands, const ExactSum& thousands,
                                                     const ExactSum& bytes, std::string_view path)
{
    WaitingRow& kept = m_waitingRows.emplace_back();
    kept.sizeThousands = sizeThousands;
    kept.exactThousands = thousands;
    kept.exactBytes = bytes;
    kept.path = waitingPath(path);
    wait(kind, static_cast<std::uint32_t>(m_waitingRows.size() - 1));
    return kept;
}

// Replays the queue in its order. It calls the inner functions rather than the public entries, so
// m_waiting cannot grow while the loop runs over it.
void ScanComparison::goOn()
{
    // Counts the Done steps replayed so far: their step.first names the path, so their figures are
    // found by order alone.
    std::size_t figures = 0;
    for (const Step& step : m_waiting) {
        switch (step.kind) {
        case StepKind::File:
        case StepKind::Folder:
        case StepKind::Debug: {
            const WaitingRow& kept = m_waitingRows[step.first];
            const std::string& bytes = m_waitingPaths[kept.path];
            const QString text = kept.mainLabel ? kept.mainPath : Utf8Text::decode(bytes);
            if (step.kind == StepKind::File) {
                compareFileRow({kept.sizeThousands, kept.exactThousands, text, bytes, kept.exactBytes});
            } else if (step.kind == StepKind::Folder) {
                compareFolderRow({kept.sizeThousands, kept.exactThousands, kept.mainLabel, kept.level, kept.files,
                                  kept.folders, text, bytes, kept.exactBytes});
            } else {
                const DebugReportRow row{kept.step, kept.level, kept.maxLevel, kept.sizeThousands,
                                         kept.exactThousands, text, bytes, kept.exactBytes};
                for (ReportFormat* format : m_formats)
                    format->debugRow(row);
            }
            break;
        }
        case StepKind::Entered: enter(m_waitingPaths[step.first]); break;
        case StepKind::Listed:
            // A run of files takes consecutive hashes: with first 10 and count 3, the hashes 10,
            // 11 and 12 are read.
            for (std::uint32_t i = 0; i < step.count; ++i)
                listed(m_waitingHashes[step.first + i]);
            break;
        case StepKind::Done:
            // Outside the grown list done only has to close the open folder, so neither path nor
            // figures were kept for it.
            if (m_scan.grownList)
                done(m_waitingPaths[step.first], m_waitingFigures[figures++]);
            else
                done({}, {});
            break;
        }
    }
    m_waiting = {};
    m_waitingRows = {};
    m_waitingPaths = {};
    m_waitingFigures = {};
    m_waitingHashes = {};
}

void ScanComparison::fileRow(const FileReportRow& row)
{
    if (haveBaseline()) {
        compareFileRow(row);
        return;
    }
    keepRow(StepKind::File, row.sizeThousands, row.exactThousands, row.exactBytes, row.pathBytes);
}

void ScanComparison::folderRow(const FolderReportRow& row)
{
    if (m_scan.grownList)
        return; // the grown list comes after the walk, in place of the rows
    if (haveBaseline()) {
        compareFolderRow(row);
        return;
    }
    WaitingRow& kept = keepRow(StepKind::Folder, row.sizeThousands, row.exactThousands, row.exactBytes, row.pathBytes);
    kept.files = row.files;
    kept.folders = row.folders;
    kept.level = row.level;
    kept.mainLabel = row.mainLabel;
    if (row.mainLabel)
        kept.mainPath = row.path;
}

void ScanComparison::debugRow(const DebugReportRow& row)
{
    if (haveBaseline()) {
        for (ReportFormat* format : m_formats)
            format->debugRow(row);
        return;
    }
    WaitingRow& kept = keepRow(StepKind::Debug, row.sizeThousands, row.exactThousands, row.exactBytes, row.pathBytes);
    kept.level = row.level;
    kept.maxLevel = row.maxLevel;
    kept.step = row.step;
}

void ScanComparison::compareFileRow(const FileReportRow& row)
{
    // Lives on the stack while the copied row points to it, so a format can use the change only
    // during its call.
    RowChange change;
    if (const ScanBaseline::File* then = m_baseline->file(row.pathBytes)) {
        // Divided as an integer before it becomes a sum: 1999 bytes count as 1 thousand.
        change.thenThousands = ExactSum(then->bytes() / 1000);
        change.thenBytes = ExactSum(then->bytes());
    } else {
        change.isNew = true;
    }
    FileReportRow compared = row;
    compared.change = &change;
    for (ReportFormat* format : m_formats)
        format->fileRow(compared);
}

void ScanComparison::compareFolderRow(const FolderReportRow& row)
{
    // The "Main" row gives the start folder's own files; so does every row
    // of a run of all levels. A top-level row gives its subtree.
    const std::string_view path = row.mainLabel ? std::string_view("./") : row.pathBytes;
    // Both sides must measure the same thing. With topLevelTotals "./Docs/" is set against the
    // scan's tree figures, but "./" against its own ones; mixing them would show a change where
    // nothing moved.
    const bool subtree = m_settings.topLevelTotals && !row.mainLabel && path != "./";
    RowChange change;
    if (const ScanBaseline::Folder* then = m_baseline->folder(path)) {
        const FolderFigures& f = then->figures;
        change.thenThousands = subtree ? f.treeThousands : f.ownThousands;
        change.thenBytes = subtree ? f.treeBytes : f.ownBytes;
        change.thenFiles = subtree ? f.treeFiles : f.ownFiles;
        change.thenFolders = subtree ? f.treeFolders : f.ownFolders;
    } else {
        change.isNew = true;
    }
    FolderReportRow compared = row;
    compared.change = &change;
    for (ReportFormat* format : m_formats)
        format->folderRow(compared);
}

void ScanComparison::finish(const ReportTotals& totals)
{
    // The rows that waited go on, with their changes, also after an abort
    // or an error; where the reading itself failed, nothing was written.
    if (!m_baseline) {
        // The walk can end before the baseline is ready, so this is the last chance to get it. If
        // that throws, the error goes to the caller, unless the run has already failed: then its
        // own error is the one to report. The formats were never begun in either case, so they are
        // not finished.
        ScanBaseline* whole = nullptr;
        try {
            whole = &m_source.wait();
        } catch (...) {
            if (totals.end != RunEnd::Failed)
                throw;
            return;
        }
        start(*whole);
    }
    // What is gone is known only once the walk met everything there is.
    if (totals.end == RunEnd::Complete) {
        if (m_scan.grownList)
            writeGrownRows();
        else
            writeGoneRows();
    }
    for (ReportFormat* format : m_formats)
        format->finish(totals);
}

bool ScanComparison::overThreshold(double thousands) const
{
    // Strictly over, so a folder of exactly the threshold is left out; without a threshold any
    // size passes.
    return !m_settings.threshold || thousands > *m_settings.threshold;
}

void ScanComparison::writeGoneRows()
{
    std::vector<GoneReportRow> rows;
    if (m_fileList) {
        // The scan kept the paths of the files over the threshold.
        for (const std::string& path : m_baseline->namedFiles()) {
            // Only the path was kept beside the file's record, so the bytes and the met mark are
            // looked up by it.
            const ScanBaseline::File* file = m_baseline->file(path);
            if (!file || file->met())
                continue;
            rows.push_back({true, ExactSum(file->bytes() / 1000), ExactSum(file->bytes()), 0, 0,
                            Utf8Text::decode(path), path});
        }
    } else {
        for (const ScanBaseline::Folder& folder : m_baseline->folders()) {
            const std::string& path = *folder.path;
            // With topLevelTotals "./a/b/" has depth 2 and is skipped, since its figures are
            // already part of the subtree of "./a/".
            if (folder.met || path == "./" || (m_settings.topLevelTotals && depthOf(path) != 1))
                continue;
            const FolderFigures& f = folder.figures;
            const bool subtree = m_settings.topLevelTotals;
            const ExactSum& thousands = subtree ? f.treeThousands : f.ownThousands;
            if (!overThreshold(thousands.toDouble()))
                continue;
            rows.push_back({false, thousands, subtree ? f.treeBytes : f.ownBytes, subtree ? f.treeFiles : f.ownFiles,
                            subtree ? f.treeFolders : f.ownFolders, Utf8Text::decode(path), path});
        }
    }
    for (const GoneReportRow& row : rows) {
        for (ReportFormat* format : m_formats)
            format->goneRow(row);
    }
}

void ScanComparison::writeGrownRows()
{
    // The files that went: a folder's own that the run did not meet, added
    // up its subtree (the scan's folders come each after those below it).
    std::vector<ScanBaseline::Folder>& thenFolders = m_baseline->folders();
    std::vector<Real> removed(thenFolders.size(), 0);
    // One pass is enough because a folder's sum is complete before it is added to its parent. If
    // "./a/b/" lost 2 files and "./a/" 1 of its own, the first step puts 2 on "./a/" and its own
    // turn makes that 3. The parents must have been linked before, and -1 ends the chain.
    for (std::size_t i = 0; i < thenFolders.size(); ++i) {
        removed[i] += thenFolders[i].figures.ownFiles - thenFolders[i].filesMet;
        if (thenFolders[i].parent >= 0)
            removed[std::size_t(thenFolders[i].parent)] += removed[i];
    }
    // Turns a pointer back into a place in removed; it must point into this same vector.
    const auto indexOf = [&thenFolders](const ScanBaseline::Folder* folder) {
        return static_cast<std::size_t>(folder - thenFolders.data());
    };

    struct Candidate {
        GrownReportRow row;
        ExactChange change;
    };
    std::vector<Candidate> candidates;
    const auto consider = [this, &candidates](GrownReportRow row) {
        const ExactChange change = ExactChange::between(row.thenThousands, row.nowThousands);
        const double moved = change.toDouble();
        const Real threshold = m_settings.threshold.value_or(0);
        // The sign of the threshold picks the direction: at 100 a change of 150 is listed and 100
        // is not; at -100 a change of -150 is listed and -100 is not. No threshold works as 0,
        // which lists growth only.
        if (threshold >= 0 ? moved > threshold : moved < threshold)
            candidates.push_back({std::move(row), change});
    };
    // A folder and its subfolders are judged separately, so one large change can list a whole
    // chain of parents.
    for (const WalkedFolder& folder : m_walked) {
        GrownReportRow row;
        if (folder.then) {
            row.thenThousands = folder.then->figures.treeThousands;
            row.thenBytes = folder.then->figures.treeBytes;
            row.filesRemoved = removed[indexOf(folder.then)];
        } else {
            row.isNew = true;
        }
        row.nowThousands = folder.treeThousands;
        row.nowBytes = folder.treeBytes;
        row.filesAdded = folder.filesAdded;
        row.pathBytes = folder.path;
        consider(std::move(row));
    }
    // Folders the run never entered have nothing on the "now" side. Their change is a loss, so
    // they are listed only with a negative threshold.
    for (std::size_t i = 0; i < thenFolders.size(); ++i) {
        if (thenFolders[i].met)
            continue;
        GrownReportRow row;
        row.thenThousands = thenFolders[i].figures.treeThousands;
        row.thenBytes = thenFolders[i].figures.treeBytes;
        row.filesRemoved = removed[i];
        row.isGone = true;
        row.pathBytes = *thenFolders[i].path;
        consider(std::move(row));
    }

    // The largest change first: growth for a threshold of 0 or more, loss
    // for a negative one; equal changes by path.
    const bool losses = m_settings.threshold.value_or(0) < 0;
    std::ranges::sort(candidates, [losses](const Candidate& a, const Candidate& b) {
        const double x = a.change.toDouble();
        const double y = b.change.toDouble();
        if (x != y)
            return losses ? x < y : x > y;
        // Gives equal changes a fixed order, which the sort alone would not.
        return a.row.pathBytes < b.row.pathBytes;
    });
    for (Candidate& candidate : candidates) {
        candidate.row.path = Utf8Text::decode(candidate.row.pathBytes);
        for (ReportFormat* format : m_formats)
            format->grownRow(candidate.row);
    }
}

void ScanComparison::folderEntered(const std::string& path)
{
    if (haveBaseline()) {
        enter(path);
        return;
    }
    wait(StepKind::Entered, waitingPath(path));
}

void ScanComparison::fileListed(const std::string&, std::string_view name, std::int64_t)
{
    // Single files matter only to a file list and to the grown list's counts, so other runs skip
    // the hashing.
    if (!m_fileList && !m_scan.grownList)
        return;
    const std::uint64_t hash = ScanBaseline::nameHash(name);
    if (haveBaseline()) {
        listed(hash);
        return;
    }
    m_waitingHashes.push_back(hash);
    // Joins the last step only if that is a run of files too. Any step in between, such as
    // entering a folder, starts a new run, so files are replayed against the folder they were
    // listed in.
    if (!m_waiting.empty() && m_waiting.back().kind == StepKind::Listed)
        ++m_waiting.back().count;
    else
        wait(StepKind::Listed, static_cast<std::uint32_t>(m_waitingHashes.size() - 1));
}

void ScanComparison::folderDone(const std::string& path, const FolderFigures& figures)
{
    if (haveBaseline()) {
        done(path, figures);
        return;
    }
    // Only the grown list needs what a folder held; other rows come from the engine.
    if (!m_scan.grownList) {
        wait(StepKind::Done, 0);
        return;
    }
    // Pushed together with its Done step and nowhere else, which lets goOn pair the two by order.
    m_waitingFigures.push_back(figures);
    wait(StepKind::Done, waitingPath(path));
}

void ScanComparison::enter(const std::string& path)
{
    ScanBaseline::Folder* then = m_baseline->folder(path);
    if (then)
        then->met = true;
    // A folder unknown to the scan gets a frame too, with a null then, so that done closes the
    // right one.
    m_open.push_back({then, 0});
}

void ScanComparison::listed(std::uint64_t nameHash)
{
    if (m_open.empty() || !m_open.back().then)
        return;
    ScanBaseline::File* then = ScanBaseline::file(*m_open.back().then, nameHash);
    // Counts a record once, even if two listed names share its hash, so filesMet cannot exceed the
    // files kept for the folder.
    if (then && !then->met()) {
        then->markMet();
        m_open.back().then->filesMet += 1;
    }
}

void ScanComparison::done(const std::string& path, const FolderFigures& figures)
{
    if (m_open.empty())
        return;
    const OpenFrame frame = m_open.back();
    // Closed before the check for the grown list, since a file list also relies on the innermost
    // frame being the current folder.
    m_open.pop_back();
    if (!m_scan.grownList)
        return;
    const Real met = frame.then ? frame.then->filesMet : 0;
    // With 10 files now, 7 of them met and 2 added below, this gives 10 - 7 + 2 = 5, which then
    // goes to the parent. In a folder new to the run nothing is met, so each of its files counts
    // as added.
    const Real added = figures.ownFiles - met + frame.childrenAdded;
    if (!m_open.empty())
        m_open.back().childrenAdded += added;
    m_walked.push_back({path, figures.treeThousands, figures.treeBytes, added, frame.then});
}
