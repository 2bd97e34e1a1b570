/*
 * Answers an assistive tool's questions about one cell by looking its place up in the view at the
 * time of asking. shownRow() turns the table's row into the view's row number, and isValid() tests
 * that number and the column against what the view holds now. Text, extent, box and state all pass
 * through these two first. A cell whose rows have gone, or whose view has been destroyed,
 * therefore answers with empty values instead of stale ones.
 */
#include "ReportTableCellAccessible.h"

#include "ReportTableView.h"

#include <QScrollBar>
#include <QWindow>

namespace {

// The cell of `row` that starts in `column`; null where none starts there
// (beyond the row's last cell).
const ReportIndex::Cell* cellStartingAt(const ReportIndex::Row& row, int column)
{
    // Adds up the spans to know where each cell starts. With spans 2, 1, 1 the starts are 0, 2 and
    // 3, so asking for column 1 gives null.
    int at = 0;
    for (const ReportIndex::Cell& cell : row.cells) {
        if (at == column)
            return &cell;
        at += cell.colspan;
    }
    return nullptr;
}
// The cell points into the row: a row that is about to go has none to give.
const ReportIndex::Cell* cellStartingAt(ReportIndex::Row&& row, int column) = delete;

} // namespace

ReportTableCellAccessible::ReportTableCellAccessible(ReportTableView* view, int row, int column)
    : m_view(view), m_row(row), m_column(column)
{
}

// Needs a live view, so callers test isValid() or m_view first. With two heading rows a header
// cell is row 1 and table row 0 is row 2. With no headings a header cell gets -1, which isValid()
// refuses.
qsizetype ReportTableCellAccessible::shownRow() const
{
    const qsizetype headings = m_view->headerRowCount();
    return isHeader() ? headings - 1 : headings + m_row;
}

bool ReportTableCellAccessible::isValid() const
{
    if (!m_view || m_column < 0 || m_column >= m_view->columnCount())
        return false;
    const qsizetype row = shownRow();
    return row >= 0 && row < m_view->index().rowCount();
}

QWindow* ReportTableCellAccessible::window() const
{
    const QWidget* const top = m_view ? m_view->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

QAccessibleInterface* ReportTableCellAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString ReportTableCellAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    // The row stays in a local because the cell found next points into it.
    const ReportIndex::Row row = m_view->shownRow(shownRow());
    const ReportIndex::Cell* const cell = cellStartingAt(row, m_column);
    return cell ? cell->plainText() : QString();
}

int ReportTableCellAccessible::columnExtent() const
{
    if (!isValid())
        return 1;
    const ReportIndex::Row row = m_view->shownRow(shownRow());
    const ReportIndex::Cell* const cell = cellStartingAt(row, m_column);
    return cell ? cell->colspan : 1;
}

QRect ReportTableCellAccessible::box() const
{
    return isValid() ? m_view->cellBox(shownRow(), m_column, columnExtent()) : QRect();
}

QRect ReportTableCellAccessible::rect() const
{
    const QRect inViewport = box();
    if (inViewport.isNull())
        return {};
    return {m_view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
}

QAccessible::Role ReportTableCellAccessible::role() const
{
    return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State ReportTableCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // Scrolled out of the pane's sight.
    state.offscreen = !m_view->viewport()->rect().intersects(box());
    // Column headers can be neither selected nor focused, so the remaining flags stay unset for
    // them.
    if (isHeader())
        return state;
    state.selectable = true;
    state.selected = isSelected();
    // The row cursor is on the current row's first cell.
    state.focusable = true;
    // Uses the same cell that announceCurrent() names in its focus event, so event and state
    // agree.
    state.focused = m_column == 0 && m_view->hasFocus() && m_view->currentRow() == shownRow();
    return state;
}

void* ReportTableCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // A column header cell is no cell of a row.
    if (type == QAccessible::TableCellInterface && !isHeader())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool ReportTableCellAccessible::isSelected() const
{
    return !isHeader() && isValid() && m_view->isSelected(shownRow());
}

QList<QAccessibleInterface*> ReportTableCellAccessible::columnHeaderCells() const
{
    if (isHeader() || !isValid() || m_view->headerRowCount() == 0)
        return {};
    // The table's first children are its column header cells.
    QAccessibleInterface* const table = parent();
    QAccessibleInterface* const header = table ? table->child(m_column) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}
