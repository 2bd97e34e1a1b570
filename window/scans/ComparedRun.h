#pragma once

#include "ComparedHtmlReportFormat.h"
#include "BaselineReading.h"
#include "ScanComparison.h"

#include <QCoreApplication>
#include <QString>

class NumberFormat;
class RecordedReport;
class ReportDocument;

// One run of the window compared with a saved scan ("Compare With Scan…"):
// the scan read as the run will walk it, and what the run's rows go through
// on their way to the report pane's document and to the recording the pane
// and the map read.
class ComparedRun {
    Q_DECLARE_TR_FUNCTIONS(ComparedRun)

public:
    // Begins to read the scan (on a thread of its own); throws
    // std::runtime_error with the reason where it cannot be compared with
    // the run.
    ComparedRun(const ComparisonRequest& request, ReportDocument& document, const NumberFormat& format,
                RecordedReport& recorded);
    ComparedRun(const ComparedRun&) = delete;
    ComparedRun& operator=(const ComparedRun&) = delete;

    // The engine's format for the run, and the listener of its source.
    ScanComparison& comparison() { return *m_comparison; }
    // What the strip says while the comparison is shown.
    QString description() const;

private:
    BaselineReading m_read;
    QString m_stripe;
    ComparedHtmlReportFormat m_html;
    std::optional<ScanComparison> m_comparison;
};
