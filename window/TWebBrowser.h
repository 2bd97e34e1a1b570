#pragma once

#include "ReportDocument.h"

#include <QStackedWidget>

class QMenu;
class QPoint;
class QTextBrowser;
class ReportTableView;

// The report pane: holds the report document that a run writes (clear,
// write, close) and shows it. The report's own table view shows the rows as
// they are written; a document with markup beyond what that view reads is
// shown, once closed, by a full rich-text view instead. Until the first run
// the pane shows nothing.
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

    ReportTableView* m_table = nullptr;
    QTextBrowser* m_fallback = nullptr;
    bool m_closed = false;
    // The last report stays on show until the next run writes its first piece.
    bool m_replacePending = false;
};
