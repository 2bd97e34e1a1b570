// Scans saved as ncdu's JSON export: names kept byte for byte, entries as
// the walk listed them, the compressed files the same bytes once unpacked.

#include "DirectFolderSource.h"
#include "FileDescriptorOutput.h"
#include "LookAheadFolderSource.h"
#include "NcduJsonWriter.h"
#include "RecordingFolderSource.h"
#include "ScanOutputFile.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The bytes a writer gave, kept in memory.
class MemoryOutput : public ScanOutput {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    // The empty string stands for no error, so a writer's close() over this output gives "" and
    // the tests compare with that. The flag is ignored, as there is no half-written file to deal
    // with here.
    std::string finish(bool) override
    {
        finished = true;
        return {};
    }
    std::string text;
    bool finished = false;
};

// A small reader of the JSON the writer makes (arrays, objects, strings,
// numbers, true), which turns a folder array into one text independent of
// the order its entries were listed in: "{info}" and then its entries,
// sorted, in brackets. Strings are given back as their bytes.
class CanonicalScan {
public:
    explicit CanonicalScan(std::string text) : m_text(std::move(text)) {}

    // The text of the folder tree (the fourth element of the top array).
    std::string tree()
    {
        // The top array is [1,2,{metadata},tree]. The first three values are read and dropped, so
        // program name and timestamp play no part in a comparison.
        expect('[');
        for (int i = 0; i < 3; ++i) {
            value();
            expect(',');
        }
        std::string root = value();
        expect(']');
        // The writer ends a whole scan with a newline, which has to be stepped over before
        // checking that nothing else follows.
        skipSpace();
        EXPECT_EQ(m_pos, m_text.size()) << "bytes after the scan";
        return root;
    }

private:
    // Picks the reader by the first character and leaves m_pos just after the value. array() and
    // object() call back into it, so nested folders come back already in canonical form.
    std::string value()
    {
        skipSpace();
        if (m_pos >= m_text.size()) {
            ADD_FAILURE() << "the scan ends early";
            return {};
        }
        const char c = m_text[m_pos];
        if (c == '[')
            return array();
        if (c == '{')
            return object();
        // The quotes are put back but the bytes between them are not escaped again. An expected
        // text therefore holds a raw quote, backslash or newline where a name has one.
        if (c == '"')
            return "\"" + string() + "\"";
        // Numbers and true are taken as written, up to the next comma, closing bracket or newline,
        // so 5000 stays "5000" and is never converted.
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && std::string_view(",]}\n").find(m_text[m_pos]) == std::string_view::npos)
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    std::string array()
    {
        expect('[');
        // The first element describes the folder itself and has to stay in front, so it is kept
        // out of the sorted entries. An empty folder has nothing else and gives "[{...}]".
        std::string info = value();
        std::vector<std::string> entries;
        while (peek() == ',') {
            expect(',');
            entries.push_back(value());
        }
        expect(']');
        // Sorts by the canonical text, not by name alone. '[' comes before '{' in ASCII, so
        // subfolders end up ahead of files: "sub" stands before "again" inside any expected text.
        std::sort(entries.begin(), entries.end());
        std::string text = "[" + info;
        for (const std::string& e : entries)
            text += " " + e;
        return text + "]";
    }

    std::string object()
    {
        expect('{');
        std::string text = "{";
        while (peek() != '}') {
            // A length above 1 means a member already follows the opening brace, so a comma is
            // due. For example {"name":"a","asize":3} becomes {"name"="a","asize"=3}, with = in
            // place of the colon.
            if (text.size() > 1)
                expect(',');
            const std::string key = string();
            expect(':');
            text += (text.size() > 1 ? ",\"" : "\"") + key + "\"=" + value();
        }
        expect('}');
        return text + "}";
    }

    std::string string()
    {
        expect('"');
        std::string bytes;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c == '\\') {
                c = m_text[m_pos++];
                if (c == 'u') {
                    c = static_cast<char>(std::stoi(m_text.substr(m_pos, 4), nullptr, 16));
                    m_pos += 4;
                }
            }
            bytes.push_back(c);
        }
        expect('"');
        return bytes;
    }

    char peek()
    {
        skipSpace();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }
    // On a mismatch the position stays where it is, so the byte number in the message is that of
    // the unexpected character.
    void expect(char c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c)
            ++m_pos;
        else
            ADD_FAILURE() << "expected '" << c << "' at byte " << m_pos;
    }
    void skipSpace()
    {
        // Only newlines count as space, because the writer puts them between entries and no blanks
        // or tabs anywhere. A stray blank would show up as a failure.
        while (m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
    }

    std::string m_text;
    std::size_t m_pos = 0;
};

// Walks the whole tree through `source`, entering the folders `enter` lets in, as the engine does.
void walk(OpenFolder& folder, const std::string& path, const std::function<bool(const std::string&)>& enter)
{
    FolderEntry entry;
    while (folder.next(entry)) {
        // Files need no action here: asking for the next entry is enough for a recording source to
        // pass them to its writer. The dot entries must be left out, or the walk would go round in
        // circles.
        if (entry.isDotOrDotDot() || !entry.isFolder)
            continue;
        const std::string subPath = path + std::string(entry.name) + "/";
        if (enter(subPath)) {
            // The subfolder is opened from the folder's current entry and released at the end of
            // this block, before the parent is asked for its next one. This keeps each folder's
            // entries nested inside it.
            const std::unique_ptr<OpenFolder> sub = folder.openSubfolder();
            walk(*sub, subPath, enter);
        }
    }
}

std::string scanOf(std::unique_ptr<FolderSource> disk, const std::string& start,
                   const std::function<bool(const std::string&)>& enter = [](const std::string&) { return true; })
{
    MemoryOutput output;
    NcduJsonWriter writer(output, ScanMetadata{"test", "1", 0, "here"});
    {
        // The inner block ends the walk before the scan is finished: the folder goes first, then
        // the source that records into the writer. finish() writes the last bracket, so no folder
        // may still be open by then.
        RecordingFolderSource source(std::move(disk), writer);
        const std::unique_ptr<OpenFolder> folder = source.openStart(start.c_str());
        walk(*folder, "./", enter);
    }
    writer.finish();
    EXPECT_EQ(writer.close(), "");
    EXPECT_TRUE(output.finished);
    return output.text;
}

std::string deviceOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return std::to_string(st.st_dev);
}

std::string inodeOf(const std::string& path)
{
    struct stat st {};
    // lstat gives the inode of the name itself, even if it is a symbolic link, where deviceOf
    // follows the link.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return std::to_string(st.st_ino);
}

} // namespace

TEST(ScanFileWriter, NamesKeepTheirBytesAndOnlyJsonsSpecialCharactersAreEscaped)
{
    const struct {
        std::string name;
        std::string written;
    } cases[] = {
        {"plain.txt", R"("plain.txt")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak\ttab", R"("line\u000abreak\u0009tab")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""}, // UTF-8 as it is
        {"bad\xff\xfe", "\"bad\xff\xfe\""},                                   // no UTF-8: the bytes as they are
        {"del\x7f", "\"del\x7f\""},
    };
    for (const auto& c : cases) {
        MemoryOutput output;
        NcduJsonWriter writer(output, ScanMetadata{"p", "v", 7, "h"});
        writer.beginStart("/s", 1, 0);
        EntryFacts facts;
        facts.size = 3;
        // The same device as the start folder's, so the expected entry has no "dev" member.
        facts.device = 1;
        writer.file(c.name, facts);
        writer.endFolder();
        writer.finish();
        ASSERT_EQ(writer.close(), "");
        EXPECT_EQ(output.text, "[1,2,{\"progname\":\"p\",\"progver\":\"v\",\"timestamp\":7,\"host\":\"h\"},\n"
                               "[{\"name\":\"/s\",\"dev\":1},\n{\"name\":"
                                   + c.written + ",\"asize\":3}]]\n")
            << c.name;
    }
}

TEST(ScanFileWriter, EntriesAsTheWalkListedThemWithLinksDevicesAndFoldersNotEntered)
{
    TempTree tree;
    tree.folder("t");
    tree.file("t/sparse", 5000); // sparse: no blocks, so no dsize
    tree.folder("t/sub");
    tree.folder("t/sub/deeper");
    tree.file("t/sub/deeper/x", 1);
    tree.folder("t/empty");
    tree.folder("t/skipped");
    tree.file("t/skipped/unseen", 9);
    tree.symlink("t/link", "sub");
    tree.fifo("t/pipe");
    tree.file("t/sub/linked", 12);
    // The second name raises the link count to 2, so both names are expected with "ino", "hlnkc"
    // and "nlink", whichever the walk meets first.
    ASSERT_EQ(::link(tree.path("t/sub/linked").c_str(), tree.path("t/sub/again").c_str()), 0);
    tree.file(std::string("t/odd \"\\\n\xff"), 2);

    const std::string dev = deviceOf(tree.path("t"));
    const std::string ino = inodeOf(tree.path("t/sub/linked"));
    // Only the start folder carries "dev", as everything below is on the same device. Its name has
    // no trailing slash although the scan is started with one. The symbolic link's size 3 is the
    // length of its target, "sub".
    const std::string expected = "[{\"name\"=\"" + tree.path("t") + "\",\"dev\"=" + dev + "}"
        " [{\"name\"=\"empty\"}]"
        " [{\"name\"=\"skipped\"}]"                       // listed, not entered: written empty
        " [{\"name\"=\"sub\"} [{\"name\"=\"deeper\"} {\"name\"=\"x\",\"asize\"=1}]"
        " {\"name\"=\"again\",\"asize\"=12,\"ino\"=" + ino + ",\"hlnkc\"=true,\"nlink\"=2}"
        " {\"name\"=\"linked\",\"asize\"=12,\"ino\"=" + ino + ",\"hlnkc\"=true,\"nlink\"=2}]"
        " {\"name\"=\"link\",\"asize\"=3}"
        " {\"name\"=\"odd \"\\\n\xff\",\"asize\"=2}"
        " {\"name\"=\"pipe\"}"
        " {\"name\"=\"sparse\",\"asize\"=5000}]";
    const auto enter = [](const std::string& path) { return path != "./skipped/"; };
    // Both sources are held to one expected text; the order in which each lists a folder does not
    // matter, since CanonicalScan sorts it.
    for (const bool lookAhead : {false, true}) {
        std::unique_ptr<FolderSource> disk;
        if (lookAhead)
            disk = std::make_unique<LookAheadFolderSource>(nullptr, LookAheadTuning{});
        else
            disk = std::make_unique<DirectFolderSource>(nullptr);
        EXPECT_EQ(CanonicalScan(scanOf(std::move(disk), tree.path("t") + "/", enter)).tree(), expected)
            << (lookAhead ? "read ahead" : "read directly");
    }
}

TEST(ScanFileWriter, FolderOnAnotherDeviceCarriesItsDevice)
{
    // A folder names its device where it differs from its parent's; what
    // could not be read says why.
    MemoryOutput output;
    NcduJsonWriter writer(output, ScanMetadata{"p", "v", 0, "h"});
    writer.beginStart("/", 10, 0);
    writer.beginFolder("same", 10, 0);
    writer.endFolder();
    // Device 11 differs from the parent's 10, so "dev" is written; the last argument, 13, comes
    // out as "read_error" and "errno".
    writer.beginFolder("other", 11, 13);
    EntryFacts facts;
    facts.device = 11;
    facts.statError = 2;
    writer.file("gone", facts);
    writer.endFolder();
    writer.endFolder();
    writer.finish();
    ASSERT_EQ(writer.close(), "");
    // The search for the first newline skips the metadata line. The three brackets at the end
    // close "other", the start folder and the top array.
    EXPECT_EQ(output.text.substr(output.text.find('\n') + 1),
              "[{\"name\":\"/\",\"dev\":10},\n[{\"name\":\"same\"}],\n"
              "[{\"name\":\"other\",\"dev\":11,\"read_error\":true,\"errno\":13},\n"
              "{\"name\":\"gone\",\"read_error\":true,\"errno\":2}]]]\n");
}

TEST(ScanFileWriter, AScanNeverFinishedHasNoClosingBracket)
{
    MemoryOutput output;
    NcduJsonWriter writer(output, ScanMetadata{"p", "v", 0, "h"});
    writer.beginStart("/s", 1, 0);
    // This closes only the start folder's array. finish() is left out on purpose, so the top
    // array's bracket and the final newline must be missing, while close() still reports no error.
    writer.endFolder();
    ASSERT_EQ(writer.close(), "");
    EXPECT_EQ(output.text.substr(output.text.find('\n') + 1), "[{\"name\":\"/s\",\"dev\":1}]");
}

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string gunzip(const std::string& packed)
{
    z_stream stream{};
    // 15 is the largest window and 16 more makes zlib accept only a gzip header and trailer, so a
    // raw or zlib stream fails here.
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string text;
    char chunk[1 << 14];
    int status = Z_OK;
    // Cut-off input ends the loop too: once inflate can make no progress it returns Z_BUF_ERROR,
    // and the check below then fails.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - stream.avail_out);
    }
    EXPECT_EQ(status, Z_STREAM_END) << "the gzip stream is not whole";
    inflateEnd(&stream);
    return text;
}

std::string unzstd(const std::string& packed)
{
    std::string text;
    ZSTD_DStream* stream = ZSTD_createDStream();
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    char chunk[1 << 14];
    // Zero means a frame was fully decoded and flushed. Starting at 1 makes empty input fail the
    // final check, as the loop never runs.
    std::size_t left = 1;
    while (in.pos < in.size) {
        ZSTD_outBuffer out{chunk, sizeof chunk, 0};
        left = ZSTD_decompressStream(stream, &out, &in);
        if (ZSTD_isError(left)) {
            ADD_FAILURE() << ZSTD_getErrorName(left);
            break;
        }
        text.append(chunk, out.pos);
    }
    ZSTD_freeDStream(stream);
    EXPECT_EQ(left, 0u) << "the zstd frame is not whole";
    return text;
}

} // namespace

TEST(ScanFileWriter, CompressedScansUnpackToThePlainOnesBytes)
{
    TempTree tree;
    // Many entries: the writer hands its output over in many pieces.
    tree.folder("t");
    for (int i = 0; i < 3000; ++i)
        tree.file("t/entry-with-a-long-name-" + std::to_string(i), i);
    std::map<std::string, std::string> written;
    for (const std::string name : {"scan.json", "scan.json.gz", "scan.json.zst"}) {
        ScanOutputFile file = ScanOutputFile::open(tree.path(name));
        ASSERT_TRUE(file.output) << file.error;
        NcduJsonWriter writer(*file.output, ScanMetadata{"p", "v", 0, "h"});
        {
            RecordingFolderSource source(std::make_unique<DirectFolderSource>(nullptr), writer);
            const std::unique_ptr<OpenFolder> folder = source.openStart(tree.path("t/").c_str());
            walk(*folder, "./", [](const std::string&) { return true; });
        }
        writer.finish();
        ASSERT_EQ(writer.close(), "");
        // Read only after close(), when the compressed stream has been brought to its end.
        written[name] = readFile(tree.path(name));
    }
    const std::string& plain = written["scan.json"];
    // The 2000 entries with four-digit numbers take over 50 bytes each, which already passes this
    // bound.
    EXPECT_GT(plain.size(), 100000u);
    EXPECT_EQ(plain.substr(plain.size() - 3), "]]\n");
    // A file under a quarter of the plain size shows that the name's ending really switched
    // compression on.
    EXPECT_LT(written["scan.json.gz"].size(), plain.size() / 4);
    EXPECT_LT(written["scan.json.zst"].size(), plain.size() / 4);
    EXPECT_EQ(gunzip(written["scan.json.gz"]), plain);
    EXPECT_EQ(unzstd(written["scan.json.zst"]), plain);
}

TEST(ScanFileWriter, AFileThatCannotBeWrittenIsToldByName)
{
    // Opening fails before anything is walked.
    const ScanOutputFile missing = ScanOutputFile::open("/nonexistent-folder/scan.json");
    EXPECT_FALSE(missing.output);
    EXPECT_EQ(missing.error, "cannot write the scan /nonexistent-folder/scan.json: No such file or directory");

    // A full device fails the writes, and the writer says so at the end, compressed or not.
    TempTree tree;
    for (const std::string name : {"full", "full.gz", "full.zst"}) {
        // Writes to /dev/full fail with "No space left on device", while opening it works. The
        // link lets the name keep the ending that chooses the compression, and the message must
        // give this name, not the device's.
        tree.symlink(name, "/dev/full");
        const std::string path = tree.path(name);
        ScanOutputFile file = ScanOutputFile::open(path);
        ASSERT_TRUE(file.output) << file.error;
        NcduJsonWriter writer(*file.output, ScanMetadata{"p", "v", 0, "h"});
        writer.beginStart("/s", 1, 0);
        for (int i = 0; i < 20000; ++i)
            writer.file("f" + std::to_string(i), EntryFacts{i, 0, 1, 0, 0, 0, false});
        writer.endFolder();
        writer.finish();
        EXPECT_EQ(writer.close(), "cannot write the scan " + path + ": No space left on device") << path;
    }
}
