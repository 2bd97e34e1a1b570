#pragma once

#include <QString>

class NumberFormat;

// The texts of the report document: head, table headers, rows and footer.
// Every line ends with CR LF.
namespace ReportTexts {

const QString& head();
const QString& fileListHeader();
const QString& folderHeader();
const QString& footer();

// The stripe attribute of striped folder rows.
const QString& altClass();

// `&`, `<` and `>` as character references, so that names show as they are.
QString escapeHtml(const QString& text);

// "%-50s": padded on the right with blanks to 50 characters, never cut.
QString padRight50(const QString& text);

// Path texts arrive unescaped; the row escapes them. `pathText` of a folder
// row is already markup (the "Main" row's bold start folder).
QString fileRow(const NumberFormat& fmt, double sizeMb, const QString& relativePath);
QString folderRow(const NumberFormat& fmt, const QString& altClass, double sizeMb,
                  const QString& levelLabel, double files, double folders, const QString& pathText);
QString debugRow(const QString& cProc, const QString& cLog);

// "Level: %d, Max: %d, Size: %12n - %s"
QString debugLevelText(const NumberFormat& fmt, int level, int maxLevel, double size,
                       const QString& relativePath);

} // namespace ReportTexts
