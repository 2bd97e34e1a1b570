#pragma once

#include "NumberFormat.h"
#include "ReportFormat.h"

class ReportDocument;

// The HTML report: head, the table header of the mode, one table row per
// row, footer; written into a ReportDocument piece by piece.
class HtmlReportFormat : public ReportFormat {
public:
    HtmlReportFormat(ReportDocument& document, NumberFormat numberFormat);

    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    void finish(const ReportTotals& totals) override;
    // An error leaves the document as far as it was written.
    void fail(const ReportTotals&) override {}

private:
    ReportDocument& m_document;
    const NumberFormat m_format;
    QString m_row; // each row is built here, in a buffer kept from row to row
};
