#pragma once

#include <zlib.h>
#include <zstd.h>

#include <cstddef>
#include <memory>
#include <string>

// The bytes of a scan file as it is read, unpacked where it is compressed:
// gzip and Zstandard are told by the file's first bytes, whatever its name.
// "-" is standard input. A read or unpack error throws ScanFileError.
class ScanFileInput {
public:
    // Opens the file; throws ScanFileError when it cannot be opened.
    explicit ScanFileInput(const std::string& path);
    ~ScanFileInput();
    ScanFileInput(const ScanFileInput&) = delete;
    ScanFileInput& operator=(const ScanFileInput&) = delete;

    // Up to `size` unpacked bytes into `buffer`; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);

    const std::string& name() const { return m_name; }

private:
    enum class Packing { Plain, Gzip, Zstd };
    std::size_t readRaw(char* buffer, std::size_t size);
    bool refill();
    [[noreturn]] void fail(const std::string& why) const;

    std::string m_name;
    int m_fd = -1;
    bool m_owned = false;
    Packing m_packing = Packing::Plain;
    std::unique_ptr<char[]> m_raw;
    std::size_t m_rawStart = 0;
    std::size_t m_rawEnd = 0;
    bool m_rawAtEnd = false;
    z_stream m_gzip{};
    bool m_gzipReady = false;
    bool m_gzipEnded = false;
    ZSTD_DStream* m_zstd = nullptr;
    bool m_zstdFrameEnded = false; // the last frame read is whole and given out
};
