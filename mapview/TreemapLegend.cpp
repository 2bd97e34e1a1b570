/*
 * Places colour swatches with their texts in lines over a strip of given width, and paints that
 * strip later. layOut() measures everything once and keeps the positions relative to the strip's
 * corner, so paint() only shifts the painter and draws. A height of 0 stands for no legend.
 */
#include "TreemapLegend.h"

#include "MapPalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Swatches keep a size of their own where a font gives small metrics (or
// none, with no font to be found): the colours are what the legend tells.
constexpr int kSmallestSwatch = 10;

} // namespace

void TreemapLegend::layOut(const std::vector<Entry>& entries, int width, const QFont& font)
{
    clear();
    if (entries.empty() || width <= 0)
        return;
    // Kept for paint(), which must draw in the font the texts were measured in.
    m_font = font;
    m_width = width;
    const QFontMetrics metrics(font);
    const int swatchSide = std::max(metrics.ascent(), kSmallestSwatch);
    const int lineHeight = std::max(metrics.height(), swatchSide) + 2;
    const int margin = std::max(4, lineHeight / 4);
    const int swatchGap = std::max(4, swatchSide / 2);
    const int entryGap = swatchSide + swatchGap;
    const int lineWidth = std::max(1, width - 2 * margin);

    int x = 0;
    int line = 0;
    for (const Entry& entry : entries) {
        const int textRoom = lineWidth - swatchSide - swatchGap;
        QString text = metrics.horizontalAdvance(entry.meaning) > textRoom
            ? metrics.elidedText(entry.meaning, Qt::ElideRight, std::max(0, textRoom))
            : entry.meaning;
        const int entryWidth = swatchSide + swatchGap + metrics.horizontalAdvance(text);
        // The test on x lets a line's first entry stay however wide it is, so no line is left
        // blank. With a line width of 192, entries 78 wide and gaps of 18, entries start at 0 and
        // 96; the third would end at 270 and moves to the next line.
        if (x > 0 && x + entryWidth > lineWidth) {
            x = 0;
            ++line;
        }
        const int top = margin + line * lineHeight;
        Placed placed;
        placed.colour = entry.colour;
        placed.swatch = QRect(margin + x, top + (lineHeight - swatchSide) / 2, swatchSide, swatchSide);
        // Text is drawn from its baseline, so the ascent is added to the top of the vertically
        // centred text.
        placed.baseline = QPoint(margin + x + swatchSide + swatchGap,
                                 top + (lineHeight - metrics.height()) / 2 + metrics.ascent());
        placed.text = std::move(text);
        m_placed.push_back(std::move(placed));
        x += entryWidth + entryGap;
    }
    m_height = 2 * margin + (line + 1) * lineHeight;
}

void TreemapLegend::clear()
{
    m_placed.clear();
    m_width = 0;
    m_height = 0;
}

void TreemapLegend::paint(QPainter& painter, QPoint origin) const
{
    if (m_height == 0)
        return;
    painter.save();
    painter.translate(origin);
    painter.fillRect(QRect(0, 0, m_width, m_height), QColor::fromRgb(MapPalette::kSeparator));
    painter.setFont(m_font);
    painter.setPen(QColor::fromRgb(MapPalette::textOn(MapPalette::kSeparator)));
    for (const Placed& placed : m_placed) {
        painter.fillRect(placed.swatch, QColor::fromRgb(placed.colour));
        painter.drawText(placed.baseline, placed.text);
    }
    painter.restore();
}
