#pragma once

#include "TreeWeighScan.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NcduJsonReader;

// The scan files the window shows in place of the disk ("Open Scan…", or
// files dropped on the window): the report of one scan, or of several under
// a folder of their own, with the window's mode and options. Each run reads
// the files afresh, front to back.
class OpenedScans {
    Q_DECLARE_TR_FUNCTIONS(OpenedScans)

public:
    OpenedScans();
    ~OpenedScans();
    OpenedScans(const OpenedScans&) = delete;
    OpenedScans& operator=(const OpenedScans&) = delete;

    // Reads the head of each file: why they cannot be shown (a file that is
    // no scan, two scans of one host and folder), or "" once they are the
    // scans shown.
    QString open(const QStringList& files);
    // Back to the disk.
    void close();
    bool isOpen() const { return !m_scans.empty(); }
    std::size_t count() const { return m_scans.size(); }

    // The start folder of the report: the scan's root, or "2 scans".
    QString startText() const;
    QByteArray startBytes() const;
    // What the strip says while the report of the scans is shown.
    QString description() const;

    // The walk's folders from the scans, for one run of the engine.
    std::unique_ptr<FolderSource> source(const WalkRules* rules);

private:
    struct Scan {
        std::string file;
        std::string root;
        std::string host;
        std::int64_t timestamp = 0;
    };

    std::vector<Scan> m_scans;
    std::vector<std::unique_ptr<NcduJsonReader>> m_readers; // of the run under way
};
