// Scan files read back as the walk's folders: ncdu's, gdu's and this
// tool's keys, the walk's rules applied to them, and every fault of a
// damaged file told with the file and the place, never a crash.

#include "NcduJsonReader.h"
#include "SanitizerBuild.h"
#include "ScanFileError.h"
#include "ScanFileFolderSource.h"
#include "TempTree.h"
#include "WalkRules.h"

#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Handed to the reader as the deepest nesting it accepts. The depth test builds 300 and 301 levels
// from it, but its expected message has "300 levels" written out, so both change together.
constexpr std::size_t kDepth = 300;

void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps each byte as given, which the byte positions in the expected messages
    // depend on. The stream closes when the function returns, so the file is complete before a
    // reader opens it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Every entry as the walk meets it: "path size disk dev:ino links" for
// files ("!errno" where it could not be read), "path/" for folders, and
// "path/ (error N)" for a folder that could not be read.
void walk(OpenFolder& folder, const std::string& path, std::vector<std::string>& seen, bool enter = true)
{
    // One entry is reused for the whole folder; its name is copied into a string of its own before
    // anything else is read. A subfolder is opened from the entry just returned and walked to its
    // end before the parent's next(), in the order in which the file holds them.
    FolderEntry entry;
    while (folder.next(entry)) {
        const std::string entryPath = path + std::string(entry.name);
        if (!entry.isFolder) {
            std::string line = entryPath + " " + std::to_string(entry.size) + " " + std::to_string(entry.diskSize);
            if (entry.linkCount > 1)
                line += " " + std::to_string(entry.device) + ":" + std::to_string(entry.inode) + " x"
                    + std::to_string(entry.linkCount);
            if (entry.statError != 0)
                line += " !" + std::to_string(entry.statError);
            seen.push_back(line);
            continue;
        }
        // With `enter` false the folder is named and next() is called straight away, so the source
        // itself has to get past the unread contents. The recursion below passes no value, as it
        // is reached only when entering.
        if (!enter) {
            seen.push_back(entryPath + "/ (not entered)");
            continue;
        }
        const std::unique_ptr<OpenFolder> sub = folder.openSubfolder();
        seen.push_back(entryPath + "/" + (sub->readError() ? " (error " + std::to_string(sub->readError()) + ")" : ""));
        walk(*sub, entryPath + "/", seen);
    }
}

std::vector<std::string> entriesOf(const std::string& file, const std::string& start = {},
                                   const WalkRules* rules = nullptr, bool enter = true)
{
    // `reader` is declared before the source that uses it and so outlives it. An empty `start`
    // means the root folder, by the name the scan gives it; the listed paths begin with "./"
    // whichever folder it is.
    NcduJsonReader reader(file, kDepth);
    ScanFileFolderSource source(reader, rules);
    const std::unique_ptr<OpenFolder> folder =
        source.openStart((start.empty() ? reader.root().name : start).c_str());
    std::vector<std::string> seen;
    walk(*folder, "./", seen, enter);
    return seen;
}

// The scan's text in a file of its own; `head` the version and metadata.
class ScanFile {
public:
    // `head` leaves the outer array open and the "]" added here closes it. The default head is 23
    // bytes long; the positions expected in the start folder test count from there.
    explicit ScanFile(const std::string& folderArray, const std::string& head = "[1,2,{\"progname\":\"t\"},\n")
        : m_path(m_tree.path("scan.json"))
    {
        writeFile(m_path, head + folderArray + "]\n");
    }
    const std::string& path() const { return m_path; }

private:
    // Must stay before m_path, which the constructor fills from m_tree.path(): members are
    // initialised in the order they are declared.
    TempTree m_tree;
    std::string m_path;
};

// What reading the whole scan ends with: "" when it reads through, else the fault's message.
std::string faultOf(const std::string& path, const std::string& start = {})
{
    // The entries are dropped, but the walk is needed: a fault deep in the file is met only when
    // reading gets there. Another type of exception is not caught here and fails the test.
    try {
        entriesOf(path, start);
        return {};
    } catch (const ScanFileError& error) {
        return error.what();
    }
}

} // namespace

TEST(ScanFileReader, ReadsTheKeysOfNcduGduAndThisTool)
{
    const struct {
        const char* writer;
        std::string head;
        // Values the scan leaves out have to be filled in. A missing size counts as 0. A file
        // without its own "dev" takes the root's, 2049 in the first case, or 0 where the root has
        // none, as with gdu. "hlnkc" without "nlink" gives a count of 2, and "read_error" without
        // "errno" gives 5.
        std::string tree;
        std::vector<std::string> entries;
    } cases[] = {
        {"ncdu 1.18 (minor 2): folders with their own size, links with nlink, notreg",
         "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1},\n",
         R"([{"name":"/s","asize":4096,"dsize":4096,"dev":2049},
{"name":"fifo","notreg":true},
{"name":"hl","asize":5,"dsize":4096,"ino":77,"hlnkc":true,"nlink":3},
[{"name":"d","asize":4096,"dsize":4096},{"name":"in","asize":12,"dsize":4096}],
{"name":"link","asize":1,"notreg":true}])",
         {"./fifo 0 0", "./hl 5 4096 2049:77 x3", "./d/", "./d/in 12 4096", "./link 1 0"}},
        {"ncdu 1.12 (minor 0): hard links without a count, exclusions as 'pattern' and 'othfs'",
         "[1,0,{\"progname\":\"ncdu\",\"progver\":\"1.12\",\"timestamp\":1},\n",
         R"([{"name":"/s","dev":7},
{"name":"a","asize":3,"dsize":512,"ino":9,"hlnkc":true},
{"name":"skipped.tmp","excluded":"pattern"},
[{"name":"gone","excluded":"pattern"},{"name":"never","asize":1}],
{"name":"mnt","excluded":"othfs"},
{"name":"proc","excluded":"kernfs"},
{"name":"future","excluded":"somethingnew"}])",
         {"./a 3 512 7:9 x2", "./mnt/", "./proc/"}},
        {"ncdu 2.x (minor 2): 'otherfs', firm links, extended keys", "[1,2,{\"progname\":\"ncdu\",\"progver\":\"2.3\"},\n",
         R"([{"name":"/s","dev":7,"uid":0,"gid":0,"mode":16877,"mtime":1700000000},
{"name":"other","excluded":"otherfs"},
{"name":"fl","excluded":"frmlnk"},
{"name":"f","asize":10,"dsize":4096,"uid":1000,"gid":1000,"mode":33188,"mtime":1700000001}])",
         {"./other/", "./fl/", "./f 10 4096"}},
        {"gdu 5: mtime on every entry, hard links by ino and hlnkc, no dev",
         "[1,2,{\"progname\":\"gdu\",\"progver\":\"5.22.0\",\"timestamp\":1},\n",
         R"([{"name":"/s","mtime":1},
[{"name":"a","mtime":1},
{"name":"f1","asize":5,"dsize":4096,"mtime":1,"ino":11,"hlnkc":true}],
{"name":"hl","asize":5,"dsize":4096,"mtime":1}])",
         {"./a/", "./a/f1 5 4096 0:11 x2", "./hl 5 4096"}},
        {"this tool: a file's device where it differs, errors with their errno",
         "[1,2,{\"progname\":\"treeweigh-report\",\"progver\":\"1.0.0.0\",\"timestamp\":1,\"host\":\"h\"},\n",
         R"([{"name":"/s","dev":5},
{"name":"mounted","asize":4,"dev":6},
{"name":"gone","read_error":true,"errno":2},
{"name":"io","read_error":true},
[{"name":"locked","read_error":true,"errno":13}],
[{"name":"escaped \"\\\n\u00e9\ud83d\ude00"}]])",
         {"./mounted 4 0", "./gone 0 0 !2", "./io 0 0 !5", "./locked/ (error 13)",
          "./escaped \"\\\n\xc3\xa9\xf0\x9f\x98\x80/"}},
    };
    for (const auto& c : cases) {
        const ScanFile file(c.tree, c.head);
        EXPECT_EQ(entriesOf(file.path()), c.entries) << c.writer;
    }
    // The last case once more, without a walk: the metadata and the root's name have to be there
    // as soon as the reader is constructed, which entriesOf() relies on for an empty `start`.
    const ScanFile tool(cases[4].tree, cases[4].head);
    NcduJsonReader reader(tool.path(), kDepth);
    EXPECT_EQ(reader.metadata().program, "treeweigh-report");
    EXPECT_EQ(reader.metadata().host, "h");
    EXPECT_EQ(reader.root().name, "/s");
}

TEST(ScanFileReader, TheWalksRulesHoldOnAScanAsOnTheDisk)
{
    const ScanFile file(R"([{"name":"/s","dev":1},
{"name":"keep.txt","asize":1},
{"name":"drop.tmp","asize":2},
[{"name":"sub"},{"name":"deep.tmp","asize":3},{"name":"deep.txt","asize":4},[{"name":"cache"},{"name":"x","asize":5}]],
[{"name":"mnt","dev":2},{"name":"far","asize":6}],
{"name":"bound","asize":7,"dev":3}])");
    EXPECT_EQ(entriesOf(file.path()), (std::vector<std::string>{"./keep.txt 1 0", "./drop.tmp 2 0", "./sub/",
                                                                 "./sub/deep.tmp 3 0", "./sub/deep.txt 4 0",
                                                                 "./sub/cache/", "./sub/cache/x 5 0", "./mnt/",
                                                                 "./mnt/far 6 0", "./bound 7 0"}));
    // The first field is the one-file-system switch, off here. "*.tmp" removes drop.tmp at the top
    // and deep.tmp inside sub, while "./sub/cache" names one path from the start and takes x,
    // inside it, along.
    const WalkRules excludes{false, ExcludePatterns({"*.tmp", "./sub/cache"})};
    EXPECT_EQ(entriesOf(file.path(), {}, &excludes),
              (std::vector<std::string>{"./keep.txt 1 0", "./sub/", "./sub/deep.txt 4 0", "./mnt/", "./mnt/far 6 0",
                                        "./bound 7 0"}));
    // One file system: the folder on device 2 lists as empty, the file of device 3 is left out.
    const WalkRules oneFileSystem{true, {}};
    EXPECT_EQ(entriesOf(file.path(), {}, &oneFileSystem),
              (std::vector<std::string>{"./keep.txt 1 0", "./drop.tmp 2 0", "./sub/", "./sub/deep.tmp 3 0",
                                        "./sub/deep.txt 4 0", "./sub/cache/", "./sub/cache/x 5 0", "./mnt/"}));
    // Not entering subfolders reads past them.
    EXPECT_EQ(entriesOf(file.path(), {}, nullptr, false),
              (std::vector<std::string>{"./keep.txt 1 0", "./drop.tmp 2 0", "./sub/ (not entered)",
                                        "./mnt/ (not entered)", "./bound 7 0"}));
}

TEST(ScanFileReader, AFolderBelowTheRootStartsTheWalkThere)
{
    // The name b occurs twice, as a folder in /s/a and as a file in /s, so a search by name alone
    // could settle on the wrong one.
    const ScanFile file(R"([{"name":"/s","dev":1},
[{"name":"a"},{"name":"skip","asize":1},[{"name":"b","dev":4},{"name":"f","asize":2}],[{"name":"c"}]],
{"name":"b","asize":9},
[{"name":"z"},{"name":"after","asize":3}]])");
    EXPECT_EQ(entriesOf(file.path(), "/s/a/b/"), (std::vector<std::string>{"./f 2 0"}));
    EXPECT_EQ(entriesOf(file.path(), "/s/a"), (std::vector<std::string>{"./skip 1 0", "./b/", "./b/f 2 0", "./c/"}));
    // A wrong root is told at once, at byte 45, just after the root's own object. A file in place
    // of a folder is told at 172, after that file's object. That a name is missing is known only
    // when the root folder has been read to its closing bracket, at 216.
    EXPECT_EQ(faultOf(file.path(), "/s/nothere"), file.path() + ": at byte 216: the folder /s/nothere is not in the scan");
    EXPECT_EQ(faultOf(file.path(), "/s/b"), file.path() + ": at byte 172: /s/b is not a folder in the scan");
    EXPECT_EQ(faultOf(file.path(), "/"), file.path() + ": at byte 45: the folder / is not in the scan, whose root is /s");
    EXPECT_EQ(faultOf(file.path(), "/elsewhere"),
              file.path() + ": at byte 45: the folder /elsewhere is not in the scan, whose root is /s");
    const ScanFile fromRoot(R"([{"name":"/"},[{"name":"etc"},{"name":"hosts","asize":5}]])");
    EXPECT_EQ(entriesOf(fromRoot.path(), "/etc/"), (std::vector<std::string>{"./hosts 5 0"}));
}

TEST(ScanFileReader, CompressedScansAreToldByTheirFirstBytes)
{
    TempTree tree;
    const std::string text = "[1,2,{},\n[{\"name\":\"/s\"},{\"name\":\"f\",\"asize\":1}]]\n";
    std::string gzip(256, '\0');
    uLongf gzipSize = 0;
    {
        z_stream stream{};
        // 15 is the largest window, and the 16 added to it asks for a gzip header and trailer
        // instead of zlib's.
        ASSERT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(gzip.data());
        stream.avail_out = static_cast<uInt>(gzip.size());
        ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        gzipSize = stream.total_out;
        deflateEnd(&stream);
    }
    std::string zstd(ZSTD_compressBound(text.size()), '\0');
    zstd.resize(ZSTD_compress(zstd.data(), zstd.size(), text.data(), text.size(), 3));
    gzip.resize(gzipSize);
    // Named as they are not: the bytes decide.
    writeFile(tree.path("packed.json"), gzip);
    writeFile(tree.path("packed.gz"), zstd);
    for (const std::string name : {"packed.json", "packed.gz"})
        EXPECT_EQ(entriesOf(tree.path(name)), (std::vector<std::string>{"./f 1 0"})) << name;
    // Cut short or damaged: told, not taken for an end.
    writeFile(tree.path("cut.gz"), gzip.substr(0, gzip.size() - 12));
    // A gzip trailer is 8 bytes, so taking 12 removes the checksum, the length and the last 4
    // bytes of compressed data.
    EXPECT_EQ(faultOf(tree.path("cut.gz")), tree.path("cut.gz") + ": the gzip stream is cut short");
    writeFile(tree.path("cut.zst"), zstd.substr(0, zstd.size() - 3));
    EXPECT_EQ(faultOf(tree.path("cut.zst")), tree.path("cut.zst") + ": the zstd frame is cut short");
    std::string damaged = gzip;
    // The header is 10 bytes, as no file name was set, so byte 12 lies in the compressed data.
    // Whether the decoder stumbles there or at the checksum is left open, hence the test asks only
    // for some message.
    damaged[12] = static_cast<char>(damaged[12] ^ 0x55);
    writeFile(tree.path("damaged.gz"), damaged);
    EXPECT_NE(faultOf(tree.path("damaged.gz")), "");
}

TEST(ScanFileReader, EveryFaultOfAFileIsToldWithThePlace)
{
    // 9 bytes long, so the scan's tree begins at byte 9, and the first entry after the root's own
    // object and its comma at byte 24; many positions below build on these two.
    const std::string head = "[1,2,{},\n";
    // `levels` folders, each inside the one before.
    const auto nested = [](std::size_t levels) {
        // Each level adds 14 bytes, the comma before an inner folder making up for its shorter
        // name. One bracket per level and one for the outer array close it. With 301 levels the
        // reader objects just after the ",[" of the last, at 9 + 14 + 299 * 14 + 2 = 4211.
        std::string folders = "[{\"name\":\"/s\"}";
        for (std::size_t i = 1; i < levels; ++i)
            folders += ",[{\"name\":\"d\"}";
        return folders + std::string(levels, ']') + "]";
    };
    const struct {
        const char* fault;
        std::string text; // the whole file
        // The position tells how far reading had got. In "a size past 64 bits" the number starts
        // at byte 44; eighteen nines still fit below 9223372036854775807, the nineteenth does not,
        // and it stands at byte 62. In "a fraction" the '1' is at 44 and the '.' that is refused
        // at 45.
        std::string message;
    } cases[] = {
        {"empty", "", "at byte 0: not a scan: it does not begin as ncdu's JSON export does ([1,2,...)"},
        {"not JSON", "<html></html>", "at byte 0: not a scan: it does not begin as ncdu's JSON export does ([1,2,...)"},
        {"another major version", "[2,0,{},[{\"name\":\"/s\"}]]", "at byte 4: version [2,0] is not one this tool reads ([1,0] to [1,2])"},
        {"a later minor version", "[1,3,{},[{\"name\":\"/s\"}]]", "at byte 4: version [1,3] is not one this tool reads ([1,0] to [1,2])"},
        {"cut short in a folder", head + "[{\"name\":\"/s\"},{\"name\":\"f\",\"asize\":1}", "at byte 46: the scan is cut short inside a folder"},
        {"cut short in a name", head + "[{\"name\":\"/s\"},{\"name\":\"f", "at byte 34: the scan is cut short inside a string"},
        {"without the scan's closing bracket", head + "[{\"name\":\"/s\"}]", "at byte 24: the scan is cut short (where ']' should follow)"},
        {"bytes after the end", head + "[{\"name\":\"/s\"}]]x", "at byte 25: more after the end of the scan"},
        {"the root a file", head + "{\"name\":\"/s\"}]", "at byte 9: the scan's root is not a folder"},
        {"a size past 64 bits", head + "[{\"name\":\"/s\"},{\"name\":\"f\",\"asize\":99999999999999999999}]]",
         "at byte 62: a number out of range (more than 9223372036854775807)"},
        {"a negative size", head + "[{\"name\":\"/s\"},{\"name\":\"f\",\"asize\":-1}]]",
         "at byte 44: a negative number where a size or a count belongs"},
        {"a fraction", head + "[{\"name\":\"/s\"},{\"name\":\"f\",\"dsize\":1.5}]]", "at byte 45: not a whole number"},
        {"a name past 4096 bytes", head + "[{\"name\":\"/s\"},{\"name\":\"" + std::string(5000, 'n') + "\"}]]",
         "at byte 33: a text longer than 4096 bytes"},
        {"a name with a slash", head + "[{\"name\":\"/s\"},{\"name\":\"a/b\"}]]", "at byte 38: a name with a '/': 'a/b'"},
        {"a name with a NUL", head + "[{\"name\":\"/s\"},{\"name\":\"a\\u0000b\"}]]", "at byte 43: a name with a NUL byte"},
        {"a name '..'", head + "[{\"name\":\"/s\"},[{\"name\":\"..\"}]]]", "at byte 38: an entry named '..'"},
        {"two entries of one name", head + "[{\"name\":\"/s\"},{\"name\":\"a\"},[{\"name\":\"a\"}]]]",
         "at byte 50: two entries named 'a' in one folder"},
        {"an entry without a name", head + "[{\"name\":\"/s\"},{\"asize\":1}]]", "at byte 35: an entry without a name"},
        {"an empty name", head + "[{\"name\":\"/s\"},{\"name\":\"\"}]]", "at byte 35: an entry with an empty name"},
        {"a control character", head + "[{\"name\":\"/s\"},{\"name\":\"a\tb\"}]]", "at byte 34: a control character inside a string"},
        {"a bad escape", head + "[{\"name\":\"/s\"},{\"name\":\"a\\qb\"}]]", "at byte 36: a bad escape in a string"},
        {"an entry neither object nor array", head + "[{\"name\":\"/s\"},7]]", "at byte 24: an entry is neither an object nor an array"},
        {"folders deeper than the walk goes", head + nested(kDepth + 1),
         "at byte " + std::to_string(head.size() + 14 + (kDepth - 1) * 14 + 2)
             + ": folders nested deeper than the walk goes (300 levels)"},
    };
    for (const auto& c : cases) {
        TempTree tree;
        const std::string path = tree.path("scan.json");
        writeFile(path, c.text);
        EXPECT_EQ(faultOf(path), path + ": " + c.message) << c.fault;
    }
    // As deep as the walk goes is read through.
    TempTree tree;
    // Exactly 300 levels must pass, so the limit is inclusive.
    writeFile(tree.path("fits.json"), head + nested(kDepth));
    EXPECT_EQ(faultOf(tree.path("fits.json")), "");
    EXPECT_EQ(faultOf(tree.path("missing.json")), tree.path("missing.json") + ": No such file or directory");
}

TEST(ScanFileReader, DamagedScansAreRefusedOrReadNeverACrash)
{
    // A scan of every kind of entry, damaged at random: cut short, bytes
    // changed, bytes put in or taken out. Each must read through or throw
    // ScanFileError; the sanitizer builds watch every access of many rounds.
    const std::string scan = "[1,2,{\"progname\":\"t\",\"progver\":\"1\",\"timestamp\":3,\"host\":\"h\",\"x\":[1,{\"y\":null}]},\n"
                             "[{\"name\":\"/s\",\"dev\":1},\n"
                             "{\"name\":\"a\",\"asize\":12,\"dsize\":4096,\"ino\":5,\"hlnkc\":true,\"nlink\":2},\n"
                             "[{\"name\":\"sub\",\"dev\":2,\"read_error\":true,\"errno\":13},\n"
                             "{\"name\":\"e\\\"\\u00e9\\ud83d\\ude00\",\"asize\":1}, [{\"name\":\"deeper\"}]],\n"
                             "{\"name\":\"x\",\"excluded\":\"pattern\"},{\"name\":\"o\",\"excluded\":\"otherfs\"},\n"
                             "{\"name\":\"bad\xff\",\"asize\":3,\"mtime\":7,\"notreg\":false}]]\n";
    TempTree tree;
    const std::string path = tree.path("scan.json");
    std::mt19937 random(20261217);
    const int rounds = kSanitizerChecksEveryAccess ? 3000 : 300;
    int refused = 0;
    int read = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string damaged = scan;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int change = 0; change < changes; ++change) {
            // `damaged` is never empty here: the check at the end of the loop puts a "[" in after
            // a cut at 0 or an erase of all that was left, since a remainder by 0 is undefined.
            const std::size_t at = random() % damaged.size();
            switch (random() % 4) {
            case 0: damaged.resize(at); break;
            case 1: damaged[at] = static_cast<char>(random() % 256); break;
            // Twelve characters to choose from: the two backslashes before the 0 make one
            // backslash, followed by the digit, not a NUL, so the index 0 to 11 stays short of the
            // literal's end.
            case 2: damaged.insert(at, 1, "[]{},:\"\\0-9e"[random() % 12]); break;
            default: damaged.erase(at, 1 + random() % 8); break;
            }
            if (damaged.empty())
                damaged = "[";
        }
        writeFile(path, damaged);
        // Each round is read from the root and from /s/sub, which makes two outcomes a round: 600
        // for 300 rounds, of which more than 150 must be refused. Damage to either name on that
        // path makes the second start fail as well.
        for (const std::string start : {"", "/s/sub"}) {
            const std::string fault = faultOf(path, start);
            if (fault.empty()) {
                ++read;
            } else {
                ++refused;
                EXPECT_TRUE(fault.starts_with(path + ": ")) << fault;
            }
        }
    }
    EXPECT_GT(refused, rounds / 2);
    EXPECT_GT(read, 0);
}
