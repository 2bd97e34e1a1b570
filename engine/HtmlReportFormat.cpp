/*
 * Turns each reported row into table markup and sends it to the document by one of two routes. A
 * file or folder row that came with path bytes alone and has small figures is written as UTF-8
 * straight into a reused byte buffer; other rows are built as a QString by appendRow. Both routes
 * show the same report, so a change to the markup of one has to be matched in the other. The
 * stripe is shared with whoever made the format and outlives a single run.
 */
#include "HtmlReportFormat.h"

#include "RecordedReport.h"
#include "ReportDocument.h"
#include "ReportByteStream.h"
#include "ReportTexts.h"
#include "Utf8Text.h"

#include <algorithm>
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
    // Emptied first, so that a new report replaces what the document held instead of following it.
    m_document.clear();
    m_document.write(ReportTexts::head());
    m_document.write(fileList ? ReportTexts::fileListHeader() : ReportTexts::folderHeader());
}

void HtmlReportFormat::appendRow(QString& out, const NumberFormat& format, const RecordedRow& row,
                                 QStringView path, QStringView stripe)
{
    switch (row.kind) {
    // Sizes arrive in thousands of bytes and are shown a thousand times smaller: 1500 is passed on
    // as 1.5.
    case RecordedRowKind::File:
        ReportTexts::appendFileRow(out, format, row.sizeThousands / 1000.0, ReportTexts::trimBlanksAndControls(path));
        break;
    case RecordedRowKind::Folder: {
        // The "Main" row shows the start folder's full path in bold.
        char digits[16];
        // to_chars adds no terminating zero, so the label is bounded by digitsEnd; on an error it
        // is left empty.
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

// At least doubles when it has to grow, so that slowly lengthening rows seldom reallocate: with
// 300 bytes held, a request for 310 gives 600 and one for 700 gives 700. Growth can move the
// buffer, so a pointer from an earlier call must not be used after the next one.
char* HtmlReportFormat::rowRoom(std::size_t bytes)
{
    // Grows only: each row is written over the last, with no bytes cleared first.
    if (m_rowBytes.size() < bytes)
        m_rowBytes.resize(std::max(bytes, 2 * m_rowBytes.size()));
    return m_rowBytes.data();
}

QString HtmlReportFormat::pathText(const QString& text, std::string_view bytes)
{
    // Null means that no text was given; a text that is empty but not null is kept as it is.
    return text.isNull() ? Utf8Text::decode(bytes) : text;
}

bool HtmlReportFormat::writesAsUtf8(std::string_view pathBytes) const
{
    // Bytes that are not valid UTF-8 must take the QString route, where they are decoded, because
    // the direct route copies path bytes into a UTF-8 stream.
    return m_utf8 && Utf8Text::isValid(pathBytes);
}

void HtmlReportFormat::fileRow(const FileReportRow& row)
{
    // The validity check reads the whole path, so it comes last, after the cheap tests.
    if (row.path.isNull() && ReportTexts::hasSmallFigures(row.sizeThousands) && writesAsUtf8(row.pathBytes)) {
        // The writer is given no buffer length, so the room must cover the longest row possible;
        // the end it returns tells how many bytes were really used.
        char* const start = rowRoom(ReportTexts::mostRowUtf8Bytes(m_format, 0, row.pathBytes.size()));
        char* const end = ReportTexts::writeFileRowUtf8(start, m_format, row.sizeThousands, row.pathBytes);
        m_utf8->write(std::string_view(start, static_cast<std::size_t>(end - start)));
        return;
    }
    m_row.resize(0); // keeps the buffer
    appendRow(m_row, m_format, recordedValuesOf(row), pathText(row.path, row.pathBytes), {});
    m_document.writeRow(m_row);
}

void HtmlReportFormat::folderRow(const FolderReportRow& row)
{
    // Flipped before the routes part, so that each folder row takes exactly one turn whichever way
    // it is written: an empty stripe becomes altClass(), and the next row's is empty again.
    m_stripe = m_stripe.isEmpty() ? ReportTexts::altClass() : QString();
    // A row with the main label goes through appendRow, since the UTF-8 writer has no parameter
    // for it.
    if (row.path.isNull() && !row.mainLabel && ReportTexts::hasSmallFigures(row.sizeThousands, row.files, row.folders)
        && writesAsUtf8(row.pathBytes)) {
        char digits[16];
        const auto [digitsEnd, error] = std::to_chars(digits, digits + sizeof digits, row.level);
        const std::string_view level(digits, error == std::errc{} ? static_cast<std::size_t>(digitsEnd - digits) : 0);
        char* const start = rowRoom(ReportTexts::mostRowUtf8Bytes(m_format, level.size(), row.pathBytes.size()));
        char* const end = ReportTexts::writeFolderRowUtf8(start, m_format, !m_stripe.isEmpty(), row.sizeThousands,
                                                          level, row.files, row.folders, row.pathBytes);
        m_utf8->write(std::string_view(start, static_cast<std::size_t>(end - start)));
        return;
    }
    m_row.resize(0);
    appendRow(m_row, m_format, recordedValuesOf(row), pathText(row.path, row.pathBytes), m_stripe);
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
