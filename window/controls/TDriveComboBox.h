#pragma once

#include "MountedFileSystems.h"

#include <QComboBox>
#include <QHash>

class TDirectoryListBox;

// A drop-down list of the mounted file systems, each by mount point and label
// with a type icon. It starts on the file system of the working directory;
// choosing one makes the linked folder list show that file system's current
// folder: the one last opened on it in this run of the program, else its
// mount point.
class TDriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    void setDirList(TDirectoryListBox* dirList);
    TDirectoryListBox* dirList() const { return m_dirList; }

    QString currentMountPoint() const;

private:
    void driveChosen(int index);
    void folderOpened(const QString& folder);

    QList<MountedFileSystem> m_mounts;
    QHash<QString, QByteArray> m_currentFolders; // mount point -> folder last opened on it, as bytes
    TDirectoryListBox* m_dirList = nullptr;
    int m_shownIndex = -1;
};
