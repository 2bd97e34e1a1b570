#pragma once

#include "ReportDocument.h"

#include <QTextBrowser>

// The report pane: holds the report document that a run writes (clear,
// write, close) and shows it. The text is collected while the run writes and
// laid out once, at close; until the first run it shows nothing.
class TWebBrowser : public QTextBrowser, public ReportDocument {
    Q_OBJECT

public:
    explicit TWebBrowser(QWidget* parent = nullptr);

    void clear() override;
    void write(const QString& text) override;
    void close() override;

    // Shows what has been written so far, for a run that an error ended
    // before it could close the document.
    void showWritten();

    const QString& documentText() const { return m_text; }
    bool isClosed() const { return m_closed; }

private:
    QString m_text;
    bool m_closed = false;
};
