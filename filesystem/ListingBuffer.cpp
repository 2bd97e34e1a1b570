/*
 * Parks one released buffer per thread for take() to reuse.
 */
#include "ListingBuffer.h"

namespace {

thread_local std::unique_ptr<char[]> tKeptBuffer;

} // namespace

char* ListingBuffer::take()
{
    m_bytes = tKeptBuffer ? std::move(tKeptBuffer) : std::make_unique_for_overwrite<char[]>(kSize);
    return m_bytes.get();
}

void ListingBuffer::release()
{
    if (m_bytes && !tKeptBuffer)
        tKeptBuffer = std::move(m_bytes);
    // Still set only when one was already kept: freed.
    m_bytes.reset();
}
