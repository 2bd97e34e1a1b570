// treeweigh-report: the scan engine without a window. The report goes to
// stdout, the final label texts to stderr.

#include "CommandLineOptions.h"
#include "CommandLineView.h"
#include "CsvReportFormat.h"
#include "JsonReportFormat.h"
#include "NumberFormat.h"
#include "ScanErrors.h"
#include "StderrText.h"
#include "StreamDocument.h"
#include "TreeWeighScan.h"

#include <QByteArrayList>

#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

namespace {

// Ctrl-C, and a request to end (SIGTERM, or SIGHUP when the terminal goes),
// is not handled asynchronously: the signals stay blocked and pending until
// an event point asks for them, the way the window's event loop would take a
// click on Abort. The walk stops, the report is completed, and the exit code
// tells which signal it was. A second one then ends the program at once.
class StopSignals {
public:
    StopSignals()
    {
        sigemptyset(&m_set);
        for (const int stopSignal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&m_set, stopSignal);
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
    }

    bool requested()
    {
        if (m_received != 0)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastAsked < std::chrono::milliseconds(5))
            return false;
        m_lastAsked = now;
        return take();
    }

    // After the run: a signal that came after the last event point counts too.
    int received()
    {
        if (m_received == 0)
            take();
        return m_received;
    }

private:
    bool take()
    {
        const timespec immediately{};
        if (const int taken = sigtimedwait(&m_set, nullptr, &immediately); taken > 0) {
            m_received = taken;
            pthread_sigmask(SIG_UNBLOCK, &m_set, nullptr);
        }
        return m_received != 0;
    }

    sigset_t m_set{};
    int m_received = 0;
    std::chrono::steady_clock::time_point m_lastAsked{};
};

void printError(const QString& message)
{
    StderrText::writeLine(stderr, QStringLiteral("treeweigh-report: ") + message);
}

// The whole run; `walkBegun` is set once the report is begun, so that memory
// running out before it counts as a usage error.
int run(int argc, char* argv[], bool& walkBegun)
{
    // Arguments are bytes: FOLDER is kept as given, values are read as they stand.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);

    const ParsedCommandLine parsed = parseCommandLine(arguments, WorkingFolder::current());
    if (parsed.helpRequested || parsed.versionRequested) {
        const QString text = parsed.helpRequested ? commandLineUsage() : commandLineVersion();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!parsed.options) {
        printError(parsed.errorInTheWords ? parsed.error + QStringLiteral(" (see treeweigh-report --help)") : parsed.error);
        return 2;
    }
    CommandLineOptions options = *parsed.options;
    if (const QString error = readExcludeFiles(options); !error.isEmpty()) {
        printError(error);
        return 2;
    }

    struct stat st {};
    const QString shownFolder = QString::fromUtf8(options.folder);
    if (::stat(options.folder.constData(), &st) != 0) {
        printError(QStringLiteral("%1: %2").arg(shownFolder, QString::fromLocal8Bit(std::strerror(errno))));
        return 2;
    }
    if (!S_ISDIR(st.st_mode)) {
        printError(QStringLiteral("%1: not a folder").arg(shownFolder));
        return 2;
    }

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    const NumberFormat numberFormat = NumberFormat::system();
    StreamDocument document(stdout);
    CommandLineView view(options, document, ::isatty(STDERR_FILENO) ? stderr : nullptr, numberFormat);
    TreeWeighScan scan(view, numberFormat);
    scan.setLookAhead(options.lookAhead);
    // CSV and JSON take the HTML report's place; without --format the run
    // writes HTML into the document.
    std::optional<CsvReportFormat> csv;
    std::optional<JsonReportFormat> json;
    if (options.format == CommandLineOptions::Format::Csv)
        scan.setReportFormats({&csv.emplace(document)});
    else if (options.format == CommandLineOptions::Format::Json)
        scan.setReportFormats({&json.emplace(document)});
    scan.setWalkOptions(options.walk);
    // Until here a signal ends the program at once, with nothing written; from
    // here on the report is begun, and a signal completes it.
    StopSignals stopSignals;
    view.setAbortSource([&stopSignals] { return stopSignals.requested(); }, [&scan] { scan.requestAbort(); });

    int exitCode = 0;
    QString failure;
    walkBegun = true;
    try {
        scan.RunTreeWeigh();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        exitCode = 1;
    }
    std::fflush(stdout);
    view.clearProgress();
    view.writeUnreadableSummary();
    if (exitCode == 1)
        printError(failure);
    StderrText::writeLine(stderr, view.totalsLine());
    if (const int stopSignal = stopSignals.received(); exitCode == 0 && stopSignal != 0)
        exitCode = 128 + stopSignal;
    // Finished, but with folders or entries left out that could not be read.
    if (exitCode == 0 && view.unreadableCount() > 0)
        exitCode = 3;
    return exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    bool walkBegun = false;
    try {
        return run(argc, argv, walkBegun);
    } catch (const std::bad_alloc&) {
        // Before the walk: too little memory for the options given (exclude files, say).
        printError(walkBegun ? QStringLiteral("Out of memory") : QStringLiteral("out of memory before the walk began"));
        return walkBegun ? 1 : 2;
    }
}
