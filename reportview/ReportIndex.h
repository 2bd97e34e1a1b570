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

    // Gives the markup of the `ordinal`-th kept row again (see appendRow);
    // `striped`: the row as written had a class.
    using RowText = std::function<void(std::uint32_t ordinal, bool striped, QString& out)>;
    void setRowText(RowText rowText) { m_rowText = std::move(rowText); }

    void clear();
    // Adds a piece of the document and reads what it completes.
    void append(const QString& piece);

    // Adds one whole table row of the document. With a RowText set, the
    // row is read and its text let go: the index keeps its number among
    // the kept rows (0, 1, ...) and asks RowText for the markup again when
    // the row is needed. Without one, or where the row does not stand on its
    // own, it is added as text.
    void appendRow(const QString& rowText);

    // Gives back the room kept for more text and rows, once no more comes.
    void compact();

    // The document as written: the text, and the kept rows where they were.
    QString documentText() const;
    bool isEmpty() const { return m_text.isEmpty() && m_keptCount == 0; }
    bool isSupported() const { return m_unsupported.isEmpty(); }
    // Why the document is not supported; empty while it is.
    const QString& unsupported() const { return m_unsupported; }

    const ReportStyleSheet& styleSheet() const { return m_sheet; }
    int cellSpacing() const { return m_cellSpacing; }
    int cellPadding() const { return m_cellPadding; }

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    Row row(qsizetype index) const;
    // A kept row with its stripe chosen by the caller (a sorted view stripes
    // rows by their places as shown); other rows as row(index).
    Row row(qsizetype index, bool striped) const;

    // The kept rows when they stand together, as rows do in a report:
    // the first one's row number and how many; {-1, 0} otherwise.
    struct KeptBlock {
        qsizetype first = -1;
        qsizetype count = 0;
    };
    KeptBlock keptBlock() const;

    // Bytes the index holds beyond the text.
    std::size_t indexBytes() const
    {
        return m_rows.capacity() * sizeof(std::uint32_t) + m_keptStriped.capacity() / 8
            + m_splices.capacity() * sizeof(Splice);
    }

    // Reads one row from `text` at `start` (the '<' of its <tr>) into `row`,
    // whose strings are reused. Returns the
    // position after its </tr>; -1 when the row is not complete yet; -2 when
    // it uses markup outside the supported set (`why` says which).
    static qsizetype parseRow(QStringView text, qsizetype start, Row& row, QString& why);

private:
    void parse();
    void fail(const QString& why);

    // A row number's entry in m_rows: the row's place in the text, or with
    // kKeptRow set, its number among the kept rows.
    static constexpr std::uint32_t kKeptRow = 0x80000000u;
    // Where a run of kept rows stands in the text.
    struct Splice {
        std::uint32_t textPosition = 0;
        std::uint32_t firstKept = 0;
        std::uint32_t count = 0;
    };

    QString m_text;
    qsizetype m_pos = 0;
    std::vector<std::uint32_t> m_rows;
    std::uint32_t m_keptCount = 0;
    std::vector<bool> m_keptStriped;
    std::vector<Splice> m_splices;
    RowText m_rowText;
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
