// The report view: reading the documents the engine writes, their class
// rules, and what people do with a report on screen.

#include "NumberFormat.h"
#include "QtPrinters.h"
#include "RecordingView.h"
#include "ReportIndex.h"
#include "ReportTableView.h"
#include "ReportTexts.h"
#include "SampleReports.h"
#include "SanitizerBuild.h"
#include "SetUpFaces.h"
#include "TempTree.h"
#include "TreeWeighScan.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Cells = std::vector<QString>;

// The shown texts of a row's cells.
Cells textsOf(const ReportIndex::Row& row)
{
    Cells texts;
    for (const ReportIndex::Cell& cell : row.cells)
        texts.push_back(cell.text);
    return texts;
}

ReportIndex indexOf(const QString& document)
{
    ReportIndex index;
    index.append(document);
    return index;
}

// A run of the engine over `folder`, as a report document.
QString engineReport(const std::string& folder, const NumberFormat& fmt, std::function<void(RecordingView&)> set)
{
    // The order matters: `directory` is filled first, so `set` may still change it, and `set` runs
    // before the scan is made from the view, so the options are in place when RunTreeWeigh()
    // starts.
    RecordingView view;
    view.directory = QString::fromStdString(folder);
    set(view);
    TreeWeighScan scan(view, fmt);
    scan.RunTreeWeigh();
    return view.document.text();
}

// Gives each test a small tree for the engine to weigh: one file of 1,234,567,890 bytes at the top
// and two folders with one file each. The folder names carry '&', '<', '>' and a letter outside
// the BMP, so escaping and surrogate pairs are put to the test. The expected sizes and counts
// below follow from these files.
class ReportDocuments : public ::testing::Test {
protected:
    TempTree tree;
    // A full stop between thousands, a comma before decimals.
    const NumberFormat regional{QStringLiteral("."), QStringLiteral(",")};

    void SetUp() override
    {
        tree.folder("Data");
        tree.file("Data/big.bin", 1234567890);
        tree.folder("Data/a&b <c>");
        tree.file("Data/a&b <c>/f", 3000000);
        tree.folder("Data/nötter 𝄞");
        tree.file("Data/nötter 𝄞/g", 2000000);
    }
    QString report(std::function<void(RecordingView&)> set) const { return engineReport(tree.path("Data"), regional, set); }
};

TEST_F(ReportDocuments, EveryShapeTheEngineWritesIsReadRowByRow)
{
    const struct {
        const char* name;
        std::function<void(RecordingView&)> set;
        std::size_t columns;
    } shapes[] = {
        {"top level only", [](RecordingView& v) { v.mainOnly = true; }, 5},
        {"all levels", [](RecordingView& v) { v.mainOnly = false; }, 5},
        {"folders over", [](RecordingView& v) { v.foldersOver = true; v.sizeText = QStringLiteral("1"); }, 5},
        {"files over", [](RecordingView& v) { v.filesOver = true; v.sizeText = QStringLiteral("1"); }, 2},
        {"debug", [](RecordingView& v) { v.debug = true; v.mainOnly = false; }, 5},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QString document = report(shape.set);
        const ReportIndex index = indexOf(document);
        ASSERT_TRUE(index.isSupported()) << index.unsupported().toStdString();
        // Counting the raw "<tr" tags gives a row count that does not come from the parser, so a
        // row it dropped or read twice shows up here. None of the names made in SetUp() contains
        // "<tr", which could spoil the count.
        EXPECT_EQ(index.rowCount(), document.count(QStringLiteral("<tr")));
        EXPECT_EQ(index.cellSpacing(), 2);
        EXPECT_EQ(index.cellPadding(), 0);
        for (qsizetype r = 0; r < index.rowCount(); ++r) {
            const ReportIndex::Row row = index.row(r);
            // A cell stands for as many columns as its colspan says: a debug row has two cells of
            // span 2 and 1, which makes 3, while other rows add up to the 5 or 2 columns of their
            // layout.
            int columns = 0;
            for (const auto& cell : row.cells)
                columns += cell.colspan;
            if (row.cells.front().cls == QLatin1String("Debug"))
                EXPECT_EQ(columns, 3) << "a debug row covers three columns";
            else
                EXPECT_EQ(std::size_t(columns), shape.columns) << "row " << r;
        }
    }
}

TEST_F(ReportDocuments, CellsShowNamesNumbersAndTheMainRowAsTheyAre)
{
    const ReportIndex index = indexOf(report([](RecordingView& v) { v.mainOnly = true; }));
    ASSERT_TRUE(index.isSupported()) << index.unsupported().toStdString();
    EXPECT_EQ(textsOf(index.row(0)), (Cells{"Size in MB", "Lvls", "Files", "Fdrs", "Folder "}));
    EXPECT_EQ(index.row(0).cells[0].align, QStringLiteral("right"));

    // The "Main" row: the start path bold, blanks collapsed, one kept at the
    // end; sizes with the regional separators.
    ASSERT_EQ(index.rowCount(), 4);
    // The start folder's own figures: 1,234,567,890 bytes are 1234.56789 million, shown with the
    // decimals after the third cut off, not rounded, as "1.234,567". The 3,000,000 and 2,000,000
    // bytes in the two subfolders are not part of it, and the file count of 1 leaves their files
    // out too.
    const ReportIndex::Row main = index.row(3);
    const QString start = QString::fromStdString(tree.path("Data"));
    EXPECT_EQ(textsOf(main), (Cells{"1.234,567", "Main", "1", "2", start + QLatin1Char(' ')}));
    ASSERT_EQ(main.cells[4].boldRuns.size(), 1u);
    EXPECT_EQ(main.cells[4].boldRuns[0], std::make_pair(0, int(start.size())));

    // Escaped names come back as they are; letters beyond the BMP stay whole.
    QStringList paths;
    // Rows 1 and 2 are the subfolders. The order in which a file system lists them is not fixed,
    // so the paths are gathered and sorted before they are compared.
    for (qsizetype r = 1; r < 3; ++r) {
        paths << index.row(r).cells[4].plainText();
        EXPECT_TRUE(index.row(r).cells[4].boldRuns.empty());
    }
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("./a&b <c>/"), QStringLiteral("./nötter 𝄞/")}));
}

TEST_F(ReportDocuments, TheFileListHeaderKeepsItsNonBreakingSpaces)
{
    const ReportIndex index = indexOf(report([](RecordingView& v) { v.filesOver = true; v.sizeText = QStringLiteral("1"); }));
    ASSERT_TRUE(index.isSupported()) << index.unsupported().toStdString();
    EXPECT_EQ(textsOf(index.row(0)), (Cells{"Size (MB)", QStringLiteral("\u00A0\u00A0File Path")}));
    EXPECT_EQ(index.row(0).cells[1].plainText(), QStringLiteral("File Path"));
    QStringList rows;
    // Each row becomes "size|path", so one sorted list can be compared whatever order the files
    // were found in. The blank before the '|' in the expected strings is the size cell's own: this
    // layout keeps one after the number, unlike the folder layout, whose size text ends with its
    // last digit.
    for (qsizetype r = 1; r < index.rowCount(); ++r)
        rows << textsOf(index.row(r)).front() + QLatin1Char('|') + index.row(r).cells[1].plainText();
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1.234,567 |./big.bin"), QStringLiteral("2,000 |./nötter 𝄞/g"),
                                 QStringLiteral("3,000 |./a&b <c>/f")}));
}

TEST_F(ReportDocuments, DebugRowsSpanTwoColumnsAndAreCentred)
{
    const ReportIndex index = indexOf(report([](RecordingView& v) { v.debug = true; v.mainOnly = false; }));
    ASSERT_TRUE(index.isSupported()) << index.unsupported().toStdString();
    qsizetype debugRows = 0;
    for (qsizetype r = 0; r < index.rowCount(); ++r) {
        const ReportIndex::Row row = index.row(r);
        if (row.cells.front().cls != QLatin1String("Debug"))
            continue;
        ++debugRows;
        ASSERT_EQ(row.cells.size(), 2u);
        EXPECT_EQ(row.cells[0].colspan, 2);
        EXPECT_EQ(row.cells[0].align, QStringLiteral("center"));
        EXPECT_TRUE(row.cells[0].text == QLatin1String("SubTreeWeigh()") || row.cells[0].text == QLatin1String("AddToTotal()"));
        EXPECT_TRUE(row.cells[1].text.startsWith(QLatin1String("Level: "))) << row.cells[1].text.toStdString();
    }
    // The tree has three folders, Data and the two below it. The bound asks for at least as many
    // debug rows without fixing how many the engine writes for each.
    EXPECT_GE(debugRows, 3);
}

TEST(ReportIndexPieces, APieceCutAnywhereGivesTheSameRows)
{
    const NumberFormat fmt(QStringLiteral(","), QStringLiteral("."));
    // Row 0 is the header, row 1 "Main", row 2 the debug row and row 3 the striped one.
    // folderRow() gets its path as markup, with tags and references already in it, while
    // debugRow() gets plain text that must come back unchanged.
    const QString document = ReportTexts::head() + ReportTexts::folderHeader()
        + ReportTexts::folderRow(fmt, {}, 1.5, QStringLiteral("Main"), 3, 1, QStringLiteral("<b>/x &amp; y/</b>"))
        + ReportTexts::debugRow(QStringLiteral("AddToTotal()"), QStringLiteral("Level: 1 & <2>"))
        + ReportTexts::folderRow(fmt, ReportTexts::altClass(), 0.25, QStringLiteral("1"), 1, 0, QStringLiteral("./&#x1D11E;&#233;/"))
        + ReportTexts::footer();
    const ReportIndex whole = indexOf(document);
    ASSERT_TRUE(whole.isSupported()) << whole.unsupported().toStdString();
    ASSERT_EQ(whole.rowCount(), 4);
    EXPECT_EQ(whole.row(3).cells[4].text, QStringLiteral("./𝄞é/ "));
    EXPECT_EQ(whole.row(2).cells[1].text, QStringLiteral("Level: 1 & <2>"));
    // Size 1 cuts between every two characters, so tags, attributes and references arrive in
    // parts; the larger sizes shift where the cuts fall. mid() shortens the last piece where the
    // document ends.
    for (const int size : {1, 2, 3, 7, 64}) {
        ReportIndex pieces;
        for (qsizetype at = 0; at < document.size(); at += size)
            pieces.append(document.mid(at, size));
        ASSERT_TRUE(pieces.isSupported()) << size << ": " << pieces.unsupported().toStdString();
        ASSERT_EQ(pieces.rowCount(), whole.rowCount()) << size;
        for (qsizetype r = 0; r < whole.rowCount(); ++r)
            EXPECT_EQ(textsOf(pieces.row(r)), textsOf(whole.row(r))) << size << " row " << r;
        EXPECT_EQ(pieces.documentText(), document);
    }
}

TEST(ReportStyle, TheClassRulesComeFromTheDocumentsStyleBlock)
{
    const ReportIndex index = indexOf(ReportTexts::head() + ReportTexts::folderHeader());
    ASSERT_TRUE(index.isSupported()) << index.unsupported().toStdString();
    const ReportStyleSheet& sheet = index.styleSheet();
    EXPECT_EQ(sheet.bodyMarginTop(), 3);
    EXPECT_EQ(sheet.rowBackground(QStringLiteral("Alt")), QColor(0xF2, 0xF2, 0xF2));
    EXPECT_FALSE(sheet.rowBackground({}).isValid());

    // The arguments begin with the row's class, the cell's class and the cell's align attribute,
    // in that order. An empty attribute here means that the right alignment has to come from the
    // rules, as the centring of Lvl does below.
    const auto num = sheet.cellLook(QStringLiteral("Alt"), QStringLiteral("Num"), {}, 0);
    EXPECT_EQ(num.fontFamily, QStringLiteral("Courier"));
    EXPECT_EQ(num.fontPixelSize, 12);
    EXPECT_EQ(num.lineHeight, 14);
    EXPECT_TRUE(num.bold);
    EXPECT_EQ(num.align, Qt::AlignRight);
    EXPECT_EQ(num.paddingRight, 10);
    EXPECT_TRUE(num.nowrap);

    const auto head = sheet.cellLook({}, QStringLiteral("Head"), QStringLiteral("right"), 0);
    EXPECT_EQ(head.fontPixelSize, 14);
    EXPECT_EQ(head.color, QColor(0x04, 0x5F, 0xB4));
    EXPECT_EQ(head.borderBottom.width, 2);
    EXPECT_EQ(head.borderBottom.color, QColor(0x04, 0x5F, 0xB4));
    EXPECT_EQ(head.align, Qt::AlignRight) << "the align attribute, as the class sets none";

    const auto lvl = sheet.cellLook({}, QStringLiteral("Lvl"), {}, 0);
    EXPECT_EQ(lvl.align, Qt::AlignHCenter);
    EXPECT_EQ(lvl.color, QColor(0x08, 0x8A, 0x08));
    const auto debug = sheet.cellLook({}, QStringLiteral("Debug"), QStringLiteral("center"), 0);
    EXPECT_EQ(debug.background, QColor(0xCE, 0xF6, 0xCE));
    EXPECT_EQ(debug.align, Qt::AlignHCenter);
    EXPECT_FALSE(debug.bold);
    const auto file = sheet.cellLook({}, QStringLiteral("File"), {}, 0);
    EXPECT_EQ(file.paddingRight, 5) << "the class's padding over the element's";
}

TEST(ReportIndexMarkup, MarkupBeyondTheReportsIsNotSupported)
{
    const QString table = QStringLiteral("<table cellpadding=\"0\" cellspacing=\"2\">");
    // Each document holds something outside the reports' markup and must be refused for it. Most
    // table cases open with the spacing of 2 and padding of 0 that the reports have, so the
    // refusal can be put down to what follows. For "a table border" the attribute itself is the
    // cause: a bare "<table>" is read in the next test.
    const struct {
        const char* name;
        QString document;
    } cases[] = {
        {"a division", QStringLiteral("<body><div>x</div></body>")},
        {"an image in a cell", table + QStringLiteral("<tr><td><img src=\"x.png\"></td></tr></table>")},
        {"a link in a cell", table + QStringLiteral("<tr><td><a href=\"x\">x</a></td></tr></table>")},
        {"a cell's style attribute", table + QStringLiteral("<tr><td style=\"color:red\">x</td></tr></table>")},
        {"a header cell", table + QStringLiteral("<tr><th>x</th></tr></table>")},
        {"a named reference", table + QStringLiteral("<tr><td>&copy;</td></tr></table>")},
        {"text outside the table", QStringLiteral("<body>Hello</body>")},
        {"a comment", QStringLiteral("<!-- note --><body></body>")},
        {"a second table", table + QStringLiteral("</table>") + table + QStringLiteral("</table>")},
        {"a table border", QStringLiteral("<table border=\"1\"><tr><td>x</td></tr></table>")},
        {"a property not drawn", QStringLiteral("<style>td { font-style: italic; }</style>")},
        {"a compound selector", QStringLiteral("<style>td.Num { color: red; }</style>")},
        {"cells that may wrap", QStringLiteral("<style>td { white-space: pre; }</style>")},
        {"a dotted border", QStringLiteral("<style>.Head { border-bottom: 1px dotted red; }</style>")},
        {"a row outside a table", QStringLiteral("<tr><td>x</td></tr>")},
        {"a style block inside the table", table + QStringLiteral("<tr><td>x</td></tr><style>td{color:red}</style>")},
    };
    for (const auto& c : cases) {
        const ReportIndex index = indexOf(c.document);
        EXPECT_FALSE(index.isSupported()) << c.name;
        EXPECT_FALSE(index.unsupported().isEmpty()) << c.name;
    }
}

TEST(ReportIndexMarkup, NumericReferencesAreDecodedOrKeptAsWritten)
{
    // Digits end at the first character that is not one in their base: 'b' ends the decimal 65,
    // 'g' ends the hexadecimal 41, and the ';' after it then stays as text. Without a digit the
    // '&' is kept as written. Zero, the surrogate 0xD800, 0x110000 (one past the last code point,
    // 0x10FFFF) and a number too long for 64 bits become the replacement character; the long one
    // must not wrap round to some other letter.
    const struct {
        const char* written;
        // 0x1D11E lies above 0xFFFF, so it fills two QString units, the surrogates 0xD834 and
        // 0xDD1E, and both must come out.
        QString shown;
    } cases[] = {
        {"&#65;", QStringLiteral("A")},
        {"&#x41;", QStringLiteral("A")},
        {"&#X6a;", QStringLiteral("j")},
        {"&#x1D11E;", QStringLiteral("𝄞")},
        {"&#0000065;", QStringLiteral("A")},
        {"&#65b", QStringLiteral("Ab")},        // no semicolon: the digits end it
        {"&#x41g;", QStringLiteral("Ag;")},
        {"&#;", QStringLiteral("&#;")},         // no digits: an ampersand as written
        {"&#x;", QStringLiteral("&#x;")},
        {"&#-1;", QStringLiteral("&#-1;")},
        {"&#xé;", QStringLiteral("&#xé;")},
        {"&#0;", QStringLiteral("�")},     // not a character: the replacement character
        {"&#xD800;", QStringLiteral("�")},
        {"&#x110000;", QStringLiteral("�")},
        {"&#99999999999999999999;", QStringLiteral("�")},
    };
    for (const auto& c : cases) {
        const ReportIndex index = indexOf(QStringLiteral("<table><tr><td>") + QString::fromUtf8(c.written)
                                          + QStringLiteral("</td></tr></table>"));
        ASSERT_TRUE(index.isSupported()) << c.written << ": " << index.unsupported().toStdString();
        ASSERT_EQ(index.rowCount(), 1) << c.written;
        EXPECT_EQ(index.row(0).cells.at(0).text, c.shown) << c.written;
    }
}

// A row as one text, every part of it: two rows read the same when their
// texts are equal.
std::string rowText(const ReportIndex::Row& row)
{
    // For example, a row of class Alt whose one cell has class Lvl, no align attribute and the
    // text "1" reads "tr.Alt | td.Lvl align= colspan=1 [1]"; a bold run over that letter adds "
    // b0-1".
    std::string text = "tr." + row.cls.toStdString();
    for (const ReportIndex::Cell& cell : row.cells) {
        text += " | td." + cell.cls.toStdString() + " align=" + cell.align.toStdString()
            + " colspan=" + std::to_string(cell.colspan) + " [" + cell.text.toStdString() + "]";
        for (const auto& [begin, end] : cell.boldRuns)
            text += " b" + std::to_string(begin) + "-" + std::to_string(end);
    }
    return text;
}

// A row of a text that reads completely on its own: where it ends, and how it reads.
struct CompleteRow {
    // The position just after the row, so an end of at most n means that the row lies wholly
    // within the first n characters.
    qsizetype end;
    std::string text;
};

// Every "<tr" of `text` that starts a complete, readable row, in order.
std::vector<CompleteRow> completeRowsOf(const QString& text)
{
    std::vector<CompleteRow> rows;
    ReportIndex::Row row;
    QString why;
    // The search goes on one character after the last hit, not after the row's end, so a "<tr"
    // inside a damaged row is tried as a start of its own. The result may therefore hold rows that
    // an index does not reach: it lists the rows an index is allowed to have.
    for (qsizetype at = text.indexOf(QLatin1String("<tr")); at >= 0; at = text.indexOf(QLatin1String("<tr"), at + 1)) {
        const qsizetype end = ReportIndex::parseRow(text, at, row, why);
        if (end >= 0)
            rows.push_back({end, rowText(row)});
    }
    return rows;
}

TEST(ReportIndexMarkup, DamagedDocumentsAreReadOrRefusedWithoutHarm)
{
    // A report cut, spliced and sprinkled with markup characters at random
    // (a fixed seed), fed in pieces of random length.
    const NumberFormat fmt(QStringLiteral(","), QStringLiteral("."));
    QString base = ReportTexts::head() + ReportTexts::folderHeader();
    for (int i = 0; i < 6; ++i)
        base += ReportTexts::folderRow(fmt, i % 2 ? ReportTexts::altClass() : QString(), i, QStringLiteral("1"), i, i,
                                       QStringLiteral("./a&amp;b&#x1D11E;/"));
    base += ReportTexts::debugRow(QStringLiteral("AddToTotal()"), QStringLiteral("x")) + ReportTexts::footer();
    const ReportIndex whole = indexOf(base);
    ASSERT_TRUE(whole.isSupported()) << whole.unsupported().toStdString();
    const std::vector<CompleteRow> wholeRows = completeRowsOf(base);
    ASSERT_EQ(whole.rowCount(), 8) << "the header, six folder rows, a debug row";
    ASSERT_EQ(qsizetype(wholeRows.size()), whole.rowCount());

    const QString noise = QStringLiteral("<>&;\"'=/ #x");
    // The C++ standard fixes the numbers of std::mt19937 but not those of the distributions, so
    // taking remainders gives the same damage with each library. An added or moved draw changes
    // the rounds after it.
    std::mt19937 random(20261215);
    // Many rounds where the sanitizers watch every access; enough elsewhere
    // that each kind of outcome below comes up.
    const int rounds = kSanitizerChecksEveryAccess ? 3000 : 300;
    // At the end each counter must exceed a twentieth of the rounds: 15 of 300, or 150 of 3000.
    // One round can raise the first two together, while waitingForMore leaves refused documents
    // out.
    int refused = 0, readPastTheDamage = 0, waitingForMore = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QString text = base;
        qsizetype intact = text.size(); // no edit touches the text before this
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            // The loop condition keeps an empty text away from this remainder, which would divide
            // by zero. The position counts in the text as edited so far; the smallest one still
            // bounds the untouched start, as an edit leaves alone what comes before it.
            const qsizetype at = qsizetype(random() % std::uint32_t(text.size()));
            intact = std::min(intact, at);
            switch (random() % 3) {
            case 0: text.remove(at, 1 + qsizetype(random() % 8)); break;
            case 1: text.insert(at, noise[qsizetype(random() % std::uint32_t(noise.size()))]); break;
            default: text.truncate(at);
            }
        }
        ReportIndex index;
        const qsizetype step = 1 + qsizetype(random() % 97);
        for (qsizetype at = 0; at < text.size(); at += step)
            index.append(text.mid(at, step));
        ASSERT_EQ(index.documentText(), text);

        // The rows before the damage read as in the whole document.
        const auto intactRows = qsizetype(std::count_if(wholeRows.begin(), wholeRows.end(),
                                                        [&](const CompleteRow& r) { return r.end <= intact; }));
        // At least, not exactly: rows beyond the damage may still be readable. If rows end at 700,
        // 900 and 1100 and the lowest edit is at 1000, two rows must be there. The check is fatal
        // because the loop below indexes up to that number.
        ASSERT_GE(index.rowCount(), intactRows) << text.toStdString();
        for (qsizetype r = 0; r < intactRows; ++r)
            EXPECT_EQ(rowText(index.row(r)), wholeRows[std::size_t(r)].text) << "row " << r;

        // Every row read is a complete row of the text, in order, none twice:
        // nothing is made up from a refused or unfinished one.
        const std::vector<CompleteRow> candidates = completeRowsOf(text);
        // `next` moves forwards only, and past each match, so a candidate can answer for one row
        // at most and a row read out of order finds none left.
        auto next = candidates.begin();
        qsizetype lastEnd = -1;
        for (qsizetype r = 0; r < index.rowCount(); ++r) {
            const std::string read = rowText(index.row(r));
            next = std::find_if(next, candidates.end(), [&](const CompleteRow& c) { return c.text == read; });
            ASSERT_NE(next, candidates.end())
                << "row " << r << " is not in the text: " << read << "\n" << text.toStdString();
            lastEnd = next->end;
            ++next;
        }

        // The row right after the last one read: read when it is complete,
        // and when it is refused, so is the document.
        if (lastEnd >= 0) {
            // White space between rows is skipped. If something other than "<tr" follows, such as
            // the table's end or the damage itself, there is nothing to ask.
            qsizetype after = lastEnd;
            while (after < text.size() && text[after].isSpace())
                ++after;
            if (QStringView(text).mid(after).startsWith(QLatin1String("<tr"))) {
                ReportIndex::Row row;
                QString why;
                const qsizetype end = ReportIndex::parseRow(text, after, row, why);
                EXPECT_LT(end, 0) << "a complete row after the last one read was left out\n" << text.toStdString();
                // -2 is parseRow()'s answer for a row it refuses, and the document has to be
                // refused with it. For another negative answer nothing is asked of the document,
                // as the row may just be unfinished.
                if (end == -2) {
                    EXPECT_FALSE(index.isSupported()) << "row refused for " << why.toStdString() << ", document not\n"
                                                      << text.toStdString();
                }
            }
        }

        // Pieces read as the whole text read at once.
        const ReportIndex atOnce = indexOf(text);
        // Even the reason for a refusal has to be the same, so where the cuts fell must not show
        // in the message.
        EXPECT_EQ(atOnce.unsupported(), index.unsupported());
        ASSERT_EQ(atOnce.rowCount(), index.rowCount());
        for (qsizetype r = 0; r < index.rowCount(); ++r)
            EXPECT_EQ(rowText(atOnce.row(r)), rowText(index.row(r))) << "row " << r;

        refused += !index.isSupported();
        readPastTheDamage += index.rowCount() > intactRows;
        waitingForMore += index.isSupported() && index.rowCount() < whole.rowCount();
    }
    // Each kind of outcome came up, so each check above was put to work.
    EXPECT_GT(refused, rounds / 20);
    EXPECT_GT(readPastTheDamage, rounds / 20);
    EXPECT_GT(waitingForMore, rounds / 20);
}

// --- The table on screen --------------------------------------------------------

// The table view on its own, as large as the window's report pane.
class TableView : public ::testing::Test {
protected:
    std::unique_ptr<ReportTableView> table = std::make_unique<ReportTableView>();
    ReportTableView* view() const { return table.get(); }

    void SetUp() override
    {
        table->resize(768, 553);
        table->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    }
    // A whole document, written and completed as a run's report is.
    void show(const QString& document)
    {
        // clear() comes first because a test may show a second report in the same view. Events are
        // processed last, so pending updates are handled before a test reads geometry.
        table->clear();
        table->append(document);
        table->finish();
        QApplication::processEvents();
    }
    // The viewport point in the middle of row `row`'s first cell.
    QPoint rowPoint(qsizetype row) const
    {
        // rowTop() counts from the top of the document, so the scroll value is taken off to get a
        // viewport position, 5 px below the row's top edge. With the tops 9, 29, 45 and 61 that
        // follow from the layout test, row 3 of an unscrolled view is clicked at (20, 66). The row
        // has to be in sight; nothing here scrolls to it.
        return {20, view()->rowTop(row) - view()->verticalScrollBar()->value() + 5};
    }
    void click(qsizetype row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, rowPoint(row));
    }
};

TEST_F(TableView, RowsAreLaidOutFromTheStyleRules)
{
    if (const std::string missing = missingSetUpFaces(); !missing.empty())
        GTEST_SKIP() << missing;
    show(folderReport(30) + ReportTexts::footer());
    ASSERT_TRUE(view()->index().isSupported()) << view()->index().unsupported().toStdString();
    EXPECT_EQ(view()->index().rowCount(), 31);
    // The header's 14 px letters and 2 px border; body rows of 14 px lines;
    // 2 px between rows; the body's 3 px above the table.
    EXPECT_EQ(view()->rowTop(1) - view()->rowTop(0), 16 + 2 + 2);
    for (const int r : {2, 3, 30})
        EXPECT_EQ(view()->rowTop(r) - view()->rowTop(r - 1), 14 + 2) << r;
    EXPECT_EQ(view()->rowTop(0), 4 + 3 + 2);
    // Columns as wide as the set-up's monospace face makes them.
    EXPECT_EQ(view()->documentSize().width(), 323);

    // Painted: the stripe, the header's border, the level's colour.
    const QImage image = view()->viewport()->grab().toImage();
    const int stripeY = view()->rowTop(1) + 7;
    EXPECT_EQ(image.pixelColor(view()->documentSize().width() - 12, stripeY), QColor(0xF2, 0xF2, 0xF2));
    EXPECT_EQ(image.pixelColor(view()->documentSize().width() - 12, view()->rowTop(2) + 7), QColor(Qt::white));
    // The header takes 18 px from 9 on, so its 2 px border lies at 25 and 26 and the 2 px gap at
    // 27 and 28. 3 px above row 1, at 26, is the border's lower line.
    EXPECT_EQ(image.pixelColor(10, view()->rowTop(1) - 3), QColor(0x04, 0x5F, 0xB4));
    // Smoothed letter edges are blends of two colours, so no fixed pixel is sure to have the exact
    // green. The search covers x from 90 to 159 over the height of row 2 and stops at the first
    // match.
    bool green = false;
    for (int x = 90; x < 160 && !green; ++x)
        for (int y = view()->rowTop(2); y < view()->rowTop(3) && !green; ++y)
            green = image.pixelColor(x, y) == QColor(0x08, 0x8A, 0x08);
    EXPECT_TRUE(green) << "the level cells' colour";
}

TEST_F(TableView, ColumnsAreAsWideAsTheirWidestCellAndGrowWithLongerOnes)
{
    show(folderReport(5) + ReportTexts::footer());
    const int narrow = view()->documentSize().width();
    show(folderReport(5, QStringLiteral("<b>/") + QString(200, QLatin1Char('x')) + QStringLiteral("/</b>")) + ReportTexts::footer());
    const int wide = view()->documentSize().width();
    // The path has 202 letters, but the bound asks for just 1050 px more, 150 letters at 7 px,
    // which leaves room for other faces. That is already wider than the 768 px window, so the view
    // must scroll sideways.
    EXPECT_GT(wide, narrow + 150 * 7);
    EXPECT_GT(view()->horizontalScrollBar()->maximum(), 0) << "a long path scrolls sideways";
    QTest::keyClick(view(), Qt::Key_Right);
    EXPECT_GT(view()->horizontalScrollBar()->value(), 0);
}

TEST_F(TableView, KeysAndTheWheelScrollByRowsPagesAndToTheEnds)
{
    show(folderReport(500) + ReportTexts::footer());
    QScrollBar* bar = view()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    QTest::keyClick(view(), Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), view()->viewport()->height()) << "Page Down pages";
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), view()->viewport()->height() + 16);
    QTest::keyClick(view(), Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 16);
    QTest::keyClick(view(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(view(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);

    // An angle of -120 is one notch of a common wheel turned towards the user. How far a notch
    // scrolls depends on the application's settings, so only the direction is checked.
    QWheelEvent wheel(QPointF(50, 50), view()->viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view()->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0) << "the wheel scrolls down";
}

TEST_F(TableView, ClickShiftClickAndCtrlASelectRowsThatCopyAsTabSeparatedText)
{
    show(folderReport(10) + ReportTexts::footer());
    // The plain click sets the anchor and Shift+click the other end, giving rows 3 to 5. In the
    // sample report row 1 is "Main", and a later row r is folder f(r-1) with the size 1.5 * (r-1):
    // row 5 is ./f4/ at 6.000.
    click(3);
    click(5, Qt::ShiftModifier);
    EXPECT_EQ(view()->selectionFirst(), 3);
    EXPECT_EQ(view()->selectionLast(), 5);
    QApplication::clipboard()->clear();
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("3.000\t1\t2\t0\t./f2/\n4.500\t1\t3\t0\t./f3/\n6.000\t1\t4\t0\t./f4/\n"));

    QTest::keyClick(view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view()->selectionLast(), 6) << "Shift with an arrow extends the selection";
    click(2);
    EXPECT_EQ(view()->selectionFirst(), 2);
    EXPECT_EQ(view()->selectionLast(), 2) << "a plain click starts a new selection";

    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view()->selectionFirst(), 0);
    EXPECT_EQ(view()->selectionLast(), 10);
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("Size in MB\tLvls\tFiles\tFdrs\tFolder"));
    EXPECT_EQ(lines[1], QStringLiteral("0.000\tMain\t0\t0\t/start/"));
}

TEST_F(TableView, CtrlClickAddsAndTakesAwayRowsWithoutTouchingTheOthers)
{
    show(folderReport(10) + ReportTexts::footer());
    // Step by step: row 2, then 2 to 4 with Shift, 7 added, 3 taken away, which leaves 2, 4 and 7.
    // selectionFirst() and selectionLast() give the outer rows and say nothing of the gaps
    // between.
    click(2);
    click(4, Qt::ShiftModifier);
    click(7, Qt::ControlModifier);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(view()->selectedRows(), (std::vector<qsizetype>{2, 4, 7}));
    EXPECT_EQ(view()->selectionFirst(), 2);
    EXPECT_EQ(view()->selectionLast(), 7);
    EXPECT_EQ(view()->selectedText(),
              QStringLiteral("1.500\t1\t1\t0\t./f1/\n4.500\t1\t3\t0\t./f3/\n9.000\t1\t6\t0\t./f6/\n"));
    // The last Ctrl+click was on row 3 and took it away, so row 3 is the anchor and its action is
    // repeated up to row 9: 4 and 7 go, while 2 lies outside the range.
    click(9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view()->selectedRows(), (std::vector<qsizetype>{2}))
        << "Ctrl+Shift takes the range from the last Ctrl-click away when that row was taken away";
    click(5);
    EXPECT_EQ(view()->selectedRows(), (std::vector<qsizetype>{5})) << "a plain click starts afresh";
}

TEST_F(TableView, DraggingPastTheBottomEdgeScrollsOnOneRowAtATime)
{
    show(folderReport(500) + ReportTexts::footer());
    QWidget* viewport = view()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowPoint(2));
    // The last row in sight: its top above the viewport's bottom edge.
    qsizetype lastInSight = 0;
    // The view is not scrolled yet, so document positions can be compared with the viewport's
    // height directly. 500 rows of 16 px are far more than it holds, so the loop ends well before
    // the last row.
    while (view()->rowTop(lastInSight + 1) < viewport->height())
        ++lastInSight;
    // A move event has no button that changed, hence NoButton, but it reports the left one as
    // held, which makes it a drag. Its position 30 px below the edge, nearly two rows, must still
    // bring in just one.
    QMouseEvent drag(QEvent::MouseMove, QPointF(20, viewport->height() + 30), viewport->mapToGlobal(QPointF(20, viewport->height() + 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 1));
    EXPECT_EQ(view()->selectionFirst(), 2);
    EXPECT_EQ(view()->selectionLast(), lastInSight + 1) << "one row past the edge, not the end of the report";
    EXPECT_GT(view()->verticalScrollBar()->value(), 0);
}

TEST_F(TableView, ASpanningCellKeepsTheColumnsAfterItInPlaceWhenCopied)
{
    show(ReportTexts::head() + ReportTexts::folderHeader()
         + ReportTexts::debugRow(QStringLiteral("AddToTotal()"), QStringLiteral("Level: 1, Max: 1, Size: 0.00 - ./")) + ReportTexts::footer());
    // The name covers two columns, so an extra tab stands for the covered one and the details land
    // in the third column, under "Files". The header is selected as well, which is why only the
    // end of the text is compared.
    view()->selectAll();
    EXPECT_TRUE(view()->selectedText().endsWith(QStringLiteral("AddToTotal()\t\tLevel: 1, Max: 1, Size: 0.00 - ./\n")));
}

} // namespace
