#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class ReportTableView;

// One cell of the report pane's accessible table (ReportTableAccessible
// makes and holds them), or a column header cell. It keeps only its place
// and reads its text, box and state from the view when asked: the cell's
// text as the pane shows it, without the blanks at either end.
class ReportTableCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // `row` among the rows below the headings, or -1 for a column header
    // cell; `column` where the cell starts.
    ReportTableCellAccessible(ReportTableView* view, int row, int column);

    bool isValid() const override;
    // A cell is no object of its own: the cache knows it by its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override;
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool isHeader() const { return m_row < 0; }
    // The row as the view shows it (the last heading row for a header cell).
    qsizetype shownRow() const;
    // The cell's box in the viewport; empty when the place holds no cell.
    QRect box() const;

    QPointer<ReportTableView> m_view;
    int m_row;
    int m_column;
};
