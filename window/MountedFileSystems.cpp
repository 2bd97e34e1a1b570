#include "MountedFileSystems.h"

#include "PseudoFileSystems.h"
#include "UniqueFd.h"

#include <QFile>
#include <QSet>
#include <QStorageInfo>

#include <fcntl.h>

#include <algorithm>

namespace MountedFileSystems {

QList<MountedFileSystem> list()
{
    QList<MountedFileSystem> mounts;
    QSet<QByteArray> devices;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        // The same test the walk makes, so that both agree on what is real.
        const UniqueFd fd(::open(QFile::encodeName(volume.rootPath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
        if (!fd.valid() || PseudoFileSystems::contains(fd.get()))
            continue;
        const QByteArray device = volume.device();
        if (device.startsWith('/') && devices.contains(device))
            continue; // a bind mount of a device already listed
        devices.insert(device);
        MountedFileSystem mount;
        mount.mountPoint = volume.rootPath();
        mount.label = volume.name().isEmpty() ? QString::fromLocal8Bit(device) : volume.name();
        mount.type = QString::fromLatin1(volume.fileSystemType());
        mounts << mount;
    }
    std::sort(mounts.begin(), mounts.end(), [](const MountedFileSystem& a, const MountedFileSystem& b) {
        return a.mountPoint < b.mountPoint;
    });
    return mounts;
}

qsizetype indexHolding(const QList<MountedFileSystem>& mounts, const QString& path)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < mounts.size(); ++i) {
        const QString& point = mounts[i].mountPoint;
        const bool holds = path == point || point == QLatin1String("/")
            || path.startsWith(point + QLatin1Char('/'));
        if (holds && (best < 0 || point.size() > mounts[best].mountPoint.size()))
            best = i;
    }
    return best;
}

} // namespace MountedFileSystems
