/*
 * Adds the report's own items to the pane's context menu and carries out what is chosen. addItems
 * runs each time the menu is about to show and enables the items by the state at that moment; the
 * methods behind them test the state again, as they can also be called directly. saveScanAs and
 * saveReportAs only run a dialog, then hand the path to saveScanTo and saveReportTo. Opening and
 * comparing scans is left to callbacks, and their items stay disabled until these are set.
 */
#include "ReportPaneMenu.h"

#include "CompressedScanBuffer.h"
#include "ProgramIdentity.h"
#include "RecordedReport.h"
#include "ReportFileFormats.h"
#include "ReportRowPath.h"
#include "ReportSaveDialog.h"
#include "ReportTableView.h"
#include "ScanOutputFile.h"
#include "TWebBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// A folder's URL from its bytes: a name that is not UTF-8 is percent-encoded
// byte for byte, so the file manager opens that very folder.
QUrl folderUrl(const QByteArray& folder)
{
    // The folder must be absolute, or its first step would be read as the host. The slashes stay,
    // and '%' is encoded too: "/a b%" becomes "/a%20b%25" behind the scheme.
    return QUrl::fromEncoded("file://" + folder.toPercentEncoding("/"), QUrl::StrictMode);
}

void showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QString::fromLatin1(ProgramIdentity::kApplicationTitle), text);
}

} // namespace

// As a child of the pane this object is deleted with it, so m_pane needs no test for null later.
ReportPaneMenu::ReportPaneMenu(TWebBrowser* pane)
    : QObject(pane),
      m_pane(pane),
      m_openFolder([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_saveFolder(QDir::homePath())
{
    connect(pane, &TWebBrowser::contextMenuAboutToShow, this, &ReportPaneMenu::addItems);
}

// The text goes into copied paths; the bytes lead to the folder on disk, since text cannot spell a
// name that is not UTF-8.
void ReportPaneMenu::setReportStart(const QString& text, const QByteArray& bytes)
{
    m_startText = text;
    m_startBytes = bytes;
}

bool ReportPaneMenu::hasReport() const
{
    return !m_running && m_pane->hasDocument();
}

void ReportPaneMenu::addItems(QMenu* menu, qsizetype row)
{
    const ReportTableView* table = m_pane->tableView();
    const bool rows = hasReport() && !m_pane->showsFallback();
    menu->addSeparator();
    QAction* open = menu->addAction(tr("Open Folder"), this, [this, row] { openFolderOf(row); });
    // shownRow is reached only for a row of 0 or more; a negative one means that no row was
    // pointed at.
    open->setEnabled(rows && !m_showsScans && row >= 0 && ReportRowPath::of(table->shownRow(row)).has_value());
    // As in a file manager, a right click on a row outside the selection
    // means that row.
    const std::vector<qsizetype> selected = table->selectedRows();
    const bool pointedOutside = row >= 0 && std::find(selected.begin(), selected.end(), row) == selected.end();
    const std::vector<qsizetype> pathRows = pointedOutside ? std::vector<qsizetype>{row} : selected;
    // The list is copied into the action, so a click takes the rows chosen when the menu opened.
    QAction* copy = menu->addAction(tr("Copy Path"), this, [this, pathRows] { copyPaths(pathRows); });
    // One row with a path is enough; copyPaths passes over the others.
    bool anyPath = false;
    if (rows)
        for (const qsizetype pathRow : pathRows)
            if ((anyPath = ReportRowPath::of(table->shownRow(pathRow)).has_value()))
                break;
    copy->setEnabled(anyPath);
    menu->addSeparator();
    // Captured by value, so the click does what the label said.
    const bool mapShown = m_pane->showsMap();
    menu->addAction(mapShown ? tr("Show Report") : tr("Show Map"), QKeySequence(Qt::CTRL | Qt::Key_M), this,
                    [this, mapShown] { m_pane->showMap(!mapShown); });
    QAction* save = menu->addAction(tr("Save Report As…"), this, &ReportPaneMenu::saveReportAs);
    // Unlike the row items this needs no table, so a report shown by the fallback can be saved
    // too.
    save->setEnabled(hasReport());
    QAction* openScan = menu->addAction(tr("Open Scan…"), this, &ReportPaneMenu::openScan);
    openScan->setEnabled(!m_running && m_openScans);
    QAction* compare = menu->addAction(tr("Compare With Scan…"), this, &ReportPaneMenu::compareWithScan);
    compare->setEnabled(!m_running && m_compareScan);
    QAction* saveScan = menu->addAction(tr("Save Scan As…"), this, &ReportPaneMenu::saveScanAs);
    saveScan->setEnabled(!m_running && m_keptScan != nullptr);
}

void ReportPaneMenu::saveScanAs()
{
    if (m_running || !m_keptScan)
        return;
    QFileDialog dialog(m_pane, tr("Save Scan As"), m_scanFolder.isEmpty() ? QDir::homePath() : m_scanFolder);
    dialog.setIconProvider(&m_dialogIcons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // scanTarget picks the ending by the position in this list, so a filter added or moved here
    // must be matched there.
    const QStringList filters = {tr("Scan (*.json)"), tr("Scan, gzip-compressed (*.json.gz)"),
                                 tr("Scan, Zstandard-compressed (*.json.zst)")};
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    saveScanTo(scanTarget(dialog.selectedFiles().constFirst(), filters.indexOf(dialog.selectedNameFilter())));
}

// "a" with filter 1 becomes "a.json.gz"; "a.json" stays as it is whatever the filter; "a.gz" has
// none of the three endings and becomes "a.gz.json.gz" with filter 1.
QString ReportPaneMenu::scanTarget(const QString& path, qsizetype filter)
{
    // In the order of the dialog's filters.
    const QStringList suffixes = {QStringLiteral(".json"), QStringLiteral(".json.gz"), QStringLiteral(".json.zst")};
    if (std::any_of(suffixes.begin(), suffixes.end(), [&path](const QString& suffix) { return path.endsWith(suffix); }))
        return path;
    // The caller's indexOf gives -1 for a filter it does not find; that counts as 0, ".json".
    return path + suffixes.value(std::max<qsizetype>(0, filter));
}

bool ReportPaneMenu::saveScanTo(const QString& path)
{
    if (!m_keptScan)
        return false;
    ScanOutputFile file = ScanOutputFile::open(QFile::encodeName(path).toStdString());
    std::string error = file.error;
    if (file.output)
        error = m_keptScan->writeTo(*file.output);
    if (!error.empty()) {
        showError(m_pane, tr("The scan could not be saved as %1:\n%2").arg(path, QString::fromStdString(error)));
        return false;
    }
    // Remembered only after a save that worked; the dialogs for opening and comparing start here
    // too.
    m_scanFolder = QFileInfo(path).absolutePath();
    return true;
}

void ReportPaneMenu::openScan()
{
    if (m_running || !m_openScans)
        return;
    QFileDialog dialog(m_pane, tr("Open Scan"), m_scanFolder.isEmpty() ? QDir::homePath() : m_scanFolder);
    dialog.setIconProvider(&m_dialogIcons);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({tr("Scans (*.json *.gz *.zst)"), tr("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QStringList files = dialog.selectedFiles();
    // Set before the callback, so the folder is remembered however the opening turns out.
    m_scanFolder = QFileInfo(files.constFirst()).absolutePath();
    m_openScans(files);
}

void ReportPaneMenu::compareWithScan()
{
    if (m_running || !m_compareScan)
        return;
    QFileDialog dialog(m_pane, tr("Compare With Scan"), m_scanFolder.isEmpty() ? QDir::homePath() : m_scanFolder);
    dialog.setIconProvider(&m_dialogIcons);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("Scans (*.json *.gz *.zst)"), tr("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    m_scanFolder = QFileInfo(file).absolutePath();
    m_compareScan(file);
}

void ReportPaneMenu::openFolderOf(qsizetype row)
{
    const ReportTableView* table = m_pane->tableView();
    // The row number was fixed when the menu opened; a run may have begun or the report changed
    // since.
    if (!hasReport() || row < 0 || row >= table->index().rowCount())
        return;
    const std::optional<ReportRowPath> path = ReportRowPath::of(table->shownRow(row));
    if (!path)
        return;
    // The path is followed from the start folder only as far as its folders exist: for
    // "./a/b/c.txt" with "b" gone this is "a", and at worst the start folder itself.
    const QByteArray folder = path->deepestExactFolder(m_startBytes);
    // A replaced opener must not be empty: calling an empty std::function throws.
    if (!m_openFolder(folderUrl(folder)))
        showError(m_pane, tr("Cannot open the folder %1 in the file manager.\n"
                             "No program is set to open folders. Set one with\n"
                             "xdg-mime default NAME.desktop inode/directory\n"
                             "where NAME.desktop is the file manager's desktop entry (xdg-mime is in the "
                             "package xdg-utils).")
                              .arg(QString::fromUtf8(folder)));
}

void ReportPaneMenu::copySelectedPaths()
{
    copyPaths(m_pane->tableView()->selectedRows());
}

void ReportPaneMenu::copyPaths(const std::vector<qsizetype>& rows)
{
    if (!hasReport())
        return;
    const ReportTableView* table = m_pane->tableView();
    // Paths come in the order of `rows`, each with a newline, the last one too: "./a" under
    // "/home/u/" gives "/home/u/a". Rows out of range or without a path are left out.
    QString text;
    for (const qsizetype row : rows)
        if (row >= 0 && row < table->index().rowCount())
            if (const std::optional<ReportRowPath> path = ReportRowPath::of(table->shownRow(row)))
                text += path->fullText(m_startText) + QLatin1Char('\n');
    // With no path found the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void ReportPaneMenu::saveReportAs()
{
    if (!hasReport())
        return;
    ReportSaveDialog dialog(m_pane, m_saveFolder, &m_dialogIcons);
    if (dialog.exec() != QDialog::Accepted || dialog.target().isEmpty())
        return;
    saveReportTo(dialog.target(), dialog.selectedNameFilter());
}

bool ReportPaneMenu::saveReportTo(const QString& path, const QString& filter)
{
    const QString error = writeReport(path, filter);
    if (!error.isEmpty()) {
        showError(m_pane, tr("The report could not be saved as %1:\n%2").arg(path, error));
        return false;
    }
    m_saveFolder = QFileInfo(path).absolutePath();
    return true;
}

QString ReportPaneMenu::writeReport(const QString& path, const QString& filter) const
{
    const ReportFileFormats::Format& format = ReportFileFormats::forTarget(path, filter);
    // Formats that need the rows must wait until their recording has ended; the others go on even
    // when m_rows is null.
    if (format.needsRows && (m_rows == nullptr || !m_rows->hasEnded()))
        return tr("The rows of this report were not kept; run it again to save it in this format.");
    const QByteArray bytes = format.bytes(*m_pane, m_rows);
    // A temporary file beside the target, renamed over it once complete: a
    // failed save leaves any file there as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting, so that it tells of the failed write.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // Only commit puts the new file in place, and an error in writing out buffered data can still
    // show here.
    if (!file.commit())
        return file.errorString();
    return {};
}
