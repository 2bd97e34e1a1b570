// The window's keys and context menus: F5 and Esc, the report pane's Open
// Folder, Copy Path and Save Report As, and the Options box's walk options.

#include "ExcludeDialog.h"
#include "OptionsMenu.h"
#include "ReportFileFormats.h"
#include "ReportPaneMenu.h"
#include "ReportIndex.h"
#include "ReportTableView.h"
#include "TDirectoryListBox.h"
#include "TWebBrowser.h"
#include "TreemapView.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSysInfo>
#include <QTimer>

#include <sys/mount.h>
#include <sys/stat.h>

#include <functional>
#include <iterator>

namespace {

// Closes the next message box and gives back its text.
QString closeNextMessage(const std::function<void()>& action)
{
    // The handler is set up before the action runs, since the box opens inside the action and
    // holds it until the handler accepts it. The text is captured by reference and read after the
    // action returns.
    QString text;
    whenUp<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    action();
    return text;
}

// A file that cannot be opened gives a marker text and not an empty array, so a test comparing
// bytes can tell a missing file from one that was written empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Drives the real window over the prepared tree and reads the results back from its widgets. The
// base of the suites for options and scans too, so a change to runOver, rowOf or menuAt reaches
// those tests as well.
class MenusAndKeys : public WindowWithDataFixture {
protected:
    // Widgets are looked up by name on each call and not kept in fields, because some tests
    // destroy the window and build a new one, after which a kept pointer would dangle.
    TDirectoryListBox* folders() const { return child<TDirectoryListBox>("DirectoryListBox_Start"); }
    TWebBrowser* pane() const { return child<TWebBrowser>("WB_Files"); }
    ReportTableView* table() const { return pane()->tableView(); }
    // isHidden() asks whether the widget itself was hidden, whatever its parents are. isVisible()
    // would also be false for a picture that is merely inside a window not shown yet.
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }

    // Needed by tests that press the window's own keys, which act only in the active window. A
    // failed ASSERT leaves just this helper; the calling test goes on after it.
    void showActive()
    {
        showWindow();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A run over `folder` with a row for every folder (or, in Files Over
    // with 0 MB, for every file).
    void runOver(const std::string& folder, bool fileRows = false)
    {
        ASSERT_TRUE(folders()->setDirectoryPath(QByteArray::fromStdString(folder)));
        // Nothing here switches Files Over off again, so the choice outlasts the call. A test that
        // wants both kinds of run makes the folder run first, as the Open Folder test does.
        if (fileRows) {
            QTest::mouseClick(child<QWidget>("RB_FilesOver"), Qt::LeftButton);
            child<QLineEdit>("E_FileSize")->setText(QStringLiteral("0"));
        }
        child<QAbstractButton>("CB_MainOnly")->setChecked(false);
        click(child<QWidget>("I_Start"));
        // The click returns only after the run has ended, so the pane can be checked at once. To
        // look at the window during a run, a test queues a zero timer before the click.
        ASSERT_TRUE(pane()->isClosed());
        // Delivers what the run left queued, so that the rows have settled before a test asks for
        // their places.
        QApplication::processEvents();
    }

    // The row whose last cell reads `path`.
    qsizetype rowOf(const QString& path) const
    {
        // The path is taken from the last cell and not from a fixed column, because a comparison
        // adds a column: five cells in a plain row, six in a compared one. The number found is the
        // row's place in the index, which sorting does not change.
        for (qsizetype r = 0; r < table()->index().rowCount(); ++r)
            if (table()->index().row(r).cells.back().plainText() == path)
                return r;
        // A missing row marks the test as failed but still gives back 0, since a function with a
        // return value cannot use ASSERT. Callers may therefore call this just to check that a row
        // exists.
        ADD_FAILURE() << "no row " << path.toStdString();
        return 0;
    }

    QPoint rowPoint(qsizetype row) const
    {
        // With no report there is no row to measure, so a fixed point near the top left stands in.
        // That lets menuAt(0) open the menu on an empty pane.
        if (row >= table()->index().rowCount())
            return QPoint(20, 10);
        // rowTop counts from the top of the whole report, so the scrolled distance is taken off to
        // get a viewport position. With a top of 200 and 150 scrolled away, the click lands at 54,
        // four pixels inside the row.
        const int y = table()->rowTop(row) - table()->verticalScrollBar()->value() + 4;
        return QPoint(20, y);
    }

    // Right-clicks `row` and gives back each item of the menu that opens,
    // with whether it is enabled; `pick` (if any) is then triggered.
    QMap<QString, bool> menuAt(qsizetype row, const QString& pick = {})
    {
        // Filled by the handler while the menu is open. The handler has to be waiting before the
        // event is sent, because sendEvent does not come back until the menu has closed.
        QMap<QString, bool> items;
        whenUp<QMenu>([&items, pick](QMenu* menu) {
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    items.insert(action->text(), action->isEnabled());
                if (action->text() == pick)
                    chosen = action;
            }
            // The menu is closed before the chosen item is triggered, as the item may open a
            // dialog of its own, like Save Report As…, which should not have to compete with an
            // open popup for the input.
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        QWidget* viewport = table()->viewport();
        const QPoint at = rowPoint(row);
        // The context menu event is built by hand and sent straight to the viewport, with the same
        // point in local and in screen coordinates: the first finds the row, the second places the
        // menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return items;
    }
};

// --- Keys -------------------------------------------------------------------

TEST_F(MenusAndKeys, F5StartsAndEscAbortsOnlyWhileTheirPictureIsShown)
{
    showActive();
    ASSERT_TRUE(folders()->setDirectoryPath(QByteArray::fromStdString(tree.path("Data"))));
    EXPECT_EQ(child<QWidget>("I_Start")->toolTip(), QStringLiteral("Start Processing (F5)"));
    EXPECT_EQ(child<QWidget>("I_Abort")->toolTip(), QStringLiteral("Abort (Esc)"));

    // Idle: Esc does nothing (Abort would empty the folder strip).
    child<QLabel>("L_CurDir")->setText(QStringLiteral("kept"));
    QTest::keyClick(folders(), Qt::Key_Escape);
    EXPECT_EQ(child<QLabel>("L_CurDir")->text(), QStringLiteral("kept"));

    // F5 from the size entry's focus starts a run; inside it F5 starts no
    // other, and Esc from the folder list aborts it.
    bool sawRun = false;
    // The timer can only fire once events are handled again, and that first happens inside the run
    // that F5 starts below. If it fired outside a run, the Abort picture would be hidden and
    // sawRun would stay false.
    QTimer::singleShot(0, form.get(), [&] {
        sawRun = shown("I_Abort");
        QTest::keyClick(table(), Qt::Key_F5);
        EXPECT_FALSE(shown("I_Start")) << "F5 while running";
        EXPECT_FALSE(scan->state().bAbort);
        // The abort shows at once: the flag in the scan's state is set and the two pictures have
        // changed places before the key click returns, though the run itself has yet to unwind.
        QTest::keyClick(folders(), Qt::Key_Escape);
        EXPECT_TRUE(scan->state().bAbort) << "Esc while running";
        EXPECT_TRUE(shown("I_Start") && !shown("I_Abort"));
    });
    child<QWidget>("E_FileSize")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // keyClick came back only after the run was over, so both the flag set inside it and the
    // closed report can be checked here without waiting.
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(pane()->isClosed());
    EXPECT_TRUE(shown("P_Searched"));
}

TEST_F(MenusAndKeys, KeysDoNothingWhileAModalBoxIsUp)
{
    showActive();
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("modal"), QMessageBox::Ok, form.get());
    // Modality has to be set before the box is shown to take effect. show() is used in place of
    // exec() so that the test keeps control and can press keys while the box is up.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(form.get(), Qt::Key_F5);
    QTest::keyClick(folders(), Qt::Key_F5);
    // P_Searched appears with a run, as the test above checks, so its staying hidden, together
    // with an empty document, shows that neither key press started one.
    EXPECT_FALSE(shown("P_Searched")) << "no run began";
    EXPECT_TRUE(pane()->documentText().isEmpty());
}

// --- The report pane's menu ---------------------------------------------------

TEST_F(MenusAndKeys, ReportMenuItemsApplyOnlyToAFinishedReportAndARowWithAPath)
{
    showWindow();
    // No report yet.
    QMap<QString, bool> items = menuAt(0);
    // The default handed to value() is the opposite of what is expected, here and below. An item
    // missing from the menu then reads as true and fails the check, where a plain lookup would
    // read false and pass.
    EXPECT_EQ(items.value(QStringLiteral("Open Folder"), true), false);
    EXPECT_EQ(items.value(QStringLiteral("Copy Path"), true), false);
    EXPECT_EQ(items.value(QStringLiteral("Save Report As…"), true), false);

    runOver(tree.path("Data"));
    // The header has no path, so Open Folder is off there, while saving concerns the whole report
    // and stays on for whichever row was clicked.
    items = menuAt(0); // the header row
    EXPECT_FALSE(items.value(QStringLiteral("Open Folder"), true));
    EXPECT_TRUE(items.value(QStringLiteral("Save Report As…"), false));
    EXPECT_TRUE(items.contains(QStringLiteral("&Copy"))) << "the view's own items stay";
    items = menuAt(rowOf(QStringLiteral("./two/")));
    EXPECT_TRUE(items.value(QStringLiteral("Open Folder"), false));

    // During a run none applies.
    QMap<QString, bool> during;
    // The menu is opened from inside the run. Should the timer not fire, the map stays empty and
    // the defaults of true below make both checks fail.
    QTimer::singleShot(0, form.get(), [&] { during = menuAt(1); });
    click(child<QWidget>("I_Start"));
    EXPECT_FALSE(during.value(QStringLiteral("Open Folder"), true));
    EXPECT_FALSE(during.value(QStringLiteral("Save Report As…"), true));
}

TEST_F(MenusAndKeys, OpenFolderOpensTheFolderOfTheRowUnderThePointer)
{
    const std::string cafe = "caf\xe9"; // Latin-1: not UTF-8
    tree.folder("Data/two/deep");
    tree.folder("Data/" + cafe);
    tree.folder("Data/" + cafe + "/inner");
    tree.file("Data/" + cafe + "/inner/g", 1000);
    showWindow();
    QList<QUrl> opened;
    // The opener stands in for the desktop's file manager: it records the address and reports
    // success, so no program is started by the test.
    form->reportPaneMenu().setFolderOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const auto url = [this](const std::string& relative) {
        return QUrl::fromLocalFile(QString::fromStdString(tree.path(relative)));
    };

    runOver(tree.path("Data"));
    menuAt(rowOf(QStringLiteral("./two/deep/")), QStringLiteral("Open Folder"));
    menuAt(rowOf(QStringLiteral("./")), QStringLiteral("Open Folder"));
    // A name shown with U+FFFD: the deepest folder whose path is exact.
    menuAt(rowOf(QStringLiteral("./caf\uFFFD/inner/")), QStringLiteral("Open Folder"));
    EXPECT_EQ(opened, (QList<QUrl>{url("Data/two/deep"), url("Data"), url("Data")}));

    // File rows: the folder they lie in; a start folder that is not UTF-8
    // goes to the file manager byte for byte.
    opened.clear();
    runOver(tree.path("Data/" + cafe), true);
    menuAt(rowOf(QStringLiteral("./inner/g")), QStringLiteral("Open Folder"));
    // An ASSERT, because the next line reads the first element and an empty list would crash the
    // test instead of failing it.
    ASSERT_EQ(opened.size(), 1);
    // The encoded forms are compared because the lone byte E9 is not valid UTF-8 and would be lost
    // in a decoded string. It must come out as %E9; the UTF-8 form of the same letter would be
    // %C3%A9.
    EXPECT_EQ(opened[0].toEncoded(), QUrl::fromLocalFile(QString::fromStdString(tree.path("Data"))).toEncoded()
                                         + "/caf%E9/inner");

    runOver(tree.path("Data"), true);
    opened.clear();
    menuAt(rowOf(QStringLiteral("./one/f")), QStringLiteral("Open Folder"));
    menuAt(rowOf(QStringLiteral("./a.bin")), QStringLiteral("Open Folder"));
    // ./one/f lies in one, so that folder is opened. ./a.bin has no folder between it and the
    // start, so its folder is the start folder itself.
    EXPECT_EQ(opened, (QList<QUrl>{url("Data/one"), url("Data")}));

    // A file manager that cannot be started is told of, with the reason and
    // how to set one.
    form->reportPaneMenu().setFolderOpener([](const QUrl&) { return false; });
    // openFolderOf is called directly with a row number, without a menu, as only the message is of
    // interest. The opener set above returns false, which is the sign for a failed start.
    const QString error = closeNextMessage([&] { form->reportPaneMenu().openFolderOf(rowOf(QStringLiteral("./a.bin"))); });
    // Only the first line is compared as a whole. The reason and the advice come on later lines
    // and are looked for by their key phrases, so their layout may change freely.
    EXPECT_EQ(error.section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("Cannot open the folder %1 in the file manager.").arg(QString::fromStdString(tree.path("Data"))));
    EXPECT_TRUE(error.contains(QStringLiteral("No program is set to open folders."))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("xdg-mime default NAME.desktop inode/directory"))) << error.toStdString();
}

TEST_F(MenusAndKeys, CopyPathCopiesTheFullPathOfEverySelectedRow)
{
    showWindow();
    runOver(tree.path("Data"));
    QWidget* viewport = table()->viewport();
    // A plain click starts a new selection and each Control click adds to it. The clicks go
    // ./one/, ./three/, header, ./, an order unlike the report's, so the result shows which order
    // the copy follows.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowPoint(rowOf(QStringLiteral("./one/"))));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(rowOf(QStringLiteral("./three/"))));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(0)); // the header: no path
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowPoint(rowOf(QStringLiteral("./"))));
    // Cleared after the clicks and before the copy, so that text left from earlier cannot satisfy
    // the comparison.
    QApplication::clipboard()->clear();
    menuAt(rowOf(QStringLiteral("./one/")), QStringLiteral("Copy Path"));

    const QString data = QString::fromStdString(tree.path("Data"));
    QStringList expected;
    // The expected lines are gathered by walking the report from top to bottom, so they stand in
    // its order and not in that of the clicks. mid(1) drops the dot: ./one/ becomes the start
    // folder followed by /one/, and ./ becomes the start folder followed by a slash.
    for (qsizetype r = 0; r < table()->index().rowCount(); ++r) {
        const QString path = table()->index().row(r).cells.back().plainText();
        if (path == QLatin1String("./one/") || path == QLatin1String("./three/") || path == QLatin1String("./"))
            expected << data + path.mid(1);
    }
    // Guards the comparison below: if a path were missing from the report, expected list and
    // clipboard could both be short and still agree.
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // A right click outside the selection means the row under the pointer.
    QApplication::clipboard()->clear();
    const QMap<QString, bool> items = menuAt(rowOf(QStringLiteral("./two/")), QStringLiteral("Copy Path"));
    EXPECT_TRUE(items.value(QStringLiteral("Copy Path"), false));
    EXPECT_EQ(QApplication::clipboard()->text(), data + QStringLiteral("/two/\n"));
}

TEST_F(MenusAndKeys, TheMapTakesTheReportsPlaceAndItsTilesAndTheRowsSelectEachOther)
{
    showActive();
    runOver(tree.path("Data"));
    // Taken while the report is still on show, to be compared with the map's geometry once the map
    // has replaced it.
    const QRect reportPlace = table()->geometry();
    EXPECT_EQ(pane()->mapView()->map(), nullptr) << "no map is made until it is shown";
    QMap<QString, bool> items = menuAt(rowOf(QStringLiteral("./one/")), QStringLiteral("Show Map"));
    EXPECT_TRUE(items.value(QStringLiteral("Show Map"), false));
    ASSERT_TRUE(pane()->showsMap());
    TreemapView* map = pane()->mapView();
    ASSERT_NE(map->map(), nullptr);
    EXPECT_EQ(map->geometry(), reportPlace) << "the map takes the report's place";
    // The key is the window's: it acts once the window is active again
    // after the menu (which takes a while under an emulator).
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The key is a switch: the first press goes back from the map to the report, the second brings
    // the map up again for the rest of the test.
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(pane()->showsMap());
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(pane()->showsMap());

    // Sorted by size, so that rows are not where the report wrote them
    // (rowOf gives a row's place in the report as written).
    table()->setSort(0, true);
    // Three numberings meet here. rowOf gives a row's place in the index, the map counts its items
    // from the first row of the kept block, and the table counts positions as sorted. With the
    // block starting at 2, index row 5 is item 3, at whatever position the sort put it.
    const qsizetype first = table()->index().keptBlock().first;
    const auto itemOf = [&](const QString& path) { return rowOf(path) - first; };
    const auto positionOf = [&](const QString& path) { return table()->positionOfIndexRow(rowOf(path)); };
    const auto shownPathOf = [&](qsizetype position) { return table()->shownRow(position).cells.back().plainText(); };
    // Makes sure the sort really moved this row. If position and index row were equal, code that
    // mixed up the two numbers would pass unnoticed.
    ASSERT_NE(positionOf(QStringLiteral("./two/")), rowOf(QStringLiteral("./two/")));

    // A click on the tile of ./two/ selects its row.
    const QRectF twoTile = map->tileRect(itemOf(QStringLiteral("./two/")));
    // An empty tile has no inside to click, so the centre used below would hit something else or
    // nothing.
    ASSERT_FALSE(twoTile.isEmpty());
    QTest::mouseClick(map, Qt::LeftButton, {}, twoTile.center().toPoint());
    ASSERT_EQ(table()->selectedRows().size(), 1u);
    // selectedRows gives positions as sorted, so the path is read through shownRow. Looking the
    // number up in the index would give another folder's path.
    EXPECT_EQ(shownPathOf(table()->selectedRows().front()), QStringLiteral("./two/"));

    // A row selected in the report lights its tile.
    table()->selectRow(positionOf(QStringLiteral("./three/")));
    EXPECT_EQ(map->selectedItem(), itemOf(QStringLiteral("./three/")));

    // The tile's menu is its row's.
    QMap<QString, bool> tileItems;
    // menuAt cannot serve here, as it sends its event to the table's viewport. This handler
    // gathers the same item states from the menu opened on the map.
    whenUp<QMenu>([&tileItems](QMenu* menu) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                tileItems.insert(action->text(), action->isEnabled());
        menu->close();
    });
    const QPoint at = map->tileRect(itemOf(QStringLiteral("./one/"))).center().toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, map->mapToGlobal(at));
    QApplication::sendEvent(map, &event);
    EXPECT_TRUE(tileItems.value(QStringLiteral("Open Folder"), false));
    EXPECT_TRUE(tileItems.value(QStringLiteral("Copy Path"), false));
    // While the map is up the switching item reads Show Report, where the report's menu has Show
    // Map.
    EXPECT_TRUE(tileItems.contains(QStringLiteral("Show Report")));
}

TEST_F(MenusAndKeys, SaveReportAsWritesTheDocumentAsWritten)
{
    TempTree out;
    showWindow();
    runOver(tree.path("Data"));
    const QString target = QString::fromStdString(out.path("report.html"));
    // With no file there, the dialog has nothing to ask about overwriting, and the bytes read
    // later can only come from this save.
    QFile::remove(target);
    whenUp<QFileDialog>([&target](QFileDialog* dialog) {
        EXPECT_EQ(dialog->nameFilters(), ReportFileFormats::filters());
        // The dialog leaves its name field as it is while the field has the
        // focus, which it may have got by now or not: let go of it, so that
        // the name chosen is the one accepted.
        if (QWidget* focused = dialog->focusWidget())
            focused->clearFocus();
        dialog->selectFile(target);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    menuAt(1, QStringLiteral("Save Report As…"));
    const QByteArray saved = fileBytes(target);
    EXPECT_EQ(saved, pane()->documentText().toUtf8());
    // The carriage returns must reach the disk as they are in the document. A save that changed
    // line ends would still look right in a browser but fail here.
    EXPECT_TRUE(saved.contains("</tr>\r\n"));
    EXPECT_TRUE(saved.endsWith("</table></body>\r\n"));

    // Cancelled: nothing written.
    const QString other = QString::fromStdString(out.path("other.html"));
    whenUp<QFileDialog>([&other](QFileDialog* dialog) {
        dialog->selectFile(other);
        dialog->reject();
    });
    form->reportPaneMenu().saveReportAs();
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(MenusAndKeys, SaveReportAsCsvOrJsonWritesTheRowsOfTheReportOnShow)
{
    TempTree out;
    showWindow();
    runOver(tree.path("Data"));
    const QString written = pane()->documentText();
    // Shown sorted, paths Z to A: the files keep the report's own order.
    table()->setSort(4, true);
    const auto& formats = ReportFileFormats::all();
    // The tests rely on this order by number: 0 is HTML, 1 is CSV and 2 is JSON. A format added or
    // moved in the list has to be followed here and in the tests that pick filters by number.
    ASSERT_EQ(formats.size(), 3u);
    const QString csvPath = QString::fromStdString(out.path("report.csv"));
    const QString jsonPath = QString::fromStdString(out.path("report.json"));
    const QString htmlPath = QString::fromStdString(out.path("report.html"));
    ASSERT_TRUE(form->reportPaneMenu().saveReportTo(csvPath, formats[1].filter()));
    ASSERT_TRUE(form->reportPaneMenu().saveReportTo(jsonPath, formats[2].filter()));
    ASSERT_TRUE(form->reportPaneMenu().saveReportTo(htmlPath, formats[0].filter()));
    EXPECT_EQ(fileBytes(htmlPath), written.toUtf8());

    // The table's folder rows, in the order the walk met them, and the start folder.
    const auto folderPaths = [](const std::function<ReportIndex::Row(qsizetype)>& rowAt, qsizetype rows) {
        QStringList paths;
        for (qsizetype r = 0; r < rows; ++r) {
            const QString path = rowAt(r).cells.back().plainText();
            if (path.startsWith(QLatin1String("./")))
                paths << path;
        }
        return paths;
    };
    const qsizetype rows = table()->index().rowCount();
    const QStringList shownPaths = folderPaths([this](qsizetype r) { return table()->index().row(r); }, rows);
    ASSERT_EQ(shownPaths.size(), 4);
    // The saved HTML is read back with the same index class that serves the pane, which shows that
    // the file still parses into the same rows.
    ReportIndex savedHtml;
    savedHtml.append(QString::fromUtf8(fileBytes(htmlPath)));
    EXPECT_EQ(folderPaths([&savedHtml](qsizetype r) { return savedHtml.row(r); }, savedHtml.rowCount()), shownPaths);
    // Proves that the sort was in force. Without it, equal orders in the files would say nothing
    // about which order a save follows.
    EXPECT_NE(folderPaths([this](qsizetype r) { return table()->shownRow(r); }, rows), shownPaths) << "shown sorted";

    const QList<QByteArray> lines = fileBytes(csvPath).split('\n');
    QStringList csvPaths;
    // The path is the sixth field of a folder line. Splitting at each comma is enough because no
    // folder name in this tree contains one or needs quoting.
    for (const QByteArray& line : lines)
        if (line.startsWith("folder,"))
            csvPaths << QString::fromUtf8(line.split(',').at(5));
    EXPECT_EQ(csvPaths, shownPaths);
    // The file ends in a line break, so the split leaves an empty last element and the totals are
    // the one before it. Splitting at \\n alone keeps the \\r of each line, hence its place in the
    // expected text.
    EXPECT_EQ(lines.at(lines.size() - 2), QByteArray("totals,11,,4,3,,,,complete\r"));

    QJsonParseError error{};
    const QJsonObject json = QJsonDocument::fromJson(fileBytes(jsonPath), &error).object();
    // A failed parse gives an empty object, and the path list would then merely be empty; this
    // check names the real cause first.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    QStringList jsonPaths;
    for (const QJsonValue row : json.value(QLatin1String("rows")).toArray())
        jsonPaths << row.toObject().value(QLatin1String("path")).toString();
    EXPECT_EQ(jsonPaths, shownPaths);
    EXPECT_EQ(json.value(QLatin1String("totals")).toObject().value(QLatin1String("status")).toString(),
              QStringLiteral("complete"));
}

TEST_F(MenusAndKeys, TheNamesExtensionChoosesTheFormatAndTheDialogOpensWhereTheLastReportWent)
{
    TempTree out;
    // A home folder of the test's own: nothing lands in the real one.
    const TempTree home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.root()));
    // Puts HOME back on each way out of the test, a failed ASSERT included, as the variable
    // belongs to the process and would otherwise leak into the tests that follow.
    const auto restoreHome = qScopeGuard([&realHome] { qputenv("HOME", realHome); });
    showWindow();
    runOver(tree.path("Data"));
    const QStringList filters = ReportFileFormats::filters();
    const QString folder = QString::fromStdString(out.root());
    // A known ending beats the filter, in either case of letters: rep1.csv is CSV under the HTML
    // filter, and rep2.JSON keeps its spelling. With no known ending the filter's is added after
    // the whole name, so rep5.txt becomes rep5.txt.json and rep.6 becomes rep.6.html.
    const struct {
        const char* typed;
        int filter; // the filter on show: 0 HTML, 1 CSV, 2 JSON
        const char* written;
        const char* format;
    } cases[] = {
        {"rep1.csv", 0, "rep1.csv", "csv"},        {"rep2.JSON", 1, "rep2.JSON", "json"},
        {"rep3.htm", 2, "rep3.htm", "html"},       {"rep4", 1, "rep4.csv", "csv"},
        {"rep5.txt", 2, "rep5.txt.json", "json"}, {"rep.6", 0, "rep.6.html", "html"},
        {"rep7.html", 0, "rep7.html", "html"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString openedIn;
        whenUp<QFileDialog>([&](QFileDialog* dialog) {
            openedIn = dialog->directory().absolutePath();
            dialog->selectNameFilter(filters.at(c.filter));
            // The first report goes to the folder by its full name; after
            // that the dialog is there already.
            const QString name = QString::fromLatin1(c.typed);
            // Typed as a user types it: the name's field has the focus.
            QLineEdit* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A field can hold the focus only in the active window, so the dialog is activated
            // before the field is asked to take it.
            QApplication::setActiveWindow(dialog);
            nameEdit->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(nameEdit->hasFocus());
            nameEdit->setText(first ? folder + QLatin1Char('/') + name : name);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        form->reportPaneMenu().saveReportAs();
        // The first dialog starts in the home folder, as no report has been saved yet. The later
        // ones start where the previous report went, which is why a bare name is enough for them.
        EXPECT_EQ(openedIn, first ? QString::fromStdString(home.root()) : folder);
        first = false;
        const QByteArray saved = fileBytes(folder + QLatin1Char('/') + QLatin1String(c.written));
        const QByteArray format(c.format);
        if (format == "html") {
            EXPECT_EQ(saved, pane()->documentText().toUtf8());
        } else if (format == "csv") {
            EXPECT_TRUE(saved.startsWith("kind,size_kB,")) << saved.left(40).toStdString();
        } else {
            EXPECT_TRUE(saved.startsWith("{")) << saved.left(40).toStdString();
        }
    }
    // One file for each case: a name written twice under different endings, or a leftover
    // temporary file, would raise the count above seven.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), int(std::size(cases))) << "nothing else was written";
}

// The slow-read-fs fixture mounted on a folder of its own: every read of
// its files sleeps, and every open is written to a log. Unmounted at the end.
class SlowReadMount {
public:
    // Does not fail when mounting is impossible but leaves the reason in whyNot, so that a test
    // can skip itself on a machine without FUSE. Callers check whyNot before they use mountPoint.
    SlowReadMount()
    {
        const QString program = QStringLiteral(TREEWEIGH_SLOW_READ_FS);
        if (program.isEmpty()) {
            whyNot = "the fixture slow-read-fs was not built (no libfuse3 for this build)";
            return;
        }
        m_tree.folder("mnt");
        mountPoint = QString::fromStdString(m_tree.path("mnt"));
        m_fixture.setProgram(program);
        // The log lies beside the mount point and not under it, so writing or reading it does not
        // pass through the mounted file system.
        m_fixture.setArguments({QString::fromStdString(m_tree.path("opens.log")), mountPoint});
        m_fixture.start();
        // Waiting also ends when the process has stopped, so a refused mount is reported at once
        // and not after ten seconds. That is why mounted() is asked again below: the wait can
        // succeed without a mount.
        const bool up = QTest::qWaitFor([this] { return mounted() || m_fixture.state() == QProcess::NotRunning; }, 10000);
        if (!up || !mounted())
            whyNot = "FUSE cannot mount here: " + m_fixture.readAllStandardError().trimmed().toStdString();
    }
    ~SlowReadMount()
    {
        // umount2 needs privileges an ordinary user lacks, so fusermount3 is the second way. Both
        // detach lazily, which works even if something still holds a file open.
        if (mounted() && ::umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH) != 0)
            QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), mountPoint});
        // The fixture normally ends once its mount is gone. If it does not within five seconds it
        // is killed, and the second wait lets it finish dying before the QProcess is destroyed.
        if (!m_fixture.waitForFinished(5000))
            m_fixture.kill();
        m_fixture.waitForFinished(5000);
    }
    SlowReadMount(const SlowReadMount&) = delete;
    SlowReadMount& operator=(const SlowReadMount&) = delete;

    // The files opened so far, one line each.
    QStringList opens() const
    {
        QFile log(QString::fromStdString(m_tree.path("opens.log")));
        // A log that does not exist yet reads as no opens, the same as an empty one.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                             : QStringList();
    }

    std::string whyNot; // empty once mounted
    QString mountPoint;

private:
    bool mounted() const
    {
        // A mounted folder is on another device than the folder that contains it, so differing
        // device numbers mean the mount is up. If mnt was not made, stat fails and the answer is
        // no, which lets the destructor run after an early return.
        struct stat folder {};
        struct stat parent {};
        return ::stat(m_tree.path("mnt").c_str(), &folder) == 0 && ::stat(m_tree.root().c_str(), &parent) == 0
            && folder.st_dev != parent.st_dev;
    }

    // Declared before the process, so it is destroyed after it: the folder holding the log and the
    // mount point outlasts the program that uses them.
    TempTree m_tree;
    QProcess m_fixture;
};

// Choosing a file's icon or type never reads the file: on a network folder
// that would be a slow read per file, and a file that blocks when read
// (/proc/kmsg) would hang the program.
TEST_F(MenusAndKeys, TheSaveDialogListsAFolderWithoutReadingItsFiles)
{
    const SlowReadMount mount;
    if (!mount.whyNot.empty())
        GTEST_SKIP() << mount.whyNot;
    showWindow();
    runOver(tree.path("Data"));
    // Starts at -1, so a dialog that did not come up cannot be mistaken for one that listed no
    // files.
    int listed = -1;
    QStringList types;
    whenUp<QFileDialog>([&](QFileDialog* dialog) {
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // Every file listed, not only the reports of the filter on show.
        model->setNameFilters({QStringLiteral("*")});
        // As a user types the folder into the name field, then a file's name.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->clear();
        // Real key presses, unlike setText, also set off whatever the dialog does while a user
        // types, such as completing names, and that must not read files either.
        QTest::keyClicks(name, mount.mountPoint + QStringLiteral("/"));
        dialog->setDirectory(mount.mountPoint);
        const QModelIndex folder = model->index(mount.mountPoint);
        // The model fills in the background, so the count is waited for. Seven is the number of
        // files the fixture serves.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == 7; }, 10000));
        listed = model->rowCount(folder);
        for (int row = 0; row < listed; ++row) {
            // The icon is asked for and thrown away: the asking is what could open the file.
            // Column 2 is the model's type column, whose text is kept for the check below.
            model->data(model->index(row, 0, folder), Qt::DecorationRole);
            types << model->data(model->index(row, 2, folder)).toString();
        }
        QTest::keyClicks(name, QStringLiteral("kmsg"));
        // Gives late work, such as a lookup for the name just typed, time to happen, so that an
        // open caused by it is in the log before the log is read.
        QTest::qWait(300);
        dialog->reject();
    });
    form->reportPaneMenu().saveReportAs();
    EXPECT_EQ(listed, 7);
    // The type is still told, so the empty log after it does not come from types being switched
    // off.
    EXPECT_TRUE(types.contains(QStringLiteral("plain text document"))) << types.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(mount.opens(), QStringList());
}

TEST_F(MenusAndKeys, AFailedSaveSaysWhyAndLeavesWhatWasThere)
{
    TempTree out;
    out.folder("folder");
    out.file("folder/inside", 10);
    out.file("plain", 0);
    out.folder("locked");
    {
        // The old report is written in a block of its own, so the file is flushed and closed
        // before the folder loses its write permission.
        QFile old(QString::fromStdString(out.path("locked/report.html")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    ::chmod(out.path("locked").c_str(), 0555);
    showWindow();
    runOver(tree.path("Data"));
    const QString html = ReportFileFormats::all().front().filter();

    struct Case {
        std::string target;
        bool unlessRoot; // the superuser writes into a read-only folder
    };
    // Three ways to fail: the target is itself a folder, its parent is a plain file, and its
    // parent is a folder without write permission.
    for (const Case& c : {Case{"folder", false}, Case{"plain/report.html", false}, Case{"locked/report.html", true}}) {
        if (c.unlessRoot && ::geteuid() == 0)
            continue;
        const QString target = QString::fromStdString(out.path(c.target));
        // Starts as true, so the check below passes only if saveReportTo was reached and returned
        // false.
        bool saved = true;
        const QString error = closeNextMessage([&] { saved = form->reportPaneMenu().saveReportTo(target, html); });
        EXPECT_FALSE(saved) << c.target;
        EXPECT_TRUE(error.startsWith(QStringLiteral("The report could not be saved as ") + target)) << error.toStdString();
    }
    EXPECT_EQ(fileBytes(QString::fromStdString(out.path("folder/inside"))).size(), 10);
    // Still one entry: the failed save left no temporary file beside the old content.
    EXPECT_EQ(QDir(QString::fromStdString(out.path("folder"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
    EXPECT_EQ(fileBytes(QString::fromStdString(out.path("locked/report.html"))), QByteArray("old report"));
    ::chmod(out.path("locked").c_str(), 0755);
}

// --- The Options box's menu ---------------------------------------------------

class Options : public MenusAndKeys {
protected:
    OptionsMenu& menu() const { return form->optionsMenu(); }

    // The menu's items by text: checked or not.
    QMap<QString, bool> items() const
    {
        // Each call builds a new menu that the caller owns, so the checks reflect the options at
        // this moment and the menu need not be shown.
        const std::unique_ptr<QMenu> m(menu().makeMenu());
        QMap<QString, bool> checked;
        for (QAction* action : m->actions())
            checked.insert(action->text(), action->isChecked());
        return checked;
    }

    void trigger(const QString& text) const
    {
        // A dialog opened by the item runs inside trigger(), so the menu is kept alive until the
        // loop is done. A text that no item has does nothing.
        const std::unique_ptr<QMenu> m(menu().makeMenu());
        for (QAction* action : m->actions())
            if (action->text() == text)
                action->trigger();
    }

    // The tooltips shown where the pointer rests in the Options box, but
    // over a control that has a tooltip of its own.
    QSet<QString> tooltipsOverTheBox() const
    {
        QWidget* box = child<QWidget>("P_Options");
        QWidget* title = child<QWidget>("Label5");
        QSet<QString> tips;
        // Samples the box every four pixels and gathers the tips in a set. Comparing it with a set
        // of one text thus proves that box and title say the same wherever the pointer rests.
        for (int y = 1; y < box->height() - 1; y += 4)
            for (int x = 1; x < box->width() - 1; x += 4) {
                // A tooltip event goes up from the widget under the pointer
                // to the first one that has a tooltip.
                QWidget* shows = box->childAt(x, y) ? box->childAt(x, y) : box;
                while (shows != box && shows->toolTip().isEmpty())
                    shows = shows->parentWidget();
                if (shows == box || shows == title)
                    tips << shows->toolTip();
            }
        return tips;
    }

    // A close by the frame (Exit would also end the test's event loop).
    void exitProgram()
    {
        // Closed first, so the window goes through its normal end, then window and scan are
        // dropped so that the next showWindow starts as a new session does.
        form->close();
        form.reset();
        scan.reset();
    }
};

TEST_F(Options, AllOffAndTheSettingsFileUntouchedUntilTheUserChangesOne)
{
    writeSettings("[Form_Treeweigh]\nForm_Treeweigh_Top=100\nForm_Treeweigh_Left=200\n"
                  "Form_Treeweigh_Width=1000\nForm_Treeweigh_Height=700\n");
    showWindow();
    exitProgram();
    // The baseline is taken after one full session and not from the text written above, since a
    // session may rewrite the file in its own form. The second session is then compared with that.
    const QByteArray afterOne = fileBytes(settingsFile());
    showWindow();
    EXPECT_EQ(items(), (QMap<QString, bool>{{QStringLiteral("Stay on One File System"), false},
                                            {QStringLiteral("Size on Disk"), false},
                                            {QStringLiteral("Exclude…"), false}}));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Options"));
    EXPECT_EQ(tooltipsOverTheBox(), QSet<QString>{QStringLiteral("Right-click or press Alt+O for the walk options.")});
    exitProgram();
    EXPECT_EQ(fileBytes(settingsFile()), afterOne) << "a session without the options leaves the file as it was";
    EXPECT_FALSE(afterOne.contains("[Options]"));

    showWindow();
    trigger(QStringLiteral("Size on Disk"));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Options*"));
    EXPECT_EQ(tooltipsOverTheBox(), QSet<QString>{QStringLiteral("Also on: Size on Disk (right-click or Alt+O to change)")});
    // A separate QSettings reads the file itself, so the checks see what was stored and not what
    // the window holds in memory.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Options/SizeOnDisk")).toString(), QStringLiteral("true"));
    // Changing one option stores the others with it, here the one that is still off.
    EXPECT_EQ(settings.value(QStringLiteral("Options/StayOnOneFileSystem")).toString(), QStringLiteral("false"));
    EXPECT_EQ(settings.value(QStringLiteral("Options/Exclude")).toString(), QString());
    EXPECT_EQ(settings.childGroups(), (QStringList{QStringLiteral("Form_Treeweigh"), QStringLiteral("Options")}));
    EXPECT_EQ(settings.value(QStringLiteral("Form_Treeweigh/Form_Treeweigh_Width")).toString(),
              QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("Form_Treeweigh/Form_Treeweigh_Width")).toString());
    // Dropped without a close this time: the option was already stored when it was chosen and does
    // not depend on an orderly exit.
    form.reset();
    scan.reset();

    // The next start reads them back.
    showWindow();
    EXPECT_TRUE(items().value(QStringLiteral("Size on Disk")));
    trigger(QStringLiteral("Size on Disk"));
    EXPECT_FALSE(items().value(QStringLiteral("Size on Disk")));
    EXPECT_EQ(child<QLabel>("Label5")->text(), QStringLiteral("Options"));
}

TEST_F(Options, StoredValuesAreReadAndBadOnesSetAside)
{
    // The doubled backslashes put \\n into the file, which the INI format reads as a line break.
    // Exclude is thus *.o and ./build on two lines, and the final break adds no empty pattern.
    writeSettings("[Options]\nStayOnOneFileSystem=true\nSizeOnDisk=yes\nExclude=*.o\\n./build\\n\n");
    showWindow();
    EXPECT_TRUE(menu().options().oneFileSystem);
    EXPECT_FALSE(menu().options().diskUsage) << "a value that is not true or false reads as off";
    EXPECT_EQ(menu().options().excludePatterns, (std::vector<std::string>{"*.o", "./build"}));
    EXPECT_TRUE(items().value(QStringLiteral("Exclude…")));
    EXPECT_TRUE(child<QLabel>("Label5")->toolTip().contains(QStringLiteral("Exclude (2 patterns)")));
    QSettings settings(settingsFile(), QSettings::IniFormat);
    // The unreadable value is removed from the file while the good one beside it stays.
    EXPECT_FALSE(settings.contains(QStringLiteral("Options/SizeOnDisk"))) << "deleted";
    EXPECT_TRUE(settings.contains(QStringLiteral("Options/StayOnOneFileSystem")));

    // A value of another type than text counts as bad too.
    form.reset();
    scan.reset();
    // Both values are valid INI but not text: @Variant is how QSettings stores other types, and an
    // unquoted comma makes a value a list.
    writeSettings("[Options]\nStayOnOneFileSystem=@Variant(\\0\\0\\0\\x1\\x1)\nExclude=a, b\n");
    showWindow();
    EXPECT_FALSE(menu().options().oneFileSystem);
    EXPECT_TRUE(menu().options().excludePatterns.empty()) << "a list is not text";
}

TEST_F(Options, TheExcludeDialogTakesOnePatternPerLineAndARunGetsEveryOption)
{
    showWindow();
    whenUp<ExcludeDialog>([](ExcludeDialog* dialog) {
        // The blank line in the middle and the break at the end give no patterns, so four lines
        // yield two.
        dialog->editor()->setPlainText(QStringLiteral("*.tmp\n\n./one\n"));
        dialog->accept();
    });
    trigger(QStringLiteral("Exclude…"));
    trigger(QStringLiteral("Stay on One File System"));
    EXPECT_EQ(menu().options().excludePatterns, (std::vector<std::string>{"*.tmp", "./one"}));

    ASSERT_TRUE(folders()->setDirectoryPath(QByteArray::fromStdString(tree.path("Data"))));
    click(child<QWidget>("I_Start"));
    // The options reach the scan when Start is clicked, including the one left off, so a run works
    // with the settings of its start.
    EXPECT_TRUE(scan->walkOptions().oneFileSystem);
    EXPECT_FALSE(scan->walkOptions().diskUsage);
    EXPECT_EQ(scan->walkOptions().excludePatterns, (std::vector<std::string>{"*.tmp", "./one"}));
    // Stored without the blank line: what is kept is the list of patterns joined by line breaks,
    // not the text as typed.
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("Options/Exclude")).toString(),
              QStringLiteral("*.tmp\n./one"));

    // Cancel keeps what was there.
    whenUp<ExcludeDialog>([](ExcludeDialog* dialog) {
        dialog->editor()->clear();
        dialog->reject();
    });
    trigger(QStringLiteral("Exclude…"));
    EXPECT_EQ(menu().options().excludePatterns.size(), 2u);
}

TEST_F(Options, ABadPatternIsRefusedWithItsReasonAndAnExcludedEntryLeavesTheReport)
{
    showWindow();
    whenUp<ExcludeDialog>([](ExcludeDialog* dialog) {
        dialog->editor()->setPlainText(QStringLiteral("*.tmp\n[abc\n"));
        dialog->accept();
        // A refused accept leaves the dialog open, so the same handler can read the reason,
        // correct the text and accept again.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->errorLabel()->text().startsWith(QLatin1String("bad exclude pattern '[abc' on line 2: a '[' is not closed")))
            << dialog->errorLabel()->text().toStdString();
        dialog->editor()->setPlainText(QStringLiteral("two\n"));
        dialog->accept();
    });
    trigger(QStringLiteral("Exclude…"));
    // Only the accepted text counts. The good *.tmp from the refused attempt was not taken over on
    // its own.
    EXPECT_EQ(menu().options().excludePatterns, (std::vector<std::string>{"two"}));

    runOver(tree.path("Data"));
    const QString document = pane()->documentText();
    EXPECT_TRUE(document.contains(QLatin1String("./one/")));
    EXPECT_FALSE(document.contains(QLatin1String("./two/")));
}

TEST_F(Options, AChoiceThatCannotBeKeptIsToldOfAndHoldsForTheSession)
{
    showWindow();
    // Makes the settings store fail for this one key, so that the message and the option's state
    // after a failed write can be seen.
    CountingStore::failOn = QStringLiteral("SizeOnDisk");
    const QString error = closeNextMessage([&] { trigger(QStringLiteral("Size on Disk")); });
    EXPECT_TRUE(error.contains(QStringLiteral("Failed to set data for 'SizeOnDisk'"))) << error.toStdString();
    // The option stays on in memory although it could not be stored, so runs in this session still
    // use it.
    EXPECT_TRUE(menu().options().diskUsage);
}

} // namespace

// --- Scans ------------------------------------------------------------------

class OpenScan : public MenusAndKeys {
protected:
    // The scan of a run over `folder` with the window's settings, saved with "Save Scan As".
    QString saveScanOf(const std::string& folder, const std::string& file)
    {
        runOver(folder);
        EXPECT_TRUE(form->keptScan());
        const QString path = QString::fromStdString(file);
        EXPECT_TRUE(form->reportPaneMenu().saveScanTo(path));
        return path;
    }
    QString strip() const { return child<QLabel>("L_CurDir")->text(); }
};

TEST_F(OpenScan, ShowsTheReportOfASavedScanAndStartGoesBackToTheDisk)
{
    TempTree out;
    showWindow();
    const QString saved = saveScanOf(tree.path("Data"), out.path("data.json.zst"));
    const QString walked = pane()->documentText();
    // Changes the disk after the save, so that a report read from the scan and one walked anew
    // cannot be the same; both checks below depend on it.
    tree.file("Data/one/added.bin", 7000000); // the disk changes; the scan does not

    form->openScans({saved});
    EXPECT_TRUE(form->showsScans());
    EXPECT_EQ(pane()->documentText(), walked) << "the scan's report is the walk's";
    // Only the beginning is compared, as the time of saving follows and differs from run to run.
    EXPECT_TRUE(strip().startsWith(QStringLiteral("Scan data.json.zst of %1 on %2, saved ")
                                       .arg(QString::fromStdString(tree.path("Data")), QSysInfo::machineHostName())))
        << strip().toStdString();
    // Its folders are another machine's, perhaps: no "Open Folder".
    EXPECT_FALSE(menuAt(rowOf(QStringLiteral("./one/"))).value(QStringLiteral("Open Folder"), true));

    click(child<QWidget>("I_Start"));
    EXPECT_FALSE(form->showsScans());
    EXPECT_NE(pane()->documentText(), walked) << "Start walks the disk again";
    // The strip names the walked folder again and no longer the scan.
    EXPECT_EQ(strip(), QString::fromStdString(tree.path("Data")) + QStringLiteral("/..."));
    EXPECT_TRUE(menuAt(rowOf(QStringLiteral("./one/"))).value(QStringLiteral("Open Folder"), false));
}

TEST_F(OpenScan, TheMenuAndADropOpenOneScanOrSeveral)
{
    TempTree out;
    showWindow();
    const QString one = saveScanOf(tree.path("Data/one"), out.path("one.json"));
    const QString two = saveScanOf(tree.path("Data/two"), out.path("two.json.gz"));

    EXPECT_TRUE(menuAt(1).value(QStringLiteral("Open Scan…"), false));
    form->openScans({one});
    EXPECT_TRUE(form->showsScans());
    EXPECT_TRUE(strip().startsWith(QStringLiteral("Scan one.json of "))) << strip().toStdString();

    // Two files dropped on the window: one report, each scan a folder of its own.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
    // The drag is offered before the drop, as a desktop would do it, and has to be accepted for a
    // real drop to follow.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    // The scans may open some time after the drop event has returned, so the strip is waited for,
    // unlike after a direct call of openScans.
    ASSERT_TRUE(QTest::qWaitFor([this] { return strip().startsWith(QStringLiteral("2 scans:")); }));
    EXPECT_EQ(strip(), QStringLiteral("2 scans: one.json, two.json.gz"));
    const QString data = QString::fromStdString(tree.path("Data"));
    // The result is not needed: rowOf fails the test itself if the row is missing. Machine and
    // folder together name each scan, so scans from several machines stay apart in one report.
    rowOf(QStringLiteral("./%1:%2/one/").arg(QSysInfo::machineHostName(), data));
    rowOf(QStringLiteral("./%1:%2/two/").arg(QSysInfo::machineHostName(), data));
}

TEST_F(OpenScan, AFileThatIsNoScanIsToldAndTheReportStays)
{
    TempTree out;
    showWindow();
    runOver(tree.path("Data"));
    const QString walked = pane()->documentText();
    const QString bad = QString::fromStdString(out.path("notes.json"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Valid JSON, but an object where a scan begins with an array, so it is turned down at its
    // first byte.
    file.write("{\"not\":\"a scan\"}");
    file.close();
    form->openScans({bad});
    EXPECT_FALSE(form->showsScans());
    EXPECT_EQ(pane()->documentText(), walked);
    ASSERT_EQ(gReportedErrors.size(), 1);
    // The path stands twice in the message, and one arg() fills both places.
    EXPECT_EQ(gReportedErrors.front(), QStringLiteral("%1 cannot be shown:\n%1: at byte 0: not a scan: it does not "
                                                      "begin as ncdu's JSON export does ([1,2,...)")
                                           .arg(bad));
}

TEST_F(OpenScan, SaveScanAsKeepsAWholeRunsScanOnlyAndTheFilterGivesItsEnding)
{
    TempTree out;
    showWindow();
    runOver(tree.path("Data"));
    ASSERT_TRUE(form->keptScan());
    EXPECT_TRUE(menuAt(1).value(QStringLiteral("Save Scan As…"), false));
    // The chosen filter gives a name without a scan's ending its own.
    EXPECT_EQ(ReportPaneMenu::scanTarget(QStringLiteral("/d/saved"), 1), QStringLiteral("/d/saved.json.gz"));
    EXPECT_EQ(ReportPaneMenu::scanTarget(QStringLiteral("/d/saved"), 2), QStringLiteral("/d/saved.json.zst"));
    EXPECT_EQ(ReportPaneMenu::scanTarget(QStringLiteral("/d/saved.json.zst"), 0), QStringLiteral("/d/saved.json.zst"));
    const QString packed = QString::fromStdString(out.path("saved.json.gz"));
    ASSERT_TRUE(form->reportPaneMenu().saveScanTo(packed));
    EXPECT_TRUE(fileBytes(packed).startsWith("\x1f\x8b")) << "gzip, as the name asks";

    // A run that fails half way keeps no scan: there is nothing whole to save.
    const QString whole = saveScanOf(tree.path("Data"), out.path("whole.json"));
    const QByteArray text = fileBytes(whole);
    QFile cut(QString::fromStdString(out.path("cut.json")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Without its last 20 bytes the text begins as a scan does but is never closed, so the failure
    // comes at the end of reading and not at the start.
    cut.write(text.left(text.size() - 20));
    cut.close();
    form->openScans({cut.fileName()});
    EXPECT_EQ(gReportedErrors.size(), 1);
    EXPECT_FALSE(form->keptScan());
    EXPECT_FALSE(menuAt(1).value(QStringLiteral("Save Scan As…"), true));
}

TEST_F(OpenScan, CompareWithScanShowsTheChangeSinceAndStartRunsAloneAgain)
{
    TempTree out;
    showWindow();
    const QString before = saveScanOf(tree.path("Data"), out.path("before.json"));
    const QString alone = pane()->documentText();
    tree.file("Data/one/added.bin", 7000000); // ./one/ grows by 7 MB
    std::filesystem::remove_all(tree.path("Data/two"));

    EXPECT_TRUE(menuAt(1).value(QStringLiteral("Compare With Scan…"), false));
    form->compareWithScan(before);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(gReportedErrors.isEmpty()) << gReportedErrors.front().toStdString();
    EXPECT_TRUE(form->showsComparison());
    EXPECT_TRUE(strip().startsWith(QStringLiteral("Compared with scan before.json of %1 on %2, saved ")
                                       .arg(QString::fromStdString(tree.path("Data")), QSysInfo::machineHostName())))
        << strip().toStdString();
    // The change column beside the size, and what went at the end, marked gone.
    const ReportIndex& index = table()->index();
    EXPECT_EQ(index.row(rowOf(QStringLiteral("./one/")) - 1).cells.size(), 6u);
    const auto cellOf = [&](const QString& path, std::size_t cell) { return index.row(rowOf(path)).cells[cell].plainText(); };
    // The figures fit together: 7.002 now less 7.000 of change leaves the 0.002 that ./one/ had
    // before. ./two/ shows -0.002, the whole of its former size, because nothing of it is left.
    EXPECT_EQ(cellOf(QStringLiteral("./one/"), 1), QStringLiteral("+7.000"));
    EXPECT_EQ(cellOf(QStringLiteral("./one/"), 0), QStringLiteral("7.002"));
    EXPECT_EQ(cellOf(QStringLiteral("./two/"), 1), QStringLiteral("-0.002"));
    EXPECT_EQ(cellOf(QStringLiteral("./two/"), 2), QStringLiteral("gone"));
    EXPECT_EQ(index.row(rowOf(QStringLiteral("./two/"))).cls, QStringLiteral("Gone"));
    // The recording the pane sorts and the map reads has the changes too.
    EXPECT_TRUE(menuAt(rowOf(QStringLiteral("./one/"))).value(QStringLiteral("&Sort By"), false));

    // Start runs alone again: no change column.
    click(child<QWidget>("I_Start"));
    EXPECT_FALSE(form->showsComparison());
    EXPECT_EQ(table()->index().row(rowOf(QStringLiteral("./one/"))).cells.size(), 5u);
    // Differs from the first report even without the change column, since ./one/ has grown and
    // ./two/ is gone from the disk.
    EXPECT_NE(pane()->documentText(), alone);

    // A scan of another folder cannot be compared: told, and the report stays.
    const QString other = saveScanOf(tree.path("Data/one"), out.path("one.json"));
    // Saving the other scan left the list on Data/one. It is set back to Data and run again, so
    // that the report on show and the scan really are of different folders.
    ASSERT_TRUE(folders()->setDirectoryPath(QByteArray::fromStdString(tree.path("Data"))));
    click(child<QWidget>("I_Start"));
    const QString data = pane()->documentText();
    form->compareWithScan(other);
    EXPECT_FALSE(form->showsComparison());
    EXPECT_EQ(pane()->documentText(), data);
    ASSERT_EQ(gReportedErrors.size(), 1);
    EXPECT_TRUE(gReportedErrors.front().contains(QStringLiteral("is a scan of %1, not of %2")
                                                     .arg(QString::fromStdString(tree.path("Data/one")),
                                                          QString::fromStdString(tree.path("Data")))))
        << gReportedErrors.front().toStdString();
}
