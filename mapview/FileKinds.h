#pragma once

#include <cstdint>
#include <string_view>

// The kinds of file the map colours file tiles by, as their names tell.
enum class FileKind : std::uint8_t { Pictures, AudioVideo, Archives, Documents, Code, Programs, Other };

// Groups files by the extension of their name (ASCII letters in any case):
// "a/b/photo.JPG" is a picture, "libz.so.1" a library, "README" other.
class FileKinds {
public:
    static constexpr int kCount = 7;

    static FileKind of(std::string_view path);
    // The kind's name as a legend shows it ("Pictures").
    static const char* name(FileKind kind);
};
