#pragma once

#include <QByteArray>
#include <QListWidget>

// A folder list: the current folder's path from "/" down, one indented line
// per level, then its subfolders (sorted by name, hidden ones included), each
// with a folder icon. A click selects a line; a double click or Enter opens
// it, reading its subfolders afresh (so opening the current folder again, or
// its parent, shows folders made or removed since); the context menu's
// "Refresh" reads the current folder again. Folders are opened by their
// bytes, so a name that is not UTF-8 is listed (shown with U+FFFD) and opened
// as it is on disk.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The opened folder's full path as text, without a closing slash except
    // for "/"; bytes that are not UTF-8 read U+FFFD.
    QString directory() const { return m_directory; }
    // The same path as the file system names it, byte for byte.
    QByteArray directoryPath() const { return m_directoryPath; }

    // Opens `path`. A folder that cannot be read shows an error and leaves the
    // current folder as it is; returns whether it was opened.
    bool setDirectory(const QString& path);
    bool setDirectoryPath(const QByteArray& path);

    // Reads the current folder's subfolders again, keeping the selected line
    // where it still exists. A current folder that is gone gives way to its
    // nearest parent that still exists.
    void refresh();

    static constexpr int kIndent = 8;

signals:
    void directoryChanged(const QString& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void openItem(QListWidgetItem* item);
    // Opens `path` without telling of a failure; returns whether it opened.
    bool openQuietly(const QByteArray& path);

    QString m_directory;
    QByteArray m_directoryPath;
};
