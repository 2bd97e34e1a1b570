#include "ScanOutputFile.h"

#include "BackgroundScanOutput.h"
#include "GzipScanOutput.h"
#include "PlainScanOutput.h"
#include "ZstdScanOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string failure(const std::string& path, int error)
{
    return "cannot write the scan " + path + ": " + std::strerror(error);
}

// Where a link points, so that the file it names is replaced and not the link.
std::string resolved(const std::string& path)
{
    char target[PATH_MAX];
    return ::realpath(path.c_str(), target) ? std::string(target) : path;
}

// A new file beside `target`, named after it, with the permissions a file
// the user creates gets. Returns its descriptor, or -1 with errno set.
int createBeside(const std::string& target, std::string& temporary)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + (folder.ends_with('/') ? "" : "/") + "." + name + ".XXXXXX";
    std::vector<char> bytes(pattern.begin(), pattern.end());
    bytes.push_back('\0');
    const int fd = ::mkostemp(bytes.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    temporary.assign(bytes.data());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

FileDescriptorOutput targetOf(const std::string& path, std::string& error, std::string& temporary)
{
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = failure(path, EISDIR);
        return FileDescriptorOutput(-1, path, false);
    }
    // A device or a pipe is written as it is: it cannot be replaced.
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            error = failure(path, errno);
        return FileDescriptorOutput(fd, path, fd >= 0);
    }
    const std::string target = exists ? resolved(path) : path;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        error = failure(path, errno);
    return FileDescriptorOutput(fd, target, fd >= 0, temporary);
}

} // namespace

ScanOutputFile ScanOutputFile::open(const std::string& path)
{
    if (path == "-")
        return {std::make_unique<BackgroundScanOutput>(std::make_unique<PlainScanOutput>(
                    FileDescriptorOutput(STDOUT_FILENO, "on standard output", false))),
                {},
                {}};
    std::string error;
    std::string temporary;
    FileDescriptorOutput file = targetOf(path, error, temporary);
    if (!error.empty())
        return {nullptr, error, {}};
    // Compressed and written on a thread of their own, beside the walk.
    std::unique_ptr<ScanOutput> output;
    if (endsWith(path, ".gz"))
        output = std::make_unique<GzipScanOutput>(std::move(file));
    else if (endsWith(path, ".zst"))
        output = std::make_unique<ZstdScanOutput>(std::move(file));
    else
        output = std::make_unique<PlainScanOutput>(std::move(file));
    return {std::make_unique<BackgroundScanOutput>(std::move(output)), {}, temporary};
}
