// What the window's commands do, as a user gives them.

#include "ReportTableView.h"
#include "ReportTexts.h"
#include "TDirectoryListBox.h"
#include "TImage.h"
#include "TWebBrowser.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

namespace {

class Behaviour : public WindowWithDataFixture {
protected:
    // A failed ASSERT leaves only this helper; the calling test goes on with the folder it had.
    void openFolder(const std::string& path)
    {
        ASSERT_TRUE(child<TDirectoryListBox>("DirectoryListBox_Start")->setDirectory(QString::fromStdString(path)));
    }

    // Asks whether the widget itself was hidden: one inside a hidden parent still counts as shown.
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }
    QString text(const char* name) const { return child<QLabel>(name)->text(); }
    TWebBrowser* pane() const { return child<TWebBrowser>("WB_Files"); }

    // Runs `during` at the run's first event point, then presses Start.
    void startWith(std::function<void()> during)
    {
        // The zero timer waits until events are processed, which the run does while the click is
        // still being handled. `during` and the run are therefore both over when this returns.
        QTimer::singleShot(0, form.get(), std::move(during));
        click(child<QWidget>("I_Start"));
    }
};

TEST_F(Behaviour, StartUpStateIsIdleWithTheAboutPanelHidden)
{
    showWindow();
    for (const char* name : {"I_Start", "I_Close"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : {"I_Abort", "E_FileSize", "L_FileSize", "P_Searched", "P_Found", "P_About"})
        EXPECT_FALSE(shown(name)) << name;
    // Abort and Exit share one spot, which the double-click test further down builds on.
    EXPECT_EQ(child<QWidget>("I_Abort")->pos(), child<QWidget>("I_Close")->pos());
    for (const char* name : {"L_CurDir", "L_NumFiles", "L_NumDirs", "L_TotSize"})
        EXPECT_TRUE(text(name).isEmpty()) << name;
    EXPECT_TRUE(child<QAbstractButton>("RB_All")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("CheckBox_SubDirs")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("CB_MainOnly")->isChecked());
    EXPECT_FALSE(scan->state().bDebug);
}

TEST_F(Behaviour, StartRunsAScanIntoTheReportPaneAndShowsTheCounts)
{
    showWindow();
    openFolder(tree.path("Data"));
    click(child<QWidget>("I_Start"));

    EXPECT_TRUE(shown("P_Searched"));
    EXPECT_TRUE(shown("P_Found"));
    // The start folder is not counted among the 3. The four files hold 5,000 + 3 x 2,000 = 11,000
    // bytes, which is 0.011 in millions of bytes.
    EXPECT_EQ(text("L_NumDirs"), QStringLiteral("3"));
    EXPECT_EQ(text("L_NumFiles"), QStringLiteral("4"));
    EXPECT_EQ(text("L_TotSize"), QStringLiteral("0.011"));
    EXPECT_EQ(text("L_CurDir"), QString::fromStdString(tree.path("Data") + "/..."));
    EXPECT_TRUE(pane()->isClosed());
    EXPECT_TRUE(pane()->documentText().endsWith(ReportTexts::footer()));
    EXPECT_TRUE(pane()->toPlainText().contains(QStringLiteral("./one/")));
    EXPECT_TRUE(shown("I_Start") && shown("I_Close") && !shown("I_Abort"));

    // Nothing hides the panels again.
    click(child<QWidget>("I_Start"));
    EXPECT_TRUE(shown("P_Searched") && shown("P_Found"));
}

TEST_F(Behaviour, ReportModesShowTheSizeEntryAndFilesOverClearsTopLevelOnly)
{
    showWindow();
    auto* mainOnly = child<QAbstractButton>("CB_MainOnly");
    const struct {
        const char* radio;
        bool sizeShown;
        bool mainOnlyAfter;
    } steps[] = {{"RB_FoldersOver", true, true}, {"RB_FilesOver", true, false},
                 {"RB_All", false, false},       {"RB_FoldersOver", true, false}};
    // The steps build on each other: Folders Over is expected with top level only checked the
    // first time and unchecked the last, because Files Over cleared it in between and no other
    // mode sets it back.
    for (const auto& step : steps) {
        QTest::mouseClick(child<QWidget>(step.radio), Qt::LeftButton);
        EXPECT_TRUE(child<QAbstractButton>(step.radio)->isChecked()) << step.radio;
        EXPECT_EQ(shown("E_FileSize"), step.sizeShown) << step.radio;
        EXPECT_EQ(shown("L_FileSize"), step.sizeShown) << step.radio;
        EXPECT_EQ(mainOnly->isChecked(), step.mainOnlyAfter) << step.radio;
    }
    // A click on the button already checked runs nothing.
    QTest::mouseClick(child<QWidget>("RB_FilesOver"), Qt::LeftButton);
    // Files Over is the checked button by now, so the box is set by hand and must survive a second
    // click on it.
    mainOnly->setChecked(true);
    QTest::mouseClick(child<QWidget>("RB_FilesOver"), Qt::LeftButton);
    EXPECT_TRUE(mainOnly->isChecked());
}

TEST_F(Behaviour, TheAboutImageTogglesThePanelAndItsMinimumHeight)
{
    showWindow();
    const int frameHeight = form->frameGeometry().height() - form->height();
    // `resize` takes the height without the frame, while the test speaks of outer heights: with a
    // frame of 30, an outer 400 means resizing to 370.
    form->resize(form->width(), 400 - frameHeight);
    // The window system may answer a resize later, so the height is polled rather than read once.
    QTRY_COMPARE(form->outerHeight(), 400);
    const int top = form->frameGeometry().top();

    click(child<QWidget>("I_About"));
    EXPECT_TRUE(shown("P_About"));
    // Raising the minimum from 245 to 610 makes the window grow, since 400 is now too small; its
    // top edge must stay where it was.
    QTRY_COMPARE(form->outerHeight(), 610);
    EXPECT_EQ(form->frameGeometry().top(), top);
    EXPECT_EQ(form->minimumOuterSize().height(), 610);

    click(child<QWidget>("I_About"));
    EXPECT_FALSE(shown("P_About"));
    EXPECT_EQ(form->minimumOuterSize().height(), 245);
    EXPECT_EQ(form->outerHeight(), 610) << "hiding leaves the size";
    // Shrinking to 245 shows that the lower minimum is really in force again and not just
    // reported.
    form->resize(form->width(), 245 - frameHeight);
    QTRY_COMPARE(form->outerHeight(), 245);

    // The close image and Start hide the panel but leave the minimum at 610.
    click(child<QWidget>("I_About"));
    click(child<QWidget>("I_AboutCloset"));
    EXPECT_FALSE(shown("P_About"));
    EXPECT_EQ(form->minimumOuterSize().height(), 610);
    // Three clicks from a hidden panel: the first opens it, the second hides it and brings the
    // minimum back to 245, the third opens it and sets 610 anew. The 610 found after Start thus
    // comes from this last opening and not from the close image before.
    click(child<QWidget>("I_About"));
    click(child<QWidget>("I_About"));
    click(child<QWidget>("I_About"));
    openFolder(tree.path("Data"));
    click(child<QWidget>("I_Start"));
    EXPECT_FALSE(shown("P_About"));
    EXPECT_EQ(form->minimumOuterSize().height(), 610);
}

TEST_F(Behaviour, ExitAndCloseEachSaveThePlacementOnce)
{
    showWindow();
    click(child<QWidget>("I_Close"));
    // One saved placement is four writes: top, left, width and height.
    EXPECT_EQ(CountingStore::writes, 4);

    // The counter is static and shared by both saves, so it is set back for the close to be
    // counted alone.
    CountingStore::writes = 0;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(CountingStore::writes, 4);
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(gReportedErrors.isEmpty());
}

// A save that fails part-way loses the placement only: its error is shown
// once, and the window closes all the same.
TEST_F(Behaviour, ASaveFailingPartWayIsReportedOnceAndTheWindowCloses)
{
    showWindow();
    CountingStore::failOn = QStringLiteral("Form_Treeweigh_Left");
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(gReportedErrors, QStringList{QStringLiteral("Failed to set data for 'Form_Treeweigh_Left'")});
}

TEST_F(Behaviour, AStoredPlacementRestoresTheSizeCentredOnTheNearestScreen)
{
    // The screens: the primary one 1600 x 1200 at (0, 0), the second one
    // 1280 x 1024 at (1600, 0); neither has a panel.
    const struct {
        const char* what;
        int left, top, width, height; // as stored
        // The centre of the stored rectangle picks the screen, the size is cut to that screen, and
        // the result is centred on it. Second case: the centre (2100, 400) is on the second
        // screen, so left is 1600 + (1280 - 800) / 2 = 1840 and top is (1024 - 600) / 2 = 212.
        QRect placed;                 // the outer rectangle on screen
    } cases[] = {
        {"far off every screen: the nearest one is the primary", -3000, -3000, 900, 300, QRect(350, 450, 900, 300)},
        {"its centre on the second screen", 1700, 100, 800, 600, QRect(1840, 212, 800, 600)},
        {"larger than the second screen", 1700, 100, 1500, 1100, QRect(1600, 0, 1280, 1024)},
        {"as large as the primary screen", 0, 0, 1600, 1200, QRect(0, 0, 1600, 1200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store takes top before left, the other way round from the table.
        storePlacement(QString::number(c.top), QString::number(c.left), QString::number(c.width),
                       QString::number(c.height));
        showWindow();
        EXPECT_EQ(form->frameGeometry(), c.placed);
        // Window and scan are dropped after each case so that the next placement meets a new
        // window.
        form.reset();
        scan.reset();
    }
}

TEST_F(Behaviour, AbortStopsTheRunAndAStartWhileItUnwindsIsIgnored)
{
    showWindow();
    openFolder(tree.path("Data"));
    // An ASSERT inside the lambda leaves the lambda only, and a run without event points would
    // never call it. The flag, set on its last line, proves that all the checks in it were
    // reached.
    bool checkedDuringRun = false;
    startWith([&] {
        ASSERT_TRUE(shown("I_Abort"));
        click(child<QWidget>("I_Abort"));
        EXPECT_TRUE(text("L_CurDir").isEmpty());
        EXPECT_TRUE(shown("I_Start") && shown("I_Close") && !shown("I_Abort"));
        const QString before = pane()->documentText();
        click(child<QWidget>("I_Start")); // the aborted run is still unwinding
        EXPECT_EQ(pane()->documentText(), before) << "no second run began";
        checkedDuringRun = true;
    });
    EXPECT_TRUE(checkedDuringRun);
    // Aborting does not cut the report off: by the time the click on Start returns, the run has
    // written its footer and closed the document.
    EXPECT_TRUE(pane()->isClosed());
    EXPECT_TRUE(pane()->documentText().endsWith(ReportTexts::footer()));
    EXPECT_TRUE(shown("I_Start") && !shown("I_Abort"));
}

// The report of an aborted run is closed as any other and looks finished:
// while it is on show, the current-folder strip says where the run stopped.
TEST_F(Behaviour, AnAbortedReportIsToldOfInTheFolderStripUntilTheNextRun)
{
    // Parents come first, because each call makes a single folder.
    for (const char* folder : {"Chain", "Chain/a", "Chain/a/b"})
        tree.folder(folder);
    tree.file("Chain/a/b/f", 3000);
    showWindow();
    const QString chain = QString::fromStdString(tree.path("Chain"));
    const struct {
        const char* abortAt; // the strip's text while the run reads the folder
        // During the run the strip shows paths relative to the start (`./a/`), but the abort text
        // gives the full one (`<chain>/a/`). Aborting before the first folder and in the start
        // folder therefore read the same.
        QString shown;
    } cases[] = {
        {nullptr, QStringLiteral("Aborted: the report and its totals are partial. Stopped at %1/").arg(chain)},
        {"./", QStringLiteral("Aborted: the report and its totals are partial. Stopped at %1/").arg(chain)},
        {"./a/", QStringLiteral("Aborted: the report and its totals are partial. Stopped at %1/a/").arg(chain)},
        {"./a/b/", QStringLiteral("Aborted: the report and its totals are partial. Stopped at %1/a/b/").arg(chain)},
    };
    openFolder(tree.path("Chain"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abortAt ? c.abortAt : "before the first folder");
        // At every event point of the run, until the strip reads the folder.
        QTimer atEventPoints;
        QObject::connect(&atEventPoints, &QTimer::timeout, form.get(), [&] {
            // Has to come before the label is read: the test compares the strip's text, so a
            // caption still held back would make it miss the folder.
            form->showPendingCaptions();
            if (c.abortAt && text("L_CurDir") != QLatin1String(c.abortAt))
                return;
            // Stopped before the click, so that no later event point presses Abort again while the
            // run unwinds. The check after the run also takes a timer still active as a sign that
            // the folder never came up.
            atEventPoints.stop();
            click(child<QWidget>("I_Abort"));
        });
        atEventPoints.start(0);
        click(child<QWidget>("I_Start"));
        EXPECT_FALSE(atEventPoints.isActive()) << "the run was not aborted";
        EXPECT_TRUE(pane()->isClosed());
        EXPECT_TRUE(pane()->documentText().endsWith(ReportTexts::footer()));
        EXPECT_EQ(text("L_CurDir"), c.shown);
    }

    // A run that ends by itself shows its end text again.
    click(child<QWidget>("I_Start"));
    EXPECT_EQ(text("L_CurDir"), chain + QStringLiteral("/..."));
    EXPECT_EQ(text("L_TotSize"), QStringLiteral("0.003"));
}

TEST_F(Behaviour, TheSecondClickOfADoubleClickOnAbortIsNotTakenByExit)
{
    showWindow();
    openFolder(tree.path("Data"));
    // Taken from the platform's setting instead of a fixed number, so the click times below stay
    // on the right side of the limit on any desktop.
    const int doubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QWindow* window = form->windowHandle();
    // Abort and Exit share one place: both clicks land on the same spot.
    const QPoint spot = child<QWidget>("I_Abort")->mapTo(form.get(), QPoint(5, 5));
    // Clicks with the input times a desktop would give them.
    const int start = 50'000'000;
    auto clickAt = [&](int time) {
        // The events go to the window at a position, not to a named control, so whichever picture
        // is on top at that moment receives them. That is how the second click can land on Exit.
        qt_handleMouseEvent(window, spot, window->mapToGlobal(spot), Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, {}, time);
        qt_handleMouseEvent(window, spot, window->mapToGlobal(spot), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, {}, time + 20);
    };
    bool clickedDuringRun = false;
    startWith([&] {
        ASSERT_TRUE(shown("I_Abort"));
        clickAt(start);
        ASSERT_TRUE(shown("I_Close")) << "Exit is under the pointer at once";
        // One millisecond inside the interval, counted from the press on Abort. The last click of
        // the test comes just one millisecond after this one and must work, so an ignored click
        // may not start the wait afresh. With an interval of 400, the presses are at 0, 399 and
        // 400.
        clickAt(start + doubleClickTime - 1);
        clickedDuringRun = true;
    });
    ASSERT_TRUE(clickedDuringRun);
    EXPECT_EQ(CountingStore::writes, 0) << "Exit did not save the placement";
    EXPECT_TRUE(pane()->isClosed()) << "the aborted run finished its report";
    EXPECT_EQ(text("L_CurDir"), QStringLiteral("Aborted: the report and its totals are partial. Stopped at ")
                                   + QString::fromStdString(tree.path("Data") + "/"));

    // Once the double-click time has passed, a click on Exit ends the program.
    clickAt(start + doubleClickTime);
    EXPECT_EQ(CountingStore::writes, 4);
}

TEST_F(Behaviour, TheReportPaneKeepsItsWidthFromStartUpThroughShortAndLongReports)
{
    tree.folder("Long");
    // Enough rows to overflow the pane; the last check of the test makes sure they do, as a report
    // that fits would prove nothing about scrolling.
    for (int i = 0; i < 80; ++i)
        tree.folder("Long/f" + std::to_string(i));
    showWindow();
    ReportTableView* view = pane()->tableView();
    // The width of the empty pane is the measure for both reports: a scroll bar that came and went
    // would change it and lay the report out anew.
    const int width = view->viewport()->width();
    EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << "the empty pane";

    for (const char* folder : {"Data", "Long"}) {
        openFolder(tree.path(folder));
        click(child<QWidget>("I_Start"));
        ASSERT_TRUE(pane()->isClosed()) << folder;
        EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << folder;
        EXPECT_EQ(view->viewport()->width(), width) << folder;
    }
    EXPECT_GT(view->documentSize().height(), view->viewport()->height()) << "the long report scrolls";
}

TEST_F(Behaviour, ACloseDuringARunSavesLetsTheRunFinishThenEndsTheProgram)
{
    showWindow();
    openFolder(tree.path("Data"));
    bool runFinished = false;
    // The run is started from inside `exec()`, because a request to end the program has no effect
    // before the event loop runs.
    QTimer::singleShot(0, form.get(), [&] {
        startWith([&] {
            // The close is refused, yet the placement is already saved at this point, in the
            // middle of the run.
            EXPECT_FALSE(form->close());
            EXPECT_EQ(CountingStore::writes, 4);
            EXPECT_FALSE(form->isHidden()) << "the window stays while the run goes on";
        });
        runFinished = pane()->isClosed();
    });
    // If the run's end never asks the program to end, this stops the loop after ten seconds with
    // 99, and the test fails instead of hanging.
    QTimer::singleShot(10000, form.get(), [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the run's end asks the program to end";
    EXPECT_TRUE(runFinished);
    EXPECT_EQ(text("L_NumDirs"), QStringLiteral("3"));
}

TEST_F(Behaviour, AnErrorInARunShowsItsMessageAndLeavesAbortToRestoreTheIdleLook)
{
    // `chain` hands over the descriptor of the deepest folder, which is closed at once: only the
    // 300 nested folders are needed.
    tree.folder("deep");
    ::close(tree.chain("deep", 300, "d"));
    showWindow();
    openFolder(tree.path("deep"));
    click(child<QWidget>("I_Start"));

    EXPECT_EQ(gReportedErrors, QStringList({QStringLiteral("Range check error.")}));
    // An error leaves the window looking busy: Start and Exit stay hidden and the report stays
    // open. The click on Abort below is what brings the idle look back, although no run is going
    // any more.
    EXPECT_FALSE(shown("I_Start") || shown("I_Close"));
    EXPECT_TRUE(shown("I_Abort"));
    EXPECT_FALSE(pane()->isClosed());
    EXPECT_TRUE(pane()->toPlainText().contains(QStringLiteral("Size in MB"))) << "what was written is on show";

    click(child<QWidget>("I_Abort"));
    EXPECT_TRUE(shown("I_Start") && shown("I_Close") && !shown("I_Abort"));
    // The next run replaces the unfinished report.
    openFolder(tree.path("Data"));
    // The closed report shows that the failed run left nothing behind that keeps a new one from
    // starting and finishing.
    click(child<QWidget>("I_Start"));
    EXPECT_TRUE(pane()->isClosed());
}

} // namespace
