/*
 * Lists the mounted file systems and keeps the choice in step with a TDirectoryListBox in both
 * directions. A user's choice goes through driveChosen() to the folder list, whose
 * directoryChanged signal comes back to folderOpened(), and there the shown index and the folder
 * remembered for that mount are updated. The mounts are read once, in the constructor, so an index
 * in the box is also an index in m_mounts.
 */
#include "TDriveComboBox.h"

#include "MountTable.h"
#include "TDirectoryListBox.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QSignalBlocker>
#include <QStyle>

namespace {

QIcon typeIcon(const QStyle* style, const QString& type)
{
    switch (MountTable::kindOf(type.toStdString())) {
    case MountTable::Kind::Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case MountTable::Kind::Optical: return style->standardIcon(QStyle::SP_DriveCDIcon);
    case MountTable::Kind::Removable: return style->standardIcon(QStyle::SP_DriveFDIcon);
    case MountTable::Kind::Local:
    case MountTable::Kind::Pseudo: break;
    }
    return style->standardIcon(QStyle::SP_DriveHDIcon);
}

} // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    m_mounts = MountedFileSystems::list();
    for (const MountedFileSystem& mount : m_mounts)
        addItem(typeIcon(style(), mount.type), mount.mountPoint + QStringLiteral("  [") + mount.label + QLatin1Char(']'));
    // Negative when no mount holds the folder; the box then shows no choice and
    // currentMountPoint() is empty.
    m_shownIndex = static_cast<int>(MountedFileSystems::indexHolding(m_mounts, QDir::currentPath()));
    setCurrentIndex(m_shownIndex);
    // activated comes from the user's choices, not from setCurrentIndex(), so following the folder
    // list does not open a folder in turn.
    connect(this, &QComboBox::activated, this, &TDriveComboBox::driveChosen);
}

void TDriveComboBox::setDirList(TDirectoryListBox* dirList)
{
    m_dirList = dirList;
    if (m_dirList) {
        connect(m_dirList, &TDirectoryListBox::directoryChanged, this, &TDriveComboBox::folderOpened);
        // The list opened its first folder before this connection existed, so that folder is taken
        // over by hand.
        folderOpened(m_dirList->directory());
    }
}

QString TDriveComboBox::currentMountPoint() const
{
    return m_shownIndex >= 0 ? m_mounts[m_shownIndex].mountPoint : QString();
}

void TDriveComboBox::folderOpened(const QString& folder)
{
    const qsizetype index = MountedFileSystems::indexHolding(m_mounts, folder);
    if (index < 0)
        return;
    // Kept as bytes, so that a name that is not UTF-8 can be opened again exactly.
    m_currentFolders[m_mounts[index].mountPoint] = m_dirList->directoryPath();
    m_shownIndex = static_cast<int>(index);
    // Listeners to the box's own signals are not told of a change that only follows the folder
    // list.
    const QSignalBlocker blocker(this);
    setCurrentIndex(m_shownIndex);
}

void TDriveComboBox::driveChosen(int index)
{
    if (index < 0 || index >= m_mounts.size() || !m_dirList)
        return;
    const QString mountPoint = m_mounts[index].mountPoint;
    // Returns to the folder last opened on that file system, or to its mount point if none was
    // opened yet.
    const QByteArray folder = m_currentFolders.value(mountPoint, QFile::encodeName(mountPoint));
    // On success there is nothing left to do: folderOpened() has already run through the list's
    // signal.
    if (!m_dirList->setDirectoryPath(folder)) {
        // Unreadable: the start folder stays as it was, and so does the list.
        const QSignalBlocker blocker(this);
        setCurrentIndex(m_shownIndex);
    }
}
