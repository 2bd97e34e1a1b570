#pragma once

#include "ReportStyleSheet.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The report document as it is written, read into an index of table rows.
// It keeps the written text and, per row, only the row's place in it; a row's
// cells are decoded again when they are needed. Pieces are parsed as they
// arrive; a tag cut between two pieces waits for the next one.
//
// It reads the markup the report uses: head, meta, style, body, one table of
// rows and cells (class, align, colspan), bold runs and character references.
// Anything else makes the document unsupported, and the index stops reading.
class ReportIndex {
public:
    struct Cell {
        QString cls;
        QString align;
        int colspan = 1;
        // The text as shown: references decoded, blanks collapsed, leading
        // blanks dropped (a trailing one stays, as it takes room in a line).
        QString text;
        // Bold stretches of `text`, as [begin, end).
        std::vector<std::pair<int, int>> boldRuns;

        // The text without the blanks at either end, non-breaking spaces as
        // plain ones: what a copy of the cell gives.
        QString plainText() const;
    };
    struct Row {
        QString cls;
        std::vector<Cell> cells;
    };

    // Called once for each row as it is read, with the row's number.
    using RowSink = std::function<void(qsizetype, const Row&)>;

    void setRowSink(RowSink sink) { m_sink = std::move(sink); }

    void clear();
    // Adds a piece of the document and reads what it completes.
    void append(const QString& piece);

    // Gives back the room kept for more text and rows, once no more comes.
    void compact();

    const QString& text() const { return m_text; }
    bool isSupported() const { return m_unsupported.isEmpty(); }
    // Why the document is not supported; empty while it is.
    const QString& unsupported() const { return m_unsupported; }

    const ReportStyleSheet& styleSheet() const { return m_sheet; }
    int cellSpacing() const { return m_cellSpacing; }
    int cellPadding() const { return m_cellPadding; }

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    Row row(qsizetype index) const;

    // Bytes the index holds beyond the text.
    std::size_t indexBytes() const { return m_rows.capacity() * sizeof(std::uint32_t); }

    // Reads one row from `text` at `start` (the '<' of its <tr>) into `row`,
    // whose strings are reused. Returns the
    // position after its </tr>; -1 when the row is not complete yet; -2 when
    // it uses markup outside the supported set (`why` says which).
    static qsizetype parseRow(QStringView text, qsizetype start, Row& row, QString& why);

private:
    void parse();
    void fail(const QString& why);

    QString m_text;
    qsizetype m_pos = 0;
    std::vector<std::uint32_t> m_rows;
    ReportStyleSheet m_sheet;
    QString m_unsupported;
    int m_cellSpacing = 2;  // HTML's default spacing
    int m_cellPadding = 1;  // and padding
    bool m_inTable = false;
    // A style block after the first row would change rows already laid out.
    bool m_tableStarted = false;
    RowSink m_sink;
    Row m_scratch;
};
