#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QSize>
#include <QString>

#include "WalkOptions.h"

#include <optional>
#include <vector>

// The settings of one treeweigh-report run; the defaults are the window's
// controls as the program starts.
struct CommandLineOptions {
    enum class Mode { All, FilesOver, FoldersOver, GrownOver };
    enum class Format { Html, Csv, Json, Ndjson };

    Mode mode = Mode::All;
    Format format = Format::Html;
    // --data-version: the keys of CSV and JSON (0: not given, which is 1;
    // ndjson always has those of 2).
    int dataVersion = 0;
    bool recordsWithRunFacts() const { return format == Format::Ndjson || dataVersion == 2; }
    QString sizeText = QStringLiteral("100");
    bool cascade = true;
    bool topLevelOnly = true;
    bool debug = false;
    bool lookAhead = true; // off: one thread lists and stats, as a baseline for benchmarks
    WalkOptions walk;      // one file system, size on disk; the excludes once readExcludeFiles() has read them
    // --exclude and --exclude-from as given, in their order: a pattern
    // (checked as the words are parsed), or the name of a file of patterns.
    struct ExcludeWord {
        bool isFile = false;
        QByteArray value;
        bool operator==(const ExcludeWord&) const = default;
    };
    std::vector<ExcludeWord> excludeWords;
    QByteArray folder; // the bytes given, made absolute and cleaned lexically, no closing slash except "/"
    // --map: the PNG file the map of the run is drawn into (empty: none), and its size.
    static constexpr int kMapSideLimit = 10000;
    QByteArray mapFile;
    QSize mapSize{1600, 1000};
    // --save-scan: the file the run's listing is saved to (empty: none; "-": standard output).
    QByteArray scanFile;
    // --from-scan: the scan files the entries come from instead of the disk
    // (none: the disk). `folder` may then be empty: the scan's root, or with
    // several scans the folder that holds them.
    std::vector<QByteArray> scanInputs;
    // --compare: the saved scan the run is compared with (empty: none).
    QByteArray compareScan;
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
// Reads the words only, no file; getopt's globals are left as they were.
ParsedCommandLine parseCommandLine(const QByteArrayList& arguments, const WorkingFolder& workingFolder);

// The second step: fills `options.walk.excludePatterns` from the exclude
// words, each file's patterns in its place. Returns why it cannot (a file
// that cannot be read, is too large, has too long a line or a bad pattern),
// or an empty text.
QString readExcludeFiles(CommandLineOptions& options);

// The --help text, made from the same table the parser reads its options from.
QString commandLineUsage();
// The --version text: the tool, the build it comes with, and its version.
QString commandLineVersion();
