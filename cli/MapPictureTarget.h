#pragma once

#include <QByteArray>
#include <QString>

// Where treeweigh-report --map writes its picture, checked before the walk:
// the walk may take long, and a folder that is missing is told at once.
class MapPictureTarget {
public:
    // Why the picture could not be written at `path`, or an empty text.
    static QString checkWritable(const QByteArray& path);
};
