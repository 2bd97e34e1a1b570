/*
 * Writes the HTML report of a compared run into a ReportDocument. begin() clears the document and
 * writes the head, the optional caption and the column titles; each row method then builds one
 * table row in m_row and passes it to writeRow(). compareWith() has to come before begin(), which
 * reads the kept scan for the caption and for the choice of columns. File, folder, debug and gone
 * rows share the static appendRow(), while grownRow() lays out its own six columns. finish() adds
 * the footer and closes the document, except after a failed run.
 */
#include "ComparedHtmlReportFormat.h"

#include "HtmlReportFormat.h"
#include "RecordedReport.h"
#include "ReportDocument.h"
#include "ReportTexts.h"

#include <QDateTime>

#include <charconv>

namespace {

// Built once, on the first call. The new rules go in by replacing the exact line that ends the
// style block, two leading spaces and CR LF included; if the head's text there differs, replace()
// finds nothing and the cells lose their looks without any error.
const QString& comparedHead()
{
    // The report's own head, with the looks of the comparison's cells.
    static const QString text = [] {
        QString head = ReportTexts::head();
        head.replace(QStringLiteral("  </style>\r\n"),
                     QStringLiteral("    .Grew { text-align:right; font-weight:bold; color:#B40404; }\r\n"
                                    "    .Shrank { text-align:right; font-weight:bold; color:#088A08; }\r\n"
                                    "    .Gone { color:#6E6E6E; }\r\n"
                                    "  </style>\r\n"));
        return head;
    }();
    return text;
}

const char* const kTableStart = "<table id=\"tblResult\" cellpadding=\"0\" cellspacing=\"2\">\r\n";

// The titles must stay in step with the cells: three columns for a file row, six for a folder row,
// both from appendRow(), and six others from grownRow(). A grown list wins over fileList, since it
// takes the place of the mode's rows.
QString header(bool fileList, bool grownList)
{
    QString text = QLatin1String(kTableStart);
    if (grownList) {
        text += QStringLiteral(
            "  <tr><td align=\"right\" class=\"Head\">Change in MB</td><td align=\"right\" class=\"Head\">Then</td>"
            "<td align=\"right\" class=\"Head\">Now</td><td class=\"Head\">Added</td><td class=\"Head\">Removed</td>"
            "<td class=\"Head\">Folder </td></tr>\r\n");
    } else if (fileList) {
        text += QStringLiteral("  <tr><td align=\"right\" class=\"Head\">Size (MB)</td>"
                               "<td align=\"right\" class=\"Head\">Change</td>"
                               "<td class=\"Head\"> &nbsp;&nbsp;File Path</td></tr>\r\n");
    } else {
        text += QStringLiteral("  <tr><td align=\"right\" class=\"Head\">Size in MB</td>"
                               "<td align=\"right\" class=\"Head\">Change</td><td class=\"Head\">Lvls</td>"
                               "<td class=\"Head\">Files</td><td class=\"Head\">Fdrs</td>"
                               "<td class=\"Head\">Folder </td></tr>\r\n");
    }
    return text;
}

// The change cell: its class by the change's sign, "new" for what the scan
// did not have.
void appendChangeCell(QString& out, const NumberFormat& format, bool isNew, double changeThousands)
{
    // A new row shows the word alone; its change figure is not read.
    if (isNew) {
        out += u"<td class=\"Grew\">new</td>";
        return;
    }
    // The class follows the raw value: exactly zero keeps the plain number cell, without a colour.
    out += changeThousands > 0 ? u"<td class=\"Grew\">" : changeThousands < 0 ? u"<td class=\"Shrank\">" : u"<td class=\"Num\">";
    ComparedHtmlReportFormat::appendChange(out, format, changeThousands);
    out += u"</td>";
}

// Ends the table row as well as the cell, so it has to be the last piece appended to a row.
void appendPathCell(QString& out, QStringView path, bool bold)
{
    out += u"<td> ";
    // Taken behind the opening tag, so the stretch handed over for padding is the escaped path
    // with its bold tags, not the cell's markup.
    const qsizetype start = out.size();
    if (bold)
        out += u"<b>";
    ReportTexts::appendEscapedHtml(out, path);
    if (bold)
        out += u"</b>";
    ReportTexts::padRight50From(out, start);
    out += u"</td></tr>\r\n";
}

// Host and time are each left out when absent, and the brackets go when both are. A host "nas"
// saved at second 0 gives " (nas, 1970-01-01T00:00:00Z)": the time is tested for presence, not for
// zero, and is written in UTC so that the text does not depend on the local time zone. File, host
// and folder are escaped because they may hold markup characters.
QString caption(const ComparedScan& scan)
{
    QString text = QStringLiteral("<p class=\"TotText\">Compared with the scan ");
    ReportTexts::appendEscapedHtml(text, scan.file);
    QStringList where;
    if (!scan.host.isEmpty())
        where << scan.host;
    if (scan.listedAt)
        where << QDateTime::fromSecsSinceEpoch(*scan.listedAt, Qt::UTC).toString(Qt::ISODate);
    if (!where.isEmpty()) {
        text += QStringLiteral(" (");
        ReportTexts::appendEscapedHtml(text, where.join(QStringLiteral(", ")));
        text += QLatin1Char(')');
    }
    text += QStringLiteral(" of ");
    ReportTexts::appendEscapedHtml(text, scan.folder);
    text += QStringLiteral("</p>\r\n");
    return text;
}

} // namespace

// The document and the stripe are kept as references, so both must outlive this object.
ComparedHtmlReportFormat::ComparedHtmlReportFormat(ReportDocument& document, NumberFormat numberFormat,
                                                   QString& stripe, Caption caption)
    : m_document(document)
    , m_format(std::move(numberFormat))
    , m_stripe(stripe)
    , m_caption(caption)
{
}

// Adds only the plus; a minus comes with the formatted number. 1250 thousand bytes become "+" and
// then 1.25 with three decimals, and zero gets no sign.
void ComparedHtmlReportFormat::appendChange(QString& out, const NumberFormat& format, double thousands)
{
    if (thousands > 0)
        out += QLatin1Char('+');
    format.append(out, thousands / 1000.0, 3);
}

void ComparedHtmlReportFormat::compareWith(const ComparedScan& scan)
{
    m_scan = scan;
}

void ComparedHtmlReportFormat::begin(bool fileList)
{
    m_document.clear();
    m_document.write(comparedHead());
    if (m_caption == Caption::Shown)
        m_document.write(caption(m_scan));
    m_document.write(header(fileList, m_scan.grownList));
}

void ComparedHtmlReportFormat::nextStripe()
{
    // Flips between no attribute and the alternate row's. The string belongs to the caller and
    // begin() does not reset it, so the alternation goes on from whatever it holds; from an empty
    // one, the first row gets the alternate look.
    m_stripe = m_stripe.isEmpty() ? ReportTexts::altClass() : QString();
}

// Uses nothing but its arguments, so a row can be rendered without a report object. The caller
// sets isNew, isGone and change beforehand; the stripe counts only for a folder that is not gone.
void ComparedHtmlReportFormat::appendRow(QString& out, const NumberFormat& format, const RecordedRow& row,
                                         QStringView path, QStringView stripe)
{
    switch (row.kind) {
    case RecordedRowKind::File:
        out += row.isGone ? u"  <tr class=\"Gone\"><td class=\"File\">" : u"  <tr><td class=\"File\">";
        format.append(out, row.sizeThousands / 1000.0, 3, 12);
        out += u" </td>";
        appendChangeCell(out, format, row.isNew, row.change);
        appendPathCell(out, ReportTexts::trimBlanksAndControls(path), false);
        break;
    case RecordedRowKind::Folder: {
        if (row.isGone) {
            out += u"  <tr class=\"Gone\">";
        } else {
            // The stripe goes inside the tag as it is, so it must be empty or a complete
            // attribute.
            out += u"  <tr ";
            out += stripe;
            out += u">";
        }
        out += u"<td class=\"Num\">";
        format.append(out, row.sizeThousands / 1000.0, 3, 12);
        out += u"</td>";
        appendChangeCell(out, format, row.isNew, row.change);
        out += u"<td class=\"Lvl\">";
        // Gone is tested first: goneRow() sets neither a level nor the Main label, so there is no
        // level to show.
        if (row.isGone) {
            out += u"gone";
        } else if (row.mainLabel) {
            out += u"Main";
        } else {
            char digits[16];
            // to_chars writes no terminating zero, so the view is bounded by the returned end; on
            // an error it is empty.
            const auto [end, error] = std::to_chars(digits, digits + sizeof digits, row.level);
            out += QLatin1StringView(digits, error == std::errc{} ? end : digits);
        }
        out += u"</td><td class=\"Lvl\">";
        format.append(out, row.files, 0);
        out += u"</td><td class=\"Lvl\">";
        format.append(out, row.folders, 0);
        out += u"</td>";
        appendPathCell(out, path, row.mainLabel && !row.isGone);
        break;
    }
    // Debug rows get the plain report's markup; no change cell is added here.
    case RecordedRowKind::Debug:
        HtmlReportFormat::appendRow(out, format, row, path, stripe);
        break;
    }
}

// A row without a change is new: the comparison gives every row it has one.
void ComparedHtmlReportFormat::fileRow(const FileReportRow& row)
{
    RecordedRow values = recordedValuesOf(row);
    if (!row.change)
        values.isNew = true;
    // Emptying with resize(0) rather than clear() lets the buffer be reused for the next row as
    // long as nobody else shares it.
    m_row.resize(0);
    appendRow(m_row, m_format, values, row.path, {});
    m_document.writeRow(m_row);
}

void ComparedHtmlReportFormat::folderRow(const FolderReportRow& row)
{
    RecordedRow values = recordedValuesOf(row);
    if (!row.change)
        values.isNew = true;
    // Flipped before the row is built, and only by folder and grown rows; file, debug and gone
    // rows leave the alternation where it was.
    nextStripe();
    m_row.resize(0);
    appendRow(m_row, m_format, values, row.path, m_stripe);
    m_document.writeRow(m_row);
}

void ComparedHtmlReportFormat::debugRow(const DebugReportRow& row)
{
    m_row.resize(0);
    appendRow(m_row, m_format, recordedValuesOf(row), row.path, {});
    m_document.writeRow(m_row);
}

// A folder that held 1250 thousand bytes shows the size 1.250 and the change -1.250, in the class
// for shrinking. The counts are likewise those of the saved scan.
void ComparedHtmlReportFormat::goneRow(const GoneReportRow& row)
{
    // What was there: its size then, all of it gone.
    RecordedRow values;
    values.kind = row.isFile ? RecordedRowKind::File : RecordedRowKind::Folder;
    values.isGone = true;
    values.sizeThousands = row.thenThousands.toDouble();
    values.change = -values.sizeThousands;
    values.files = row.thenFiles;
    values.folders = row.thenFolders;
    m_row.resize(0);
    appendRow(m_row, m_format, values, row.path, {});
    m_document.writeRow(m_row);
}

void ComparedHtmlReportFormat::grownRow(const GrownReportRow& row)
{
    nextStripe();
    m_row.resize(0);
    m_row += u"  <tr ";
    m_row += m_stripe;
    m_row += u">";
    const double then = row.thenThousands.toDouble();
    const double now = row.nowThousands.toDouble();
    // isNew is passed as false on purpose: a new folder still shows its signed growth here, and
    // the word "new" stands in the Then column instead. From 2000 to 5500 thousand the cells read
    // +3.500, 2.000 and 5.500.
    appendChangeCell(m_row, m_format, false, now - then);
    m_row += u"<td class=\"Num\">";
    if (row.isNew)
        m_row += u"new";
    else
        m_format.append(m_row, then / 1000.0, 3);
    m_row += u"</td><td class=\"Num\">";
    if (row.isGone)
        m_row += u"gone";
    else
        m_format.append(m_row, now / 1000.0, 3);
    m_row += u"</td><td class=\"Lvl\">";
    m_format.append(m_row, row.filesAdded, 0);
    m_row += u"</td><td class=\"Lvl\">";
    m_format.append(m_row, row.filesRemoved, 0);
    m_row += u"</td>";
    appendPathCell(m_row, row.path, false);
    m_document.writeRow(m_row);
}

void ComparedHtmlReportFormat::finish(const ReportTotals& totals)
{
    // A failed run leaves the document without footer and unclosed; an aborted one is still
    // finished properly.
    if (totals.end == RunEnd::Failed)
        return;
    m_document.write(ReportTexts::footer());
    m_document.close();
}
