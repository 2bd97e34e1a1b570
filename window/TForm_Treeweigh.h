#pragma once

#include "CompressedScanBuffer.h"
#include "NcduJsonWriter.h"
#include "ComparedRun.h"
#include "OpenedScans.h"
#include "RecordedReport.h"
#include "ScanView.h"
#include "ui_TForm_Treeweigh.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class OptionsMenu;
class TImage;
class QAction;
class ReportPaneMenu;
class RunAnnouncer;
class TreeWeighScan;
class WindowPlacement;

// The program's one window. Its controls are public members named as the
// layout file names them; it provides the scan engine's view operations and
// holds the handlers of its commands.
class TForm_Treeweigh : public QWidget, public Ui::TForm_Treeweigh, public ScanView {
    Q_OBJECT

public:
    // The application key: the settings group of the window's placement.
    static const QString kApplicationKey;
    static constexpr int kAboutMinHeight = 610;

    explicit TForm_Treeweigh(QWidget* parent = nullptr);
    ~TForm_Treeweigh() override;

    // The scan state lives beside the window, as long as the program.
    // The scan's rows are recorded too, so that the report can be saved as
    // CSV or JSON.
    void attachScan(TreeWeighScan* scan);
    TreeWeighScan* scan() const { return m_scan; }

    void RunTreeWeigh();

    // The window's minimum size, outer (frame included).
    QSize minimumOuterSize() const;
    void setMinimumOuterHeight(int height);
    // The outer height as the user sees it.
    int outerHeight() const;
    // Where the window is first shown, and its minimum size.
    const WindowPlacement& placement() const { return *m_placement; }

    // The report pane's context menu items, and the Options box's menu.
    ReportPaneMenu& reportPaneMenu() const { return *m_reportMenu; }
    OptionsMenu& optionsMenu() const { return *m_optionsMenu; }

    // Runs the show handler once, right before the window is first shown.
    void setVisible(bool visible) override;

    // Shows the progress texts that a run wrote since the last repaint.
    void showPendingCaptions();

    // What assistive tools were last told at the end of a run; empty before.
    QString lastAnnouncement() const;

    // Shows the report of scan files in place of the disk's, with the
    // window's mode and options ("Open Scan…", or files dropped on the
    // window); Start goes back to the disk. A file that is no scan is told
    // in an error box, and the report on show stays.
    void openScans(const QStringList& files);
    bool showsScans() const { return m_openedScans.isOpen(); }
    // Runs the report again, of the folder or scan on show, with the
    // window's mode and options, compared with a saved scan ("Compare With
    // Scan…"): the pane shows the change column, the map colours by growth,
    // and the strip names the scan; the next Start runs alone again. A scan
    // that cannot be compared is told in an error box, and the report on
    // show stays.
    void compareWithScan(const QString& file);
    bool showsComparison() const { return m_recordedRows.isCompared(); }
    // The scan of the last run, kept compressed in memory while it was whole
    // (a run that was aborted or failed keeps none), for "Save Scan As…".
    const CompressedScanBuffer* keptScan() const { return m_keptScan; }

    // View operations of the scan engine.
    bool debugChecked() const override;
    bool filesOverChecked() const override;
    bool foldersOverChecked() const override;
    QString fileSizeText() const override;
    bool mainOnlyChecked() const override;
    void setMainOnlyChecked(bool checked) override;
    bool subDirsChecked() const override;
    QString startDirectory() const override;
    QByteArray startDirectoryBytes() const override;
    void showProgressPanels() override;
    void setStartAndCloseVisible(bool visible) override;
    void setAbortVisible(bool visible) override;
    void setCurDirCaption(const QString& text) override;
    void setNumFilesCaption(const QString& text) override;
    void setNumDirsCaption(const QString& text) override;
    void setTotSizeCaption(const QString& text) override;
    void processPendingEvents() override;
    ReportDocument& reportDocument() override;

public slots:
    void FormShow();
    void I_StartClick();
    void I_AbortClick();
    void I_AboutClick();
    void I_AboutClosetClick();
    void RB_AllClick();
    void RB_FilesOverClick();
    void RB_FoldersOverClick();
    void I_CloseClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Scan files dropped on the window are opened as "Open Scan…" opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // One run into the report pane, from Start or from opened scans.
    void runReport();
    // Back to the disk: the next run walks the folder list's folder.
    void closeScans();
    // The walk's source for a run (the disk's, or the opened scans'), its
    // listing recorded as the run's scan.
    std::unique_ptr<FolderSource> recordedSource(const TreeWeighScan::DiskSourceMaker& disk, const WalkRules* rules);
    // Keeps the run's scan where the run was whole, else lets it go.
    void keepRunScan(bool whole);
    // The narrowest the window's client area gets: at its minimum, or where
    // the build opens it narrower.
    int narrowestWidth() const;
    void FormClose(QCloseEvent* event);
    void savePlacement();
    bool isSecondClickOnAbort() const;
    // The current-folder strip's text once a run aborted at `folder` (the
    // strip's text when Abort was given) has ended.
    QString abortedRunText(const QString& folder) const;
    // The end of a run as assistive tools are told it: finished or
    // aborted, with the totals.
    QString runEndText() const;
    void addCommandKeys();
    // A key that runs `handler` wherever the focus is in the window (never
    // past a modal box).
    QAction* addWindowKey(const QKeySequence& key, const std::function<void()>& handler);
    // A key for a picture command: it runs the command's handler while the
    // picture is shown, and the picture's tooltip names the key.
    void addCommandKey(TImage* picture, const QKeySequence& key, void (TForm_Treeweigh::*handler)());
    static void addKeyToTooltip(TImage* picture, const QKeySequence& key);
    void escapePressed();
    void openAbout();
    void showAbout();
    void hideAbout();
    // Hides a command picture; a focus on it goes to `successor`.
    static void hideCommand(TImage* hidden, TImage* successor);

    TreeWeighScan* m_scan = nullptr;
    WindowPlacement* m_placement = nullptr;
    ReportPaneMenu* m_reportMenu = nullptr;
    RecordedReport m_recordedRows; // the rows of the report on show
    OptionsMenu* m_optionsMenu = nullptr;
    RunAnnouncer* m_announcer = nullptr;
    QPointer<QWidget> m_focusBeforeAbout; // where the keyboard was when About opened
    bool m_shownOnce = false;
    bool m_running = false;
    bool m_endAfterRun = false;
    OpenedScans m_openedScans;
    std::unique_ptr<ComparedRun> m_comparedRun; // the comparison of the run under way
    // The scan the run under way records (compressed on a thread of its
    // own, into the buffer), and the last whole one.
    std::unique_ptr<ScanOutput> m_runScanOutput;
    CompressedScanBuffer* m_runScan = nullptr;
    std::optional<NcduJsonWriter> m_runScanWriter;
    std::unique_ptr<ScanOutput> m_keptScanOutput;
    const CompressedScanBuffer* m_keptScan = nullptr;
    QString m_runStart; // the start folder of the last run, as shown
    std::optional<QString> m_abortedAt; // the folder the last run was aborted at
    // While a run goes, repaints are coalesced: the walk reaches an event
    // point every few microseconds, far more often than a screen can show.
    QElapsedTimer m_sinceRepaint;
    QTimer m_deferredRepaint;
    // Texts the run wrote into the progress labels, shown at the next repaint.
    struct PendingCaption {
        QLabel* label;
        QString text;
        bool pending = false;
    };
    std::array<PendingCaption, 4> m_captions{};
    void setCaption(std::size_t which, const QString& text);
};

// The one window, reachable program-wide.
extern TForm_Treeweigh* Form_Treeweigh;
