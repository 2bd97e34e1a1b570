#pragma once

#include <QListWidget>

// A folder list: the current folder's path from "/" down, one indented line
// per level, then its subfolders (sorted by name, hidden ones included), each
// with a folder icon. A click selects a line; a double click or Enter opens
// it. `directory()` is the opened folder's full path, without a closing
// slash except for "/".
class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QString directory() const { return m_directory; }
    // Opens `path`. A folder that cannot be read shows an error and leaves the
    // current folder as it is; returns whether it was opened.
    bool setDirectory(const QString& path);

    static constexpr int kIndent = 8;

signals:
    void directoryChanged(const QString& directory);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openItem(QListWidgetItem* item);

    QString m_directory;
};
