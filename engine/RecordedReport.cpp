/*
 * Keeps a run's rows in flat arrays and gives them back by index or as a whole replay. The path
 * bytes share one string, and where a row's path ends follows from where the next one starts, so
 * rows are only ever appended. An oversized exact size or a differing shown text goes to a side
 * list in row order, marked by a flag on the row and found by binary search. In a compared run
 * m_changes gains one entry with each row, so one index serves both.
 */
#include "RecordedReport.h"

#include "CsvReportFormat.h"
#include "JsonReportFormat.h"
#include "ScanErrors.h"
#include "Utf8Text.h"

#include <algorithm>
#include <limits>

namespace {

// Guards the 32-bit offsets and row numbers that keep a Row small: 4294967295 still passes,
// 4294967296 throws instead of wrapping round to 0.
std::uint32_t offsetOf(std::size_t value)
{
    // Beyond 4 GiB of paths, or 4 G rows, is more than a report could show.
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw EOutOfMemory();
    return static_cast<std::uint32_t>(value);
}

// A compared row's change: its size where it is new.
void setChange(RecordedRow& values, const RowChange* change)
{
    // Reads sizeThousands, so the caller must have set it first. A size of 120 against 100 in the
    // scan gives 20, and a new row of 120 gives 120. Without a change the row counts as not new
    // and its change stays 0; recordChange handles that case itself.
    values.isNew = change && change->isNew;
    if (change)
        values.change = change->isNew ? values.sizeThousands : values.sizeThousands - change->thenThousands.toDouble();
}

} // namespace

// The path and the exact size are not copied and keep their defaults, here and in the two
// overloads below.
RecordedRow recordedValuesOf(const FileReportRow& row)
{
    RecordedRow values;
    values.kind = RecordedRowKind::File;
    values.sizeThousands = row.sizeThousands;
    setChange(values, row.change);
    return values;
}

RecordedRow recordedValuesOf(const FolderReportRow& row)
{
    RecordedRow values;
    values.kind = RecordedRowKind::Folder;
    values.mainLabel = row.mainLabel;
    values.level = row.level;
    values.sizeThousands = row.sizeThousands;
    values.files = row.files;
    values.folders = row.folders;
    setChange(values, row.change);
    return values;
}

RecordedRow recordedValuesOf(const DebugReportRow& row)
{
    RecordedRow values;
    values.kind = RecordedRowKind::Debug;
    values.step = row.step;
    values.level = row.level;
    values.maxLevel = row.maxLevel;
    values.sizeThousands = row.sizeThousands;
    return values;
}

void RecordedReport::compareWith(const ComparedScan& scan)
{
    m_comparing = true;
    m_comparedScan = scan;
}

void RecordedReport::begin(bool fileList)
{
    m_fileList = fileList;
    m_ended = false;
    // Takes over what compareWith announced and clears it, so the comparison holds for this run
    // alone and the next one is uncompared unless told again.
    m_compared = m_comparing;
    m_comparing = false;
    if (!m_compared)
        m_comparedScan = {};
    m_changes.clear();
    m_totals = {};
    m_rows.clear();
    m_texts.clear();
    m_shownTexts.clear();
    m_shownTextBytes.clear();
    m_largeSizes.clear();
}

RecordedReport::Row& RecordedReport::addRow(RecordedRowKind kind, const QString& path, std::string_view bytes,
                                            const ExactSum& exactThousands)
{
    // The reference is good only until the next row is added, as m_rows may then move.
    Row& row = m_rows.emplace_back();
    row.kind = kind;
    // For a larger sum these low bits are not the size; the flag sends exactSizeOf to m_largeSizes
    // instead.
    row.exactThousands = exactThousands.low64Bits();
    if (!exactThousands.fitsIn64Bits()) {
        row.flags |= kLargeSize;
        m_largeSizes.emplace_back(offsetOf(m_rows.size() - 1), exactThousands);
    }
    row.pathStart = offsetOf(m_texts.size());
    m_texts += bytes;
    // The result is dropped, the check is what counts: it throws on the row whose path passes the
    // limit, not on the one after it.
    offsetOf(m_texts.size());
    // The walk shows every name as its bytes decoded; keep the text apart
    // only where a caller gave another.
    if (!bytes.empty() || !path.isEmpty()) {
        Utf8Text::assign(m_shown, path);
        // The cheap byte comparison settles names in valid UTF-8. Invalid bytes show as U+FFFD, so
        // they differ there and need the decoding to prove that the text can be made again from
        // the bytes. The path text must therefore be filled in: a null one beside real bytes would
        // be kept as an empty text.
        if (m_shown != bytes && path != Utf8Text::decode(bytes)) {
            row.flags |= kOwnShownText;
            // Pushed before the text is appended, so that the start is the old end of
            // m_shownTextBytes.
            m_shownTexts.push_back({offsetOf(m_rows.size() - 1), offsetOf(m_shownTextBytes.size()),
                                    offsetOf(m_shown.size())});
            m_shownTextBytes += m_shown;
        }
    }
    return row;
}

void RecordedReport::recordChange(const RowChange* change, Real sizeThousands)
{
    if (!m_compared)
        return;
    // A row the comparison gave no change is new.
    RecordedRow values;
    values.sizeThousands = sizeThousands;
    setChange(values, change);
    if (!change || values.isNew) {
        m_rows.back().flags |= kNew;
        values.change = sizeThousands;
    }
    // Exactly one entry a row, or later rows would read their neighbour's change.
    m_changes.push_back(values.change);
}

void RecordedReport::fileRow(const FileReportRow& values)
{
    Row& row = addRow(RecordedRowKind::File, values.path, values.pathBytes, values.exactThousands);
    row.sizeThousands = values.sizeThousands;
    recordChange(values.change, values.sizeThousands);
}

void RecordedReport::folderRow(const FolderReportRow& values)
{
    Row& row = addRow(RecordedRowKind::Folder, values.path, values.pathBytes, values.exactThousands);
    row.sizeThousands = values.sizeThousands;
    row.level = values.level;
    row.files = values.files;
    row.folders = values.folders;
    if (values.mainLabel)
        row.flags |= kMainLabel;
    recordChange(values.change, values.sizeThousands);
}

void RecordedReport::goneRow(const GoneReportRow& values)
{
    // Outside a compared run the row is dropped whole, before addRow can touch the recording.
    if (!m_compared)
        return;
    Row& row = addRow(values.isFile ? RecordedRowKind::File : RecordedRowKind::Folder, values.path, values.pathBytes,
                      values.thenThousands);
    row.sizeThousands = values.thenThousands.toDouble();
    row.files = values.thenFiles;
    row.folders = values.thenFolders;
    row.flags |= kGone;
    // All of the size went away: a folder of 40 in the scan has the change -40.
    m_changes.push_back(-row.sizeThousands);
}

void RecordedReport::debugRow(const DebugReportRow& values)
{
    Row& row = addRow(RecordedRowKind::Debug, values.path, values.pathBytes, values.exactThousands);
    row.sizeThousands = values.sizeThousands;
    row.level = values.level;
    row.maxLevel = values.maxLevel;
    if (values.step == DebugStep::RolledUp)
        row.flags |= kRolledUp;
    // Debug rows have no change; the 0 keeps m_changes in step with m_rows.
    if (m_compared)
        m_changes.push_back(0);
}

void RecordedReport::finish(const ReportTotals& totals)
{
    m_totals = totals;
    m_ended = true;
}

// With the paths "./" and "./Docs/" the starts are 0 and 2, so row 0 is bytes 0 to 2 and row 1
// runs to the end of m_texts, 9. The view points into m_texts and does not outlive the next added
// row, begin or compact.
std::string_view RecordedReport::pathBytes(std::size_t index) const
{
    const std::size_t start = m_rows[index].pathStart;
    const std::size_t end = index + 1 < m_rows.size() ? m_rows[index + 1].pathStart : m_texts.size();
    return std::string_view(m_texts).substr(start, end - start);
}

RecordedRow RecordedReport::row(std::size_t index) const
{
    const Row& kept = m_rows[index];
    RecordedRow row;
    row.kind = kept.kind;
    row.mainLabel = kept.flags & kMainLabel;
    row.step = kept.flags & kRolledUp ? DebugStep::RolledUp : DebugStep::FolderWalked;
    row.level = kept.level;
    row.maxLevel = kept.maxLevel;
    row.sizeThousands = kept.sizeThousands;
    row.exactThousands = exactSizeOf(index);
    row.files = kept.files;
    row.folders = kept.folders;
    row.pathBytes = pathBytes(index);
    row.isNew = kept.flags & kNew;
    row.isGone = kept.flags & kGone;
    // m_changes is empty in an uncompared run, which gives 0 for its rows.
    row.change = index < m_changes.size() ? m_changes[index] : 0;
    return row;
}

ExactSum RecordedReport::exactSizeOf(std::size_t index) const
{
    if (!(m_rows[index].flags & kLargeSize))
        return ExactSum(m_rows[index].exactThousands);
    // Entries were appended as rows came, so they are sorted by row. The flag guarantees a match,
    // which is why the result is used without a check against the end.
    const auto it = std::lower_bound(m_largeSizes.begin(), m_largeSizes.end(), index,
                                     [](const auto& large, std::size_t row) { return large.first < row; });
    return it->second;
}

QString RecordedReport::shownPath(std::size_t index) const
{
    if (m_rows[index].flags & kOwnShownText) {
        const auto it = std::lower_bound(m_shownTexts.begin(), m_shownTexts.end(), index,
                                         [](const ShownText& shown, std::size_t row) { return shown.row < row; });
        return QString::fromUtf8(m_shownTextBytes.data() + it->start, qsizetype(it->length));
    }
    return Utf8Text::decode(pathBytes(index));
}

void RecordedReport::compact()
{
    m_rows.shrink_to_fit();
    m_texts.shrink_to_fit();
    m_shownTexts.shrink_to_fit();
    m_shownTextBytes.shrink_to_fit();
    m_largeSizes.shrink_to_fit();
    m_changes.shrink_to_fit();
}

std::size_t RecordedReport::bytesHeld() const
{
    // Counts capacity, not size, so the figure falls after compact where room was given back.
    return m_rows.capacity() * sizeof(Row) + m_texts.capacity() + m_shownTexts.capacity() * sizeof(ShownText)
        + m_shownTextBytes.capacity() + m_shown.capacity()
        + m_largeSizes.capacity() * sizeof(std::pair<std::uint32_t, ExactSum>) + m_changes.capacity() * sizeof(Real);
}

void RecordedReport::replay(ReportFormat& format) const
{
    format.begin(m_fileList);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const RecordedRow values = row(i);
        if (values.isGone)
            continue;
        switch (values.kind) {
        case RecordedRowKind::File:
            // The change pointer is left null and compareWith is not called on the format, so it
            // sees a plain run even where this one was compared.
            format.fileRow({values.sizeThousands, values.exactThousands, shownPath(i), values.pathBytes, {}});
            break;
        case RecordedRowKind::Folder:
            format.folderRow({values.sizeThousands, values.exactThousands, values.mainLabel, values.level,
                              values.files, values.folders, shownPath(i), values.pathBytes, {}});
            break;
        case RecordedRowKind::Debug:
            format.debugRow({values.step, values.level, values.maxLevel, values.sizeThousands,
                             values.exactThousands, shownPath(i), values.pathBytes, {}});
            break;
        }
    }
    format.finish(m_totals);
}

void RecordedReport::writeCsv(ReportByteStream& stream) const
{
    CsvReportFormat format(stream);
    replay(format);
}

void RecordedReport::writeJson(ReportByteStream& stream) const
{
    JsonReportFormat format(stream);
    replay(format);
}
