#include "Utf8Text.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Utf8Text {

QString decode(std::string_view bytes)
{
    // QString::fromUtf8 drops a leading byte-order mark; the decoder keeps it
    // when told to, and otherwise decodes alike (invalid bytes as U+FFFD).
    if (!bytes.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

char* encode(QStringView text, char* out)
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

void assign(std::string& out, QStringView text)
{
    // resize() to less keeps the room already there.
    out.resize(std::size_t(text.size()) * 3);
    out.resize(std::size_t(encode(text, out.data()) - out.data()));
}

namespace {

// Whether no byte of `bytes` has its high bit set: eight at a time, the last
// eight overlapping those before where the length is no multiple of eight.
bool isAscii(std::string_view bytes)
{
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    if (bytes.size() < 8)
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::uint64_t highs = 0;
    std::uint64_t eight;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&eight, bytes.data() + i, sizeof eight);
        highs |= eight;
    }
    std::memcpy(&eight, bytes.data() + bytes.size() - 8, sizeof eight);
    return ((highs | eight) & kHighs) == 0;
}

} // namespace

bool isValid(std::string_view bytes)
{
    if (isAscii(bytes))
        return true;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    const auto continuation = [](unsigned char byte) { return (byte & 0xc0) == 0x80; };
    while (at < end) {
        // Runs of ASCII, the most of most names, eight bytes at a time.
        while (end - at >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, at, sizeof eight);
            if ((eight & 0x8080808080808080ULL) != 0)
                break;
            at += 8;
        }
        if (at == end)
            break;
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::ptrdiff_t length = 0;
        unsigned char secondLow = 0x80, secondHigh = 0xbf; // what the byte after the lead may be
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                secondLow = 0xa0; // no overlong form
            else if (lead == 0xed)
                secondHigh = 0x9f; // no surrogate
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                secondLow = 0x90; // no overlong form
            else if (lead == 0xf4)
                secondHigh = 0x8f; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (end - at < length || at[1] < secondLow || at[1] > secondHigh)
            return false;
        for (std::ptrdiff_t i = 2; i < length; ++i) {
            if (!continuation(at[i]))
                return false;
        }
        at += length;
    }
    return true;
}

std::size_t utf16Length(std::string_view bytes)
{
    // One unit for each character, two for each beyond the BMP (its lead
    // byte is 0xf0 or above).
    std::size_t units = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xc0) != 0x80;
        units += byte >= 0xf0;
    }
    return units;
}

} // namespace Utf8Text
