// The report pane over a run's recorded rows: rows laid out as they are
// written and made again from their values, and the rows sorted by a column.

#include "AccessibleEventLog.h"
#include "HtmlReportFormat.h"
#include "NumberFormat.h"
#include "QtPrinters.h"
#include "RecordedReport.h"
#include "RecordingView.h"
#include "ReportIndex.h"
#include "ReportRowOrder.h"
#include "ReportTableView.h"
#include "StringByteStream.h"
#include "TempTree.h"
#include "TreeWeighScan.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The document as the run writes it, into a string and into the view at once.
class TwoDocuments : public ReportDocument {
public:
    // The view is only referred to, so it has to outlive this object.
    explicit TwoDocuments(ReportTableView& view) : m_view(view) {}
    void clear() override
    {
        m_text.clear();
        m_view.clear();
    }
    void write(const QString& text) override
    {
        m_text += text;
        m_view.append(text);
    }
    void writeRow(const QString& text) override
    {
        // The string takes a row like any other text, while the view is told that this is one
        // whole row and may keep it as values. The string is therefore the reference for what the
        // view gives back.
        m_text += text;
        m_view.appendRow(text);
    }
    void close() override { m_view.finish(); }
    const QString& text() const { return m_text; }

private:
    ReportTableView& m_view;
    QString m_text;
};

std::vector<QString> cellTexts(const ReportIndex::Row& row)
{
    std::vector<QString> texts;
    for (const ReportIndex::Cell& cell : row.cells)
        texts.push_back(cell.text);
    return texts;
}

class RecordedRowsView : public ::testing::Test {
protected:
    // The order of these members matters. documents refers to view, and html is made from
    // documents, regional and stripe, so each has to be there before the one that uses it.
    TempTree tree;
    const NumberFormat regional{QStringLiteral("."), QStringLiteral(",")};
    ReportTableView view;
    TwoDocuments documents{view};
    RecordedReport recorded;
    QString stripe; // carried from run to run, as the window's is
    HtmlReportFormat html{documents, regional, stripe};

    // The names are chosen to be difficult: characters that HTML has to escape, one outside the
    // 16-bit range, a byte that is not valid UTF-8, and two blanks in a row. The folders' sizes
    // all differ, so sorting by size has one answer: about 4 million for the one with two blanks,
    // then 3 million, 2 million, and 5000 for the folder inside it.
    void SetUp() override
    {
        tree.folder("Data");
        tree.file("Data/big.bin", 1234567890);
        tree.folder("Data/a&b <c>");
        tree.file("Data/a&b <c>/f", 3000000);
        tree.folder("Data/n\xc3\xb6tter \xf0\x9d\x84\x9e");
        tree.file("Data/n\xc3\xb6tter \xf0\x9d\x84\x9e/g", 2000000);
        tree.folder("Data/latin\xe9  two blanks");
        // The literal is in two pieces because the 'b' of "bom" is a hexadecimal digit and would
        // otherwise be read as part of the escape before it.
        tree.file("Data/latin\xe9  two blanks/\xef\xbb\xbf" "bom", 4000000);
        tree.folder("Data/latin\xe9  two blanks/deeper");
        tree.file("Data/latin\xe9  two blanks/deeper/h", 5000);
        // The view makes its kept rows again from this recording, so it has to know it before the
        // first run.
        view.setRecordedRows(&recorded, regional);
        view.resize(768, 553);
    }
    // Each run starts from new settings, which the caller's function then adjusts. The view, the
    // recording and the stripe are the fixture's and carry on, so a test can run several times
    // into the same pane.
    void run(const std::function<void(RecordingView&)>& set)
    {
        RecordingView settings;
        settings.directory = QString::fromStdString(tree.path("Data"));
        set(settings);
        TreeWeighScan scan(settings, regional);
        scan.setReportFormats({&html});
        // The same scan feeds the document and the recording. The view looks up its kept rows in
        // the recording, so both have to come from one run.
        scan.setRowRecorder(&recorded);
        scan.RunTreeWeigh();
    }
    void runAllLevels()
    {
        run([](RecordingView& v) { v.mainOnly = false; });
    }
    // The paths of the rows as shown, header and all.
    std::vector<QString> shownPaths() const
    {
        std::vector<QString> paths;
        // Row 0 is the header, and the path is the last column. shownRow follows the current sort,
        // whereas the index counts the rows as written.
        for (qsizetype r = 0; r < view.index().rowCount(); ++r)
            paths.push_back(view.shownRow(r).cells.back().plainText());
        return paths;
    }
};

TEST_F(RecordedRowsView, RowsKeptAsValuesGiveBackTheDocumentAsWrittenInEveryMode)
{
    const struct {
        const char* name;
        std::function<void(RecordingView&)> set;
    } modes[] = {
        {"top level only", [](RecordingView& v) { v.mainOnly = true; }},
        {"all levels", [](RecordingView& v) { v.mainOnly = false; }},
        {"folders over", [](RecordingView& v) { v.foldersOver = true; v.sizeText = QStringLiteral("1"); }},
        {"files over", [](RecordingView& v) { v.filesOver = true; v.sizeText = QStringLiteral("0"); }},
        {"debug", [](RecordingView& v) { v.debug = true; v.mainOnly = false; }},
        // Again: the stripe carries on from the last run's report.
        {"all levels again", [](RecordingView& v) { v.mainOnly = false; }},
    };
    // All modes run one after another into the same view and recording, so what a run fails to
    // reset shows up in the next.
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        run(mode.set);
        const ReportIndex& index = view.index();
        ASSERT_TRUE(index.isSupported()) << index.unsupported().toStdString();
        // Every row but the header is kept as values, none as text.
        EXPECT_EQ(index.keptBlock().first, 1);
        EXPECT_EQ(std::size_t(index.keptBlock().count), recorded.rowCount());
        // With no rows kept, the comparisons around this would pass without having tested
        // anything.
        EXPECT_GT(recorded.rowCount(), 1u);
        EXPECT_EQ(index.documentText(), documents.text());

        // This index gets the finished document as one text, without being told of rows, so it has
        // to parse all of it. Its cells and row classes are the measure for the rows made again
        // from values.
        ReportIndex whole;
        whole.append(documents.text());
        ASSERT_EQ(index.rowCount(), whole.rowCount());
        for (qsizetype r = 0; r < whole.rowCount(); ++r) {
            EXPECT_EQ(cellTexts(index.row(r)), cellTexts(whole.row(r))) << "row " << r;
            EXPECT_EQ(index.row(r).cls, whole.row(r).cls) << "row " << r;
        }
    }
}

TEST_F(RecordedRowsView, ARowThatDoesNotStandOnItsOwnIsKeptAsText)
{
    ReportIndex index;
    int asked = 0;
    // The ordinal counts the kept rows, not the rows of the table: "kept" is table row 1 and
    // ordinal 0, while "after text" is table row 3 and ordinal 1. The text is added to what out
    // already holds.
    index.setRowText([&](std::uint32_t ordinal, bool, QString& out) {
        ++asked;
        out += ordinal == 0 ? QStringLiteral("<tr><td>kept</td></tr>") : QStringLiteral("<tr><td>after text</td></tr>");
    });
    index.append(QStringLiteral("<html><body><table><tr><td>head</td></tr>"));
    // The blanks before this row and the line end after it are missing from the document expected
    // below, because a kept row is given back from its callback text.
    index.appendRow(QStringLiteral("  <tr><td>kept</td></tr>\r\n"));
    index.appendRow(QStringLiteral("<tr><td>half")); // cut: waits for its end as text
    index.append(QStringLiteral("</td></tr>"));
    index.appendRow(QStringLiteral("<tr><td>after text</td></tr>"));
    index.append(QStringLiteral("</table></body></html>"));
    ASSERT_EQ(index.rowCount(), 4);
    EXPECT_EQ(index.row(1).cells.front().text, QStringLiteral("kept"));
    EXPECT_EQ(index.row(2).cells.front().text, QStringLiteral("half"));
    EXPECT_EQ(index.row(3).cells.front().text, QStringLiteral("after text"));
    EXPECT_EQ(index.keptBlock().first, -1) << "kept rows in two places do not sort";
    EXPECT_EQ(index.documentText(), QStringLiteral("<html><body><table><tr><td>head</td></tr><tr><td>kept</td></tr>"
                                                   "<tr><td>half</td></tr><tr><td>after text</td></tr></table></body></html>"));
    // This shows that the rows did come from the callback and not from a stored copy of the text.
    EXPECT_GT(asked, 0);
}

// --- The order of sorted rows ------------------------------------------------

// A report of a few folder rows with known figures, and debug rows.
class SortedRows : public ::testing::Test {
protected:
    RecordedReport rows;

    // The figures are made to tie. Rows 0, 1 and 2 share the size 300, and rows 0, 1 and 3 the
    // level 2, so the order among equals can be seen. The debug row has no file or folder counts,
    // which makes it the row without a column.
    void SetUp() override
    {
        rows.begin(false);
        folder("./b/", 300, 2, 10, 1);
        debug("./b/", 300, 2);
        folder("./a/", 300, 1, 5, 7);
        folder("./c/", 50, 2, 20, 0);
        folder("/home/user", 650, 0, 35, 8, true);
    }
    void folder(const char* path, Real size, int level, Real files, Real folders, bool main = false)
    {
        // The size goes in twice, as a number and as an exact sum, and so does the path, as text
        // and as bytes. The cast to an integer loses nothing as long as the tests use whole sizes.
        rows.folderRow({size, ExactSum(std::uint64_t(size)), main, level, files, folders, QString::fromUtf8(path), path, {}});
    }
    void debug(const char* path, Real size, int level)
    {
        rows.debugRow({DebugStep::RolledUp, level, 3, size, ExactSum(std::uint64_t(size)), QString::fromUtf8(path), path, {}});
    }
};

TEST_F(SortedRows, EachColumnOrdersTheRowsTiesKeepTheReportsOrderAndRowsWithoutTheColumnComeLast)
{
    using Key = ReportRowOrder::Key;
    // Rows: 0 ./b/, 1 debug ./b/, 2 ./a/, 3 ./c/, 4 Main /home/user.
    const struct {
        Key key;
        bool descending;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {Key::Size, true, {4, 0, 1, 2, 3}},   {Key::Size, false, {3, 0, 1, 2, 4}},
        {Key::Level, true, {0, 1, 3, 2, 4}},  {Key::Level, false, {4, 2, 0, 1, 3}},
        {Key::Files, true, {4, 3, 0, 2, 1}},  {Key::Files, false, {2, 0, 3, 4, 1}},
        {Key::Folders, true, {4, 2, 0, 3, 1}}, {Key::Folders, false, {3, 0, 2, 4, 1}},
        {Key::Path, false, {4, 2, 0, 1, 3}},  {Key::Path, true, {3, 0, 1, 2, 4}},
    };
    // By size descending, 650 leads, the three rows of 300 follow as 0, 1, 2, and 50 is last.
    // Ascending, the ends change places but 0, 1, 2 stay in that order, so the result is not
    // simply the reverse. By files, the debug row 1 is last in both directions.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << int(c.key) << (c.descending ? " descending" : " ascending"));
        EXPECT_EQ(ReportRowOrder::sorted(rows, c.key, c.descending), c.order);

        // Rows that arrive after a sort go to their places.
        std::vector<std::uint32_t> partial;
        // This is the order as it would stand had the sort been made when only rows 0 and 1
        // existed. For size descending it is 0, 1, and rows 2, 3 and 4 then have to be inserted to
        // give 4, 0, 1, 2, 3.
        for (const std::uint32_t row : c.order)
            if (row < 2)
                partial.push_back(row);
        ReportRowOrder::addNewRows(rows, c.key, c.descending, partial);
        EXPECT_EQ(partial, c.order);
    }
}

TEST(ReportColumns, FolderAndFileReportsSortByTheirOwnColumns)
{
    using Key = ReportRowOrder::Key;
    // A folder report has size, level, files, folders and path, and a file list has size and path.
    // A comparison puts the change at column 1 and moves the rest one to the right, so the path of
    // a folder report goes from 4 to 5. Columns outside the report, -1 among them, have no key.
    const struct {
        bool fileList;
        bool compared;
        int column;
        bool has;
        Key key;
    } cases[] = {
        {false, false, 0, true, Key::Size}, {false, false, 1, true, Key::Level}, {false, false, 2, true, Key::Files},
        {false, false, 3, true, Key::Folders}, {false, false, 4, true, Key::Path}, {false, false, 5, false, Key::Size},
        {false, false, -1, false, Key::Size}, {true, false, 0, true, Key::Size}, {true, false, 1, true, Key::Path},
        {true, false, 2, false, Key::Size},
        // Compared with a scan: the change after the size.
        {false, true, 0, true, Key::Size}, {false, true, 1, true, Key::Change}, {false, true, 2, true, Key::Level},
        {false, true, 5, true, Key::Path}, {false, true, 6, false, Key::Size}, {true, true, 1, true, Key::Change},
        {true, true, 2, true, Key::Path}, {true, true, 3, false, Key::Size},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fileList << " " << c.compared << " " << c.column);
        Key key = Key::Size;
        EXPECT_EQ(ReportRowOrder::keyOfColumn(c.fileList, c.compared, c.column, key), c.has);
        // Where there is no such column only the return value counts; the key in those cases of
        // the table is a filler.
        if (c.has) {
            EXPECT_EQ(key, c.key);
        }
    }
}

TEST(ComparedRows, KeepTheirChangeSortByItAndLeaveTheGoneOutOfTheDataFormats)
{
    RecordedReport rows;
    // The comparison has to be named before begin, and it holds for that one run: the second begin
    // below has none and records plain rows.
    rows.compareWith(ComparedScan{QStringLiteral("before.json"), QStringLiteral("web1"), QStringLiteral("/srv"), 1, false});
    rows.begin(false);
    // Within a compared run, a null change marks a row that the earlier scan did not have.
    const auto folder = [&rows](const char* path, Real size, const RowChange* change) {
        rows.folderRow({size, ExactSum(std::uint64_t(size)), false, 2, 1, 0, QString::fromUtf8(path), path, {}, change});
    };
    // The earlier size is 100 and the row is now 400, which gives the change of 300 expected
    // below. The next one had 50 and still has it, so its change is 0.
    const RowChange grew{false, ExactSum(100), ExactSum(100'000), 1, 0};
    const RowChange same{false, ExactSum(50), ExactSum(50'000), 1, 0};
    folder("./grew/", 400, &grew);
    folder("./same/", 50, &same);
    folder("./new/", 20, nullptr);
    rows.goneRow({false, ExactSum(70), ExactSum(70'000), 3, 1, QStringLiteral("./gone/"), "./gone/"});
    rows.finish({});
    ASSERT_TRUE(rows.isCompared());
    EXPECT_EQ(rows.comparedScan().host, QStringLiteral("web1"));

    // Rows: 0 grew +300, 1 same 0, 2 new +20 (its size), 3 gone -70 with its figures then.
    const std::vector<std::tuple<Real, bool, bool>> changes = {{300, false, false}, {0, false, false}, {20, true, false},
                                                               {-70, false, true}};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const RecordedRow row = rows.row(i);
        EXPECT_EQ(std::tuple(row.change, row.isNew, row.isGone), changes[i]) << i;
    }
    EXPECT_EQ(rows.row(3).sizeThousands, 70);
    EXPECT_EQ(rows.row(3).files, 3);
    // The changes are 300, 0, 20 and -70, so descending gives rows 0, 2, 1, 3. The gone row is
    // placed by its negative change like any other number.
    EXPECT_EQ(ReportRowOrder::sorted(rows, ReportRowOrder::Key::Change, true), (std::vector<std::uint32_t>{0, 2, 1, 3}));

    // CSV of data version 1 has no place for the comparison: the run's own rows only.
    StringByteStream csv;
    rows.writeCsv(csv);
    EXPECT_EQ(std::count(csv.bytes.begin(), csv.bytes.end(), '\n'), 5) << csv.bytes;
    EXPECT_EQ(csv.bytes.find("gone"), std::string::npos) << csv.bytes;

    // The next run alone is recorded without changes.
    rows.begin(false);
    // The change is null here as well, but without a comparison that does not make the row new.
    folder("./grew/", 400, nullptr);
    EXPECT_FALSE(rows.isCompared());
    EXPECT_FALSE(rows.row(0).isNew);
    EXPECT_EQ(rows.row(0).change, 0);
}

// --- Sorting in the view --------------------------------------------------------

TEST_F(RecordedRowsView, HeaderClicksSortReverseAndReturnToTheReportsOrder)
{
    view.show();
    // The clicks need a window that is laid out and on screen; before that, the row positions are
    // not settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    runAllLevels();
    const std::vector<QString> own = shownPaths();
    const QString written = view.index().documentText();
    const QString data = QStringLiteral("./");
    // The invalid byte is shown as the replacement character, and the two blanks come out as one
    // in the plain text.
    const QString latin = QStringLiteral("./latin\uFFFD two blanks/");
    // Rows shown by size, largest first, the header staying on top.
    const std::vector<QString> bySize = {QStringLiteral("Folder"), data, latin, QStringLiteral("./a&b <c>/"),
                                         QStringLiteral("./n\u00f6tter \U0001D11E/"), latin + QStringLiteral("deeper/")};
    // The header stays in front and the others follow from back to front. The minus one leaves out
    // the last element of the reverse range, which is the header again.
    std::vector<QString> bySizeReversed = {bySize.front()};
    bySizeReversed.insert(bySizeReversed.end(), bySize.rbegin(), bySize.rend() - 1);
    // A point inside the first heading. It serves for all three clicks, because the header row
    // keeps its place whatever the sort.
    const QPoint sizeHeader(30, view.rowTop(0) + 5);

    // Clicks on one heading go round in three steps: largest first, smallest first, and then no
    // sort, for which the column is -1.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, sizeHeader);
    EXPECT_EQ(view.sortColumn(), 0);
    EXPECT_TRUE(view.sortDescending());
    EXPECT_EQ(shownPaths(), bySize);
    // Stripes go in turn down the sorted rows.
    for (qsizetype r = 1; r + 1 < view.index().rowCount(); ++r)
        EXPECT_NE(view.shownRow(r).cls.isEmpty(), view.shownRow(r + 1).cls.isEmpty()) << "row " << r;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, sizeHeader);
    EXPECT_FALSE(view.sortDescending());
    EXPECT_EQ(shownPaths(), bySizeReversed);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, sizeHeader);
    EXPECT_EQ(view.sortColumn(), -1);
    EXPECT_EQ(shownPaths(), own);

    // The keys: Ctrl+5 the path column (A first), Ctrl+0 the report's order.
    QTest::keyClick(&view, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(view.sortColumn(), 4);
    EXPECT_FALSE(view.sortDescending());
    EXPECT_EQ(shownPaths(), (std::vector<QString>{QStringLiteral("Folder"), data, QStringLiteral("./a&b <c>/"), latin,
                                                  latin + QStringLiteral("deeper/"),
                                                  QStringLiteral("./n\u00f6tter \U0001D11E/")}));
    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(shownPaths(), own);

    // A sort is a view: the document stays as written.
    QTest::keyClick(&view, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(view.index().documentText(), written);
}

TEST_F(RecordedRowsView, TheSelectionAndTheCopyFollowTheRowsAsShown)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    runAllLevels();
    // Finds a row by its path in the order shown at the moment, so it has to be asked again after
    // a sort. A path that is not there gives the number one past the last row.
    const auto rowOf = [&](const QString& path) {
        const std::vector<QString> paths = shownPaths();
        return qsizetype(std::find(paths.begin(), paths.end(), path) - paths.begin());
    };
    // rowTop counts from the top of the whole report and a click from the top of the visible part,
    // hence the scroll position is taken off.
    const auto pointOf = [&](qsizetype row) { return QPoint(30, view.rowTop(row) - view.verticalScrollBar()->value() + 5); };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(rowOf(QStringLiteral("./a&b <c>/"))));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      pointOf(rowOf(QStringLiteral("./n\u00f6tter \U0001D11E/"))));
    // The sort comes after the selection, so the selection has to move with its rows and not stay
    // at its old positions. The folder of 2 million now comes before the one of 3 million,
    // although it was clicked second.
    view.setSort(0, false); // smallest first

    std::vector<QString> selected;
    for (const qsizetype r : view.selectedRows())
        selected.push_back(view.shownRow(r).cells.back().plainText());
    EXPECT_EQ(selected, (std::vector<QString>{QStringLiteral("./n\u00f6tter \U0001D11E/"), QStringLiteral("./a&b <c>/")}));
    // The copy has one line for each selected row, in the order shown, with the path at its end.
    view.copy();
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), 2);
    EXPECT_TRUE(copied[0].endsWith(QStringLiteral("./n\u00f6tter \U0001D11E/"))) << copied[0].toStdString();
    EXPECT_TRUE(copied[1].endsWith(QStringLiteral("./a&b <c>/"))) << copied[1].toStdString();

    // A click and Shift+Down act on the rows as shown.
    const qsizetype current = rowOf(QStringLiteral("./n\u00f6tter \U0001D11E/"));
    // A click without Ctrl drops the two rows selected before. Shift+Down then extends from the
    // clicked row to the next one shown, which by size is the folder of 3 million.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pointOf(current));
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view.selectedRows(), (std::vector<qsizetype>{current, current + 1}));
    EXPECT_EQ(view.shownRow(current + 1).cells.back().plainText(), QStringLiteral("./a&b <c>/"));
}

TEST_F(RecordedRowsView, AssistiveToolsReadTheRowsAsSortedAndLoseTheCellsOfTheOldOrder)
{
    // The log comes first, because it switches accessibility on; the events of the view are then
    // recorded from the start.
    AccessibleEventLog events;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    runAllLevels();
    QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(&view)->tableInterface();
    ASSERT_NE(cells, nullptr);
    // The paths column as the table reads it, and as the pane shows it
    // below its heading.
    const auto tablePaths = [&] {
        // The table's row 0 is the first row below the heading, while shownPaths has the heading
        // at 0. That is why the other helper removes its first element before the two are
        // compared.
        std::vector<QString> paths;
        for (int row = 0; row < cells->rowCount(); ++row)
            paths.push_back(cells->cellAt(row, 4)->text(QAccessible::Name));
        return paths;
    };
    const auto shownBelowHeading = [&] {
        std::vector<QString> paths = shownPaths();
        paths.erase(paths.begin());
        return paths;
    };
    const std::vector<QString> own = tablePaths();
    EXPECT_EQ(own, shownBelowHeading());
    // The identifier is kept and not the pointer: once the cell is deleted, Qt can still be asked
    // for the identifier and answers with null, whereas the pointer could no longer be used.
    const QAccessible::Id before = QAccessible::uniqueId(cells->cellAt(1, 4));
    // Drops what showing the window and the run have sent, so that the count of one below is for
    // the sort alone.
    events.clear();

    view.setSort(0, true);
    const auto changes = events.of(QAccessible::TableModelChanged);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].change, QAccessibleTableModelChangeEvent::ModelReset);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr) << "a cell of the old order is gone";
    EXPECT_EQ(tablePaths(), shownBelowHeading());
    // Guards the test itself: if the sort changed nothing, the comparison before this would prove
    // little.
    EXPECT_NE(tablePaths(), own);
    EXPECT_EQ(cells->cellAt(0, 4)->text(QAccessible::Name), QStringLiteral("./")) << "the largest first";

    view.clearSort();
    EXPECT_EQ(tablePaths(), own);
}

// Hands each row to the HTML report and the recording, as a run does, and
// lets the test act after each one.
class RowByRow : public ReportFormat {
public:
    // Both formats are only referred to and have to outlive this object.
    RowByRow(ReportFormat& html, ReportFormat& recorded, std::function<void(int)> afterRow)
        : m_html(html), m_recorded(recorded), m_afterRow(std::move(afterRow))
    {
    }
    void begin(bool fileList) override
    {
        m_html.begin(fileList);
        m_recorded.begin(fileList);
    }
    void fileRow(const FileReportRow& row) override
    {
        m_html.fileRow(row);
        m_recorded.fileRow(row);
        // The callback comes after both have the row, because the view makes a shown row again
        // from the recording. Called between the two, it could ask for a row that is not recorded
        // yet. The count starts at 1.
        m_afterRow(++m_rows);
    }
    void folderRow(const FolderReportRow& row) override
    {
        m_html.folderRow(row);
        m_recorded.folderRow(row);
        m_afterRow(++m_rows);
    }
    void debugRow(const DebugReportRow& row) override
    {
        m_html.debugRow(row);
        m_recorded.debugRow(row);
        m_afterRow(++m_rows);
    }
    void finish(const ReportTotals& totals) override
    {
        m_html.finish(totals);
        m_recorded.finish(totals);
    }

private:
    ReportFormat& m_html;
    ReportFormat& m_recorded;
    std::function<void(int)> m_afterRow;
    int m_rows = 0;
};

TEST_F(RecordedRowsView, RowsWrittenWhileSortedGoToTheirPlaces)
{
    // This run gives the order to expect, taken from a finished report sorted as a whole. The sort
    // is then cleared, so that the second pass starts unsorted.
    run([](RecordingView& v) { v.mainOnly = false; });
    view.setSort(0, true);
    const std::vector<QString> bySize = shownPaths();
    view.clearSort();
    // A copy is needed, because the replay fills recorded anew while it reads the rows of the
    // first run.
    RecordedReport firstRun = recorded;

    // The same rows again, sorted by size from the second row on; the view
    // paints after each row, as the window does at its event points.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    RowByRow writer(html, recorded, [&](int rows) {
        if (rows == 2)
            view.setSort(0, true);
        // repaint draws at once, where update would only ask for it later. A row without a valid
        // place in the order would thus be met straight away.
        view.viewport()->repaint();
        std::vector<QString> paths = shownPaths();
        std::vector<QString> expected = paths;
        // Sorts the rows present so far by their place in the finished order, leaving the header
        // out. If the view has put each new row in its right place, this changes nothing.
        std::stable_sort(expected.begin() + 1, expected.end(), [&](const QString& a, const QString& b) {
            return std::find(bySize.begin(), bySize.end(), a) < std::find(bySize.begin(), bySize.end(), b);
        });
        // The first row arrives before the sort is set, so there is no order to check yet.
        if (rows >= 2) {
            EXPECT_EQ(paths, expected) << "after row " << rows;
        }
    });
    // The replay goes through the writer to the HTML report and so into the view, the same way as
    // the rows of a scan.
    firstRun.replay(writer);
    EXPECT_EQ(shownPaths(), bySize);
}

} // namespace

namespace {

TEST_F(RecordedRowsView, ASortHoldsForTheNextRunWhileItsReportHasTheColumn)
{
    runAllLevels();
    view.setSort(4, false);
    const std::vector<QString> byPath = shownPaths();
    // The second run clears the document and writes it again. The sort is not set again here, so
    // it has to survive that and apply to the new rows.
    runAllLevels();
    EXPECT_EQ(view.sortColumn(), 4);
    EXPECT_EQ(shownPaths(), byPath);

    // A file list has two columns: the sort by the fifth ends.
    run([](RecordingView& v) { v.filesOver = true; v.sizeText = QStringLiteral("0"); });
    EXPECT_EQ(view.sortColumn(), -1);
    // No direction is given here, unlike with setSort, so the column decides. In a file list
    // column 1 is the path, which starts ascending.
    view.sortByColumn(1);
    EXPECT_EQ(view.sortColumn(), 1);
    EXPECT_FALSE(view.sortDescending());
}

} // namespace
