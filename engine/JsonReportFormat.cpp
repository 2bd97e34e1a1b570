/*
 * Streams one JSON object: begin() opens it and its rows array, each row method builds a line in
 * m_line and writes it, and finish() closes the array and adds the totals. The calls must come in
 * that order, since the pieces are valid JSON only together. Nothing but the current line is held
 * here, whatever the number of rows.
 */
#include "JsonReportFormat.h"

#include "DataTexts.h"
#include "ReportByteStream.h"

using DataTexts::appendJsonString;
using DataTexts::appendNumber;

namespace {

// A figure of the totals, or null where the run showed none.
template <typename Figure>
void appendFigure(std::string& out, const std::optional<Figure>& figure)
{
    // An empty optional gives null, which keeps a figure that was never shown apart from a real 0.
    if (figure)
        appendNumber(out, *figure);
    else
        out += "null";
}

} // namespace

JsonReportFormat::JsonReportFormat(ReportByteStream& stream) : m_stream(stream) {}

void JsonReportFormat::begin(bool fileList)
{
    m_firstRow = true;
    m_stream.write(fileList ? std::string_view("{\"list\":\"files\",\"rows\":[") : "{\"list\":\"folders\",\"rows\":[");
}

// Replaces the last line's text and leaves the new row's object open; the caller adds the fields,
// each with its own leading comma, and the closing brace.
void JsonReportFormat::startRow(const char* kind)
{
    // Rows are separated, not terminated, by commas.
    m_line = m_firstRow ? "\n{\"kind\":\"" : ",\n{\"kind\":\"";
    m_firstRow = false;
    m_line += kind;
    m_line += '"';
}

void JsonReportFormat::appendPath(const QString& path, std::string_view bytes)
{
    const QByteArray text = path.toUtf8();
    const std::string_view textView(text.constData(), static_cast<std::size_t>(text.size()));
    m_line += ",\"path\":";
    appendJsonString(m_line, textView);
    // Compares the encoded text with the raw bytes: a name byte FF shown as U+FFFD encodes to EF
    // BF BD, which differs, so the exact bytes are added as Base64. For a plain UTF-8 name the two
    // match and the key is left out.
    if (textView != bytes) {
        m_line += ",\"path_base64\":\"";
        DataTexts::appendBase64(m_line, bytes);
        m_line += '"';
    }
}

void JsonReportFormat::fileRow(const FileReportRow& row)
{
    startRow("file");
    m_line += ",\"size_kB\":";
    appendNumber(m_line, row.exactThousands);
    appendPath(row.path, row.pathBytes);
    m_line += '}';
    m_stream.write(m_line);
}

void JsonReportFormat::folderRow(const FolderReportRow& row)
{
    startRow("folder");
    m_line += ",\"size_kB\":";
    appendNumber(m_line, row.exactThousands);
    // The quotes are written around both cases, so a level of 2 comes out as the string "2", the
    // same JSON type as "Main".
    m_line += ",\"level\":\"";
    if (row.mainLabel)
        m_line += "Main";
    else
        appendNumber(m_line, row.level);
    m_line += "\",\"files\":";
    appendNumber(m_line, row.files);
    m_line += ",\"folders\":";
    appendNumber(m_line, row.folders);
    appendPath(row.path, row.pathBytes);
    m_line += '}';
    m_stream.write(m_line);
}

void JsonReportFormat::debugRow(const DebugReportRow& row)
{
    startRow("debug");
    m_line += ",\"step\":\"";
    m_line += DataTexts::stepWord(row.step);
    m_line += '"';
    m_line += ",\"level\":";
    appendNumber(m_line, row.level);
    m_line += ",\"max_level\":";
    appendNumber(m_line, row.maxLevel);
    m_line += ",\"size_kB\":";
    appendNumber(m_line, row.exactThousands);
    appendPath(row.path, row.pathBytes);
    m_line += '}';
    m_stream.write(m_line);
}

void JsonReportFormat::finish(const ReportTotals& totals)
{
    // Whatever ended the run, the object is closed.
    m_line = "\n],\n\"totals\":{\"size_kB\":";
    // The totals come from the caller and are not added up from the rows written.
    appendFigure(m_line, totals.sizeThousands);
    m_line += ",\"files\":";
    appendFigure(m_line, totals.files);
    m_line += ",\"folders\":";
    appendFigure(m_line, totals.folders);
    m_line += ",\"status\":\"";
    m_line += DataTexts::statusWord(totals.end);
    m_line += '"';
    // The message is free text and so is escaped, unlike the fixed words for kind, step and
    // status.
    if (totals.end == RunEnd::Failed) {
        m_line += ",\"error\":";
        const QByteArray message = totals.error.toUtf8();
        appendJsonString(m_line, std::string_view(message.constData(), static_cast<std::size_t>(message.size())));
    }
    // Closes the totals and then the whole object, which has to be written before the stream is
    // closed.
    m_line += "}}\n";
    m_stream.write(m_line);
    m_stream.close();
}
