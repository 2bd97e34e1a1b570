#pragma once

#include "TreemapLegend.h"
#include "TreemapPicture.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class ReportTreemap;

// The map of a run as a widget: the tiles of the rows' tree, painted once
// into a picture kept until the size, the zoom or the map changes.
//
// The tile under the pointer tells its path, size and share of the whole
// (tooltip, and hoverTextChanged for a status line). A click selects a tile
// and makes it current; setSelectedItem lights the tile of a row selected
// elsewhere. Keys: arrows move to the tile beside the current one, Enter
// (or a double click) zooms one level towards the current tile, Backspace
// one level back out, Home back to the whole map. The current tile's name
// and size are the widget's accessible name and description.
//
// The map of a run compared with a saved scan is coloured by how each row
// changed since, and a legend of those colours runs along the bottom edge,
// below the tiles, where the height leaves the map at least two thirds of
// it. An ordinary map has none: its tooltips tell each tile's kind or
// level, and the tiles keep the whole widget.
//
// An item is a row of the recording the map was built from; -1 stands for
// none (and for a folder the map made up above listed files).
class TreemapView : public QWidget {
    Q_OBJECT

public:
    explicit TreemapView(QWidget* parent = nullptr);
    ~TreemapView() override;

    // Shows `map` from its root; an empty pointer shows nothing. The current
    // and selected tiles are forgotten.
    void setMap(std::shared_ptr<const ReportTreemap> map);
    const ReportTreemap* map() const { return m_map.get(); }

    // Lights the tile of row `item` (or, where that row's tile is too small
    // to show, the tile it lies in), zooming out as far as needed; -1 lights none.
    void setSelectedItem(qsizetype item);
    qsizetype selectedItem() const;
    // The current tile's row; -1 when there is none or it has no row.
    qsizetype currentItem() const;
    // The current tile's path as the file system's bytes ("./a/b/"); empty without one.
    QByteArray currentPathBytes() const;

    // The node laid out over the whole widget (the root, or a folder zoomed into).
    std::uint32_t topNode() const { return m_top; }
    // Where row `item`'s tile lies now; empty when it has none.
    QRectF tileRect(qsizetype item);
    // The text that tells a tile: path, size and share of the whole.
    QString describe(std::uint32_t node) const;

    void zoomIn();
    void zoomOut();

    QSize sizeHint() const override { return {640, 400}; }

signals:
    // A tile was clicked (or reached with the keys): its row.
    void itemActivated(qsizetype item);
    // The text of the tile under the pointer, empty when it leaves the map.
    void hoverTextChanged(const QString& text);
    // The context menu is about to open: a receiver adds its items (Open
    // Folder, Copy Path). `item` is the tile's row, -1 for none.
    void contextMenuAboutToShow(QMenu* menu, qsizetype item);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ensurePicture();
    void layOutLegend();
    // How the node's row changed since the scan, for a compared map's description.
    QString describeChange(std::uint32_t node) const;
    void invalidate();
    // The painted tile at a widget position, or -1.
    int paintedTileAt(QPointF at);
    // The tile that shows `node`: its own, or the one of the nearest folder
    // above it that is laid out; -1 outside the map.
    int tileShowing(std::uint32_t node);
    void setCurrentNode(std::uint32_t node);
    void moveCurrent(int dx, int dy);
    void zoomTo(std::uint32_t top);
    bool isUnder(std::uint32_t node, std::uint32_t ancestor) const;
    qsizetype itemOf(std::uint32_t node) const;
    void drawOutline(class QPainter& painter, std::uint32_t node, bool focusFrame);

    std::shared_ptr<const ReportTreemap> m_map;
    TreemapPicture m_picture;
    TreemapLegend m_legend; // laid out with the picture; below it
    bool m_pictureValid = false;
    std::vector<std::int32_t> m_tileOfNode; // the node's own tile in the picture, -1 for none
    std::uint32_t m_top = 0;
    std::uint32_t m_current = UINT32_MAX;
    std::uint32_t m_selected = UINT32_MAX;
    std::uint32_t m_hovered = UINT32_MAX;
};
