#pragma once

#include "ReportDocument.h"

#include <QStackedWidget>

#include <memory>

class QMenu;
class QPoint;
class QTextBrowser;
class RecordedReport;
class ReportTableView;
class ReportTreemap;
class TreemapView;

// The report pane: holds the report document that a run writes (clear,
// write, close) and shows it. The report's own table view shows the rows as
// they are written; a document with markup beyond what that view reads is
// shown, once closed, by a full rich-text view instead. Until the first run
// the pane shows nothing. In the report's place the pane can show the map
// of the space (Ctrl+M, or the context menu), drawn once a run has ended:
// a tile clicked selects its row, a row selected lights its tile.
class TWebBrowser : public QStackedWidget, public ReportDocument {
    Q_OBJECT

public:
    explicit TWebBrowser(QWidget* parent = nullptr);

    void clear() override;
    void write(const QString& text) override;
    void writeRow(const QString& text) override;
    void close() override;

    // Shows what has been written so far, for a run that an error ended
    // before it could close the document.
    void showWritten();

    // The document as written (made again from the recorded rows).
    QString documentText() const;
    bool hasDocument() const;
    bool isClosed() const { return m_closed; }
    // The text on show: for the table view, cells separated by tabs.
    QString toPlainText() const;

    ReportTableView* tableView() const { return m_table; }
    TreemapView* mapView() const { return m_map; }

    // The rows the map is drawn from: a run's recording once the run has
    // ended; none while a run writes them. The map is made when it is first
    // shown, so that a report nobody maps costs no map.
    void setMapRows(const RecordedReport* rows);
    // The map in the report's place, or the report again.
    void showMap(bool show);
    bool showsMap() const;
    // The rich-text view, once a document needed it; null before.
    QTextBrowser* fallbackView() const { return m_fallback; }
    bool showsFallback() const;

signals:
    // A context menu of the pane is about to open (from either view): a
    // receiver may add its own items. `row` is the table row it was asked
    // for; -1 when none (or the rich-text view shows the document).
    void contextMenuAboutToShow(QMenu* menu, qsizetype row);

private:
    // The first write (or show) after a clear starts the new document.
    void replaceIfCleared();
    void useFallback();
    void showFallbackMenu(const QPoint& pos);
    // Between a recorded row (the map's item) and the row's place in the table.
    qsizetype positionOfItem(qsizetype item) const;
    qsizetype itemAt(qsizetype position) const;
    // Makes the map of m_mapRows if it is not made yet.
    void makeMap();

    ReportTableView* m_table = nullptr;
    QTextBrowser* m_fallback = nullptr;
    TreemapView* m_map = nullptr;
    const RecordedReport* m_mapRows = nullptr;
    bool m_mapMade = false;
    bool m_closed = false;
    // The last report stays on show until the next run writes its first piece.
    bool m_replacePending = false;
};
