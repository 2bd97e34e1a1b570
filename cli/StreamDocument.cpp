#include "StreamDocument.h"

#include "ScanErrors.h"

#include <cerrno>
#include <cstring>

namespace {

// UTF-8 of `text` into `out`, which has room for three bytes per code unit,
// byte for byte as QString::toUtf8 gives it (a lone surrogate becomes '?').
// Returns the end of what was written.
char* encodeUtf8(QStringView text, char* out)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char32_t unit = text[i].unicode();
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xc0 | (unit >> 6));
            *out++ = char(0x80 | (unit & 0x3f));
        } else if (!QChar::isSurrogate(unit)) {
            *out++ = char(0xe0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3f));
            *out++ = char(0x80 | (unit & 0x3f));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(char16_t(unit), text[++i].unicode());
            *out++ = char(0xf0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3f));
            *out++ = char(0x80 | ((code >> 6) & 0x3f));
            *out++ = char(0x80 | (code & 0x3f));
        } else {
            *out++ = '?';
        }
    }
    return out;
}

} // namespace

StreamDocument::StreamDocument(std::FILE* stream) : m_stream(stream) {}

void StreamDocument::clear()
{
    // A stream starts empty and each run of the tool writes one report.
}

void StreamDocument::write(const QString& text)
{
    // The buffer keeps its room from one piece to the next.
    if (m_bytes.size() < std::size_t(text.size()) * 3)
        m_bytes.resize(std::size_t(text.size()) * 3);
    const char* const end = encodeUtf8(text, m_bytes.data());
    std::fwrite(m_bytes.data(), 1, std::size_t(end - m_bytes.data()), m_stream);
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
