#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include "WalkOptions.h"

#include <optional>

// The settings of one treeweigh-report run; the defaults are the window's
// controls as the program starts.
struct CommandLineOptions {
    enum class Mode { All, FilesOver, FoldersOver };
    enum class Format { Html, Csv, Json };

    Mode mode = Mode::All;
    Format format = Format::Html;
    QString sizeText = QStringLiteral("100");
    bool cascade = true;
    bool topLevelOnly = true;
    bool debug = false;
    bool lookAhead = true; // off: one thread lists and stats, as a baseline for benchmarks
    WalkOptions walk;      // one file system, excludes, size on disk
    QByteArray folder; // the bytes given, made absolute and cleaned lexically, no closing slash except "/"
};

// The working folder, which makes a relative FOLDER absolute: its path, or
// why it has none that can be used (it was removed, or its path is too long).
struct WorkingFolder {
    QByteArray path;
    QString error; // when `path` is empty

    static WorkingFolder current();
};

struct ParsedCommandLine {
    std::optional<CommandLineOptions> options; // empty: see `error`, or help or the version was asked for
    QString error;
    bool errorInTheWords = false; // the options or FOLDER as written, where --help can help
    bool helpRequested = false;
    bool versionRequested = false;
};

// `arguments` without the program name, as the bytes the program was given.
ParsedCommandLine parseCommandLine(const QByteArrayList& arguments, const WorkingFolder& workingFolder);

// The --help text, made from the same table the parser reads its options from.
QString commandLineUsage();
// The --version text: the tool, the build it comes with, and its version.
QString commandLineVersion();
