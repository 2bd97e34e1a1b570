// Which patterns are refused, and what the accepted ones match.

#include "ExcludePatterns.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ExcludePatterns, RefusesPatternsThatCannotMeanWhatTheySay)
{
    const struct {
        std::string pattern;
        bool fine;
    } cases[] = {
        {"*.tmp", true},          {".cache", true},         {"./build", true},      {"./*/node_modules", true},
        {"*/x", true},            {"[ab]c", true},          {"[]]x", true},         {"[!]]x", true},
        {"[[:digit:]]*", true},   {"a\\[b", true},          {"\\\\", true},         {"name with blanks ", true},
        {"", false},              {"[abc", false},          {"x[", false},          {"[[:alpha:]", false},
        {"[[:alpha]x", false},    {"abc\\", false},         {"/abs/path", false},   {"src/build", false},
        {"./build/", false},      {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcludePatterns::problemWith(c.pattern).empty(), c.fine) << "'" << c.pattern << "': "
                                                                           << ExcludePatterns::problemWith(c.pattern);
    EXPECT_THROW(ExcludePatterns({"ok", "[bad"}), std::invalid_argument);
}

TEST(ExcludePatterns, NamesAtAnyDepthPathsFromTheStartFolder)
{
    const struct {
        const char* pattern;
        const char* folderPath;
        const char* name;
        bool excluded;
    } cases[] = {
        {"*.o", "./a/b/", "x.o", true},
        {"*.o", "./", "x.c", false},
        {"*", "./", ".hidden", true},
        {"b", "./a/", "b", true},
        {"./a/b", "./a/", "b", true},
        {"./a/b", "./x/a/", "b", false},
        {"./*/b", "./a/", "b", true},
        {"./*/b", "./a/c/", "b", false},
        {"./*", "./a/", "b", false},
        {"*/b", "./", "b", true},
        {"[xy]z", "./", "yz", true},
        {"\\*", "./", "*", true},
        {"\\*", "./", "a", false},
    };
    for (const auto& c : cases) {
        const ExcludePatterns patterns({c.pattern});
        std::string scratch;
        EXPECT_EQ(patterns.excludes(c.name, c.folderPath, scratch), c.excluded)
            << c.pattern << " on " << c.folderPath << c.name;
    }
    EXPECT_TRUE(ExcludePatterns().empty());
    EXPECT_FALSE(ExcludePatterns({"*.o"}).needPaths());
    EXPECT_TRUE(ExcludePatterns({"*.o", "./x"}).needPaths());
}

} // namespace
