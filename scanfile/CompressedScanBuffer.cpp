/*
 * Packs the bytes of a scan into one zstd frame in memory and later streams them, unpacked, into
 * another output. write() and finish() both go through compress(), which appends to m_packed;
 * writeTo() works only once finish(true) has ended the frame without an error. The first error
 * stays in m_error, makes later writes do nothing and is returned by finish().
 */
#include "CompressedScanBuffer.h"

#include <vector>

namespace {
// Fast: a few bytes an entry are enough, and the walk must not wait for it.
constexpr int kLevel = 1;
} // namespace

CompressedScanBuffer::CompressedScanBuffer()
    : m_context(ZSTD_createCCtx())
{
    if (!m_context)
        m_error = "cannot compress the scan: zstd could not be set up";
    else
        ZSTD_CCtx_setParameter(m_context.get(), ZSTD_c_compressionLevel, kLevel);
}

void CompressedScanBuffer::write(std::string_view bytes)
{
    compress(bytes, ZSTD_e_continue);
}

void CompressedScanBuffer::compress(std::string_view bytes, ZSTD_EndDirective mode)
{
    // finish() frees the context, so bytes written after it are dropped here.
    if (!m_error.empty() || !m_context)
        return;
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    std::vector<char> out(ZSTD_CStreamOutSize());
    for (;;) {
        ZSTD_outBuffer chunk{out.data(), out.size(), 0};
        const std::size_t left = ZSTD_compressStream2(m_context.get(), &chunk, &in, mode);
        if (ZSTD_isError(left)) {
            m_error = std::string("cannot compress the scan: ") + ZSTD_getErrorName(left);
            return;
        }
        m_packed.append(out.data(), chunk.pos);
        // While the scan goes on, it is enough that the input is consumed, though zstd may still
        // hold some of it back. At the end only 0 says that the whole frame has been flushed.
        if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size)
            return;
    }
}

std::string CompressedScanBuffer::finish(bool keep)
{
    compress({}, ZSTD_e_end);
    m_context.reset(); // its tables are not needed once the frame is closed
    m_whole = keep && m_error.empty();
    if (!keep)
        m_packed.clear();
    return m_error;
}

std::string CompressedScanBuffer::writeTo(ScanOutput& output) const
{
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!m_whole || !context) {
        // The target is told to finish on failure too, so that it can discard what it began.
        output.finish(false);
        return "no whole scan is kept";
    }
    ZSTD_inBuffer in{m_packed.data(), m_packed.size(), 0};
    std::vector<char> out(ZSTD_DStreamOutSize());
    while (in.pos < in.size) {
        ZSTD_outBuffer chunk{out.data(), out.size(), 0};
        const std::size_t left = ZSTD_decompressStream(context.get(), &chunk, &in);
        if (ZSTD_isError(left)) {
            output.finish(false);
            return std::string("the kept scan is damaged: ") + ZSTD_getErrorName(left);
        }
        output.write(std::string_view(out.data(), chunk.pos));
    }
    return output.finish(true);
}
