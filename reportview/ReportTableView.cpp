/*
 * Shows a report as a table in a scrolling pane, with sorting, selection, copying, keyboard
 * control and events for assistive tools. Text goes into m_index, which hands each row to addRow()
 * to be measured, and refresh() then sorts new rows, sets the scroll bars, asks for a repaint and
 * announces the change. Rows have two numbers: the index row (the report's order) and the position
 * (as shown). m_order links the two for the index's kept block, and when it is empty they are the
 * same. The selection is held in positions, so a change of order goes through applyOrder(), which
 * carries the selection along.
 */
#include "ReportTableView.h"

#include "FontTable.h"
#include "ReadableInk.h"
#include "TextScale.h"
#include "ComparedHtmlReportFormat.h"
#include "HtmlReportFormat.h"
#include "RecordedReport.h"
#include "ReportRowOrder.h"
#include "ReportTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Room around the table, as a rich-text document keeps around its content.
constexpr int kPageMargin = 4;
// While the document is written the view follows at most this often.
constexpr int kRefreshIntervalMs = 250;
// Characters below this have their advances cached per font.
constexpr char16_t kCachedChars = 0x300;
// Room a sorted column gains in its header for the sort's arrow.
constexpr int kSortArrowRoom = 12;

} // namespace

ReportTableView::ReportTableView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The vertical bar is always there, empty pane included, so the pane's
    // width does not change when a report first grows past its height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    // Qt does not clear the viewport before painting when this is set, so paintEvent() has to fill
    // the whole exposed area itself, which it does first with the page colour.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_index.setRowSink([this](qsizetype number, const ReportIndex::Row& row) { addRow(number, row); });
    resetLayout();
}

// The sort column outlives the clear on purpose of sortNewRows(), which puts the next report's
// rows in the same sort once the recording matches, or drops the sort if that report has no such
// column. The reset is announced before refresh(), whose announceRows() then finds the count
// already noted.
void ReportTableView::clear()
{
    m_index.clear();
    resetLayout();
    m_order.clear();
    m_shownTops.clear();
    m_anchor = m_current = -1;
    m_kept.clear();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    announceReset();
    refresh();
}

// Widths must go back to nothing here because addRow() can widen a column but not narrow it. The
// order and the selection are left alone, so a change of font can lay out the same rows again.
void ReportTableView::resetLayout()
{
    m_looks.clear();
    m_columnWidths.clear();
    m_rowTops = {};
    m_rowsBottom = 0;
}

// Refreshes at once for the first row, so the pane does not stay blank, and otherwise when the
// interval has passed. With pieces at 0, 100, 200 and 260 ms, the first bringing a row, the pane
// refreshes at 0 and 260. What arrives after the last refresh waits for the next piece or for
// finish().
void ReportTableView::append(const QString& piece)
{
    const qsizetype rowsBefore = m_index.rowCount();
    m_index.append(piece);
    if ((rowsBefore == 0 && m_index.rowCount() > 0) || !m_sinceRefresh.isValid()
        || m_sinceRefresh.elapsed() >= kRefreshIntervalMs)
        refresh();
}

// The pointer is kept and read whenever the index needs a row's text, so the recording must stay
// alive until another one, or null, is set here.
void ReportTableView::setRecordedRows(const RecordedReport* rows, const NumberFormat& format)
{
    m_recorded = rows;
    m_numberFormat = format;
    if (!rows) {
        m_index.setRowText({});
        return;
    }
    // Reads m_recorded and m_numberFormat at the time of the call. The ordinal counts recorded
    // rows, and the stripe is the row's class, or empty for a plain row.
    m_index.setRowText([this](std::uint32_t ordinal, bool striped, QString& out) {
        // A row the recording no longer holds (a new run has begun) shows empty.
        if (ordinal >= m_recorded->rowCount())
            return;
        const QStringView stripe = striped ? QStringView(ReportTexts::altClass()) : QStringView();
        if (m_recorded->isCompared())
            ComparedHtmlReportFormat::appendRow(out, m_numberFormat, m_recorded->row(ordinal),
                                                m_recorded->shownPath(ordinal), stripe);
        else
            HtmlReportFormat::appendRow(out, m_numberFormat, m_recorded->row(ordinal), m_recorded->shownPath(ordinal),
                                        stripe);
    });
}

void ReportTableView::appendRow(const QString& rowText)
{
    const qsizetype rowsBefore = m_index.rowCount();
    m_index.appendRow(rowText);
    if ((rowsBefore == 0 && m_index.rowCount() > 0) || !m_sinceRefresh.isValid()
        || m_sinceRefresh.elapsed() >= kRefreshIntervalMs)
        refresh();
}

// Sorting comes first because it settles the places and tops that painting reads. When it reorders
// rows it announces a reset and notes the new row count, so announceRows() at the end does not
// report the same rows again as inserted.
void ReportTableView::refresh()
{
    m_sinceRefresh.start();
    sortNewRows();
    updateScrollBars();
    viewport()->update();
    announceRows();
}

// Does nothing while the order already covers every kept row, which makes it cheap enough to call
// from each paint. Until it runs, new rows beyond the order's end are shown at their places in the
// report's order.
void ReportTableView::sortNewRows()
{
    if (m_sortColumn < 0 || !canSort() || m_order.size() >= std::size_t(m_index.keptBlock().count))
        return;
    ReportRowOrder::Key key{};
    if (!ReportRowOrder::keyOfColumn(m_recorded->isFileList(), m_recorded->isCompared(), m_sortColumn, key)) {
        // A report of another kind has no such column.
        clearSort();
        return;
    }
    // Works on a copy: applyOrder() still needs the old m_order to find out which rows the
    // selected positions stand for.
    std::vector<std::uint32_t> order = m_order;
    ReportRowOrder::addNewRows(*m_recorded, key, m_sortDescending, order);
    applyOrder(std::move(order));
}

// --- Sorting ----------------------------------------------------------------

bool ReportTableView::canSort() const
{
    const ReportIndex::KeptBlock block = m_index.keptBlock();
    // Each kept row is the recorded row of its number: the run hands every
    // row to both (between the two, the view waits for the recording).
    return m_recorded && block.first >= 0 && std::size_t(block.count) == m_recorded->rowCount();
}

// Positions outside the sorted stretch, such as the headings, stand for themselves. With the kept
// block starting at row 2 and an order of 2, 0, 1, position 2 shows index row 4, position 3 shows
// row 2 and position 4 shows row 3.
qsizetype ReportTableView::indexRowAt(qsizetype position) const
{
    if (m_order.empty())
        return position;
    const qsizetype first = m_index.keptBlock().first;
    const qsizetype offset = position - first;
    if (offset < 0 || std::size_t(offset) >= m_order.size())
        return position;
    return first + qsizetype(m_order[std::size_t(offset)]);
}

ReportIndex::Row ReportTableView::shownRow(qsizetype position) const
{
    if (m_order.empty())
        return m_index.row(position);
    // Sorted rows keep the stripes in turn down the table.
    const qsizetype offset = position - m_index.keptBlock().first;
    if (offset < 0 || std::size_t(offset) >= m_order.size())
        return m_index.row(position);
    // The second argument goes by place and not by row: the first sorted row gets true, the next
    // false, whatever stripes they had in the report's order.
    return m_index.row(indexRowAt(position), offset % 2 == 0);
}

// The reverse of indexRowAt(): with the kept block at 2 and an order of 2, 0, 1, index row 4 is
// ordinal 2, found at place 0, so its position is 2. This is a linear search, meant for a single
// row; applyOrder() builds a full reverse table instead.
qsizetype ReportTableView::positionOfIndexRow(qsizetype indexRow) const
{
    if (m_order.empty())
        return indexRow;
    const qsizetype first = m_index.keptBlock().first;
    const qsizetype ordinal = indexRow - first;
    if (ordinal < 0 || std::size_t(ordinal) >= m_order.size())
        return indexRow;
    const auto it = std::find(m_order.begin(), m_order.end(), std::uint32_t(ordinal));
    return first + qsizetype(it - m_order.begin());
}

void ReportTableView::selectRow(qsizetype position)
{
    if (position < 0 || position >= m_index.rowCount())
        return;
    setCurrent(position, false);
}

// Repeated calls for one column go through three states. For a size column these are largest
// first, smallest first and then the report's own order; for the path column, A first, Z first and
// then the report's order. Another column starts again at its first state.
void ReportTableView::sortByColumn(int column)
{
    ReportRowOrder::Key key{};
    if (!canSort() || !ReportRowOrder::keyOfColumn(m_recorded->isFileList(), m_recorded->isCompared(), column, key))
        return;
    // Sizes and counts first from the largest, paths from A.
    const bool firstDescending = key != ReportRowOrder::Key::Path;
    if (column != m_sortColumn)
        setSort(column, firstDescending);
    else if (m_sortDescending == firstDescending)
        setSort(column, !firstDescending);
    else
        clearSort();
}

// Sorts the whole recording afresh, where sortNewRows() starts from the present order. If the rows
// cannot be sorted now, the request is dropped and the earlier sort stays.
void ReportTableView::setSort(int column, bool descending)
{
    ReportRowOrder::Key key{};
    if (!canSort() || !ReportRowOrder::keyOfColumn(m_recorded->isFileList(), m_recorded->isCompared(), column, key))
        return;
    m_sortColumn = column;
    m_sortDescending = descending;
    applyOrder(ReportRowOrder::sorted(*m_recorded, key, descending));
    // The sorted column is wider by the arrow's room, so the horizontal range can change although
    // the rows fill the same height.
    updateScrollBars();
    viewport()->update();
}

void ReportTableView::clearSort()
{
    if (m_sortColumn < 0)
        return;
    m_sortColumn = -1;
    // An empty order means the report's own order throughout: indexRowAt(), shownRow() and
    // rowTop() then take a position as the index row.
    applyOrder({});
    updateScrollBars();
    viewport()->update();
}

// Installs a new order and moves the selection with its rows. The steps depend on each other:
// selected positions are turned into index rows under the old order, then the order and its tops
// are replaced, then the rows are looked up at their new positions.
void ReportTableView::applyOrder(std::vector<std::uint32_t> order)
{
    // The selection goes with its rows: noted by index row, then put back
    // at the rows' new places.
    std::vector<qsizetype> selected;
    for (const qsizetype position : selectedRows())
        selected.push_back(indexRowAt(position));
    const qsizetype currentRow = m_current >= 0 ? indexRowAt(m_current) : -1;
    m_order = std::move(order);
    rebuildShownTops();
    if (m_anchor >= 0) {
        // The reverse of indexRowAt() for all rows in one pass, so that a large selection needs no
        // search per row. With the kept block at 2 and a new order of 1, 2, 0, positions 2, 3, 4
        // hold index rows 3, 4, 2, so entry 3 is 2, entry 4 is 3 and entry 2 is 4.
        std::vector<qsizetype> positionOf(std::size_t(m_index.rowCount()));
        for (qsizetype position = 0; position < m_index.rowCount(); ++position)
            positionOf[std::size_t(indexRowAt(position))] = position;
        m_kept.assign(std::size_t(m_index.rowCount()), false);
        for (const qsizetype row : selected)
            m_kept[std::size_t(positionOf[std::size_t(row)])] = true;
        // Neighbouring rows may be scattered now, so the old range means nothing. It shrinks to
        // the current row, every selected row is held in m_kept, and m_rangeSelects takes the
        // current row's own state because isSelected() lets the range decide for that row.
        m_anchor = m_current = positionOf[std::size_t(currentRow)];
        m_rangeSelects = m_kept[std::size_t(m_current)];
    }
    // Every row may stand elsewhere now.
    announceReset();
}

void ReportTableView::rebuildShownTops()
{
    m_shownTops.clear();
    if (m_order.empty())
        return;
    // The sorted rows fill the same stretch as in the report's order.
    const qsizetype first = m_index.keptBlock().first;
    m_shownTops.reserve(m_order.size());
    // Takes the place where the kept block starts and stacks the rows in their new order. With a
    // start at 20, spacing 1 and heights 18 and 30, the report's order has tops 20 and 39, the
    // reverse order 20 and 51. Both end at 69, so m_rowsBottom and the rows around the block need
    // no change.
    std::uint32_t top = m_rowTops[std::size_t(first)];
    const auto spacing = std::uint32_t(m_index.cellSpacing());
    for (const std::uint32_t ordinal : m_order) {
        m_shownTops.push_back(top);
        // Asks by index row. rowHeight() takes a position and would apply the order a second time.
        top += std::uint32_t(indexRowHeight(first + qsizetype(ordinal))) + spacing;
    }
    m_shownTops.shrink_to_fit();
}

// To be called once the last text is in. The refresh here does not wait for the interval, so rows
// held back since the last one are shown.
void ReportTableView::finish()
{
    m_index.compact();
    m_rowTops.shrink_to_fit();
    refresh();
}

// --- Layout -----------------------------------------------------------------

// The stylesheet's pixel measures at the desktop's text scale: larger text
// keeps its room.
static ReportStyleSheet::CellLook scaledToText(ReportStyleSheet::CellLook css)
{
    if (TextScale::factor() == 1.0)
        return css;
    // The look was passed by value, so scaling it in place leaves the stylesheet's own measures as
    // they were.
    for (int* measure : {&css.fontPixelSize, &css.paddingLeft, &css.paddingRight, &css.paddingTop, &css.paddingBottom,
                         &css.minHeight, &css.lineHeight, &css.borderTop.width, &css.borderBottom.width})
        *measure = TextScale::scaled(*measure);
    return css;
}

// Works out once what all cells with the same row class, cell class and align attribute share:
// colours, both fonts, their metrics and the box height. lookFor() compares exactly those three
// stored fields, so anything else that should change a look has to become part of that comparison
// too.
ReportTableView::Look ReportTableView::makeLook(const QString& rowClass, const ReportIndex::Cell& cell) const
{
    Look look;
    look.rowClass = rowClass;
    look.cellClass = cell.cls;
    look.alignAttribute = cell.align;
    look.css = scaledToText(m_index.styleSheet().cellLook(rowClass, cell.cls, cell.align, m_index.cellPadding()));
    look.rowBackground = m_index.styleSheet().rowBackground(rowClass);
    colourLook(look);
    QFont font = FontTable::pinned(this->font());
    if (!look.css.fontFamily.isEmpty())
        font.setFamilies(FontTable::familiesFor(look.css.fontFamily));
    // Without a size in the stylesheet the widget's own font size stays in force.
    if (look.css.fontPixelSize > 0)
        font.setPixelSize(look.css.fontPixelSize);
    // Entry 0 is for plain text and entry 1 for bold runs. A cell that is bold by its style gets
    // bold fonts in both.
    for (int bold = 0; bold < 2; ++bold) {
        QFont f = font;
        f.setWeight(bold || look.css.bold ? QFont::Bold : QFont::Normal);
        const QFontMetricsF metrics(f);
        look.fonts[bold] = f;
        look.ascents[bold] = metrics.ascent();
        look.heights[bold] = metrics.ascent() + metrics.descent();
        // A negative advance means not measured yet; textWidth() fills each one in when its
        // character first turns up.
        look.advances[bold].assign(kCachedChars, -1.0f);
    }
    // A line is never lower than its font needs, so larger text is not cut.
    look.lineHeight = std::max(int(std::ceil(std::max(look.heights[0], look.heights[1]) - 0.01)), look.css.lineHeight);
    // The minimum height applies to the line, with padding and borders added outside it. A line of
    // 16 with a minimum of 20, padding 2 and 2 and one border of 1 gives 20 + 4 + 1 = 25.
    look.boxHeight = std::max(look.lineHeight, look.css.minHeight) + look.css.paddingTop + look.css.paddingBottom
        + look.css.borderTop.width + look.css.borderBottom.width;
    return look;
}

// A stylesheet without a page background leaves the palette's base colour. On a dark palette the
// sheet's background is mirrored against that base.
QColor ReportTableView::pageColour() const
{
    const QColor page = m_index.styleSheet().pageBackground();
    if (!page.isValid())
        return palette().color(QPalette::Base);
    return ReadableInk::isDark(palette()) ? ReadableInk::mirroredGround(page, palette().color(QPalette::Base)) : page;
}

// Kept apart from the measuring in makeLook() so that a change of palette can recolour the looks
// without laying out any row. A cell's own background goes before its row's, and an invalid ground
// means that nothing is filled and the page shows through.
void ReportTableView::colourLook(Look& look) const
{
    const ReportStyleSheet::CellLook& css = look.css;
    const QColor fixedGround = css.background.isValid() ? css.background : look.rowBackground;
    const QColor fixedInk = css.color.isValid() ? css.color : palette().color(QPalette::Text);
    if (!ReadableInk::isDark(palette())) {
        look.ground = fixedGround;
        look.ink = fixedInk;
        look.borderTop = css.borderTop.color;
        look.borderBottom = css.borderBottom.color;
        return;
    }
    const QColor page = pageColour();
    look.ground = fixedGround.isValid() ? ReadableInk::mirroredGround(fixedGround, page) : QColor();
    // Ink and borders are fitted to what really lies behind them, so the ground has to be settled
    // before they are.
    const QColor under = look.ground.isValid() ? look.ground : page;
    look.ink = ReadableInk::on(fixedInk, under);
    look.borderTop = ReadableInk::on(css.borderTop.color, under);
    look.borderBottom = ReadableInk::on(css.borderBottom.color, under);
}

std::vector<ReportTableView::InkOnGround> ReportTableView::inksInUse() const
{
    std::vector<InkOnGround> inks;
    const QColor page = pageColour();
    // A look without a ground of its own is reported with the page colour, as that is what its
    // text stands on.
    for (const Look& look : m_looks)
        inks.push_back({look.ink, look.ground.isValid() ? look.ground : page, look.rowClass, look.cellClass});
    return inks;
}

int ReportTableView::lookFor(const ReportIndex::Row& row, const ReportIndex::Cell& cell)
{
    // A report has a handful of looks: a plain search beats hashing a key.
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
        const Look& look = m_looks[i];
        if (look.cellClass == cell.cls && look.rowClass == row.cls && look.alignAttribute == cell.align)
            return int(i);
    }
    // Callers get an index, not a reference, since the list can grow with the next cell. They take
    // the Look anew after each call.
    m_looks.push_back(makeLook(row.cls, cell));
    return int(m_looks.size()) - 1;
}

// Adds up cached advances, measuring a character the first time it is met. One character from
// U+0300 on drops the sum and has the whole text measured together: "Größe" is summed, while a
// text with an ellipsis (U+2026) is measured whole.
qreal ReportTableView::textWidth(Look& look, int bold, QStringView text)
{
    std::vector<float>& advances = look.advances[std::size_t(bold)];
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= kCachedChars)
            // Beyond the simple scripts: shaping and kerning count.
            return QFontMetricsF(look.fonts[std::size_t(bold)]).horizontalAdvance(text.toString());
        if (advances[u] < 0)
            advances[u] = float(QFontMetricsF(look.fonts[std::size_t(bold)]).horizontalAdvance(c));
        width += advances[u];
    }
    return width;
}

// Measures the plain stretches and the bold runs in turn, as paintEvent() draws them. With a bold
// run from 3 to 5 in eight characters, the parts are 0 to 3 plain, 3 to 5 bold and 5 to 8 plain.
// The runs must be in order and must not overlap, because the position moves forward from one to
// the next.
qreal ReportTableView::cellTextWidth(Look& look, const ReportIndex::Cell& cell)
{
    qreal width = 0;
    int at = 0;
    for (const auto& [begin, end] : cell.boldRuns) {
        width += textWidth(look, 0, QStringView(cell.text).mid(at, begin - at));
        width += textWidth(look, 1, QStringView(cell.text).mid(begin, end - begin));
        at = end;
    }
    return width + textWidth(look, 0, QStringView(cell.text).mid(at));
}

// Measures one row, widening columns where needed and noting the row's top. Rows must come in
// order from 0, since each top is appended and builds on the bottom before it. Later rows may
// still widen a column; that does not upset earlier rows, because nothing horizontal is stored per
// row.
void ReportTableView::addRow(qsizetype rowNumber, const ReportIndex::Row& row)
{
    const int spacing = m_index.cellSpacing();
    int height = 0;
    std::size_t column = 0;
    for (const ReportIndex::Cell& cell : row.cells) {
        Look& look = m_looks[std::size_t(lookFor(row, cell))];
        height = std::max(height, look.boxHeight);
        const int padding = look.css.paddingLeft + look.css.paddingRight;
        // The small subtraction keeps a rounding error from costing a whole pixel: 50.004 becomes
        // 50, while 50.3 still becomes 51.
        const int needed = int(std::ceil(cellTextWidth(look, cell) - 0.01)) + padding;
        const std::size_t span = std::size_t(cell.colspan);
        if (m_columnWidths.size() < column + span)
            m_columnWidths.resize(column + span, 0);
        if (span == 1) {
            m_columnWidths[column] = std::max(m_columnWidths[column], needed);
        } else {
            // A spanning cell widens the last column it covers, if it must.
            int covered = spacing * int(span - 1);
            // With spacing 1 and columns of 40 and 30, a cell spanning both already has 71. If it
            // needs 100, the last column grows by 29 to 59, and 40 + 1 + 59 makes 100.
            for (std::size_t c = column; c < column + span; ++c)
                covered += m_columnWidths[c];
            if (needed > covered)
                m_columnWidths[column + span - 1] += needed - covered;
        }
        column += span;
    }
    // The first row starts below the page margin, the body's margin and one spacing; the others
    // start one spacing below the previous bottom. With a body margin of 8 and spacing 1 the first
    // top is 13, and a height of 18 puts the next at 32.
    const std::uint32_t top = rowNumber == 0
        ? std::uint32_t(kPageMargin + m_index.styleSheet().bodyMarginTop() + spacing)
        : m_rowsBottom + std::uint32_t(spacing);
    m_rowTops.push_back(top);
    m_rowsBottom = top + std::uint32_t(height);
}

int ReportTableView::tableLeft() const
{
    return kPageMargin + m_index.styleSheet().bodyMarginLeft();
}

// The arrow's room is added on reading and not stored in m_columnWidths, so sorting by another
// column, or by none, needs no new measuring.
int ReportTableView::columnWidth(std::size_t column) const
{
    return m_columnWidths[column] + (int(column) == m_sortColumn ? kSortArrowRoom : 0);
}

// Spacing stands on both outer sides and between columns: columns of 40 and 30 with spacing 1 make
// 1 + 41 + 31 = 73.
int ReportTableView::tableWidth() const
{
    const int spacing = m_index.cellSpacing();
    int width = spacing;
    for (std::size_t column = 0; column < m_columnWidths.size(); ++column)
        width += columnWidth(column) + spacing;
    return width;
}

// In viewport coordinates, so the result moves with horizontal scrolling. A negative column counts
// as the first, and one past the end gives the place just after the last column.
int ReportTableView::columnLeft(int column) const
{
    int x = tableLeft() - horizontalScrollBar()->value() + m_index.cellSpacing();
    for (std::size_t c = 0; c < std::min(std::size_t(std::max(column, 0)), m_columnWidths.size()); ++c)
        x += columnWidth(c) + m_index.cellSpacing();
    return x;
}

// Takes a position, not an index row, and answers in viewport coordinates. A place outside the
// table gives a null rectangle, which callers take as no box. The gaps between spanned columns
// belong to the cell.
QRect ReportTableView::cellBox(qsizetype row, int column, int span) const
{
    if (row < 0 || row >= m_index.rowCount() || column < 0 || column >= columnCount())
        return {};
    int width = m_index.cellSpacing() * (std::max(span, 1) - 1);
    for (int c = column; c < std::min(column + std::max(span, 1), columnCount()); ++c)
        width += columnWidth(std::size_t(c));
    return {columnLeft(column), rowTop(row) - verticalScrollBar()->value(), width, rowHeight(row)};
}

qsizetype ReportTableView::headerRowCount() const
{
    // The report's headings are cells of the "Head" class (engine/ReportTexts).
    const auto isHeading = [](const ReportIndex::Cell& cell) { return cell.cls == QLatin1String("Head"); };
    qsizetype rows = 0;
    for (; rows < m_index.rowCount(); ++rows) {
        const ReportIndex::Row row = m_index.row(rows);
        // all_of() is true for a row without cells, so an empty row has to be ruled out separately
        // or it would count as a heading.
        if (row.cells.empty() || !std::all_of(row.cells.begin(), row.cells.end(), isHeading))
            break;
    }
    return rows;
}

// The gap to the right of a column counts as part of it. With the table's left at 12, spacing 1,
// columns of 40 and 30 and no scrolling, x from 13 to 53 is column 0 and 54 to 84 is column 1.
// Beside the columns the answer is -1.
int ReportTableView::columnAt(int viewportX) const
{
    int x = tableLeft() - horizontalScrollBar()->value() + m_index.cellSpacing();
    for (std::size_t column = 0; column < m_columnWidths.size(); ++column) {
        const int width = columnWidth(column);
        if (viewportX >= x && viewportX < x + width + m_index.cellSpacing())
            return int(column);
        x += width + m_index.cellSpacing();
    }
    return -1;
}

// Takes a position and answers in document coordinates; callers subtract the scroll value to draw.
// Sorted positions read m_shownTops, while headings and rows not sorted in yet read m_rowTops.
int ReportTableView::rowTop(qsizetype row) const
{
    const qsizetype first = m_index.keptBlock().first;
    if (!m_shownTops.empty() && row >= first && std::size_t(row - first) < m_shownTops.size())
        return int(m_shownTops[std::size_t(row - first)]);
    return int(m_rowTops.at(std::size_t(row)));
}

int ReportTableView::rowHeight(qsizetype row) const
{
    return indexRowHeight(indexRowAt(row));
}

// No height is stored: it follows from the next row's top less the spacing, or from m_rowsBottom
// for the last row. Tops of 13 and 32 with spacing 1 give 32 - 1 - 13 = 18. The row is an index
// row here, not a position.
int ReportTableView::indexRowHeight(qsizetype row) const
{
    const std::size_t r = std::size_t(row);
    const std::uint32_t bottom = r + 1 < m_rowTops.size() ? m_rowTops[r + 1] - std::uint32_t(m_index.cellSpacing()) : m_rowsBottom;
    return int(bottom - m_rowTops[r]);
}

// An empty table gives an invalid size of -1 by -1, which updateScrollBars() turns into ranges of
// 0.
QSize ReportTableView::documentSize() const
{
    if (m_rowTops.empty())
        return {};
    return {tableLeft() + tableWidth() + kPageMargin, int(m_rowsBottom) + m_index.cellSpacing() + kPageMargin};
}

// Counts capacity, not size, to show the memory really held. The looks with their cached advances
// are not included.
std::size_t ReportTableView::layoutBytes() const
{
    return m_index.indexBytes() + m_rowTops.capacity() * sizeof(std::uint32_t)
        + m_columnWidths.capacity() * sizeof(int) + m_order.capacity() * sizeof(std::uint32_t)
        + m_shownTops.capacity() * sizeof(std::uint32_t);
}

void ReportTableView::updateScrollBars()
{
    const QSize document = documentSize();
    const QSize view = viewport()->size();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, document.height() - view.height()));
    vertical->setPageStep(view.height());
    // A step is one row of the body, below any taller header.
    const std::size_t rows = m_rowTops.size();
    // The distance between the last two tops: 32 and 51 give a step of 19. The page keys divide
    // the pane's height by this step to get the rows in a page, so it serves the cursor as well as
    // the scroll bar.
    vertical->setSingleStep(rows > 1 ? int(m_rowTops[rows - 1] - m_rowTops[rows - 2]) : 16);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, document.width() - view.width()));
    horizontal->setPageStep(view.width());
    horizontal->setSingleStep(20);
}

void ReportTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportTableView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Colours do not affect any measure, so the looks are recoloured in place and the row tops
        // stay good.
        for (Look& look : m_looks)
            colourLook(look);
        viewport()->update();
    }
    if (event->type() == QEvent::FontChange) {
        // Every measure depends on the font: lay the rows out again.
        resetLayout();
        // The rows are measured in the report's order, straight from the index. The sort's order
        // is still right, but its tops were stacked from the old heights and have to be rebuilt
        // afterwards.
        for (qsizetype r = 0; r < m_index.rowCount(); ++r)
            addRow(r, m_index.row(r));
        rebuildShownTops();
        refresh();
    }
}

// --- Painting ---------------------------------------------------------------

qsizetype ReportTableView::rowAt(int viewportY) const
{
    // Gives the position at a height in the viewport: -1 above the first row, or with no rows, and
    // the row count below the last. The gap under a row belongs to that row: with tops 13, 32 and
    // 51, a document height of 31 is row 0 and 32 is row 1.
    const qint64 y = qint64(viewportY) + verticalScrollBar()->value();
    if (m_rowTops.empty() || y < qint64(m_rowTops.front()))
        return -1;
    if (y >= qint64(m_rowsBottom))
        return qsizetype(m_rowTops.size());
    const auto it = std::upper_bound(m_rowTops.begin(), m_rowTops.end(), std::uint32_t(y));
    const qsizetype inReportOrder = qsizetype(it - m_rowTops.begin()) - 1;
    // The sorted rows fill the same stretch: look there among their tops.
    const qsizetype first = m_index.keptBlock().first;
    if (m_shownTops.empty() || inReportOrder < first || inReportOrder >= first + qsizetype(m_shownTops.size()))
        return inReportOrder;
    // Height y lies in the sorted stretch here, whose first shown top equals the first kept row's
    // top, so the search passes at least one entry and the result cannot fall before the block.
    const auto shown = std::upper_bound(m_shownTops.begin(), m_shownTops.end(), std::uint32_t(y));
    return first + qsizetype(shown - m_shownTops.begin()) - 1;
}

void ReportTableView::paintEvent(QPaintEvent* event)
{
    // Rows a run wrote since the last paint take their places in a sort.
    sortNewRows();
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, pageColour());
    if (m_rowTops.empty())
        return;

    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();
    const int spacing = m_index.cellSpacing();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    // The table's left edge in the viewport, and its width.
    const int tableX = tableLeft() - dx;
    const int tableW = tableWidth();
    // The header rows are those above the sortable rows.
    const qsizetype firstSortable = m_sortColumn >= 0 ? m_index.keptBlock().first : -1;

    // rowAt() gives -1 in the margin above the table, hence the lower bound of 0. Below the last
    // row it gives the row count and the loop does not start.
    for (qsizetype r = std::max<qsizetype>(0, rowAt(area.top())); r < m_index.rowCount(); ++r) {
        const int top = rowTop(r) - dy;
        if (top > area.bottom())
            break;
        const int height = rowHeight(r);
        const bool selected = isSelected(r);
        if (selected)
            painter.fillRect(QRect(tableX, top, tableW, height), highlight);
        const ReportIndex::Row row = shownRow(r);
        int x = tableX + spacing;
        std::size_t column = 0;
        for (const ReportIndex::Cell& cell : row.cells) {
            // Sorting deals the stripes out anew, so a row class and a cell class can meet here
            // that addRow() did not measure together. lookFor() then makes that look during the
            // paint.
            Look& look = m_looks[std::size_t(lookFor(row, cell))];
            const ReportStyleSheet::CellLook& css = look.css;
            const std::size_t span = std::size_t(cell.colspan);
            // Adds up the width as cellBox() does, so that what is painted agrees with the box
            // given to assistive tools.
            int width = spacing * int(span - 1);
            bool sortedColumn = false;
            for (std::size_t c = column; c < std::min(column + span, m_columnWidths.size()); ++c) {
                width += columnWidth(c);
                sortedColumn = sortedColumn || int(c) == m_sortColumn;
            }
            const QRect box(x, top, width, height);
            // A selected row already has the highlight under it, and a cell's ground would cover
            // that. Borders are still drawn on top.
            if (!selected && look.ground.isValid())
                painter.fillRect(box, look.ground);
            if (css.borderTop.width > 0)
                painter.fillRect(QRect(box.left(), box.top(), box.width(), css.borderTop.width), look.borderTop);
            if (css.borderBottom.width > 0)
                painter.fillRect(QRect(box.left(), box.top() + box.height() - css.borderBottom.width, box.width(),
                                       css.borderBottom.width), look.borderBottom);

            // The text, aligned within the content box, run by run.
            const qreal left = box.left() + css.paddingLeft;
            // A sorted column keeps its arrow's room clear in every row.
            const qreal right = box.left() + box.width() - css.paddingRight - (sortedColumn ? kSortArrowRoom : 0);
            const qreal textW = cellTextWidth(look, cell);
            qreal pen = left;
            if (css.align & Qt::AlignRight)
                pen = right - textW;
            else if (css.align & Qt::AlignHCenter)
                pen = left + (right - left - textW) / 2;
            const qreal lineTop = box.top() + css.borderTop.width + css.paddingTop;
            const QColor ink = selected ? highlightedText : look.ink;
            painter.setPen(ink);
            // Draws one stretch of plain or bold text and moves the shared pen past it, so the
            // stretches must be drawn from left to right. An empty stretch, such as one before a
            // bold run at the start, is skipped.
            const auto drawRun = [&](int bold, int begin, int end) {
                if (end <= begin)
                    return;
                const QStringView run = QStringView(cell.text).mid(begin, end - begin);
                // Centres the font's height in the line. With a line of 20, a font height of 16
                // and an ascent of 12, the baseline is 2 + 12 = 14 below the line's top.
                const qreal baseline = lineTop + (look.lineHeight - look.heights[std::size_t(bold)]) / 2
                    + look.ascents[std::size_t(bold)];
                painter.setFont(look.fonts[std::size_t(bold)]);
                painter.drawText(QPointF(pen, baseline), run.toString());
                // Moves on by the same measure that gave textW, so a right-aligned text of several
                // stretches ends where it should.
                pen += textWidth(look, bold, run);
            };
            int at = 0;
            for (const auto& [begin, end] : cell.boldRuns) {
                drawRun(0, at, begin);
                drawRun(1, begin, end);
                at = end;
            }
            drawRun(0, at, int(cell.text.size()));
            // firstSortable is -1 without a sort, so no row passes this test then. With a sort,
            // the rows above the kept block do.
            if (sortedColumn && r < firstSortable) {
                // The header's arrow: up for the smallest first, down for the largest.
                const qreal middle = box.top() + box.height() / 2.0;
                // The arrow starts 2 pixels after the text's edge and is 7 wide, so it takes 9 of
                // the 12 pixels kept clear for it.
                const qreal arrowLeft = right + 2;
                const qreal half = 3.5;
                const QPolygonF arrow = m_sortDescending
                    ? QPolygonF({QPointF(arrowLeft, middle - half / 2), QPointF(arrowLeft + 2 * half, middle - half / 2),
                                 QPointF(arrowLeft + half, middle + half / 2 + 1)})
                    : QPolygonF({QPointF(arrowLeft, middle + half / 2 + 1), QPointF(arrowLeft + 2 * half, middle + half / 2 + 1),
                                 QPointF(arrowLeft + half, middle - half / 2)});
                // The arrow's smoothing, pen and brush must not carry over to the cells drawn
                // after it.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(ink);
                painter.drawPolygon(arrow);
                painter.restore();
            }
            x += width + spacing;
            column += span;
        }
    }
    // Painted last, so that the fills of neighbouring rows do not cover the frames.
    if (hasFocus())
        paintFocusFrames(painter, tableX, tableW);
}

void ReportTableView::paintFocusFrames(QPainter& painter, int tableX, int tableW)
{
    // Drawn only while the pane has the focus: without it the pane looks as
    // it always did.
    const QColor highlight = palette().color(QPalette::Highlight);
    painter.setBrush(Qt::NoBrush);
    if (m_current >= 0 && m_current < m_index.rowCount()) {
        // Two pixels on the row's edge, half in the spacing around it: a
        // darker shade stands out on the selection's fill and on the page.
        const QRect row(tableX, rowTop(m_current) - verticalScrollBar()->value(), tableW, rowHeight(m_current));
        painter.setPen(QPen(highlight.darker(170), 1));
        // An outline reaches one pixel beyond its rectangle's width and height. For a row 100 wide
        // at x 10, this inner frame covers pixels 10 to 109 and the outer one below covers 9 to
        // 110.
        painter.drawRect(row.adjusted(0, 0, -1, -1));
        painter.drawRect(row.adjusted(-1, -1, 0, 0));
    }
    painter.setPen(QPen(highlight, 2));
    // The pen is 2 wide and centred on the line, so an inset of 1 keeps the whole frame inside the
    // viewport.
    painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

// --- Selection and copy -----------------------------------------------------

bool ReportTableView::isSelected(qsizetype row) const
{
    // The selection is the range from m_anchor to m_current laid over the rows in m_kept. Inside
    // the range m_rangeSelects decides alone, so a range can also deselect: with rows 2 to 4 kept,
    // a deselecting range on row 3 leaves 2 and 4.
    if (m_anchor < 0 || row < 0 || row >= m_index.rowCount())
        return false;
    if (row >= std::min(m_anchor, m_current) && row <= std::max(m_anchor, m_current))
        return m_rangeSelects;
    // m_kept has the length the table had when it was filled. Rows added since lie beyond its end
    // and count as not selected.
    return std::size_t(row) < m_kept.size() && m_kept[std::size_t(row)];
}

qsizetype ReportTableView::selectionFirst() const
{
    if (m_anchor < 0)
        return -1;
    // With nothing kept, the range is the whole selection and its ends are known without walking
    // the rows. A range that deselects then leaves nothing.
    if (m_kept.empty())
        return m_rangeSelects ? std::min(m_anchor, m_current) : -1;
    for (qsizetype r = 0; r < m_index.rowCount(); ++r)
        if (isSelected(r))
            return r;
    return -1;
}

qsizetype ReportTableView::selectionLast() const
{
    if (m_anchor < 0)
        return -1;
    if (m_kept.empty())
        return m_rangeSelects ? std::max(m_anchor, m_current) : -1;
    for (qsizetype r = m_index.rowCount() - 1; r >= 0; --r)
        if (isSelected(r))
            return r;
    return -1;
}

// Lists positions from top to bottom, so copied text follows the order on screen. With nothing
// selected the first row is -1 and the loop does not start.
std::vector<qsizetype> ReportTableView::selectedRows() const
{
    std::vector<qsizetype> rows;
    const qsizetype last = selectionLast();
    for (qsizetype r = selectionFirst(); r >= 0 && r <= last; ++r)
        if (isSelected(r))
            rows.push_back(r);
    return rows;
}

// Includes the heading rows. The last row becomes the current one, but the view does not scroll to
// it and currentRowChanged() is not emitted.
void ReportTableView::selectAll()
{
    if (m_index.rowCount() == 0)
        return;
    m_kept.clear();
    m_rangeSelects = true;
    m_anchor = 0;
    m_current = m_index.rowCount() - 1;
    viewport()->update();
    announceSelection();
}

// Joins a row's cells with tabs. A cell A spanning two columns followed by B gives A, two tabs and
// B, so B stays in the third column when pasted.
static QString rowText(const ReportIndex::Row& row)
{
    QString line;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        line += row.cells[i].plainText();
        // A spanning cell keeps the columns after it in their places.
        line += QString(row.cells[i].colspan - 1, QLatin1Char('\t'));
    }
    return line;
}

QString ReportTableView::plainText() const
{
    QString text;
    for (qsizetype r = 0; r < m_index.rowCount(); ++r)
        text += rowText(shownRow(r)) + QLatin1Char('\n');
    return text;
}

QString ReportTableView::selectedText() const
{
    QString text;
    for (const qsizetype r : selectedRows())
        text += rowText(shownRow(r)) + QLatin1Char('\n');
    return text;
}

// With nothing selected the clipboard keeps what it has.
void ReportTableView::copy() const
{
    if (selectionFirst() >= 0)
        QApplication::clipboard()->setText(selectedText());
}

// Moves the current row and either starts a new selection there or extends the range to it. The
// row is clamped, so callers may pass one before the first or a page past the last. Extending
// keeps m_rangeSelects, so a range that began by deselecting goes on deselecting.
void ReportTableView::setCurrent(qsizetype row, bool extend)
{
    if (m_index.rowCount() == 0)
        return;
    row = std::clamp<qsizetype>(row, 0, m_index.rowCount() - 1);
    if (!extend || m_anchor < 0) {
        m_anchor = row;
        m_kept.clear();
        m_rangeSelects = true;
    }
    m_current = row;
    ensureRowVisible(row);
    viewport()->update();
    announceSelection();
    announceCurrent();
    emit currentRowChanged(row);
}

// Changes one row and leaves the rest of the selection as it is. With a range from 2 to 5 and row
// 5 current, deselecting row 3 keeps 2, 4 and 5. The current row does not move, unless there was
// none: then this row becomes it and the signal is emitted.
void ReportTableView::setRowSelected(qsizetype position, bool selected)
{
    if (position < 0 || position >= m_index.rowCount() || isSelected(position) == selected)
        return;
    // The present selection is written down before the range is touched, since selectedRows()
    // reads m_anchor, m_current and m_rangeSelects.
    std::vector<bool> kept(std::size_t(m_index.rowCount()), false);
    for (const qsizetype r : selectedRows())
        kept[std::size_t(r)] = true;
    kept[std::size_t(position)] = selected;
    const bool hadCurrent = m_current >= 0;
    if (!hadCurrent)
        m_current = position;
    // The range shrinks to the current row, which keeps its own state.
    m_anchor = m_current;
    m_rangeSelects = kept[std::size_t(m_current)];
    m_kept = std::move(kept);
    viewport()->update();
    announceSelection();
    if (!hadCurrent)
        emit currentRowChanged(m_current);
}

// Begins a range that gives its rows the opposite of the clicked row's state. From a selected row
// 4, dragging to 7 deselects 4 to 7, and dragging back to 5 lets 6 and 7 return to their state in
// m_kept. The row must exist, as it is used as an index unchecked; mousePressEvent() tests it
// first.
void ReportTableView::startToggleRange(qsizetype row)
{
    std::vector<bool> kept(std::size_t(m_index.rowCount()), false);
    for (const qsizetype r : selectedRows())
        kept[std::size_t(r)] = true;
    m_rangeSelects = !kept[std::size_t(row)];
    m_kept = std::move(kept);
    m_anchor = m_current = row;
    viewport()->update();
    announceSelection();
    announceCurrent();
    emit currentRowChanged(row);
}

// Scrolls just far enough to bring the row in, plus one spacing so that the gap beside it shows. A
// row already in sight does not move the view.
void ReportTableView::ensureRowVisible(qsizetype row)
{
    QScrollBar* vertical = verticalScrollBar();
    const int top = rowTop(row);
    const int bottom = top + rowHeight(row);
    if (top < vertical->value())
        vertical->setValue(top - m_index.cellSpacing());
    else if (bottom > vertical->value() + viewport()->height())
        vertical->setValue(bottom + m_index.cellSpacing() - viewport()->height());
}

// Returns false for each key it does not handle, and keyPressEvent() then goes on with it. The
// keypad modifier is ignored, so arrows from the keypad move the cursor too.
bool ReportTableView::moveCursor(const QKeyEvent* event)
{
    // Without a current row (or with a modifier) the keys keep their meaning
    // of scrolling the view, or of extending the selection.
    if (m_current < 0 || m_current >= m_index.rowCount() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The cursor stays below the column headings.
    const qsizetype first = std::min(headerRowCount(), m_index.rowCount() - 1);
    // A pane 400 high with a step of 19 pages by 21 rows. The lower bounds of 1 prevent a division
    // by zero and make a page key move even in a very low pane.
    const qsizetype pageRows = std::max<qsizetype>(1, viewport()->height() / std::max(1, verticalScrollBar()->singleStep()));
    qsizetype to = m_current;
    switch (event->key()) {
    case Qt::Key_Up: to = m_current - 1; break;
    case Qt::Key_Down: to = m_current + 1; break;
    case Qt::Key_PageUp: to = m_current - pageRows; break;
    case Qt::Key_PageDown: to = m_current + pageRows; break;
    case Qt::Key_Home: to = first; break;
    case Qt::Key_End: to = m_index.rowCount() - 1; break;
    default: return false;
    }
    // The upper limit is set here, below the headings; setCurrent() clamps at the last row.
    setCurrent(std::max(to, first), false);
    return true;
}

void ReportTableView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Come by the keys, the cursor starts at the first row in sight, so
    // that the keys move it and assistive tools have a row to read.
    const bool byKeys = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    const qsizetype headings = headerRowCount();
    // Qt tells assistive tools of the pane's focus once this returns; the
    // current row's cell is told after that, so that it is what they read.
    m_focusArriving = true;
    // rowAt(0) can be -1 in the top margin or a heading row, so the start is clamped to the first
    // row below the headings. The test for rows beyond the headings keeps the clamp's bounds in
    // order.
    if (byKeys && m_current < 0 && m_index.rowCount() > headings)
        setCurrent(std::clamp<qsizetype>(rowAt(0), headings, m_index.rowCount() - 1), false);
    m_focusArriving = false;
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &ReportTableView::announceCurrent, Qt::QueuedConnection);
}

void ReportTableView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- Assistive tools ----------------------------------------------------------

void ReportTableView::announceRows()
{
    // Compares with what was last announced. Fewer rows or another number of columns cannot be
    // told as an insertion, so they become a reset.
    const qsizetype rows = m_index.rowCount();
    if (rows < m_announcedRows || columnCount() != m_announcedColumns) {
        announceReset();
        return;
    }
    if (rows == m_announcedRows)
        return;
    const qsizetype first = m_announcedRows;
    // Noted even while no tool listens, so one that starts later is told of the rows added from
    // then on and not of all the earlier ones again.
    m_announcedRows = rows;
    if (!QAccessible::isActive())
        return;
    // The accessible table's rows are those below the headings.
    const qsizetype headings = headerRowCount();
    if (rows <= headings)
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::RowsInserted);
    // Leaves the headings out of the numbers. With one heading, nothing announced before and 10
    // rows now, the event covers table rows 0 to 8.
    event.setFirstRow(int(std::max<qsizetype>(first - headings, 0)));
    event.setLastRow(int(rows - 1 - headings));
    event.setFirstColumn(0);
    event.setLastColumn(columnCount() - 1);
    QAccessible::updateAccessibility(&event);
}

void ReportTableView::announceReset()
{
    m_announcedRows = m_index.rowCount();
    m_announcedColumns = columnCount();
    // Raised before the test for a listening tool, because the accessible table also relies on
    // this number to notice that its held cells are out of date.
    ++m_shownRowsVersion;
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void ReportTableView::announceCurrent()
{
    // Everything is tested again here because focusInEvent() queues this call, and by the time it
    // runs the focus or the current row may be gone.
    if (!QAccessible::isActive() || m_focusArriving || !hasFocus() || m_current < 0 || m_current >= m_index.rowCount())
        return;
    QAccessibleInterface* const table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* const cells = table ? table->tableInterface() : nullptr;
    const qsizetype headings = headerRowCount();
    // The current row's first cell; on a heading row, the table itself.
    QAccessibleInterface* const cell = cells && m_current >= headings ? cells->cellAt(int(m_current - headings), 0) : nullptr;
    if (cell) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void ReportTableView::announceSelection()
{
    if (!QAccessible::isActive())
        return;
    // With nothing selected the first row is -1, which fails the test against the headings below,
    // so a cleared selection is told as a change within the table.
    const qsizetype headings = headerRowCount();
    const qsizetype first = selectionFirst();
    QAccessibleInterface* const table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* const cells = table ? table->tableInterface() : nullptr;
    // One row selected: that row is the selection; else it changed within the table.
    QAccessibleInterface* const cell =
        cells && first >= headings && first == selectionLast() ? cells->cellAt(int(first - headings), 0) : nullptr;
    if (cell) {
        QAccessibleEvent event(cell, QAccessible::Selection);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
}

// The order of the tests matters. Copy, select all and the menu keys come first, then moveCursor()
// takes unmodified keys while there is a current row. What reaches the switch at the end extends
// the selection with Shift or scrolls the pane.
void ReportTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // The Menu key and Shift+F10 open the context menu at the current row.
    if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        // The position is a placeholder: for the keyboard reason contextMenuEvent() works out its
        // own place from the current row.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint()), event->modifiers());
        contextMenuEvent(&menuEvent);
        return;
    }
    if (moveCursor(event))
        return;
    // Ctrl+1 to Ctrl+5 sort by a column, Ctrl+0 returns to the report's order.
    if (event->modifiers() == Qt::ControlModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        // Ctrl+1 means column 0. The digit is used up here even if the report has no such column.
        if (event->key() == Qt::Key_0)
            clearSort();
        else
            sortByColumn(event->key() - Qt::Key_1);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // Rows in one page, for a selection that moves by pages.
    const qsizetype pageRows = std::max<qsizetype>(1, viewport()->height() / std::max(1, vertical->singleStep()));
    // Without a current row a Shift key starts from the row at the top of the pane. setCurrent()
    // then begins a new range, as there is no anchor to extend from.
    const qsizetype from = m_current >= 0 ? m_current : rowAt(0);
    switch (event->key()) {
    case Qt::Key_Up:
        extend ? setCurrent(from - 1, true) : vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        extend ? setCurrent(from + 1, true) : vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        extend ? setCurrent(from - pageRows, true) : vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        extend ? setCurrent(from + pageRows, true) : vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        extend ? setCurrent(0, true) : vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        extend ? setCurrent(m_index.rowCount() - 1, true) : vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const qsizetype row = rowAt(int(event->position().y()));
    // A plain click on a header above the rows sorts by its column.
    if (row >= 0 && event->modifiers() == Qt::NoModifier && canSort() && row < m_index.keptBlock().first) {
        sortByColumn(columnAt(int(event->position().x())));
        return;
    }
    // rowAt() goes by height alone, so a click to the right of the table still hits its row. Above
    // or below the rows the selection and the current row are dropped, without
    // currentRowChanged().
    if (row < 0 || row >= m_index.rowCount()) {
        m_anchor = m_current = -1;
        m_kept.clear();
        viewport()->update();
        announceSelection();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::ShiftModifier)) {
        startToggleRange(row);
        return;
    }
    // Shift, with or without Ctrl, extends from the anchor; a plain click starts a new selection.
    setCurrent(row, event->modifiers() & Qt::ShiftModifier);
}

void ReportTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_anchor < 0)
        return;
    // Dragging past either edge scrolls on, a row at a time.
    const int y = int(event->position().y());
    // Beyond an edge the row next to the outermost visible one is taken, and setCurrent() scrolls
    // it into view and clamps it at the table's ends.
    qsizetype row = rowAt(y);
    if (y < 0)
        row = rowAt(0) - 1;
    else if (y >= viewport()->height())
        row = rowAt(viewport()->height() - 1) + 1;
    setCurrent(row, true);
}

void ReportTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard the menu is about the current row, and opens at it.
    qsizetype row = -1;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (m_current >= 0 && m_current < m_index.rowCount()) {
            row = m_current;
            // Scrolling has to come first, as the menu's place is worked out from the scroll
            // value.
            ensureRowVisible(row);
            const int y = rowTop(row) - verticalScrollBar()->value() + rowHeight(row) / 2;
            at = viewport()->mapToGlobal(QPoint(std::min(viewport()->width() / 4, 40), y));
        } else {
            at = viewport()->mapToGlobal(QPoint(0, 0));
        }
    } else {
        // The event carries a screen position, while rowAt() expects a height in the viewport.
        // Above and below the rows the menu is for no row, given as -1.
        row = rowAt(viewport()->mapFromGlobal(event->globalPos()).y());
        if (row >= m_index.rowCount())
            row = -1;
    }
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &ReportTableView::copy);
    copyAction->setEnabled(selectionFirst() >= 0);
    menu.addAction(tr("Select &All"), QKeySequence::SelectAll, this, &ReportTableView::selectAll);
    addSortActions(&menu);
    // Receivers can add their own entries before the menu opens. The menu lives on the stack, so
    // its pointer must not be kept after the menu closes.
    emit contextMenuAboutToShow(&menu, row);
    menu.exec(at);
}

void ReportTableView::addSortActions(QMenu* menu)
{
    QMenu* sortMenu = menu->addMenu(tr("&Sort By"));
    sortMenu->setEnabled(canSort());
    // Leaves the submenu visible but disabled. The lines below read m_recorded, which may be null
    // when sorting is not possible.
    if (!canSort())
        return;
    // The columns by their header texts, as the header row shows them.
    const qsizetype headerRow = m_index.keptBlock().first - 1;
    const ReportIndex::Row header = headerRow >= 0 ? m_index.row(headerRow) : ReportIndex::Row{};
    ReportRowOrder::Key key{};
    // The number of columns is not known here; the loop ends at the first one that has no sort
    // key.
    for (int column = 0; ReportRowOrder::keyOfColumn(m_recorded->isFileList(), m_recorded->isCompared(), column, key); ++column) {
        const QString name = std::size_t(column) < header.cells.size() ? header.cells[std::size_t(column)].plainText()
                                                                       : tr("Column %1").arg(column + 1);
        // The shown shortcut matches keyPressEvent(): column 0 has Ctrl+1, column 1 has Ctrl+2.
        QAction* action = sortMenu->addAction(name, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + column)), this,
                                              [this, column] { sortByColumn(column); });
        action->setCheckable(true);
        action->setChecked(column == m_sortColumn);
    }
    sortMenu->addSeparator();
    QAction* own = sortMenu->addAction(tr("&Report's Own Order"), QKeySequence(Qt::CTRL | Qt::Key_0), this,
                                       &ReportTableView::clearSort);
    own->setCheckable(true);
    own->setChecked(m_sortColumn < 0);
}
