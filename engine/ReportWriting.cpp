// The report of a run: its document, and the formats its rows go to.

#include "TreeWeighScan.h"

#include "ScanView.h"

#include <algorithm>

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
        m_html.emplace(*vReport, m_format, cAltClass);
        m_runFormats.push_back(&*m_html);
    }
    if (m_recorder)
        m_runFormats.push_back(m_recorder);
    m_rowsNeedPathTexts = std::any_of(m_runFormats.begin(), m_runFormats.end(),
                                      [](const ReportFormat* format) { return format->needsPathTexts(); });
    const bool fileList = m_switches.filesOver;
    for (ReportFormat* format : m_runFormats)
        format->begin(fileList);
}

void TreeWeighScan::finishReport(RunEnd end, const QString& error)
{
    // The totals are the labels' figures, so that the formats and the labels
    // tell the same run; after an error those of the last roll-up.
    ReportTotals totals = m_labelTotals;
    totals.end = end;
    totals.error = error;
    if (end != RunEnd::Failed) {
        for (ReportFormat* format : m_runFormats)
            format->finish(totals);
        return;
    }
    // The run's own error is the one to show; a format that cannot even say
    // so (its stream is the one that failed) is left as it is.
    for (ReportFormat* format : m_runFormats) {
        try {
            format->finish(totals);
        } catch (const std::exception&) {
        }
    }
}

void TreeWeighScan::writeDebugRow(DebugStep step, std::int32_t level, Real size, const ExactSum& exactSize,
                                  const ExactSum& exactBytes)
{
    writeRow(&ReportFormat::debugRow, DebugReportRow{step, level, nMaxLevel, size, exactSize,
                                                     relativePath(), m_relativeBytes, exactBytes});
}
