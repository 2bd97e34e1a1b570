// treeweigh-report: the scan engine without a window. The report goes to
// stdout, the final label texts to stderr.

#include "CommandLineOptions.h"
#include "CommandLineView.h"
#include "ScanErrors.h"
#include "StreamDocument.h"
#include "TreeWeighScan.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void onInterrupt(int)
{
    gInterrupted = 1;
    // A second Ctrl-C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

void printError(const QString& message)
{
    std::fprintf(stderr, "treeweigh-report: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);

    const ParsedCommandLine parsed = parseCommandLine(arguments, QDir::currentPath());
    if (parsed.helpRequested) {
        std::fputs(commandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parsed.options) {
        printError(parsed.error);
        std::fputs(commandLineUsage().toLocal8Bit().constData(), stderr);
        return 2;
    }
    const CommandLineOptions& options = *parsed.options;

    struct stat st {};
    if (::stat(QFile::encodeName(options.folder).constData(), &st) != 0) {
        printError(QStringLiteral("%1: %2").arg(options.folder, QString::fromLocal8Bit(std::strerror(errno))));
        return 2;
    }
    if (!S_ISDIR(st.st_mode)) {
        printError(QStringLiteral("%1: not a folder").arg(options.folder));
        return 2;
    }

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    StreamDocument document(stdout);
    CommandLineView view(options, document, ::isatty(STDERR_FILENO) ? stderr : nullptr);
    TreeWeighScan scan(view);
    scan.setLookAhead(options.lookAhead);
    view.setAbortSource([] { return gInterrupted != 0; }, [&scan] { scan.requestAbort(); });

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);

    int exitCode = 0;
    try {
        scan.RunTreeWeigh();
    } catch (const std::exception& error) {
        std::fflush(stdout);
        view.clearProgress();
        printError(QString::fromUtf8(error.what()));
        exitCode = 1;
    }
    std::fflush(stdout);
    view.clearProgress();
    std::fprintf(stderr, "%s\n", view.totalsLine().toLocal8Bit().constData());
    if (exitCode == 0 && gInterrupted)
        exitCode = 130;
    return exitCode;
}
