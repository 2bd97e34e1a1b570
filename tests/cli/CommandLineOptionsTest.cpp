#include "CommandLineOptions.h"

#include <gtest/gtest.h>

namespace {

ParsedCommandLine parse(const QStringList& arguments)
{
    return parseCommandLine(arguments, QStringLiteral("/home/user"));
}

TEST(CommandLineOptions, DefaultsAreTheWindowAtStartUp)
{
    const auto parsed = parse({QStringLiteral("Docs")});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->mode, CommandLineOptions::Mode::All);
    EXPECT_EQ(parsed.options->sizeText, QStringLiteral("100"));
    EXPECT_TRUE(parsed.options->cascade);
    EXPECT_TRUE(parsed.options->topLevelOnly);
    EXPECT_FALSE(parsed.options->debug);
}

TEST(CommandLineOptions, FolderIsMadeAbsoluteAndCleanedLexically)
{
    const struct {
        const char* argument;
        const char* folder;
    } cases[] = {{"Docs", "/home/user/Docs"},   {"Docs/", "/home/user/Docs"}, {"./a/../b//c/", "/home/user/b/c"},
                 {"/", "/"},                   {"/tmp/x/..", "/tmp"},        {"..", "/home"}};
    for (const auto& c : cases) {
        const auto parsed = parse({QString::fromUtf8(c.argument)});
        ASSERT_TRUE(parsed.options) << c.argument;
        EXPECT_EQ(parsed.options->folder.toStdString(), c.folder) << c.argument;
    }
}

TEST(CommandLineOptions, EveryOptionInBothSpellings)
{
    const auto parsed = parse({QStringLiteral("--mode=files-over"), QStringLiteral("--size"), QStringLiteral(" 0x10"),
                               QStringLiteral("--no-cascade"), QStringLiteral("--all-levels"),
                               QStringLiteral("--debug"), QStringLiteral("--"), QStringLiteral("--odd-name")});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->mode, CommandLineOptions::Mode::FilesOver);
    EXPECT_EQ(parsed.options->sizeText, QStringLiteral(" 0x10"));
    EXPECT_FALSE(parsed.options->cascade);
    EXPECT_FALSE(parsed.options->topLevelOnly);
    EXPECT_TRUE(parsed.options->debug);
    EXPECT_EQ(parsed.options->folder, QStringLiteral("/home/user/--odd-name"));
}

TEST(CommandLineOptions, WrongWordsAreRefusedWithAReason)
{
    const QStringList cases[] = {
        {},
        {QStringLiteral("--mode"), QStringLiteral("sideways"), QStringLiteral("x")},
        {QStringLiteral("--mode")},
        {QStringLiteral("--")},
        {QStringLiteral("--size")},
        {QStringLiteral("--verbose"), QStringLiteral("x")},
        {QStringLiteral("--debug=yes"), QStringLiteral("x")},
        {QStringLiteral("a"), QStringLiteral("b")},
        {QString()},
    };
    for (const QStringList& arguments : cases) {
        const auto parsed = parse(arguments);
        EXPECT_FALSE(parsed.options) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(parsed.error.isEmpty());
    }
}

} // namespace
