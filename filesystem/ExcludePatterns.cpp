/*
 * Checks exclude patterns and matches walk entries against them with fnmatch. The constructor
 * passes each pattern through refusalOf(), which words what problemWith() finds, and sorts the
 * accepted ones by whether they hold a '/'. excludes() then tries the two lists in turn, relying
 * on that check.
 */
#include "ExcludePatterns.h"

#include <fnmatch.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The length of the bracket expression that starts at `open` (a '['), its
// closing ']' included, or 0 when it is never closed. As fnmatch reads it: a
// '!' or '^' first negates, a ']' first is a member, "[:alpha:]" and the
// like are classes.
std::size_t bracketLength(std::string_view pattern, std::size_t open)
{
    std::size_t i = open + 1;
    if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^'))
        ++i;
    // In "[]a]" the ']' at index 1 is stepped over here, so the one at index 3 closes the bracket
    // and the length is 4.
    if (i < pattern.size() && pattern[i] == ']')
        ++i;
    while (i < pattern.size()) {
        if (pattern[i] == ']')
            return i + 1 - open;
        if (pattern[i] == '[' && i + 1 < pattern.size()
            && (pattern[i + 1] == ':' || pattern[i + 1] == '.' || pattern[i + 1] == '=')) {
            const char kind = pattern[i + 1];
            const std::size_t end = pattern.find(std::string{kind, ']'}, i + 2);
            if (end == std::string_view::npos)
                return 0;
            // Moves past the class's own ']', which must not close the bracket: in "[[:alpha:]]"
            // the class ends at index 9 and the result is 11.
            i = end + 2;
            continue;
        }
        if (pattern[i] == '\\' && i + 1 < pattern.size())
            ++i;
        ++i;
    }
    return 0;
}

} // namespace

ExcludePatterns::ExcludePatterns(const std::vector<std::string>& patterns)
{
    for (const std::string& pattern : patterns) {
        if (const std::string refusal = refusalOf(pattern); !refusal.empty())
            throw std::invalid_argument(refusal);
        (pattern.find('/') == std::string::npos ? m_namePatterns : m_pathPatterns).push_back(pattern);
    }
}

std::string ExcludePatterns::problemWith(std::string_view pattern)
{
    if (pattern.empty())
        return "the pattern is empty";
    // fnmatch gets the pattern through c_str(), so it would see only the part before the NUL.
    if (pattern.find('\0') != std::string_view::npos)
        return "the pattern holds a NUL byte";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            if (i + 1 == pattern.size())
                return "a backslash at the end escapes nothing";
            ++i;
        } else if (pattern[i] == '[') {
            const std::size_t length = bracketLength(pattern, i);
            if (length == 0)
                return "a '[' is not closed by ']' (write \\[ for the character itself)";
            // Leaves i on the closing ']', and the loop's ++i then steps past it.
            i += length - 1;
        }
    }
    if (pattern.find('/') != std::string_view::npos) {
        // Paths are matched as "./a/b": one that starts otherwise would never match.
        if (pattern.front() == '/')
            return "paths are matched from the start folder, as ./a/b, not from the root";
        const bool startsAsAPath = pattern.starts_with("./") || pattern.front() == '*' || pattern.front() == '?'
            || pattern.front() == '[';
        if (!startsAsAPath)
            return "a path is matched as ./a/b: start the pattern with ./";
        if (pattern.back() == '/')
            return "a path is matched without its closing '/': leave it out";
    }
    return {};
}

std::string ExcludePatterns::refusalOf(std::string_view pattern, std::string_view where)
{
    const std::string problem = problemWith(pattern);
    if (problem.empty())
        return {};
    std::string refusal = "bad exclude pattern '";
    refusal.append(pattern).append("'").append(where).append(": ").append(problem);
    return refusal;
}

bool ExcludePatterns::excludes(const char* name, std::string_view folderPath, std::string& scratch) const
{
    const auto matches = [](const char* text, int flags) {
        return [text, flags](const std::string& pattern) { return ::fnmatch(pattern.c_str(), text, flags) == 0; };
    };
    if (std::ranges::any_of(m_namePatterns, matches(name, 0)))
        return true;
    // The path is built only when some pattern needs it and no name pattern has matched already.
    if (m_pathPatterns.empty())
        return false;
    scratch.assign(folderPath);
    scratch += name;
    // The matcher keeps the bare pointer, so c_str() is taken only after the name is appended,
    // which may move the buffer.
    return std::ranges::any_of(m_pathPatterns, matches(scratch.c_str(), FNM_PATHNAME));
}
