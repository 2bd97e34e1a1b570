/*
 * Builds each record in one reused string and writes it to the stream in a single call. The field
 * methods append to the open record through key(), which places the commas, so they may run only
 * after the opening brace is written and m_firstKey is set. The framing decides what stands
 * between records and around them.
 */
#include "JsonRecordsFormat.h"

#include "DataTexts.h"
#include "ReportByteStream.h"

JsonRecordsFormat::JsonRecordsFormat(ReportByteStream& stream, const RunFacts& facts, Framing framing)
    : RecordsFormat(facts)
    , m_stream(stream)
    , m_framing(framing)
{
}

void JsonRecordsFormat::begin(bool fileList)
{
    beginRecords();
    m_firstRow = true;
    if (m_framing == Framing::Object)
        m_stream.write(fileList ? std::string_view("{\"list\":\"files\",\"rows\":[") : "{\"list\":\"folders\",\"rows\":[");
}

void JsonRecordsFormat::startRecord()
{
    m_line.clear();
    // In an object the separator goes before a row, so the last one has no trailing comma.
    if (m_framing == Framing::Object)
        m_line += m_firstRow ? "\n" : ",\n";
    m_firstRow = false;
    m_line += '{';
    m_firstKey = true;
}

void JsonRecordsFormat::endRecord()
{
    m_line += '}';
    if (m_framing == Framing::Lines)
        m_line += '\n';
    m_stream.write(m_line);
}

void JsonRecordsFormat::finish(const ReportTotals& totals)
{
    m_line.clear();
    // Totals skip startRecord(), as they are no element of the rows array; with no rows the array
    // simply closes empty.
    if (m_framing == Framing::Object)
        m_line += "\n],\n\"totals\":";
    m_line += '{';
    m_firstKey = true;
    records().totals(*this, totals);
    // The second brace closes the enclosing object.
    m_line += m_framing == Framing::Object ? "}}\n" : "}\n";
    m_stream.write(m_line);
    m_stream.close();
}

void JsonRecordsFormat::key(std::string_view name)
{
    if (!m_firstKey)
        m_line += ',';
    m_firstKey = false;
    m_line += '"';
    // Written without escaping, so a name must hold no quotes, backslashes or control characters.
    m_line += name;
    m_line += "\":";
}

void JsonRecordsFormat::text(std::string_view name, std::string_view utf8)
{
    key(name);
    DataTexts::appendJsonString(m_line, utf8);
}

void JsonRecordsFormat::none(std::string_view name)
{
    key(name);
    m_line += "null";
}

void JsonRecordsFormat::number(std::string_view name, const ExactSum& value)
{
    key(name);
    DataTexts::appendNumber(m_line, value);
}

void JsonRecordsFormat::number(std::string_view name, double value)
{
    key(name);
    DataTexts::appendNumber(m_line, value);
}

void JsonRecordsFormat::digits(std::string_view name, std::string_view digits)
{
    key(name);
    // Unquoted, so the digits must already form a valid JSON number.
    m_line += digits;
}

void JsonRecordsFormat::boolean(std::string_view name, bool value)
{
    key(name);
    m_line += value ? "true" : "false";
}

void JsonRecordsFormat::texts(std::string_view name, const std::vector<std::string>& utf8)
{
    key(name);
    DataTexts::appendJsonStrings(m_line, utf8);
}
