#include "TForm_Treeweigh.h"

#include "AnchorLayout.h"
#include "BackgroundScanOutput.h"
#include "ControlNames.h"
#include "OptionsMenu.h"
#include "OuterGeometry.h"
#include "ProgramIdentity.h"
#include "RecordingFolderSource.h"
#include "ReportPaneMenu.h"
#include "ReportTableView.h"
#include "RunAnnouncer.h"
#include "StoredLook.h"
#include "TallyingFolderSource.h"
#include "TextRoom.h"
#include "TextScale.h"
#include "ThresholdText.h"
#include "TreeWeighApplication.h"
#include "TreeWeighScan.h"
#include "UnitRegistryFunctions.h"
#include "WindowPlacement.h"
#include "WindowTranslations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleHints>

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

TForm_Treeweigh* Form_Treeweigh = nullptr;

const QString TForm_Treeweigh::kApplicationKey = QString::fromLatin1(ProgramIdentity::kApplicationKey);

namespace {

#ifdef TREEWEIGH_CLIENT_WIDTH
// This build stores a smaller window; the anchors derive everything else.
const QSize kStoredClientSize(TREEWEIGH_CLIENT_WIDTH, TREEWEIGH_CLIENT_HEIGHT);
#endif

// Repaints during a run: at most one in this interval.
constexpr int kRunRepaintIntervalMs = 40;

// A run in progress, for the handlers that may be reached while it runs.
class RunScope {
public:
    RunScope(TForm_Treeweigh& form, bool& running) : m_form(form), m_running(running) { m_running = true; }
    ~RunScope()
    {
        m_running = false;
        // Whatever a coalesced repaint still holds back is painted now.
        m_form.update();
        m_form.showPendingCaptions();
        // An error ended the run before the report was closed: show what it wrote.
        if (!m_form.WB_Files->isClosed())
            m_form.WB_Files->showWritten();
    }

private:
    TForm_Treeweigh& m_form;
    bool& m_running;
};

} // namespace

static void initPictures()
{
    // The pictures are compiled into a static library: register them.
    Q_INIT_RESOURCE(treeweigh);
}

TForm_Treeweigh::TForm_Treeweigh(QWidget* parent) : QWidget(parent)
{
    initPictures();
    setupUi(this);
    Form_Treeweigh = this;
    DriveComboBox_Start->setDirList(DirectoryListBox_Start);
    StoredLook::scalePlaces(this);
    StoredLook::applyFontsAndColours(this);
    // The layout was drawn for the English texts; another language's run
    // longer, and the window makes room for them before it is laid out.
    const int widened = WindowTranslations::installedNow().isEmpty() ? 0 : TextRoom::make(this, narrowestWidth());
    setProperty("minOuterWidth", property("minOuterWidth").toInt() + widened);
    m_placement =
        new WindowPlacement(this, QSize(property("minOuterWidth").toInt(), property("minOuterHeight").toInt()));
    StoredLook::fitTexts(this);
    AnchorLayout::install(this);
    m_reportMenu = new ReportPaneMenu(WB_Files);
    m_reportMenu->setRecordedRows(&m_recordedRows);
    m_reportMenu->setScanOpener([this](const QStringList& files) { openScans(files); });
    m_reportMenu->setScanComparer([this](const QString& file) { compareWithScan(file); });
    setAcceptDrops(true);
    m_optionsMenu = new OptionsMenu(P_Options, Label5);
    ControlNames::apply(this);
    m_announcer = new RunAnnouncer(this);
    addCommandKeys();
    m_deferredRepaint.setSingleShot(true);
    m_captions = {{{L_CurDir, {}, false}, {L_NumFiles, {}, false}, {L_NumDirs, {}, false}, {L_TotSize, {}, false}}};
    connect(&m_deferredRepaint, &QTimer::timeout, this, [this] {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(this, &request);
    });
#ifdef TREEWEIGH_CLIENT_WIDTH
    resize(TextScale::scaled(QRect(QPoint(0, 0), kStoredClientSize)).size() + QSize(widened, 0));
    AnchorLayout::relayout(this);
#endif
}

int TForm_Treeweigh::narrowestWidth() const
{
    const int minimum = property("minOuterWidth").toInt();
#ifdef TREEWEIGH_CLIENT_WIDTH
    // This build opens narrower than its minimum allows a user to make it.
    return std::min(minimum, TextScale::scaled(kStoredClientSize.width()));
#else
    return minimum;
#endif
}

TForm_Treeweigh::~TForm_Treeweigh()
{
    if (Form_Treeweigh == this)
        Form_Treeweigh = nullptr;
}

void TForm_Treeweigh::attachScan(TreeWeighScan* scan)
{
    m_scan = scan;
    if (!m_scan) {
        WB_Files->tableView()->setRecordedRows(nullptr, NumberFormat::system());
        return;
    }
    m_scan->setRowRecorder(&m_recordedRows);
    // Every run's listing is kept as its scan, and the opened scans take the disk's place.
    m_scan->setFolderSourceWrapper([this](const TreeWeighScan::DiskSourceMaker& disk, const WalkRules* rules) {
        return recordedSource(disk, rules);
    });
    // The pane keeps no row's text: it makes it again from the recording.
    WB_Files->tableView()->setRecordedRows(&m_recordedRows, m_scan->numberFormat());
}

void TForm_Treeweigh::RunTreeWeigh()
{
    m_scan->RunTreeWeigh();
}

// --- Keys -------------------------------------------------------------------

void TForm_Treeweigh::addCommandKeys()
{
    addCommandKey(I_Start, QKeySequence(Qt::Key_F5), &TForm_Treeweigh::I_StartClick);
    addCommandKey(I_About, QKeySequence(Qt::Key_F1), &TForm_Treeweigh::openAbout);
    // Esc closes About while it is open, and aborts a run otherwise; Ctrl+Q
    // exits, and while a run goes (Exit is not shown then) asks to end as
    // closing the window does, once the run has returned. One action for
    // each key: two shortcuts of one key would take neither.
    const QKeySequence escape(Qt::Key_Escape);
    QAction* escapeAction = addWindowKey(escape, [this] { escapePressed(); });
    for (TImage* picture : {I_Abort, I_AboutCloset}) {
        picture->addAction(escapeAction);
        addKeyToTooltip(picture, escape);
    }
    const QKeySequence quit(Qt::CTRL | Qt::Key_Q);
    QAction* quitAction = addWindowKey(quit, [this] {
        if (I_Close->isHidden())
            close();
        else
            I_CloseClick();
    });
    I_Close->addAction(quitAction);
    addKeyToTooltip(I_Close, quit);
    addWindowKey(OptionsMenu::kKey, [this] { m_optionsMenu->showMenuFromKeyboard(); });
}

QAction* TForm_Treeweigh::addWindowKey(const QKeySequence& key, const std::function<void()>& handler)
{
    auto* action = new QAction(this);
    action->setShortcut(key);
    // Whichever control of the window has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [handler] {
        // Never past a modal box.
        if (!QApplication::activeModalWidget())
            TreeWeighApplication::runHandler(handler);
    });
    addAction(action);
    return action;
}

void TForm_Treeweigh::addCommandKey(TImage* picture, const QKeySequence& key, void (TForm_Treeweigh::*handler)())
{
    QAction* action = addWindowKey(key, [this, picture, handler] {
        // Only while the picture can be clicked.
        if (!picture->isHidden())
            (this->*handler)();
    });
    // Assistive tools tell the key with the picture's press action.
    picture->addAction(action);
    addKeyToTooltip(picture, key);
}

void TForm_Treeweigh::addKeyToTooltip(TImage* picture, const QKeySequence& key)
{
    const QString keyText = key.toString(QKeySequence::NativeText);
    picture->setToolTip(picture->toolTip().isEmpty() ? keyText
                                                     : picture->toolTip() + QStringLiteral(" (%1)").arg(keyText));
}

void TForm_Treeweigh::escapePressed()
{
    if (P_About->isVisible())
        I_AboutClosetClick();
    else if (I_Abort->isVisible())
        I_AbortClick();
}

void TForm_Treeweigh::openAbout()
{
    if (P_About->isHidden()) {
        I_AboutClick();
        M_Abount->setFocus(Qt::OtherFocusReason);
    }
}

void TForm_Treeweigh::hideCommand(TImage* hidden, TImage* successor)
{
    // The keyboard's user stays on the command that takes the hidden one's
    // place, not on whatever control comes next.
    if (hidden->hasFocus() && successor->isVisible())
        successor->setFocus(Qt::OtherFocusReason);
    hidden->hide();
}

// --- Minimum size -----------------------------------------------------------

QSize TForm_Treeweigh::minimumOuterSize() const
{
    return m_placement->minimumOuterSize();
}

int TForm_Treeweigh::outerHeight() const
{
    return OuterGeometry::of(this).height();
}

void TForm_Treeweigh::setMinimumOuterHeight(int height)
{
    m_placement->setMinimumOuterSize(QSize(minimumOuterSize().width(), height));
    // A lower window grows at once, its top edge staying where it is.
    if (outerHeight() < height) {
        const QMargins frame = OuterGeometry::frameOf(this);
        resize(width(), height - frame.top() - frame.bottom());
    }
}

// --- Repaints ---------------------------------------------------------------

bool TForm_Treeweigh::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest && m_running) {
        if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < kRunRepaintIntervalMs) {
            // Paint the pending changes together, a little later.
            if (!m_deferredRepaint.isActive())
                m_deferredRepaint.start(kRunRepaintIntervalMs - int(m_sinceRepaint.elapsed()));
            return true;
        }
        m_sinceRepaint.start();
    }
    if (event->type() == QEvent::UpdateRequest)
        showPendingCaptions();
    return QWidget::event(event);
}

void TForm_Treeweigh::setCaption(std::size_t which, const QString& text)
{
    PendingCaption& caption = m_captions[which];
    caption.text = text;
    caption.pending = true;
    if (!m_running) {
        showPendingCaptions();
        return;
    }
    // Setting a label's text costs more than reading a folder: the labels
    // take the newest texts when the window next repaints.
    if (!m_deferredRepaint.isActive()) {
        const qint64 since = m_sinceRepaint.isValid() ? m_sinceRepaint.elapsed() : kRunRepaintIntervalMs;
        m_deferredRepaint.start(int(std::max<qint64>(0, kRunRepaintIntervalMs - since)));
    }
}

void TForm_Treeweigh::showPendingCaptions()
{
    for (PendingCaption& caption : m_captions) {
        if (!std::exchange(caption.pending, false))
            continue;
        caption.label->setText(caption.text);
        StoredLook::fitLabel(caption.label);
    }
}

// --- Show and close ---------------------------------------------------------

void TForm_Treeweigh::setVisible(bool visible)
{
    // The placement restored here, and the centring after it, are where the
    // window system first puts the window.
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        FormShow();
        m_placement->placeOnFirstShow();
    }
    QWidget::setVisible(visible);
}

void TForm_Treeweigh::FormShow()
{
    L_CurDir->clear();
    UnitRegistryFunctions::LoadFormPosition(kApplicationKey, this);
    I_Close->show();
    I_Abort->hide();
    // Abort takes the Exit image's place: its top first, then its left.
    I_Abort->move(I_Abort->x(), I_Close->y());
    I_Abort->move(I_Close->x(), I_Abort->y());
    E_FileSize->hide();
    L_FileSize->hide();
    if (m_scan)
        m_scan->resetForFirstShow();
    P_Searched->hide();
    P_Found->hide();
    P_About->hide();
    L_NumFiles->clear();
    L_NumDirs->clear();
    L_TotSize->clear();
    // The keyboard starts at the report's choice, as it always has; Tab goes
    // on round the window from there.
    RB_All->setFocus(Qt::OtherFocusReason);
}

// A failed save is shown, and the program ends all the same: only the
// placement is lost, and the user is never kept from quitting.
void TForm_Treeweigh::savePlacement()
{
    TreeWeighApplication::runHandler([this] {
        UnitRegistryFunctions::SaveFormPosition(kApplicationKey, this);
    });
}

void TForm_Treeweigh::closeEvent(QCloseEvent* event)
{
    TreeWeighApplication::runHandler([&] {
        FormClose(event);
    });
}

void TForm_Treeweigh::FormClose(QCloseEvent* event)
{
    savePlacement();
    if (m_running) {
        // The run goes on to its end with the window on screen; the program
        // ends when it has returned.
        event->ignore();
        m_endAfterRun = true;
        return;
    }
    event->accept();
}

void TForm_Treeweigh::I_CloseClick()
{
    TreeWeighApplication::runHandler([&] {
        if (isSecondClickOnAbort())
            return;
        savePlacement();
        // Ends the event loop without closing the window a second time.
        QCoreApplication::exit(0);
    });
}

bool TForm_Treeweigh::isSecondClickOnAbort() const
{
    // Exit takes Abort's place the moment Abort is clicked, under the pointer:
    // a click on it within the desktop's double-click time of that click
    // finishes a double click on Abort, it does not ask to end the program.
    const std::optional<quint64> abortClick = I_Abort->lastClickTime();
    const std::optional<quint64> exitClick = I_Close->lastClickTime();
    if (!abortClick || !exitClick || *exitClick < *abortClick)
        return false;
    return *exitClick - *abortClick < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

// --- Commands ---------------------------------------------------------------

QString TForm_Treeweigh::abortedRunText(const QString& folder) const
{
    // The strip shows folders below the start folder as "./NAME/"; the start
    // folder itself (or a run aborted before its first folder) as "./".
    QString path = m_runStart;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    if (folder.startsWith(QLatin1String("./")))
        path += folder.mid(2);
    // The words that matter first: a long path runs off the strip's end.
    return tr("Aborted: the report and its totals are partial. Stopped at %1").arg(path);
}

QString TForm_Treeweigh::runEndText() const
{
    const QString folders = L_NumDirs->text();
    const QString files = L_NumFiles->text();
    const QString megabytes = L_TotSize->text();
    if (m_abortedAt)
        return tr("Run aborted: the report and its totals are partial. %1 folders, %2 files, %3 MB so far.")
            .arg(folders, files, megabytes);
    return tr("Run finished: %1 folders, %2 files, %3 MB.").arg(folders, files, megabytes);
}

QString TForm_Treeweigh::lastAnnouncement() const
{
    return m_announcer->lastAnnouncement();
}

void TForm_Treeweigh::I_StartClick()
{
    TreeWeighApplication::runHandler([&] {
        // A Start while an aborted run is still unwinding begins nothing.
        if (m_running)
            return;
        closeScans();
        runReport();
    });
}

void TForm_Treeweigh::openScans(const QStringList& files)
{
    TreeWeighApplication::runHandler([&] {
        if (m_running || files.isEmpty())
            return;
        if (const QString refusal = m_openedScans.open(files); !refusal.isEmpty())
            throw std::runtime_error(refusal.toStdString());
        m_reportMenu->setShowsScans(true);
        runReport();
        // Once the run has ended, the strip says whose report it is.
        if (!m_abortedAt)
            setCurDirCaption(m_openedScans.description());
    });
}

void TForm_Treeweigh::compareWithScan(const QString& file)
{
    TreeWeighApplication::runHandler([&] {
        if (m_running || file.isEmpty() || !m_scan)
            return;
        if (m_openedScans.count() > 1)
            throw std::runtime_error(tr("A comparison is of one tree: open one scan, or compare the disk's folder")
                                         .toStdString());
        ComparisonRequest request;
        request.scanFile = QFile::encodeName(file).toStdString();
        request.folder = startDirectoryBytes().toStdString();
        while (request.folder.size() > 1 && request.folder.back() == '/')
            request.folder.pop_back();
        struct stat st {};
        if (!m_openedScans.isOpen() && ::stat(request.folder.c_str(), &st) == 0)
            request.runDevice = st.st_dev;
        request.walk = m_optionsMenu->options();
        request.cascade = subDirsChecked();
        request.rows = filesOverChecked() ? ComparisonRequest::Rows::Files : ComparisonRequest::Rows::Folders;
        request.topLevelTotals = mainOnlyChecked() && !filesOverChecked();
        if (filesOverChecked() || foldersOverChecked()) {
            // A size the run cannot read ends the run itself, with its own error.
            try {
                request.threshold = double(thresholdTextToThousands(fileSizeText()));
            } catch (const std::exception&) {
            }
        }
        m_comparedRun = std::make_unique<ComparedRun>(request, reportDocument(), m_scan->numberFormat(), m_recordedRows);
        m_scan->setReportFormats({&m_comparedRun->comparison()});
        m_scan->setRowRecorder(nullptr);
        const QString description = m_comparedRun->description();
        {
            const auto alone = qScopeGuard([this] {
                m_scan->setReportFormats({});
                m_scan->setRowRecorder(&m_recordedRows);
                m_comparedRun.reset();
            });
            runReport();
        }
        // Once the run has ended, the strip says against which scan.
        if (!m_abortedAt)
            setCurDirCaption(description);
    });
}

void TForm_Treeweigh::closeScans()
{
    if (!m_openedScans.isOpen())
        return;
    m_openedScans.close();
    m_reportMenu->setShowsScans(false);
}

std::unique_ptr<FolderSource> TForm_Treeweigh::recordedSource(const TreeWeighScan::DiskSourceMaker& disk,
                                                              const WalkRules* rules)
{
    std::unique_ptr<FolderSource> source = m_openedScans.isOpen() ? m_openedScans.source(rules) : disk();
    // A compared run tells its comparison what it meets.
    if (m_comparedRun)
        source = std::make_unique<TallyingFolderSource>(std::move(source), m_comparedRun->comparison(),
                                                        m_scan->walkOptions().diskUsage);
    m_runScanWriter.reset();
    auto buffer = std::make_unique<CompressedScanBuffer>();
    m_runScan = buffer.get();
    m_runScanOutput = std::make_unique<BackgroundScanOutput>(std::move(buffer));
    m_runScanWriter.emplace(*m_runScanOutput,
                            ScanMetadata{ProgramIdentity::kDeliverable, ProgramIdentity::kFileVersion,
                                         QDateTime::currentSecsSinceEpoch(), QSysInfo::machineHostName().toStdString()});
    return std::make_unique<RecordingFolderSource>(std::move(source), *m_runScanWriter);
}

void TForm_Treeweigh::keepRunScan(bool whole)
{
    if (!m_runScanWriter)
        return;
    if (whole)
        m_runScanWriter->finish();
    m_runScanWriter->close();
    m_runScanWriter.reset();
    const bool kept = whole && m_runScan->isWhole();
    m_keptScanOutput = kept ? std::move(m_runScanOutput) : nullptr;
    m_keptScan = kept ? m_runScan : nullptr;
    m_runScanOutput.reset();
    m_runScan = nullptr;
    m_reportMenu->setKeptScan(m_keptScan);
}

void TForm_Treeweigh::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    const bool files = !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    if (files && !m_running)
        event->acceptProposedAction();
}

void TForm_Treeweigh::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << url.toLocalFile();
    event->acceptProposedAction();
    // Opened once the drop has ended, so that the source's drag is not held by the run.
    QTimer::singleShot(0, this, [this, files] { openScans(files); });
}

void TForm_Treeweigh::runReport()
{
    {
        P_About->hide();
        m_reportMenu->setReportStart(startDirectory(), startDirectoryBytes());
        if (m_scan)
            m_scan->setWalkOptions(m_optionsMenu->options());
        m_runStart = startDirectory();
        m_captions[0].text.clear(); // no folder of this run read yet
        m_abortedAt.reset();
        {
            const RunScope scope(*this, m_running);
            m_reportMenu->setRunning(true);
            // The map reads the recording, which the run now writes anew.
            WB_Files->setMapRows(nullptr);
            const auto ended = qScopeGuard([this] { m_reportMenu->setRunning(false); });
            bool returned = false;
            const auto kept = qScopeGuard([this, &returned] { keepRunScan(returned && !m_abortedAt); });
            RunTreeWeigh();
            returned = true;
        }
        // Drawn again once the run has ended, finished or aborted.
        WB_Files->setMapRows(&m_recordedRows);
        // The report of an aborted run looks finished: the strip says it is not.
        if (m_abortedAt)
            setCurDirCaption(abortedRunText(*m_abortedAt));
        m_announcer->announce(runEndText());
        if (m_endAfterRun)
            QCoreApplication::exit(0);
    }
}

void TForm_Treeweigh::I_AbortClick()
{
    TreeWeighApplication::runHandler([&] {
        if (m_scan)
            m_scan->requestAbort();
        if (m_running && !m_abortedAt)
            m_abortedAt = m_captions[0].text; // the folder being read, as the strip shows it
        m_captions[0].pending = false; // a text the run wrote before the abort is not shown
        L_CurDir->clear();
        I_Start->show();
        I_Close->show();
        hideCommand(I_Abort, I_Start);
    });
}

void TForm_Treeweigh::I_AboutClick()
{
    TreeWeighApplication::runHandler([&] {
        if (P_About->isHidden())
            showAbout();
        else
            hideAbout();
        setMinimumOuterHeight(P_About->isHidden() ? property("minOuterHeight").toInt()
                                                  : TextScale::scaled(kAboutMinHeight));
    });
}

void TForm_Treeweigh::I_AboutClosetClick()
{
    TreeWeighApplication::runHandler([&] {
        hideAbout();
    });
}

void TForm_Treeweigh::showAbout()
{
    m_focusBeforeAbout = QApplication::focusWidget();
    P_About->show();
    // Pressed from the keyboard (a click gives the picture no focus), About
    // is read on in its text; so it is when it covers the focused report.
    // A click elsewhere leaves the focus, and the mouse user's window, as it was.
    if (I_About->hasFocus() || WB_Files->isAncestorOf(QApplication::focusWidget()))
        M_Abount->setFocus(Qt::OtherFocusReason);
}

void TForm_Treeweigh::hideAbout()
{
    const bool focusInAbout = P_About->isAncestorOf(QApplication::focusWidget());
    P_About->hide();
    if (focusInAbout)
        (m_focusBeforeAbout ? m_focusBeforeAbout.data() : static_cast<QWidget*>(I_About))->setFocus(Qt::OtherFocusReason);
    m_focusBeforeAbout = nullptr;
}

void TForm_Treeweigh::RB_AllClick()
{
    TreeWeighApplication::runHandler([&] {
        if (!RB_All->isChecked())
            return;
        E_FileSize->hide();
        L_FileSize->hide();
    });
}

void TForm_Treeweigh::RB_FilesOverClick()
{
    TreeWeighApplication::runHandler([&] {
        if (!RB_FilesOver->isChecked())
            return;
        E_FileSize->show();
        L_FileSize->show();
        CB_MainOnly->setChecked(false);
    });
}

void TForm_Treeweigh::RB_FoldersOverClick()
{
    TreeWeighApplication::runHandler([&] {
        if (!RB_FoldersOver->isChecked())
            return;
        E_FileSize->show();
        L_FileSize->show();
    });
}

// --- View operations --------------------------------------------------------

bool TForm_Treeweigh::debugChecked() const { return CB_Debug->isChecked(); }
bool TForm_Treeweigh::filesOverChecked() const { return RB_FilesOver->isChecked(); }
bool TForm_Treeweigh::foldersOverChecked() const { return RB_FoldersOver->isChecked(); }
QString TForm_Treeweigh::fileSizeText() const { return E_FileSize->text(); }
bool TForm_Treeweigh::mainOnlyChecked() const { return CB_MainOnly->isChecked(); }
void TForm_Treeweigh::setMainOnlyChecked(bool checked) { CB_MainOnly->setChecked(checked); }
bool TForm_Treeweigh::subDirsChecked() const { return CheckBox_SubDirs->isChecked(); }
QString TForm_Treeweigh::startDirectory() const
{
    return m_openedScans.isOpen() ? m_openedScans.startText() : DirectoryListBox_Start->directory();
}
QByteArray TForm_Treeweigh::startDirectoryBytes() const
{
    return m_openedScans.isOpen() ? m_openedScans.startBytes() : DirectoryListBox_Start->directoryPath();
}

void TForm_Treeweigh::showProgressPanels()
{
    P_Searched->show();
    P_Found->show();
}

void TForm_Treeweigh::setStartAndCloseVisible(bool visible)
{
    if (visible) {
        I_Start->show();
        I_Close->show();
        return;
    }
    // Abort takes their place as the run begins.
    I_Abort->show();
    hideCommand(I_Start, I_Abort);
    hideCommand(I_Close, I_Abort);
}

void TForm_Treeweigh::setAbortVisible(bool visible)
{
    if (visible)
        I_Abort->show();
    else
        hideCommand(I_Abort, I_Start);
}

void TForm_Treeweigh::setCurDirCaption(const QString& text) { setCaption(0, text); }
void TForm_Treeweigh::setNumFilesCaption(const QString& text) { setCaption(1, text); }
void TForm_Treeweigh::setNumDirsCaption(const QString& text) { setCaption(2, text); }
void TForm_Treeweigh::setTotSizeCaption(const QString& text) { setCaption(3, text); }

void TForm_Treeweigh::processPendingEvents()
{
    QCoreApplication::processEvents();
}

ReportDocument& TForm_Treeweigh::reportDocument()
{
    return *WB_Files;
}
