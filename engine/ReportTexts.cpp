#include "ReportTexts.h"

#include "NumberFormat.h"

namespace ReportTexts {

const QString& head()
{
    static const QString text = QStringLiteral(
        "<head>\r\n"
        "  <meta http-equiv=\"X-UA-Compatible\" content=\"IE=11\" />\r\n"
        "  <style>\r\n"
        "    body {font-family:Courier; font-size:12px; line-height: 14px; } \r\n"
        "    td {padding-right:10px; font-size:12px; height: 12px; white-space: nowrap;}\r\n"
        "    .Alt { background-color: #F2F2F2; }\r\n"
        "    .Debug { background-color: #CEF6CE; }\r\n"
        "    .Num  { text-align:right; font-weight:bold; }\r\n"
        "    .Lvl  { text-align:center; font-weight:bold; color: #088A08; }\r\n"
        "    .Head { font-size:14px; font-weight:bold; color:#045FB4; border-bottom: 2px solid #045FB4; margin-bottom:10px}\r\n"
        "    .File { font-weight:bold; color:#088A08; text-align:right; width:100px; padding-right:5px; }\r\n"
        "    .Dir  { font-weight:bold; color:#045FB4; text-align:right; width:100px; padding-right:5px; }\r\n"
        "    .Total{ border-top: 1px solid #000; font-weight:bold; color:#045FB4; text-align:right; width:100px; padding-right:5px; padding-bottom:10px; }\r\n"
        "    .TotText{ color:#045FB4; padding-bottom:10px; font-weight:bold; }\r\n"
        "  </style>\r\n"
        "\r\n"
        "</head>\r\n"
        "<body style=\"margin-top: 3px;\">\r\n");
    return text;
}

static const char* const kTableStart =
    "<table id=\"tblResult\" cellpadding=\"0\" cellspacing=\"2\">\r\n";

const QString& fileListHeader()
{
    static const QString text = QLatin1String(kTableStart) + QStringLiteral(
        "  <tr><td align=\"right\" class=\"Head\">Size (MB)</td>"
        "<td class=\"Head\"> &nbsp;&nbsp;File Path</td></tr>\r\n");
    return text;
}

const QString& folderHeader()
{
    static const QString text = QLatin1String(kTableStart) + QStringLiteral(
        "  <tr><td align=\"right\" class=\"Head\">Size in MB</td><td class=\"Head\">Lvls</td>"
        "<td class=\"Head\">Files</td><td class=\"Head\">Fdrs</td><td class=\"Head\">Folder </td></tr>\r\n");
    return text;
}

const QString& footer()
{
    static const QString text = QStringLiteral("</table></body>\r\n");
    return text;
}

const QString& altClass()
{
    static const QString text = QStringLiteral(" class=\"Alt\"");
    return text;
}

QString escapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString padRight50(const QString& text)
{
    return text.leftJustified(50, QLatin1Char(' '));
}

QString fileRow(const NumberFormat& fmt, double sizeMb, const QString& relativePath)
{
    return QLatin1String("  <tr><td class=\"File\">") + fmt.format(sizeMb, 3, 12)
        + QLatin1String(" </td><td> ") + padRight50(escapeHtml(relativePath))
        + QLatin1String("</td></tr>\r\n");
}

QString folderRow(const NumberFormat& fmt, const QString& altClass, double sizeMb,
                  const QString& levelLabel, double files, double folders, const QString& pathText)
{
    return QLatin1String("  <tr ") + altClass + QLatin1String("><td class=\"Num\">")
        + fmt.format(sizeMb, 3, 12) + QLatin1String("</td><td class=\"Lvl\">") + levelLabel
        + QLatin1String("</td><td class=\"Lvl\">") + fmt.format(files, 0)
        + QLatin1String("</td><td class=\"Lvl\">") + fmt.format(folders, 0)
        + QLatin1String("</td><td> ") + padRight50(pathText) + QLatin1String("</td></tr>\r\n");
}

QString debugRow(const QString& cProc, const QString& cLog)
{
    return QLatin1String("  <tr><td class=\"Debug\" colspan=\"2\" align=\"center\">")
        + escapeHtml(cProc) + QLatin1String("</td><td class=\"Debug\">") + escapeHtml(cLog)
        + QLatin1String("</td></tr>\r\n");
}

QString debugLevelText(const NumberFormat& fmt, int level, int maxLevel, double size,
                       const QString& relativePath)
{
    return QLatin1String("Level: ") + QString::number(level) + QLatin1String(", Max: ")
        + QString::number(maxLevel) + QLatin1String(", Size: ") + fmt.format(size, 2, 12)
        + QLatin1String(" - ") + relativePath;
}

} // namespace ReportTexts
