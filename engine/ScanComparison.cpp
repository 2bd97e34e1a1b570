#include "ScanComparison.h"

#include "ExactChange.h"
#include "Utf8Text.h"

#include <algorithm>
#include <utility>

namespace {

// How far a folder depth of a row path ("./a/" is 1, "./a/b/" 2).
std::size_t depthOf(std::string_view path)
{
    return static_cast<std::size_t>(std::ranges::count(path, '/')) - 1;
}

} // namespace

ScanComparison::ScanComparison(ScanBaseline& baseline, std::vector<ReportFormat*> formats, ComparedScan scan,
                               Settings settings)
    : m_baseline(baseline)
    , m_formats(std::move(formats))
    , m_scan(std::move(scan))
    , m_settings(settings)
{
}

void ScanComparison::begin(bool fileList)
{
    m_fileList = fileList;
    for (ReportFormat* format : m_formats) {
        format->compareWith(m_scan);
        format->begin(fileList);
    }
}

void ScanComparison::fileRow(const FileReportRow& row)
{
    RowChange change;
    if (const ScanBaseline::File* then = m_baseline.file(row.pathBytes)) {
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

void ScanComparison::folderRow(const FolderReportRow& row)
{
    if (m_scan.grownList)
        return; // the grown list comes after the walk, in place of the rows
    // The "Main" row gives the start folder's own files; so does every row
    // of a run of all levels. A top-level row gives its subtree.
    const std::string_view path = row.mainLabel ? std::string_view("./") : row.pathBytes;
    const bool subtree = m_settings.topLevelTotals && !row.mainLabel && path != "./";
    RowChange change;
    if (const ScanBaseline::Folder* then = m_baseline.folder(path)) {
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

void ScanComparison::debugRow(const DebugReportRow& row)
{
    for (ReportFormat* format : m_formats)
        format->debugRow(row);
}

void ScanComparison::finish(const ReportTotals& totals)
{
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
    return !m_settings.threshold || thousands > *m_settings.threshold;
}

void ScanComparison::writeGoneRows()
{
    std::vector<GoneReportRow> rows;
    if (m_fileList) {
        // The scan kept the paths of the files over the threshold.
        for (const std::string& path : m_baseline.namedFiles()) {
            const ScanBaseline::File* file = m_baseline.file(path);
            if (!file || file->met())
                continue;
            rows.push_back({true, ExactSum(file->bytes() / 1000), ExactSum(file->bytes()), 0, 0,
                            Utf8Text::decode(path), path});
        }
    } else {
        for (const ScanBaseline::Folder& folder : m_baseline.folders()) {
            const std::string& path = *folder.path;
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
    std::vector<ScanBaseline::Folder>& thenFolders = m_baseline.folders();
    std::vector<Real> removed(thenFolders.size(), 0);
    for (std::size_t i = 0; i < thenFolders.size(); ++i) {
        removed[i] += thenFolders[i].figures.ownFiles - thenFolders[i].filesMet;
        if (thenFolders[i].parent >= 0)
            removed[std::size_t(thenFolders[i].parent)] += removed[i];
    }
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
        if (threshold >= 0 ? moved > threshold : moved < threshold)
            candidates.push_back({std::move(row), change});
    };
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
    ScanBaseline::Folder* then = m_baseline.folder(path);
    if (then)
        then->met = true;
    m_open.push_back({then, 0});
}

void ScanComparison::fileListed(const std::string&, std::string_view name, std::int64_t)
{
    if ((!m_fileList && !m_scan.grownList) || m_open.empty() || !m_open.back().then)
        return;
    ScanBaseline::File* then = ScanBaseline::file(*m_open.back().then, name);
    if (then && !then->met()) {
        then->markMet();
        m_open.back().then->filesMet += 1;
    }
}

void ScanComparison::folderDone(const std::string& path, const FolderFigures& figures)
{
    if (m_open.empty())
        return;
    const OpenFrame frame = m_open.back();
    m_open.pop_back();
    if (!m_scan.grownList)
        return;
    const Real met = frame.then ? frame.then->filesMet : 0;
    const Real added = figures.ownFiles - met + frame.childrenAdded;
    if (!m_open.empty())
        m_open.back().childrenAdded += added;
    m_walked.push_back({path, figures.treeThousands, figures.treeBytes, added, frame.then});
}
