/*
 * Builds the scan's JSON text in one string and hands it to the output once 64 KiB or more have
 * gathered. The constructor opens the outermost array; each entry after it brings its own leading
 * comma, so no call needs to know whether it comes first. m_devices holds the device of each open
 * folder, and its last element decides whether an entry needs a dev key. Calls must nest as the
 * folders do, with finish() and then close() at the end.
 */
#include "NcduJsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
constexpr char kHex[] = "0123456789abcdef";

bool needsEscape(char c)
{
    // Without the cast, a signed char would make bytes from 0x80 up negative, and UTF-8 names
    // would be escaped as control characters.
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void appendString(std::string& out, std::string_view text)
{
    out.push_back('"');
    // Names seldom hold a character to escape: the runs between go in whole.
    while (!text.empty()) {
        const auto special = std::find_if(text.begin(), text.end(), needsEscape);
        out.append(text.begin(), special);
        if (special == text.end())
            break;
        const char c = *special;
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xf]);
        }
        text.remove_prefix(static_cast<std::size_t>(special - text.begin()) + 1);
    }
    out.push_back('"');
}

template <typename Number>
void appendNumber(std::string& out, Number value)
{
    // The longest 64-bit value takes 20 characters, sign included, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

NcduJsonWriter::NcduJsonWriter(ScanOutput& output, const ScanMetadata& metadata)
    : m_output(output)
{
    // A flush comes only after a whole entry, so the text can run past kBufferSize; the extra 4096
    // bytes leave room for that.
    m_buffer.reserve(kBufferSize + 4096);
    m_buffer.append("[1,2,{\"progname\":");
    appendString(m_buffer, metadata.program);
    m_buffer.append(",\"progver\":");
    appendString(m_buffer, metadata.version);
    m_buffer.append(",\"timestamp\":");
    appendNumber(m_buffer, metadata.timestamp);
    m_buffer.append(",\"host\":");
    appendString(m_buffer, metadata.host);
    m_buffer.push_back('}');
}

void NcduJsonWriter::openInfo(std::string_view name)
{
    m_buffer.append(",\n{\"name\":");
    appendString(m_buffer, name);
}

void NcduJsonWriter::key(std::string_view name, std::uint64_t value)
{
    m_buffer.append(",\"");
    m_buffer.append(name);
    m_buffer.append("\":");
    appendNumber(m_buffer, value);
}

void NcduJsonWriter::beginStart(std::string_view path, std::uint64_t device, int readError)
{
    // With no folder open yet, the start folder always carries its device.
    beginFolder(path, device, readError);
}

void NcduJsonWriter::beginFolder(std::string_view name, std::uint64_t device, int readError)
{
    m_buffer.append(",\n[{\"name\":");
    appendString(m_buffer, name);
    // Compared before this folder's own device goes on the stack, so back() is still the parent's.
    if (m_devices.empty() || device != m_devices.back())
        key("dev", device);
    errorKeys(readError);
    m_buffer.push_back('}');
    m_devices.push_back(device);
    flushIfFull();
}

void NcduJsonWriter::errorKeys(int error)
{
    if (error != 0) {
        m_buffer.append(",\"read_error\":true");
        key("errno", static_cast<std::uint64_t>(error));
    }
}

void NcduJsonWriter::endFolder()
{
    m_buffer.push_back(']');
    if (!m_devices.empty())
        m_devices.pop_back();
    flushIfFull();
}

void NcduJsonWriter::emptyFolder(std::string_view name, std::uint64_t device)
{
    beginFolder(name, device, 0);
    endFolder();
}

void NcduJsonWriter::file(std::string_view name, const EntryFacts& facts)
{
    openInfo(name);
    if (facts.size != 0)
        key("asize", static_cast<std::uint64_t>(facts.size));
    if (facts.diskSize != 0)
        key("dsize", static_cast<std::uint64_t>(facts.diskSize));
    // An entry with an error gets no dev key, whatever its device field holds.
    if (!m_devices.empty() && facts.statError == 0 && facts.device != m_devices.back())
        key("dev", facts.device);
    if (facts.linkCount > 1) {
        key("ino", facts.inode);
        m_buffer.append(",\"hlnkc\":true");
        key("nlink", facts.linkCount);
    }
    errorKeys(facts.statError);
    m_buffer.push_back('}');
    flushIfFull();
}

void NcduJsonWriter::finish()
{
    // This closes only the outermost array: the start folder's bracket must already have come from
    // endFolder().
    m_buffer.append("]\n");
    m_finished = true;
}

std::string NcduJsonWriter::close()
{
    // An unfinished scan is handed over too; m_finished then tells the output whether to keep it.
    m_output.write(m_buffer);
    m_buffer.clear();
    return m_output.finish(m_finished);
}

void NcduJsonWriter::flushIfFull()
{
    if (m_buffer.size() >= kBufferSize) {
        m_output.write(m_buffer);
        m_buffer.clear();
    }
}
