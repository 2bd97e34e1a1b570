// The records that stand alone (NDJSON, and CSV and JSON of data version 2):
// the same keys in every run, names that are not UTF-8, exact bytes beside
// the thousands, and the run's facts and times.

#include "CsvRecordsFormat.h"
#include "EngineTestHelpers.h"
#include "JsonRecordsFormat.h"
#include "JsonReportFormat.h"
#include "RunRecords.h"
#include "StringByteStream.h"
#include "TempTree.h"
#include "Utf8Text.h"
#include "WalkOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// The order matters as well as the names: keysInOrder() yields a vector that is compared with this
// one element by element. The totals record must begin with the same fourteen keys, so rows and
// totals can share one CSV header.
const std::vector<std::string> kRowKeys{"kind", "host", "start", "start_base64", "started", "path", "path_base64",
                                        "level", "size_kB", "size_B", "files", "folders", "step", "max_level"};

// A clock that moves on by 1.5 s each time it is read.
system_clock::time_point steppedClock(int& reads)
{
    // The counter goes up after it is used, so the first reading gives 01:37:41.123 and the second
    // 01:37:42.623. The caller owns the counter, and all readers of one run draw from the same
    // one.
    return system_clock::time_point(milliseconds(1'766'021'861'123LL + 1500LL * reads++));
}

// One run into the three record formats and the version 1 JSON beside them.
struct RecordsRun {
    // Members are initialized in the order they are declared, so the facts and the streams must
    // stand before the formats built on them. The facts get their values after the formats exist;
    // the formats have to see those later values, or the tool, version and start would be missing
    // from the records.
    ScanFixture fx;
    int clockReads = 0;
    RunFacts facts;
    StringByteStream lines, object, csv, plainJson;
    JsonRecordsFormat ndjson{lines, facts, JsonRecordsFormat::Framing::Lines};
    JsonRecordsFormat framed{object, facts, JsonRecordsFormat::Framing::Object};
    CsvRecordsFormat csvRecords{csv, facts};
    JsonReportFormat json{plainJson};

    explicit RecordsRun(const std::string& root)
    {
        facts.tool = "treeweigh-report";
        facts.version = "9.8.7";
        facts.host = "web1";
        facts.startText = QString::fromStdString(root);
        facts.startBytes = root;
        // The clock captures this object, and the scan below is given pointers to its members. A
        // RecordsRun must therefore stay where it was built: a copy would still count its readings
        // in the first object.
        facts.now = [this] { return steppedClock(clockReads); };
        fx.view.directory = QString::fromStdString(root);
        // One walk feeds all four formats, so their outputs can be compared with each other. The
        // order counts too: with the stepped clock, the first format in the list takes the first
        // reading.
        fx.scan->setReportFormats({&ndjson, &framed, &csvRecords, &json});
    }

    std::vector<QJsonObject> records() const
    {
        // Each line is parsed by itself, which shows that a record needs nothing from its
        // neighbours. A line that does not parse fails the test but still adds an empty object, so
        // positions here keep matching those of the lines.
        std::vector<QJsonObject> out;
        std::size_t start = 0;
        while (start < lines.bytes.size()) {
            const std::size_t end = lines.bytes.find('\n', start);
            EXPECT_NE(end, std::string::npos) << "the last record ends its line";
            QJsonParseError error{};
            const QJsonDocument record =
                QJsonDocument::fromJson(QByteArray::fromStdString(lines.bytes.substr(start, end - start)), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << lines.bytes.substr(start, end - start);
            out.push_back(record.object());
            start = end + 1;
        }
        return out;
    }
};

// The keys of a record in the order the text gives them.
std::vector<std::string> keysInOrder(const std::string& line)
{
    // The text is scanned by hand because QJsonObject sorts its keys and so loses the written
    // order. Only keys of the outermost object are collected: {"a":1,"b":{"c":2}} gives a and b.
    std::vector<std::string> keys;
    int depth = 0;
    bool inString = false;
    std::string current;
    bool expectKey = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the string. Escapes are not translated, which is enough for keys that contain
            // none.
            if (c == '\\')
                current += line[++i];
            else if (c == '"')
                inString = false;
            else
                current += c;
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            // For '[' the left side is false, so the depth stays as it is and no key is expected.
            // For '{' the depth goes up first, and a key is expected only if this is the outermost
            // object.
            expectKey = c == '{' && ++depth == 1;
        } else if (c == '}' || c == ']') {
            depth -= c == '}' ? 1 : 0;
        } else if (c == ',' && depth == 1) {
            // A comma inside an array of the outer object also gets here, since arrays do not
            // change the depth. It does no harm: no colon follows the array's strings, and the
            // comma after the array sets the flag again.
            expectKey = true;
        } else if (c == ':' && depth == 1 && expectKey) {
            // The string that ended last is the key. A colon within a string, as in a time, is
            // consumed by the string branch above and does not reach this point.
            keys.push_back(current);
            expectKey = false;
        }
    }
    return keys;
}

std::vector<std::string> splitLines(const std::string& text, const std::string& end)
{
    // A terminator at the very end adds no empty part: "a\nb\n" gives two lines, and so does
    // "a\nb". The line counts compared with the number of records rely on this.
    std::vector<std::string> out;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = text.find(end, start);
        out.push_back(text.substr(start, stop - start));
        start = stop == std::string::npos ? text.size() : stop + end.size();
    }
    return out;
}

// One set of view switches for a run; the name goes into the trace, so a failure tells which of
// the runs it came from.
struct RunShape {
    const char* name;
    bool filesOver, foldersOver, mainOnly, debug;
};

TEST(RunRecords, EveryRecordOfAKindHasTheSameKeysInEveryRun)
{
    TempTree tree;
    tree.folder("a");
    tree.folder("a/b");
    tree.file("a/b/big", 2'500'000);
    tree.file("top", 1'200'000);
    // The byte E9 followed by the end of the name is not valid UTF-8, so some rows carry
    // path_base64 and others have no use for it. The key must be present in both.
    tree.folder("latin\xe9");
    tree.file("latin\xe9/f", 3000);

    std::vector<std::string> totalsKeys(RunRecords::totalsKeys(false).begin(), RunRecords::totalsKeys(false).end());
    // Checked before any run, since the tests of single records below compare with either list and
    // the CSV header is built from the longer one alone.
    ASSERT_EQ(std::vector<std::string>(totalsKeys.begin(), totalsKeys.begin() + long(kRowKeys.size())), kRowKeys);
    const RunShape shapes[] = {
        {"top level", false, false, true, false},    {"all levels", false, false, false, false},
        {"files over", true, false, false, false},   {"folders over", false, true, false, false},
        {"debug rows", false, false, false, true},
    };
    std::set<std::string> kindsSeen;
    for (const RunShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        RecordsRun run(tree.root());
        run.fx.view.filesOver = shape.filesOver;
        run.fx.view.foldersOver = shape.foldersOver;
        run.fx.view.mainOnly = shape.mainOnly;
        run.fx.view.debug = shape.debug;
        run.fx.view.sizeText = QStringLiteral("1");
        // With the stepped clock each format would take its own reading, and "started" would
        // differ between the framed object and the lines that are compared with it below.
        run.facts.now = [] { return system_clock::time_point(seconds(1'766'021'861)); }; // the same for each format
        run.fx.run();

        const std::vector<std::string> lines = splitLines(run.lines.bytes, "\n");
        const std::vector<QJsonObject> records = run.records();
        ASSERT_EQ(lines.size(), records.size());
        // At least one row besides the totals; a run that listed nothing would pass the checks on
        // row keys without testing them.
        ASSERT_GE(records.size(), 2u);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const QString kind = records[i][QLatin1String("kind")].toString();
            kindsSeen.insert(kind.toStdString());
            // The totals record comes last and nowhere else, so a reader can take its presence as
            // the sign that the run reached its end.
            const bool last = i + 1 == records.size();
            EXPECT_EQ(kind == QLatin1String("totals"), last) << lines[i];
            EXPECT_EQ(keysInOrder(lines[i]), last ? totalsKeys : kRowKeys) << lines[i];
            // The level is a number wherever a row has one.
            const QJsonValue level = records[i][QLatin1String("level")];
            if (kind == QLatin1String("file") || last)
                EXPECT_TRUE(level.isNull()) << lines[i];
            else
                EXPECT_TRUE(level.isDouble()) << lines[i];
        }
        // The framed object holds the same records; CSV has a column for
        // every key and a line for every record, each of them as wide.
        QJsonParseError error{};
        const QJsonObject framed = QJsonDocument::fromJson(QByteArray::fromStdString(run.object.bytes), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.object.bytes;
        EXPECT_EQ(framed[QLatin1String("list")].toString(),
                  shape.filesOver ? QLatin1String("files") : QLatin1String("folders"));
        const QJsonArray rows = framed[QLatin1String("rows")].toArray();
        // The framed object keeps the totals outside "rows", while the lines hold them as one more
        // record; hence the difference of one.
        ASSERT_EQ(std::size_t(rows.size()) + 1, records.size());
        // Both sides are written out again by Qt with sorted keys, so this compares names and
        // values and shows readable text on failure. The written order was checked on the lines
        // above.
        const auto text = [](const QJsonObject& record) { return QJsonDocument(record).toJson().toStdString(); };
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(text(rows[i].toObject()), text(records[std::size_t(i)]));
        EXPECT_EQ(text(framed[QLatin1String("totals")].toObject()), text(records.back()));

        // CSV lines end in CR LF, unlike the NDJSON lines, and one header line comes before the
        // records.
        std::vector<std::string> csvLines = splitLines(run.csv.bytes, "\r\n");
        ASSERT_EQ(csvLines.size(), records.size() + 1);
        std::string header;
        for (const std::string& key : totalsKeys)
            header += (header.empty() ? "" : ",") + key;
        EXPECT_EQ(csvLines.front(), header);
        for (const std::string& line : csvLines) {
            if (line.find('"') == std::string::npos) { // no quoted commas in this tree
                // A line with n columns has n - 1 commas. Rows have fewer keys than the totals, so
                // they must be filled up with empty fields to reach the same width.
                EXPECT_EQ(std::count(line.begin(), line.end(), ','), long(totalsKeys.size()) - 1) << line;
            }
        }
    }
    // Taken over all five shapes together, since no single shape has to give every kind. Without
    // this check a kind that no run produced would go untested unnoticed.
    EXPECT_EQ(kindsSeen, (std::set<std::string>{"folder", "main", "file", "debug", "totals"}));
}

TEST(RunRecords, NamesThatAreNotUtf8GiveValidTextAndTheirBytes)
{
    TempTree tree;
    tree.folder("start\xff");
    tree.folder("start\xff/plain");
    // This name is valid UTF-8, so it needs no base64, but its comma and quotes have to be escaped
    // in JSON and quoted in CSV.
    tree.file("start\xff/plain/a,\"b\"", 4000);
    tree.folder("start\xff/latin\xe9");
    tree.file("start\xff/latin\xe9/\xfe.bin", 9000);
    const std::string root = tree.path("start\xff");
    RecordsRun run(root);
    run.facts.startText = Utf8Text::decode(root);
    // Decoding turns the byte FF into U+FFFD, and the text can no longer name the folder on disk.
    // The raw bytes have to go along with it so that the walk can open its start.
    run.fx.view.directoryBytes = QByteArray::fromStdString(root);
    run.fx.view.directory = Utf8Text::decode(root);
    run.fx.view.filesOver = true;
    run.fx.view.sizeText = QStringLiteral("0");
    run.fx.run();

    const auto base64 = [](const std::string& bytes) { return QByteArray::fromStdString(bytes).toBase64().toStdString(); };
    std::map<std::string, std::string> pathBytes; // path text -> base64 or ""
    for (const QJsonObject& record : run.records()) {
        EXPECT_EQ(record[QLatin1String("start")].toString(), Utf8Text::decode(root));
        EXPECT_EQ(record[QLatin1String("start_base64")].toString().toStdString(), base64(root));
        const QJsonValue path = record[QLatin1String("path")];
        // The totals record has no path and is left out. toString() gives an empty string for
        // null, so "" in the map stands for a path whose text already says everything.
        if (!path.isNull())
            pathBytes[path.toString().toStdString()] = record[QLatin1String("path_base64")].toString().toStdString();
    }
    EXPECT_EQ(pathBytes, (std::map<std::string, std::string>{
                             {"./plain/a,\"b\"", ""},
                             {"./latin\uFFFD/\uFFFD.bin", base64("./latin\xe9/\xfe.bin")},
                         }));

    // CSV decodes as UTF-8 without one error, and carries the same bytes.
    QStringDecoder decoder(QStringConverter::Utf8);
    // The decoder converts when its result is turned into a QString, so naming that type here
    // makes the decoding happen before hasError() is asked.
    const QString csvText = decoder.decode(QByteArray::fromStdString(run.csv.bytes));
    EXPECT_FALSE(decoder.hasError());
    // The field is quoted for its comma and each inner quote is doubled: a,"b" becomes
    // "./plain/a,""b""". The two commas after it enclose the empty path_base64.
    EXPECT_NE(run.csv.bytes.find(",\"./plain/a,\"\"b\"\"\",,"), std::string::npos) << run.csv.bytes;
    EXPECT_NE(run.csv.bytes.find(",./latin\uFFFD/\uFFFD.bin," + base64("./latin\xe9/\xfe.bin") + ","), std::string::npos)
        << run.csv.bytes;
    EXPECT_EQ(csvText.count(QString::fromStdString(base64(root))), 3); // both files' lines and the totals'
}

TEST(RunRecords, ExactBytesAreTheEntriesSumsNothingDropped)
{
    // Sizes that lose their last three digits to the thousands.
    TempTree tree;
    // Thousands are cut off per file before they are summed. Folder a has 1 + 0 + 1000 = 1001 kB,
    // though its 1,002,999 bytes would give 1002, so size_kB cannot be derived from size_B.
    tree.folder("a");
    tree.file("a/x", 1999);
    tree.file("a/y", 999);
    tree.folder("a/deep");
    tree.file("a/deep/z", 1'000'001);
    tree.folder("b");
    tree.file("b/w", 2'000'500);
    tree.file("own", 77);
    // Disk usage is not asked for here, so the second name counts in full: the 1,999 bytes appear
    // under both a and b, and twice in the totals.
    ASSERT_EQ(::link(tree.path("a/x").c_str(), tree.path("b/x-again").c_str()), 0);

    struct Case {
        const char* name;
        bool filesOver, mainOnly;
        std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> rows; // path -> size_kB, size_B
        std::pair<std::uint64_t, std::uint64_t> totals;
    };
    // At the top level a row covers the whole subtree, and the start's own files stand under its
    // full path. With all levels each folder counts just its own files, so ./a/ falls to 2,998
    // bytes and the start appears as "./".
    const Case cases[] = {
        {"top level",
         false,
         true,
         {{"./a/", {1 + 0 + 1000, 1999 + 999 + 1'000'001}},
          {"./b/", {2000 + 1, 2'000'500 + 1999}},
          {tree.root(), {0, 77}}},
         {1001 + 2001, 2'000'500 + 1999 + 1999 + 999 + 1'000'001 + 77}},
        {"all levels",
         false,
         false,
         {{"./a/deep/", {1000, 1'000'001}}, {"./a/", {1, 1999 + 999}}, {"./b/", {2001, 2'002'499}}, {"./", {0, 77}}},
         {3002, 3'005'575}},
        // Files over 0 kB: only they are summed, in the rows and the totals
        // (not ./a/y or ./own, whose bytes are under a thousand).
        {"files over",
         true,
         false,
         {{"./a/deep/z", {1000, 1'000'001}}, {"./a/x", {1, 1999}}, {"./b/w", {2000, 2'000'500}}, {"./b/x-again", {1, 1999}}},
         {3002, 3'004'499}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsRun run(tree.root());
        run.fx.view.filesOver = c.filesOver;
        run.fx.view.mainOnly = c.mainOnly;
        run.fx.view.sizeText = QStringLiteral("0");
        run.fx.run();
        std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> rows;
        const std::vector<QJsonObject> records = run.records();
        for (const QJsonObject& record : records) {
            // The totals record has no path; left in, it would add an entry under the empty string
            // to the map. The map also makes the comparison independent of the order of the rows.
            if (record[QLatin1String("kind")].toString() != QLatin1String("totals"))
                rows[record[QLatin1String("path")].toString().toStdString()] = {
                    std::uint64_t(record[QLatin1String("size_kB")].toInteger()),
                    std::uint64_t(record[QLatin1String("size_B")].toInteger())};
        }
        EXPECT_EQ(rows, c.rows);
        const QJsonObject& totals = records.back();
        EXPECT_EQ(std::uint64_t(totals[QLatin1String("size_kB")].toInteger()), c.totals.first);
        EXPECT_EQ(std::uint64_t(totals[QLatin1String("size_B")].toInteger()), c.totals.second);
    }
}

TEST(RunRecords, DiskUsageCountsAHardLinkOnceInTheBytesToo)
{
    TempTree tree;
    tree.folder("a");
    std::ofstream(tree.path("a/x")) << std::string(100'000, 'x'); // written, not sparse: it takes blocks
    tree.folder("b");
    ASSERT_EQ(::link(tree.path("a/x").c_str(), tree.path("b/x").c_str()), 0);
    RecordsRun run(tree.root());
    WalkOptions options;
    options.diskUsage = true;
    run.fx.scan->setWalkOptions(options);
    run.fx.run();
    const std::vector<QJsonObject> records = run.records();
    // The link is counted in whichever folder comes first, so the test adds up the folder rows and
    // does not depend on the order of the walk.
    std::uint64_t linkedRows = 0;
    for (const QJsonObject& record : records) {
        if (record[QLatin1String("kind")].toString() == QLatin1String("folder"))
            linkedRows += std::uint64_t(record[QLatin1String("size_B")].toInteger());
    }
    // Blocks of 512 bytes, as many as the file system gave the one file.
    EXPECT_GT(linkedRows, 0u);
    // Disk usage is made of whole 512-byte units; the length of 100,000 is not a multiple of 512,
    // so a size taken from the length would fail here.
    EXPECT_EQ(linkedRows % 512, 0u);
    EXPECT_EQ(std::uint64_t(records.back()[QLatin1String("size_B")].toInteger()), linkedRows);
    // With 4,096-byte blocks the file takes 25 of them, 102,400 bytes, which is under the bound;
    // counted twice it would be 204,800 and over it.
    EXPECT_LT(linkedRows, 2 * 100'000u) << "the second link counts nothing";
}

TEST(RunRecords, TheTotalsRecordTellsTheRunItsTimesAndOptions)
{
    TempTree tree;
    tree.folder("a");
    tree.file("a/f", 5000);
    RecordsRun run(tree.root());
    run.facts.host.reset();
    run.facts.listedByThisRun = false;
    run.facts.listedAt = 1'700'000'000;
    // Mode and threshold are set in the facts alone, while the view keeps its own settings. The
    // totals record repeats what the facts say and does not work it out from the walk.
    run.facts.mode = RunFacts::Mode::FoldersOver;
    run.facts.thresholdMegabytes = 250;
    run.facts.oneFileSystem = true;
    // The second pattern passes through two layers in CSV: JSON writes its quotes as \", then CSV
    // doubles each quote, so "x" ends up as \""x\"".
    run.facts.excludes = {"*.tmp", "say \"x\""};
    run.facts.fromScans = {"web1.json.zst"};
    run.fx.run();

    const std::vector<QJsonObject> records = run.records();
    // The start is read once, when the run begins; the end when it ends.
    for (const QJsonObject& record : records) {
        // The NDJSON format is first in the list of formats, so it gets reading 0 of the stepped
        // clock, and all its records repeat that one value.
        EXPECT_EQ(record[QLatin1String("started")].toString(), QLatin1String("2025-12-18T01:37:41.123Z"));
        EXPECT_TRUE(record[QLatin1String("host")].isNull());
    }
    const QJsonObject& totals = records.back();
    const auto text = [&totals](const char* key) { return totals[QLatin1String(key)].toString().toStdString(); };
    // Only the minute is compared, as the exact end depends on how often the other formats read
    // the clock in between. From 41.123 s, twelve further steps of 1.5 s still fall within it.
    EXPECT_EQ(text("finished").substr(0, 17), "2025-12-18T01:37:");
    EXPECT_NE(text("finished"), text("started"));
    EXPECT_EQ(text("scanned"), "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(text("tool"), "treeweigh-report");
    EXPECT_EQ(text("version"), "9.8.7");
    EXPECT_EQ(text("mode"), "folders-over");
    EXPECT_EQ(text("status"), "complete");
    EXPECT_TRUE(totals[QLatin1String("error")].isNull());
    EXPECT_EQ(totals[QLatin1String("size_MB")].toInt(), 250);
    EXPECT_EQ(totals[QLatin1String("one_file_system")].toBool(), true);
    EXPECT_EQ(totals[QLatin1String("disk_usage")].toBool(), false);
    EXPECT_EQ(totals[QLatin1String("exclude")].toArray(),
              (QJsonArray{QStringLiteral("*.tmp"), QStringLiteral("say \"x\"")}));
    EXPECT_EQ(totals[QLatin1String("from_scan")].toArray(), QJsonArray{QStringLiteral("web1.json.zst")});
    // In CSV the lists are JSON arrays in a field.
    EXPECT_NE(run.csv.bytes.find(",\"[\"\"*.tmp\"\",\"\"say \\\"\"x\\\"\"\"\"]\",\"[\"\"web1.json.zst\"\"]\"\r\n"),
              std::string::npos)
        << run.csv.bytes;
}

TEST(RunRecords, AFailedRunStillEndsWithItsTotalsRecord)
{
    RecordsRun run("");
    run.fx.view.directory.clear(); // no start folder: a range error ends the walk
    // The error must reach the caller, yet by then each format has to have written its totals and
    // closed its stream, as the checks below show.
    EXPECT_THROW(run.fx.run(), ERangeError);
    const std::vector<QJsonObject> records = run.records();
    ASSERT_EQ(records.size(), 1u);
    const QJsonObject& totals = records.back();
    EXPECT_EQ(totals[QLatin1String("status")].toString(), QLatin1String("error"));
    EXPECT_EQ(totals[QLatin1String("error")].toString(), QLatin1String("Range check error"));
    // Null and not 0, so that a failed run cannot be mistaken for one that found an empty folder.
    for (const char* figure : {"size_kB", "size_B", "files", "folders"})
        EXPECT_TRUE(totals[QLatin1String(figure)].isNull()) << figure;
    // The totals follow the header directly, with no row between. After the host come the empty
    // start and start_base64, and the next field is the start time.
    EXPECT_NE(run.csv.bytes.find("\r\ntotals,web1,,,"), std::string::npos) << run.csv.bytes;
    EXPECT_NE(run.csv.bytes.find(",,,,,,,,error,Range check error,"), std::string::npos) << run.csv.bytes;
    // Exactly one close: an error must neither skip it nor lead to a second one.
    EXPECT_EQ(run.lines.closes, 1);
    EXPECT_EQ(run.csv.closes, 1);
}

TEST(RunRecords, TimesAreUtcWithMilliseconds)
{
    const struct {
        // Signed, because times before 1970 are negative. For -1 the seconds must be rounded down,
        // giving 23:59:59 and .999; rounding toward zero would leave second 0 and a negative
        // fraction. The third case is a leap day in a century year.
        long long milliseconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1'766'021'861'123LL, "2025-12-18T01:37:41.123Z"},
        {951'782'400'999LL, "2000-02-29T00:00:00.999Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunRecords::isoTime(system_clock::time_point(milliseconds(c.milliseconds))), c.text);
}

} // namespace
