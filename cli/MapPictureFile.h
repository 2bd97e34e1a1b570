#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class RecordedReport;

// treeweigh-report --map: the map of a run's rows drawn offscreen into a PNG
// file, as the window's map shows it.
class MapPictureFile {
public:
    // Before the walk: why the picture could not be written at `path`, or an
    // empty text. (The walk may take long; a folder that is missing is told
    // at once.)
    static QString checkWritable(const QByteArray& path);

    // Draws the map of `report` at `size` and writes it to `path` through a
    // temporary file renamed over it, so that an existing file is replaced
    // whole or not at all. Returns why it failed, or an empty text.
    static QString write(const QByteArray& path, QSize size, const RecordedReport& report);
};
