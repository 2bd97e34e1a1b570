/*
 * Reads a descriptor through a 64 KiB buffer and gives out the bytes as they are or unpacked by
 * zlib or zstd. The constructor looks at the first bytes to pick the packing but leaves them in
 * the buffer, so read() starts with them. m_rawStart and m_rawEnd bound the bytes not yet taken,
 * and read() refills only when none are left. The end of the file and the end of a packed stream
 * are tracked apart, which is how a cut-off file is noticed.
 */
#include "ScanFileInput.h"

#include "ScanFileError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr std::size_t kRawSize = 1 << 16;
}

ScanFileInput::ScanFileInput(const std::string& path)
    : m_name(path == "-" ? "standard input" : path)
    , m_raw(new char[kRawSize])
{
    if (path == "-") {
        m_fd = STDIN_FILENO;
    } else {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            fail(std::strerror(errno));
        m_owned = true;
    }
    // The first bytes say how the file is packed.
    while (m_rawEnd < 4 && refill()) {
    }
    // A pipe may deliver fewer than 4 bytes at a time, hence the loop above; a shorter file ends
    // it early, hence the length checks below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_raw.get());
    if (m_rawEnd >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
        m_packing = Packing::Gzip;
        // 15 is zlib's largest window, and adding 32 makes it detect the header itself.
        if (inflateInit2(&m_gzip, 15 + 32) != Z_OK)
            fail("zlib could not be set up");
        m_gzipReady = true;
    } else if (m_rawEnd >= 4 && bytes[0] == 0x28 && bytes[1] == 0xb5 && bytes[2] == 0x2f && bytes[3] == 0xfd) {
        m_packing = Packing::Zstd;
        m_zstd = ZSTD_createDStream();
        if (!m_zstd || ZSTD_isError(ZSTD_initDStream(m_zstd)))
            fail("zstd could not be set up");
    }
}

ScanFileInput::~ScanFileInput()
{
    if (m_gzipReady)
        inflateEnd(&m_gzip);
    if (m_zstd)
        ZSTD_freeDStream(m_zstd);
    // Standard input was not opened here and stays open.
    if (m_owned)
        ::close(m_fd);
}

void ScanFileInput::fail(const std::string& why) const
{
    throw ScanFileError(m_name + ": " + why);
}

// Reads more of the file after what is held; false at its end.
bool ScanFileInput::refill()
{
    if (m_rawAtEnd)
        return false;
    // Starting over at the front makes room: with a full buffer the read below would ask for 0
    // bytes, and its 0 would pass for the end of the file.
    if (m_rawStart == m_rawEnd)
        m_rawStart = m_rawEnd = 0;
    for (;;) {
        const ssize_t got = ::read(m_fd, m_raw.get() + m_rawEnd, kRawSize - m_rawEnd);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(std::strerror(errno));
        if (got == 0) {
            m_rawAtEnd = true;
            return false;
        }
        m_rawEnd += static_cast<std::size_t>(got);
        return true;
    }
}

std::size_t ScanFileInput::readRaw(char* buffer, std::size_t size)
{
    if (m_rawStart == m_rawEnd && !refill())
        return 0;
    const std::size_t n = std::min(size, m_rawEnd - m_rawStart);
    std::memcpy(buffer, m_raw.get() + m_rawStart, n);
    m_rawStart += n;
    return n;
}

std::size_t ScanFileInput::read(char* buffer, std::size_t size)
{
    if (m_packing == Packing::Plain)
        return readRaw(buffer, size);
    for (;;) {
        // Even at the end the decoder is called again, as it may still hold output that did not
        // fit the last buffer.
        const bool atEnd = m_rawStart == m_rawEnd && !refill();
        if (m_packing == Packing::Gzip) {
            if (m_gzipEnded) {
                if (atEnd)
                    return 0;
                // Another gzip member follows, as gzip itself allows.
                if (inflateReset(&m_gzip) != Z_OK)
                    fail("zlib could not go on");
                m_gzipEnded = false;
            }
            m_gzip.next_in = reinterpret_cast<Bytef*>(m_raw.get() + m_rawStart);
            m_gzip.avail_in = static_cast<uInt>(m_rawEnd - m_rawStart);
            m_gzip.next_out = reinterpret_cast<Bytef*>(buffer);
            m_gzip.avail_out = static_cast<uInt>(size);
            const int status = inflate(&m_gzip, Z_NO_FLUSH);
            // Input that inflate left stays for the next round: with m_rawEnd 1000 and 200 bytes
            // unread, m_rawStart becomes 800.
            m_rawStart = m_rawEnd - m_gzip.avail_in;
            if (status == Z_STREAM_END)
                m_gzipEnded = true;
            else if (status != Z_OK && status != Z_BUF_ERROR)
                fail(std::string("damaged gzip data (") + (m_gzip.msg ? m_gzip.msg : "zlib error") + ")");
            // Output goes out before any check for the end, since returning 0 would tell the
            // caller that the file is over.
            if (const std::size_t made = size - m_gzip.avail_out; made > 0)
                return made;
            if (atEnd && !m_gzipEnded)
                fail("the gzip stream is cut short");
        } else {
            // Asked before zstd is called again, which would begin a new frame and lose the flag.
            if (atEnd && m_zstdFrameEnded)
                return 0;
            ZSTD_inBuffer in{m_raw.get() + m_rawStart, m_rawEnd - m_rawStart, 0};
            ZSTD_outBuffer out{buffer, size, 0};
            const std::size_t left = ZSTD_decompressStream(m_zstd, &out, &in);
            if (ZSTD_isError(left))
                fail(std::string("damaged zstd data (") + ZSTD_getErrorName(left) + ")");
            m_rawStart += in.pos;
            // zstd returns 0 once a frame is decoded and fully given out; a frame after it is read
            // by the same loop.
            m_zstdFrameEnded = left == 0;
            if (out.pos > 0)
                return out.pos;
            if (atEnd) {
                if (!m_zstdFrameEnded)
                    fail("the zstd frame is cut short");
                return 0;
            }
        }
    }
}
