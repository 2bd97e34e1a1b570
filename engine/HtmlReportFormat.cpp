#include "HtmlReportFormat.h"

#include "ReportDocument.h"
#include "ReportTexts.h"

namespace {

// Blanks and control characters around a file row's path are dropped.
QString trimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

} // namespace

HtmlReportFormat::HtmlReportFormat(ReportDocument& document, NumberFormat numberFormat)
    : m_document(document)
    , m_format(std::move(numberFormat))
{
}

void HtmlReportFormat::begin(bool fileList)
{
    m_document.clear();
    m_document.write(ReportTexts::head());
    m_document.write(fileList ? ReportTexts::fileListHeader() : ReportTexts::folderHeader());
}

void HtmlReportFormat::fileRow(const FileReportRow& row)
{
    m_document.write(ReportTexts::fileRow(m_format, row.sizeThousands / 1000.0, trimControls(row.path)));
}

void HtmlReportFormat::folderRow(const FolderReportRow& row)
{
    // The "Main" row shows the start folder's full path in bold.
    const QString pathText = row.mainLabel
        ? QLatin1String("<b>") + ReportTexts::escapeHtml(row.path) + QLatin1String("</b>")
        : ReportTexts::escapeHtml(row.path);
    const QString levelLabel = row.mainLabel ? QStringLiteral("Main") : QString::number(row.level);
    m_document.write(ReportTexts::folderRow(m_format, row.striped ? ReportTexts::altClass() : QString(),
                                            row.sizeThousands / 1000.0, levelLabel, row.files, row.folders,
                                            pathText));
}

void HtmlReportFormat::debugRow(const DebugReportRow& row)
{
    const QString cProc =
        row.step == DebugStep::FolderWalked ? QStringLiteral("SubTreeWeigh()") : QStringLiteral("AddToTotal()");
    m_document.write(ReportTexts::debugRow(
        cProc, ReportTexts::debugLevelText(m_format, row.level, row.maxLevel, row.sizeThousands, row.path)));
}

void HtmlReportFormat::finish(const ReportTotals&)
{
    // The totals are the window's labels; the document only ends.
    m_document.write(ReportTexts::footer());
    m_document.close();
}
