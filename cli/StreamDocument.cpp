#include "StreamDocument.h"

#include "ScanErrors.h"
#include "Utf8Text.h"

#include <cerrno>
#include <cstring>

StreamDocument::StreamDocument(std::FILE* stream) : m_stream(stream) {}

void StreamDocument::clear()
{
    // A stream starts empty and each run of the tool writes one report.
}

void StreamDocument::write(const QString& text)
{
    Utf8Text::assign(m_bytes, text);
    std::fwrite(m_bytes.data(), 1, m_bytes.size(), m_stream);
    check();
}

void StreamDocument::write(std::string_view bytes)
{
    // The report's stream is this document's alone: written without taking
    // its lock for each piece.
    ::fwrite_unlocked(bytes.data(), 1, bytes.size(), m_stream);
    if (::ferror_unlocked(m_stream))
        check();
}

void StreamDocument::close()
{
    std::fflush(m_stream);
    check();
}

void StreamDocument::check()
{
    if (std::ferror(m_stream))
        throw ScanError(std::string("Cannot write the report: ") + std::strerror(errno));
}
