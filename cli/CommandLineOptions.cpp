#include "CommandLineOptions.h"

#include <QDir>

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

std::optional<CommandLineOptions::Mode> modeFromText(const QString& text)
{
    if (text == QLatin1String("all"))
        return CommandLineOptions::Mode::All;
    if (text == QLatin1String("files-over"))
        return CommandLineOptions::Mode::FilesOver;
    if (text == QLatin1String("folders-over"))
        return CommandLineOptions::Mode::FoldersOver;
    return std::nullopt;
}

ParsedCommandLine failure(const QString& message)
{
    ParsedCommandLine result;
    result.error = message;
    return result;
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments, const QString& currentDirectory)
{
    CommandLineOptions options;
    QStringList folders;
    bool optionsEnded = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1String("-")) || argument == QLatin1String("-")) {
            folders << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }

        // "--name=value" or "--name value" for the options that take a value.
        QString value;
        bool hasInlineValue = false;
        if (const qsizetype eq = argument.indexOf(QLatin1Char('=')); eq > 0) {
            value = argument.mid(eq + 1);
            argument = argument.left(eq);
            hasInlineValue = true;
        }
        const bool takesValue = argument == QLatin1String("--mode") || argument == QLatin1String("--size");
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= arguments.size())
                return failure(QStringLiteral("option %1 needs a value").arg(argument));
            value = arguments[++i];
        } else if (!takesValue && hasInlineValue) {
            return failure(QStringLiteral("option %1 takes no value").arg(argument));
        }

        if (argument == QLatin1String("--mode")) {
            const auto mode = modeFromText(value);
            if (!mode)
                return failure(QStringLiteral("unknown mode '%1' (all, files-over or folders-over)").arg(value));
            options.mode = *mode;
        } else if (argument == QLatin1String("--size")) {
            options.sizeText = value;
        } else if (argument == QLatin1String("--no-cascade")) {
            options.cascade = false;
        } else if (argument == QLatin1String("--top-level-only")) {
            options.topLevelOnly = true;
        } else if (argument == QLatin1String("--all-levels")) {
            options.topLevelOnly = false;
        } else if (argument == QLatin1String("--debug")) {
            options.debug = true;
        } else if (argument == QLatin1String("--no-look-ahead")) {
            options.lookAhead = false;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            ParsedCommandLine result;
            result.helpRequested = true;
            return result;
        } else {
            return failure(QStringLiteral("unknown option %1").arg(argument));
        }
    }

    if (folders.isEmpty())
        return failure(QStringLiteral("no FOLDER given"));
    if (folders.size() > 1)
        return failure(QStringLiteral("one FOLDER only, got %1").arg(folders.size()));

    // Lexically, as the folder list would give it: symlinks are not resolved.
    const QString& folder = folders.front();
    if (folder.isEmpty())
        return failure(QStringLiteral("FOLDER is empty"));
    options.folder = QDir::cleanPath(QDir::isAbsolutePath(folder)
                                         ? folder
                                         : currentDirectory + QLatin1Char('/') + folder);
    ParsedCommandLine result;
    result.options = options;
    return result;
}
