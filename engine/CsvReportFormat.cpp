#include "CsvReportFormat.h"

#include "DataTexts.h"
#include "ReportByteStream.h"

using DataTexts::appendCsvField;
using DataTexts::appendNumber;

CsvReportFormat::CsvReportFormat(ReportByteStream& stream) : m_stream(stream) {}

void CsvReportFormat::begin(bool)
{
    m_line = "kind,size_kB,level,files,folders,path,step,max_level,status\r\n";
    flushLine();
}

void CsvReportFormat::fileRow(const FileReportRow& row)
{
    m_line = "file,";
    appendNumber(m_line, row.sizeThousands);
    m_line += ",,,,";
    m_path.assign(row.folderBytes);
    m_path += row.nameBytes;
    appendCsvField(m_line, m_path);
    m_line += ",,,\r\n";
    flushLine();
}

void CsvReportFormat::folderRow(const FolderReportRow& row)
{
    m_line = "folder,";
    appendNumber(m_line, row.sizeThousands);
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
    appendNumber(m_line, row.sizeThousands);
    m_line += ',';
    appendNumber(m_line, row.level);
    m_line += ",,,";
    appendCsvField(m_line, row.pathBytes);
    m_line += row.step == DebugStep::FolderWalked ? ",walked," : ",rolled-up,";
    appendNumber(m_line, row.maxLevel);
    m_line += ",\r\n";
    flushLine();
}

void CsvReportFormat::finish(const ReportTotals& totals)
{
    writeTotals(totals);
    m_stream.close();
}

void CsvReportFormat::fail(const ReportTotals& totals)
{
    // Every line written so far is whole; the totals line says the run failed.
    writeTotals(totals);
    m_stream.close();
}

void CsvReportFormat::writeTotals(const ReportTotals& totals)
{
    m_line = "totals,";
    appendNumber(m_line, totals.sizeThousands);
    m_line += ",,";
    appendNumber(m_line, totals.files);
    m_line += ',';
    appendNumber(m_line, totals.folders);
    m_line += ",,,,";
    m_line += totals.end == RunEnd::Complete ? "complete" : totals.end == RunEnd::Aborted ? "aborted" : "error";
    m_line += "\r\n";
    flushLine();
}

void CsvReportFormat::flushLine()
{
    m_stream.write(m_line);
}
