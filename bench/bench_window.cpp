// The window's scan against treeweigh-report and du -sb on the same tree,
// interleaved, warm cache: with top-level totals only, and with a report row
// for every folder.
//
//   bench-window FIXTURE TREEWEIGH_REPORT [RUNS]     (QT_QPA_PLATFORM=offscreen)

#include "ReportTableView.h"
#include "TDirectoryListBox.h"
#include "TForm_Treeweigh.h"
#include "TreeWeighApplication.h"
#include "TreeWeighScan.h"
#include "TWebBrowser.h"

#include <QElapsedTimer>
#include <QTest>
#include <QtWidgets/qtestsupport_widgets.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <cstdio>
#include <vector>

namespace {

double runCommand(std::vector<const char*> argv)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        argv.push_back(nullptr);
        ::execvp(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return timer.nsecsElapsed() / 1e9;
}

// The resident memory in use: freed memory that the allocator still holds
// (the look-ahead's helper threads each have an arena of their own) is given
// back first, so that runs before do not count.
long residentKb()
{
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    TreeWeighApplication::prepareEnvironment();
    TreeWeighApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-window FIXTURE TREEWEIGH_REPORT [RUNS]\n");
        return 2;
    }
    const char* fixture = argv[1];
    const char* tool = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;

    TForm_Treeweigh form;
    TreeWeighScan scan(form);
    form.attachScan(&scan);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.DirectoryListBox_Start->setDirectory(QString::fromLocal8Bit(fixture));
    QCoreApplication::processEvents();
    // The window with its folder list, before any report.
    const long emptyWindowKb = residentKb();

    const auto windowRun = [&] {
        QElapsedTimer timer;
        timer.start();
        form.I_StartClick();
        return timer.nsecsElapsed() / 1e9;
    };
    // Top-level totals only, then a row for every folder.
    for (const bool mainOnly : {true, false}) {
        form.CB_MainOnly->setChecked(mainOnly);
        std::vector<const char*> toolRun{tool};
        if (!mainOnly)
            toolRun.push_back("--all-levels");
        toolRun.push_back(fixture);
        // Warm the cache and every code path once.
        runCommand({"du", "-sb", fixture});
        runCommand(toolRun);
        windowRun();

        std::vector<double> du, report, window, windowVsReport, windowVsDu;
        for (int r = 0; r < runs; ++r) {
            du.push_back(runCommand({"du", "-sb", fixture}));
            report.push_back(runCommand(toolRun));
            window.push_back(windowRun());
            windowVsReport.push_back(window.back() / report.back());
            windowVsDu.push_back(window.back() / du.back());
        }
        std::printf("%s run over %s, %d interleaved runs, medians:\n",
                    mainOnly ? "top-level-only" : "all-levels", fixture, runs);
        std::printf("  du -sb             %.3f s\n", median(du));
        std::printf("  treeweigh-report%s %.3f s\n", mainOnly ? "  " : " --all-levels", median(report));
        std::printf("  window run         %.3f s   x%.2f of treeweigh-report, x%.2f of du -sb (medians of paired ratios)\n",
                    median(window), median(windowVsReport), median(windowVsDu));
        const long long rows = form.WB_Files->tableView()->index().rowCount();
        std::printf("  (%lld report rows; %s folders, %s files, %s MB)\n", rows,
                    qPrintable(form.L_NumDirs->text()), qPrintable(form.L_NumFiles->text()),
                    qPrintable(form.L_TotSize->text()));
        std::printf("  memory with the report on show: %.1f MB beyond the empty window, %.0f B/row\n",
                    (residentKb() - emptyWindowKb) / 1024.0, (residentKb() - emptyWindowKb) * 1024.0 / double(rows));
    }
    return 0;
}
