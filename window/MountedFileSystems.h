#pragma once

#include <QList>
#include <QString>

// The mounted file systems that hold files: no kernel pseudo file systems and
// no second mount of a device already listed (bind mounts).
struct MountedFileSystem {
    QString mountPoint;
    QString label;  // the volume's name, else the device
    QString type;   // "ext4", "nfs", ...
};

namespace MountedFileSystems {

QList<MountedFileSystem> list();

// The entry of `mounts` that holds `path`: the one with the longest mount
// point that is a prefix of it.
qsizetype indexHolding(const QList<MountedFileSystem>& mounts, const QString& path);

} // namespace MountedFileSystems
