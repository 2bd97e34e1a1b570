// HTML rows written to a UTF-8 stream straight from the path bytes are the
// bytes of the rows made as text: validity of the bytes, their length in
// text units, the rows themselves and whole reports of awkward names.

#include "EngineTestHelpers.h"
#include "HtmlReportFormat.h"
#include "RecordedReport.h"
#include "ReportByteStream.h"
#include "TempTree.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The oracle: bytes are valid when Qt's decoder gives them back unchanged
// (the "a" in front keeps a byte-order mark from being taken for one).
bool validByQt(const std::string& bytes)
{
    const std::string text = "a" + bytes;
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toStdString() == text;
}

void expectAsQt(const std::string& bytes)
{
    ASSERT_EQ(Utf8Text::isValid(bytes), validByQt(bytes)) << testing::PrintToString(bytes);
    if (Utf8Text::isValid(bytes)) {
        ASSERT_EQ(Utf8Text::utf16Length(bytes), std::size_t(Utf8Text::decode(bytes).size()))
            << testing::PrintToString(bytes);
    }
}

TEST(Utf8Bytes, AreValidWhereQtsDecoderTakesThemWhole)
{
    // Every sequence of one and two bytes, alone, between ASCII and after a
    // run of eight ASCII bytes.
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string pair{char(first), char(second)};
            expectAsQt(pair.substr(0, second == 0 ? 1 : 2));
            expectAsQt("x" + pair + "y");
            expectAsQt("abcdefgh" + pair);
        }
    }
    // Leads of three and four bytes with every second byte, and the bytes
    // that may or may not follow: truncated, too, at the end of the text.
    const char follow[] = {'\x00', '\x7f', '\x80', '\xbf', '\xc0', '\xff'};
    for (int lead = 0xe0; lead < 256; ++lead) {
        for (int second = 1; second < 256; ++second) {
            for (const char third : follow) {
                const std::string three{char(lead), char(second), third};
                expectAsQt(three.substr(0, third == 0 ? 2 : 3));
                expectAsQt("0123456789" + three + "z");
                for (const char fourth : follow) {
                    if (third != 0 && fourth != 0)
                        expectAsQt(three + fourth + "!");
                }
            }
        }
    }
}

// The rows as text, as UTF-8.
std::string folderRowAsText(const NumberFormat& fmt, bool striped, double thousands, const std::string& level,
                            double files, double folders, const std::string& path)
{
    QString row;
    ReportTexts::appendFolderRow(row, fmt, striped ? ReportTexts::altClass() : QString(), thousands / 1000.0,
                                 QLatin1StringView(level.data(), qsizetype(level.size())), files, folders,
                                 QString::fromStdString(path), false);
    return row.toStdString();
}

std::string fileRowAsText(const NumberFormat& fmt, double thousands, const std::string& path)
{
    QString row;
    ReportTexts::appendFileRow(row, fmt, thousands / 1000.0,
                               ReportTexts::trimBlanksAndControls(QString::fromStdString(path)));
    return row.toStdString();
}

// A row written into a buffer of the room the writers ask for.
template <typename Write>
std::string written(std::size_t room, Write write)
{
    std::vector<char> bytes(room);
    const char* const end = write(bytes.data());
    EXPECT_LE(std::size_t(end - bytes.data()), room);
    return std::string(static_cast<const char*>(bytes.data()), end);
}

TEST(Utf8Rows, AreTheBytesOfTheRowsAsText)
{
    const NumberFormat formats[] = {cFormat(), NumberFormat(QStringLiteral("\u202f"), QStringLiteral(","))};
    const std::vector<std::string> paths = {
        "./", "./a&b<c>/", "./x&&y>>/", "./emoji\xf0\x9f\x98\x80\xf0\x9f\x8e\x89/", "./s\xc3\xa9par\xc3\xa9/",
        "./" + std::string(47, 'n') + "/", "./" + std::string(48, 'n') + "/", "./" + std::string(80, 'n') + "/",
        "./" + std::string(20, 'e') + "\xf0\x9f\x98\x80" "&" + std::string(20, 'e') + "/", "./\xef\xbb\xbf" "bom/",
        "./  lead/ \tspaced\t ", "./emoji/\xf0\x9f\x98\x80 file  ", "./\x01\x1f", " ", std::string(40, '&'),
    };
    const double sizes[] = {0, 5, 1234567, 987654321012.0};
    for (const NumberFormat& fmt : formats) {
        for (const std::string& path : paths) {
            ASSERT_TRUE(Utf8Text::isValid(path));
            for (const double size : sizes) {
                ASSERT_TRUE(ReportTexts::hasSmallFigures(size, 1234, 5));
                for (const bool striped : {false, true}) {
                    EXPECT_EQ(written(ReportTexts::mostRowUtf8Bytes(fmt, 2, path.size()),
                                      [&](char* at) {
                                          return ReportTexts::writeFolderRowUtf8(at, fmt, striped, size, "12", 1234, 5,
                                                                                 path);
                                      }),
                              folderRowAsText(fmt, striped, size, "12", 1234, 5, path));
                }
                EXPECT_EQ(written(ReportTexts::mostRowUtf8Bytes(fmt, 0, path.size()),
                                  [&](char* at) { return ReportTexts::writeFileRowUtf8(at, fmt, size, path); }),
                          fileRowAsText(fmt, size, path));
            }
        }
    }
    // Figures the writers do not take: the report writes those rows as text.
    for (const double size : {1099511627776.0, 4503599627370495.0, 1e16, 1e300, 1.5, -1.0})
        EXPECT_FALSE(ReportTexts::hasSmallFigures(size)) << size;
    for (const double count : {1e15, 1e300, 2.5, -1.0})
        EXPECT_FALSE(ReportTexts::hasSmallFigures(0, count, 0) || ReportTexts::hasSmallFigures(0, 0, count)) << count;
}

// A document that writes to a UTF-8 stream, as the command line's does.
class Utf8StreamDocument : public ReportDocument, public ReportByteStream {
public:
    void clear() override { bytes.clear(); }
    void write(const QString& text) override { bytes += text.toStdString(); }
    void write(std::string_view piece) override { bytes += piece; }
    void close() override {}
    ReportByteStream* utf8Stream() override { return this; }

    std::string bytes;
};

// A report of the tree: its HTML alone into a UTF-8 stream (rows from the
// bytes), alone into a text document (texts made from the bytes), and beside
// a recording (texts given with each row).
struct ThreeReports {
    std::string utf8, alone, besideRecording;
};

ThreeReports reportsOf(const std::string& root, const std::function<void(RecordingView&)>& mode)
{
    ThreeReports reports;
    for (int which = 0; which < 3; ++which) {
        ScanFixture fx;
        fx.view.directory = QString::fromStdString(root);
        fx.view.directoryBytes = QByteArray::fromStdString(root);
        mode(fx.view);
        QString stripe;
        Utf8StreamDocument utf8;
        RecordedReport recorded;
        HtmlReportFormat html(which == 0 ? static_cast<ReportDocument&>(utf8) : fx.view.document, cFormat(), stripe);
        if (which == 2)
            fx.scan->setReportFormats({&html, &recorded});
        else
            fx.scan->setReportFormats({&html});
        fx.run();
        (which == 0 ? reports.utf8 : which == 1 ? reports.alone : reports.besideRecording) =
            which == 0 ? utf8.bytes : fx.view.document.text().toStdString();
    }
    return reports;
}

TEST(Utf8Rows, AReportOfAwkwardNamesIsTheSameInEveryMode)
{
    TempTree tree;
    tree.folder("plain");
    tree.folder("plain/deeper");
    tree.folder("s\xc3\xa9par\xc3\xa9");
    for (const std::string& folder : std::vector<std::string>{"a&b<c>", "  lead", "\ttab", "emoji\xf0\x9f\x98\x80", "bad\xff\xfe", "over\xc0\xaf",
                                     "surr\xed\xa0\x80", "\xef\xbb\xbf" "bom", "plain/deeper/deepest",
                                     "s\xc3\xa9par\xc3\xa9/" + std::string(60, 'u')}) {
        tree.folder(folder);
        tree.file(folder + "/x&y", 2500000);
        tree.file(folder + "/ \tspaced\t ", 1100000);
        tree.file(folder + "/bad\xff", 1200000);
        tree.file(folder + "/small", 999);
    }
    // A folder of more than 2^40 thousands of bytes (sparse files): its
    // rows, and those above it, are written as text.
    tree.folder("huge");
    for (int i = 0; i < 140; ++i)
        tree.file("huge/sparse" + std::to_string(i), 8796093022208LL); // 8 TiB
    const std::vector<std::pair<const char*, std::function<void(RecordingView&)>>> modes = {
        {"all levels", [](RecordingView& v) { v.mainOnly = false; }},
        {"top level", [](RecordingView& v) { v.mainOnly = true; }},
        {"files over 1", [](RecordingView& v) { v.filesOver = true, v.sizeText = QStringLiteral("1"); }},
        {"files over 0", [](RecordingView& v) { v.filesOver = true, v.sizeText = QStringLiteral("0"); }},
        {"folders over 1", [](RecordingView& v) { v.foldersOver = true, v.mainOnly = false, v.sizeText = QStringLiteral("1"); }},
        {"debug", [](RecordingView& v) { v.debug = true, v.mainOnly = false; }},
        {"no cascade", [](RecordingView& v) { v.subDirs = false; }},
    };
    for (const auto& [name, mode] : modes) {
        const ThreeReports reports = reportsOf(tree.root(), mode);
        EXPECT_NE(reports.besideRecording.find("</table>"), std::string::npos) << name;
        EXPECT_EQ(reports.utf8, reports.besideRecording) << name;
        EXPECT_EQ(reports.alone, reports.besideRecording) << name;
    }
}

} // namespace
