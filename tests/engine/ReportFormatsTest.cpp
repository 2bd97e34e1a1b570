// The CSV and JSON reports: quoting, names that are not UTF-8, runs that end
// early, and the recorder that writes them again later.

#include "CsvReportFormat.h"
#include "DataTexts.h"
#include "EngineTestHelpers.h"
#include "JsonReportFormat.h"
#include "RecordedReport.h"
#include "ReportByteStream.h"
#include "TempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StringByteStream : public ReportByteStream {
public:
    std::string bytes;
    int closes = 0;
    void write(std::string_view piece) override { bytes += piece; }
    void close() override { ++closes; }
};

std::string csvField(std::string_view bytes)
{
    std::string out;
    DataTexts::appendCsvField(out, bytes);
    return out;
}

std::string jsonString(std::string_view utf8)
{
    std::string out;
    DataTexts::appendJsonString(out, utf8);
    return out;
}

TEST(DataTexts, CsvFieldsAreQuotedOnlyWhenTheyMustBe)
{
    const struct {
        std::string field;
        std::string written;
    } cases[] = {
        {"./plain/", "./plain/"},
        {"", ""},
        {"./a,b", "\"./a,b\""},
        {"./say \"hi\"", "\"./say \"\"hi\"\"\""},
        {"./cr\rx", "\"./cr\rx\""},
        {"./lf\nx", "\"./lf\nx\""},
        {"./tab\tx ", "./tab\tx "},
        {"./\xff\xfe,", "\"./\xff\xfe,\""}, // bytes pass through undecoded
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvField(c.field), c.written) << c.field;
}

TEST(DataTexts, JsonStringsEscapeQuotesBackslashesAndControls)
{
    EXPECT_EQ(jsonString("./a\"b\\c/"), "\"./a\\\"b\\\\c/\"");
    EXPECT_EQ(jsonString("\r\n\t\b\f\x01\x1f"), "\"\\r\\n\\t\\b\\f\\u0001\\u001f\"");
    EXPECT_EQ(jsonString("caf\xc3\xa9 \xe2\x82\xac"), "\"caf\xc3\xa9 \xe2\x82\xac\"");
}

TEST(DataTexts, NumbersArePlainDigits)
{
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {0, "0"}, {1234567, "1234567"}, {9007199254740992.0, "9007199254740992"}}) {
        std::string out;
        DataTexts::appendNumber(out, value);
        EXPECT_EQ(out, text);
    }
}

// A tree with names that CSV must quote and names that are not UTF-8.
struct AwkwardTree {
    TempTree tree;
    AwkwardTree()
    {
        tree.folder("plain");
        tree.file("plain/a,b", 5000);
        tree.file("plain/say \"hi\"", 6000);
        tree.file("plain/cr\rx", 7000);
        tree.file("plain/lf\nx", 8000);
        tree.folder("latin\xe9");
        tree.file("latin\xe9/\xff\xfe.bin", 9000);
    }
};

struct FormatRun {
    ScanFixture fx;
    StringByteStream csvStream, jsonStream;
    CsvReportFormat csv{csvStream};
    JsonReportFormat json{jsonStream};
    RecordedReport recorded;

    explicit FormatRun(const std::string& root)
    {
        fx.view.directory = QString::fromStdString(root);
        fx.scan->setReportFormats({&csv, &json, &recorded});
    }
    QJsonObject parsedJson() const
    {
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(jsonStream.bytes), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << jsonStream.bytes;
        return document.object();
    }
};

TEST(CsvAndJsonReports, NamesSurviveByteForByte)
{
    const AwkwardTree awkward;
    FormatRun run(awkward.tree.root());
    run.fx.view.filesOver = true;
    run.fx.view.sizeText = QStringLiteral("0");
    run.fx.run();

    // CSV: the bytes, quoted where they must be.
    const std::string& csv = run.csvStream.bytes;
    EXPECT_TRUE(csv.starts_with("kind,size_kB,level,files,folders,path,step,max_level,status\r\n"));
    for (const std::string line : {"file,5,,,,\"./plain/a,b\",,,\r\n", "file,6,,,,\"./plain/say \"\"hi\"\"\",,,\r\n",
                                   "file,7,,,,\"./plain/cr\rx\",,,\r\n", "file,8,,,,\"./plain/lf\nx\",,,\r\n",
                                   "file,9,,,,./latin\xe9/\xff\xfe.bin,,,\r\n"})
        EXPECT_NE(csv.find(line), std::string::npos) << line;
    EXPECT_TRUE(csv.ends_with("totals,35,,5,2,,,,complete\r\n")) << csv;
    EXPECT_EQ(run.csvStream.closes, 1);

    // JSON: the shown text, and the exact bytes only where the text differs.
    const QJsonObject json = run.parsedJson();
    EXPECT_EQ(json[QLatin1String("list")].toString(), QLatin1String("files"));
    int checked = 0;
    for (const QJsonValue row : json[QLatin1String("rows")].toArray()) {
        const QString path = row[QLatin1String("path")].toString();
        if (path.startsWith(QLatin1String("./latin"))) {
            EXPECT_EQ(path, QStringLiteral("./latin\uFFFD/\uFFFD\uFFFD.bin"));
            EXPECT_EQ(QByteArray::fromBase64(row[QLatin1String("path_base64")].toString().toLatin1()),
                      QByteArray("./latin\xe9/\xff\xfe.bin"));
            ++checked;
        } else {
            EXPECT_FALSE(row.toObject().contains(QLatin1String("path_base64"))) << path.toStdString();
            if (path == QLatin1String("./plain/lf\nx") || path == QLatin1String("./plain/say \"hi\""))
                ++checked;
        }
    }
    EXPECT_EQ(checked, 3);
    const QJsonObject totals = json[QLatin1String("totals")].toObject();
    EXPECT_EQ(totals[QLatin1String("size_kB")].toDouble(), 35);
    EXPECT_EQ(totals[QLatin1String("status")].toString(), QLatin1String("complete"));
}

TEST(CsvAndJsonReports, FolderRowsCarryTheFolderBytesAndTheMainRowTheStartFolder)
{
    const AwkwardTree awkward;
    FormatRun run(awkward.tree.root());
    run.fx.run(); // top level only: one row per subfolder, then "Main"

    const std::string& csv = run.csvStream.bytes;
    EXPECT_NE(csv.find("folder,9,2,1,0,./latin\xe9/,,,\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Main,0,2," + awkward.tree.root() + ",,,\r\n"), std::string::npos) << csv;

    const QJsonArray rows = run.parsedJson()[QLatin1String("rows")].toArray();
    ASSERT_FALSE(rows.isEmpty());
    const QJsonValue mainRow = rows.last();
    EXPECT_EQ(mainRow[QLatin1String("level")].toString(), QLatin1String("Main"));
    EXPECT_EQ(mainRow[QLatin1String("path")].toString(), QString::fromStdString(awkward.tree.root()));
}

TEST(CsvAndJsonReports, AnAbortedRunGivesACompleteDocumentThatSaysSo)
{
    const AwkwardTree awkward;
    FormatRun run(awkward.tree.root());
    run.fx.view.onEvents = [&](RecordingView&) { run.fx.scan->requestAbort(); };
    run.fx.run();

    EXPECT_EQ(run.parsedJson()[QLatin1String("totals")][QLatin1String("status")].toString(),
              QLatin1String("aborted"));
    EXPECT_TRUE(run.csvStream.bytes.ends_with(",aborted\r\n")) << run.csvStream.bytes;
    EXPECT_EQ(run.csvStream.closes, 1);
    EXPECT_EQ(run.jsonStream.closes, 1);
}

TEST(CsvAndJsonReports, AnErrorStillClosesTheDocumentAndTheErrorGoesOn)
{
    FormatRun run("");
    run.fx.view.directory.clear(); // no start folder: a range error ends the walk
    EXPECT_THROW(run.fx.run(), ERangeError);

    const QJsonObject totals = run.parsedJson()[QLatin1String("totals")].toObject();
    EXPECT_EQ(totals[QLatin1String("status")].toString(), QLatin1String("error"));
    EXPECT_EQ(totals[QLatin1String("error")].toString(), QLatin1String("Range check error"));
    EXPECT_TRUE(run.csvStream.bytes.ends_with("totals,0,,0,0,,,,error\r\n")) << run.csvStream.bytes;
    EXPECT_TRUE(run.recorded.hasEnded());
}

TEST(RecordedReport, WritesTheSameBytesAsTheDirectStreams)
{
    const AwkwardTree awkward;
    awkward.tree.folder("plain/deeper");
    awkward.tree.file("plain/deeper/big", 3'000'000);
    const struct {
        const char* name;
        bool filesOver, foldersOver, mainOnly, debug;
    } modes[] = {
        {"top level", false, false, true, false},  {"all levels", false, false, false, false},
        {"files over", true, false, false, false}, {"folders over", false, true, false, false},
        {"debug", false, false, false, true},
    };
    for (const auto& mode : modes) {
        FormatRun run(awkward.tree.root());
        run.fx.view.filesOver = mode.filesOver;
        run.fx.view.foldersOver = mode.foldersOver;
        run.fx.view.sizeText = QStringLiteral("0");
        run.fx.view.mainOnly = mode.mainOnly;
        run.fx.view.debug = mode.debug;
        run.fx.run();

        ASSERT_TRUE(run.recorded.hasEnded());
        StringByteStream csvAgain, jsonAgain;
        run.recorded.writeCsv(csvAgain);
        run.recorded.writeJson(jsonAgain);
        EXPECT_EQ(csvAgain.bytes, run.csvStream.bytes) << mode.name;
        EXPECT_EQ(jsonAgain.bytes, run.jsonStream.bytes) << mode.name;
        EXPECT_GT(run.recorded.rowCount(), 1u) << mode.name;
        run.parsedJson();
    }
}

} // namespace
