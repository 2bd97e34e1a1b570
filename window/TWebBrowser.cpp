#include "TWebBrowser.h"

#include "FontTable.h"
#include "ReportTableView.h"

#include <QMenu>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

TWebBrowser::TWebBrowser(QWidget* parent) : QStackedWidget(parent), m_table(new ReportTableView(this))
{
    addWidget(m_table);
    setFocusProxy(m_table);
    connect(m_table, &ReportTableView::contextMenuAboutToShow, this, &TWebBrowser::contextMenuAboutToShow);
}

QString TWebBrowser::documentText() const
{
    return m_table->index().documentText();
}

bool TWebBrowser::hasDocument() const
{
    return !m_table->index().isEmpty();
}

bool TWebBrowser::showsFallback() const
{
    return m_fallback && currentWidget() == m_fallback;
}

void TWebBrowser::clear()
{
    m_closed = false;
    m_replacePending = true;
}

void TWebBrowser::write(const QString& text)
{
    replaceIfCleared();
    const bool wasSupported = m_table->index().isSupported();
    m_table->append(text);
    // From here on the document waits for its close to be shown in full.
    if (wasSupported && !m_table->index().isSupported())
        useFallback();
}

void TWebBrowser::writeRow(const QString& text)
{
    replaceIfCleared();
    const bool wasSupported = m_table->index().isSupported();
    m_table->appendRow(text);
    if (wasSupported && !m_table->index().isSupported())
        useFallback();
}

void TWebBrowser::close()
{
    m_closed = true;
    showWritten();
    if (!showsFallback())
        m_table->finish();
}

void TWebBrowser::showWritten()
{
    replaceIfCleared();
    if (m_table->index().isSupported()) {
        m_table->refresh();
        return;
    }
    useFallback();
    // A document without a page size is not laid out: the text is read and
    // its faces pinned first, then laid out once.
    QTextDocument* const document = m_fallback->document();
    const QSizeF pageSize = document->pageSize();
    document->setPageSize(QSizeF(0, 0));
    const auto layOut = qScopeGuard([document, pageSize] { document->setPageSize(pageSize); });
    m_fallback->setHtml(documentText());
    FontTable::pinFamilies(*document);
}

void TWebBrowser::replaceIfCleared()
{
    if (!std::exchange(m_replacePending, false))
        return;
    m_table->clear();
    setCurrentWidget(m_table);
    setFocusProxy(m_table);
}

void TWebBrowser::useFallback()
{
    if (!m_fallback) {
        m_fallback = new QTextBrowser(this);
        // Laying a long document out twice, with and without the scroll
        // bar, costs as much as the layout itself: keep the bar.
        m_fallback->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_fallback->setOpenLinks(false);
        m_fallback->setLineWrapMode(QTextEdit::NoWrap);
        m_fallback->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_fallback, &QWidget::customContextMenuRequested, this, &TWebBrowser::showFallbackMenu);
        addWidget(m_fallback);
    }
    if (currentWidget() != m_fallback) {
        m_fallback->clear();
        setCurrentWidget(m_fallback);
        setFocusProxy(m_fallback);
    }
}

QString TWebBrowser::toPlainText() const
{
    return showsFallback() ? m_fallback->toPlainText() : m_table->plainText();
}

void TWebBrowser::showFallbackMenu(const QPoint& pos)
{
    const std::unique_ptr<QMenu> menu(m_fallback->createStandardContextMenu(pos));
    emit contextMenuAboutToShow(menu.get(), -1);
    menu->exec(m_fallback->viewport()->mapToGlobal(pos));
}
