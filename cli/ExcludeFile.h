#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// A file of exclude patterns (--exclude-from), one a line: an empty line or
// one that starts with '#' is skipped; every other byte up to the line's end
// is the pattern's, blanks too. The file is read within limits that a real
// exclude file never reaches, so that a device or a huge file is refused
// rather than read until memory runs out.
namespace ExcludeFile {

inline constexpr std::size_t kMaxBytes = 1024 * 1024; // 1 MiB
inline constexpr std::size_t kMaxLineBytes = 8 * 1024; // 8 KiB: twice the longest path, room for escapes

// Appends the patterns of `fileName` to `patterns`. Returns why it cannot (the
// file cannot be read, is too large, has too long a line, or holds a bad
// pattern), or an empty text when it could.
QString readPatterns(const QByteArray& fileName, std::vector<std::string>& patterns);

} // namespace ExcludeFile
