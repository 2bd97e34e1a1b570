/*
 * Keeps the walk options behind a box's context menu and shows their state in the box's title and
 * tooltip. A menu item leads to a setter; a setter that finds a real change stores it in m_options
 * and calls changed(), which updates the title first and then saves. The menu is built afresh at
 * each opening, so its check marks come from m_options and need no updating.
 */
#include "OptionsMenu.h"

#include "ExcludeDialog.h"
#include "ProgramIdentity.h"
#include "SettingsStore.h"
#include "StoredLook.h"
#include "WalkOptionsSettings.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <memory>

// The plain title is taken before showState() can add its mark; the loaded options are shown
// without being saved again.
OptionsMenu::OptionsMenu(QWidget* box, QLabel* title)
    : QObject(box), m_box(box), m_title(title), m_plainTitle(title->text()), m_options(WalkOptionsSettings::load())
{
    m_box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_box, &QWidget::customContextMenuRequested, this, &OptionsMenu::showMenu);
    showState();
}

QMenu* OptionsMenu::makeMenu()
{
    auto* menu = new QMenu(m_box);
    menu->setObjectName(QStringLiteral("OptionsMenu"));
    // Connected to triggered(), which setChecked() does not emit, so setting the marks below calls
    // no setter.
    QAction* oneFileSystem = menu->addAction(tr("Stay on One File System"), this, &OptionsMenu::setOneFileSystem);
    oneFileSystem->setCheckable(true);
    oneFileSystem->setChecked(m_options.oneFileSystem);
    QAction* sizeOnDisk = menu->addAction(tr("Size on Disk"), this, &OptionsMenu::setSizeOnDisk);
    sizeOnDisk->setCheckable(true);
    sizeOnDisk->setChecked(m_options.diskUsage);
    // The mark that a click toggles is lost with the menu; the next menu sets it again from the
    // pattern list.
    QAction* exclude = menu->addAction(tr("Exclude…"), this, &OptionsMenu::editExcludes);
    exclude->setCheckable(true);
    exclude->setChecked(!m_options.excludePatterns.empty());
    return menu;
}

void OptionsMenu::showMenu(const QPoint& pos)
{
    showMenuAt(m_box->mapToGlobal(pos), false);
}

void OptionsMenu::showMenuFromKeyboard()
{
    // The title's lower left corner, so that the menu hangs below it.
    showMenuAt(m_title->mapToGlobal(QPoint(0, m_title->height())), true);
}

void OptionsMenu::showMenuAt(const QPoint& globalPos, bool firstItemChosen)
{
    // The menu is a child of the box, which would keep it until the box goes; owned here, it ends
    // after exec().
    const std::unique_ptr<QMenu> menu(makeMenu());
    // Chosen once the menu is up: the keys act on it from there, and a
    // screen reader reads the item.
    if (firstItemChosen)
        QTimer::singleShot(0, menu.get(), [menu = menu.get()] { menu->setActiveAction(menu->actions().value(0)); });
    menu->exec(globalPos);
}

void OptionsMenu::setOneFileSystem(bool on)
{
    // An option that already has this value writes no file.
    if (m_options.oneFileSystem == on)
        return;
    m_options.oneFileSystem = on;
    changed();
}

void OptionsMenu::setSizeOnDisk(bool on)
{
    if (m_options.diskUsage == on)
        return;
    m_options.diskUsage = on;
    changed();
}

void OptionsMenu::editExcludes()
{
    QStringList patterns;
    for (const std::string& pattern : m_options.excludePatterns)
        patterns << QString::fromStdString(pattern);
    ExcludeDialog dialog(patterns, m_box->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<std::string> chosen;
    for (const QString& pattern : dialog.patterns())
        chosen.push_back(pattern.toUtf8().toStdString());
    // setExcludes() compares the lists first, so confirming the same patterns saves nothing.
    setExcludes(std::move(chosen));
}

void OptionsMenu::setExcludes(std::vector<std::string> patterns)
{
    if (m_options.excludePatterns == patterns)
        return;
    m_options.excludePatterns = std::move(patterns);
    changed();
}

void OptionsMenu::changed()
{
    showState();
    // The choice holds for this session even when it cannot be kept.
    try {
        WalkOptionsSettings::save(m_options);
    } catch (const SettingsStoreError& error) {
        QMessageBox::critical(m_box->window(), QString::fromLatin1(ProgramIdentity::kApplicationTitle),
                              tr("The options could not be kept for the next start:\n%1")
                                  .arg(QString::fromUtf8(error.what())));
    }
}

void OptionsMenu::showState()
{
    QStringList on;
    if (m_options.oneFileSystem)
        on << tr("Stay on One File System");
    if (m_options.diskUsage)
        on << tr("Size on Disk");
    // An empty list gives 0, which skips the entry.
    if (const std::size_t n = m_options.excludePatterns.size())
        on << (n == 1 ? tr("Exclude (1 pattern)") : tr("Exclude (%1 patterns)").arg(n));
    // "Options" would become "Options*" while an option is on; building on the plain title keeps
    // marks from piling up.
    const QString title = on.isEmpty() ? m_plainTitle : m_plainTitle + QLatin1Char('*');
    if (m_title->text() != title) {
        m_title->setText(title);
        StoredLook::fitLabel(m_title);
    }
    // The menu opens on a right click anywhere in the box, or with its key:
    // the tooltip says so in every state, and which options are on while any is.
    const QString key = kKey.toString(QKeySequence::NativeText);
    const QString tip = on.isEmpty() ? tr("Right-click or press %1 for the walk options.").arg(key)
                                     : tr("Also on: %1 (right-click or %2 to change)")
                                           .arg(on.join(QStringLiteral(", ")), key);
    m_box->setToolTip(tip);
    m_title->setToolTip(tip);
}
