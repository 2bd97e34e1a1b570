#include "RecordedReport.h"

#include "CsvReportFormat.h"
#include "JsonReportFormat.h"
#include "ScanErrors.h"
#include "Utf8Text.h"

#include <limits>
#include <type_traits>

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

void RecordedReport::addTexts(Row& row, const QString& path, std::string_view bytes)
{
    row.bytes.start = offsetOf(m_texts.size());
    m_texts += bytes;
    row.bytes.length = offsetOf(bytes.size());
    // Most names are UTF-8: then the shown text is the bytes, kept once.
    Utf8Text::assign(m_shown, path);
    if (m_shown != bytes) {
        row.hasShownText = true;
        row.shown.start = offsetOf(m_texts.size());
        m_texts += m_shown;
        row.shown.length = offsetOf(m_shown.size());
    }
}

std::string_view RecordedReport::textOf(TextSpan span) const
{
    return std::string_view(m_texts.data() + span.start, span.length);
}

void RecordedReport::finish(const ReportTotals& totals)
{
    m_totals = totals;
    m_ended = true;
}

void RecordedReport::replay(ReportFormat& format) const
{
    format.begin(m_fileList);
    for (const Row& row : m_rows) {
        std::visit(
            [&](auto values) {
                values.pathBytes = textOf(row.bytes);
                values.path = Utf8Text::decode(row.hasShownText ? textOf(row.shown) : values.pathBytes);
                using Values = decltype(values);
                if constexpr (std::is_same_v<Values, FileReportRow>)
                    format.fileRow(values);
                else if constexpr (std::is_same_v<Values, FolderReportRow>)
                    format.folderRow(values);
                else
                    format.debugRow(values);
            },
            row.values);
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
