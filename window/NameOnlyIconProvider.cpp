#include "NameOnlyIconProvider.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeType>

bool NameOnlyIconProvider::isDriveOrFolder(const QFileInfo& info)
{
    return info.isRoot() || info.isDir();
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (isDriveOrFolder(info))
        return QFileIconProvider::icon(info);
    // The theme's icon of the type the extension names, as the desktop's
    // own file dialogs show it; anything else is a plain file.
    const QMimeType type = m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (!type.isDefault()) {
        for (const QString& name : {type.iconName(), type.genericIconName()}) {
            const QIcon themed = name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
            if (!themed.isNull())
                return themed;
        }
    }
    return QFileIconProvider::icon(QAbstractFileIconProvider::File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (isDriveOrFolder(info))
        return QFileIconProvider::type(info);
    const QMimeType type = m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return type.comment().isEmpty() ? type.name() : type.comment();
}
