/*
 * Gathers small pieces in a 64 KiB buffer and passes large ones straight on, with the bytes kept
 * in order.
 */
#include "PlainScanOutput.h"

#include <utility>

namespace {
constexpr std::size_t kWriteSize = 1 << 16;
}

PlainScanOutput::PlainScanOutput(FileDescriptorOutput file)
    : m_file(std::move(file))
{
    m_buffer.reserve(kWriteSize);
}

void PlainScanOutput::write(std::string_view bytes)
{
    if (m_buffer.size() + bytes.size() > kWriteSize) {
        m_file.write(m_buffer);
        m_buffer.clear();
    }
    // Whatever was held has been written by now, so a large block cannot overtake it.
    if (bytes.size() >= kWriteSize)
        m_file.write(bytes);
    else
        m_buffer.append(bytes);
}

std::string PlainScanOutput::finish(bool keep)
{
    m_file.write(m_buffer);
    m_buffer.clear();
    return m_file.close(keep);
}
