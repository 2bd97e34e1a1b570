/*
 * Turns the bytes of a scan into one zstd stream, a buffer at a time, and hands what comes out to
 * a FileDescriptorOutput. write() and finish() both go through compress(), which does nothing once
 * the compressor or the file has failed; a compressor's error is held in m_error until finish()
 * returns it.
 */
#include "ZstdScanOutput.h"

#include <utility>

namespace {
// The walk's thread compresses: zstd's default level keeps its pace.
constexpr int kLevel = 3;
} // namespace

ZstdScanOutput::ZstdScanOutput(FileDescriptorOutput file)
    : m_file(std::move(file))
    , m_context(ZSTD_createCCtx())
    , m_out(ZSTD_CStreamOutSize(), '\0')
{
    if (!m_context)
        m_error = "cannot compress the scan: zstd could not be set up";
    else
        ZSTD_CCtx_setParameter(m_context.get(), ZSTD_c_compressionLevel, kLevel);
}

void ZstdScanOutput::write(std::string_view bytes)
{
    compress(bytes, ZSTD_e_continue);
}

// Feeds `bytes` through the compressor and writes what it gives; at
// ZSTD_e_end, until the frame is closed.
bool ZstdScanOutput::compress(std::string_view bytes, ZSTD_EndDirective mode)
{
    if (!m_error.empty() || m_file.failed())
        return false;
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    for (;;) {
        ZSTD_outBuffer out{m_out.data(), m_out.size(), 0};
        const std::size_t left = ZSTD_compressStream2(m_context.get(), &out, &in, mode);
        if (ZSTD_isError(left)) {
            m_error = std::string("cannot compress the scan: ") + ZSTD_getErrorName(left);
            return false;
        }
        if (out.pos > 0)
            m_file.write(std::string_view(m_out.data(), out.pos));
        // zstd may hold output back after taking the input, so a write ends when the input is used
        // up; closing the frame needs a return of 0.
        const bool done = mode == ZSTD_e_end ? left == 0 : in.pos == in.size;
        if (done || m_file.failed())
            return !m_file.failed();
    }
}

std::string ZstdScanOutput::finish(bool keep)
{
    compress({}, ZSTD_e_end);
    std::string fileError = m_file.close(keep);
    return m_error.empty() ? fileError : m_error;
}
