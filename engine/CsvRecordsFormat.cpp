/*
 * Turns records into CSV lines. Each value method appends one field to m_line and ignores its key,
 * so a value's column rests wholly on the order of the calls. begin() writes the keys themselves
 * as the header line, and finish() writes the totals record and closes the stream.
 */
#include "CsvRecordsFormat.h"

#include "DataTexts.h"
#include "ReportByteStream.h"

CsvRecordsFormat::CsvRecordsFormat(ReportByteStream& stream, const RunFacts& facts)
    : RecordsFormat(facts)
    , m_stream(stream)
{
}

void CsvRecordsFormat::begin(bool)
{
    beginRecords();
    startRecord();
    for (const std::string_view key : RunRecords::totalsKeys(isCompared()))
        text(key, key);
    endRecord();
}

void CsvRecordsFormat::startRecord()
{
    m_line.clear();
    m_fields = 0;
}

// With eight keys and five fields written, three empty fields follow. isCompared() decides the key
// count, so it must not change after the header.
void CsvRecordsFormat::endRecord()
{
    // A row leaves the totals record's own columns empty.
    while (m_fields < RunRecords::totalsKeys(isCompared()).size())
        field();
    m_line += "\r\n";
    m_stream.write(m_line);
}

// Puts a comma before every field but the first. Each value method calls it exactly once; called
// alone, it leaves the field empty.
void CsvRecordsFormat::field()
{
    if (m_fields++ > 0)
        m_line += ',';
}

void CsvRecordsFormat::finish(const ReportTotals& totals)
{
    startRecord();
    records().totals(*this, totals);
    endRecord();
    m_stream.close();
}

void CsvRecordsFormat::text(std::string_view, std::string_view utf8)
{
    field();
    DataTexts::appendCsvField(m_line, utf8);
}

void CsvRecordsFormat::none(std::string_view)
{
    field();
}

void CsvRecordsFormat::number(std::string_view, const ExactSum& value)
{
    field();
    DataTexts::appendNumber(m_line, value);
}

void CsvRecordsFormat::number(std::string_view, double value)
{
    field();
    DataTexts::appendNumber(m_line, value);
}

void CsvRecordsFormat::digits(std::string_view, std::string_view digits)
{
    field();
    // Appended without quoting, so the text must hold no comma or quote.
    m_line += digits;
}

void CsvRecordsFormat::boolean(std::string_view, bool value)
{
    field();
    m_line += value ? "true" : "false";
}

void CsvRecordsFormat::texts(std::string_view, const std::vector<std::string>& utf8)
{
    field();
    // JSON first, CSV quoting second: the array's own quotes and commas then get doubled and
    // enclosed like any other text.
    std::string array;
    DataTexts::appendJsonStrings(array, utf8);
    DataTexts::appendCsvField(m_line, array);
}
