#include "GzipScanOutput.h"

#include <utility>

namespace {
constexpr std::size_t kChunk = 1 << 16;
// 15 bits of window, and 16 more for a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;
// Compression runs on the walk's thread: the fast end of zlib's scale keeps
// the walk's pace and still shrinks the repetitive keys several times over.
constexpr int kLevel = 3;
} // namespace

GzipScanOutput::GzipScanOutput(FileDescriptorOutput file)
    : m_file(std::move(file))
    , m_out(kChunk, '\0')
{
    m_ready = deflateInit2(&m_stream, kLevel, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

GzipScanOutput::~GzipScanOutput()
{
    if (m_ready)
        deflateEnd(&m_stream);
}

void GzipScanOutput::write(std::string_view bytes)
{
    if (!m_ready || m_file.failed())
        return;
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    m_stream.avail_in = static_cast<uInt>(bytes.size());
    deflateInto(Z_NO_FLUSH);
}

void GzipScanOutput::deflateInto(int flush)
{
    int status = Z_OK;
    do {
        m_stream.next_out = reinterpret_cast<Bytef*>(m_out.data());
        m_stream.avail_out = static_cast<uInt>(m_out.size());
        status = deflate(&m_stream, flush);
        const std::size_t made = m_out.size() - m_stream.avail_out;
        if (made > 0)
            m_file.write(std::string_view(m_out.data(), made));
    } while ((m_stream.avail_out == 0 || (flush == Z_FINISH && status == Z_OK)) && status != Z_STREAM_ERROR
             && !m_file.failed());
}

std::string GzipScanOutput::finish(bool keep)
{
    if (!m_ready) {
        m_file.close(false);
        return "cannot compress the scan: zlib could not be set up";
    }
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
    deflateInto(Z_FINISH);
    return m_file.close(keep);
}
