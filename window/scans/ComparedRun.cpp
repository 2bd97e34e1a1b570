/*
 * Sets up the comparison of one run with a saved scan and words the strip's line about it. The
 * reading is begun first, because the comparison is built on the reader and its scan; the
 * comparison then gets two formats to feed, the HTML one held here and the caller's recording.
 */
#include "ComparedRun.h"

#include "RecordedReport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <stdexcept>

ComparedRun::ComparedRun(const ComparisonRequest& request, ReportDocument& document, const NumberFormat& format,
                         RecordedReport& recorded)
    : m_read(request)
    , m_html(document, format, m_stripe, ComparedHtmlReportFormat::Caption::Left)
{
    // The strip names the scan: the document holds the table alone, as the pane reads it.
    m_comparison.emplace(m_read, std::vector<ReportFormat*>{&m_html, &recorded}, m_read.scan(),
                         ScanComparison::Settings{request.topLevelTotals, request.threshold});
}

QString ComparedRun::description() const
{
    const ComparedScan& scan = m_read.scan();
    const QString file = QFileInfo(scan.file).fileName();
    const QString when = scan.listedAt
        ? QLocale::system().toString(QDateTime::fromSecsSinceEpoch(*scan.listedAt), QLocale::ShortFormat)
        : tr("at a time it does not give");
    if (scan.host.isEmpty())
        return tr("Compared with scan %1 of %2, saved %3").arg(file, scan.folder, when);
    // One arg() call fills all the places at once, so a "%1" within a file or folder name stays as
    // it is.
    return tr("Compared with scan %1 of %2 on %3, saved %4").arg(file, scan.folder, scan.host, when);
}
