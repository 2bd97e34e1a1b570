// Draws the window's pictures and the program's icon into PNG files:
//   draw-pictures OUTPUT_DIR
// The PNGs are kept in the repository beside this source; run it again after
// changing a drawing.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A round button with a soft highlight, in `base` colour.
void drawButton(QPainter& p, const QRectF& r, const QColor& base)
{
    QRadialGradient shade(r.center() - QPointF(r.width() * 0.2, r.height() * 0.25), r.width() * 0.7);
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(1, base.darker(115));
    p.setPen(QPen(base.darker(150), 1));
    p.setBrush(shade);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

QImage exitPicture()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawButton(p, QRectF(0, 0, 32, 32), QColor(0xe8, 0x6a, 0x92));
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
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor orange(0xf0, 0x80, 0x10);
        p.setPen(QPen(orange, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 2, 23, 23));
        p.drawLine(QPointF(7, 6), QPointF(22, 21));
    }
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
    p.drawEllipse(QRectF(14, 4, 32, 34));           // the crown
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QRectF(64, 0, 236, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TreeWeigh"));
    return image;
}

QImage iconPicture()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x04, 0x5f, 0xb4), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 27), QPointF(28, 27));
    p.drawLine(QPointF(16, 27), QPointF(16, 31));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x50, 0x20));
    p.drawRect(QRectF(14.5, 17, 3, 10));
    p.setBrush(QColor(0x08, 0x8a, 0x08));
    p.drawEllipse(QRectF(6, 1, 20, 20));
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-pictures OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {{"exit.png", exitPicture()},   {"start.png", startPicture()}, {"abort.png", abortPicture()},
                    {"about.png", aboutPicture()}, {"logo.png", logoPicture()},   {"treeweigh.png", iconPicture()}};
    for (const auto& picture : pictures) {
        if (!picture.image.save(out.filePath(QString::fromLatin1(picture.name)), "PNG")) {
            std::fprintf(stderr, "draw-pictures: cannot write %s\n", picture.name);
            return 1;
        }
    }
    return 0;
}
