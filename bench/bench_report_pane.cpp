// The report pane with reports of 1,000, 50,000 and 200,000 folder rows,
// offscreen. Each report is written row by row as a run writes it (to the
// HTML report and to the recorded rows the pane paints from), with the event
// loop turning every 100 rows; then it is closed. Measured: the time of the
// writes, the time from close until every row can be scrolled to, the first
// paint after close, paging to the end, sorting by size and paging after
// it, the longest gap of a 20 ms timer meanwhile, and the memory the rows
// take (recorded rows, index and layout, resident growth). Each size runs in
// a child process.
//
//   bench-report-pane [ROWS...]     (QT_QPA_PLATFORM=offscreen)

#include "HtmlReportFormat.h"
#include "NumberFormat.h"
#include "RecordedReport.h"
#include "ReportTableView.h"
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
#include <functional>
#include <memory>
#include <vector>

namespace {

// The rows of a run's report: a "Main" row and folders three levels deep.
struct RunRows {
    std::vector<FolderReportRow> values;
    std::vector<std::string> pathBytes;
    std::vector<QString> pathTexts;
};

RunRows rowsOf(int rows)
{
    RunRows run;
    run.values.reserve(std::size_t(rows));
    run.pathBytes.reserve(std::size_t(rows));
    run.pathTexts.reserve(std::size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const std::string path = i == 0 ? std::string("/home/user")
                                        : "./top-" + std::to_string(i / 1000) + "/middle-" + std::to_string(i / 50 % 20)
                + "/leaf-" + std::to_string(i % 50) + "/";
        run.pathBytes.push_back(path);
        run.pathTexts.push_back(QString::fromStdString(path));
        // Sizes that are not in order, so that a sort has work to do.
        const Real size = double((i * 7919) % 100003) * 1.234;
        run.values.push_back({size, ExactSum(std::uint64_t(size)), i == 0, i % 7, Real(i % 997), Real(i % 13), {}, {}, {}});
    }
    return run;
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

// Each row to the report and the recording, as a run hands it on, with the
// event loop turning every 100 rows; `afterRow` acts after each one.
void writeRows(HtmlReportFormat& html, RecordedReport& recorded, const RunRows& run, int rows,
               const std::function<void(int)>& afterRow)
{
    html.begin(false);
    recorded.begin(false);
    for (int i = 0; i < rows; ++i) {
        FolderReportRow row = run.values[std::size_t(i)];
        row.path = run.pathTexts[std::size_t(i)];
        row.pathBytes = run.pathBytes[std::size_t(i)];
        html.folderRow(row);
        recorded.folderRow(row);
        afterRow(i);
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
}

// A run written into a pane that holds a sort by size from its first row
// on: the rows arriving go to their places at each refresh. Returns the
// time of the writes.
double writeSorted(const RunRows& run, int rows)
{
    auto pane = std::make_unique<TWebBrowser>();
    pane->resize(768, 553);
    pane->show();
    QCoreApplication::processEvents();
    const NumberFormat format = NumberFormat::system();
    auto recorded = std::make_unique<RecordedReport>();
    pane->tableView()->setRecordedRows(recorded.get(), format);
    QString stripe;
    HtmlReportFormat html(*pane, format, stripe);
    QElapsedTimer writing;
    writing.start();
    writeRows(html, *recorded, run, rows, [&](int i) {
        if (i == 1)
            pane->tableView()->setSort(0, true);
    });
    html.finish({});
    recorded->finish({});
    return writing.nsecsElapsed() / 1e6;
}

void measure(int rows, bool print = true)
{
    const RunRows run = rowsOf(rows);
    auto pane = std::make_unique<TWebBrowser>();
    pane->resize(768, 553);
    pane->show();
    QCoreApplication::processEvents();
    ReportTableView* view = pane->tableView();
    PaintWatch watch;
    view->viewport()->installEventFilter(&watch);
    const NumberFormat format = NumberFormat::system();
    auto recorded = std::make_unique<RecordedReport>();
    view->setRecordedRows(recorded.get(), format);
    QString stripe;
    HtmlReportFormat html(*pane, format, stripe);
    const long residentBefore = residentKb();

    QElapsedTimer writing;
    writing.start();
    writeRows(html, *recorded, run, rows, [](int) {});
    const double writeMs = writing.nsecsElapsed() / 1e6;

    StallMeter stalls;
    stalls.start();
    watch.painted = false;
    QElapsedTimer sinceClose;
    sinceClose.start();
    html.finish({});
    recorded->finish({});
    recorded->compact();
    const double scrollable = sinceClose.nsecsElapsed() / 1e6;
    const bool allRows = view->index().rowCount() == rows + 1
        && view->verticalScrollBar()->maximum() == view->documentSize().height() - view->viewport()->height();
    while (!watch.painted)
        QCoreApplication::processEvents();
    const double firstPaint = sinceClose.nsecsElapsed() / 1e6;

    // Reading it: page down a few times, to the end and back.
    const auto pageAround = [&] {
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
        return paging.nsecsElapsed() / 1e6 / 5;
    };
    const double pagingMs = pageAround();
    waitMs(300);
    const long residentAfter = residentKb();

    // Sorted by size, largest first, and painted.
    QElapsedTimer sorting;
    sorting.start();
    view->setSort(0, true);
    const double sortMs = sorting.nsecsElapsed() / 1e6;
    watch.painted = false;
    while (!watch.painted)
        QCoreApplication::processEvents();
    const double sortPaintMs = sorting.nsecsElapsed() / 1e6;
    const double sortedPagingMs = pageAround();
    const double longestStall = stalls.stop();
    const long peak = peakKb();
    pane.reset();
    const double sortedWriteMs = writeSorted(run, rows);

    if (!print)
        return;
    std::printf("%7d rows: written %7.1f ms; close -> all rows scrollable %6.2f ms%s; first paint %6.1f ms;"
                " page and paint %5.1f ms; longest stall %5.1f ms\n",
                rows, writeMs, scrollable, allRows ? "" : " (NOT ALL ROWS)", firstPaint, pagingMs, longestStall);
    std::printf("               sorted by size %6.1f ms (painted %6.1f ms); page and paint sorted %5.1f ms;"
                " written with the sort held %7.1f ms (x%.2f)\n",
                sortMs, sortPaintMs, sortedPagingMs, sortedWriteMs, sortedWriteMs / writeMs);
    std::printf("               recorded rows %.1f B/row; index and layout %.1f B/row (sorted);"
                " resident growth %.1f B/row; peak RSS %.1f MB (the benchmark's own rows included)\n",
                double(recorded->bytesHeld()) / rows, double(view->layoutBytes()) / rows,
                (residentAfter - residentBefore) * 1024.0 / rows, peak / 1024.0);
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
