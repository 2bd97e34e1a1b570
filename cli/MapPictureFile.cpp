#include "MapPictureFile.h"

#include "RecordedReport.h"
#include "ReportTreemap.h"
#include "MapPalette.h"
#include "TreemapLegend.h"
#include "TreemapPicture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QSaveFile>

namespace {

QString nameOf(const QByteArray& path)
{
    return QFile::decodeName(path);
}

// Qt's own notes (a runtime folder not set, say) are not the tool's to show.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

QString MapPictureFile::write(const QByteArray& path, QSize size, const RecordedReport& report)
{
    // Text needs a GUI application for its fonts; offscreen, no display is
    // needed or opened. Only a run with --map starts one.
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    static char programName[] = "treeweigh-report";
    static char platformOption[] = "-platform";
    static char platformName[] = "offscreen";
    static char* argv[] = {programName, platformOption, platformName, nullptr};
    static int argc = 3;
    QString error;
    {
        const QGuiApplication application(argc, argv);
        const ReportTreemap map(report);
        // A compared map's colours say how each row changed: their legend
        // goes below the tiles, as in the window.
        TreemapLegend legend;
        if (report.isCompared()) {
            std::vector<TreemapLegend::Entry> entries;
            for (const MapPalette::LegendEntry& entry : MapPalette::legend(report.isFileList(), true))
                entries.push_back({entry.colour, QString::fromUtf8(entry.meaning)});
            legend.layOut(entries, size.width(), QGuiApplication::font());
            if (legend.height() * 3 > size.height())
                legend.clear();
        }
        TreemapPicture picture;
        picture.render(map, map.tree().root(), QSize(size.width(), size.height() - legend.height()));
        picture.drawNames(map, QGuiApplication::font());
        QImage image = picture.image();
        if (legend.height() > 0) {
            QImage whole(size, image.format());
            QPainter painter(&whole);
            painter.drawImage(0, 0, image);
            legend.paint(painter, QPoint(0, image.height()));
            painter.end();
            image = whole;
        }

        // Encoded in memory first, so that a failed write is the file's to
        // tell (the encoder would only say that it failed).
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QSaveFile file(nameOf(path));
        if (!image.save(&buffer, "PNG"))
            error = QStringLiteral("the picture could not be encoded");
        else if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
            error = file.errorString();
        if (!error.isEmpty())
            file.cancelWriting();
    }
    qInstallMessageHandler(previous);
    return error.isEmpty() ? QString() : QStringLiteral("cannot write the map to %1: %2").arg(nameOf(path), error);
}
