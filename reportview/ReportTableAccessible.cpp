/*
 * Presents a report table view to assistive tools through Qt's accessibility interfaces. Cell
 * objects are made on demand, registered with QAccessible, and remembered by id under their row
 * and starting column. Rows here count from the first data row, with -1 for the headings, while
 * the view counts its heading rows too, so calls to the view add or subtract the heading count.
 * The view's version number of shown rows tells when remembered cells no longer match their places
 * and must be dropped.
 */
#include "ReportTableAccessible.h"

#include "ReportTableCellAccessible.h"
#include "ReportTableView.h"

#include <algorithm>
#include <climits>

namespace {

// Returning null for other classes lets Qt go on to its other factories.
QAccessibleInterface* reportTableFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(ReportTableView::staticMetaObject.className()))
        if (auto* const view = qobject_cast<ReportTableView*>(object))
            return new ReportTableAccessible(view);
    return nullptr;
}

} // namespace

ReportTableAccessible::ReportTableAccessible(ReportTableView* view) : QAccessibleWidget(view, QAccessible::Table)
{
    m_cellsVersion = view->shownRowsVersion();
}

ReportTableAccessible::~ReportTableAccessible()
{
    // Registered cells belong to Qt's accessibility cache and would outlive this object if they
    // were not deleted here.
    dropCells();
}

void ReportTableAccessible::install()
{
    QAccessible::installFactory(reportTableFactory);
}

ReportTableView* ReportTableAccessible::view() const
{
    // The cast holds because the constructor takes nothing but a ReportTableView.
    return static_cast<ReportTableView*>(widget());
}

bool ReportTableAccessible::hasHeadings() const
{
    return view()->headerRowCount() > 0;
}

// --- The cells ----------------------------------------------------------------

void ReportTableAccessible::dropCells() const
{
    // Deletes the cell objects themselves, so pointers handed out earlier must not be used after
    // this.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

// Has to run before m_cells is read, since a place may now belong to another row.
void ReportTableAccessible::dropCellsIfMoved() const
{
    if (view()->shownRowsVersion() == m_cellsVersion)
        return;
    dropCells();
    m_cellsVersion = view()->shownRowsVersion();
}

// Maps any column under a spanning cell to the column where that cell starts, so the whole span
// shares one object. With colspans 2 and 1, columns 0 and 1 give 0 and column 2 gives 2. Headings,
// and columns past the row's last cell, keep their own number.
int ReportTableAccessible::startColumn(int row, int column) const
{
    if (row < 0)
        return column;
    const ReportIndex::Row shown = view()->shownRow(view()->headerRowCount() + row);
    int at = 0;
    for (const ReportIndex::Cell& cell : shown.cells) {
        if (column < at + cell.colspan)
            return at;
        at += cell.colspan;
    }
    return column;
}

// Does no range check; callers pass -1 or a valid row, and a valid column.
QAccessibleInterface* ReportTableAccessible::cell(int row, int column) const
{
    dropCellsIfMoved();
    const std::pair<int, int> place(row, startColumn(row, column));
    // Qt may no longer know a remembered id. The lookup then gives null, and a new cell takes over
    // the entry.
    if (const auto held = m_cells.constFind(place); held != m_cells.cend())
        if (QAccessibleInterface* const cell = QAccessible::accessibleInterface(*held))
            return cell;
    auto* const cell = new ReportTableCellAccessible(view(), place.first, place.second);
    m_cells.insert(place, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

void ReportTableAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::DataChanged:
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted: {
        // Rows come at the end; cells at or below the first new row would move.
        const bool below = std::any_of(m_cells.keyBegin(), m_cells.keyEnd(),
                                       [&](const std::pair<int, int>& place) { return place.first >= event->firstRow(); });
        if (below)
            dropCells();
        break;
    }
    default:
        dropCells();
    }
    // Takes over the new version; otherwise the next lookup would drop the cells just kept.
    m_cellsVersion = view()->shownRowsVersion();
}

// --- QAccessibleInterface -------------------------------------------------------

QAccessible::Role ReportTableAccessible::role() const
{
    return QAccessible::Table;
}

QString ReportTableAccessible::text(QAccessible::Text t) const
{
    // A name set on the view wins; the fallback keeps the table from being nameless.
    if (t == QAccessible::Name && view()->accessibleName().isEmpty())
        return tr("Report");
    return QAccessibleWidget::text(t);
}

QAccessible::State ReportTableAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

int ReportTableAccessible::childCount() const
{
    // All heading rows count as a single row of children. The product is formed in 64 bits and
    // then capped, as a long report could exceed an int.
    const qint64 rows = qint64(rowCount()) + (hasHeadings() ? 1 : 0);
    return int(std::min<qint64>(rows * columnCount(), INT_MAX));
}

// Children run row by row, headings first. With 3 columns and headings, indexes 0 to 2 are
// headings and 7 is row (7 - 3) / 3 = 1, column 1. The check for zero columns also guards the
// division.
QAccessibleInterface* ReportTableAccessible::child(int index) const
{
    const int columns = columnCount();
    if (index < 0 || columns == 0)
        return nullptr;
    const int headers = hasHeadings() ? columns : 0;
    if (index < headers)
        return cell(-1, index);
    return cellAt((index - headers) / columns, (index - headers) % columns);
}

// The inverse of child(): row 1, column 1 of 3 columns with headings gives 3 + 3 + 1 = 7. A
// spanning cell reports the index of its first column.
int ReportTableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    dropCellsIfMoved();
    // Only a cell made here is a child; the held ones are few.
    for (auto held = m_cells.cbegin(); held != m_cells.cend(); ++held) {
        if (QAccessible::accessibleInterface(held.value()) != child)
            continue;
        const auto [row, column] = held.key();
        const int headers = hasHeadings() ? columnCount() : 0;
        return row < 0 ? column : headers + row * columnCount() + column;
    }
    return -1;
}

QAccessibleInterface* ReportTableAccessible::childAt(int x, int y) const
{
    // Accessibility passes screen coordinates, while the view finds rows and columns in viewport
    // coordinates.
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(at))
        return nullptr;
    const qsizetype row = view()->rowAt(at.y());
    const int column = view()->columnAt(at.x());
    const qsizetype headings = view()->headerRowCount();
    if (row < 0 || row >= view()->index().rowCount() || column < 0)
        return nullptr;
    // A hit on any heading row leads to the one heading cell of that column.
    return row < headings ? cell(-1, column) : cellAt(int(row - headings), column);
}

QAccessibleInterface* ReportTableAccessible::focusChild() const
{
    // Focus is by row, so the first cell stands for the current row. The result is negative when
    // the current row is a heading, and then there is no focus child.
    const qsizetype current = view()->currentRow() - view()->headerRowCount();
    if (!view()->hasFocus() || current < 0)
        return nullptr;
    return cellAt(int(current), 0);
}

void* ReportTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// --- QAccessibleTableInterface --------------------------------------------------

int ReportTableAccessible::columnCount() const
{
    return view()->columnCount();
}

int ReportTableAccessible::rowCount() const
{
    const qsizetype rows = view()->index().rowCount() - view()->headerRowCount();
    // Clamped at 0 in case the index holds fewer rows than the heading count.
    return int(std::clamp<qsizetype>(rows, 0, INT_MAX));
}

QAccessibleInterface* ReportTableAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return cell(row, column);
}

QString ReportTableAccessible::columnDescription(int column) const
{
    if (!hasHeadings() || column < 0 || column >= columnCount())
        return {};
    return cell(-1, column)->text(QAccessible::Name);
}

QList<int> ReportTableAccessible::selectedRows() const
{
    const qsizetype headings = view()->headerRowCount();
    QList<int> rows;
    // Selected heading rows are left out, since they have no row number here.
    for (const qsizetype shown : view()->selectedRows())
        if (shown >= headings)
            rows.append(int(shown - headings));
    return rows;
}

int ReportTableAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

int ReportTableAccessible::selectedCellCount() const
{
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> ReportTableAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column) {
            QAccessibleInterface* const cell = cellAt(row, column);
            // A spanning cell once.
            if (cells.isEmpty() || cells.back() != cell)
                cells.append(cell);
        }
    return cells;
}

bool ReportTableAccessible::isRowSelected(int row) const
{
    // The range check comes first, so a row of -1 cannot turn into a heading row once the heading
    // count is added.
    return row >= 0 && row < rowCount() && view()->isSelected(view()->headerRowCount() + row);
}

bool ReportTableAccessible::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    view()->setRowSelected(view()->headerRowCount() + row, true);
    return true;
}

bool ReportTableAccessible::unselectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    view()->setRowSelected(view()->headerRowCount() + row, false);
    return true;
}
