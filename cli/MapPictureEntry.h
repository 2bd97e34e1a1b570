#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class RecordedReport;

// The one function the map's drawing module exports: draws the map of
// `report` at `size` into the PNG file `path` (MapPictureFile::write), and
// sets `error` to why it failed, or leaves it empty. Looked up by name.
using WriteMapPictureFunction = void(const QByteArray& path, QSize size, const RecordedReport& report, QString& error);
inline constexpr char kWriteMapPictureSymbol[] = "treeweigh_write_map_picture";
