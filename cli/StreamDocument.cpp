#include "StreamDocument.h"

#include "ScanErrors.h"

#include <cerrno>
#include <cstring>
#include <string>

StreamDocument::StreamDocument(std::FILE* stream) : m_stream(stream) {}

void StreamDocument::clear()
{
    // A stream starts empty and each run of the tool writes one report.
}

void StreamDocument::write(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), m_stream);
    check();
}

void StreamDocument::write(std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), m_stream);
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
