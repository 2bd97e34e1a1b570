/*
 * Turns each report row into a flat record by sending keys and values to a RecordFields in a fixed
 * order: the run's keys, the path, the figures, then the comparison's keys if a scan was given. A
 * key that does not apply is sent as none rather than left out, which keeps records of different
 * kinds in one table. The start time is taken once at construction and repeated in each record,
 * while totals() reads the clock again for the end. compareWith() belongs before the first record,
 * since it changes which keys are written.
 */
#include "RunRecords.h"

#include "DataTexts.h"
#include "ExactChange.h"
#include "RecordFields.h"

#include <QByteArray>

#include <cstdio>
#include <ctime>

namespace {

// Without a default label the compiler can warn when a mode is added and not handled here. All
// leaves the switch and gets its word from the last line.
std::string_view modeWord(RunFacts::Mode mode)
{
    switch (mode) {
    case RunFacts::Mode::FilesOver: return "files-over";
    case RunFacts::Mode::FoldersOver: return "folders-over";
    case RunFacts::Mode::GrownOver: return "grown-over";
    case RunFacts::Mode::All: break;
    }
    return "all";
}

std::string utf8Of(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The size is passed along so that a zero character inside the text does not cut it short.
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

// A text and, where it is not the exact bytes, the bytes in base64.
void textAndBytes(RecordFields& out, std::string_view key, std::string_view base64Key, const QString& text,
                  std::string_view bytes)
{
    const std::string utf8 = utf8Of(text);
    out.text(key, utf8);
    // Compares the shown text with the real bytes. If a name's byte FF is shown as U+FFFD, the
    // text's UTF-8 is EF BF BD, so the two differ and the bytes go out in base64; for a valid
    // UTF-8 name they match and the second key is none.
    if (utf8 == bytes) {
        out.none(base64Key);
        return;
    }
    std::string base64;
    DataTexts::appendBase64(base64, bytes);
    out.text(base64Key, base64);
}

// A change as its digits, with its sign.
void appendChange(RecordFields& out, std::string_view key, const ExactChange& value)
{
    // The digits travel as text, so the change is not rounded by passing through a double.
    std::string digits;
    value.appendDigits(digits);
    out.digits(key, digits);
}

// The comparison's keys, none of which a record of this kind fills.
void noChangeKeys(RecordFields& out)
{
    // The keys and their order repeat changeKeys in totalsKeys() and the calls in change() and
    // grownRow(); all of them have to change together.
    for (const std::string_view key : {"new", "then_kB", "then_B", "change_kB", "change_B", "then_files",
                                       "then_folders", "files_added", "files_removed"})
        out.none(key);
}

} // namespace

// Only a reference to the facts is kept, so they must outlive this object. Their clock must be
// callable, as it is used right here and again in totals().
RunRecords::RunRecords(const RunFacts& facts) : m_facts(facts), m_started(isoTime(facts.now())) {}

// The list is kept by hand beside the calls in totals() and must name the same keys in the same
// order. Plain runs have 14 row keys and 15 of the totals' own, 29 in all; a compared run adds 9
// after the row keys and 3 at the end, 41 in all. The views point at literals, so they stay valid.
const std::vector<std::string_view>& RunRecords::totalsKeys(bool compared)
{
    static const std::vector<std::string_view> rowKeys{"kind", "host", "start", "start_base64", "started", "path",
                                                       "path_base64", "level", "size_kB", "size_B", "files",
                                                       "folders", "step", "max_level"};
    static const std::vector<std::string_view> changeKeys{"new", "then_kB", "then_B", "change_kB", "change_B",
                                                          "then_files", "then_folders", "files_added",
                                                          "files_removed"};
    static const std::vector<std::string_view> totalsOwn{
        "status", "error", "finished", "scanned", "tool", "version", "mode", "size_MB", "cascade", "top_level_only",
        "debug", "one_file_system", "disk_usage", "exclude", "from_scan"};
    static const std::vector<std::string_view> comparedOwn{"compared_with", "compared_host", "compared_scanned"};
    // Built once from the lists above, which therefore have to be declared before it.
    static const std::vector<std::string_view> plain = [] {
        std::vector<std::string_view> keys = rowKeys;
        keys.insert(keys.end(), totalsOwn.begin(), totalsOwn.end());
        return keys;
    }();
    static const std::vector<std::string_view> withChanges = [] {
        std::vector<std::string_view> keys = rowKeys;
        keys.insert(keys.end(), changeKeys.begin(), changeKeys.end());
        keys.insert(keys.end(), totalsOwn.begin(), totalsOwn.end());
        keys.insert(keys.end(), comparedOwn.begin(), comparedOwn.end());
        return keys;
    }();
    return compared ? withChanges : plain;
}

std::string RunRecords::isoTime(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // Rounds towards the past, also for times before 1970, where a plain cast would round towards
    // zero.
    const auto milliseconds = floor<std::chrono::milliseconds>(time).time_since_epoch().count();
    auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    auto fraction = static_cast<int>(milliseconds % 1000);
    // Division and remainder round towards zero, so a time before 1970 can leave a negative
    // fraction. At -1 ms the seconds are 0 and the fraction -1; this makes them -1 and 999, giving
    // 1969-12-31T23:59:59.999Z.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
    }
    std::tm utc{};
    // Fails when the year does not fit; the caller then gets an empty text instead of a time.
    if (::gmtime_r(&seconds, &utc) == nullptr)
        return {};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    return text;
}

// Has to be the first call of a record, since its keys lead the key order. A missing host is none,
// which differs from a host given as an empty text.
void RunRecords::runKeys(RecordFields& out, std::string_view kind) const
{
    out.text("kind", kind);
    if (m_facts.host)
        out.text("host", *m_facts.host);
    else
        out.none("host");
    textAndBytes(out, "start", "start_base64", m_facts.startText, m_facts.startBytes);
    out.text("started", m_started);
}

void RunRecords::path(RecordFields& out, const QString& text, std::string_view bytes)
{
    textAndBytes(out, "path", "path_base64", text, bytes);
}

void RunRecords::change(RecordFields& out, const RowChange* change, const ExactSum& nowThousands,
                        const ExactSum& nowBytes, bool folderRow) const
{
    // Without a comparison the keys are left out altogether, not sent as none, so a plain run's
    // records are shorter.
    if (!m_compared)
        return;
    // A row without a RowChange counts as new, just like one marked so. The null test has to come
    // first.
    const bool isNew = !change || change->isNew;
    out.boolean("new", isNew);
    if (isNew) {
        out.none("then_kB");
        out.none("then_B");
        // A new path is measured against an empty sum, so its change is its whole present size:
        // 500 kB now gives a change of 500, while 300 then and 500 now give 200.
        appendChange(out, "change_kB", ExactChange::between({}, nowThousands));
        appendChange(out, "change_B", ExactChange::between({}, nowBytes));
        out.none("then_files");
        out.none("then_folders");
    } else {
        out.number("then_kB", change->thenThousands);
        out.number("then_B", change->thenBytes);
        appendChange(out, "change_kB", ExactChange::between(change->thenThousands, nowThousands));
        appendChange(out, "change_B", ExactChange::between(change->thenBytes, nowBytes));
        // Only folders have counts to compare; for a file both keys stay none.
        if (folderRow) {
            out.number("then_files", change->thenFiles);
            out.number("then_folders", change->thenFolders);
        } else {
            out.none("then_files");
            out.none("then_folders");
        }
    }
    // Only the grown list knows these two figures, and grownRow() writes them itself.
    out.none("files_added");
    out.none("files_removed");
}

// Files have no level or counts, but those keys are still sent as none to hold their places.
void RunRecords::fileRow(RecordFields& out, const FileReportRow& row) const
{
    runKeys(out, "file");
    path(out, row.path, row.pathBytes);
    out.none("level");
    out.number("size_kB", row.exactThousands);
    out.number("size_B", row.exactBytes);
    out.none("files");
    out.none("folders");
    out.none("step");
    out.none("max_level");
    change(out, row.change, row.exactThousands, row.exactBytes, false);
}

void RunRecords::folderRow(RecordFields& out, const FolderReportRow& row) const
{
    // The row of the start folder is told from other folders by its kind alone; the remaining keys
    // are filled alike.
    runKeys(out, row.mainLabel ? "main" : "folder");
    path(out, row.path, row.pathBytes);
    out.number("level", double(row.level));
    out.number("size_kB", row.exactThousands);
    out.number("size_B", row.exactBytes);
    out.number("files", row.files);
    out.number("folders", row.folders);
    out.none("step");
    out.none("max_level");
    change(out, row.change, row.exactThousands, row.exactBytes, true);
}

void RunRecords::debugRow(RecordFields& out, const DebugReportRow& row) const
{
    runKeys(out, "debug");
    path(out, row.path, row.pathBytes);
    out.number("level", double(row.level));
    out.number("size_kB", row.exactThousands);
    out.number("size_B", row.exactBytes);
    out.none("files");
    out.none("folders");
    out.text("step", DataTexts::stepWord(row.step));
    out.number("max_level", double(row.maxLevel));
    // A debug row is not compared with anything, yet in a compared run it needs the comparison's
    // keys to match the other records.
    if (m_compared)
        noChangeKeys(out);
}

void RunRecords::goneRow(RecordFields& out, const GoneReportRow& row) const
{
    runKeys(out, row.isFile ? "gone-file" : "gone-folder");
    path(out, row.path, row.pathBytes);
    out.none("level");
    // The present size is written as an empty sum, not as none: the path is known to hold nothing
    // now.
    out.number("size_kB", ExactSum());
    out.number("size_B", ExactSum());
    out.none("files");
    out.none("folders");
    out.none("step");
    out.none("max_level");
    // Wraps the old figures as a RowChange so that change() can treat the row like any other,
    // measured against empty sums. The change is then the loss of all the path had. For a file the
    // old counts are dropped there.
    RowChange then;
    then.thenThousands = row.thenThousands;
    then.thenBytes = row.thenBytes;
    then.thenFiles = row.thenFiles;
    then.thenFolders = row.thenFolders;
    change(out, &then, ExactSum(), ExactSum(), !row.isFile);
}

void RunRecords::grownRow(RecordFields& out, const GrownReportRow& row) const
{
    runKeys(out, "grown");
    path(out, row.path, row.pathBytes);
    out.none("level");
    out.number("size_kB", row.nowThousands);
    out.number("size_B", row.nowBytes);
    out.none("files");
    out.none("folders");
    out.none("step");
    out.none("max_level");
    // Writes the comparison's keys itself, in the order of change(), and without asking whether a
    // scan was set. compareWith() must therefore have been called for these rows to match the
    // others.
    out.boolean("new", row.isNew);
    if (row.isNew) {
        out.none("then_kB");
        out.none("then_B");
    } else {
        out.number("then_kB", row.thenThousands);
        out.number("then_B", row.thenBytes);
    }
    // Taken from the row's old figures even when the path is new, so those must be empty sums for
    // the change to be the whole present size.
    appendChange(out, "change_kB", ExactChange::between(row.thenThousands, row.nowThousands));
    appendChange(out, "change_B", ExactChange::between(row.thenBytes, row.nowBytes));
    out.none("then_files");
    out.none("then_folders");
    out.number("files_added", row.filesAdded);
    out.number("files_removed", row.filesRemoved);
}

void RunRecords::totals(RecordFields& out, const ReportTotals& totals) const
{
    // A figure the run never showed on its labels is empty, as on them.
    const auto figure = [&out](std::string_view key, const auto& value) {
        // Tests whether there is a figure, not whether it is zero: a total of 0 is written as 0.
        if (value)
            out.number(key, *value);
        else
            out.none(key);
    };
    runKeys(out, "totals");
    out.none("path");
    out.none("path_base64");
    out.none("level");
    figure("size_kB", totals.sizeThousands);
    figure("size_B", totals.sizeBytes);
    figure("files", totals.files);
    figure("folders", totals.folders);
    out.none("step");
    out.none("max_level");
    if (m_compared)
        noChangeKeys(out);

    // From here on the order is that of totalsOwn in totalsKeys().
    out.text("status", DataTexts::statusWord(totals.end));
    // The error text is written only for a failed run; with another status it is ignored even if
    // set.
    if (totals.end == RunEnd::Failed)
        out.text("error", utf8Of(totals.error));
    else
        out.none("error");
    out.text("finished", isoTime(m_facts.now()));
    // A listing read by this run is dated by its start, whatever listedAt holds. Otherwise the
    // saved scan's Unix seconds are used, 0 giving 1970-01-01T00:00:00.000Z, and an unknown time
    // is none.
    if (m_facts.listedByThisRun)
        out.text("scanned", m_started);
    else if (m_facts.listedAt)
        out.text("scanned", isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(*m_facts.listedAt))));
    else
        out.none("scanned");
    out.text("tool", m_facts.tool);
    out.text("version", m_facts.version);
    out.text("mode", modeWord(m_facts.mode));
    if (m_facts.thresholdMegabytes)
        out.number("size_MB", double(*m_facts.thresholdMegabytes));
    else
        out.none("size_MB");
    out.boolean("cascade", m_facts.cascade);
    out.boolean("top_level_only", m_facts.topLevelOnly);
    out.boolean("debug", m_facts.debug);
    out.boolean("one_file_system", m_facts.oneFileSystem);
    out.boolean("disk_usage", m_facts.diskUsage);
    out.texts("exclude", m_facts.excludes);
    out.texts("from_scan", m_facts.fromScans);
    // These three come last, so a compared run's record ends with them, as comparedOwn does in
    // totalsKeys().
    if (m_compared) {
        const auto utf8 = [](const QString& text) { return text.toUtf8().toStdString(); };
        out.text("compared_with", utf8(m_compared->file));
        // An empty text means that the saved scan names no host, so it becomes none here, unlike
        // the run's own host, which is optional.
        if (m_compared->host.isEmpty())
            out.none("compared_host");
        else
            out.text("compared_host", utf8(m_compared->host));
        if (m_compared->listedAt)
            out.text("compared_scanned",
                     isoTime(std::chrono::system_clock::time_point(std::chrono::seconds(*m_compared->listedAt))));
        else
            out.none("compared_scanned");
    }
}
