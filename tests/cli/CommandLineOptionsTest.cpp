#include "CommandLineOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

ParsedCommandLine parse(const QStringList& arguments)
{
    QByteArrayList bytes;
    for (const QString& argument : arguments)
        bytes << argument.toUtf8();
    return parseCommandLine(bytes, QStringLiteral("/home/user"));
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

TEST(CommandLineOptions, RefusalsNameTheWordAndTheReason)
{
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{QStringLiteral("--frobnicate"), QStringLiteral("x")}, "unknown option --frobnicate"},
        {{QStringLiteral("--frob=1"), QStringLiteral("x")}, "unknown option --frob"},
        {{QStringLiteral("-x"), QStringLiteral("x")}, "unknown option -x"},
        {{QStringLiteral("-hx")}, nullptr}, // help is asked for before the unknown letter
        {{QStringLiteral("x"), QStringLiteral("--mode")}, "option --mode needs a value"},
        {{QStringLiteral("--debug=yes"), QStringLiteral("x")}, "option --debug takes no value"},
        {{QStringLiteral("--no"), QStringLiteral("x")}, "option --no is ambiguous (--no-cascade, --no-look-ahead)"},
        {{QStringLiteral("--mode=up"), QStringLiteral("x")}, "unknown mode 'up' (all, files-over or folders-over)"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.options) << c.arguments.join(QLatin1Char(' ')).toStdString();
        if (c.error)
            EXPECT_EQ(parsed.error.toStdString(), c.error);
        else
            EXPECT_TRUE(parsed.helpRequested);
    }
}

TEST(CommandLineOptions, HelpAndVersionEndTheParse)
{
    const struct {
        QStringList arguments;
        bool help;
    } cases[] = {{{QStringLiteral("-h")}, true},
                 {{QStringLiteral("--help"), QStringLiteral("--mode=wrong")}, true},
                 {{QStringLiteral("-V")}, false},
                 {{QStringLiteral("Docs"), QStringLiteral("--version")}, false}};
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.helpRequested, c.help);
        EXPECT_EQ(parsed.versionRequested, !c.help);
    }
}

TEST(CommandLineOptions, OptionsAfterFolderAndUniqueAbbreviationsCount)
{
    // Also where the environment asks for POSIX order, which would end the
    // options at FOLDER.
    ::setenv("POSIXLY_CORRECT", "1", 1);
    const auto parsed = parse({QStringLiteral("-"), QStringLiteral("--all"), QStringLiteral("--debug")});
    ::unsetenv("POSIXLY_CORRECT");
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_FALSE(parsed.options->topLevelOnly);
    EXPECT_TRUE(parsed.options->debug);
    EXPECT_EQ(parsed.options->folder, QStringLiteral("/home/user/-"));
}

TEST(CommandLineOptions, SizeTextIsTheBytesAsGiven)
{
    const auto parsed = parseCommandLine({"--size", "\xEF\xBB\xBF" "12\xFF", "x"}, QStringLiteral("/"));
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->sizeText, QString(QChar(0xFEFF)) + QStringLiteral("12") + QChar(0xFFFD));
}

} // namespace
