/*
 * Reads an ncdu JSON export front to back as a stream, keeping the nesting depth but not the tree.
 * Construction checks the version and reads the metadata and the root's info; next() then gives
 * each entry or a folder's end, skipFolder() passes over the rest of a folder, and finish(),
 * called once the root has ended, checks that nothing follows. The parsing functions share one
 * buffer and position, moved through peek() and take(). They hand faults to fail(), which throws,
 * so the code after a check can rely on it.
 */
#include "NcduJsonReader.h"

#include "ScanFileError.h"

#include <limits>
#include <string_view>

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
// Longer than any name a file system keeps (255 bytes on Linux), far
// shorter than what would strain memory.
constexpr std::size_t kNameLimit = 4096;
// The root's name is the start folder's path.
constexpr std::size_t kPathLimit = 65536;
constexpr std::size_t kKeyLimit = 256;
constexpr std::size_t kSkippedTextLimit = 1 << 20;
constexpr int kNestingLimit = 64; // of skipped values of unknown keys
// Sizes and the timestamp are kept as std::int64_t, so a number within this limit survives the
// cast without turning negative.
constexpr std::uint64_t kSizeLimit = std::numeric_limits<std::int64_t>::max();

bool isBlank(int c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

NcduJsonReader::NcduJsonReader(const std::string& path, std::size_t maxDepth)
    : m_input(path)
    , m_buffer(new char[kBufferSize])
    , m_maxDepth(maxDepth)
{
    skipBlanks();
    if (peek() != '[')
        fail("not a scan: it does not begin as ncdu's JSON export does ([1,2,...)");
    take();
    skipBlanks();
    const std::uint64_t major = readWhole(10000);
    expect(',');
    skipBlanks();
    const std::uint64_t minor = readWhole(10000);
    if (major != 1 || minor > 2)
        fail("version [" + std::to_string(major) + "," + std::to_string(minor)
             + "] is not one this tool reads ([1,0] to [1,2])");
    expect(',');
    readMetadata();
    expect(',');
    skipBlanks();
    if (peek() != '[')
        fail("the scan's root is not a folder");
    take();
    readInfo(m_root, kPathLimit);
    // The reader now stands just after the root's info, so the first next() meets the ',' before
    // the first entry or the ']' of an empty root.
    m_depth = 1;
}

// Never returns. m_offset counts the bytes of the buffers before this one and m_pos those within
// it: with 65536 bytes read earlier and m_pos at 10, the message says byte 65546, counted from 0.
void NcduJsonReader::fail(const std::string& what) const
{
    const std::uint64_t at = m_offset + m_pos;
    throw ScanFileError(m_input.name() + ": at byte " + std::to_string(at) + ": " + what);
}

// Gives the next byte without consuming it, or -1 at the end of the input. A refill overwrites the
// buffer, so whatever is still needed from it must be copied out before a peek() at m_end.
int NcduJsonReader::peek()
{
    if (m_pos == m_end) {
        m_offset += m_end;
        m_pos = 0;
        m_end = m_input.read(m_buffer.get(), kBufferSize);
        if (m_end == 0)
            return -1;
    }
    // Through unsigned char, so that a byte 0xFF comes out as 255 and not as the -1 that marks the
    // end.
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int NcduJsonReader::take()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

void NcduJsonReader::skipBlanks()
{
    while (isBlank(peek()))
        ++m_pos;
}

void NcduJsonReader::expect(char c)
{
    skipBlanks();
    const int got = peek();
    if (got == c) {
        ++m_pos;
        return;
    }
    if (got < 0)
        fail(std::string("the scan is cut short (where '") + c + "' should follow)");
    fail(std::string("'") + c + "' expected");
}

void NcduJsonReader::readMetadata()
{
    skipBlanks();
    if (peek() != '{')
        fail("the metadata is not an object");
    take();
    skipBlanks();
    if (peek() == '}') {
        take();
        return;
    }
    std::string key;
    for (;;) {
        skipBlanks();
        readString(&key, kKeyLimit);
        expect(':');
        skipBlanks();
        // A known key counts only when its value begins as the expected type does. Otherwise, as
        // with "host": null, the value is skipped and the field left alone.
        if (key == "progname" && peek() == '"')
            readString(&m_metadata.program, kKeyLimit);
        else if (key == "host" && peek() == '"')
            readString(&m_metadata.host, kKeyLimit);
        else if (key == "timestamp" && peek() >= '0' && peek() <= '9')
            m_metadata.timestamp = static_cast<std::int64_t>(readWhole(kSizeLimit));
        else
            skipValue();
        skipBlanks();
        const int c = take();
        if (c == '}')
            return;
        if (c != ',') {
            --m_pos;
            fail(c < 0 ? "the scan is cut short in its metadata" : "',' or '}' expected in the metadata");
        }
    }
}

// Expects to stand just after an entry or a folder's info, where a ',' or the folder's ']' must
// follow. For End, `info` is left untouched. In [{root},{a},[{b}]] the calls give File a, Folder
// b, End for b and End for the root.
NcduJsonReader::Item NcduJsonReader::next(ScanEntryInfo& info)
{
    skipBlanks();
    const int c = take();
    if (c == ']') {
        if (m_depth == 0)
            fail("']' with no folder open");
        --m_depth;
        return Item::End;
    }
    if (c != ',') {
        if (c < 0)
            fail("the scan is cut short inside a folder");
        --m_pos;
        fail("',' or ']' expected after an entry");
    }
    skipBlanks();
    const int open = peek();
    if (open == '[') {
        take();
        // The root is level 1, so with a limit of 2 its subfolders are read and a folder inside
        // one of them is refused.
        if (m_depth + 1 > m_maxDepth)
            fail("folders nested deeper than the walk goes (" + std::to_string(m_maxDepth) + " levels)");
        readInfo(info, kNameLimit);
        ++m_depth;
        return Item::Folder;
    }
    if (open != '{')
        fail(open < 0 ? "the scan is cut short inside a folder" : "an entry is neither an object nor an array");
    readInfo(info, kNameLimit);
    return Item::File;
}

// Reads on to the end of the innermost open folder, dropping its entries, which are still parsed
// and checked. At depth 3 it stops at the ']' that brings the depth to 2; a folder nested within
// goes to 4 and back to 3 and does not end the loop.
void NcduJsonReader::skipFolder()
{
    const std::size_t until = m_depth - 1;
    while (m_depth > until)
        next(m_skipped);
}

void NcduJsonReader::finish()
{
    expect(']');
    skipBlanks();
    if (peek() >= 0)
        fail("more after the end of the scan");
}

void NcduJsonReader::readInfo(ScanEntryInfo& info, std::size_t nameLimit)
{
    // The caller may pass the same object again, as skipFolder() does, so values of the entry
    // before must not show through where this one leaves a key out.
    info.clear();
    skipBlanks();
    if (take() != '{') {
        --m_pos;
        fail("an info object ('{') expected");
    }
    bool named = false;
    std::string key;
    skipBlanks();
    if (peek() == '}') {
        take();
        fail("an entry without a name");
    }
    for (;;) {
        skipBlanks();
        readString(&key, kKeyLimit);
        expect(':');
        skipBlanks();
        if (key == "name") {
            if (peek() != '"')
                fail("a name that is not a string");
            readString(&info.name, nameLimit);
            named = true;
        } else if (key == "asize") {
            info.asize = static_cast<std::int64_t>(readWhole(kSizeLimit));
        } else if (key == "dsize") {
            info.dsize = static_cast<std::int64_t>(readWhole(kSizeLimit));
        } else if (key == "dev") {
            info.dev = readWhole(std::numeric_limits<std::uint64_t>::max());
        } else if (key == "ino") {
            info.ino = readWhole(std::numeric_limits<std::uint64_t>::max());
        } else if (key == "nlink") {
            info.nlink = static_cast<std::uint32_t>(readWhole(std::numeric_limits<std::uint32_t>::max()));
        } else if (key == "hlnkc") {
            info.hlnkc = readBool();
        } else if (key == "read_error") {
            info.readError = readBool();
        } else if (key == "errno") {
            info.error = static_cast<int>(readWhole(4095));
        } else if (key == "excluded") {
            // The value is either a text naming the reason or a plain true, which counts as a
            // pattern; false changes nothing. An unknown reason still marks the entry, as Other.
            if (peek() == '"') {
                std::string reason;
                readString(&reason, kKeyLimit);
                info.excluded = reason == "pattern"                         ? ScanEntryInfo::Excluded::Pattern
                    : reason == "otherfs" || reason == "othfs"              ? ScanEntryInfo::Excluded::OtherFileSystem
                    : reason == "kernfs"                                    ? ScanEntryInfo::Excluded::KernelFileSystem
                    : reason == "frmlnk"                                    ? ScanEntryInfo::Excluded::FirmLink
                                                                            : ScanEntryInfo::Excluded::Other;
            } else if (readBool()) {
                info.excluded = ScanEntryInfo::Excluded::Pattern;
            }
        } else {
            skipValue();
        }
        skipBlanks();
        const int c = take();
        if (c == '}')
            break;
        if (c != ',') {
            --m_pos;
            fail(c < 0 ? "the scan is cut short inside an entry" : "',' or '}' expected in an entry");
        }
    }
    if (!named)
        fail("an entry without a name");
    if (info.name.empty())
        fail("an entry with an empty name");
}

// A JSON string; its bytes (escapes undone, other bytes as they are) into
// `out` unless that is null. Longer than `limit` bytes is a fault.
void NcduJsonReader::readString(std::string* out, std::size_t limit)
{
    if (out)
        out->clear();
    if (take() != '"') {
        --m_pos;
        fail("a string expected");
    }
    std::size_t length = 0;
    for (;;) {
        // The plain run up to the next quote or backslash, in one go.
        if (m_pos == m_end && peek() < 0)
            fail("the scan is cut short inside a string");
        std::size_t run = m_pos;
        while (run < m_end && m_buffer[run] != '"' && m_buffer[run] != '\\'
               && static_cast<unsigned char>(m_buffer[run]) >= 0x20)
            ++run;
        // The limit counts decoded bytes and is checked before appending, so `out` never grows
        // past it.
        length += run - m_pos;
        if (length > limit)
            fail("a text longer than " + std::to_string(limit) + " bytes");
        if (out)
            out->append(m_buffer.get() + m_pos, run - m_pos);
        m_pos = run;
        // The buffer ran out before the string did; the run is copied already, so the next turn
        // may refill over it.
        if (m_pos == m_end)
            continue;
        const int c = take();
        if (c == '"')
            return;
        if (c < 0x20) {
            --m_pos;
            fail("a control character inside a string");
        }
        // A backslash.
        const int escaped = take();
        char plain = 0;
        switch (escaped) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            auto hex4 = [this]() {
                std::uint32_t value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = take();
                    const int digit = h >= '0' && h <= '9' ? h - '0'
                        : h >= 'a' && h <= 'f'             ? h - 'a' + 10
                        : h >= 'A' && h <= 'F'             ? h - 'A' + 10
                                                           : -1;
                    if (digit < 0)
                        fail("a bad \\u escape");
                    value = value * 16 + static_cast<std::uint32_t>(digit);
                }
                return value;
            };
            std::uint32_t code = hex4();
            if (code >= 0xD800 && code <= 0xDBFF && peek() == '\\') {
                take();
                if (take() != 'u')
                    fail("a bad \\u escape");
                const std::uint32_t low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("a bad \\u escape");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            std::string bytes;
            appendUtf8(bytes, code);
            length += bytes.size();
            if (length > limit)
                fail("a text longer than " + std::to_string(limit) + " bytes");
            if (out)
                out->append(bytes);
            continue;
        }
        default:
            fail(escaped < 0 ? "the scan is cut short inside a string" : "a bad escape in a string");
        }
        ++length;
        if (length > limit)
            fail("a text longer than " + std::to_string(limit) + " bytes");
        if (out)
            out->push_back(plain);
    }
}

// Splits the code into groups of six bits from the low end, each in a byte marked 0x80, behind a
// first byte whose high bits tell the length. 0xE9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3, and its low
// six bits are 0x29.
void NcduJsonReader::appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A number of digits only, at most `max`.
std::uint64_t NcduJsonReader::readWhole(std::uint64_t max)
{
    int c = peek();
    if (c == '-')
        fail("a negative number where a size or a count belongs");
    if (c < '0' || c > '9')
        fail(c < 0 ? "the scan is cut short where a number belongs" : "a number expected");
    std::uint64_t value = 0;
    while ((c = peek()) >= '0' && c <= '9') {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checked before multiplying, so that value cannot wrap even at the largest 64-bit max.
        // With max 4095 and value 409, the digit 5 passes, since (4095 - 5) / 10 is 409, and 6
        // fails, since 4089 / 10 is 408. `max` must be at least 9, or max - digit could wrap.
        if (value > (max - digit) / 10)
            fail("a number out of range (more than " + std::to_string(max) + ")");
        value = value * 10 + digit;
        ++m_pos;
    }
    // A fraction or an exponent is refused here, so the digits before it are never taken for the
    // whole number.
    if (c == '.' || c == 'e' || c == 'E')
        fail("not a whole number");
    return value;
}

// The first letter picks the word, and the rest must match it. What follows is left to the caller,
// whose check for ',' or a close refuses a text such as truex.
bool NcduJsonReader::readBool()
{
    const int c = peek();
    const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "";
    if (word.empty())
        fail("true or false expected");
    for (const char letter : word) {
        if (take() != letter) {
            --m_pos;
            fail("true or false expected");
        }
    }
    return c == 't';
}

// Skips the value of a key this tool does not read: any JSON value, nested
// a little at most (an extended mode's fields are plain values).
void NcduJsonReader::skipValue()
{
    // The containers open around the current place, counted rather than recursed into, so nesting
    // costs no stack. In {"a":[1,"b"]} it goes to 1 at '{', to 2 at '[', and back to 1 and 0 at
    // the two closes, where the skip ends.
    int nesting = 0;
    for (;;) {
        skipBlanks();
        const int c = peek();
        if (c == '"') {
            readString(nullptr, kSkippedTextLimit);
        } else if (c == '{' || c == '[') {
            if (++nesting > kNestingLimit)
                fail("a value nested too deeply");
            take();
            skipBlanks();
            // An empty container is already a finished value, so it is closed here and goes on to
            // the code after a value.
            if (peek() == (c == '{' ? '}' : ']')) {
                take();
                --nesting;
            } else {
                // An object's first key is taken here and its later ones after a ',' below; either
                // way the next turn starts at a value.
                if (c == '{') {
                    readString(nullptr, kKeyLimit);
                    expect(':');
                }
                continue;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t digits = 0;
            while (std::string_view("+-.eE0123456789").find(static_cast<char>(peek())) != std::string_view::npos
                   && peek() >= 0) {
                take();
                if (++digits > 64)
                    fail("a number too long");
            }
        } else if (c == 't' || c == 'f') {
            readBool();
        } else if (c == 'n') {
            for (const char letter : std::string_view("null"))
                if (take() != letter)
                    fail("a value expected");
        } else {
            fail(c < 0 ? "the scan is cut short" : "a value expected");
        }
        // After a value: the end of the containers it closes, or the next element.
        for (;;) {
            // The skipped value is complete; the ',' or close after it is left for the caller to
            // read.
            if (nesting == 0)
                return;
            skipBlanks();
            const int after = take();
            if (after == '}' || after == ']') {
                --nesting;
                continue;
            }
            if (after != ',') {
                --m_pos;
                fail(after < 0 ? "the scan is cut short" : "',' expected");
            }
            // A key comes next inside an object: take it if it is there.
            skipBlanks();
            if (peek() == '"') {
                // Either a key (then ':') or a string element of an array.
                readString(nullptr, kSkippedTextLimit);
                skipBlanks();
                if (peek() == ':') {
                    take();
                    break; // its value follows
                }
                continue; // a string element: the next comes after a ',' or a close
            }
            break;
        }
    }
}
