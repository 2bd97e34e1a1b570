/*
 * Reads a saved scan on a thread of its own and hands over the finished baseline. The constructor
 * opens the scan, checks that it can match the run and fills m_scan before starting the thread;
 * read() then walks the scan into a ScanBaseline. The thread writes m_baseline or m_error, then
 * sets m_done. ready() polls that flag and wait() blocks; both end in joined(), which joins once
 * and then rethrows the error or returns the baseline.
 */
#include "BaselineReading.h"

#include "LevelTable.h"
#include "NcduJsonReader.h"
#include "ScanFileError.h"
#include "ScanFileFolderSource.h"
#include "TallyingFolderSource.h"
#include "Utf8Text.h"
#include "WalkRules.h"

#include <sys/sysmacros.h>

#include <pthread.h>
#include <signal.h>

#include <string_view>

namespace {

QString textOf(std::string_view bytes)
{
    return Utf8Text::decode(bytes);
}

std::string_view withoutClosingSlash(std::string_view path)
{
    // The size check keeps a lone slash: "/srv//" becomes "/srv", "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

QString otherDevice(const std::string& file, std::string_view folder, std::uint64_t then, std::uint64_t now)
{
    return QStringLiteral("%1 lists %2 on device %3:%4, but it is on device %5:%6 now: another file system's "
                          "entries cannot be matched with the scan's")
        .arg(QString::fromStdString(file), textOf(folder))
        .arg(::major(then))
        .arg(::minor(then))
        .arg(::major(now))
        .arg(::minor(now));
}

} // namespace

BaselineReading::BaselineReading(ComparisonRequest request) : m_request(std::move(request))
{
    const std::string& file = m_request.scanFile;
    const std::string_view folder = m_request.folder;
    try {
        m_reader = std::make_unique<NcduJsonReader>(file, TLevelTable::kDeepestWalk);
    } catch (const ScanFileError& error) {
        throw ComparisonRefused(error.what());
    }
    // Entries are matched by their path from the start folder: the scan
    // must hold the start folder itself.
    const std::string_view root = withoutClosingSlash(m_reader->root().name);
    // The shared prefix must end at a path boundary: root /home takes /home and /home/a, but not
    // /home2, whose next character is 2. Root / is a case of its own, since its slash is already
    // part of the prefix.
    const bool below =
        folder.starts_with(root) && (root == "/" || folder.size() == root.size() || folder[root.size()] == '/');
    if (!below)
        throw ComparisonRefused(QStringLiteral("%1 is a scan of %2, not of %3 or a folder above it: none of its "
                                               "entries can be matched with the run's")
                                    .arg(QString::fromStdString(file), textOf(root), textOf(folder))
                                    .toStdString());
    // The same path on another file system holds other entries.
    const std::uint64_t rootDevice = m_reader->root().dev.value_or(0);
    // The head gives the root's device, so this early check applies when the start folder is the
    // root; for a deeper one read() compares after the walk. A device of 0 is unknown and refuses
    // nothing.
    if (folder.size() == root.size() && m_request.runDevice != 0 && rootDevice != 0
        && rootDevice != m_request.runDevice)
        throw ComparisonRefused(otherDevice(file, folder, rootDevice, m_request.runDevice).toStdString());

    m_scan.file = QString::fromStdString(file);
    m_scan.host = textOf(m_reader->metadata().host);
    m_scan.folder = textOf(folder);
    if (m_reader->metadata().timestamp > 0)
        m_scan.listedAt = m_reader->metadata().timestamp;
    m_scan.grownList = m_request.rows == ComparisonRequest::Rows::Grown;

    // Started last, once everything the thread reads is set.
    m_thread = std::thread([this] {
        // Signals are the walk's to take: they stop the run, not the reading.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        try {
            read();
        } catch (...) {
            // An exception leaving the thread function would end the process, so it is kept for
            // joined() to rethrow.
            m_error = std::current_exception();
        }
        // Release pairs with the acquire in ready(): whoever sees true also sees m_baseline or
        // m_error.
        m_done.store(true, std::memory_order_release);
    });
}

BaselineReading::~BaselineReading()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void BaselineReading::read()
{
    const WalkRules rules{m_request.walk.oneFileSystem, ExcludePatterns(m_request.walk.excludePatterns)};
    const WalkRules* const walkRules = rules.oneFileSystem || !rules.excludes.empty() ? &rules : nullptr;
    // A file list compares files, and names those gone; the grown list counts them.
    const bool fileList = m_request.rows == ComparisonRequest::Rows::Files;
    const bool keepFiles = fileList || m_request.rows == ComparisonRequest::Rows::Grown;
    // A file list without a threshold gets 0; the other lists get none.
    auto baseline = std::make_unique<ScanBaseline>(
        keepFiles, fileList ? std::optional<double>(m_request.threshold.value_or(0)) : std::nullopt);
    baseline->setStop(&m_stop);
    TallyingFolderSource tally(std::make_unique<ScanFileFolderSource>(*m_reader, walkRules), *baseline,
                               m_request.walk.diskUsage);
    std::string start = m_request.folder;
    if (!start.ends_with('/'))
        start += '/';
    const std::uint64_t scanDevice = TallyingFolderSource::walk(tally, start.c_str(), m_request.cascade);
    if (m_request.runDevice != 0 && scanDevice != 0 && scanDevice != m_request.runDevice)
        throw std::runtime_error(
            otherDevice(m_request.scanFile, m_request.folder, scanDevice, m_request.runDevice).toStdString());
    baseline->linkFolders();
    // Handed over only when complete: after an error it stays null, and joined() throws before
    // dereferencing it.
    m_baseline = std::move(baseline);
}

ScanBaseline& BaselineReading::joined()
{
    // A second join would throw, so later calls skip it; a stored error is rethrown at each call.
    if (!m_joined) {
        m_thread.join();
        m_joined = true;
        m_reader.reset(); // its buffers and descriptor go
    }
    if (m_error)
        std::rethrow_exception(m_error);
    return *m_baseline;
}

ScanBaseline* BaselineReading::ready()
{
    if (!m_done.load(std::memory_order_acquire))
        return nullptr;
    return &joined();
}

ScanBaseline& BaselineReading::wait()
{
    return joined();
}
