// The report of a run: its document, and the formats its rows go to.

#include "TreeWeighScan.h"

#include "ScanView.h"

void TreeWeighScan::obtainReportDocument()
{
    // The pane always holds a document that can be cleared, written and
    // closed; the handle of the previous run is simply replaced.
    vReport = &m_view.reportDocument();
}

void TreeWeighScan::beginReport()
{
    m_runFormats = m_formats;
    if (m_runFormats.empty()) {
        m_html.emplace(*vReport, m_format);
        m_runFormats.push_back(&*m_html);
    }
    if (m_recorder)
        m_runFormats.push_back(m_recorder);
    const bool fileList = m_view.filesOverChecked();
    for (ReportFormat* format : m_runFormats)
        format->begin(fileList);
}

void TreeWeighScan::finishReport(RunEnd end, const QString& error)
{
    const ReportTotals totals{nTotSize, nTotFiles, nTotDirs, end, error};
    if (end != RunEnd::Failed) {
        for (ReportFormat* format : m_runFormats)
            format->finish(totals);
        return;
    }
    // The run's own error is the one to show; a format that cannot even say
    // so (its stream is the one that failed) is left as it is.
    for (ReportFormat* format : m_runFormats) {
        try {
            format->fail(totals);
        } catch (const std::exception&) {
        }
    }
}

void TreeWeighScan::writeDebugRow(DebugStep step, std::int32_t level, Real size, const QString& cDirName)
{
    writeRow(&ReportFormat::debugRow, DebugReportRow{step, level, nMaxLevel, size, relativePath(cDirName),
                                                     m_relativeBytes});
}
