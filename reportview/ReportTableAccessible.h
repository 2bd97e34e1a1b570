#pragma once

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>

#include <cstdint>
#include <utility>

class ReportTableView;

// What assistive tools (a screen reader) are shown of the report pane: a
// table of the rows as shown, sorted or in the report's order, with the
// report's headings as its column headers. The view paints its rows from a
// compact index and keeps nothing per row; neither does this. A cell's
// interface is made when a tool asks for it, kept by its place (row,
// column), and let go when rows move or go (a clear, a sort): the view says
// so with a model reset, and its shownRowsVersion() tells it as well while
// no tool listens for events.
//
// Children: the column header cells first (when the report has headings),
// then the cells row by row. A cell that spans columns is one cell, at the
// column where it starts.
class ReportTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
    Q_DECLARE_TR_FUNCTIONS(ReportTableAccessible)

public:
    explicit ReportTableAccessible(ReportTableView* view);

    // Makes Qt's accessibility find this interface for every ReportTableView.
    static void install();

    // The cell interfaces made and held so far.
    qsizetype cellsHeld() const { return m_cells.size(); }

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

protected:
    ~ReportTableAccessible() override;

private:
    ReportTableView* view() const;
    bool hasHeadings() const;
    // The interface of the cell that covers `column` of `row` (-1: the
    // headings), made if it is not held.
    QAccessibleInterface* cell(int row, int column) const;
    // The column where the cell covering `column` of `row` starts.
    int startColumn(int row, int column) const;
    void dropCells() const;
    // Drops the cells when the view's rows moved or went since they were made.
    void dropCellsIfMoved() const;

    mutable QHash<std::pair<int, int>, QAccessible::Id> m_cells;
    mutable std::uint64_t m_cellsVersion = 0;
};
