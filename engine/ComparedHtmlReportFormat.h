#pragma once

#include "ComparedScan.h"
#include "NumberFormat.h"
#include "ReportFormat.h"

class ReportDocument;
struct RecordedRow;

// The HTML report of a run compared with a saved scan: the report's rows
// with a column of their own for the change since the scan ("+1.250",
// "new"), then the rows of what is gone; or the list of folders whose
// subtree changed by more than the threshold. A line above the table can
// name the scan (the window names it in its own strip). Written only with a
// comparison: the report of a run alone is HtmlReportFormat's.
class ComparedHtmlReportFormat : public ReportFormat {
public:
    enum class Caption : std::uint8_t { Shown, Left };

    ComparedHtmlReportFormat(ReportDocument& document, NumberFormat numberFormat, QString& stripe,
                             Caption caption = Caption::Shown);

    void compareWith(const ComparedScan& scan) override;
    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void goneRow(const GoneReportRow& row) override;
    void grownRow(const GrownReportRow& row) override;
    void finish(const ReportTotals& totals) override;

    // "+1.250", "-0.300", "0.000": a change in thousands of bytes, as MB.
    static void appendChange(QString& out, const NumberFormat& format, double thousands);
    // The markup of one row of a compared run, as the report writes it
    // (see HtmlReportFormat::appendRow).
    static void appendRow(QString& out, const NumberFormat& format, const RecordedRow& row, QStringView path,
                          QStringView stripe);

private:
    void nextStripe();

    ReportDocument& m_document;
    const NumberFormat m_format;
    QString& m_stripe;
    const Caption m_caption;
    ComparedScan m_scan;
    QString m_row;
};
