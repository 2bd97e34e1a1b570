#include "CommandLineOptions.h"

#include <QDir>
#include <QStringDecoder>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

QString commandLineUsage()
{
    return QStringLiteral(
        "Usage: treeweigh-report [--mode all|files-over|folders-over] [--size TEXT]\n"
        "                        [--no-cascade] [--top-level-only|--all-levels] [--debug] FOLDER\n"
        "\n"
        "Walks FOLDER and writes the HTML size report to standard output.\n"
        "  --mode MODE       all (default), files-over or folders-over\n"
        "  --size TEXT       threshold of the Over modes in MB, as typed in the size entry (default 100)\n"
        "  --no-cascade      do not walk into subfolders\n"
        "  --top-level-only  one row per subfolder of FOLDER with its subtree's totals (default)\n"
        "  --all-levels      one row per folder\n"
        "  --debug           add the debug rows\n"
        "  --no-look-ahead   read folders on one thread only (a baseline for benchmarks)\n");
}

namespace {

// A value read as text is read as it stands: bytes that are not UTF-8 become
// U+FFFD, and a leading byte-order mark stays a character of the text.
QString textOf(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

std::optional<CommandLineOptions::Mode> modeFromText(const QByteArray& text)
{
    if (text == "all")
        return CommandLineOptions::Mode::All;
    if (text == "files-over")
        return CommandLineOptions::Mode::FilesOver;
    if (text == "folders-over")
        return CommandLineOptions::Mode::FoldersOver;
    return std::nullopt;
}

ParsedCommandLine failure(const QString& message)
{
    ParsedCommandLine result;
    result.error = message;
    return result;
}

// Lexically, as the folder list would give it: symlinks are not resolved.
// One character per byte, so that every byte comes back as it was.
QByteArray cleanPath(const QByteArray& path)
{
    return QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
}

} // namespace

WorkingFolder WorkingFolder::current()
{
    // No longer than PATH_MAX: the start folder is opened by its absolute path.
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return {QByteArray(buffer), {}};
    const int error = errno == ERANGE ? ENAMETOOLONG : errno;
    return {{}, QString::fromLocal8Bit(std::strerror(error))};
}

ParsedCommandLine parseCommandLine(const QByteArrayList& arguments, const WorkingFolder& workingFolder)
{
    CommandLineOptions options;
    QByteArrayList folders;
    bool optionsEnded = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QByteArray argument = arguments[i];
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            folders << argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        // "--name=value" or "--name value" for the options that take a value.
        QByteArray value;
        bool hasInlineValue = false;
        if (const qsizetype eq = argument.indexOf('='); eq > 0) {
            value = argument.mid(eq + 1);
            argument = argument.left(eq);
            hasInlineValue = true;
        }
        const bool takesValue = argument == "--mode" || argument == "--size";
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= arguments.size())
                return failure(QStringLiteral("option %1 needs a value").arg(textOf(argument)));
            value = arguments[++i];
        } else if (!takesValue && hasInlineValue) {
            return failure(QStringLiteral("option %1 takes no value").arg(textOf(argument)));
        }

        if (argument == "--mode") {
            const auto mode = modeFromText(value);
            if (!mode)
                return failure(
                    QStringLiteral("unknown mode '%1' (all, files-over or folders-over)").arg(textOf(value)));
            options.mode = *mode;
        } else if (argument == "--size") {
            options.sizeText = textOf(value);
        } else if (argument == "--no-cascade") {
            options.cascade = false;
        } else if (argument == "--top-level-only") {
            options.topLevelOnly = true;
        } else if (argument == "--all-levels") {
            options.topLevelOnly = false;
        } else if (argument == "--debug") {
            options.debug = true;
        } else if (argument == "--no-look-ahead") {
            options.lookAhead = false;
        } else if (argument == "--help" || argument == "-h") {
            ParsedCommandLine result;
            result.helpRequested = true;
            return result;
        } else {
            return failure(QStringLiteral("unknown option %1").arg(textOf(argument)));
        }
    }

    if (folders.isEmpty())
        return failure(QStringLiteral("no FOLDER given"));
    if (folders.size() > 1)
        return failure(QStringLiteral("one FOLDER only, got %1").arg(folders.size()));

    const QByteArray& folder = folders.front();
    if (folder.isEmpty())
        return failure(QStringLiteral("FOLDER is empty"));
    if (folder.startsWith('/')) {
        options.folder = cleanPath(folder);
    } else if (!workingFolder.path.isEmpty()) {
        options.folder = cleanPath(workingFolder.path + '/' + folder);
    } else {
        return failure(QStringLiteral("cannot make %1 absolute: the working folder has no path (%2)")
                           .arg(textOf(folder), workingFolder.error));
    }
    ParsedCommandLine result;
    result.options = options;
    return result;
}
