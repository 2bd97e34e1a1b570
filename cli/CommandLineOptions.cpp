/*
 * Turns the argument words of one treeweigh-report run into a CommandLineOptions, or into one line
 * that says why it cannot, and builds the help and version texts. The table kOptions feeds the
 * parser, the option lines of the help and the message for an ambiguous name, so these cannot
 * drift apart. parseCommandLine() guards getopt's globals around parseWords(), which reads the
 * words in order, then checks how the options fit together, and settles FOLDER last; the first
 * thing wrong ends it. Files of exclude patterns are not opened on that path: the caller passes
 * the parsed options on to readExcludeFiles() before the patterns can be used. Since getopt_long
 * works on process-wide globals, two threads must not parse at once.
 */
#include "CommandLineOptions.h"

#include "ExcludeFile.h"
#include "ExcludePatterns.h"
#include "ProgramIdentity.h"

#include <QDir>
#include <QStringDecoder>

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <span>
#include <vector>

namespace {

// The values are what getopt_long returns for each option, so they share one number space with its
// own results: 1 for a plain word, '?' and ':' for a refusal, -1 at the end. An option with a
// short letter has that letter as its value, and so -h and --help reach the same case.
enum class OptionId {
    Mode = 256, // past every character, so no short option is taken by mistake
    Format,
    Size,
    NoCascade,
    TopLevelOnly,
    AllLevels,
    Debug,
    NoLookAhead,
    Exclude,
    ExcludeFrom,
    DiskUsage,
    Map,
    MapSize,
    SaveScan,
    FromScan,
    DataVersion,
    Compare,
    OneFileSystem = 'x',
    Help = 'h',
    Version = 'V',
};

// Every option once: getopt_long reads its table from here, --help its lines,
// and through --help the manual page.
struct OptionEntry {
    // Without the two dashes, as getopt_long wants it; the messages and the help put them in
    // front.
    const char* name;
    OptionId id;
    const char* valueName; // nullptr: the option takes no value
    // One run of text with single blanks between its words; commandLineUsage() breaks the lines.
    const char* help;
};

// The order here is the order of the lines in the help. An entry added here is accepted by
// getopt_long at once, but it does nothing until parseWords() has a case for its id.
constexpr OptionEntry kOptions[] = {
    {"mode", OptionId::Mode, "MODE",
     "all (default), files-over, folders-over, or with --compare grown-over: the folders whose whole subtree grew "
     "by more than --size MB (with a negative size, shrank by more), the largest change first"},
    {"format", OptionId::Format, "FORMAT",
     "html (default), csv, json or ndjson: the same rows as plain data, sizes in thousands of bytes (size_kB) "
     "without separators, paths as the names' bytes, the totals last; ndjson is one JSON object a line, each "
     "row with the run's host, start folder and start time, for loading many runs at once (see the manual page)"},
    {"data-version", OptionId::DataVersion, "N",
     "the keys of the csv and json formats: 1 (default) as they always were; 2 as ndjson has them: every row "
     "with the run's host, start folder and start time, the same keys in every run, the level a number, the "
     "exact bytes (size_B) beside size_kB, CSV always UTF-8, and the totals with the run's end, status and "
     "options"},
    {"size", OptionId::Size, "TEXT",
     "threshold of the Over modes in MB, read as the window's size entry reads it (default 100)"},
    {"no-cascade", OptionId::NoCascade, nullptr, "do not walk into subfolders"},
    {"top-level-only", OptionId::TopLevelOnly, nullptr,
     "one row per subfolder of FOLDER with its subtree's totals (default)"},
    {"all-levels", OptionId::AllLevels, nullptr, "one row per folder"},
    {"debug", OptionId::Debug, nullptr, "add the debug rows"},
    {"no-look-ahead", OptionId::NoLookAhead, nullptr, "read folders on one thread only (a baseline for benchmarks)"},
    {"one-file-system", OptionId::OneFileSystem, nullptr,
     "do not enter folders on another file system than FOLDER's; they are still counted as folders"},
    {"exclude", OptionId::Exclude, "GLOB",
     "leave out every entry that GLOB matches: it is neither counted nor entered (may be given more than once; "
     "see Exclude patterns below)"},
    {"exclude-from", OptionId::ExcludeFrom, "FILE",
     "leave out the entries the patterns in FILE match, one pattern per line; empty lines and lines that start "
     "with # are skipped, every other byte up to the line's end is the pattern; FILE may hold up to 1 MiB "
     "(1,048,576 bytes), each line up to 8 KiB (8,192 bytes)"},
    {"disk-usage", OptionId::DiskUsage, nullptr,
     "size each entry by the space it takes on disk (allocated blocks) instead of its length; a file with several "
     "hard links counts its space once, at the first link met, and its other links count 0 bytes but still count "
     "as files; folders stay 0 bytes"},
    {"map", OptionId::Map, "FILE.png",
     "also draw the map of the space the report's rows take (nested tiles, each the size of its row; files "
     "coloured by kind, folders by depth) into FILE.png; the report still goes to standard output"},
    {"map-size", OptionId::MapSize, "WxH",
     "the map's width and height in pixels, each 1 to 10000 (default 1600x1000)"},
    {"save-scan", OptionId::SaveScan, "FILE",
     "also save every entry the walk lists, with the sizes and links it read, to FILE as it walks, in ncdu's "
     "JSON export format (which ncdu -f and gdu -f open); a FILE ending in .gz is gzip-compressed, one ending "
     "in .zst Zstandard-compressed; - writes the scan to standard output in place of the report; a run that was "
     "stopped or failed saves no FILE (one from before stays as it was), and on standard output its scan stops "
     "without its closing bracket"},
    {"from-scan", OptionId::FromScan, "FILE",
     "take the entries from a scan file instead of the disk: one saved by --save-scan, or ncdu's or gdu's JSON "
     "export (plain, gzip- or Zstandard-compressed, told by its first bytes; - reads standard input); every "
     "mode, option and format works on it as on the disk; FOLDER is then optional: the scan's root, or a folder "
     "below it given by its full path; given more than once, the scans make one report under a folder of their "
     "own, each scan's root a folder named by its host and path (web1:/srv), and FOLDER is not given"},
    {"compare", OptionId::Compare, "SCAN",
     "compare the run with SCAN, a scan saved earlier of the same start folder or of a folder above it: every row "
     "gains the change since SCAN (or is marked new), and the folders (in a file list the files) SCAN has and the "
     "run did not meet follow as rows of their own; entries are matched by their path from the start folder; "
     "CSV and JSON need --data-version 2"},
    {"help", OptionId::Help, nullptr, "show this help and exit"},
    {"version", OptionId::Version, nullptr, "show the name and version and exit"},
};

// Must agree with the letters in kShortOptions and with the ids that have a character as their
// value: the help prints the id itself as the letter, which a value from 256 up would turn into a
// wrong character.
bool hasShortName(OptionId id)
{
    return id == OptionId::Help || id == OptionId::Version || id == OptionId::OneFileSystem;
}

// Takes a plain int because refusalOf() passes on getopt's optopt, which need not be an id of the
// table: it can be 0 or a letter no option has. These give nullptr.
const OptionEntry* entryOf(int id)
{
    const auto* found = std::ranges::find_if(kOptions, [id](const OptionEntry& e) { return int(e.id) == id; });
    return found == std::end(kOptions) ? nullptr : found;
}

// A value read as text is read as it stands: bytes that are not UTF-8 become
// U+FFFD, and a leading byte-order mark stays a character of the text.
QString textOf(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// The whole word must match, in lower case: "All", "file" and the empty value of "--mode=" give
// nullopt, which the caller turns into a refusal.
std::optional<CommandLineOptions::Mode> modeFromText(const QByteArray& text)
{
    if (text == "all")
        return CommandLineOptions::Mode::All;
    if (text == "files-over")
        return CommandLineOptions::Mode::FilesOver;
    if (text == "folders-over")
        return CommandLineOptions::Mode::FoldersOver;
    if (text == "grown-over")
        return CommandLineOptions::Mode::GrownOver;
    return std::nullopt;
}

std::optional<CommandLineOptions::Format> formatFromText(const QByteArray& text)
{
    if (text == "html")
        return CommandLineOptions::Format::Html;
    if (text == "csv")
        return CommandLineOptions::Format::Csv;
    if (text == "json")
        return CommandLineOptions::Format::Json;
    if (text == "ndjson")
        return CommandLineOptions::Format::Ndjson;
    return std::nullopt;
}

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to 10000.
std::optional<QSize> mapSizeFromText(const QByteArray& text)
{
    // "1600x1000" gives two parts, "1600" or "1600X1000" one and "1x2x3" three. "x1000" gives two
    // as well, and its empty first side is refused below.
    const QList<QByteArray> sides = text.split('x');
    if (sides.size() != 2)
        return std::nullopt;
    int values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const QByteArray& side = sides[i];
        // Digits only, since toInt() by itself would also take a sign or blanks around the number.
        // Five digits are enough for 10000 and keep the number far from overflowing an int;
        // "00800" passes as 800.
        if (side.isEmpty() || side.size() > 5 || !std::all_of(side.begin(), side.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        values[i] = side.toInt();
        // What the digit check lets through but the range does not: 0, and 10001 to 99999.
        if (values[i] < 1 || values[i] > CommandLineOptions::kMapSideLimit)
            return std::nullopt;
    }
    return QSize(values[0], values[1]);
}

// Leaves `options` empty, so whatever was read before the refusal is dropped. errorInTheWords sets
// these errors apart from that of a working folder without a path, which parseWords() builds by
// hand.
ParsedCommandLine failure(const QString& message)
{
    ParsedCommandLine result;
    result.error = message;
    result.errorInTheWords = true;
    return result;
}

// The reason getopt_long refused `word` (the argument it stopped at), as one line.
QString refusalOf(const QByteArray& word, int id, bool valueMissing)
{
    // An id found in the table means that the option was recognised and only its value is wrong:
    // "--mode" as the last word lacks one, "--debug=1" has one too many. The name comes from the
    // table, so an option given by the start of its name is reported in full.
    if (const OptionEntry* entry = entryOf(id)) {
        const QString name = QStringLiteral("--") + QLatin1String(entry->name);
        return valueMissing ? QStringLiteral("option %1 needs a value").arg(name)
                            : QStringLiteral("option %1 takes no value").arg(name);
    }
    // For letters behind one dash, `id` is the letter refused: "-xq" is reported as -q, not as the
    // whole word. A byte above 127 can arrive as a negative number where char is signed; the text
    // after the dash is shown then.
    if (!word.startsWith("--"))
        return QStringLiteral("unknown option -%1").arg(id > 0 ? QString(QChar(id)) : textOf(word.mid(1)));
    // A long option given by the start of its name must name one option only.
    const QByteArray name = word.mid(2).split('=').front();
    // Repeats getopt_long's prefix match to tell an ambiguous name from an unknown one: "--d"
    // collects --data-version, --debug and --disk-usage, "--foo" nothing. A start that fits one
    // option only was accepted by getopt_long and does not get here.
    QStringList candidates;
    for (const OptionEntry& entry : kOptions) {
        if (QByteArray(entry.name).startsWith(name))
            candidates << QStringLiteral("--") + QLatin1String(entry.name);
    }
    if (candidates.size() > 1)
        return QStringLiteral("option --%1 is ambiguous (%2)").arg(textOf(name), candidates.join(QStringLiteral(", ")));
    return QStringLiteral("unknown option --%1").arg(textOf(name));
}

// Lexically, as the folder list would give it: symlinks are not resolved.
// One character per byte, so that every byte comes back as it was.
QByteArray cleanPath(const QByteArray& path)
{
    // Latin-1 maps each of the 256 byte values to one character and back, so a name that is not
    // valid UTF-8 survives. "/srv//data/../log/" becomes "/srv/log", even if data is a symlink to
    // somewhere else.
    return QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
}

} // namespace

WorkingFolder WorkingFolder::current()
{
    // No longer than PATH_MAX: the start folder is opened by its absolute path.
    char buffer[PATH_MAX];
    // getcwd() counts the closing zero byte too, and fails with ERANGE when the path does not fit
    // the buffer.
    if (::getcwd(buffer, sizeof buffer))
        return {QByteArray(buffer), {}};
    // errno is read before any other call can change it. ERANGE speaks of the buffer, and its text
    // would puzzle the user, so the message for a name that is too long takes its place.
    const int error = errno == ERANGE ? ENAMETOOLONG : errno;
    return {{}, QString::fromLocal8Bit(std::strerror(error))};
}

// Lays out each option of the table as a spelling on the left and its description wrapped on the
// right, then adds the fixed sections on patterns and exit status.
QString commandLineUsage()
{
    QString text = QStringLiteral("Usage: treeweigh-report [OPTION]... FOLDER\n"
                                  "Walks FOLDER and writes the size report to standard output (HTML, or CSV or\n"
                                  "JSON with --format), then the totals line\n"
                                  "\"Folders: N, Files: N, Total MB: N\" to standard error.\n"
                                  "\n"
                                  "Options:\n");
    for (const OptionEntry& entry : kOptions) {
        // Options without a short letter get six blanks, the width of "  -h, ", so that all long
        // names start in the same column.
        QString spelling = hasShortName(entry.id) ? QStringLiteral("  -%1, ").arg(QChar(int(entry.id)))
                                                  : QStringLiteral("      ");
        spelling += QStringLiteral("--") + QLatin1String(entry.name);
        if (entry.valueName)
            spelling += QLatin1Char('=') + QLatin1String(entry.valueName);
        // The description in words, wrapped to a terminal's 80 columns.
        constexpr qsizetype kIndent = 26;
        // Padded to 25 characters; each word then brings its own blank in front, so descriptions
        // start after 26. "  -x, --one-file-system" is 23 characters long and just stays on the
        // line with its description, while "      --exclude-from=FILE" has 25 and moves to a line
        // of its own.
        QString line = spelling.leftJustified(kIndent - 1);
        // A spelling that reaches the description's column gets a line of
        // its own: two blanks must part the two, for the manual page too.
        if (spelling.size() > kIndent - 3) {
            text += spelling + QLatin1Char('\n');
            line = QString(kIndent - 1, QLatin1Char(' '));
        }
        // Two blanks in a row in a help text would give an empty word here, and so a wider gap in
        // the output. The text is read as Latin-1: a UTF-8 character beyond ASCII would come out
        // as several.
        for (const QString& word : QString::fromLatin1(entry.help).split(QLatin1Char(' '))) {
            // Lines end at 79 characters, which leaves the last of 80 columns free. After the
            // indent of 25 and one blank, 53 remain, so a longer single word would overflow even a
            // fresh line.
            if (line.size() + 1 + word.size() > 79) {
                text += line + QLatin1Char('\n');
                line = QString(kIndent - 1, QLatin1Char(' '));
            }
            line += QLatin1Char(' ') + word;
        }
        text += line + QLatin1Char('\n');
    }
    // Written by hand, unlike the option lines. The limits of 1 MiB and 8 KiB also stand in the
    // table's --exclude-from entry, so a change to them has to reach both texts.
    text += QStringLiteral("\n"
                           "Exclude patterns:\n"
                           "  A pattern is a shell glob, matched against the bytes of names as fnmatch(3)\n"
                           "  matches them: * ? [...] and a backslash that takes the next character as it\n"
                           "  is. A pattern without / is matched against the name of every entry at any\n"
                           "  depth (*.tmp, .cache). A pattern with / is matched against the entry's path\n"
                           "  from FOLDER, written ./a/b without a closing /, and there * ? [...] never\n"
                           "  match a / (./build, ./*/node_modules). A leading dot needs no special care:\n"
                           "  * matches .git. An empty pattern, an unclosed [, a backslash at the end, and\n"
                           "  a path that does not start with ./ (or a wildcard) or that ends with / are\n"
                           "  refused.\n"
                           "\n"
                           "Exit status:\n"
                           "  0    the report is complete\n"
                           "  1    an error ended the run; standard output holds what was written so far\n"
                           "       (a --from-scan FILE found damaged as it was read ends the run so too;\n"
                           "       or the map of --map or the scan of --save-scan could not be written:\n"
                           "       the report is complete)\n"
                           "  2    wrong options (a bad exclude pattern, an exclude file that cannot be\n"
                           "       read, is larger than 1 MiB or has a line longer than 8 KiB, a scan\n"
                           "       FILE that cannot be created, a --from-scan FILE that cannot be read or\n"
                           "       is no scan, or a FOLDER that is not in it), or FOLDER\n"
                           "       is not a folder, or a relative FOLDER with a working folder that has no\n"
                           "       path, or too little memory to begin the walk\n"
                           "  3    the report is complete, but some folders or entries could not be read:\n"
                           "       each is named on standard error (the first 100, then their count)\n"
                           "  130  interrupted (Ctrl-C): the walk stopped as Abort stops it, and the\n"
                           "       report was still completed\n"
                           "  129, 143  hung up (SIGHUP) or terminated (SIGTERM): ended as Ctrl-C ends it\n");
    return text;
}

QString commandLineVersion()
{
    return QStringLiteral("treeweigh-report (%1) %2\n")
        .arg(QLatin1String(ProgramIdentity::kDeliverable), QLatin1String(ProgramIdentity::kFileVersion));
}

namespace {

// Words take effect from left to right: of options that hold one value the last one given counts,
// while the exclude words and the --from-scan files add up. It leaves getopt's globals changed,
// which is why it is called through parseCommandLine().
ParsedCommandLine parseWords(const QByteArrayList& arguments, const WorkingFolder& workingFolder)
{
    // Built from kOptions on each call. The null flag pointer makes getopt_long return the
    // option's id instead of storing it somewhere.
    std::vector<option> table;
    for (const OptionEntry& entry : kOptions)
        table.push_back({entry.name, entry.valueName ? required_argument : no_argument, nullptr, int(entry.id)});
    // getopt_long is given no length: it stops at an entry that is all zeros.
    table.push_back({});

    // getopt_long works on a writable argv; it gets copies of the bytes.
    QByteArrayList words = arguments;
    QByteArray programName("treeweigh-report");
    std::vector<char*> argv{programName.data()};
    // The pointers lead into the arrays of `words`, which must not be changed or go away while
    // getopt_long runs; optarg points into them too.
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The closing null pointer is in argv but not counted.
    const int argc = int(argv.size()) - 1;

    // "-": FOLDER comes back in place, whatever POSIXLY_CORRECT says;
    // ":": no messages from getopt itself, a missing value is told apart.
    constexpr char kShortOptions[] = "-:hVx";
    CommandLineOptions options;
    QByteArrayList folders;
    optind = 0; // a fresh scan, also when called again
    opterr = 0;
    for (;;) {
        // Before the first call optind is still 0, and the first word to be read is word 1. The
        // place is kept because getopt_long may or may not have moved on when it refuses
        // something.
        const int previousIndex = optind == 0 ? 1 : optind;
        const int id = getopt_long(argc, argv.data(), kShortOptions, table.data(), nullptr);
        if (id == -1)
            break;
        if (id == '?' || id == ':') {
            // Finds the word that was refused. For "--foo" as word 1 optind has moved to 2, so the
            // word is optind - 1; in "-qx" the refused q is not the last letter, optind stays at
            // 1, and the previous index is the right one. The clamp keeps the index inside argv.
            const int wordIndex = std::clamp(optind > previousIndex ? optind - 1 : previousIndex, 1, argc);
            return failure(refusalOf(QByteArray(argv[std::size_t(wordIndex)]), optopt, id == ':'));
        }
        // Copied, since the options outlive the words optarg points into. An option without a
        // value gets an empty array, which its case does not look at.
        const QByteArray value = optarg ? QByteArray(optarg) : QByteArray();
        switch (id) {
        // A word that is no option. All are collected and judged after the loop, so that the
        // message can say how many there were.
        case 1:
            folders << value;
            break;
        case int(OptionId::Mode): {
            const auto mode = modeFromText(value);
            if (!mode)
                return failure(
                    QStringLiteral("unknown mode '%1' (all, files-over, folders-over or grown-over)").arg(textOf(value)));
            options.mode = *mode;
            break;
        }
        case int(OptionId::Format): {
            const auto format = formatFromText(value);
            if (!format)
                return failure(QStringLiteral("unknown format '%1' (html, csv, json or ndjson)").arg(textOf(value)));
            options.format = *format;
            break;
        }
        // Compared as text, so "01" or "+2" is refused and toInt() below cannot fail.
        case int(OptionId::DataVersion):
            if (value != "1" && value != "2")
                return failure(QStringLiteral("unknown data version '%1' (1 or 2)").arg(textOf(value)));
            options.dataVersion = value.toInt();
            break;
        // Kept as text: a value that is not a number is not refused here.
        case int(OptionId::Size):
            options.sizeText = textOf(value);
            break;
        case int(OptionId::NoCascade):
            options.cascade = false;
            break;
        // Sets the same switch as --all-levels, so the later of the two counts.
        case int(OptionId::TopLevelOnly):
            options.topLevelOnly = true;
            break;
        case int(OptionId::AllLevels):
            options.topLevelOnly = false;
            break;
        case int(OptionId::Debug):
            options.debug = true;
            break;
        case int(OptionId::NoLookAhead):
            options.lookAhead = false;
            break;
        case int(OptionId::OneFileSystem):
            options.walk.oneFileSystem = true;
            break;
        case int(OptionId::DiskUsage):
            options.walk.diskUsage = true;
            break;
        // Checked here, so that a bad pattern is refused together with the other wrong words,
        // before an exclude file is opened.
        case int(OptionId::Exclude):
            if (const std::string refusal = ExcludePatterns::refusalOf(value.toStdString()); !refusal.empty())
                return failure(QString::fromStdString(refusal));
            options.excludeWords.push_back({false, value});
            break;
        // Only the name is noted. It shares a list with the patterns of --exclude because the two
        // kinds must keep their order among each other.
        case int(OptionId::ExcludeFrom):
            options.excludeWords.push_back({true, value});
            break;
        // The ending is compared in lower case, so MAP.PNG passes; a bare ".png" is four bytes
        // long and refused for having no name before the ending.
        case int(OptionId::Map):
            // The picture is always a PNG: a name that says otherwise would mislead.
            if (!value.toLower().endsWith(".png") || value.size() <= 4)
                return failure(QStringLiteral("the map is written as PNG: its file name must end in .png, got '%1'")
                                   .arg(textOf(value)));
            options.mapFile = value;
            break;
        // An empty scanFile means that no scan is saved, so "--save-scan=" has to be refused here
        // or it would be ignored without a word. The same holds for --compare below.
        case int(OptionId::SaveScan):
            if (value.isEmpty())
                return failure(QStringLiteral("--save-scan needs a FILE (or - for standard output)"));
            options.scanFile = value;
            break;
        case int(OptionId::FromScan):
            if (value.isEmpty())
                return failure(QStringLiteral("--from-scan needs a FILE (or - for standard input)"));
            options.scanInputs.push_back(value);
            break;
        case int(OptionId::Compare):
            if (value.isEmpty())
                return failure(QStringLiteral("--compare needs a SCAN (or - for standard input)"));
            options.compareScan = value;
            break;
        case int(OptionId::MapSize): {
            const auto mapSize = mapSizeFromText(value);
            if (!mapSize)
                return failure(QStringLiteral("bad map size '%1' (WIDTHxHEIGHT in pixels, each 1 to 10000, as 1600x1000)")
                                   .arg(textOf(value)));
            options.mapSize = *mapSize;
            break;
        }
        // Returns at once: words after --help are not looked at, but a wrong one before it has
        // already ended the parse. "--help --mode=x" shows the help, "--mode=x --help" the error.
        case int(OptionId::Help): {
            ParsedCommandLine result;
            result.helpRequested = true;
            return result;
        }
        case int(OptionId::Version): {
            ParsedCommandLine result;
            result.versionRequested = true;
            return result;
        }
        }
    }
    // After "--" every word is FOLDER.
    for (const char* word : std::span(argv).subspan(std::size_t(optind), std::size_t(argc - optind)))
        folders << QByteArray(word);

    // The options can come in any order, so how they fit together is checked only now that all are
    // read. 0 means that --data-version was not given; with html even an explicit 1 is refused.
    if (options.dataVersion != 0) {
        if (options.format == CommandLineOptions::Format::Html)
            return failure(QStringLiteral("--data-version is for --format csv or json"));
        if (options.format == CommandLineOptions::Format::Ndjson && options.dataVersion != 2)
            return failure(QStringLiteral("--format ndjson has data version 2 only"));
    }
    if (options.mode == CommandLineOptions::Mode::GrownOver && options.compareScan.isEmpty())
        return failure(QStringLiteral("--mode grown-over lists what changed since a scan: it needs --compare SCAN"));
    if (!options.compareScan.isEmpty()) {
        // An absent --data-version, held as 0, fails here as 1 does: CSV and JSON need the 2
        // spelled out.
        if ((options.format == CommandLineOptions::Format::Csv || options.format == CommandLineOptions::Format::Json)
            && options.dataVersion != 2)
            return failure(QStringLiteral("--compare gives its keys to CSV and JSON of --data-version 2 only"));
        if (options.scanInputs.size() > 1)
            return failure(QStringLiteral("--compare compares one tree: not the report of several --from-scan files"));
        // Standard input can be read through only once, so "-" may name one of the two scans.
        if (options.compareScan == "-" && std::ranges::find(options.scanInputs, QByteArray("-")) != options.scanInputs.end())
            return failure(QStringLiteral("--compare and --from-scan cannot both read standard input"));
    }
    if (options.scanInputs.size() > 1 && !options.scanFile.isEmpty())
        return failure(QStringLiteral("several --from-scan files are not saved as one scan: save each scan on its own"));
    // Must come before the check for a missing FOLDER: with a scan as the source, none is needed
    // and `folder` stays empty.
    if (folders.isEmpty() && !options.scanInputs.empty()) {
        ParsedCommandLine result; // the scan's root, once it is read
        result.options = options;
        return result;
    }
    // This also protects folders.front() below, which needs at least one element.
    if (folders.isEmpty())
        return failure(QStringLiteral("no FOLDER given"));
    if (folders.size() > 1)
        return failure(QStringLiteral("one FOLDER only, got %1").arg(folders.size()));

    const QByteArray& folder = folders.front();
    // Joined to the working folder, an empty word would quietly become the working folder itself.
    if (folder.isEmpty())
        return failure(QStringLiteral("FOLDER is empty"));
    // Reached only with a FOLDER given; several scans without one have returned above.
    if (options.scanInputs.size() > 1)
        return failure(QStringLiteral("with several --from-scan files the report is of them all: no FOLDER"));
    // Comes before the joining below, so that a path within a scan is not made absolute with the
    // working folder of this run.
    if (!options.scanInputs.empty() && !folder.startsWith('/'))
        return failure(QStringLiteral("with --from-scan, FOLDER is a folder of the scan by its full path, got '%1'")
                           .arg(textOf(folder)));
    // An absolute FOLDER does not need the working folder, so it is accepted even when that has no
    // path.
    if (folder.startsWith('/')) {
        options.folder = cleanPath(folder);
    } else if (!workingFolder.path.isEmpty()) {
        // From /home/u, "../x" becomes "/home/x" and "." becomes "/home/u".
        options.folder = cleanPath(workingFolder.path + '/' + folder);
    } else {
        ParsedCommandLine result; // the words are right, the working folder is not
        // Both texts go in with one arg() call: with chained calls a "%1" in the folder's name
        // would be taken for a place to fill.
        result.error = QStringLiteral("cannot make %1 absolute: the working folder has no path (%2)")
                           .arg(textOf(folder), workingFolder.error);
        return result;
    }
    ParsedCommandLine result;
    result.options = options;
    return result;
}

} // namespace

ParsedCommandLine parseCommandLine(const QByteArrayList& arguments, const WorkingFolder& workingFolder)
{
    // getopt_long keeps its place in globals: whoever parses after us finds them as they were.
    const int savedIndex = optind;
    const int savedOpterr = opterr;
    const int savedOptopt = optopt;
    char* const savedOptarg = optarg;
    // A plain call is enough, as parseWords() reports every refusal in its result; each of its
    // returns therefore passes the restoring lines below.
    ParsedCommandLine result = parseWords(arguments, workingFolder);
    optind = savedIndex;
    opterr = savedOpterr;
    optopt = savedOptopt;
    // After an early return optarg can still point into the copied words, which are gone once
    // parseWords() has ended.
    optarg = savedOptarg;
    return result;
}

// Collects into a list of its own and hands it over only when every word went well, so an error
// leaves the patterns in `options` as they were. With --exclude=a, --exclude-from=f and
// --exclude=b the result is a, the patterns of f, then b.
QString readExcludeFiles(CommandLineOptions& options)
{
    std::vector<std::string> patterns;
    for (const CommandLineOptions::ExcludeWord& word : options.excludeWords) {
        // Patterns given as words were checked by the parser and are not checked a second time.
        if (!word.isFile) {
            patterns.push_back(word.value.toStdString());
        } else if (const QString error = ExcludeFile::readPatterns(word.value, patterns); !error.isEmpty()) {
            return error;
        }
    }
    // Replaces the list instead of adding to it, so a second call does not double the patterns.
    options.walk.excludePatterns = std::move(patterns);
    return {};
}
