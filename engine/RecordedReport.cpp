#include "RecordedReport.h"

#include "CsvReportFormat.h"
#include "JsonReportFormat.h"
#include "ScanErrors.h"
#include "Utf8Text.h"

#include <limits>

namespace {

std::uint32_t offsetOf(std::size_t value)
{
    // Texts beyond 4 GiB of paths are more than a report could show.
    if (value > std::numeric_limits<std::uint32_t>::max())
        throw EOutOfMemory();
    return static_cast<std::uint32_t>(value);
}

} // namespace

void RecordedReport::begin(bool fileList)
{
    m_fileList = fileList;
    m_ended = false;
    m_totals = {};
    m_rows.clear();
    m_texts.clear();
}

void RecordedReport::addTexts(Row& row, const QString& path, std::string_view bytes1, std::string_view bytes2)
{
    row.bytesStart = offsetOf(m_texts.size());
    m_texts += bytes1;
    m_texts += bytes2;
    row.bytesLength = offsetOf(m_texts.size() - row.bytesStart);
    // Most names are UTF-8: then the shown text is the bytes, kept once.
    Utf8Text::assign(m_shown, path);
    const std::string_view bytes(m_texts.data() + row.bytesStart, row.bytesLength);
    if (m_shown != bytes) {
        row.hasShownText = true;
        row.shownStart = offsetOf(m_texts.size());
        m_texts += m_shown;
        row.shownLength = offsetOf(m_texts.size() - row.shownStart);
    }
}

void RecordedReport::fileRow(const FileReportRow& row)
{
    Row recorded;
    recorded.kind = Kind::File;
    recorded.size = row.sizeThousands;
    addTexts(recorded, row.path, row.folderBytes, row.nameBytes);
    m_rows.push_back(recorded);
}

void RecordedReport::folderRow(const FolderReportRow& row)
{
    Row recorded;
    recorded.kind = Kind::Folder;
    recorded.flag = row.striped;
    recorded.size = row.sizeThousands;
    recorded.mainLabel = row.mainLabel;
    recorded.level = row.level;
    recorded.files = row.files;
    recorded.folders = row.folders;
    addTexts(recorded, row.path, row.pathBytes);
    m_rows.push_back(recorded);
}

void RecordedReport::debugRow(const DebugReportRow& row)
{
    Row recorded;
    recorded.kind = Kind::Debug;
    recorded.flag = row.step == DebugStep::RolledUp;
    recorded.level = row.level;
    recorded.maxLevel = row.maxLevel;
    recorded.size = row.sizeThousands;
    addTexts(recorded, row.path, row.pathBytes);
    m_rows.push_back(recorded);
}

void RecordedReport::finish(const ReportTotals& totals)
{
    m_totals = totals;
    m_ended = true;
}

void RecordedReport::fail(const ReportTotals& totals)
{
    finish(totals);
}

void RecordedReport::replay(ReportFormat& format) const
{
    format.begin(m_fileList);
    for (const Row& row : m_rows) {
        const std::string_view bytes(m_texts.data() + row.bytesStart, row.bytesLength);
        const std::string_view shown =
            row.hasShownText ? std::string_view(m_texts.data() + row.shownStart, row.shownLength) : bytes;
        const QString path = QString::fromUtf8(shown.data(), qsizetype(shown.size()));
        switch (row.kind) {
        case Kind::File:
            format.fileRow(FileReportRow{row.size, path, bytes, {}});
            break;
        case Kind::Folder:
            format.folderRow(
                FolderReportRow{row.flag, row.size, row.mainLabel, row.level, row.files, row.folders, path, bytes});
            break;
        case Kind::Debug:
            format.debugRow(DebugReportRow{row.flag ? DebugStep::RolledUp : DebugStep::FolderWalked, row.level,
                                           row.maxLevel, row.size, path, bytes});
            break;
        }
    }
    if (m_totals.end == RunEnd::Failed)
        format.fail(m_totals);
    else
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
