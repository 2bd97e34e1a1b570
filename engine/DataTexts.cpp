/*
 * Appends numbers, quoted texts and base64 to a caller's string, and gives the fixed words for a
 * run's end and a debug step. The append functions add to what the string already holds and write
 * no separators around their piece, so the caller places those.
 */
#include "DataTexts.h"

#include <QByteArray>

#include <charconv>
#include <cstdio>

namespace DataTexts {

void appendNumber(std::string& out, double value)
{
    char digits[400]; // the largest double has 309 integer digits
    // Fixed notation keeps large values free of an exponent, and to_chars ignores the locale. On
    // an error nothing is appended.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 0);
    if (error == std::errc{})
        out.append(digits, end);
}

void appendNumber(std::string& out, const ExactSum& value)
{
    value.appendDigits(out);
}

std::string_view statusWord(RunEnd end)
{
    switch (end) {
    case RunEnd::Complete: return "complete";
    case RunEnd::Aborted: return "aborted";
    // Shares the return below, which also covers a value outside the enumeration.
    case RunEnd::Failed: break;
    }
    return "error";
}

std::string_view stepWord(DebugStep step)
{
    return step == DebugStep::FolderWalked ? "walked" : "rolled-up";
}

void appendCsvField(std::string& out, std::string_view bytes)
{
    // Most of the work is skipped for plain fields. Otherwise a"b,c becomes "a""b,c".
    if (bytes.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += bytes;
        return;
    }
    out += '"';
    for (const char c : bytes) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters in the test below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendJsonStrings(std::string& out, const std::vector<std::string>& utf8)
{
    out += '[';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, utf8[i]);
    }
    out += ']';
}

void appendBase64(std::string& out, std::string_view bytes)
{
    // fromRawData() does not copy, so the bytes need to stay valid only until toBase64() has made
    // its own array.
    const QByteArray encoded =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    out.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

} // namespace DataTexts
