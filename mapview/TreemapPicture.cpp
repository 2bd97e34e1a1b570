#include "TreemapPicture.h"

#include "CushionPainter.h"
#include "MapPalette.h"
#include "ReportTreemap.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void TreemapPicture::render(const ReportTreemap& map, std::uint32_t top, QSize size)
{
    m_tiles = TreemapLayout::layout(map.tree(), top, MapRect{0, 0, float(size.width()), float(size.height())});
    // The pixels stay from one render to the next, also when the size
    // shrinks: a fresh image's pages cost more to touch than to paint.
    const std::size_t count = std::size_t(std::max(0, size.width())) * std::size_t(std::max(0, size.height()));
    if (m_pixels.size() < count)
        m_pixels.resize(count);
    if (m_image.size() != size || m_image.constBits() != reinterpret_cast<const uchar*>(m_pixels.data()))
        m_image = QImage(reinterpret_cast<uchar*>(m_pixels.data()), size.width(), size.height(), size.width() * 4,
                         QImage::Format_RGB32);
    m_image.fill(MapPalette::kSeparator);
    CushionPainter::paint(
        m_tiles, [&map](const MapTile& tile) { return MapPalette::ofTile(map, tile); },
        {reinterpret_cast<std::uint32_t*>(m_image.bits()), size.width(), size.height(),
         int(m_image.bytesPerLine() / 4)},
        true);
}

void TreemapPicture::drawNames(const ReportTreemap& map, const QFont& font)
{
    QPainter painter(&m_image);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    const int smallestWidth = metrics.averageCharWidth() * 3;
    for (const MapTile& tile : m_tiles) {
        if (!tile.painted || tile.kind == MapTile::Kind::Rest)
            continue;
        // Cheap checks first: most tiles are far too small for a name.
        if (tile.rect.height < float(lineHeight + 4) || tile.rect.width < float(smallestWidth))
            continue;
        const QString name = map.name(tile.node);
        const int advance = metrics.horizontalAdvance(name);
        if (float(advance) > tile.rect.width - 6)
            continue;
        // Centred by hand: drawing at a point skips the layout of a text box.
        painter.setPen(QColor::fromRgb(MapPalette::textOn(MapPalette::ofTile(map, tile))));
        const QPointF baseline(double(tile.rect.x) + (double(tile.rect.width) - advance) / 2,
                               double(tile.rect.y) + (double(tile.rect.height) - lineHeight) / 2 + metrics.ascent());
        painter.drawText(baseline, name);
    }
}
