#include "HtmlReportFormat.h"

#include "RecordedReport.h"
#include "ReportDocument.h"
#include "ReportByteStream.h"
#include "ReportTexts.h"
#include "Utf8Text.h"

#include <charconv>

HtmlReportFormat::HtmlReportFormat(ReportDocument& document, NumberFormat numberFormat, QString& stripe)
    : m_document(document)
    , m_utf8(document.utf8Stream())
    , m_format(std::move(numberFormat))
    , m_stripe(stripe)
{
    m_row.reserve(256);
}

void HtmlReportFormat::begin(bool fileList)
{
    m_document.clear();
    m_document.write(ReportTexts::head());
    m_document.write(fileList ? ReportTexts::fileListHeader() : ReportTexts::folderHeader());
}

void HtmlReportFormat::appendRow(QString& out, const NumberFormat& format, const RecordedRow& row,
                                 QStringView path, QStringView stripe)
{
    switch (row.kind) {
    case RecordedRowKind::File:
        ReportTexts::appendFileRow(out, format, row.sizeThousands / 1000.0, ReportTexts::trimBlanksAndControls(path));
        break;
    case RecordedRowKind::Folder: {
        // The "Main" row shows the start folder's full path in bold.
        char digits[16];
        const auto [digitsEnd, error] = std::to_chars(digits, digits + sizeof digits, row.level);
        const QLatin1StringView levelLabel = row.mainLabel
            ? QLatin1StringView("Main")
            : QLatin1StringView(digits, error == std::errc{} ? digitsEnd : digits);
        ReportTexts::appendFolderRow(out, format, stripe, row.sizeThousands / 1000.0, levelLabel, row.files,
                                     row.folders, path, row.mainLabel);
        break;
    }
    case RecordedRowKind::Debug: {
        const QString cProc =
            row.step == DebugStep::FolderWalked ? QStringLiteral("SubTreeWeigh()") : QStringLiteral("AddToTotal()");
        out += ReportTexts::debugRow(cProc, ReportTexts::debugLevelText(format, row.level, row.maxLevel,
                                                                        row.sizeThousands, path.toString()));
        break;
    }
    }
}

bool HtmlReportFormat::writesAsUtf8(std::string_view pathBytes) const
{
    return m_utf8 && Utf8Text::isValid(pathBytes);
}

void HtmlReportFormat::fileRow(const FileReportRow& row)
{
    if (row.path.isNull() && writesAsUtf8(row.pathBytes)) {
        m_rowBytes.resize(0); // keeps the buffer
        ReportTexts::appendFileRowUtf8(m_rowBytes, m_format, row.sizeThousands, row.pathBytes);
        m_utf8->write(m_rowBytes);
        return;
    }
    m_row.resize(0);
    appendRow(m_row, m_format, recordedValuesOf(row), row.path.isNull() ? Utf8Text::decode(row.pathBytes) : row.path,
              {});
    m_document.writeRow(m_row);
}

void HtmlReportFormat::folderRow(const FolderReportRow& row)
{
    m_stripe = m_stripe.isEmpty() ? ReportTexts::altClass() : QString();
    if (row.path.isNull() && !row.mainLabel && writesAsUtf8(row.pathBytes)) {
        char digits[16];
        const auto [digitsEnd, error] = std::to_chars(digits, digits + sizeof digits, row.level);
        m_rowBytes.resize(0);
        ReportTexts::appendFolderRowUtf8(m_rowBytes, m_format, !m_stripe.isEmpty(), row.sizeThousands,
                                         std::string_view(digits, error == std::errc{} ? digitsEnd : digits),
                                         row.files, row.folders, row.pathBytes);
        m_utf8->write(m_rowBytes);
        return;
    }
    m_row.resize(0);
    appendRow(m_row, m_format, recordedValuesOf(row), row.path.isNull() ? Utf8Text::decode(row.pathBytes) : row.path,
              m_stripe);
    m_document.writeRow(m_row);
}

void HtmlReportFormat::debugRow(const DebugReportRow& row)
{
    m_row.resize(0);
    appendRow(m_row, m_format, recordedValuesOf(row), row.path, {});
    m_document.writeRow(m_row);
}

void HtmlReportFormat::finish(const ReportTotals& totals)
{
    if (totals.end == RunEnd::Failed)
        return;
    // The totals are the window's labels; the document only ends.
    m_document.write(ReportTexts::footer());
    m_document.close();
}
