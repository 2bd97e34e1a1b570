#pragma once

#include "MapPictureEntry.h"

#include <optional>

// The map's drawing module, loaded by a run with --map only: it brings Qt's
// GUI (painting, fonts, PNG), which every other run of treeweigh-report
// would otherwise load and link at start-up for nothing. It lies in
// TREEWEIGH_MAP_MODULE, relative to the program's own folder (the same in the
// build tree and where it is installed), and stays loaded once loaded.
class MapPictureModule {
public:
    // The module, or none with `error` saying why it could not be loaded.
    static std::optional<MapPictureModule> load(QString& error);

    // Draws the map of `report` at `size` into `path`; returns why it failed,
    // or an empty text.
    QString write(const QByteArray& path, QSize size, const RecordedReport& report) const;

private:
    explicit MapPictureModule(WriteMapPictureFunction* write) : m_write(write) {}

    WriteMapPictureFunction* m_write;
};
