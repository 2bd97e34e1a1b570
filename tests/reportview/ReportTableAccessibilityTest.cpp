// The report pane as assistive tools (a screen reader) read it: a table of
// the rows as shown, the events that tell them what changed, and the pane's
// keyboard side: the row cursor's focus frames and the context menu.

#include "AccessibleEventLog.h"
#include "QtPrinters.h"
#include "ReportTableAccessible.h"
#include "ReportTableView.h"
#include "ReportTexts.h"
#include "SampleReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Texts = std::vector<QString>;

QString nameOf(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

// Writes a whole document into `view` and completes it, as a run does.
void showDocument(ReportTableView& view, const QString& document)
{
    view.clear();
    view.append(document);
    view.finish();
    QApplication::processEvents();
}

// A report table on its own, as large as the window's pane, with Qt's
// accessibility on as a screen reader turns it on.
class AccessibleTable : public ::testing::Test {
protected:
    AccessibleEventLog events;
    std::unique_ptr<ReportTableView> view = std::make_unique<ReportTableView>();

    void SetUp() override
    {
        view->resize(768, 553);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(view.get()); }
    QAccessibleTableInterface* cells() const { return table()->tableInterface(); }
    ReportTableAccessible* reportTable() const { return dynamic_cast<ReportTableAccessible*>(table()); }
    // The texts of a table row's cells.
    Texts rowTexts(int row) const
    {
        Texts texts;
        for (int column = 0; column < cells()->columnCount(); ++column)
            texts.push_back(nameOf(cells()->cellAt(row, column)));
        return texts;
    }
    // Gives the view the keyboard focus, as the Tab key does (the window's
    // activation gave it the focus already, for another reason).
    void focusByTab()
    {
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->clearFocus();
        view->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(view->hasFocus());
        // The current row is told once the pane's own focus has been.
        QApplication::processEvents();
    }
};

TEST_F(AccessibleTable, RowsCellsAndHeadingsReadAsThePaneShowsThem)
{
    showDocument(*view, folderReport(10) + ReportTexts::footer());
    ASSERT_NE(cells(), nullptr) << "the view is exposed as a table";
    EXPECT_EQ(table()->role(), QAccessible::Table);
    EXPECT_EQ(table()->text(QAccessible::Name), QStringLiteral("Report"));

    // The heading row names the columns; the rows below it are the table's.
    EXPECT_EQ(cells()->rowCount(), 10);
    EXPECT_EQ(cells()->columnCount(), 5);
    const Texts headings = {"Size in MB", "Lvls", "Files", "Fdrs", "Folder"};
    for (int column = 0; column < 5; ++column) {
        QAccessibleInterface* header = table()->child(column);
        ASSERT_NE(header, nullptr) << column;
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader) << column;
        EXPECT_EQ(header->text(QAccessible::Name), headings[std::size_t(column)]);
        EXPECT_EQ(cells()->columnDescription(column), headings[std::size_t(column)]);
    }
    EXPECT_EQ(rowTexts(0), (Texts{"0.000", "Main", "0", "0", "/start/"}));
    EXPECT_EQ(rowTexts(3), (Texts{"4.500", "1", "3", "0", "./f3/"}));
    EXPECT_EQ(rowTexts(9), (Texts{"13.500", "1", "9", "0", "./f9/"}));
    EXPECT_EQ(cells()->cellAt(10, 0), nullptr);
    EXPECT_EQ(cells()->cellAt(0, 5), nullptr);

    QAccessibleInterface* cell = cells()->cellAt(3, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->rowIndex(), 3);
    EXPECT_EQ(place->columnIndex(), 2);
    ASSERT_EQ(place->columnHeaderCells().size(), 1);
    EXPECT_EQ(nameOf(place->columnHeaderCells().front()), QStringLiteral("Files"));
    EXPECT_EQ(cells()->cellAt(3, 2), cell) << "a cell asked for again is the same interface";
    EXPECT_EQ(cell->parent(), table());

    // As children: the headers, then the cells row by row; and where they are painted.
    const int index = table()->indexOfChild(cell);
    EXPECT_EQ(index, 5 + 3 * 5 + 2);
    EXPECT_EQ(table()->child(index), cell);
    EXPECT_EQ(table()->childCount(), 11 * 5);
    const QRect box = cell->rect();
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(table()->childAt(box.center().x(), box.center().y()), cell);
}

TEST_F(AccessibleTable, ASpanningCellIsOneCellAndTheRowKeepsItsColumns)
{
    showDocument(*view, ReportTexts::head() + ReportTexts::folderHeader()
                            + ReportTexts::debugRow(QStringLiteral("AddToTotal()"), QStringLiteral("Level: 1")) + ReportTexts::footer());
    ASSERT_EQ(cells()->rowCount(), 1);
    QAccessibleInterface* spanning = cells()->cellAt(0, 0);
    EXPECT_EQ(cells()->cellAt(0, 1), spanning);
    EXPECT_EQ(spanning->tableCellInterface()->columnExtent(), 2);
    EXPECT_EQ(rowTexts(0), (Texts{"AddToTotal()", "AddToTotal()", "Level: 1", "", ""}));
    EXPECT_EQ(cells()->cellAt(0, 2)->tableCellInterface()->columnIndex(), 2);
}

TEST_F(AccessibleTable, AssistiveToolsSelectAndUnselectRowsAsTheyAreShown)
{
    showDocument(*view, folderReport(10) + ReportTexts::footer());
    view->selectRow(3); // shown row 3: the table's row 2
    EXPECT_EQ(cells()->selectedRows(), (QList<int>{2}));
    EXPECT_TRUE(cells()->cellAt(2, 4)->tableCellInterface()->isSelected());
    EXPECT_TRUE(cells()->cellAt(2, 4)->state().selected);
    EXPECT_TRUE(cells()->selectRow(6));
    EXPECT_EQ(view->selectedRows(), (std::vector<qsizetype>{3, 7})) << "added, the others kept";
    EXPECT_EQ(cells()->selectedCellCount(), 10);
    EXPECT_TRUE(cells()->unselectRow(2));
    EXPECT_EQ(view->selectedRows(), (std::vector<qsizetype>{7}));
    EXPECT_TRUE(cells()->isRowSelected(6));
    EXPECT_FALSE(cells()->isRowSelected(2));
    EXPECT_FALSE(cells()->selectRow(10));
}

TEST_F(AccessibleTable, AClearDropsEveryCellAndSaysSo)
{
    showDocument(*view, folderReport(10) + ReportTexts::footer());
    std::vector<QAccessible::Id> ids;
    for (QAccessibleInterface* cell : {cells()->cellAt(0, 0), cells()->cellAt(4, 4), table()->child(1)})
        ids.push_back(QAccessible::uniqueId(cell));
    EXPECT_EQ(reportTable()->cellsHeld(), 3);
    events.clear();

    view->clear();
    EXPECT_EQ(cells()->rowCount(), 0);
    EXPECT_EQ(cells()->columnCount(), 0);
    EXPECT_EQ(table()->childCount(), 0);
    EXPECT_EQ(reportTable()->cellsHeld(), 0);
    for (const QAccessible::Id id : ids)
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "a cell of the cleared report is gone";
    const auto changes = events.of(QAccessible::TableModelChanged);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].change, QAccessibleTableModelChangeEvent::ModelReset);

    // The next report's cells are its own.
    showDocument(*view, folderReport(3) + ReportTexts::footer());
    EXPECT_EQ(rowTexts(2), (Texts{"3.000", "1", "2", "0", "./f2/"}));
}

TEST_F(AccessibleTable, RowsArrivingAreToldOncePerRefreshNotPerRow)
{
    showDocument(*view, folderReport(10));
    events.clear();
    // Rows written one by one, as a run writes them: the view refreshes at
    // most four times a second, and once more when asked.
    const NumberFormat fmt(QStringLiteral(","), QStringLiteral("."));
    QElapsedTimer writing;
    writing.start();
    for (int i = 10; i < 510; ++i)
        view->append(ReportTexts::folderRow(fmt, {}, i, QStringLiteral("1"), i, 0, QStringLiteral("./g%1/").arg(i)));
    const qint64 writingMs = writing.elapsed();
    view->refresh();

    const auto inserted = events.of(QAccessible::TableModelChanged);
    ASSERT_GE(inserted.size(), 1u);
    // One event per refresh: one each 250 ms of writing, one more if the
    // first row came late, and the refresh asked for.
    EXPECT_LE(qint64(inserted.size()), 2 + writingMs / 250) << "one event per refresh";
    // Together they tell every new row once, in order.
    int next = 10; // the table's rows below the heading: 0 to 9 were there
    for (const auto& event : inserted) {
        EXPECT_EQ(event.change, QAccessibleTableModelChangeEvent::RowsInserted);
        EXPECT_EQ(event.firstRow, next);
        next = event.lastRow + 1;
    }
    EXPECT_EQ(next, 510);
    EXPECT_EQ(cells()->rowCount(), 510);
    EXPECT_EQ(rowTexts(509).back(), QStringLiteral("./g509/"));

    events.clear();
    view->refresh();
    EXPECT_TRUE(events.of(QAccessible::TableModelChanged).empty()) << "no new rows, nothing to tell";
}

TEST_F(AccessibleTable, ManyRowsAskedForTheirCountMakeNoCells)
{
    showDocument(*view, folderReport(100000) + ReportTexts::footer());
    EXPECT_EQ(cells()->rowCount(), 100000);
    EXPECT_EQ(cells()->columnCount(), 5);
    EXPECT_EQ(table()->childCount(), 100001 * 5);
    EXPECT_EQ(reportTable()->cellsHeld(), 0);
    EXPECT_EQ(nameOf(cells()->cellAt(99999, 4)), QStringLiteral("./f99999/"));
    EXPECT_EQ(reportTable()->cellsHeld(), 1) << "only the cell asked for";
}

TEST_F(AccessibleTable, TheCursorMovedByKeysFocusesTheCurrentRowsFirstCell)
{
    showDocument(*view, folderReport(500) + ReportTexts::footer());
    events.clear();
    // Come by Tab, the first row becomes current and is read.
    focusByTab();
    EXPECT_EQ(view->currentRow(), 1);
    const auto lastFocus = [&] {
        const auto focus = events.of(QAccessible::Focus);
        return focus.empty() ? AccessibleEventLog::Entry{} : focus.back();
    };
    EXPECT_EQ(lastFocus().role, QAccessible::Cell);
    EXPECT_EQ(lastFocus().row, 0);
    EXPECT_EQ(lastFocus().name, QStringLiteral("0.000"));
    EXPECT_TRUE(cells()->cellAt(0, 0)->state().focused);

    const qsizetype pageRows = view->viewport()->height() / view->verticalScrollBar()->singleStep();
    const struct {
        Qt::Key key;
        int row; // the table's row the cursor goes to
    } moves[] = {
        {Qt::Key_Down, 1},
        {Qt::Key_End, 499},
        {Qt::Key_Down, 499}, // stays on the last row
        {Qt::Key_Home, 0},
        {Qt::Key_Up, 0},     // stays below the heading
        {Qt::Key_PageDown, int(pageRows)},
        {Qt::Key_PageUp, 0},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(QKeySequence(move.key).toString().toStdString());
        events.clear();
        QTest::keyClick(view.get(), move.key);
        EXPECT_EQ(view->currentRow(), move.row + 1);
        EXPECT_EQ(view->selectedRows(), (std::vector<qsizetype>{move.row + 1})) << "the cursor's row is selected";
        const auto focus = events.of(QAccessible::Focus);
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus[0].role, QAccessible::Cell);
        EXPECT_EQ(focus[0].row, move.row);
        EXPECT_EQ(focus[0].column, 0);
        EXPECT_EQ(focus[0].name, QString::number(move.row * 1.5, 'f', 3));
        const auto selection = events.of(QAccessible::Selection);
        ASSERT_EQ(selection.size(), 1u);
        EXPECT_EQ(selection[0].row, move.row);
        // The row is in sight.
        const int top = view->rowTop(move.row + 1) - view->verticalScrollBar()->value();
        EXPECT_GE(top, 0);
        EXPECT_LE(top, view->viewport()->height() - 14);
    }

    // Without the focus the cursor moves silently; with Shift the selection grows.
    view->clearFocus();
    events.clear();
    view->selectRow(10);
    EXPECT_TRUE(events.of(QAccessible::Focus).empty());
    view->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(events.of(QAccessible::Focus).empty());
    EXPECT_EQ(events.of(QAccessible::Focus).back().row, 9) << "the focus come back tells the current row";
    events.clear();
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRows(), (std::vector<qsizetype>{10, 11}));
    ASSERT_EQ(events.of(QAccessible::Focus).size(), 1u);
    EXPECT_EQ(events.of(QAccessible::Focus)[0].row, 10);
    EXPECT_EQ(events.of(QAccessible::SelectionWithin).size(), 1u);
}

TEST_F(AccessibleTable, FocusByTabInAScrolledPaneStartsAtTheFirstRowInSight)
{
    showDocument(*view, folderReport(500) + ReportTexts::footer());
    view->verticalScrollBar()->setValue(view->rowTop(200));
    focusByTab();
    EXPECT_EQ(view->currentRow(), 200);
    EXPECT_EQ(view->verticalScrollBar()->value(), view->rowTop(200)) << "the pane stays where it was";
}

TEST_F(AccessibleTable, TheMenuKeyAndShiftF10OpenTheMenuAtTheCurrentRow)
{
    showDocument(*view, folderReport(500) + ReportTexts::footer());
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Menu", Qt::Key_Menu, Qt::NoModifier},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        focusByTab();
        view->selectRow(300);
        // The current row out of sight, above.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        std::vector<qsizetype> rows;
        QPoint menuAt;
        const auto connection = QObject::connect(view.get(), &ReportTableView::contextMenuAboutToShow,
                                                 [&](QMenu* menu, qsizetype row) {
                                                     rows.push_back(row);
                                                     QTimer::singleShot(0, menu, [&, menu] {
                                                         menuAt = menu->pos();
                                                         menu->close();
                                                     });
                                                 });
        QTest::keyClick(view.get(), key.key, key.modifiers);
        QObject::disconnect(connection);
        EXPECT_EQ(rows, (std::vector<qsizetype>{300})) << "once, with the current row";
        // The row was brought into sight, and the menu opened on it.
        const int top = view->rowTop(300) - view->verticalScrollBar()->value();
        ASSERT_GE(top, 0);
        ASSERT_LT(top, view->viewport()->height());
        const int rowTopOnScreen = view->viewport()->mapToGlobal(QPoint(0, top)).y();
        EXPECT_GE(menuAt.y(), rowTopOnScreen);
        EXPECT_LE(menuAt.y(), rowTopOnScreen + 14);
    }
}

// --- The focus frames ------------------------------------------------------------

TEST(ReportTableFocus, FramesShowOnlyWhileThePaneHasTheFocus)
{
    // Two panes alike side by side, and a control that takes the focus from them.
    QWidget window;
    window.resize(820, 360);
    ReportTableView never(&window), had(&window);
    QLineEdit other(&window);
    never.setGeometry(0, 0, 400, 300);
    had.setGeometry(410, 0, 400, 300);
    other.setGeometry(0, 320, 200, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other.setFocus();
    for (ReportTableView* view : {&never, &had}) {
        showDocument(*view, folderReport(30) + ReportTexts::footer());
        view->selectRow(3);
    }
    const QImage before = never.grab().toImage();

    had.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(had.hasFocus());
    const QImage focused = had.grab().toImage();
    other.setFocus();
    ASSERT_FALSE(had.hasFocus());
    EXPECT_TRUE(had.grab().toImage() == before) << "without the focus the pane is drawn as one that never had it";

    // With it: a frame on the current row's edge, and one around the pane.
    const QPoint viewport = had.viewport()->geometry().topLeft();
    const QRect row = had.cellBox(3, 0, 1);
    const QPoint rowEdge = viewport + QPoint(row.center().x(), row.top());
    EXPECT_NE(focused.pixelColor(rowEdge), before.pixelColor(rowEdge));
    EXPECT_NE(focused.pixelColor(viewport + QPoint(0, 150)), before.pixelColor(viewport + QPoint(0, 150)));
    EXPECT_EQ(focused.pixelColor(viewport + QPoint(200, 290)), before.pixelColor(viewport + QPoint(200, 290)))
        << "rows away from the cursor and the edges look the same";
}

} // namespace
