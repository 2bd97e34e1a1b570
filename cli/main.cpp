// treeweigh-report: the scan engine without a window. The report goes to
// stdout, the final label texts to stderr.

#include "CommandLineOptions.h"
#include "CommandLineView.h"
#include "ComparedHtmlReportFormat.h"
#include "BaselineReading.h"
#include "CsvRecordsFormat.h"
#include "CsvReportFormat.h"
#include "DiscardedDocument.h"
#include "JsonRecordsFormat.h"
#include "JsonReportFormat.h"
#include "LevelTable.h"
#include "MapPictureModule.h"
#include "MapPictureTarget.h"
#include "MergedScansFolderSource.h"
#include "NcduJsonReader.h"
#include "NcduJsonWriter.h"
#include "NumberFormat.h"
#include "ProgramIdentity.h"
#include "RecordedReport.h"
#include "RecordingFolderSource.h"
#include "RunFactsOfOptions.h"
#include "ScanErrors.h"
#include "ScanFileError.h"
#include "ScanComparison.h"
#include "ScanFileFolderSource.h"
#include "ScanOutputFile.h"
#include "StderrText.h"
#include "StreamDocument.h"
#include "TallyingFolderSource.h"
#include "ThresholdText.h"
#include "TreeWeighScan.h"

#include <QByteArrayList>

#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

// Ctrl-C, and a request to end (SIGTERM, or SIGHUP when the terminal goes),
// is not handled asynchronously by the walk: the signals stay blocked in
// every thread, a thread of their own takes them as they come, and the walk
// asks at its event points whether one came, the way the window's event
// loop would take a click on Abort. The walk stops, the report is completed,
// and the exit code tells which signal it was.
//
// A second one ends the program at once, whatever the walk or its helpers
// are waiting for (storage that answers a read a minute): a line on stderr
// says the report was cut short, and the exit code tells the second signal.
// What stdout's buffer holds is written first only to a regular file, and
// only when the walk is not writing to it itself: a pipe or a terminal can
// block the write for as long as its reader does not read, and the point of
// the second signal is to end now.
class StopSignals {
public:
    // `unfinished`: a file the run writes in place of another until it is
    // whole (the scan of --save-scan), which a second signal removes; or "".
    explicit StopSignals(std::string unfinished)
        : m_stderrShowsProgress(::isatty(STDERR_FILENO) != 0)
        , m_unfinished(std::move(unfinished))
    {
        sigemptyset(&m_set);
        for (const int stopSignal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&m_set, stopSignal);
        // Threads started from here on (the look-ahead's helpers, this
        // one's waiter) begin with them blocked too.
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
        m_waiter = std::thread([this] { takeSignals(); });
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The waiter is woken by a signal sent to it alone.
    ~StopSignals()
    {
        m_closing = true;
        pthread_kill(m_waiter.native_handle(), SIGHUP);
        m_waiter.join();
    }

    bool requested() const { return m_received.load(std::memory_order_relaxed) != 0; }

    // The first signal, also one that came after the last event point; 0 for none.
    int received() const { return m_received.load(); }

private:
    void takeSignals()
    {
        for (;;) {
            int taken = 0;
            if (sigwait(&m_set, &taken) != 0 || m_closing)
                return;
            int none = 0;
            if (!m_received.compare_exchange_strong(none, taken))
                endAtOnce(taken);
        }
    }

    [[noreturn]] void endAtOnce(int stopSignal) const
    {
        struct stat out {};
        if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && ftrylockfile(stdout) == 0)
            std::fflush(stdout);
        static constexpr char kClear[] = "\r\033[K";
        static constexpr char kLine[] = "treeweigh-report: stopped by a second signal; the report was cut short\n";
        if (m_stderrShowsProgress)
            writeAll(kClear, sizeof kClear - 1);
        writeAll(kLine, sizeof kLine - 1);
        if (!m_unfinished.empty())
            ::unlink(m_unfinished.c_str());
        ::_exit(128 + stopSignal);
    }

    static void writeAll(const char* text, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(STDERR_FILENO, text, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            text += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    const bool m_stderrShowsProgress;
    const std::string m_unfinished;
    sigset_t m_set{};
    std::atomic<int> m_received = 0;
    std::atomic<bool> m_closing = false;
    std::thread m_waiter;
};

void printError(const QString& message)
{
    StderrText::writeLine(stderr, QStringLiteral("treeweigh-report: ") + message);
}

// Two scans of one host and folder would be two folders of one name: why
// they cannot be read together, or an empty text.
QString sameLabels(const std::vector<std::unique_ptr<NcduJsonReader>>& readers)
{
    for (std::size_t i = 0; i < readers.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const std::string label = MergedScansFolderSource::labelOf(*readers[i]);
            if (label == MergedScansFolderSource::labelOf(*readers[j]))
                return QStringLiteral("%1 and %2 are both scans of %3: read them one at a time")
                    .arg(QString::fromStdString(readers[j]->fileName()), QString::fromStdString(readers[i]->fileName()),
                         QString::fromStdString(label));
        }
    }
    return {};
}

// Who saved a scan, on which host, and when the walk began.
ScanMetadata scanMetadata()
{
    return ScanMetadata{"treeweigh-report", ProgramIdentity::kFileVersion, static_cast<std::int64_t>(std::time(nullptr)),
                        thisHostName()};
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

    // --map: the picture's folder and the module that draws it, before the walk.
    std::optional<MapPictureModule> mapModule;
    if (!options.mapFile.isEmpty()) {
        if (const QString error = MapPictureTarget::checkWritable(options.mapFile); !error.isEmpty()) {
            printError(error);
            return 2;
        }
        QString error;
        mapModule = MapPictureModule::load(error);
        if (!mapModule) {
            printError(error);
            return 1;
        }
    }

    // --from-scan: the scans are opened, and FOLDER found in one, before the walk.
    std::vector<std::unique_ptr<NcduJsonReader>> scanInputs;
    std::uint64_t startDevice = 0; // the start folder's, where known
    if (!options.scanInputs.empty()) {
        try {
            for (const QByteArray& file : options.scanInputs)
                scanInputs.push_back(std::make_unique<NcduJsonReader>(file.toStdString(), TLevelTable::kDeepestWalk));
            const std::string path = options.scanInputs.front().toStdString();
            if (scanInputs.size() > 1) {
                if (const QString clash = sameLabels(scanInputs); !clash.isEmpty()) {
                    printError(clash);
                    return 2;
                }
                options.folder = QByteArray::number(qsizetype(scanInputs.size())) + " scans";
            } else if (options.folder.isEmpty()) {
                options.folder = QByteArray::fromStdString(scanInputs.front()->root().name);
                startDevice = scanInputs.front()->root().dev.value_or(0);
            } else if (path != "-") {
                NcduJsonReader check(path, TLevelTable::kDeepestWalk);
                startDevice = ScanFileFolderSource(check, nullptr).openStart((options.folder + '/').constData())->device();
            }
        } catch (const ScanFileError& error) {
            printError(QString::fromUtf8(error.what()));
            return 2;
        }
    } else {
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
        startDevice = st.st_dev;
    }

    // --compare: the saved scan is opened and checked before the walk, and
    // read as the run will walk it on a thread of its own while the walk
    // goes; a list of grown subtrees walks every folder, its rows coming from
    // the comparison.
    std::optional<BaselineReading> comparison;
    std::optional<Real> comparisonThreshold;
    bool topLevelTotals = false; // rows of top-level subfolders give their subtrees
    if (!options.compareScan.isEmpty()) {
        if (options.mode != CommandLineOptions::Mode::All) {
            // A size out of range ends the run itself, with its own error.
            try {
                comparisonThreshold = Real(thresholdTextToThousands(options.sizeText));
            } catch (const std::exception&) {
            }
        }
        if (options.mode == CommandLineOptions::Mode::GrownOver)
            options.topLevelOnly = false;
        topLevelTotals = options.topLevelOnly && options.mode != CommandLineOptions::Mode::FilesOver;
        ComparisonRequest request;
        request.scanFile = options.compareScan.toStdString();
        request.folder = options.folder.toStdString();
        request.runDevice = startDevice;
        request.walk = options.walk;
        request.cascade = options.cascade;
        request.rows = options.mode == CommandLineOptions::Mode::FilesOver ? ComparisonRequest::Rows::Files
            : options.mode == CommandLineOptions::Mode::GrownOver          ? ComparisonRequest::Rows::Grown
                                                                           : ComparisonRequest::Rows::Folders;
        request.threshold = comparisonThreshold;
        request.topLevelTotals = topLevelTotals;
        try {
            comparison.emplace(std::move(request));
        } catch (const BaselineReading::ComparisonRefused& refusal) {
            printError(QString::fromUtf8(refusal.what()));
            return 2;
        }
    }

    // The scan file is opened once the words and FOLDER are known to be right.
    std::unique_ptr<ScanOutput> scanOutput;
    std::string scanTemporary;
    if (!options.scanFile.isEmpty()) {
        ScanOutputFile opened = ScanOutputFile::open(options.scanFile.toStdString());
        if (!opened.output) {
            printError(QString::fromStdString(opened.error));
            return 2;
        }
        scanOutput = std::move(opened.output);
        scanTemporary = opened.temporary;
    }
    const bool scanOnStdout = options.scanFile == "-";

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    const NumberFormat numberFormat = NumberFormat::system();
    StreamDocument stdoutDocument(stdout);
    DiscardedDocument discarded;
    ReportDocument& document = scanOnStdout ? static_cast<ReportDocument&>(discarded) : stdoutDocument;
    ReportByteStream& byteStream = scanOnStdout ? static_cast<ReportByteStream&>(discarded) : stdoutDocument;
    CommandLineView view(options, document, ::isatty(STDERR_FILENO) ? stderr : nullptr, numberFormat);
    TreeWeighScan scan(view, numberFormat);
    scan.setLookAhead(options.lookAhead);
    // CSV and JSON take the HTML report's place; without --format the run
    // writes HTML into the document.
    // The records of --format ndjson and --data-version 2 also carry the
    // run's facts.
    const RunFacts facts = options.recordsWithRunFacts() ? runFactsOf(options, scanInputs) : RunFacts{};
    std::optional<CsvReportFormat> csv;
    std::optional<JsonReportFormat> json;
    std::optional<CsvRecordsFormat> csvRecords;
    std::optional<JsonRecordsFormat> jsonRecords;
    QString stripe;
    std::optional<ComparedHtmlReportFormat> comparedHtml;
    using Format = CommandLineOptions::Format;
    if (options.format == Format::Csv && options.recordsWithRunFacts())
        scan.setReportFormats({&csvRecords.emplace(byteStream, facts)});
    else if (options.format == Format::Csv)
        scan.setReportFormats({&csv.emplace(byteStream)});
    else if (options.format == Format::Json && options.recordsWithRunFacts())
        scan.setReportFormats({&jsonRecords.emplace(byteStream, facts, JsonRecordsFormat::Framing::Object)});
    else if (options.format == Format::Json)
        scan.setReportFormats({&json.emplace(byteStream)});
    else if (options.format == Format::Ndjson)
        scan.setReportFormats({&jsonRecords.emplace(byteStream, facts, JsonRecordsFormat::Framing::Lines)});
    // --map: the rows are kept as the run writes them, to draw the map from
    // (compared, with their changes).
    std::optional<RecordedReport> recorded;
    if (!options.mapFile.isEmpty()) {
        recorded.emplace();
        if (!comparison)
            scan.setRowRecorder(&*recorded);
    }
    // --compare: the rows go through the comparison on their way to the format.
    std::optional<ScanComparison> compared;
    if (comparison) {
        std::vector<ReportFormat*> formats;
        if (recorded)
            formats.push_back(&*recorded);
        if (csvRecords)
            formats.push_back(&*csvRecords);
        else if (jsonRecords)
            formats.push_back(&*jsonRecords);
        else
            formats.push_back(&comparedHtml.emplace(document, numberFormat, stripe));
        compared.emplace(*comparison, std::move(formats), comparison->scan(),
                         ScanComparison::Settings{topLevelTotals, comparisonThreshold});
        scan.setReportFormats({&*compared});
    }
    scan.setWalkOptions(options.walk);
    // --from-scan: the scan's folders in the disk's place. --save-scan: every
    // entry the walk lists goes to the scan as it is listed.
    std::optional<NcduJsonWriter> scanWriter;
    if (scanOutput)
        scanWriter.emplace(*scanOutput, scanMetadata());
    if (!scanInputs.empty() || scanWriter || compared) {
        scan.setFolderSourceWrapper(
            [&scanInputs, &scanWriter, &compared, &options](const TreeWeighScan::DiskSourceMaker& disk,
                                                             const WalkRules* rules) {
                std::unique_ptr<FolderSource> source;
                if (scanInputs.size() == 1)
                    source = std::make_unique<ScanFileFolderSource>(*scanInputs.front(), rules);
                else if (!scanInputs.empty())
                    source = std::make_unique<MergedScansFolderSource>(scanInputs, rules);
                else
                    source = disk();
                if (compared)
                    source = std::make_unique<TallyingFolderSource>(std::move(source), *compared, options.walk.diskUsage);
                if (scanWriter)
                    source = std::make_unique<RecordingFolderSource>(std::move(source), *scanWriter);
                return source;
            });
    }
    // Until here a signal ends the program at once, with nothing written; from
    // here on the report is begun, and a signal completes it.
    StopSignals stopSignals(scanTemporary);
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
    // The map of what the report holds, also of a run that was stopped.
    if (recorded && recorded->hasEnded()) {
        recorded->compact();
        if (const QString error = mapModule->write(options.mapFile, options.mapSize, *recorded); !error.isEmpty()) {
            printError(error);
            exitCode = 1;
        }
    }
    // The scan is whole when the walk was. A stopped or failed run saves no
    // file; on standard output its scan stops without its closing bracket.
    if (scanWriter) {
        const bool whole = exitCode == 0 && stopSignals.received() == 0;
        if (whole)
            scanWriter->finish();
        if (const std::string error = scanWriter->close(); !error.empty()) {
            printError(QString::fromStdString(error));
            exitCode = exitCode == 0 ? 1 : exitCode;
        } else if (!whole && !scanOnStdout) {
            printError(QStringLiteral("the scan %1 was not saved: the walk did not finish")
                           .arg(QString::fromUtf8(options.scanFile)));
        }
    }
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
