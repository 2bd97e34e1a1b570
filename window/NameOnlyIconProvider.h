#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// The file dialog's icons and type texts, chosen from an entry's kind (drive,
// folder, file) and its name only. Qt's own provider asks the MIME database,
// which reads the head of a file whose name does not settle its type: on a
// network folder that is a read per file, and a file that blocks when read
// (/proc/kmsg) would hang the dialog.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    // Whether the base provider may be asked: a drive or a folder, whose
    // type it tells without reading anything.
    static bool isDriveOrFolder(const QFileInfo& info);

    QMimeDatabase m_mimeTypes;
};
