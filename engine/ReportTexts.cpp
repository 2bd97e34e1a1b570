/*
 * Builds the HTML of the report as pieces that are joined in order: the head, one of two table
 * headers, rows, the footer. Rows come in two forms that have to agree byte for byte, one appended
 * to a QString and one written as UTF-8 into a caller's buffer, so a change to the markup,
 * escaping or padding of one has to be made in the other. The UTF-8 form checks neither figures
 * nor room: hasSmallFigures() and mostRowUtf8Bytes() come before it. The only state kept is
 * constant text.
 */
#include "ReportTexts.h"

#include "NumberFormat.h"
#include "Utf8Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ReportTexts {

// Opens the body that footer() closes. The static is built at the first call and lives as long as
// the program, so the reference can be kept. The class names in the style sheet are those the
// headers and rows write, so they change together.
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

// The two columns match the two cells of appendFileRow(), in their order.
const QString& fileListHeader()
{
    static const QString text = QLatin1String(kTableStart) + QStringLiteral(
        "  <tr><td align=\"right\" class=\"Head\">Size (MB)</td>"
        "<td class=\"Head\"> &nbsp;&nbsp;File Path</td></tr>\r\n");
    return text;
}

// The five columns follow the cells of appendFolderRowAround(): size, level, files, folders, path.
const QString& folderHeader()
{
    static const QString text = QLatin1String(kTableStart) + QStringLiteral(
        "  <tr><td align=\"right\" class=\"Head\">Size in MB</td><td class=\"Head\">Lvls</td>"
        "<td class=\"Head\">Files</td><td class=\"Head\">Fdrs</td><td class=\"Head\">Folder </td></tr>\r\n");
    return text;
}

// Closes the table that kTableStart opened as well as the body, so it belongs after one of the two
// headers.
const QString& footer()
{
    static const QString text = QStringLiteral("</table></body>\r\n");
    return text;
}

// The leading blank is part of the text: it parts the attribute from whatever precedes it in the
// tag.
const QString& altClass()
{
    static const QString text = QStringLiteral(" class=\"Alt\"");
    return text;
}

QString escapeHtml(const QString& text)
{
    QString out;
    // Enough when nothing is escaped; otherwise the string grows while appending.
    out.reserve(text.size());
    appendEscapedHtml(out, text);
    return out;
}

// For "a&b<c" this appends "a", "&amp;", "b", "&lt;" and, after the loop, "c". Quotes stay as they
// are, so the result suits text between tags, not attribute values. `text` must not be a view into
// `out`, whose buffer may move as it grows.
void appendEscapedHtml(QString& out, QStringView text)
{
    // The text between the characters to escape goes in whole runs: most
    // names have none.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != '&' && c != '<' && c != '>')
            continue;
        out += text.sliced(runStart, i - runStart);
        out += c == '&' ? u"&amp;" : c == '<' ? u"&lt;" : u"&gt;";
        runStart = i + 1;
    }
    out += text.sliced(runStart);
}

// Works on UTF-16 units up to 32; surrogates lie far above, so no pair is split. Text made only of
// blanks gives an empty view. The result points into the caller's text and lives no longer than
// that.
QStringView trimBlanksAndControls(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.sliced(first, last - first);
}

void padRight50From(QString& out, qsizetype textStart)
{
    // The length is that of the markup, not of what a browser shows: an "&amp;" counts as five.
    const qsizetype length = out.size() - textStart;
    if (length < 50)
        out.resize(out.size() + (50 - length), QLatin1Char(' '));
}

namespace {

// A folder row around its path: `appendPath` writes the path's markup.
template <typename LevelLabel, typename AppendPath>
void appendFolderRowAround(QString& out, const NumberFormat& fmt, QStringView altClass, double sizeMb,
                           const LevelLabel& levelLabel, double files, double folders, AppendPath appendPath)
{
    out += u"  <tr ";
    out += altClass;
    out += u"><td class=\"Num\">";
    fmt.append(out, sizeMb, 3, 12);
    out += u"</td><td class=\"Lvl\">";
    out += levelLabel;
    out += u"</td><td class=\"Lvl\">";
    fmt.append(out, files, 0);
    out += u"</td><td class=\"Lvl\">";
    fmt.append(out, folders, 0);
    out += u"</td><td> ";
    // The path's start is noted before appendPath() runs, so tags it writes count towards the 50:
    // a bold path of 10 plain characters takes 17 with its "<b>" and "</b>" and gets 33 blanks.
    const qsizetype pathStart = out.size();
    appendPath(out);
    padRight50From(out, pathStart);
    out += u"</td></tr>\r\n";
}

} // namespace

QString fileRow(const NumberFormat& fmt, double sizeMb, const QString& relativePath)
{
    QString row;
    appendFileRow(row, fmt, sizeMb, relativePath);
    return row;
}

// The path is not trimmed here, while writeFileRowUtf8() trims its own. For equal rows the caller
// passes it through trimBlanksAndControls() first.
void appendFileRow(QString& out, const NumberFormat& fmt, double sizeMb, QStringView relativePath)
{
    out += u"  <tr><td class=\"File\">";
    fmt.append(out, sizeMb, 3, 12);
    out += u" </td><td> ";
    const qsizetype pathStart = out.size();
    appendEscapedHtml(out, relativePath);
    padRight50From(out, pathStart);
    out += u"</td></tr>\r\n";
}

QString folderRow(const NumberFormat& fmt, const QString& altClass, double sizeMb,
                  const QString& levelLabel, double files, double folders, const QString& pathText)
{
    QString row;
    // `pathText` goes in untouched, so any name inside it must have been escaped by the caller.
    appendFolderRowAround(row, fmt, altClass, sizeMb, levelLabel, files, folders,
                          [&pathText](QString& row) { row += pathText; });
    return row;
}

void appendFolderRow(QString& out, const NumberFormat& fmt, QStringView altClass, double sizeMb,
                     QLatin1StringView levelLabel, double files, double folders, QStringView path, bool bold)
{
    // The tags are added around the escaping, not before it, or they would be escaped too.
    appendFolderRowAround(out, fmt, altClass, sizeMb, levelLabel, files, folders, [path, bold](QString& row) {
        if (bold)
            row += u"<b>";
        appendEscapedHtml(row, path);
        if (bold)
            row += u"</b>";
    });
}

namespace {

// Whether any of the eight bytes is '&', '<' or '>': a byte equal to one
// of them leaves a zero byte in the word xor-ed with it.
bool mayNeedEscaping(std::uint64_t eight)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // A zero byte minus 1 becomes FF and keeps its high bit. For '&' (26 hex) against itself the
    // byte is 0 and is flagged; 'a' (61) gives 47, and 46 & ~47 has no high bit. A borrow can
    // wrongly flag only bytes above a real zero, so the yes or no for the whole word is exact, in
    // either byte order.
    const auto hasZeroByte = [](std::uint64_t word) { return ((word - kOnes) & ~word & kHighs) != 0; };
    return hasZeroByte(eight ^ (kOnes * '&')) || hasZeroByte(eight ^ (kOnes * '<'))
        || hasZeroByte(eight ^ (kOnes * '>'));
}

// `path` escaped as appendEscapedHtml() escapes its text, padded as
// padRight50From() pads it (by the UTF-16 units of the escaped text), at
// `at`, which has room for five bytes a byte of the path and the padding.
char* writeEscapedPaddedUtf8(char* at, std::string_view path)
{
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::size_t added = 0; // units the references add to the text's own
    std::uint64_t highBits = 0; // none: the path is ASCII, a unit a byte
    std::size_t runStart = 0;
    std::size_t i = 0;
    const auto copyRun = [&](std::size_t runEnd) {
        std::memcpy(at, path.data() + runStart, runEnd - runStart);
        at += runEnd - runStart;
    };
    while (i < path.size()) {
        // Most names have nothing to escape: skipped eight bytes at a time,
        // the last eight overlapping those before.
        if (path.size() >= 8) {
            // Near the end the window steps back to stay inside the path. With 11 plain bytes the
            // first pass covers 0 to 7, the second starts at 3 and covers 3 to 10, and `i` becomes
            // 11. Bytes seen twice do no harm, as a clean window writes nothing.
            const std::size_t at8 = std::min(i, path.size() - 8);
            std::uint64_t eight;
            std::memcpy(&eight, path.data() + at8, sizeof eight);
            if (!mayNeedEscaping(eight)) {
                // Each byte passes either here or through the single step below, so a non-ASCII
                // byte cannot be missed.
                highBits |= eight & kHighs;
                i = at8 + 8;
                continue;
            }
        }
        // The window holds a character to escape, perhaps one already handled before `i`. One byte
        // is taken, then the window is tried again.
        const char c = path[i];
        highBits |= static_cast<unsigned char>(c) & 0x80;
        if (c == '&' || c == '<' || c == '>') {
            copyRun(i);
            const std::string_view reference = c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
            std::memcpy(at, reference.data(), reference.size());
            at += reference.size();
            added += reference.size() - 1;
            runStart = i + 1;
        }
        ++i;
    }
    copyRun(path.size());
    // The padding counts UTF-16 units, as padRight50From() does, not bytes. "é&a" is 4 bytes but 3
    // units; "&amp;" adds 4, which makes 7 and leaves 43 blanks.
    const std::size_t length = (highBits == 0 ? path.size() : Utf8Text::utf16Length(path)) + added;
    if (length < 50) {
        std::memset(at, ' ', 50 - length);
        at += 50 - length;
    }
    return at;
}

// Writes no terminating zero and checks no room; the caller's buffer has to have been sized for
// the whole row.
char* put(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Whether `value`, at least 0 and below `bound` (at most 2^53), is a whole number.
bool isWholeBelow(double value, double bound)
{
    // The bounds come first because converting a double outside the integer's range is undefined;
    // NaN fails them as well. 3.5 becomes 3 and no longer compares equal, so it is refused.
    return value >= 0 && value < bound && static_cast<double>(static_cast<std::int64_t>(value)) == value;
}

bool isSmallCount(double count)
{
    return isWholeBelow(count, NumberFormat::kSmallCountsBelow);
}

// A file row's path without the blanks and controls around it: single bytes
// in UTF-8, trimmed as the text's units are.
std::string_view trimmedUtf8(std::string_view path)
{
    std::size_t first = 0;
    std::size_t last = path.size();
    // The cast matters where char is signed: bytes from 80 hex up would be negative and be trimmed
    // as if they were controls, cutting names that begin or end with a non-ASCII letter.
    while (first < last && static_cast<unsigned char>(path[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(path[last - 1]) <= 32)
        --last;
    return path.substr(first, last - first);
}

// The room of a row beside its figures, level label and path.
constexpr std::size_t kRowMarkup = 160;

} // namespace

// Decides whether a row may go through the UTF-8 writers, which convert these doubles to integers
// unchecked. A file row passes only its size, and the zero defaults of the counts are accepted.
bool hasSmallFigures(double sizeThousands, double files, double folders)
{
    return isWholeBelow(sizeThousands, NumberFormat::kExactThousandthsBelow) && isSmallCount(files)
        && isSmallCount(folders);
}

// An upper bound for both kinds of row. The longest fixed markup, a striped folder row's, is 120
// bytes, within kRowMarkup; a folder row has three figures and a file row one. Anyone adding
// markup to a row has to check that constant.
std::size_t mostRowUtf8Bytes(const NumberFormat& fmt, std::size_t labelBytes, std::size_t pathBytes)
{
    // Each byte of the path becomes five at the most ("&amp;"), then the padding.
    return kRowMarkup + 3 * fmt.mostSmallFigureBytes(12) + labelBytes + 5 * pathBytes + 50;
}

char* writeFileRowUtf8(char* at, const NumberFormat& fmt, double sizeThousands, std::string_view relativePath)
{
    at = put(at, "  <tr><td class=\"File\">");
    // A size of 1234 thousand bytes stands for 1.234 MB, the value appendFileRow() gets as a
    // double. The conversion is exact only for figures hasSmallFigures() accepts.
    at = fmt.writeThousandthsUtf8(at, static_cast<std::uint64_t>(sizeThousands), 12);
    at = put(at, " </td><td> ");
    at = writeEscapedPaddedUtf8(at, trimmedUtf8(relativePath));
    return put(at, "</td></tr>\r\n");
}

char* writeFolderRowUtf8(char* at, const NumberFormat& fmt, bool striped, double sizeThousands,
                         std::string_view levelLabel, double files, double folders, std::string_view path)
{
    // The two blanks before "class" and the one before ">" are what appendFolderRowAround() yields
    // by putting altClass(), or an empty text, after "<tr ".
    at = put(at, striped ? std::string_view("  <tr  class=\"Alt\"><td class=\"Num\">")
                         : std::string_view("  <tr ><td class=\"Num\">"));
    at = fmt.writeThousandthsUtf8(at, static_cast<std::uint64_t>(sizeThousands), 12);
    at = put(at, "</td><td class=\"Lvl\">");
    // The label is copied unescaped, as in the QString form, so it must hold no markup characters.
    at = put(at, levelLabel);
    at = put(at, "</td><td class=\"Lvl\">");
    at = fmt.writeCountUtf8(at, static_cast<std::uint64_t>(files), 0);
    at = put(at, "</td><td class=\"Lvl\">");
    at = fmt.writeCountUtf8(at, static_cast<std::uint64_t>(folders), 0);
    at = put(at, "</td><td> ");
    at = writeEscapedPaddedUtf8(at, path);
    return put(at, "</td></tr>\r\n");
}

// Both texts are escaped here, so callers pass them plain. Unlike the other rows, no cell is
// padded.
QString debugRow(const QString& cProc, const QString& cLog)
{
    return QLatin1String("  <tr><td class=\"Debug\" colspan=\"2\" align=\"center\">")
        + escapeHtml(cProc) + QLatin1String("</td><td class=\"Debug\">") + escapeHtml(cLog)
        + QLatin1String("</td></tr>\r\n");
}

// Gives plain text with the path unescaped; it needs escaping before it enters the document, as
// debugRow() does with its texts.
QString debugLevelText(const NumberFormat& fmt, int level, int maxLevel, double size,
                       const QString& relativePath)
{
    return QLatin1String("Level: ") + QString::number(level) + QLatin1String(", Max: ")
        + QString::number(maxLevel) + QLatin1String(", Size: ") + fmt.format(size, 2, 12)
        + QLatin1String(" - ") + relativePath;
}

} // namespace ReportTexts
