#pragma once

#include <string>
#include <string_view>
#include <vector>

// Glob patterns (fnmatch(3), on the names' bytes) that keep entries out of a
// walk: an excluded entry is neither counted nor entered, and nothing inside
// an excluded folder is read.
//
// A pattern without '/' is matched against each entry's name, at any depth.
// A pattern with '/' is matched against the entry's path from the start
// folder, written "./a/b" (no closing slash, also for folders); there '*',
// '?' and bracket expressions never match a '/', so "./*/cache" names the
// cache folders one level down only. A leading '.' needs no special
// spelling: "*" matches ".git". A backslash takes the next byte literally.
class ExcludePatterns {
public:
    ExcludePatterns() = default;
    // Every pattern must be fine by problemWith(); a bad one throws
    // std::invalid_argument with its refusalOf().
    explicit ExcludePatterns(const std::vector<std::string>& patterns);

    // The one check of a pattern, for every place that takes one: why
    // `pattern` cannot be used (empty, a NUL byte, an unclosed '[', a
    // backslash at the end, a path that does not start as "./a" does, a
    // closing '/'), or an empty text when it is fine.
    static std::string problemWith(std::string_view pattern);
    // The one wording of a refusal: "bad exclude pattern 'P': reason", with
    // `where` (" on line 3 of FILE") after the pattern; empty when `pattern`
    // is fine. The pattern's bytes are kept as they are, NUL too: whoever
    // shows the text makes its control characters visible.
    static std::string refusalOf(std::string_view pattern, std::string_view where = {});

    bool empty() const { return m_namePatterns.empty() && m_pathPatterns.empty(); }
    // Whether matching needs each entry's path from the start folder.
    bool needPaths() const { return !m_pathPatterns.empty(); }

    // Whether the entry `name` of the folder at `folderPath` ("./a/", with
    // its closing slash; only read when needPaths()) is excluded. `scratch`
    // is reused for the entry's path, to spare an allocation per entry.
    bool excludes(const char* name, std::string_view folderPath, std::string& scratch) const;

private:
    std::vector<std::string> m_namePatterns;
    std::vector<std::string> m_pathPatterns;
};
