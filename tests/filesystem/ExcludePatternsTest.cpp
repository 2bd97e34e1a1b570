// Which patterns are refused, and what the accepted ones match.

#include "ExcludePatterns.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A pattern is fine when problemWith returns an empty text. The cases fix the bracket rules, where
// a ']' directly after '[' or '[!' is an ordinary character and an unclosed bracket or class is
// refused, and the slash rules: one is accepted after a leading './' or '*', but not at the start,
// at the end or in src/build.
TEST(ExcludePatterns, RefusesPatternsThatCannotMeanWhatTheySay)
{
    const struct {
        // A std::string and not a char pointer, so that the case with an explicit length of 3
        // keeps its NUL; read as a C string it would be just 'a', with no NUL to refuse.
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
}

// Every place that refuses a pattern words it the same way, with its place
// after the pattern, and keeps the pattern's bytes (a NUL too) for the one
// that shows the text to make visible.
TEST(ExcludePatterns, ARefusalIsWordedOnce)
{
    EXPECT_EQ(ExcludePatterns::refusalOf("*.o"), "");
    EXPECT_EQ(ExcludePatterns::refusalOf("./build/"),
              "bad exclude pattern './build/': a path is matched without its closing '/': leave it out");
    EXPECT_EQ(ExcludePatterns::refusalOf(std::string("ab\0cd", 5), " on line 2 of x"),
              std::string("bad exclude pattern 'ab") + '\0' + "cd' on line 2 of x: the pattern holds a NUL byte");
    try {
        ExcludePatterns({"ok", "[bad"});
        FAIL() << "a bad pattern is refused";
    } catch (const std::invalid_argument& error) {
        // what() is read up to its first NUL, so this comparison needs a bad pattern without one.
        EXPECT_EQ(error.what(), ExcludePatterns::refusalOf("[bad"));
    }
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
