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

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Ctrl-C is not handled asynchronously: SIGINT stays blocked and pending
// until an event point asks for it, the way the window's event loop would
// take a click on Abort. A second Ctrl-C then ends the program at once.
class Interrupt {
public:
    Interrupt()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
    }

    bool requested()
    {
        if (m_requested)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastAsked < std::chrono::milliseconds(5))
            return false;
        m_lastAsked = now;
        const timespec immediately{};
        if (sigtimedwait(&m_set, nullptr, &immediately) == SIGINT) {
            m_requested = true;
            pthread_sigmask(SIG_UNBLOCK, &m_set, nullptr);
        }
        return m_requested;
    }

    bool wasRequested() const { return m_requested; }

private:
    sigset_t m_set{};
    bool m_requested = false;
    std::chrono::steady_clock::time_point m_lastAsked{};
};

void printError(const QString& message)
{
    std::fprintf(stderr, "treeweigh-report: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);

    const ParsedCommandLine parsed = parseCommandLine(arguments, QDir::currentPath());
    if (parsed.helpRequested || parsed.versionRequested) {
        const QString text = parsed.helpRequested ? commandLineUsage() : commandLineVersion();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!parsed.options) {
        printError(parsed.error + QStringLiteral(" (see treeweigh-report --help)"));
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
    Interrupt interrupt;
    view.setAbortSource([&interrupt] { return interrupt.requested(); }, [&scan] { scan.requestAbort(); });

    int exitCode = 0;
    QString failure;
    try {
        scan.RunTreeWeigh();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        exitCode = 1;
    }
    std::fflush(stdout);
    view.clearProgress();
    if (exitCode == 1)
        printError(failure);
    std::fprintf(stderr, "%s\n", view.totalsLine().toLocal8Bit().constData());
    if (exitCode == 0 && interrupt.wasRequested())
        exitCode = 130;
    return exitCode;
}
