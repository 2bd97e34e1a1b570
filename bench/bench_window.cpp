// The window's scan against treeweigh-report and du -sb on the same tree,
// interleaved, warm cache; then the report pane showing closed reports of
// 1,000 and 10,000 folder rows.
//
//   bench-window FIXTURE TREEWEIGH_REPORT [RUNS]     (QT_QPA_PLATFORM=offscreen)

#include "NumberFormat.h"
#include "ReportTexts.h"
#include "TDirectoryListBox.h"
#include "TForm_Treeweigh.h"
#include "TreeWeighApplication.h"
#include "TreeWeighScan.h"
#include "TWebBrowser.h"

#include <QElapsedTimer>
#include <QTest>
#include <QtWidgets/qtestsupport_widgets.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString reportOf(int rows)
{
    const NumberFormat fmt = NumberFormat::system();
    QString text = ReportTexts::head() + ReportTexts::folderHeader();
    QString alt;
    for (int i = 0; i < rows; ++i) {
        alt = alt.isEmpty() ? ReportTexts::altClass() : QString();
        text += ReportTexts::folderRow(fmt, alt, i * 1.234, QStringLiteral("3"), i % 97, i % 13,
                                       QStringLiteral("./top-%1/middle-%2/leaf-%3/").arg(i / 1000).arg(i / 50 % 20).arg(i % 50));
    }
    return text + ReportTexts::footer();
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

    const auto windowRun = [&] {
        QElapsedTimer timer;
        timer.start();
        form.I_StartClick();
        return timer.nsecsElapsed() / 1e9;
    };
    // Warm the cache and every code path once.
    runCommand({"du", "-sb", fixture});
    runCommand({tool, fixture});
    windowRun();

    std::vector<double> du, report, window, windowVsReport, windowVsDu;
    for (int r = 0; r < runs; ++r) {
        du.push_back(runCommand({"du", "-sb", fixture}));
        report.push_back(runCommand({tool, fixture}));
        window.push_back(windowRun());
        windowVsReport.push_back(window.back() / report.back());
        windowVsDu.push_back(window.back() / du.back());
    }
    std::printf("top-level-only run over %s, %d interleaved runs, medians:\n", fixture, runs);
    std::printf("  du -sb             %.3f s\n", median(du));
    std::printf("  treeweigh-report   %.3f s\n", median(report));
    std::printf("  window run         %.3f s   x%.2f of treeweigh-report, x%.2f of du -sb (medians of paired ratios)\n",
                median(window), median(windowVsReport), median(windowVsDu));
    std::printf("  (report rows: %s folders, %s files, %s MB)\n", qPrintable(form.L_NumDirs->text()),
                qPrintable(form.L_NumFiles->text()), qPrintable(form.L_TotSize->text()));

    for (const int rows : {1000, 10000}) {
        const QString text = reportOf(rows);
        std::vector<double> times;
        for (int r = 0; r < 3; ++r) {
            form.WB_Files->clear();
            form.WB_Files->write(text);
            QElapsedTimer timer;
            timer.start();
            form.WB_Files->close();
            QCoreApplication::processEvents(); // the first paint
            times.push_back(timer.nsecsElapsed() / 1e9);
        }
        std::printf("report pane: closed report of %5d folder rows shown in %.3f s (median of 3)\n", rows, median(times));
    }
    return 0;
}
