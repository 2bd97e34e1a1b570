/*
 * Stands in for a window during a run: it keeps the captions and figures the scan sets and turns
 * them into text only when a line is drawn. The scan's event points drive both the abort check and
 * the progress line. Messages and progress may share one terminal row, so the progress is erased
 * before a message is written.
 */
#include "CommandLineView.h"

#include "StderrText.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

CommandLineView::CommandLineView(const CommandLineOptions& options, ReportDocument& document,
                                 std::FILE* progress, const NumberFormat& numberFormat, std::FILE* messages)
    : m_options(options)
    , m_document(document)
    , m_progress(progress)
    , m_messages(messages)
    , m_numberFormat(numberFormat)
    , m_noCount(numberFormat.format(0, 0))
    , m_noSize(numberFormat.format(0, 3))
{
}

void CommandLineView::setAbortSource(std::function<bool()> requested, std::function<void()> onAbort)
{
    m_abortRequested = std::move(requested);
    m_onAbort = std::move(onAbort);
}

void CommandLineView::processPendingEvents()
{
    // Latched before the callback runs, so it is called once even if the source goes on returning
    // true.
    if (!m_aborted && m_abortRequested && m_abortRequested()) {
        m_aborted = true;
        setCurDirCaption(QString());
        if (m_onAbort)
            m_onAbort();
    }

    if (!m_progress)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The first drawing never waits, nor does the one after clearProgress, which resets the flag.
    if (m_progressShown && now - m_lastShown < std::chrono::milliseconds(100))
        return;
    m_lastShown = now;
    m_progressShown = true;

    int columns = 80;
    winsize size{};
    if (::ioctl(::fileno(m_progress), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        columns = size.ws_col;
    // Before the first roll-up sets them, the labels hold nothing: nothing
    // has been counted yet.
    const auto shown = [this](const ProgressLabel& label, const QString& none) {
        const QString text = label.isSet() ? label.text(m_numberFormat) : QString();
        return text.isEmpty() ? none : text;
    };
    const QString curDir = m_curDirIsBytes ? Utf8Text::decode(m_curDirBytes) : m_curDir;
    // All four values go in by one call, so a folder name holding "%1" is not taken for a place
    // marker.
    QString line = QStringLiteral("%1 folders, %2 files, %3 MB  %4")
                       .arg(shown(m_numDirs, m_noCount), shown(m_numFiles, m_noCount), shown(m_totSize, m_noSize),
                            curDir);
    // Made visible before the escape sequence is added, whose own control characters would become
    // '?'.
    line = StderrText::visible(line);
    // At 80 columns a line of 80 characters becomes 78 and the ellipsis. A wrapped line would
    // leave rows behind, as the erase sequence clears one row only.
    if (line.size() >= columns)
        line = line.left(columns - 2) + QChar(0x2026);
    std::fprintf(m_progress, "\r\033[K%s", line.toLocal8Bit().constData());
    std::fflush(m_progress);
}

void CommandLineView::reportUnreadable(const QString& relativePath, int error)
{
    // Counted before the limit is checked: the 100th is still named, the 101st only counted.
    if (++m_unreadable > kUnreadableLinesShown)
        return;
    clearProgress();
    StderrText::writeLine(m_messages, QStringLiteral("treeweigh-report: cannot read %1: %2")
                                          .arg(relativePath, QString::fromLocal8Bit(std::strerror(error))));
}

void CommandLineView::writeUnreadableSummary()
{
    if (m_unreadable <= kUnreadableLinesShown)
        return;
    const long long more = m_unreadable - kUnreadableLinesShown;
    StderrText::writeLine(m_messages, QStringLiteral("treeweigh-report: %1 more %2 could not be read")
                                          .arg(m_numberFormat.format(static_cast<double>(more), 0),
                                               more == 1 ? QStringLiteral("entry") : QStringLiteral("entries")));
}

QString CommandLineView::totalsLine() const
{
    return QStringLiteral("Folders: %1, Files: %2, Total MB: %3")
        .arg(m_numDirs.text(m_numberFormat), m_numFiles.text(m_numberFormat), m_totSize.text(m_numberFormat));
}

void CommandLineView::clearProgress()
{
    if (m_progress && m_progressShown) {
        std::fputs("\r\033[K", m_progress);
        std::fflush(m_progress);
        m_progressShown = false;
    }
}
