#pragma once

#include <QByteArrayList>
#include <QString>

#include <optional>

// The settings of one treeweigh-report run; the defaults are the window's
// controls as the program starts.
struct CommandLineOptions {
    enum class Mode { All, FilesOver, FoldersOver };

    Mode mode = Mode::All;
    QString sizeText = QStringLiteral("100");
    bool cascade = true;
    bool topLevelOnly = true;
    bool debug = false;
    bool lookAhead = true; // off: one thread lists and stats, as a baseline for benchmarks
    QString folder; // absolute, cleaned lexically, no closing slash except "/"
};

struct ParsedCommandLine {
    std::optional<CommandLineOptions> options; // empty: see `error`, or help or the version was asked for
    QString error;
    bool helpRequested = false;
    bool versionRequested = false;
};

// `arguments` without the program name, as the bytes the program was given.
// `currentDirectory` makes FOLDER absolute.
ParsedCommandLine parseCommandLine(const QByteArrayList& arguments, const QString& currentDirectory);

// The --help text, made from the same table the parser reads its options from.
QString commandLineUsage();
// The --version text: the tool, the build it comes with, and its version.
QString commandLineVersion();
