#include "TDirectoryListBox.h"

#include "ProgramIdentity.h"

#include <QDir>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>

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
        indented.rect.setLeft(option.rect.left() + index.data(kLevelRole).toInt() * TDirectoryListBox::kIndent);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(18);
        size.rwidth() += index.data(kLevelRole).toInt() * TDirectoryListBox::kIndent;
        return size;
    }
};

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setIconSize(QSize(16, 16));
    connect(this, &QListWidget::itemDoubleClicked, this, &TDirectoryListBox::openItem);
    setDirectory(QDir::currentPath());
}

bool TDirectoryListBox::setDirectory(const QString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    QDir dir(cleaned);
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                          QDir::Name | QDir::IgnoreCase);
    if (!dir.exists() || !dir.isReadable()) {
        QMessageBox::critical(this, QString::fromLatin1(ProgramIdentity::kApplicationTitle),
                              QStringLiteral("Cannot read the folder %1.").arg(QDir::toNativeSeparators(cleaned)));
        return false;
    }

    clear();
    const QFileIconProvider icons;
    const QIcon openFolder = icons.icon(QFileIconProvider::Folder);
    // The path from the root down.
    QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked = QStringLiteral("/");
    auto* root = new QListWidgetItem(openFolder, QStringLiteral("/"), this);
    root->setData(kPathRole, walked);
    root->setData(kLevelRole, 0);
    int level = 1;
    for (const QString& part : parts) {
        walked = walked == QLatin1String("/") ? walked + part : walked + QLatin1Char('/') + part;
        auto* item = new QListWidgetItem(openFolder, part, this);
        item->setData(kPathRole, walked);
        item->setData(kLevelRole, level++);
    }
    QListWidgetItem* current = item(count() - 1);
    for (const QFileInfo& info : subfolders) {
        auto* item = new QListWidgetItem(openFolder, info.fileName(), this);
        item->setData(kPathRole, info.absoluteFilePath());
        item->setData(kLevelRole, level);
    }
    setCurrentItem(current);
    m_directory = cleaned;
    emit directoryChanged(m_directory);
    return true;
}

void TDirectoryListBox::openItem(QListWidgetItem* item)
{
    if (item)
        setDirectory(item->data(kPathRole).toString());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}
