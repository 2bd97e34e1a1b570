#pragma once

#include <QStringView>

#include <string>

// UTF-8 of text, byte for byte as QString::toUtf8 gives it (a lone surrogate
// becomes '?'), written into buffers that are kept from one text to the next
// instead of a new array for each.
namespace Utf8Text {

// Writes at `out`, which has room for three bytes per UTF-16 code unit;
// returns the end of what was written.
char* encode(QStringView text, char* out);

// `text` as the whole content of `out`; `out` keeps its room.
void assign(std::string& out, QStringView text);

} // namespace Utf8Text
