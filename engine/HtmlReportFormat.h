#pragma once

#include "NumberFormat.h"
#include "ReportFormat.h"

#include <string>
#include <string_view>

class ReportByteStream;
class ReportDocument;
struct RecordedRow;

// The HTML report: head, the table header of the mode, one table row per
// row, footer; written into a ReportDocument piece by piece. Folder rows
// are striped in turn; `stripe` is the attribute of the next one, kept by
// whoever makes the format, since the turn carries on from one run's report
// to the next.
class HtmlReportFormat : public ReportFormat {
public:
    HtmlReportFormat(ReportDocument& document, NumberFormat numberFormat, QString& stripe);

    void begin(bool fileList) override;
    void fileRow(const FileReportRow& row) override;
    void folderRow(const FolderReportRow& row) override;
    void debugRow(const DebugReportRow& row) override;
    // An error leaves the document as far as it was written.
    void finish(const ReportTotals& totals) override;
    // A row's text is made from its bytes where the walk gives none.
    bool needsPathTexts() const override { return false; }

    // The markup of one row as the report writes it, appended to `out`:
    // `path` is the text the row shows, `stripe` the attribute of a folder
    // row (ReportTexts::altClass() or nothing).
    static void appendRow(QString& out, const NumberFormat& format, const RecordedRow& row, QStringView path,
                          QStringView stripe);

private:
    // Whether a row whose path the walk gave as bytes alone can go to the
    // document as UTF-8 straight from them.
    bool writesAsUtf8(std::string_view pathBytes) const;
    // Room for a row of `bytes` written as UTF-8, at the start of m_rowBytes.
    char* rowRoom(std::size_t bytes);
    // A row's path text: the one given, or where the walk gave none its bytes decoded.
    static QString pathText(const QString& text, std::string_view bytes);

    ReportDocument& m_document;
    ReportByteStream* const m_utf8; // the document's UTF-8 stream, if it is one
    const NumberFormat m_format;
    QString& m_stripe;
    QString m_row; // each row is built here, in a buffer kept from row to row
    std::string m_rowBytes; // or here, as UTF-8, over the last row's bytes
};
