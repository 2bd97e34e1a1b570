#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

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
void appendEscapedHtml(QString& out, QStringView text);

// A file row's path without the blanks and control characters around it.
QStringView trimBlanksAndControls(QStringView text);

// "%-50s" for the text that begins at `textStart` of `out` and runs to its
// end: padded on the right with blanks to 50 characters, never cut.
void padRight50From(QString& out, qsizetype textStart);

// Path texts arrive unescaped; the row escapes them. `pathText` of a folder
// row is already markup (the "Main" row's bold start folder).
QString fileRow(const NumberFormat& fmt, double sizeMb, const QString& relativePath);
QString folderRow(const NumberFormat& fmt, const QString& altClass, double sizeMb,
                  const QString& levelLabel, double files, double folders, const QString& pathText);
QString debugRow(const QString& cProc, const QString& cLog);

// The rows appended to `out`, which a writer keeps from row to row so that
// its buffer is reused. `path` is the unescaped text; the row escapes it and,
// for the "Main" row (`bold`), sets it in bold.
void appendFileRow(QString& out, const NumberFormat& fmt, double sizeMb, QStringView relativePath);
void appendFolderRow(QString& out, const NumberFormat& fmt, QStringView altClass, double sizeMb,
                     QLatin1StringView levelLabel, double files, double folders, QStringView path, bool bold);

// The same rows as UTF-8, byte for byte the UTF-8 of those above, written
// straight at `at` for a writer that keeps its own buffer: for a path given
// as valid UTF-8 (Utf8Text::isValid), never the "Main" row, the size in
// thousands of bytes; only for rows whose figures are small enough (whole
// thousandths and counts below NumberFormat's bounds: hasSmallFigures), in
// room for mostRowUtf8Bytes() bytes. Each returns the end of what it wrote.
bool hasSmallFigures(double sizeThousands, double files = 0, double folders = 0);
std::size_t mostRowUtf8Bytes(const NumberFormat& fmt, std::size_t labelBytes, std::size_t pathBytes);
char* writeFileRowUtf8(char* at, const NumberFormat& fmt, double sizeThousands, std::string_view relativePath);
char* writeFolderRowUtf8(char* at, const NumberFormat& fmt, bool striped, double sizeThousands,
                         std::string_view levelLabel, double files, double folders, std::string_view path);

// "Level: %d, Max: %d, Size: %12n - %s"
QString debugLevelText(const NumberFormat& fmt, int level, int maxLevel, double size,
                       const QString& relativePath);

} // namespace ReportTexts
