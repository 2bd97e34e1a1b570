#pragma once

#include "NameOnlyIconProvider.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

class CompressedScanBuffer;
class QMenu;
class RecordedReport;
class TWebBrowser;

// The report pane's own context menu items: "Open Folder" (the folder of
// the row under the pointer, in the desktop's file manager), "Copy Path" (the
// full paths of the selected rows), "Save Report As…", "Open Scan…" (the
// report of saved scans in place of the disk's), "Compare With Scan…" (the
// report again, with the change since a saved scan) and "Save Scan As…"
// (the last run's listing as a scan file). They apply to the report on show once
// its run has ended.
class ReportPaneMenu : public QObject {
    Q_OBJECT

public:
    explicit ReportPaneMenu(TWebBrowser* pane);

    // The start folder of the run whose report the pane shows, as text and
    // as the file system names it.
    void setReportStart(const QString& text, const QByteArray& bytes);
    void setRunning(bool running) { m_running = running; }
    // Whether the report on show is of scan files: its folders need not be on this machine.
    void setShowsScans(bool scans) { m_showsScans = scans; }

    // Shows the report of the scan files chosen with "Open Scan…".
    using ScanOpener = std::function<void(const QStringList& files)>;
    void setScanOpener(ScanOpener opener) { m_openScans = std::move(opener); }
    // Asks for one or several scan files, then shows their report. The
    // dialog opens in the folder a scan was last opened from (the home folder at first).
    void openScan();

    // Runs the report again compared with the scan file chosen with
    // "Compare With Scan…".
    using ScanComparer = std::function<void(const QString& file)>;
    void setScanComparer(ScanComparer comparer) { m_compareScan = std::move(comparer); }
    // Asks for one scan file, then compares the report with it.
    void compareWithScan();

    // The scan of the last run, while it is whole (none: "Save Scan As…" is off).
    void setKeptScan(const CompressedScanBuffer* scan) { m_keptScan = scan; }
    // Asks for a file, then saves the last run's scan there.
    void saveScanAs();
    // Saves the last run's scan to `path`: plain, or compressed where the
    // name ends in .gz or .zst; a failure is shown, and leaves any file there
    // as it was. Returns whether it saved.
    bool saveScanTo(const QString& path);
    // The file a scan chosen as `path` with the dialog's filter number
    // `filter` is saved to: a name without a scan's ending takes the filter's.
    static QString scanTarget(const QString& path, qsizetype filter);
    // The rows of the report on show, for the CSV and JSON formats.
    void setRecordedRows(const RecordedReport* rows) { m_rows = rows; }

    // Opens a folder in the file manager; QDesktopServices::openUrl unless
    // replaced (tests start nothing). Returns whether it could.
    using FolderOpener = std::function<bool(const QUrl& folder)>;
    void setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }

    void openFolderOf(qsizetype row);
    void copySelectedPaths();
    void copyPaths(const std::vector<qsizetype>& rows);
    // Asks for a file and a format, then saves the report there. The dialog
    // opens in the folder last saved to (the home folder at first).
    void saveReportAs();
    // Saves the report to `path` in the format its extension names, else in
    // the format of `filter`; a failure is shown, and leaves any file there
    // as it was. Returns whether it saved.
    bool saveReportTo(const QString& path, const QString& filter);

private:
    void addItems(QMenu* menu, qsizetype row);
    bool hasReport() const;
    // Writes the report, replacing the file at `path` only once the whole
    // report is written. Returns the error.
    QString writeReport(const QString& path, const QString& filter) const;

    TWebBrowser* m_pane;
    QString m_startText;
    QByteArray m_startBytes;
    bool m_running = false;
    bool m_showsScans = false;
    FolderOpener m_openFolder;
    ScanOpener m_openScans;
    ScanComparer m_compareScan;
    QString m_scanFolder;
    const CompressedScanBuffer* m_keptScan = nullptr;
    const RecordedReport* m_rows = nullptr;
    QString m_saveFolder;
    NameOnlyIconProvider m_dialogIcons; // outlives every dialog the menu opens
};
