#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class RecordedReport;

// treeweigh-report --map: the map of a run's rows drawn offscreen into a PNG
// file, as the window's map shows it. It lives in the map's drawing module
// (MapPictureModule), so that only a run that draws a map loads Qt's GUI.
class MapPictureFile {
public:
    // Draws the map of `report` at `size` and writes it to `path` through a
    // temporary file renamed over it, so that an existing file is replaced
    // whole or not at all. Returns why it failed, or an empty text.
    static QString write(const QByteArray& path, QSize size, const RecordedReport& report);
};
