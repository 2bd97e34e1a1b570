#pragma once

#include "NumberFormat.h"
#include "ReportIndex.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>

class QKeyEvent;
class QMenu;
class QPainter;
class RecordedReport;

#include <array>
#include <cstdint>
#include <vector>

// Shows a report document as the table it is, painting only the rows in
// sight, so that a report of hundreds of thousands of rows opens at once.
// Rows are read as the document is written; column widths are those of the
// widest cell in each column, as a table lays them out, and grow while rows
// arrive. Rows can be selected (mouse, Shift for a range, Ctrl to add or
// take away one row, Ctrl+A) and copied (Ctrl+C) as tab-separated text.
// Once a row is current (a click, or the focus come by Tab), the arrow,
// Page and Home/End keys move it; before, they scroll. With the focus the
// pane frames itself and its current row. Screen readers read it as a table
// through ReportTableAccessible, which it tells what changed.
class ReportTableView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ReportTableView(QWidget* parent = nullptr);

    // Empties the document and the view.
    void clear();
    // Adds a piece of the document. The view follows at most a few times a
    // second; refresh() brings it up to date at once.
    void append(const QString& piece);
    void refresh();
    // The document is complete: frees the room kept for growth and shows it.
    void finish();

    // The recorded rows of the run that writes the document, in the order
    // it writes them, and the number format it writes with.
    void setRecordedRows(const RecordedReport* rows, const NumberFormat& format);
    // Adds one whole row of the document (see ReportIndex::appendRow).
    void appendRow(const QString& rowText);

    const ReportIndex& index() const { return m_index; }
    // The row shown at `position`, and its number in the index.
    ReportIndex::Row shownRow(qsizetype position) const;
    qsizetype indexRowAt(qsizetype position) const;
    // Where row `indexRow` of the index is shown.
    qsizetype positionOfIndexRow(qsizetype indexRow) const;
    // Makes the row shown at `position` the current and only selected one, in sight.
    void selectRow(qsizetype position);
    // Adds the row shown at `position` to the selection, or takes it away,
    // leaving the other rows and the current one as they are.
    void setRowSelected(qsizetype position, bool selected);
    // The current row as shown; -1 when none is.
    qsizetype currentRow() const { return m_current; }

    // The table's shape as shown: its columns, and the heading rows on top
    // (those whose every cell is of the "Head" class), which name the columns.
    int columnCount() const { return int(m_columnWidths.size()); }
    qsizetype headerRowCount() const;
    // The box of the cell that starts in `column` of the row shown at `row`
    // and spans `span` columns, in viewport coordinates.
    QRect cellBox(qsizetype row, int column, int span) const;
    // The column at a viewport position; -1 beside the table.
    int columnAt(int viewportX) const;
    // Changes whenever rows already shown may have moved or gone (a clear,
    // a sort), so that whoever keeps rows by their places knows to let go.
    std::uint64_t shownRowsVersion() const { return m_shownRowsVersion; }

    // The sort: a column's first choice sorts its rows (sizes and counts the
    // largest first, paths A to Z), the second reverses, the third returns
    // to the report's own order.
    bool canSort() const;
    void sortByColumn(int column);
    void setSort(int column, bool descending);
    void clearSort();
    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_sortDescending; }

    // The rows as text: cells separated by tabs, rows by line feeds.
    QString plainText() const;
    QString selectedText() const;
    // The selected rows, first and last; -1 when none is.
    qsizetype selectionFirst() const;
    qsizetype selectionLast() const;
    bool isSelected(qsizetype row) const;
    // Every selected row, in order.
    std::vector<qsizetype> selectedRows() const;
    void selectAll();
    void copy() const;

    // The size of the laid-out document in pixels.
    QSize documentSize() const;
    // The row under a viewport position; -1 above the first, rowCount()
    // below the last.
    qsizetype rowAt(int viewportY) const;
    // The document position of the top edge of the row shown at `row`.
    int rowTop(qsizetype row) const;
    // Bytes held for the layout and the index, beyond the document text.
    std::size_t layoutBytes() const;

    // Every text colour the rows in use are painted with, and what it stands
    // on (the cell's background, or the page's): to check their contrast.
    struct InkOnGround {
        QColor ink, ground;
        QString rowClass, cellClass;
    };
    std::vector<InkOnGround> inksInUse() const;

signals:
    // The current row changed (a click, the keys, selectRow): its place as shown.
    void currentRowChanged(qsizetype position);
    // The context menu is about to open, with its Copy and Select All items:
    // a receiver may add its own. `row` is the row it was asked for (under the
    // pointer, or the current row from the keyboard); -1 when none.
    void contextMenuAboutToShow(QMenu* menu, qsizetype row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A cell look with its fonts and measures, shared by all cells alike.
    struct Look {
        QString rowClass, cellClass, alignAttribute; // what it is the look of
        ReportStyleSheet::CellLook css;
        QColor rowBackground;
        // The colours painted, from the stylesheet's under the palette (see
        // colourLook); an invalid ground shows the page.
        QColor ground, ink, borderTop, borderBottom;
        std::array<QFont, 2> fonts;        // normal, bold
        std::array<qreal, 2> ascents{};
        std::array<qreal, 2> heights{};
        int lineHeight = 0;                // the line box
        int boxHeight = 0;                 // the cell, padding and borders included
        // Advances of the characters below U+0300, per font; negative until measured.
        std::array<std::vector<float>, 2> advances;
    };

    void addRow(qsizetype rowNumber, const ReportIndex::Row& row);
    int lookFor(const ReportIndex::Row& row, const ReportIndex::Cell& cell);
    Look makeLook(const QString& rowClass, const ReportIndex::Cell& cell) const;
    // The look's colours: the stylesheet's as they are under a light palette;
    // kept readable under a dark one (ReadableInk).
    void colourLook(Look& look) const;
    QColor pageColour() const;
    qreal textWidth(Look& look, int bold, QStringView text);
    qreal cellTextWidth(Look& look, const ReportIndex::Cell& cell);
    void resetLayout();
    void updateScrollBars();
    int tableLeft() const;
    int tableWidth() const;
    int rowHeight(qsizetype row) const;
    int indexRowHeight(qsizetype row) const;
    int columnWidth(std::size_t column) const;
    // The left edge of `column` in the viewport.
    int columnLeft(int column) const;
    // Puts the rows in `order` (kept rows by number), keeping the selection
    // on the same rows.
    void applyOrder(std::vector<std::uint32_t> order);
    void rebuildShownTops();
    // Puts rows written since the sort in their places.
    void sortNewRows();
    void addSortActions(QMenu* menu);
    void setCurrent(qsizetype row, bool extend);
    // Ctrl: the selection so far is kept, and a range from `row` on adds to
    // it, or takes away from it when `row` was selected.
    void startToggleRange(qsizetype row);
    void ensureRowVisible(qsizetype row);
    // Moves the row cursor by the keys: true when `event` was one of its keys.
    bool moveCursor(const QKeyEvent* event);
    void paintFocusFrames(QPainter& painter, int tableX, int tableW);

    // What assistive tools are told (only while one listens): rows that
    // arrived, rows that moved or went, the current row, the selection.
    void announceRows();
    void announceReset();
    void announceCurrent();
    void announceSelection();

    ReportIndex m_index;
    const RecordedReport* m_recorded = nullptr;
    NumberFormat m_numberFormat = NumberFormat::system();
    // The sort: the column, -1 for the report's order; the kept rows by
    // number in their shown order, and the tops of those rows as shown.
    int m_sortColumn = -1;
    bool m_sortDescending = false;
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_shownTops;
    std::vector<Look> m_looks;
    std::vector<int> m_columnWidths;     // box widths, padding included
    std::vector<std::uint32_t> m_rowTops;
    std::uint32_t m_rowsBottom = 0;      // below the last row's box
    QElapsedTimer m_sinceRefresh;
    // The selection: the rows from m_anchor to m_current, which select (or
    // with m_rangeSelects false, take away), over the rows kept in m_kept
    // (empty unless Ctrl was used).
    qsizetype m_anchor = -1;
    qsizetype m_current = -1;
    bool m_rangeSelects = true;
    std::vector<bool> m_kept;
    // The rows and columns assistive tools were last told of, and the
    // version of the rows' places (see shownRowsVersion).
    qsizetype m_announcedRows = 0;
    int m_announcedColumns = 0;
    std::uint64_t m_shownRowsVersion = 0;
    // While the focus arrives, the current row is told only once it has.
    bool m_focusArriving = false;
};
