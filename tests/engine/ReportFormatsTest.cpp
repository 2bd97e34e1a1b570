// The CSV and JSON reports: quoting, names that are not UTF-8, runs that end
// early, and the recorder that writes them again later.

#include "CsvReportFormat.h"
#include "DataTexts.h"
#include "EngineTestHelpers.h"
#include "HtmlReportFormat.h"
#include "JsonReportFormat.h"
#include "RecordedReport.h"
#include "StringByteStream.h"
#include "TempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

// Appends to an empty string, so the result is exactly what one field adds to a row, with its
// enclosing quotes if it got any. The view carries raw bytes, which need not be UTF-8.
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
    // A comma, a quote, CR or LF forces quoting; a tab or a trailing space does not, and an empty
    // field stays empty rather than becoming a pair of quotes. Inner quotes are doubled: ./say
    // "hi" is written as "./say ""hi""".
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
    // The last value is 2^53, up to which a double holds every whole number. It must come out
    // without exponent, separators or decimal point.
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {0, "0"}, {1234567, "1234567"}, {9007199254740992.0, "9007199254740992"}}) {
        std::string out;
        DataTexts::appendNumber(out, value);
        EXPECT_EQ(out, text);
    }
}

TEST(DataTexts, ExactSumsGiveEveryDigit)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Adds the parts one at a time through +=, which is the only way here to get past 64 bits,
    // since each ExactSum is built from a single 64-bit number.
    const auto sumOf = [](std::initializer_list<std::uint64_t> parts) {
        ExactSum sum;
        for (const std::uint64_t part : parts)
            sum += ExactSum(part);
        return sum;
    };
    // The values sit on either side of the places where digits could get lost. 1'000'000'000 must
    // keep its nine zeros, and kMax + kMax + 2 is 2^65, which leaves the lower 64 bits all zero.
    const struct {
        ExactSum sum;
        std::string digits;
    } cases[] = {
        {ExactSum(), "0"},
        {ExactSum(999'999'999), "999999999"},
        {ExactSum(1'000'000'000), "1000000000"},
        {ExactSum(9'007'199'254'740'993), "9007199254740993"}, // 2^53 + 1, no double holds it
        {sumOf({9'223'372'036'854'775, 9'223'372'036'854'775, 1}), "18446744073709551"},
        {sumOf({kMax, 1}), "18446744073709551616"}, // the carry into the upper half
        {sumOf({kMax, kMax, 2}), "36893488147419103232"},
    };
    for (const auto& c : cases) {
        std::string out;
        DataTexts::appendNumber(out, c.sum);
        EXPECT_EQ(out, c.digits);
    }
}

// A tree with names that CSV must quote and names that are not UTF-8.
struct AwkwardTree {
    // The tests below rely on these contents: five files of 5, 6, 7, 8 and 9 thousand bytes, 35 in
    // all, in two folders. A file added here changes the expected totals and folder rows.
    TempTree tree;
    AwkwardTree()
    {
        tree.folder("plain");
        tree.file("plain/a,b", 5000);
        tree.file("plain/say \"hi\"", 6000);
        tree.file("plain/cr\rx", 7000);
        tree.file("plain/lf\nx", 8000);
        // A lone 0xE9 opens a three-byte UTF-8 sequence that the following slash breaks off, so
        // the name is not valid UTF-8. In these literals a hex escape runs on for as long as hex
        // digits follow; here the slash and the dot end it.
        tree.folder("latin\xe9");
        tree.file("latin\xe9/\xff\xfe.bin", 9000);
    }
};

// One scan feeds all four formats at once, so their outputs can be compared for the same walk.
// Members are initialised in the order they are declared: the fixture, the streams and the stripe
// have to stay ahead of the formats constructed from them.
struct FormatRun {
    ScanFixture fx;
    StringByteStream csvStream, jsonStream;
    CsvReportFormat csv{csvStream};
    JsonReportFormat json{jsonStream};
    RecordedReport recorded;
    QString stripe;
    HtmlReportFormat html{fx.view.document, cFormat(), stripe};

    explicit FormatRun(const std::string& root)
    {
        fx.view.directory = QString::fromStdString(root);
        // The scan gets the addresses of this object's own members. A copied or moved FormatRun
        // would leave its scan pointing at the formats of the old one, so build it in place.
        fx.scan->setReportFormats({&html, &csv, &json, &recorded});
    }
    // The recording written again.
    std::string recordedCsv() const
    {
        StringByteStream again;
        recorded.writeCsv(again);
        return again.bytes;
    }
    std::string recordedJson() const
    {
        StringByteStream again;
        recorded.writeJson(again);
        return again.bytes;
    }
    QJsonObject parsedJson() const
    {
        QJsonParseError error{};
        // On malformed JSON the check fails but the test goes on with an empty object, in which
        // every lookup gives an undefined value. The first failure, which prints the whole
        // document, is then the one to read.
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
    // With a limit of 0 every file of the tree is over it, so each gets a row of its own.
    run.fx.view.filesOver = true;
    run.fx.view.sizeText = QStringLiteral("0");
    run.fx.run();

    // CSV: the bytes, quoted where they must be.
    const std::string& csv = run.csvStream.bytes;
    // Nine columns. A file row fills only kind, size and path, so the 5000 bytes of a,b give
    // "file,5", three empty fields, the quoted path and three more empty fields.
    EXPECT_TRUE(csv.starts_with("kind,size_kB,level,files,folders,path,step,max_level,status\r\n"));
    for (const std::string line : {"file,5,,,,\"./plain/a,b\",,,\r\n", "file,6,,,,\"./plain/say \"\"hi\"\"\",,,\r\n",
                                   "file,7,,,,\"./plain/cr\rx\",,,\r\n", "file,8,,,,\"./plain/lf\nx\",,,\r\n",
                                   "file,9,,,,./latin\xe9/\xff\xfe.bin,,,\r\n"})
        EXPECT_NE(csv.find(line), std::string::npos) << line;
    // Sizes 5 + 6 + 7 + 8 + 9 make 35. Level, path, step and max_level stay empty in the totals,
    // and nothing may follow this line.
    EXPECT_TRUE(csv.ends_with("totals,35,,5,2,,,,complete\r\n")) << csv;
    EXPECT_EQ(run.csvStream.closes, 1);

    // JSON: the shown text, and the exact bytes only where the text differs.
    const QJsonObject json = run.parsedJson();
    EXPECT_EQ(json[QLatin1String("list")].toString(), QLatin1String("files"));
    // Counts the rows that were really examined: the latin one, the one with a line feed and the
    // one with quotes. Without it an empty list of rows would pass the loop unnoticed.
    int checked = 0;
    for (const QJsonValue row : json[QLatin1String("rows")].toArray()) {
        const QString path = row[QLatin1String("path")].toString();
        if (path.startsWith(QLatin1String("./latin"))) {
            // Each undecodable byte is shown as one U+FFFD: one for 0xE9, then two for 0xFF 0xFE.
            // Different names can thus look alike, and only path_base64 gives the bytes back.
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
    // The columns after the size are level 2, one file and no folders. The subfolders of the start
    // folder are on level 2.
    EXPECT_NE(csv.find("folder,9,2,1,0,./latin\xe9/,,,\r\n"), std::string::npos) << csv;
    // The Main row counts only what lies directly in the start folder: no files and two folders,
    // though the tree holds five files. The search begins after the size, which is left open here.
    EXPECT_NE(csv.find(",Main,0,2," + awkward.tree.root() + ",,,\r\n"), std::string::npos) << csv;

    const QJsonArray rows = run.parsedJson()[QLatin1String("rows")].toArray();
    // An empty array would give an undefined last row, so the test stops here instead of comparing
    // it.
    ASSERT_FALSE(rows.isEmpty());
    const QJsonValue mainRow = rows.last();
    EXPECT_EQ(mainRow[QLatin1String("level")].toString(), QLatin1String("Main"));
    EXPECT_EQ(mainRow[QLatin1String("path")].toString(), QString::fromStdString(awkward.tree.root()));
}

TEST(CsvAndJsonReports, AnAbortedRunGivesACompleteDocumentThatSaysSo)
{
    const AwkwardTree awkward;
    FormatRun run(awkward.tree.root());
    // The abort is requested from inside run(), through the view's callback. How far the walk has
    // come by then is not fixed, so the checks below look at the ending and not at the figures.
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
    // The exception reaches the caller, yet the formats were finished before it did. JSON carries
    // the message as well as the status, CSV the status alone.
    EXPECT_EQ(totals[QLatin1String("status")].toString(), QLatin1String("error"));
    EXPECT_EQ(totals[QLatin1String("error")].toString(), QLatin1String("Range check error"));
    // The walk never got as far as the labels: no figures, as on the labels.
    for (const char* figure : {"size_kB", "files", "folders"})
        EXPECT_TRUE(totals[QLatin1String(figure)].isNull()) << figure;
    EXPECT_TRUE(run.fx.view.numFiles.isEmpty());
    EXPECT_TRUE(run.csvStream.bytes.ends_with("totals,,,,,,,,error\r\n")) << run.csvStream.bytes;
    EXPECT_TRUE(run.recorded.hasEnded());
}

// A label's figure as the data formats give it: the C locale's separators
// and the megabytes' point taken out (so thousands of bytes), no leading
// zeros. An empty label stays empty.
std::string digitsOf(const QString& label)
{
    // "1,234.567" becomes 1234567, "0.005" becomes 5 and "0.000" becomes a single 0. This works
    // because the size label has three decimals, so dropping the point multiplies by 1000.
    std::string digits = utf8(label);
    std::erase(digits, ',');
    std::erase(digits, '.');
    const auto nonZero = digits.find_first_not_of('0');
    return nonZero == std::string::npos ? digits.substr(0, 1) : digits.substr(nonZero);
}

TEST(CsvAndJsonReports, TheTotalsOfAFailedRunAreTheLabels)
{
    // 299 levels end the run at the deepest folder's roll-up, after the walk
    // has counted its file; a small folder beside the chain is rolled up
    // before or after the chain, as the listing gives them.
    TempTree tree;
    tree.folder("start");
    tree.folder("start/small");
    tree.file("start/small/f", 5000);
    // The chain comes back as an open descriptor of its deepest folder, which the test must close
    // itself. The file created through it is empty: it adds one to the file count and nothing to
    // the size.
    const int deepest = tree.chain("start", 298, "d");
    ::close(::openat(deepest, "f", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ::close(deepest);
    for (const bool mainOnly : {false, true}) {
        FormatRun run(tree.path("start"));
        run.fx.view.mainOnly = mainOnly;
        EXPECT_THROW(run.fx.run(), ERangeError);

        // The expected line is built from the labels rather than from constants, since the order
        // of the listing decides whether the small folder is already in the totals when the run
        // fails. The figures follow the CSV columns, with an empty level between size and files.
        const std::string labels = digitsOf(run.fx.view.totSize) + ",," + digitsOf(run.fx.view.numFiles) + ","
            + digitsOf(run.fx.view.numDirs) + ",,,,error\r\n";
        EXPECT_TRUE(run.csvStream.bytes.ends_with("totals," + labels)) << run.csvStream.bytes << labels;
        EXPECT_TRUE(run.recordedCsv().ends_with("totals," + labels));
        const QJsonObject totals = run.parsedJson()[QLatin1String("totals")].toObject();
        // A null figure becomes an empty string, just as CSV leaves the field empty, so both
        // formats can be held against the same text.
        const auto jsonFigure = [&](const char* name) {
            const QJsonValue value = totals[QLatin1String(name)];
            return value.isNull() ? std::string() : std::to_string(value.toInteger());
        };
        EXPECT_EQ(jsonFigure("size_kB") + ",," + jsonFigure("files") + "," + jsonFigure("folders") + ",,,,error\r\n",
                  labels);
        EXPECT_EQ(run.recordedJson(), run.jsonStream.bytes);
    }
}

TEST(CsvAndJsonReports, NamesKeepALeadingByteOrderMark)
{
    // "data" and "\uFEFFdata" are two folders, and every format tells them apart.
    const std::string bom = "\xEF\xBB\xBF";
    TempTree tree;
    tree.folder("data");
    tree.file("data/" + bom + "f", 7000);
    // The mark is kept in a string of its own and joined at run time. Written in one literal,
    // "\xBFdata" would take the d and the a as further hex digits.
    tree.folder(bom + "data");
    tree.file(bom + "data/f", 5000);
    for (const bool filesOver : {false, true}) {
        FormatRun run(tree.root());
        run.fx.view.mainOnly = false;
        run.fx.view.filesOver = filesOver;
        run.fx.view.sizeText = QStringLiteral("0");
        run.fx.run();

        // The mark stands once at the start of a file name and once at the start of a folder name.
        // In the paths it comes after a slash, so it is never the first character of the text.
        const std::vector<std::string> paths = filesOver
            ? std::vector<std::string>{"./data/" + bom + "f", "./" + bom + "data/f"}
            : std::vector<std::string>{"./data/", "./" + bom + "data/"};
        const std::string html = utf8(run.fx.view.document.text());
        for (const std::string& path : paths) {
            EXPECT_NE(html.find("<td> " + path + " "), std::string::npos) << html;
            EXPECT_NE(run.csvStream.bytes.find("," + path + ","), std::string::npos) << run.csvStream.bytes;
            EXPECT_NE(run.jsonStream.bytes.find("\"path\":\"" + path + "\""), std::string::npos) << run.jsonStream.bytes;
        }
        // The text is the name's bytes: no second copy of them.
        EXPECT_EQ(run.jsonStream.bytes.find("path_base64"), std::string::npos) << run.jsonStream.bytes;
        // The window's recorded rows keep the mark when they are written again.
        EXPECT_EQ(run.recordedCsv(), run.csvStream.bytes);
        EXPECT_EQ(run.recordedJson(), run.jsonStream.bytes);
    }
}

TEST(CsvAndJsonReports, SizesBeyondTheDigitsOfADoubleAreExact)
{
    // tmpfs takes sparse files up to 2^63 - 1 bytes (ext4 stops at 16 TiB).
    struct statfs shm {};
    if (::statfs("/dev/shm", &shm) != 0 || shm.f_type != 0x01021994 /* TMPFS_MAGIC */)
        GTEST_SKIP() << "no tmpfs at /dev/shm for a sparse file of 2^63 - 1 bytes";
    // mkdtemp replaces the six X's in place, which is why it gets the string's own buffer and root
    // holds the real path afterwards.
    std::string root = "/dev/shm/treeweigh-huge-XXXXXX";
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    // A failed ASSERT returns from the test at once, as does the normal end; the destructor
    // removes the folder and its files either way.
    struct Removed {
        std::string root;
        ~Removed() { std::filesystem::remove_all(root); }
    } removed{root};
    constexpr long long kHuge = std::numeric_limits<long long>::max();
    for (const char* name : {"/a", "/b", "/c"}) {
        const int file = ::open((root + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        // Extending an empty file only sets its length, so no data is written for the 2^63 - 1
        // bytes.
        ASSERT_EQ(::ftruncate(file, kHuge), 0);
        ::close(file);
    }
    // 9223372036854775 thousands each; a double holds ...776, and the
    // three add up to 27670116110564325, beyond what a double keeps.
    for (const bool filesOver : {false, true}) {
        FormatRun run(root);
        run.fx.view.filesOver = filesOver;
        run.fx.view.sizeText = QStringLiteral("0");
        run.fx.run();

        const std::string& csv = run.csvStream.bytes;
        if (filesOver) {
            EXPECT_NE(csv.find("file,9223372036854775,,,,./a,,,\r\n"), std::string::npos) << csv;
        } else {
            // Each file is cut to whole thousands before adding: 3 times 9223372036854775 is
            // 27670116110564325. Adding the bytes first and dividing afterwards would give ...327
            // instead.
            EXPECT_NE(csv.find("folder,27670116110564325,Main,3,0,"), std::string::npos) << csv;
        }
        EXPECT_TRUE(csv.ends_with("totals,27670116110564325,,3,0,,,,complete\r\n")) << csv;
        const std::string& json = run.jsonStream.bytes;
        if (filesOver) {
            EXPECT_NE(json.find("{\"kind\":\"file\",\"size_kB\":9223372036854775,"), std::string::npos) << json;
        }
        EXPECT_NE(json.find("\"totals\":{\"size_kB\":27670116110564325,\"files\":3,"), std::string::npos) << json;
        EXPECT_EQ(run.recordedCsv(), csv);
        EXPECT_EQ(run.recordedJson(), json);
    }
}

TEST(RecordedReport, WritesTheSameBytesAsTheDirectStreams)
{
    const AwkwardTree awkward;
    awkward.tree.folder("plain/deeper");
    awkward.tree.file("plain/deeper/big", 3'000'000);
    // Between them the modes cover folder rows, file rows and debug rows, so the recording is
    // compared for each kind.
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
        // Two empty reports would also be equal, so the run must have recorded several rows.
        EXPECT_GT(run.recorded.rowCount(), 1u) << mode.name;
        // Called for its check that the document parses; the object itself is not needed.
        run.parsedJson();
    }
}

} // namespace

namespace {

TEST(RecordedReport, KeepsSizesBeyond64BitsAndEveryFigureOfEachKindOfRow)
{
    ExactSum huge(UINT64_MAX);
    huge += ExactSum(UINT64_MAX); // 2^65 - 2: beyond 64 bits
    StringByteStream direct;
    CsvReportFormat csv(direct);
    RecordedReport recorded;
    // Both formats are driven by hand with the same calls, without a scan. The recording's row
    // numbers below are the order of these calls: 0 for ./big/, 1 for the debug row, 2 for the
    // start folder.
    for (ReportFormat* format : std::initializer_list<ReportFormat*>{&csv, &recorded}) {
        format->begin(false);
        // The double says 2.0 while the exact sum is 2^65 - 2, so the digits searched for below
        // can only come from the exact sum. Level, files and folders are 3, 4 and 5, all
        // different, so that a mix-up between them would show.
        format->folderRow({2.0, huge, false, 3, 4, 5, QStringLiteral("./big/"), "./big/", {}});
        format->debugRow({DebugStep::RolledUp, 2, 7, 1.0, ExactSum(1), QStringLiteral("./d/"), "./d/", {}});
        format->folderRow({1.0, ExactSum(1000), true, 0, 9, 8, QStringLiteral("/start"), "/start", {}});
        format->finish({});
    }
    StringByteStream again;
    recorded.writeCsv(again);
    EXPECT_EQ(again.bytes, direct.bytes);
    EXPECT_NE(direct.bytes.find("36893488147419103230"), std::string::npos) << direct.bytes;

    const RecordedRow big = recorded.row(0);
    EXPECT_EQ(big.exactThousands, huge);
    EXPECT_EQ(big.level, 3);
    EXPECT_EQ(big.files, 4);
    EXPECT_EQ(big.folders, 5);
    EXPECT_EQ(big.pathBytes, "./big/");
    const RecordedRow debug = recorded.row(1);
    EXPECT_EQ(debug.kind, RecordedRowKind::Debug);
    EXPECT_EQ(debug.step, DebugStep::RolledUp);
    EXPECT_EQ(debug.maxLevel, 7);
    const RecordedRow main = recorded.row(2);
    EXPECT_TRUE(main.mainLabel);
    EXPECT_EQ(main.exactThousands, ExactSum(1000));
    EXPECT_EQ(recorded.shownPath(2), QStringLiteral("/start"));
}

} // namespace
