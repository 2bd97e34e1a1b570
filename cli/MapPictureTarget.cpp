/*
 * Tests the target by its folder's permissions, without creating or changing a file.
 */
#include "MapPictureTarget.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

QString MapPictureTarget::checkWritable(const QByteArray& path)
{
    const QString name = QFile::decodeName(path);
    struct stat target {};
    // A failed stat is no refusal here, since the picture need not exist yet.
    if (::stat(path.constData(), &target) == 0 && S_ISDIR(target.st_mode))
        return QStringLiteral("cannot write the map to %1: it is a folder").arg(name);
    // "map.png" gives ".", "/map.png" gives "/", and "out/map.png" gives "out".
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    // The picture is written beside its target, then renamed over it.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("cannot write the map to %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}
