#include "CommandLineOptions.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const WorkingFolder kHome{"/home/user", {}};

ParsedCommandLine parse(const QByteArrayList& arguments, const WorkingFolder& workingFolder = kHome)
{
    return parseCommandLine(arguments, workingFolder);
}

TEST(CommandLineOptions, DefaultsAreTheWindowAtStartUp)
{
    const auto parsed = parse({"Docs"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->mode, CommandLineOptions::Mode::All);
    EXPECT_EQ(parsed.options->sizeText, QStringLiteral("100"));
    EXPECT_TRUE(parsed.options->cascade);
    EXPECT_TRUE(parsed.options->topLevelOnly);
    EXPECT_FALSE(parsed.options->debug);
    EXPECT_EQ(parsed.options->format, CommandLineOptions::Format::Html);
}

TEST(CommandLineOptions, FolderIsMadeAbsoluteAndCleanedLexically)
{
    const struct {
        const char* argument;
        const char* folder;
    } cases[] = {{"Docs", "/home/user/Docs"},   {"Docs/", "/home/user/Docs"}, {"./a/../b//c/", "/home/user/b/c"},
                 {"/", "/"},                   {"/tmp/x/..", "/tmp"},        {"..", "/home"}};
    for (const auto& c : cases) {
        const auto parsed = parse({c.argument});
        ASSERT_TRUE(parsed.options) << c.argument;
        EXPECT_EQ(parsed.options->folder.toStdString(), c.folder) << c.argument;
    }
}

TEST(CommandLineOptions, EveryOptionInBothSpellings)
{
    const auto parsed =
        parse({"--mode=files-over", "--size", " 0x10", "--no-cascade", "--all-levels", "--debug", "--format", "csv",
               "--", "--odd-name"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->mode, CommandLineOptions::Mode::FilesOver);
    EXPECT_EQ(parsed.options->sizeText, QStringLiteral(" 0x10"));
    EXPECT_FALSE(parsed.options->cascade);
    EXPECT_FALSE(parsed.options->topLevelOnly);
    EXPECT_TRUE(parsed.options->debug);
    EXPECT_EQ(parsed.options->format, CommandLineOptions::Format::Csv);
    EXPECT_EQ(parsed.options->folder, QByteArray("/home/user/--odd-name"));
    EXPECT_EQ(parse({"--format=json", "x"}).options->format, CommandLineOptions::Format::Json);
    EXPECT_EQ(parse({"--format=csv", "--format=html", "x"}).options->format, CommandLineOptions::Format::Html);
}

TEST(CommandLineOptions, ArgumentsAreTakenAsTheirBytes)
{
    const auto parsed = parse({"--size", "\xef\xbb\xbf" "5", "bad\xff\xfe/./x\xc3"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->folder, QByteArray("/home/user/bad\xff\xfe/x\xc3"));
    EXPECT_EQ(parsed.options->sizeText, QStringLiteral(u"\uFEFF5")) << "the byte-order mark is part of the text";

    const auto mode = parse({"--mode", "\xef\xbb\xbf" "all", "x"});
    EXPECT_FALSE(mode.options);
}

TEST(CommandLineOptions, ARelativeFolderNeedsAWorkingFolderWithAPath)
{
    const WorkingFolder removed{{}, QStringLiteral("No such file or directory")};
    const auto relative = parse({"."}, removed);
    EXPECT_FALSE(relative.options);
    EXPECT_EQ(relative.error,
              QStringLiteral("cannot make . absolute: the working folder has no path (No such file or directory)"));

    const auto absolute = parse({"/tmp/x/.."}, removed);
    ASSERT_TRUE(absolute.options) << absolute.error.toStdString();
    EXPECT_EQ(absolute.options->folder, QByteArray("/tmp"));
}

TEST(CommandLineOptions, WrongWordsAreRefusedWithAReason)
{
    const QByteArrayList cases[] = {
        {},
        {"--mode", "sideways", "x"},
        {"--mode"},
        {"--"},
        {"--size"},
        {"--verbose", "x"},
        {"--debug=yes", "x"},
        {"a", "b"},
        {QByteArray()},
    };
    for (const QByteArrayList& arguments : cases) {
        const auto parsed = parse(arguments);
        EXPECT_FALSE(parsed.options) << arguments.join(' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty());
    }
}

TEST(CommandLineOptions, RefusalsNameTheWordAndTheReason)
{
    const struct {
        QByteArrayList arguments;
        const char* error;
    } cases[] = {
        {{"--frobnicate", "x"}, "unknown option --frobnicate"},
        {{"--frob=1", "x"}, "unknown option --frob"},
        {{"-q", "x"}, "unknown option -q"},
        {{"-hx"}, nullptr}, // help is asked for before the unknown letter
        {{"x", "--mode"}, "option --mode needs a value"},
        {{"--debug=yes", "x"}, "option --debug takes no value"},
        {{"--no", "x"}, "option --no is ambiguous (--no-cascade, --no-look-ahead)"},
        {{"--mode=up", "x"}, "unknown mode 'up' (all, files-over or folders-over)"},
        {{"--format=xml", "x"}, "unknown format 'xml' (html, csv or json)"},
        {{"--format=CSV", "x"}, "unknown format 'CSV' (html, csv or json)"},
        {{"x", "--format"}, "option --format needs a value"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.options) << c.arguments.join(' ').toStdString();
        if (c.error)
            EXPECT_EQ(parsed.error.toStdString(), c.error);
        else
            EXPECT_TRUE(parsed.helpRequested);
    }
}

TEST(CommandLineOptions, HelpAndVersionEndTheParse)
{
    const struct {
        QByteArrayList arguments;
        bool help;
    } cases[] = {{{"-h"}, true},
                 {{"--help", "--mode=wrong"}, true},
                 {{"-V"}, false},
                 {{"Docs", "--version"}, false}};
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
    const auto parsed = parse({"-", "--all", "--debug"});
    ::unsetenv("POSIXLY_CORRECT");
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_FALSE(parsed.options->topLevelOnly);
    EXPECT_TRUE(parsed.options->debug);
    EXPECT_EQ(parsed.options->folder.toStdString(), "/home/user/-");
}

TEST(CommandLineOptions, SizeTextIsTheBytesAsGiven)
{
    const auto parsed = parse({"--size", "\xEF\xBB\xBF" "12\xFF", "x"});
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->sizeText, QString(QChar(0xFEFF)) + QStringLiteral("12") + QChar(0xFFFD));
}

} // namespace

namespace {

std::string writeExcludeFile(const TempTree& tree, const std::string& contents)
{
    const std::string path = tree.path("excludes");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
    return path;
}

TEST(CommandLineWalkOptions, AreOffUnlessGiven)
{
    const auto plain = parse({"Docs"});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->walk.oneFileSystem);
    EXPECT_FALSE(plain.options->walk.diskUsage);
    EXPECT_TRUE(plain.options->walk.excludePatterns.empty());

    const auto all = parse({"-x", "--disk-usage", "--exclude", "*.o", "--exclude=./build", "Docs"});
    ASSERT_TRUE(all.options) << all.error.toStdString();
    EXPECT_TRUE(all.options->walk.oneFileSystem);
    EXPECT_TRUE(all.options->walk.diskUsage);
    EXPECT_EQ(all.options->walk.excludePatterns, (std::vector<std::string>{"*.o", "./build"}));
    EXPECT_TRUE(parse({"--one-file-system", "Docs"}).options->walk.oneFileSystem);
}

TEST(CommandLineWalkOptions, AnExcludeFileSkipsEmptyLinesAndComments)
{
    TempTree tree;
    const std::string file =
        writeExcludeFile(tree, "# caches\n.cache\n\n  \n\\#keep\n./a b/x \n*.o\r\nlast-without-newline");
    const auto parsed = parse({"--exclude", "first", "--exclude-from", file.c_str(), "--exclude", "then", "Docs"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->walk.excludePatterns,
              (std::vector<std::string>{"first", ".cache", "  ", "\\#keep", "./a b/x ", "*.o\r", "last-without-newline",
                                        "then"}))
        << "blanks and every other byte count";
}

TEST(CommandLineWalkOptions, BadPatternsAndUnreadableFilesAreRefused)
{
    TempTree tree;
    const std::string badFile = writeExcludeFile(tree, "ok\n\n[oops\n");
    const std::string missing = tree.path("missing");
    const struct {
        QByteArrayList arguments;
        std::string error;
        bool inTheWords;
    } cases[] = {
        {{"--exclude", "", "x"}, "bad exclude pattern '': the pattern is empty", true},
        {{"--exclude=a[b", "x"}, "bad exclude pattern 'a[b': a '[' is not closed by ']' (write \\[ for the character itself)", true},
        {{"--exclude", "a\\", "x"}, "bad exclude pattern 'a\\': a backslash at the end escapes nothing", true},
        {{"--exclude", "/srv/x", "x"},
         "bad exclude pattern '/srv/x': paths are matched from the start folder, as ./a/b, not from the root", true},
        {{"--exclude-from", QByteArray::fromStdString(badFile), "x"},
         "bad exclude pattern '[oops' on line 3 of " + badFile + ": a '[' is not closed by ']' (write \\[ for the "
         "character itself)", false},
        {{"--exclude-from", QByteArray::fromStdString(missing), "x"},
         "cannot read the exclude file " + missing + ": No such file or directory", false},
        {{"--exclude-from", QByteArray::fromStdString(tree.root()), "x"},
         "cannot read the exclude file " + tree.root() + ": Is a directory", false},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_EQ(parsed.error.toStdString(), c.error);
        EXPECT_EQ(parsed.errorInTheWords, c.inTheWords) << c.error;
    }
}

} // namespace
