#pragma once

#include <QString>
#include <QStringList>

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
    std::optional<CommandLineOptions> options; // empty: see `error`, or help was asked for
    QString error;
    bool helpRequested = false;
};

// `arguments` without the program name. `currentDirectory` makes FOLDER absolute.
ParsedCommandLine parseCommandLine(const QStringList& arguments, const QString& currentDirectory);

QString commandLineUsage();
