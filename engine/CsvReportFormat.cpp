/*
 * Writes each row as one CSV line of nine columns, with the separators spelled out by hand. Every
 * line therefore needs eight commas outside its fields, and a new column means changing the header
 * and all four line builders. Each method fills m_line afresh and flushes it; finish() writes the
 * totals line however the run ended, then closes the stream.
 */
#include "CsvReportFormat.h"

#include "DataTexts.h"
#include "ReportByteStream.h"

using DataTexts::appendCsvField;
using DataTexts::appendNumber;

namespace {

// A figure of the totals, or an empty field where the run showed none.
template <typename Figure>
void appendFigure(std::string& out, const std::optional<Figure>& figure)
{
    // The caller writes the commas, so a missing figure leaves its column empty without shifting
    // the others.
    if (figure)
        appendNumber(out, *figure);
}

} // namespace

CsvReportFormat::CsvReportFormat(ReportByteStream& stream) : m_stream(stream) {}

void CsvReportFormat::begin(bool)
{
    m_line = "kind,size_kB,level,files,folders,path,step,max_level,status\r\n";
    flushLine();
}

void CsvReportFormat::fileRow(const FileReportRow& row)
{
    m_line = "file,";
    appendNumber(m_line, row.exactThousands);
    // Four commas pass over level, files and folders to reach the path; the three after it leave
    // step, max_level and status empty.
    m_line += ",,,,";
    appendCsvField(m_line, row.pathBytes);
    m_line += ",,,\r\n";
    flushLine();
}

void CsvReportFormat::folderRow(const FolderReportRow& row)
{
    m_line = "folder,";
    appendNumber(m_line, row.exactThousands);
    m_line += ',';
    if (row.mainLabel)
        m_line += "Main";
    else
        appendNumber(m_line, row.level);
    m_line += ',';
    appendNumber(m_line, row.files);
    m_line += ',';
    appendNumber(m_line, row.folders);
    m_line += ',';
    appendCsvField(m_line, row.pathBytes);
    m_line += ",,,\r\n";
    flushLine();
}

void CsvReportFormat::debugRow(const DebugReportRow& row)
{
    m_line = "debug,";
    appendNumber(m_line, row.exactThousands);
    m_line += ',';
    appendNumber(m_line, row.level);
    // Passes over files and folders, which a debug row does not have.
    m_line += ",,,";
    appendCsvField(m_line, row.pathBytes);
    m_line += ',';
    m_line += DataTexts::stepWord(row.step);
    m_line += ',';
    appendNumber(m_line, row.maxLevel);
    m_line += ",\r\n";
    flushLine();
}

void CsvReportFormat::finish(const ReportTotals& totals)
{
    // After an error every line written so far is whole; the totals line
    // says the run failed.
    m_line = "totals,";
    appendFigure(m_line, totals.sizeThousands);
    m_line += ",,";
    appendFigure(m_line, totals.files);
    m_line += ',';
    appendFigure(m_line, totals.folders);
    // Passes over path, step and max_level, so that the status lands in the ninth column.
    m_line += ",,,,";
    m_line += DataTexts::statusWord(totals.end);
    m_line += "\r\n";
    flushLine();
    m_stream.close();
}

void CsvReportFormat::flushLine()
{
    m_stream.write(m_line);
}
