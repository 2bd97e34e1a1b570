/*
 * Sorts a path into a kind by its last name alone, without opening the file. The folders are cut
 * off, versioned shared libraries are settled first, and then whatever follows the last dot is put
 * in lower case and looked up in the table group by group. A name that matches nothing ends up as
 * Other. A second function turns a kind into its English label; neither keeps any state between
 * calls.
 */
#include "FileKinds.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// One kind with its extensions, written in lower case and without the dot, because they are
// compared with an extension already lowered.
struct Group {
    FileKind kind;
    // The list only refers to its strings. They last as long as kGroups because the table is
    // initialised in place; a list assigned later from a braced temporary would dangle.
    std::initializer_list<std::string_view> extensions;
};

// Kept short: the extensions most of a disk's weight goes to.
const std::array<Group, 6> kGroups{{
    {FileKind::Pictures,
     {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp", "svg", "svgz", "ico", "heic", "heif", "avif", "jxl",
      "xcf", "psd", "raw", "cr2", "nef", "dng", "xpm", "ppm", "pgm"}},
    {FileKind::AudioVideo,
     {"mp3", "ogg", "oga", "opus", "flac", "wav", "m4a", "aac", "wma", "mid", "midi", "mp4", "m4v", "mkv", "avi", "mov",
      "webm", "wmv", "mpg", "mpeg", "flv", "3gp", "ogv", "ts"}},
    {FileKind::Archives,
     {"zip", "tar", "gz", "tgz", "bz2", "tbz2", "xz", "txz", "zst", "lz4", "lzma", "7z", "rar", "deb", "rpm", "iso",
      "img", "dmg", "cab", "jar", "apk", "xpi", "snap", "squashfs", "cpio", "qcow2", "vdi", "vmdk"}},
    {FileKind::Documents,
     {"txt", "md", "rst", "pdf", "doc", "docx", "odt", "ods", "odp", "xls", "xlsx", "ppt", "pptx", "rtf", "tex",
      "epub", "html", "htm", "xml", "json", "csv", "yaml", "yml", "toml", "ini", "conf", "log", "info", "mbox", "eml",
      "db", "sqlite"}},
    {FileKind::Code,
     {"c", "h", "cc", "cpp", "cxx", "hpp", "hh", "hxx", "py", "rb", "pl", "pm", "sh", "bash", "js", "mjs", "ts", "tsx",
      "java", "kt", "go", "rs", "cs", "swift", "php", "lua", "m", "mm", "scala", "cmake", "qml", "ui", "css", "scss",
      "el", "vim", "sql", "asm", "s", "f90", "hs", "ml", "r", "jl", "ipynb"}},
    {FileKind::Programs,
     {"so", "a", "o", "ko", "exe", "dll", "bin", "elf", "pyc", "class", "wasm", "appimage", "dylib", "lib", "obj",
      "efi", "msi"}},
}};

std::string lowered(std::string_view text)
{
    std::string out(text);
    // Taking each byte as unsigned char matters: std::tolower is undefined for negative values,
    // which bytes of non-ASCII names can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

FileKind FileKinds::of(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // A path ending in a slash leaves an empty name, which has no dot and so becomes Other.
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A shared library keeps its version after the extension: libz.so.1.2.13.
    if (name.find(".so.") != std::string_view::npos)
        return FileKind::Programs;
    const std::size_t dot = name.rfind('.');
    // No extension: "README" has no dot, ".bashrc" only a leading one, and "notes." nothing after
    // it. Only the last dot counts, so "a.tar.gz" is looked up as "gz".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return FileKind::Other;
    const std::string extension = lowered(name.substr(dot + 1));
    // "ts" is both TypeScript and an MPEG stream; the stream is the heavier guess.
    for (const Group& group : kGroups) {
        // The first group that lists the extension wins, so the order of kGroups decides for an
        // extension listed twice.
        if (std::find(group.extensions.begin(), group.extensions.end(), extension) != group.extensions.end())
            return group.kind;
    }
    return FileKind::Other;
}

// The names as written; the map's tooltip shows them translated.
const char* FileKinds::name(FileKind kind)
{
    switch (kind) {
    case FileKind::Pictures:
        return QT_TRANSLATE_NOOP("TreemapView", "Pictures");
    case FileKind::AudioVideo:
        return QT_TRANSLATE_NOOP("TreemapView", "Audio and video");
    case FileKind::Archives:
        return QT_TRANSLATE_NOOP("TreemapView", "Archives and disk images");
    case FileKind::Documents:
        return QT_TRANSLATE_NOOP("TreemapView", "Documents and text");
    case FileKind::Code:
        return QT_TRANSLATE_NOOP("TreemapView", "Source code");
    case FileKind::Programs:
        return QT_TRANSLATE_NOOP("TreemapView", "Programs and libraries");
    case FileKind::Other:
        // Other leaves the switch for the return below, which also catches a value outside the
        // enumeration.
        break;
    }
    return QT_TRANSLATE_NOOP("TreemapView", "Other files");
}
