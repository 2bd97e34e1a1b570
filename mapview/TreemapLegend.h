#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

// A legend of the map's colours as a strip to go along the map's bottom
// edge: each colour's swatch and its meaning, side by side, in as many lines
// as the width needs. The strip takes the colour of the lines between the
// tiles, which every tile colour keeps 3:1 against, so that each swatch shows
// on it as its tiles do on the map; the texts take black or white, whichever
// contrasts more with it.
class TreemapLegend {
public:
    struct Entry {
        std::uint32_t colour = 0; // 0xRRGGBB
        QString meaning;
    };

    // Lays `entries` out over a strip `width` pixels wide, in `font`. A
    // meaning too long for a line of its own is cut short with an ellipsis.
    void layOut(const std::vector<Entry>& entries, int width, const QFont& font);
    // No legend: a height of 0.
    void clear();

    // The strip's height, 0 when it has no entries.
    int height() const { return m_height; }

    // Paints the strip with its top left corner at `origin`.
    void paint(QPainter& painter, QPoint origin) const;

private:
    struct Placed {
        std::uint32_t colour = 0;
        QRect swatch;
        QPoint baseline; // where its meaning's text starts
        QString text;    // the meaning as it fits
    };

    std::vector<Placed> m_placed;
    QFont m_font;
    int m_width = 0;
    int m_height = 0;
};
