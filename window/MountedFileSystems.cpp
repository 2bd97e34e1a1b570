/*
 * Lists the mounted file systems that can be offered as drives and finds which of them holds a
 * path. list() filters the mount table, labels what is left and sorts it by mount point.
 * indexHolding() compares lengths, so it does not depend on that order.
 */
#include "MountedFileSystems.h"

#include "MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>

namespace {

// Folders that hold the system's own mounts (devices, kernel tables, run-time
// state): never a drive to choose.
bool isUnderSystemFolder(const QString& mountPoint)
{
    static const QStringList systemFolders = {QStringLiteral("/dev"), QStringLiteral("/proc"), QStringLiteral("/sys"),
                                              QStringLiteral("/var/run"), QStringLiteral("/var/lock")};
    return std::any_of(systemFolders.begin(), systemFolders.end(), [&mountPoint](const QString& folder) {
        // The added slash keeps the match to whole folder names: "/dev/shm" is under "/dev",
        // "/devices" is not.
        return mountPoint == folder || mountPoint.startsWith(folder + QLatin1Char('/'));
    });
}

// The volume's name where the system publishes one (/dev/disk/by-label).
QString volumeLabel(const std::string& source)
{
    const QString device = QFile::decodeName(QByteArray::fromStdString(source));
    // Sources such as "tmpfs" or "server:/share" are no device path and get no label.
    if (!device.startsWith(QLatin1Char('/')))
        return {};
    const QString canonicalDevice = QFileInfo(device).canonicalFilePath();
    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    // System is needed because the links lead to device files, which Files alone leaves out.
    for (const QFileInfo& link : labels.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        // A missing device and a dangling link both resolve to an empty path and would otherwise
        // match. Spaces in the link names are escaped: "My\x20Disk" gives "My Disk".
        if (!canonicalDevice.isEmpty() && link.canonicalFilePath() == canonicalDevice)
            return QDir::fromNativeSeparators(link.fileName()).replace(QStringLiteral("\\x20"), QStringLiteral(" "));
    }
    return {};
}

} // namespace

namespace MountedFileSystems {

QList<MountedFileSystem> list()
{
    QList<MountedFileSystem> mounts;
    QSet<QByteArray> devices;
    const MountTable table = MountTable::read();
    for (const MountTable::Mount& entry : table.mounts()) {
        const QString mountPoint = QFile::decodeName(QByteArray::fromStdString(entry.mountPoint));
        if (entry.kind == MountTable::Kind::Pseudo || entry.type == "rootfs" || isUnderSystemFolder(mountPoint))
            continue;
        // Only what can be asked for its space: a mount that has gone away or
        // cannot be reached is no drive.
        struct statvfs space {};
        if (::statvfs(entry.mountPoint.c_str(), &space) != 0)
            continue;
        const QByteArray device = QByteArray::fromStdString(entry.source);
        if (device.startsWith('/') && devices.contains(device))
            continue; // a bind mount of a device already listed
        // Recorded only after the space query worked, so an unreachable mount does not hide a
        // later one of the same device.
        devices.insert(device);
        MountedFileSystem mount;
        mount.mountPoint = mountPoint;
        const QString label = volumeLabel(entry.source);
        mount.label = label.isEmpty() ? QString::fromLocal8Bit(device) : label;
        mount.type = QString::fromStdString(entry.type);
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
        // The root is a case of its own, since adding a slash to it would give "//".
        const bool holds = path == point || point == QLatin1String("/")
            || path.startsWith(point + QLatin1Char('/'));
        // For "/home/ann/x" with "/" and "/home" mounted, "/home" wins with 5 characters against
        // 1; -1 remains when nothing holds the path.
        if (holds && (best < 0 || point.size() > mounts[best].mountPoint.size()))
            best = i;
    }
    return best;
}

} // namespace MountedFileSystems
