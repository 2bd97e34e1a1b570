// Draws the same report in the pane's table view (left) and in a rich-text
// view (right), side by side, to compare the two by eye.
//
//   report-side-by-side OUT.png [ROWS] [folders|files|debug]   (QT_QPA_PLATFORM=offscreen)

#include "FontTable.h"
#include "NumberFormat.h"
#include "ReportTableView.h"
#include "ReportTexts.h"
#include "TWebBrowser.h"

#include <QApplication>
#include <QPainter>
#include <QTextBrowser>

#include <cstdio>

namespace {

// Builds the one HTML string that both views are given, so a difference between the halves comes
// from how they draw it. A shape other than "files" or "debug" gives plain folder rows; with rows
// at zero or below, only head, header and footer remain.
QString reportOf(int rows, const QString& shape)
{
    const NumberFormat fmt = NumberFormat::system();
    const bool files = shape == QLatin1String("files");
    QString text = ReportTexts::head() + (files ? ReportTexts::fileListHeader() : ReportTexts::folderHeader());
    QString alt;
    for (int i = 0; i < rows; ++i) {
        const QString path = QStringLiteral("./top-%1/middle & more/leaf-%2/").arg(i / 10).arg(i);
        if (files) {
            text += ReportTexts::fileRow(fmt, i * 12.345, path + QStringLiteral("file.bin"));
            continue;
        }
        // Debug rows come before folder rows 1, 5, 9 and so on, and leave the stripe alone, so the
        // folder rows alternate as if they were not there.
        if (shape == QLatin1String("debug") && i % 4 == 1)
            text += ReportTexts::debugRow(QStringLiteral("SubTreeWeigh()"),
                                          ReportTexts::debugLevelText(fmt, 2, 3, i * 1000.0, path));
        alt = alt.isEmpty() ? ReportTexts::altClass() : QString();
        // Row 0 brings its own markup, with its ampersand already escaped; escapeHtml would turn
        // its bold tags into visible text. The other paths hold a bare ampersand and need the
        // escaping.
        text += ReportTexts::folderRow(fmt, alt, i * 1234.567, i == 0 ? QStringLiteral("Main") : QString::number(i % 4),
                                       i * 97, i % 13,
                                       i == 0 ? QStringLiteral("<b>/home/user/Ünïcode 𝄞 &amp; more/</b>")
                                              : ReportTexts::escapeHtml(path));
    }
    return text + ReportTexts::footer();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report-side-by-side OUT.png [ROWS] [folders|files|debug]\n");
        return 2;
    }
    // Text that is not a number becomes 0 here, which draws a report without rows.
    const int rows = argc > 2 ? std::atoi(argv[2]) : 50;
    const QString shape = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("folders");
    const QString report = reportOf(rows, shape);
    const QSize size(768, 553);

    TWebBrowser pane;
    pane.resize(size);
    pane.clear();
    pane.write(report);
    pane.close();
    pane.show();

    QTextBrowser rich;
    rich.resize(size);
    rich.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rich.setLineWrapMode(QTextEdit::NoWrap);
    rich.setHtml(report);
    // The faces the pane draws with, whatever fontconfig would pick.
    FontTable::pinFamilies(*rich.document());
    rich.show();
    // Lets the events pending after both show() calls run before the widgets are grabbed.
    app.processEvents();

    // Two views of 768 and a 10 pixel gap make 1546 × 553; the grey fill stays visible in the gap.
    QImage out(size.width() * 2 + 10, size.height(), QImage::Format_RGB32);
    out.fill(Qt::darkGray);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, pane.grab());
    painter.drawPixmap(size.width() + 10, 0, rich.grab());
    // The painter must let go of the image before it is saved.
    painter.end();
    if (!out.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("table view: %s\n", pane.showsFallback() ? "fell back" : "own view");
    return 0;
}
