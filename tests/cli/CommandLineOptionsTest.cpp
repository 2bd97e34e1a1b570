/*
 * Checks how command line words become options, a refusal, or a request for help or the version,
 * and how exclude files are then read into walk patterns. The tests go through parse(), which by
 * default puts relative folders under a fixed /home/user, or through parseAndRead(), which adds
 * the reading of exclude files from a TempTree. Getopt's globals and the environment belong to the
 * whole process, so what one test sets there can reach the next.
 */
#include "CommandLineOptions.h"
#include "ExcludeFile.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A path and no reason for lacking one: the second member is the text that a working folder
// without a path puts in its refusal, as the test with `removed` shows.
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
    // The expected paths follow from the text alone: ./a/../b//c/ under /home/user loses the dot,
    // the pair a/.. and the doubled and last slashes, which leaves /home/user/b/c. A lone .. takes
    // off user, and / keeps its slash as nothing else would be left.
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
    // Values come both after = and as a word of their own. The blank in front of 0x10 has to
    // survive, as the size is kept as typed, and after -- the word --odd-name is a folder although
    // it starts like an option.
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
    // The records that carry the run's facts: ndjson always, CSV and JSON with data version 2.
    const struct {
        QByteArrayList words;
        bool records;
    } records[] = {{{"--format=ndjson", "x"}, true},
                   {{"--format=ndjson", "--data-version=2", "x"}, true},
                   {{"--format=csv", "x"}, false},
                   {{"--format=csv", "--data-version=1", "x"}, false},
                   {{"--data-version", "2", "--format=json", "x"}, true}};
    for (const auto& c : records) {
        const auto words = parse(c.words);
        ASSERT_TRUE(words.options) << words.error.toStdString();
        EXPECT_EQ(words.options->recordsWithRunFacts(), c.records) << c.words.join(' ').toStdString();
    }
    EXPECT_EQ(parse({"--format=csv", "--format=html", "x"}).options->format, CommandLineOptions::Format::Html);
}

TEST(CommandLineOptions, ArgumentsAreTakenAsTheirBytes)
{
    // Neither \xff, \xfe nor a lone \xc3 is valid UTF-8, so a folder decoded to text on the way
    // would come back changed; the /./ in between is still cleaned away.
    const auto parsed = parse({"bad\xff\xfe/./x\xc3"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->folder, QByteArray("/home/user/bad\xff\xfe/x\xc3"));

    // --size is the text as given: a byte-order mark is part of it, and a
    // byte that is not UTF-8 becomes U+FFFD.
    const struct {
        // The literals below are split after the mark because a hex escape takes in the hex digits
        // that follow it: \xbf5 would be read as one escape, out of range for a char.
        QByteArray size;
        QString text;
    } sizes[] = {
        {"\xef\xbb\xbf" "5", QStringLiteral(u"\uFEFF5")},
        {"\xEF\xBB\xBF" "12\xFF", QString(QChar(0xFEFF)) + QStringLiteral("12") + QChar(0xFFFD)},
    };
    for (const auto& c : sizes) {
        const auto sized = parse({"--size", c.size, "x"});
        ASSERT_TRUE(sized.options) << sized.error.toStdString();
        EXPECT_EQ(sized.options->sizeText, c.text) << c.size.toStdString();
    }
}

TEST(CommandLineOptions, ARelativeFolderNeedsAWorkingFolderWithAPath)
{
    // No path, but the reason for that, which ends up in brackets in the message. An absolute
    // folder does without the path, so /tmp/x/.. is still cleaned to /tmp.
    const WorkingFolder removed{{}, QStringLiteral("No such file or directory")};
    const auto relative = parse({"."}, removed);
    EXPECT_FALSE(relative.options);
    EXPECT_EQ(relative.error,
              QStringLiteral("cannot make . absolute: the working folder has no path (No such file or directory)"));

    const auto absolute = parse({"/tmp/x/.."}, removed);
    ASSERT_TRUE(absolute.options) << absolute.error.toStdString();
    EXPECT_EQ(absolute.options->folder, QByteArray("/tmp"));
}

TEST(CommandLineOptions, WrongWordsAreRefusedWithTheWordAndTheReason)
{
    // Values are compared to the letter: CSV in capitals, a 2 with a blank before it and all after
    // a byte-order mark are refused, and the message repeats them as given. --no fits two options
    // and is told with both, while --data-version=2 by itself fails because the format is then the
    // default html.
    const struct {
        QByteArrayList arguments;
        const char* error;
    } cases[] = {
        {{}, "no FOLDER given"},
        {{"--"}, "no FOLDER given"},
        {{"a", "b"}, "one FOLDER only, got 2"},
        {{QByteArray()}, "FOLDER is empty"},
        {{"--frobnicate", "x"}, "unknown option --frobnicate"},
        {{"--verbose", "x"}, "unknown option --verbose"},
        {{"--frob=1", "x"}, "unknown option --frob"},
        {{"-q", "x"}, "unknown option -q"},
        {{"-hx"}, nullptr}, // help is asked for before the unknown letter
        {{"--mode"}, "option --mode needs a value"},
        {{"x", "--mode"}, "option --mode needs a value"},
        {{"--size"}, "option --size needs a value"},
        {{"--debug=yes", "x"}, "option --debug takes no value"},
        {{"--no", "x"}, "option --no is ambiguous (--no-cascade, --no-look-ahead)"},
        {{"--mode", "sideways", "x"}, "unknown mode 'sideways' (all, files-over, folders-over or grown-over)"},
        {{"--mode=up", "x"}, "unknown mode 'up' (all, files-over, folders-over or grown-over)"},
        {{"--mode", "\xef\xbb\xbf" "all", "x"}, "unknown mode '\xef\xbb\xbf" "all' (all, files-over, folders-over or grown-over)"},
        {{"--format=xml", "x"}, "unknown format 'xml' (html, csv, json or ndjson)"},
        {{"--format=CSV", "x"}, "unknown format 'CSV' (html, csv, json or ndjson)"},
        {{"--data-version=3", "--format=csv", "x"}, "unknown data version '3' (1 or 2)"},
        {{"--data-version= 2", "--format=csv", "x"}, "unknown data version ' 2' (1 or 2)"},
        {{"--data-version=2", "x"}, "--data-version is for --format csv or json"},
        {{"--format=ndjson", "--data-version=1", "x"}, "--format ndjson has data version 2 only"},
        {{"x", "--format"}, "option --format needs a value"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse(c.arguments);
        EXPECT_FALSE(parsed.options) << c.arguments.join(' ').toStdString();
        if (c.error) {
            EXPECT_EQ(parsed.error.toStdString(), c.error);
            EXPECT_TRUE(parsed.errorInTheWords) << c.error;
        } else {
            EXPECT_TRUE(parsed.helpRequested);
        }
    }
}

TEST(CommandLineOptions, HelpAndVersionEndTheParse)
{
    // The order of the words shows what ends the parse: --mode=wrong after --help is not reported,
    // and a folder in front of --version does not turn the result into a run.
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
    // --all is enough for --all-levels as no other option begins so, and both options stand behind
    // the folder. A single - is no option here but a folder of that name, hence /home/user/-.
    const auto parsed = parse({"-", "--all", "--debug"});
    ::unsetenv("POSIXLY_CORRECT");
    // The variable is unset before this line since a failed ASSERT leaves the test at once and
    // would pass it on to later tests.
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_FALSE(parsed.options->topLevelOnly);
    EXPECT_TRUE(parsed.options->debug);
    EXPECT_EQ(parsed.options->folder.toStdString(), "/home/user/-");
}

} // namespace

namespace {

// Writes the bytes with their count and in binary mode, so a NUL or a carriage return reaches the
// file as it is. The returned path is what --exclude-from is given; a test with several files in
// one tree must name them apart.
std::string writeExcludeFile(const TempTree& tree, const std::string& contents, const std::string& name = "excludes")
{
    const std::string path = tree.path(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
    return path;
}

// Both steps: the words, then the exclude files they name.
ParsedCommandLine parseAndRead(const QByteArrayList& arguments)
{
    ParsedCommandLine parsed = parse(arguments);
    // Files are read only when the words were accepted. A reading error empties the options, so a
    // test sees the same shape of result for both steps; errorInTheWords stays as parse() left it,
    // which tells the two kinds of refusal apart.
    if (parsed.options) {
        if (QString error = readExcludeFiles(*parsed.options); !error.isEmpty()) {
            parsed.options.reset();
            parsed.error = std::move(error);
        }
    }
    return parsed;
}

TEST(CommandLineWalkOptions, AreOffUnlessGiven)
{
    const auto plain = parseAndRead({"Docs"});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->walk.oneFileSystem);
    EXPECT_FALSE(plain.options->walk.diskUsage);
    EXPECT_TRUE(plain.options->walk.excludePatterns.empty());

    const auto all = parseAndRead({"-x", "--disk-usage", "--exclude", "*.o", "--exclude=./build", "Docs"});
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
    // The patterns of the file take the place of its option, between first and then. Of its eight
    // lines the comment and the empty one drop out; two blanks make a pattern, \#keep keeps its
    // backslash, and a carriage return or a blank at the end of a line belongs to the pattern.
    const auto parsed =
        parseAndRead({"--exclude", "first", "--exclude-from", file.c_str(), "--exclude", "then", "Docs"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->walk.excludePatterns,
              (std::vector<std::string>{"first", ".cache", "  ", "\\#keep", "./a b/x ", "*.o\r", "last-without-newline",
                                        "then"}))
        << "blanks and every other byte count";
}

// The words are parsed without reading a file, and getopt's globals are left
// as they were for whoever parses next.
TEST(CommandLineWalkOptions, ParsingTheWordsReadsNoFile)
{
    TempTree tree;
    const std::string missing = tree.path("missing");
    // Not the 1 that getopt starts with: a parser that resets optind for its own use and does not
    // restore it would be found out by the check below.
    optind = 3;
    opterr = 1;
    const auto parsed = parse({"--exclude-from", QByteArray::fromStdString(missing), "--mode=up", "x"});
    EXPECT_EQ(optind, 3);
    EXPECT_EQ(opterr, 1);
    EXPECT_EQ(parsed.error.toStdString(), "unknown mode 'up' (all, files-over, folders-over or grown-over)")
        << "the words are told first, before any file is opened";
    optind = 1;

    auto words = parse({"--exclude", "a", "--exclude-from", QByteArray::fromStdString(missing), "x"});
    ASSERT_TRUE(words.options) << words.error.toStdString();
    // true marks a file to read, false a pattern; one list for both keeps their order, which
    // decides where the file's patterns go.
    EXPECT_EQ(words.options->excludeWords,
              (std::vector<CommandLineOptions::ExcludeWord>{{false, "a"}, {true, QByteArray::fromStdString(missing)}}));
    EXPECT_TRUE(words.options->walk.excludePatterns.empty());
    EXPECT_EQ(readExcludeFiles(*words.options).toStdString(),
              "cannot read the exclude file " + missing + ": No such file or directory");
}

TEST(CommandLineWalkOptions, BadPatternsAndUnreadableFilesAreRefused)
{
    TempTree tree;
    const std::string badFile = writeExcludeFile(tree, "ok\n\n[oops\n");
    const std::string missing = tree.path("missing");
    // A file and its lines up to their limits are read; a byte more is refused.
    const std::string line(ExcludeFile::kMaxLineBytes, 'l');
    // The pattern and the comment after it are both exactly kMaxLineBytes long: the comment is 2
    // bytes for hash and blank, then the line less 2. A limit that counted the newline would
    // refuse this file.
    const std::string longest = writeExcludeFile(tree, "#\n" + line + "\n# " + line.substr(2), "longest");
    const std::string tooLong = writeExcludeFile(tree, "a\n\n" + line + "l\nb\n", "too-long");
    std::string lines;
    while (lines.size() < ExcludeFile::kMaxBytes)
        lines += "a\n";
    // Two bytes are added at a time, so with the even limit of 1,048,576 the loop ends exactly on
    // it, after 524,288 lines; the b then makes 1,048,577.
    const std::string largest = writeExcludeFile(tree, lines, "largest");
    const std::string tooLarge = writeExcludeFile(tree, lines + "b", "too-large");
    // The length 9 is given because a string made from the literal alone would end at the NUL.
    const std::string withNul = writeExcludeFile(tree, std::string("ok\nab\0cd\n", 9), "with-nul");
    const struct {
        QByteArrayList arguments;
        std::string error; // empty: read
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
        {{"--exclude-from", QByteArray::fromStdString(withNul), "x"},
         std::string("bad exclude pattern 'ab") + '\0' + "cd' on line 2 of " + withNul + ": the pattern holds a NUL byte",
         false},
        {{"--exclude-from", QByteArray::fromStdString(missing), "x"},
         "cannot read the exclude file " + missing + ": No such file or directory", false},
        {{"--exclude-from", QByteArray::fromStdString(tree.root()), "x"},
         "cannot read the exclude file " + tree.root() + ": Is a directory", false},
        {{"--exclude-from", QByteArray::fromStdString(longest), "x"}, "", false},
        {{"--exclude-from", QByteArray::fromStdString(tooLong), "x"},
         "line 3 of the exclude file " + tooLong + " is longer than 8 KiB (8,192 bytes)", false},
        {{"--exclude-from", QByteArray::fromStdString(largest), "x"}, "", false},
        {{"--exclude-from", QByteArray::fromStdString(tooLarge), "x"},
         "the exclude file " + tooLarge + " is larger than 1 MiB (1,048,576 bytes)", false},
    };
    for (const auto& c : cases) {
        const auto parsed = parseAndRead(c.arguments);
        EXPECT_EQ(parsed.error.toStdString(), c.error);
        EXPECT_EQ(bool(parsed.options), c.error.empty()) << c.error;
        EXPECT_EQ(parsed.errorInTheWords, c.inTheWords) << c.error;
    }
}

} // namespace
