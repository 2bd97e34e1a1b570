// The report document of a run and its debug rows.

#include "TreeWeighScan.h"

#include "ReportDocument.h"
#include "ReportTexts.h"
#include "ScanView.h"

void TreeWeighScan::obtainReportDocument()
{
    // The pane always holds a document that can be cleared, written and
    // closed; the handle of the previous run is simply replaced.
    vReport = &m_view.reportDocument();
}

void TreeWeighScan::writeDebugRow(const QString& cProc, const QString& cLog)
{
    vReport->write(ReportTexts::debugRow(cProc, cLog));
}
