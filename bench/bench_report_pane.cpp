// The report pane with reports of 1,000, 50,000 and 200,000 folder rows,
// offscreen, in one process. Each report is written piece by piece as a run
// writes it, with the event loop turning every 100 rows; then it is closed.
// Measured: the time spent in the writes, the time from close until every
// row can be scrolled to, the first paint after close, the longest gap of a
// 20 ms timer while the report is shown and scrolled, paging to the end,
// and memory beyond the document text. Each size runs in a child process.
//
//   bench-report-pane [ROWS...]     (QT_QPA_PLATFORM=offscreen)

#include "NumberFormat.h"
#include "ReportTableView.h"
#include "ReportTexts.h"
#include "TWebBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace {

std::vector<QString> piecesOf(int rows)
{
    const NumberFormat fmt = NumberFormat::system();
    std::vector<QString> pieces{ReportTexts::head(), ReportTexts::folderHeader()};
    pieces.reserve(std::size_t(rows) + 3);
    QString alt;
    for (int i = 0; i < rows; ++i) {
        alt = alt.isEmpty() ? ReportTexts::altClass() : QString();
        pieces.push_back(ReportTexts::folderRow(
            fmt, alt, i * 1.234, i == 0 ? QStringLiteral("Main") : QString::number(i % 7), i % 997, i % 13,
            i == 0 ? QStringLiteral("<b>/home/user</b>")
                   : QStringLiteral("./top-%1/middle-%2/leaf-%3/").arg(i / 1000).arg(i / 50 % 20).arg(i % 50)));
    }
    pieces.push_back(ReportTexts::footer());
    return pieces;
}

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long peakKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Records the longest gap between the ticks of a 20 ms timer.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_since.isValid())
                m_longest = std::max(m_longest, m_since.nsecsElapsed() / 1e6);
            m_since.start();
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.invalidate();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// Times the viewport's paints.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void measure(int rows, bool print = true)
{
    const std::vector<QString> pieces = piecesOf(rows);
    qsizetype textChars = 0;
    for (const QString& piece : pieces)
        textChars += piece.size();

    auto pane = std::make_unique<TWebBrowser>();
    pane->resize(768, 553);
    pane->show();
    QCoreApplication::processEvents();
    ReportTableView* view = pane->tableView();
    PaintWatch watch;
    view->viewport()->installEventFilter(&watch);
    const long residentBefore = residentKb();

    // The run: pieces written in order, events processed every 100 rows.
    QElapsedTimer writing;
    qint64 writeNs = 0;
    pane->clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i + 1 == pieces.size())
            break; // the footer is written with the close
        writing.start();
        pane->write(pieces[i]);
        writeNs += writing.nsecsElapsed();
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }

    StallMeter stalls;
    stalls.start();
    watch.painted = false;
    QElapsedTimer sinceClose;
    sinceClose.start();
    pane->write(pieces.back());
    pane->close();
    const double scrollable = sinceClose.nsecsElapsed() / 1e6;
    const bool allRows = view->index().rowCount() == rows + 1
        && view->verticalScrollBar()->maximum() == view->documentSize().height() - view->viewport()->height();
    while (!watch.painted)
        QCoreApplication::processEvents();
    const double firstPaint = sinceClose.nsecsElapsed() / 1e6;

    // Reading it: page down a few times, to the end and back.
    QElapsedTimer paging;
    paging.start();
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        watch.painted = false;
        view->viewport()->update();
        while (!watch.painted)
            QCoreApplication::processEvents();
    }
    const double pagingMs = paging.nsecsElapsed() / 1e6 / 5;
    waitMs(300);
    const double longestStall = stalls.stop();

    const long residentAfter = residentKb();
    const double textBytes = double(pane->documentText().capacity()) * sizeof(QChar);
    const double beyondText = (residentAfter - residentBefore) * 1024.0 - double(textChars) * sizeof(QChar);
    const long peak = peakKb();
    // What appending the same pieces to a string costs by itself.
    QElapsedTimer appending;
    appending.start();
    {
        QString plain;
        for (const QString& piece : pieces)
            plain += piece;
    }
    const double appendMs = appending.nsecsElapsed() / 1e6;

    if (!print)
        return;
    std::printf("%7d rows: writes %7.1f ms in all (appending the text alone %.1f ms); close -> all rows scrollable %6.2f ms%s; first paint %6.1f ms;"
                " page and paint %5.1f ms; longest stall %5.1f ms\n",
                rows, writeNs / 1e6, appendMs, scrollable, allRows ? "" : " (NOT ALL ROWS)", firstPaint, pagingMs, longestStall);
    std::printf("               text %.1f MB (%.1f MB allocated); index and layout %.1f B/row;"
                " resident growth beyond the text %.1f B/row; peak RSS %.1f MB (the benchmark's own pieces included)\n",
                textChars * 2 / 1e6, textBytes / 1e6, double(view->layoutBytes()) / rows, beyondText / rows,
                peak / 1024.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1000, 50000, 200000};
    // Each size in a process of its own, so that memory figures start clean.
    std::fflush(stdout);
    for (const int rows : sizes) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            measure(200, false); // fonts and code paths loaded first
            measure(rows);
            std::fflush(stdout);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    return 0;
}
