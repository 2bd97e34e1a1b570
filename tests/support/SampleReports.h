#pragma once

#include "NumberFormat.h"
#include "ReportTexts.h"

#include <QString>

// A folder report as the engine writes it, up to its footer: the header and
// `rows` striped folder rows, the first of them the "Main" row of `firstPath`.
inline QString folderReport(int rows, const QString& firstPath = QStringLiteral("<b>/start/</b>"))
{
    const NumberFormat fmt(QStringLiteral(","), QStringLiteral("."));
    QString text = ReportTexts::head() + ReportTexts::folderHeader();
    QString alt;
    for (int i = 0; i < rows; ++i) {
        alt = alt.isEmpty() ? ReportTexts::altClass() : QString();
        text += ReportTexts::folderRow(fmt, alt, i * 1.5, i == 0 ? QStringLiteral("Main") : QStringLiteral("1"), i, 0,
                                       i == 0 ? firstPath : QStringLiteral("./f%1/").arg(i));
    }
    return text;
}
