/*
 * Holds one report and shows it on one of three stacked pages: the table, the map, or a rich-text
 * view. Written text goes into the table even while another page is on show, so the table's index
 * answers for the document's text and for whether the table can show it. A clear only sets a flag;
 * the next write, or the close, empties the table. Closing refreshes the table or fills the
 * rich-text view. Selection passes between table and map by way of the index's kept block.
 */
#include "TWebBrowser.h"

#include "FontTable.h"
#include "ReportTableAccessible.h"
#include "ReportTableView.h"
#include "ReportTreemap.h"
#include "TreemapView.h"

#include <QAction>

#include <QMenu>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

TWebBrowser::TWebBrowser(QWidget* parent)
    : QStackedWidget(parent), m_table(new ReportTableView(this)), m_map(new TreemapView(this))
{
    // Screen readers see the report as a table of its rows and cells.
    ReportTableAccessible::install();
    // The first page added to a stacked widget becomes its current one, so the pane starts on the
    // table and the focus proxy matches.
    addWidget(m_table);
    addWidget(m_map);
    setFocusProxy(m_table);
    connect(m_table, &ReportTableView::contextMenuAboutToShow, this, &TWebBrowser::contextMenuAboutToShow);
    // The map's tiles stand for the report's rows: its menu is the rows'.
    connect(m_map, &TreemapView::contextMenuAboutToShow, this,
            [this](QMenu* menu, qsizetype item) { emit contextMenuAboutToShow(menu, positionOfItem(item)); });
    // A tile without a row gives -1, and the table's selection is then left alone.
    connect(m_map, &TreemapView::itemActivated, this, [this](qsizetype item) {
        const qsizetype position = positionOfItem(item);
        if (position >= 0)
            m_table->selectRow(position);
    });
    connect(m_table, &ReportTableView::currentRowChanged, this,
            [this](qsizetype position) { m_map->setSelectedItem(itemAt(position)); });

    auto* toggle = new QAction(this);
    // With the window context the key also works while the focus is outside the pane.
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    toggle->setShortcutContext(Qt::WindowShortcut);
    connect(toggle, &QAction::triggered, this, [this] { showMap(!showsMap()); });
    addAction(toggle);
}

// Map items count from 0 within the kept block, index rows from the start of the index. With a
// block of 10 rows from index row 4, item 3 is index row 7, which the table turns into its own
// position; item 10 gives -1.
qsizetype TWebBrowser::positionOfItem(qsizetype item) const
{
    const ReportIndex::KeptBlock block = m_table->index().keptBlock();
    if (item < 0 || block.first < 0 || item >= block.count)
        return -1;
    return m_table->positionOfIndexRow(block.first + item);
}

// The inverse of positionOfItem: with that same block, index row 7 gives item 3, while index row 2
// gives -2 and so -1, no tile.
qsizetype TWebBrowser::itemAt(qsizetype position) const
{
    const ReportIndex::KeptBlock block = m_table->index().keptBlock();
    const qsizetype item = m_table->indexRowAt(position) - block.first;
    return block.first >= 0 && item >= 0 && item < block.count ? item : -1;
}

// Only the pointer is kept, and makeMap may read the rows much later, when the map is first shown.
// They must stay alive until another call replaces them.
void TWebBrowser::setMapRows(const RecordedReport* rows)
{
    m_mapRows = rows;
    m_mapMade = false;
    m_map->setMap(nullptr);
    if (showsMap())
        makeMap();
}

void TWebBrowser::makeMap()
{
    if (m_mapMade || !m_mapRows)
        return;
    m_mapMade = true;
    m_map->setMap(std::make_shared<ReportTreemap>(*m_mapRows));
    // A row already selected lights its tile.
    const qsizetype selected = m_table->selectionFirst();
    if (selected >= 0)
        m_map->setSelectedItem(itemAt(selected));
}

void TWebBrowser::showMap(bool show)
{
    if (show == showsMap())
        return;
    // The way back from the map leads to the rich-text view if the table cannot show the document.
    QWidget* const report = m_fallback && !m_table->index().isSupported() ? static_cast<QWidget*>(m_fallback) : m_table;
    QWidget* const page = show ? static_cast<QWidget*>(m_map) : report;
    // Asked before the switch, because the page that gets hidden loses its focus.
    const bool hadFocus = currentWidget() && currentWidget()->hasFocus();
    if (show)
        makeMap();
    setCurrentWidget(page);
    setFocusProxy(page);
    if (hadFocus)
        page->setFocus();
}

bool TWebBrowser::showsMap() const
{
    return currentWidget() == m_map;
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
    // Read after the clear, so that it speaks of the new document. Only the piece that turns the
    // document unsupported switches pages; later pieces leave the page as it is.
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
    // The table is finished even behind the map; only a document on the rich-text view skips that.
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
    // The page size comes back when the guard leaves scope, after the faces are pinned, and also
    // if an exception ends the function.
    const auto layOut = qScopeGuard([document, pageSize] { document->setPageSize(pageSize); });
    m_fallback->setHtml(documentText());
    FontTable::pinFamilies(*document);
}

void TWebBrowser::replaceIfCleared()
{
    // Taking the flag and resetting it in one step lets only the first write after a clear empty
    // the table.
    if (!std::exchange(m_replacePending, false))
        return;
    m_table->clear();
    // The map stays on show, empty until the run has ended.
    if (showsMap())
        return;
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
        // A clicked link must not load its target in place of the report.
        m_fallback->setOpenLinks(false);
        m_fallback->setLineWrapMode(QTextEdit::NoWrap);
        m_fallback->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_fallback, &QWidget::customContextMenuRequested, this, &TWebBrowser::showFallbackMenu);
        addWidget(m_fallback);
    }
    // Text of an earlier document is dropped on entry; if the view is already on show, nothing is
    // touched.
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
    // The caller owns this menu. It is deleted once exec returns, so receivers may add items but
    // must not keep the pointer.
    const std::unique_ptr<QMenu> menu(m_fallback->createStandardContextMenu(pos));
    emit contextMenuAboutToShow(menu.get(), -1);
    menu->exec(m_fallback->viewport()->mapToGlobal(pos));
}
