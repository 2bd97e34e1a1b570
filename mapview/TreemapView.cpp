/*
 * A widget that shows the map, with a legend below it when the report is a comparison, and lets
 * mouse and keyboard walk and zoom it. The zoom top, the current, the selected and the hovered
 * node are kept as indices into the map's tree. The picture is built lazily: invalidate() marks it
 * stale, and ensurePicture() rebuilds it when painting or a lookup next needs it. Input goes from
 * a position to a tile and on to its node, and leaves as signals carrying report rows. Tile
 * indices hold for one picture only, so they are looked up anew rather than stored across a zoom
 * or resize.
 */
#include "TreemapView.h"

#include "MapPalette.h"
#include "NumberFormat.h"
#include "RecordedReport.h"
#include "ReportTreemap.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr std::uint32_t kNone = TreemapTree::kNone;

QRectF rectOf(const MapTile& tile)
{
    return {tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height};
}

} // namespace

TreemapView::TreemapView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the hover text would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt then does not clear the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Map of the space"));
}

TreemapView::~TreemapView() = default;

// The node indices belong to the old map's tree, so they are all reset along with it. A null map
// is accepted and leads to the placeholder text in paintEvent().
void TreemapView::setMap(std::shared_ptr<const ReportTreemap> map)
{
    m_map = std::move(map);
    m_top = 0;
    m_current = kNone;
    m_selected = kNone;
    m_hovered = kNone;
    invalidate();
    setAccessibleName(tr("Map of the space"));
    setAccessibleDescription({});
}

// Renders nothing itself, so several changes in a row cost one rebuild.
void TreemapView::invalidate()
{
    m_pictureValid = false;
    update();
}

// Needs a map; ensurePicture() checks for one before the call. The legend is left out for a report
// that is not a comparison.
void TreemapView::layOutLegend()
{
    m_legend.clear();
    if (!m_map->isCompared())
        return;
    std::vector<TreemapLegend::Entry> entries;
    for (const MapPalette::LegendEntry& entry : MapPalette::legend(m_map->isFileList(), true))
        entries.push_back({entry.colour, tr(entry.meaning)});
    m_legend.layOut(entries, width(), font());
    // The tiles come first: a widget too low for both shows them alone.
    if (m_legend.height() * 3 > height())
        m_legend.clear();
}

// The legend is laid out before the picture because its height decides how much is left for the
// tiles. A map whose weights are all 0 still gives a valid picture, but one without tiles, so
// callers test for that separately.
void TreemapView::ensurePicture()
{
    if (m_pictureValid || !m_map || width() <= 0 || height() <= 0)
        return;
    layOutLegend();
    m_picture.render(*m_map, m_top, QSize(width(), height() - m_legend.height()));
    m_picture.drawNames(*m_map, font());
    // One slot per tree node, -1 where the layout gave the node no tile.
    m_tileOfNode.assign(m_map->tree().size(), -1);
    const std::vector<MapTile>& tiles = m_picture.tiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // A node's own tile is the one of its whole (Node), not its own part or rest.
        if (tiles[i].kind == MapTile::Kind::Node)
            m_tileOfNode[tiles[i].node] = std::int32_t(i);
    }
    m_pictureValid = true;
}

// A node counts as under itself; kNone is under nothing.
bool TreemapView::isUnder(std::uint32_t node, std::uint32_t ancestor) const
{
    for (; node != kNone; node = m_map->tree().node(node).parent) {
        if (node == ancestor)
            return true;
    }
    return false;
}

// Finds the tile that stands for a node, climbing to the nearest ancestor with a tile when the
// node was too small to get one: a tiny file yields its folder's tile. Gives -1 for a node outside
// the zoomed part. The picture is brought up to date first, since m_tileOfNode describes one
// layout.
int TreemapView::tileShowing(std::uint32_t node)
{
    ensurePicture();
    if (!m_map || node == kNone || !isUnder(node, m_top))
        return -1;
    for (; node != kNone; node = m_map->tree().node(node).parent) {
        if (const std::int32_t tile = m_tileOfNode[node]; tile >= 0)
            return tile;
    }
    return -1;
}

// Gives -1 over the legend as well, as the tiles end where it begins.
int TreemapView::paintedTileAt(QPointF at)
{
    ensurePicture();
    if (!m_pictureValid)
        return -1;
    return TreemapLayout::tileAt(m_picture.tiles(), float(at.x()), float(at.y()));
}

qsizetype TreemapView::itemOf(std::uint32_t node) const
{
    if (!m_map || node == kNone)
        return -1;
    // kNone has to be caught before widening, or it would pass for row 4294967295 instead of -1.
    const std::uint32_t row = m_map->tree().node(node).item;
    return row == kNone ? -1 : qsizetype(row);
}

qsizetype TreemapView::selectedItem() const
{
    return itemOf(m_selected);
}

qsizetype TreemapView::currentItem() const
{
    return itemOf(m_current);
}

QByteArray TreemapView::currentPathBytes() const
{
    if (!m_map || m_current == kNone)
        return {};
    const std::string_view path = m_map->pathBytes(m_current);
    // Copies the bytes, so the result does not depend on the map staying alive.
    return QByteArray(path.data(), qsizetype(path.size()));
}

// May render the picture first. The rectangle can be that of an enclosing folder, as tileShowing()
// climbs, and it is empty when nothing shows the row.
QRectF TreemapView::tileRect(qsizetype item)
{
    if (!m_map || item < 0)
        return {};
    const int tile = tileShowing(m_map->nodeOfRow(std::size_t(item)));
    return tile < 0 ? QRectF() : rectOf(m_picture.tiles()[std::size_t(tile)]);
}

// Builds the text shared by the tooltip, the hover signal and the accessible description. Weights
// are divided by 1000 to give MB, so 2500 reads as 2.5 MB. The share is taken of the tree's root,
// not of the zoom top, so it does not change on zooming.
QString TreemapView::describe(std::uint32_t node) const
{
    if (!m_map || node == kNone)
        return {};
    const TreemapTree& tree = m_map->tree();
    const double whole = tree.node(node).whole;
    const double all = tree.node(tree.root()).whole;
    const NumberFormat format = NumberFormat::system();
    QString text = m_map->shownPath(node) + QLatin1Char('\n');
    text += tr("%1 MB").arg(format.format(whole / 1000.0, 3));
    if (all > 0)
        text += tr(", %1% of the whole").arg(format.format(100.0 * whole / all, 1));
    if (m_map->isFile(node))
        text += QLatin1Char('\n') + tr(FileKinds::name(FileKinds::of(m_map->pathBytes(node))));
    else if (tree.node(node).childCount > 0 && tree.node(node).own > 0)
        text += QLatin1Char('\n') + tr("its own files: %1 MB").arg(format.format(tree.node(node).own / 1000.0, 3));
    if (m_map->isCompared()) {
        if (const QString change = describeChange(node); !change.isEmpty())
            text += QLatin1Char('\n') + change;
    } else if (!m_map->isFile(node)) {
        // Folders take their colour from their depth: say which.
        int depth = 0;
        // Counts the steps up to the root, which is itself level 0.
        for (std::uint32_t up = tree.node(node).parent; up != TreemapTree::kNone; up = tree.node(up).parent)
            ++depth;
        text += QLatin1Char('\n') + tr("level %1 (folders are coloured by their level)").arg(depth);
    }
    return text;
}

// Called by describe(), which has made sure of the map. A shrunk row's change is negated, so that
// -1500 reads as shrunk by 1.5 MB.
QString TreemapView::describeChange(std::uint32_t node) const
{
    const std::uint32_t item = m_map->tree().node(node).item;
    if (item == kNone)
        return {};
    const RecordedRow row = m_map->report().row(item);
    const NumberFormat format = NumberFormat::system();
    switch (GrowthKinds::of(row)) {
    case GrowthKind::Grew:
        return tr("grew by %1 MB since the scan").arg(format.format(row.change / 1000.0, 3));
    case GrowthKind::Shrank:
        return tr("shrank by %1 MB since the scan").arg(format.format(-row.change / 1000.0, 3));
    case GrowthKind::New:
        return tr("new since the scan");
    case GrowthKind::Gone:
        return tr("gone since the scan: the size it had there");
    case GrowthKind::Unchanged:
        break;
    }
    return tr("unchanged since the scan");
}

// Selects from outside, without emitting itemActivated, so a caller that follows that signal gets
// no echo. A negative row clears the selection but leaves the current node. A node outside the
// zoomed part brings the view back to the root so that it can be seen.
void TreemapView::setSelectedItem(qsizetype item)
{
    const std::uint32_t node = m_map && item >= 0 ? m_map->nodeOfRow(std::size_t(item)) : kNone;
    m_selected = node;
    if (node != kNone) {
        if (!isUnder(node, m_top))
            zoomTo(m_map->tree().root());
        setCurrentNode(node);
    }
    update();
}

void TreemapView::setCurrentNode(std::uint32_t node)
{
    // Stops here when nothing changes, so assistive tools are not told of the same tile twice.
    if (node == m_current)
        return;
    m_current = node;
    update();
    if (!m_map || node == kNone)
        return;
    // Assistive tools read the current tile as the widget's name and description.
    setAccessibleName(m_map->name(node));
    setAccessibleDescription(describe(node));
    // The focus event makes assistive tools read the new name, which makes sense only while the
    // widget has the focus.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TreemapView::zoomTo(std::uint32_t top)
{
    if (!m_map || top == m_top)
        return;
    m_top = top;
    invalidate();
    // A current node that the new zoom leaves out gives way to the new top, so the keyboard keeps
    // a starting point on the map.
    if (m_current != kNone && !isUnder(m_current, m_top))
        setCurrentNode(m_top);
}

void TreemapView::zoomIn()
{
    if (!m_map)
        return;
    // One level down: the folder right below the top on the way to the current tile.
    std::uint32_t target = m_current;
    if (target == kNone || target == m_top || !isUnder(target, m_top))
        return;
    const TreemapTree& tree = m_map->tree();
    // isUnder() above guarantees that m_top lies on the way up, so the climb ends. With the top at
    // A and the current node at A/B/C, it stops at B.
    while (tree.node(target).parent != m_top)
        target = tree.node(target).parent;
    // A leaf has nothing to show inside it, so it is not zoomed into.
    if (tree.node(target).childCount > 0)
        zoomTo(target);
}

void TreemapView::zoomOut()
{
    if (!m_map || m_top == m_map->tree().root())
        return;
    // The current node stays as it is, since the parent's subtree contains everything that was
    // shown before.
    zoomTo(m_map->tree().node(m_top).parent);
}

void TreemapView::moveCurrent(int dx, int dy)
{
    ensurePicture();
    if (!m_pictureValid || m_picture.tiles().empty())
        return;
    const int from = tileShowing(m_current);
    // With no current tile to start from, the first key press just picks the tile in the top left
    // corner, or the root's tile if none is found there, and activates nothing.
    if (from < 0) {
        setCurrentNode(m_picture.tiles()[std::size_t(std::max(0, paintedTileAt(QPointF(0.5, 0.5))))].node);
        return;
    }
    // The tile beside this one: the one a step past its edge, level with its middle.
    const MapRect r = m_picture.tiles()[std::size_t(from)].rect;
    // From a tile at x 10 and 20 wide, a step right probes x = 30.5 and a step left 9.5, both at
    // mid height. Past the edge of the map no tile is found and the current one stays.
    const float x = dx < 0 ? r.x - 0.5F : dx > 0 ? r.right() + 0.5F : r.x + r.width / 2;
    const float y = dy < 0 ? r.y - 0.5F : dy > 0 ? r.bottom() + 0.5F : r.y + r.height / 2;
    const int to = TreemapLayout::tileAt(m_picture.tiles(), x, y);
    if (to < 0)
        return;
    // An own part or a rest yields its folder's node, so the next step starts from the edge of the
    // folder's whole tile.
    const std::uint32_t node = m_picture.tiles()[std::size_t(to)].node;
    setCurrentNode(node);
    m_selected = node;
    emit itemActivated(itemOf(node));
}

bool TreemapView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int tile = paintedTileAt(help->pos());
        if (tile >= 0)
            QToolTip::showText(help->globalPos(), describe(m_picture.tiles()[std::size_t(tile)].node), this);
        else
            QToolTip::hideText();
        // Reports the event as handled, also where no tile is and the tooltip is hidden.
        return true;
    }
    return QWidget::event(event);
}

void TreemapView::drawOutline(QPainter& painter, std::uint32_t node, bool focusFrame)
{
    const int tile = tileShowing(node);
    if (tile < 0)
        return;
    const QRectF rect = rectOf(m_picture.tiles()[std::size_t(tile)]).adjusted(1, 1, -1, -1);
    // Black and white together show on every colour of the map, dark or light.
    painter.setBrush(Qt::NoBrush);
    // The wide black line goes first; the thin white one on top leaves black showing on both
    // sides.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(rect);
    painter.setPen(QPen(Qt::white, 1, focusFrame ? Qt::DashLine : Qt::SolidLine));
    painter.drawRect(rect);
}

void TreemapView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    ensurePicture();
    // Covers a missing map, an area without size and a layout without tiles. The fill is needed
    // because Qt has not cleared the background.
    if (!m_pictureValid || m_picture.tiles().empty()) {
        painter.fillRect(rect(), palette().base());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect(), Qt::AlignCenter, m_map ? tr("Nothing to show: the report's sizes are all 0.")
                                                        : tr("The map shows once a report is written."));
        return;
    }
    painter.drawImage(0, 0, m_picture.image());
    // The picture was rendered shorter by the legend's height, so the two together fill the
    // widget.
    m_legend.paint(painter, QPoint(0, m_picture.image().height()));
    if (m_selected != kNone)
        drawOutline(painter, m_selected, false);
    // Drawn after the selection, so that on a shared tile the dashed frame is the one seen.
    if (hasFocus() && m_current != kNone)
        drawOutline(painter, m_current, true);
}

void TreemapView::resizeEvent(QResizeEvent* event)
{
    invalidate();
    QWidget::resizeEvent(event);
}

void TreemapView::mouseMoveEvent(QMouseEvent* event)
{
    const int tile = paintedTileAt(event->position());
    const std::uint32_t node = tile < 0 ? kNone : m_picture.tiles()[std::size_t(tile)].node;
    // Compares nodes, not tiles: moving between a folder's own part and its rest emits nothing.
    // Off the tiles the node is kNone, whose description is empty, which clears the text.
    if (node != m_hovered) {
        m_hovered = node;
        emit hoverTextChanged(describe(node).replace(QLatin1Char('\n'), QStringLiteral(" \u2014 ")));
    }
    QWidget::mouseMoveEvent(event);
}

void TreemapView::leaveEvent(QEvent* event)
{
    if (m_hovered != kNone) {
        m_hovered = kNone;
        emit hoverTextChanged({});
    }
    QWidget::leaveEvent(event);
}

void TreemapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const int tile = paintedTileAt(event->position());
        if (tile >= 0) {
            const std::uint32_t node = m_picture.tiles()[std::size_t(tile)].node;
            setCurrentNode(node);
            m_selected = node;
            // setCurrentNode() returns early when the node is already current, yet the selection
            // may still have changed and need drawing.
            update();
            // A right click selects without activating, as it leads to the context menu. The
            // signal comes after the state is set, so receivers see the new selection.
            if (event->button() == Qt::LeftButton)
                emit itemActivated(itemOf(node));
        }
    }
    QWidget::mousePressEvent(event);
}

void TreemapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the pair has already made the tile's node current, so zoomIn() heads
    // towards it. The base class would treat the second press as another mousePressEvent() and
    // activate the row again.
    if (event->button() == Qt::LeftButton)
        zoomIn();
}

void TreemapView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrent(-1, 0);
        break;
    case Qt::Key_Right:
        moveCurrent(1, 0);
        break;
    case Qt::Key_Up:
        moveCurrent(0, -1);
        break;
    case Qt::Key_Down:
        moveCurrent(0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        zoomIn();
        break;
    case Qt::Key_Backspace:
        zoomOut();
        break;
    case Qt::Key_Home:
        if (m_map) {
            // The zoom comes first, so that the corner is looked up in the root's layout. Home
            // moves the current tile but leaves the selection alone.
            zoomTo(m_map->tree().root());
            ensurePicture();
            const int first = paintedTileAt(QPointF(0.5, 0.5));
            if (first >= 0)
                setCurrentNode(m_picture.tiles()[std::size_t(first)].node);
        }
        break;
    default:
        // Keys not used here go to the base class, so that parent widgets can still receive them.
        QWidget::keyPressEvent(event);
    }
}

void TreemapView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard the menu is about the current tile, and opens at it.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (const int tile = tileShowing(m_current); tile >= 0)
            at = mapToGlobal(rectOf(m_picture.tiles()[std::size_t(tile)]).center().toPoint());
    } else if (const int tile = paintedTileAt(event->pos()); tile >= 0) {
        setCurrentNode(m_picture.tiles()[std::size_t(tile)].node);
    }
    QMenu menu(this);
    // Receivers fill the menu during this call and must not keep the pointer, as the menu lives on
    // the stack. If nobody adds an entry, no menu opens.
    emit contextMenuAboutToShow(&menu, itemOf(m_current));
    if (!menu.isEmpty())
        menu.exec(at);
}

void TreemapView::changeEvent(QEvent* event)
{
    // The names on the tiles and the legend's lines follow the font and the language.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange)
        invalidate();
    QWidget::changeEvent(event);
}

// The dashed frame depends on hasFocus(), so gaining or losing the focus needs a repaint, but the
// picture stays valid.
void TreemapView::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TreemapView::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
