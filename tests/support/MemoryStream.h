#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A stream in memory for what a test has written to a FILE, read back.
class MemoryStream {
public:
    MemoryStream() : m_stream(::open_memstream(&m_data, &m_size)) {}
    ~MemoryStream()
    {
        std::fclose(m_stream);
        std::free(m_data);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* stream() const { return m_stream; }
    std::string written()
    {
        std::fflush(m_stream);
        return std::string(m_data, m_size);
    }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_stream;
};
