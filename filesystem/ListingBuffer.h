#pragma once

#include <cstddef>
#include <memory>

// The buffer getdents64 fills for one listing. A listing that ends gives its
// buffer to the next one begun on the same thread: most folders are read
// whole at once, so reading one then costs no allocation (one buffer is kept
// per thread, and goes with it).
class ListingBuffer {
public:
    static constexpr std::size_t kSize = 32 * 1024;

    ListingBuffer() = default;
    ListingBuffer(ListingBuffer&& other) noexcept = default;
    ListingBuffer& operator=(ListingBuffer&& other) noexcept
    {
        release();
        m_bytes = std::move(other.m_bytes);
        return *this;
    }
    ~ListingBuffer() { release(); }

    // The buffer, taken on first use: the one this thread kept, or a new one.
    char* get() { return m_bytes ? m_bytes.get() : take(); }
    // Gives the buffer back for the next listing on this thread.
    void release();

private:
    char* take();

    std::unique_ptr<char[]> m_bytes;
};
