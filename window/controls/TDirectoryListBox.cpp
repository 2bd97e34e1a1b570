/*
 * Shows one folder as a flat list of lines, where each line carries its full path in bytes and its
 * indent level as item data. Opening goes through openQuietly(), which reads the disk first and
 * rebuilds the lines only on success; setDirectoryPath() adds the error box, and openItem() and
 * refresh() add checks for folders that have gone. Paths stay bytes throughout and become text
 * only for display, since decoding can lose bytes. directoryChanged is emitted after each
 * successful opening, a refresh included.
 */
#include "TDirectoryListBox.h"

#include "ProgramIdentity.h"
#include "TextScale.h"
#include "Utf8Text.h"

#include <QFile>
#include <QFileIconProvider>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// Indents each line by its level.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves, so the right edge stays inside the view. A line at level 3
        // starts three scaled steps of kIndent further right.
        indented.rect.setLeft(option.rect.left()
                              + index.data(kLevelRole).toInt() * TextScale::scaled(TDirectoryListBox::kIndent));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(TextScale::scaled(18));
        // The same indent that paint() uses, so that the hinted width covers the shifted line.
        size.rwidth() += index.data(kLevelRole).toInt() * TextScale::scaled(TDirectoryListBox::kIndent);
        return size;
    }
};

// What a line shows of a name or path: the bytes read as UTF-8, those that
// are not as U+FFFD, every character kept.
QString shownText(const QByteArray& bytes)
{
    return Utf8Text::decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// `path` made absolute, without "." and ".." steps or doubled slashes.
QByteArray cleanedPath(const QByteArray& path)
{
    // Works on the text alone and follows no symlinks: "/a/./b//../c" gives the steps a, b, then
    // a, then a, c, and so "/a/c".
    QByteArray absolute = path;
    if (!absolute.startsWith('/')) {
        // With the error code, a current folder that cannot be found out yields an empty path
        // instead of an exception; `path` is then taken from "/".
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        absolute = QByteArray::fromStdString(current.native()) + '/' + path;
    }
    QList<QByteArray> steps;
    for (const QByteArray& step : absolute.split('/')) {
        if (step.isEmpty() || step == ".")
            continue;
        if (step == "..") {
            // Above the root there is nothing to remove: "/../a" becomes "/a".
            if (!steps.isEmpty())
                steps.removeLast();
            continue;
        }
        steps << step;
    }
    return '/' + steps.join('/');
}

// The real folders in `path` (no symlinks), hidden ones included, sorted by
// name as the list shows them; nothing when the folder cannot be read.
std::optional<QList<QByteArray>> subfolderNames(const QByteArray& path)
{
    // The deleter closes the folder on every way out; it is not called for a null pointer.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
    if (!dir)
        return std::nullopt;
    struct Named {
        QString shown;
        QByteArray name;
    };
    std::vector<Named> folders;
    while (const dirent* entry = ::readdir(dir.get())) {
        // Copied, because the next readdir() may overwrite the entry.
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool folder = entry->d_type == DT_DIR;
        // Some file systems do not report the type here, so it is asked for separately. Links are
        // not followed, which keeps a symlink to a folder out of the list, as DT_DIR does.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            folder = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISDIR(st.st_mode);
        }
        if (folder)
            folders.push_back({shownText(name), name});
    }
    // Names that read alike (they differ only in case, or in bytes that are
    // not UTF-8) still come in one fixed order.
    std::sort(folders.begin(), folders.end(), [](const Named& a, const Named& b) {
        const int byText = a.shown.compare(b.shown, Qt::CaseInsensitive);
        // Falling back to the bytes gives two different names a definite order, so "Src" comes
        // before "src" on each reading.
        return byText != 0 ? byText < 0 : a.name < b.name;
    });
    QList<QByteArray> names;
    names.reserve(qsizetype(folders.size()));
    for (Named& folder : folders)
        names << std::move(folder.name);
    return names;
}

bool isRealFolder(const QByteArray& path)
{
    // lstat() looks at the last step itself, so a symlink does not count as a folder even when it
    // leads to one.
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(TextScale::scaled(16), TextScale::scaled(16)));
    connect(this, &QListWidget::itemDoubleClicked, this, &TDirectoryListBox::openItem);
    // Opens the process's current folder. Nobody can be connected to directoryChanged yet, so a
    // later listener has to read directory() for itself.
    setDirectoryPath(".");
}

bool TDirectoryListBox::setDirectory(const QString& path)
{
    return setDirectoryPath(QFile::encodeName(path));
}

bool TDirectoryListBox::setDirectoryPath(const QByteArray& path)
{
    if (openQuietly(path))
        return true;
    QMessageBox::critical(this, QString::fromLatin1(ProgramIdentity::kApplicationTitle),
                          tr("Cannot read the folder %1.").arg(shownText(cleanedPath(path))));
    return false;
}

bool TDirectoryListBox::openQuietly(const QByteArray& path)
{
    const QByteArray cleaned = cleanedPath(path);
    const std::optional<QList<QByteArray>> subfolders = subfolderNames(cleaned);
    // Decided before clear(), so a failure leaves the lines, the selection and the stored path
    // untouched.
    if (!subfolders)
        return false;

    clear();
    const QFileIconProvider icons;
    const QIcon openFolder = icons.icon(QFileIconProvider::Folder);
    auto addLine = [&](const QByteArray& name, const QByteArray& linePath, int level) {
        auto* line = new QListWidgetItem(openFolder, shownText(name), this);
        line->setData(kPathRole, linePath);
        line->setData(kLevelRole, level);
    };
    // The path from the root down.
    addLine("/", "/", 0);
    QByteArray walked;
    int level = 1;
    // For "/usr/lib" the lines are "/" at level 0, "/usr" at 1 and "/usr/lib" at 2. `level` ends
    // at 3, which is where the subfolders go.
    for (const QByteArray& step : cleaned.split('/')) {
        if (step.isEmpty())
            continue;
        walked += '/' + step;
        addLine(step, walked, level++);
    }
    // Taken before the subfolders are added, while the last line is still the opened folder; for
    // "/" that is the root line.
    QListWidgetItem* current = item(count() - 1);
    // The root already ends in a slash: "/" and "usr" must give "/usr", not "//usr".
    const QByteArray prefix = cleaned == "/" ? cleaned : cleaned + '/';
    for (const QByteArray& name : *subfolders)
        addLine(name, prefix + name, level);
    setCurrentItem(current);
    // Both forms of the path are stored before the signal, because TDriveComboBox reads
    // directoryPath() while handling it.
    m_directoryPath = cleaned;
    m_directory = shownText(cleaned);
    emit directoryChanged(m_directory);
    return true;
}

void TDirectoryListBox::openItem(QListWidgetItem* item)
{
    if (!item)
        return;
    // A copy of the path is needed: reading the list again deletes `item`.
    const QByteArray path = item->data(kPathRole).toByteArray();
    // A line whose folder is gone: the list is read again, and the line goes.
    if (!isRealFolder(path)) {
        refresh();
        return;
    }
    setDirectoryPath(path);
}

void TDirectoryListBox::refresh()
{
    const QListWidgetItem* selected = currentItem();
    // Remembered by path, since the items themselves do not outlive the rebuilding.
    const QByteArray selectedPath = selected ? selected->data(kPathRole).toByteArray() : QByteArray();
    QByteArray path = m_directoryPath;
    // Cuts one step at a time: "/a/b" becomes "/a", and "/a", whose last slash is at 0, becomes
    // "/" through the minimum length of 1. The loop ends there at the latest.
    if (!isRealFolder(path)) {
        // The nearest parent that still exists.
        while (path != "/" && !isRealFolder(path))
            path = path.left(std::max<qsizetype>(1, path.lastIndexOf('/')));
    }
    // The folder is there but did not open: a second try through setDirectoryPath() tells the user
    // if it fails too.
    if (!openQuietly(path)) {
        setDirectoryPath(path);
        return;
    }
    // If the selected folder is gone, no line matches and the opened folder's line stays selected,
    // as openQuietly() left it.
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kPathRole).toByteArray() == selectedPath)
            setCurrentItem(item(i));
}

void TDirectoryListBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Refresh"), this, &TDirectoryListBox::refresh);
    menu.exec(event->globalPos());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys are used up here; with no current line, openItem() does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}
