/*
 * Reads a saved scan in one blocking call and returns either a baseline or the reason there is
 * none. The scan's root is checked against the start folder first, then the scan is walked under
 * the run's own rules into the baseline. The devices are compared last, since the walk is what
 * yields the scan's device. Refusals and ScanFileError come back in error with a null baseline;
 * other exceptions pass through to the caller.
 */
#include "ComparisonBaseline.h"

#include "LevelTable.h"
#include "NcduJsonReader.h"
#include "ScanFileError.h"
#include "ScanFileFolderSource.h"
#include "TallyingFolderSource.h"
#include "Utf8Text.h"
#include "WalkRules.h"

#include <sys/sysmacros.h>

#include <string>
#include <string_view>

namespace {

QString textOf(std::string_view bytes)
{
    return Utf8Text::decode(bytes);
}

std::string_view withoutClosingSlash(std::string_view path)
{
    // Stops at one character, so a root of "/" is not emptied.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

ComparisonBaseline readComparisonBaseline(const ComparisonRequest& request)
{
    ComparisonBaseline result;
    const std::string& file = request.scanFile;
    const std::string_view folder = request.folder;
    try {
        NcduJsonReader reader(file, TLevelTable::kDeepestWalk);
        // Entries are matched by their path from the start folder: the scan
        // must hold the start folder itself.
        const std::string_view root = withoutClosingSlash(reader.root().name);
        // With root /data, folder /data/x passes because character 5 is a slash, while /database
        // is refused for its b.
        const bool below = folder.starts_with(root) && (root == "/" || folder.size() == root.size()
                                                         || folder[root.size()] == '/');
        if (!below) {
            // One arg call fills all three places in a single pass, so a %2 inside a path is left
            // as it is.
            result.error = QStringLiteral("%1 is a scan of %2, not of %3 or a folder above it: none of its entries "
                                          "can be matched with the run's")
                               .arg(QString::fromStdString(file), textOf(root), textOf(folder));
            return result;
        }
        const WalkRules rules{request.walk.oneFileSystem, ExcludePatterns(request.walk.excludePatterns)};
        // With neither the one-file-system rule nor exclude patterns set, the source gets null
        // instead of an empty rule set.
        const WalkRules* const walkRules = rules.oneFileSystem || !rules.excludes.empty() ? &rules : nullptr;
        // A file list compares files, and names those gone; the grown list counts them.
        const bool fileList = request.rows == ComparisonRequest::Rows::Files;
        const bool keepFiles = fileList || request.rows == ComparisonRequest::Rows::Grown;
        result.baseline = std::make_unique<ScanBaseline>(
            keepFiles, fileList ? std::optional<double>(request.threshold.value_or(0)) : std::nullopt);
        TallyingFolderSource tally(std::make_unique<ScanFileFolderSource>(reader, walkRules), *result.baseline,
                                   request.walk.diskUsage);
        std::string start(folder);
        // /srv becomes /srv/, while / keeps its single slash.
        if (!start.ends_with('/'))
            start += '/';
        const std::uint64_t scanDevice = TallyingFolderSource::walk(tally, start.c_str(), request.cascade);
        // The same path on another file system holds other entries.
        const std::uint64_t runDevice = request.runDevice;
        // Compared only when both devices are known; a 0 on either side lets the scan through.
        if (runDevice != 0 && scanDevice != 0 && scanDevice != runDevice) {
            result.baseline.reset();
            result.error = QStringLiteral("%1 lists %2 on device %3:%4, but it is on device %5:%6 now: another "
                                          "file system's entries cannot be matched with the scan's")
                               .arg(QString::fromStdString(file), textOf(folder))
                               .arg(::major(scanDevice))
                               .arg(::minor(scanDevice))
                               .arg(::major(runDevice))
                               .arg(::minor(runDevice));
            return result;
        }
        // Runs once the walk has filled the baseline and the devices have raised no objection.
        result.baseline->linkFolders();
        result.scan.file = QString::fromStdString(file);
        result.scan.host = textOf(reader.metadata().host);
        result.scan.folder = textOf(folder);
        if (reader.metadata().timestamp > 0)
            result.scan.listedAt = reader.metadata().timestamp;
        result.scan.grownList = request.rows == ComparisonRequest::Rows::Grown;
    } catch (const ScanFileError& error) {
        // The scan can fail partway through the walk; dropping the half-filled baseline keeps it
        // from being returned beside an error.
        result.baseline.reset();
        result.error = QString::fromUtf8(error.what());
    }
    return result;
}
