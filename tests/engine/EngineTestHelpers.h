/*
 * Gives the engine tests a ready-made engine and the exact report text to hold its output against.
 * A test sets up the view of a ScanFixture, calls run(), then reads the labels and the document
 * back from that view. rowsOf cuts the rows out of the document, and the row builders spell out
 * the same HTML by hand, down to spaces and CRLF. A change to the engine's report format therefore
 * has to be repeated here.
 */
#pragma once

#include "NumberFormat.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "ReportTexts.h"
#include "TreeWeighScan.h"

#include <QString>

#include <memory>
#include <string>

// The separators of the C locale, so that expected texts are fixed.
inline NumberFormat cFormat()
{
    return NumberFormat(QStringLiteral(","), QStringLiteral("."));
}

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

// "%-50s" written out by hand, counting UTF-16 code units as the engine must.
inline std::string pad50(const std::string& text)
{
    // "./X/Y/Z/" has 8 units and gets 42 spaces. The size is signed, so without the check a text
    // longer than 50 units would turn a negative difference into a huge count.
    const auto units = QString::fromStdString(text).size();
    return text + std::string(units < 50 ? 50 - units : 0, ' ');
}

inline std::string expectedFolderRow(bool striped, const std::string& size, const std::string& label,
                                     const std::string& files, const std::string& folders,
                                     const std::string& path)
{
    // The space before class is doubled in a striped row, and a plain row reads "<tr >". The size
    // is not padded here, so callers pass it at full width, as in "       0.000".
    return std::string("  <tr ") + (striped ? " class=\"Alt\"" : "") + "><td class=\"Num\">" + size
        + "</td><td class=\"Lvl\">" + label + "</td><td class=\"Lvl\">" + files
        + "</td><td class=\"Lvl\">" + folders + "</td><td> " + pad50(path) + "</td></tr>\r\n";
}

inline std::string expectedFileRow(const std::string& size, const std::string& path)
{
    return "  <tr><td class=\"File\">" + size + " </td><td> " + pad50(path) + "</td></tr>\r\n";
}

inline std::string expectedDebugRow(const std::string& proc, const std::string& log)
{
    return "  <tr><td class=\"Debug\" colspan=\"2\" align=\"center\">" + proc
        + "</td><td class=\"Debug\">" + log + "</td></tr>\r\n";
}

inline const std::string kFolderHeader =
    "<table id=\"tblResult\" cellpadding=\"0\" cellspacing=\"2\">\r\n"
    "  <tr><td align=\"right\" class=\"Head\">Size in MB</td><td class=\"Head\">Lvls</td>"
    "<td class=\"Head\">Files</td><td class=\"Head\">Fdrs</td><td class=\"Head\">Folder </td></tr>\r\n";
inline const std::string kFileHeader =
    "<table id=\"tblResult\" cellpadding=\"0\" cellspacing=\"2\">\r\n"
    "  <tr><td align=\"right\" class=\"Head\">Size (MB)</td><td class=\"Head\"> &nbsp;&nbsp;File Path</td></tr>\r\n";
inline const std::string kFooter = "</table></body>\r\n";

// The rows of a report: everything between the table header and the footer.
inline std::string rowsOf(const QString& report)
{
    const std::string text = utf8(report);
    // If "<table" is missing, the inner find returns npos, the outer search starts there and fails
    // too, and the result is empty.
    const auto headerEnd = text.find("</tr>\r\n", text.find("<table"));
    if (headerEnd == std::string::npos)
        return {};
    // 7 is the length of "</tr>\r\n", five characters and the line end.
    auto rows = text.substr(headerEnd + 7);
    if (rows.size() >= kFooter.size() && rows.ends_with(kFooter))
        rows.resize(rows.size() - kFooter.size());
    return rows;
}

// One run over `directory` with a fresh engine.
struct ScanFixture {
    RecordingView view;
    // Must stay below view: members are built in order, and the engine is handed the view.
    std::unique_ptr<TreeWeighScan> scan = std::make_unique<TreeWeighScan>(view, cFormat());

    void run() { scan->RunTreeWeigh(); }
};
