/*
 * Writes a scan to a descriptor and, where a temporary file is used, puts it in place only on
 * success. write() keeps the first errno in m_error; close() acts on it and reports it.
 */
#include "FileDescriptorOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

FileDescriptorOutput::FileDescriptorOutput(int fd, std::string name, bool owned, std::string temporary)
    : m_fd(fd)
    , m_name(std::move(name))
    , m_owned(owned)
    , m_temporary(std::move(temporary))
{
}

// The source is left with -1 and no temporary name, so its destructor neither closes nor removes
// what has moved here.
FileDescriptorOutput::FileDescriptorOutput(FileDescriptorOutput&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_name(std::move(other.m_name))
    , m_owned(other.m_owned)
    , m_temporary(std::exchange(other.m_temporary, {}))
    , m_error(other.m_error)
{
}

FileDescriptorOutput::~FileDescriptorOutput()
{
    if (m_owned && m_fd >= 0)
        ::close(m_fd);
    // close() clears the name, so one still set means the file was never put in place.
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

void FileDescriptorOutput::write(std::string_view bytes)
{
    while (!bytes.empty() && m_error == 0) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno; EIO ends a loop that could otherwise spin.
            m_error = written < 0 ? errno : EIO;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string FileDescriptorOutput::close(bool keep)
{
    if (m_owned && m_fd >= 0) {
        // Closed before the rename, because an error reported only now must still keep the target
        // from being replaced.
        if (::close(m_fd) != 0 && m_error == 0)
            m_error = errno;
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        if (keep && m_error == 0 && ::rename(m_temporary.c_str(), m_name.c_str()) != 0)
            m_error = errno;
        if (!keep || m_error != 0)
            ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    if (m_error == 0)
        return {};
    return "cannot write the scan " + m_name + ": " + std::strerror(m_error);
}
