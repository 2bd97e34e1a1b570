// Draws the window's pictures and the program's icon into PNG files, and the
// icon once more at the desktop's sizes and as SVG:
//   draw-pictures OUTPUT_DIR
// The files are kept in the repository beside this source; run it again after
// changing a drawing (a test compares them with what this draws).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <QSaveFile>

#include <cstdio>
#include <variant>
#include <vector>

namespace {

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage holds whatever was in its memory, so without this fill the parts no picture
    // paints over would be noise rather than transparent.
    image.fill(Qt::transparent);
    return image;
}

// A round button with a soft highlight, in `base` colour.
void drawButton(QPainter& p, const QRectF& r, const QColor& base)
{
    // The light spot sits up and left of the middle: for a 32-pixel button at (9.6, 8), with a
    // radius of 22.4. Pixels beyond that radius keep the darker end colour.
    QRadialGradient shade(r.center() - QPointF(r.width() * 0.2, r.height() * 0.25), r.width() * 0.7);
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(shade);
    // The outline is 1 wide and centred on the ellipse's edge, so the half-pixel inset keeps it
    // inside `r`: from 0 to 32 on a 32-pixel button, not cut off at the canvas.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

QImage exitPicture()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawButton(p, QRectF(0, 0, 32, 32), QColor(0xe8, 0x6a, 0x92));
    // Round caps add half the pen's width at each end, so the cross reaches from 8.5 to 23.5 and
    // stays centred on 16.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
    return image;
}

QImage startPicture()
{
    QImage image = canvas(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawButton(p, QRectF(0, 0, 48, 48), QColor(0x3c, 0xb0, 0x4a));
    QPainterPath triangle;
    // The corners average to (24, 24), the button's centre: (18 + 36 + 18) / 3 across and (13 + 24
    // + 35) / 3 down. Moving one corner alone makes the triangle look off balance.
    triangle.moveTo(18, 13);
    triangle.lineTo(36, 24);
    triangle.lineTo(18, 35);
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(triangle);
    return image;
}

// 8-bit colours with one of them transparent.
QImage abortPicture()
{
    QImage image = canvas(30, 28);
    {
        QPainter p(&image);
        // Smoothed edges would give many half-transparent shades; without them a pixel is either
        // full orange or fully transparent, which a palette with one transparent entry can hold.
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor orange(0xf0, 0x80, 0x10);
        p.setPen(QPen(orange, 4));
        p.setBrush(Qt::NoBrush);
        // With half the pen's width the ring covers 1 to 28 across and 0 to 27 down, just inside
        // the 30 by 28 canvas; the bar below passes through its centre, (14.5, 13.5).
        p.drawEllipse(QRectF(3, 2, 23, 23));
        p.drawLine(QPointF(7, 6), QPointF(22, 21));
    }
    // The painter has ended with the block above, so the conversion sees the finished drawing. The
    // flags ask for a hard cut in alpha and no dithering, which keeps the flat colours flat.
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdAlphaDither | Qt::AvoidDither);
}

QImage aboutPicture()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawButton(p, QRectF(0, 0, 32, 32), QColor(0x2f, 0x6f, 0xd0));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Dot and stem share the middle line x = 16, and together run from 6 to 26, with a gap of 2
    // between them.
    p.drawEllipse(QRectF(13.5, 6, 5, 5));
    p.drawRoundedRect(QRectF(13.5, 13, 5, 13), 1.5, 1.5);
    return image;
}

// A small tree standing on a balance, and the name.
QImage logoPicture()
{
    QImage image = canvas(300, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x08, 0x8a, 0x08);
    const QColor blue(0x04, 0x5f, 0xb4);
    p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 50), QPointF(52, 50));   // the beam
    p.drawLine(QPointF(30, 50), QPointF(30, 56));  // its post
    p.drawLine(QPointF(20, 56), QPointF(40, 56));  // its foot
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x50, 0x20));
    p.drawRect(QRectF(27, 34, 6, 16));              // the trunk
    p.setBrush(green);
    // Painted after the trunk, whose top 4 pixels (34 to 38) it covers, so that no gap shows
    // between them.
    p.drawEllipse(QRectF(14, 4, 32, 34));           // the crown
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, unlike one in points, does not depend on the screen's resolution. The
    // family still matters: where it is not installed Qt takes another, and the picture comes out
    // different.
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QRectF(64, 0, 236, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TreeWeigh"));
    return image;
}

// The icon, a small tree on a balance, as shapes on a 32-unit square, so that
// the same drawing gives the PNGs of every size and the scalable SVG.
struct IconLine {
    QPointF from, to;
    QColor colour;
    qreal width;
};
struct IconRect {
    QRectF rect;
    QColor colour;
};
struct IconEllipse {
    QRectF rect;
    QColor colour;
};
using IconShape = std::variant<IconLine, IconRect, IconEllipse>;
// Side of the square the shapes are placed on; iconPicture() scales from it and iconSvg() gives it
// as the view box.
constexpr int kIconUnits = 32;

// The order is the painting order in both outputs: the crown (1 to 21) comes last and covers the
// top of the trunk, which starts at 17. A new kind of shape needs a branch in iconPicture() and in
// iconSvg(), since each passes over a kind it does not test for.
std::vector<IconShape> iconShapes()
{
    const QColor blue(0x04, 0x5f, 0xb4);
    return {IconLine{{4, 27}, {28, 27}, blue, 2},       // the beam
            IconLine{{16, 27}, {16, 31}, blue, 2},      // its post
            IconRect{{14.5, 17, 3, 10}, QColor(0x80, 0x50, 0x20)},   // the trunk
            IconEllipse{{6, 1, 20, 20}, QColor(0x08, 0x8a, 0x08)}};  // the crown
}

QImage iconPicture(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale along with the places: at 48 pixels the factor is 1.5, and the beam of
    // width 2 becomes 3 pixels thick.
    if (size != kIconUnits)
        p.scale(qreal(size) / kIconUnits, qreal(size) / kIconUnits);
    for (const IconShape& shape : iconShapes()) {
        if (const auto* line = std::get_if<IconLine>(&shape)) {
            p.setPen(QPen(line->colour, line->width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(line->from, line->to);
        } else if (const auto* rect = std::get_if<IconRect>(&shape)) {
            // The painter keeps its pen from one shape to the next, so without this the filled
            // shapes would get the outline of the line drawn before them.
            p.setPen(Qt::NoPen);
            p.setBrush(rect->colour);
            p.drawRect(rect->rect);
        } else if (const auto* ellipse = std::get_if<IconEllipse>(&shape)) {
            p.setPen(Qt::NoPen);
            p.setBrush(ellipse->colour);
            p.drawEllipse(ellipse->rect);
        }
    }
    return image;
}

QByteArray iconSvg()
{
    // Writes a point as the decimal sign whatever the locale, as SVG needs, and no trailing zeros:
    // 14.5 gives "14.5" and 32 gives "32".
    const auto number = [](qreal value) { return QByteArray::number(value, 'g', 6); };
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kIconUnits) +
                     "\" height=\"" + number(kIconUnits) + "\" viewBox=\"0 0 " + number(kIconUnits) + ' ' +
                     number(kIconUnits) + "\">\n";
    for (const IconShape& shape : iconShapes()) {
        if (const auto* line = std::get_if<IconLine>(&shape)) {
            // name() gives the colour as "#045fb4", without its alpha, so a see-through colour
            // would come out solid here but not in the PNGs.
            svg += "  <line x1=\"" + number(line->from.x()) + "\" y1=\"" + number(line->from.y()) + "\" x2=\"" +
                   number(line->to.x()) + "\" y2=\"" + number(line->to.y()) + "\" stroke=\"" +
                   line->colour.name().toLatin1() + "\" stroke-width=\"" + number(line->width) +
                   "\" stroke-linecap=\"round\"/>\n";
        } else if (const auto* rect = std::get_if<IconRect>(&shape)) {
            svg += "  <rect x=\"" + number(rect->rect.x()) + "\" y=\"" + number(rect->rect.y()) + "\" width=\"" +
                   number(rect->rect.width()) + "\" height=\"" + number(rect->rect.height()) + "\" fill=\"" +
                   rect->colour.name().toLatin1() + "\"/>\n";
        } else if (const auto* ellipse = std::get_if<IconEllipse>(&shape)) {
            const QRectF& r = ellipse->rect;
            // SVG takes a centre and radii where the shape has a box: the crown's 20 by 20 box at
            // (6, 1) becomes centre (16, 11) and radii 10.
            svg += "  <ellipse cx=\"" + number(r.center().x()) + "\" cy=\"" + number(r.center().y()) +
                   "\" rx=\"" + number(r.width() / 2) + "\" ry=\"" + number(r.height() / 2) + "\" fill=\"" +
                   ellipse->colour.name().toLatin1() + "\"/>\n";
        }
    }
    return svg + "</svg>\n";
}

} // namespace

int main(int argc, char* argv[])
{
    // Needed before the first picture, as the logo's text uses Qt's fonts. It also takes Qt's own
    // options, such as -platform, out of the arguments, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-pictures OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    std::vector<std::pair<QString, QImage>> pictures = {
        {QStringLiteral("exit.png"), exitPicture()},   {QStringLiteral("start.png"), startPicture()},
        {QStringLiteral("abort.png"), abortPicture()}, {QStringLiteral("about.png"), aboutPicture()},
        {QStringLiteral("logo.png"), logoPicture()},   {QStringLiteral("treeweigh.png"), iconPicture(kIconUnits)}};
    // The desktop's icon theme sizes.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        pictures.emplace_back(QStringLiteral("icon-%1.png").arg(size), iconPicture(size));
    // Stops at the first file that fails; those already written stay. The folder must exist, as
    // nothing here creates it.
    for (const auto& [name, image] : pictures) {
        if (!image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    QSaveFile svg(out.filePath(QStringLiteral("icon.svg")));
    // QSaveFile replaces icon.svg only in commit(), so a failed write leaves an earlier file
    // whole.
    if (!svg.open(QIODevice::WriteOnly) || svg.write(iconSvg()) < 0 || !svg.commit()) {
        std::fprintf(stderr, "draw-pictures: cannot write icon.svg\n");
        return 1;
    }
    return 0;
}
