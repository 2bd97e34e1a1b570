#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Between names (bytes) and the texts that show them.
namespace Utf8Text {

// The text of a name or path: its bytes read as UTF-8, bytes that are not
// UTF-8 as U+FFFD, and every character kept, a leading U+FEFF too (it is a
// character of the name, not a mark of the text). Every name becomes text
// through here.
QString decode(std::string_view bytes);

// UTF-8 of text, byte for byte as QString::toUtf8 gives it (a lone surrogate
// becomes '?'), written into buffers that are kept from one text to the next
// instead of a new array for each.

// Writes at `out`, which has room for three bytes per UTF-16 code unit;
// returns the end of what was written.
char* encode(QStringView text, char* out);

// `text` as the whole content of `out`; `out` keeps its room.
void assign(std::string& out, QStringView text);

// Whether `bytes` are UTF-8 as the decoder takes them whole: no stray or
// missing continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF. Such bytes are their text's UTF-8 byte for byte, so that a
// report written as UTF-8 may take them as they are.
bool isValid(std::string_view bytes);

// The UTF-16 code units of the text of valid UTF-8 `bytes`: what a QString
// of it counts.
std::size_t utf16Length(std::string_view bytes);

} // namespace Utf8Text
