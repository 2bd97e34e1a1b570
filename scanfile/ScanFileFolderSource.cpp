#include "ScanFileFolderSource.h"

#include "WalkRules.h"

#include <cerrno>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace {

std::string_view withoutClosingSlash(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// What the walk needs of the folder a child is opened in.
struct FolderPlace {
    std::uint64_t device = 0;
    std::uint64_t startDevice = 0;
    std::string path; // "./a/", kept only where the rules match paths
};

// One folder of the scan, open for the walk.
class ScanOpenFolder : public OpenFolder {
public:
    // `streamed`: its entries follow in the file (false: a folder the file
    // has as an object, which has none). `empty`: it lists as empty, its
    // entries read past. `start`: once it ends, the rest of the file is read.
    ScanOpenFolder(NcduJsonReader& reader, const WalkRules* rules, FolderPlace place, bool streamed, bool empty,
                   int readError, bool start, bool* unfinishedInParent)
        : m_reader(reader)
        , m_rules(rules)
        , m_place(std::move(place))
        , m_streamed(streamed)
        , m_empty(empty)
        , m_readError(readError)
        , m_start(start)
        , m_unfinishedInParent(unfinishedInParent)
    {
    }
    ScanOpenFolder(const ScanOpenFolder&) = delete;
    ScanOpenFolder& operator=(const ScanOpenFolder&) = delete;

    // A folder the walk left before its end (an abort) leaves its parent to read past the rest.
    ~ScanOpenFolder() override
    {
        if (m_unfinishedInParent && m_streamed && !m_ended)
            *m_unfinishedInParent = true;
    }

    bool next(FolderEntry& entry) override
    {
        // A subfolder listed last and not entered, or left unfinished, is read past.
        if (m_pending == Pending::Streamed || m_childUnfinished)
            m_reader.skipFolder();
        m_pending = Pending::None;
        m_childUnfinished = false;
        if (m_ended)
            return false;
        if (!m_streamed) {
            m_ended = true;
            return false;
        }
        if (m_empty) {
            m_reader.skipFolder();
            return end();
        }
        for (;;) {
            const NcduJsonReader::Item item = m_reader.next(m_info);
            if (item == NcduJsonReader::Item::End)
                return end();
            const bool array = item == NcduJsonReader::Item::Folder;
            checkName();
            if (leftOut()) {
                if (array)
                    m_reader.skipFolder();
                continue;
            }
            const bool folder = array || m_info.excluded != ScanEntryInfo::Excluded::No;
            const std::uint64_t device = m_info.dev.value_or(m_place.device);
            // Under one file system a file mounted from another is left out, as on the disk.
            if (!folder && m_rules && m_rules->oneFileSystem && device != m_place.startDevice)
                continue;
            fill(entry, folder, device);
            m_pending = array ? Pending::Streamed : folder ? Pending::Unread : Pending::None;
            return true;
        }
    }

    std::unique_ptr<OpenFolder> openSubfolder() override
    {
        const bool streamed = m_pending == Pending::Streamed;
        m_pending = Pending::None;
        FolderPlace place{m_info.dev.value_or(m_place.device), m_place.startDevice, {}};
        if (m_rules && m_rules->excludes.needPaths())
            place.path = m_place.path + m_info.name + "/";
        const bool otherFileSystem = m_rules && m_rules->oneFileSystem && place.device != m_place.startDevice;
        const bool notEntered = m_info.excluded != ScanEntryInfo::Excluded::No;
        return std::make_unique<ScanOpenFolder>(m_reader, m_rules, std::move(place), streamed,
                                                otherFileSystem || notEntered, readErrorOf(m_info), false,
                                                &m_childUnfinished);
    }

    int resourceError() const override { return 0; }
    int readError() const override { return m_readError; }
    std::uint64_t device() const override { return m_place.device; }

    static int readErrorOf(const ScanEntryInfo& info)
    {
        if (info.error != 0)
            return info.error;
        return info.readError ? EIO : 0;
    }

private:
    enum class Pending { None, Streamed, Unread };

    bool end()
    {
        m_ended = true;
        // The start folder read whole: what remains of the file is read past
        // (a folder above it, when the walk started below the root), to its end.
        if (m_start) {
            while (m_reader.depth() > 0)
                m_reader.skipFolder();
            m_reader.finish();
        }
        return false;
    }

    void checkName()
    {
        const std::string& name = m_info.name;
        if (name.find('/') != std::string::npos)
            m_reader.fail("a name with a '/': '" + name + "'");
        if (name.find('\0') != std::string::npos)
            m_reader.fail("a name with a NUL byte");
        if (name == "." || name == "..")
            m_reader.fail("an entry named '" + name + "'");
        if (!m_names.insert(name).second)
            m_reader.fail("two entries named '" + name + "' in one folder");
    }

    // An entry the scan's writer or this walk's rules leave out.
    bool leftOut()
    {
        if (m_info.excluded == ScanEntryInfo::Excluded::Pattern || m_info.excluded == ScanEntryInfo::Excluded::Other)
            return true;
        return m_rules && !m_rules->excludes.empty()
            && m_rules->excludes.excludes(m_info.name.c_str(), m_place.path, m_scratch);
    }

    void fill(FolderEntry& entry, bool folder, std::uint64_t device) const
    {
        entry.facts() = EntryFacts{};
        entry.name = m_info.name;
        entry.isFolder = folder;
        entry.inode = m_info.ino;
        if (folder)
            return;
        entry.size = m_info.asize;
        entry.diskSize = m_info.dsize;
        entry.device = device;
        // Scans before the link count (ncdu 1.9 to 1.15, gdu) only say a file has more than one.
        entry.linkCount = m_info.nlink != 0 ? m_info.nlink : m_info.hlnkc ? 2 : 1;
        entry.statError = readErrorOf(m_info);
    }

    NcduJsonReader& m_reader;
    const WalkRules* m_rules;
    FolderPlace m_place;
    const bool m_streamed;
    const bool m_empty;
    const int m_readError;
    const bool m_start;
    bool* const m_unfinishedInParent;
    bool m_ended = false;
    bool m_childUnfinished = false;
    Pending m_pending = Pending::None;
    ScanEntryInfo m_info;
    std::unordered_set<std::string> m_names;
    std::string m_scratch;
};

} // namespace

ScanFileFolderSource::ScanFileFolderSource(NcduJsonReader& reader, const WalkRules* rules)
    : m_reader(reader)
    , m_rules(rules)
{
}

std::unique_ptr<OpenFolder> ScanFileFolderSource::openStart(const char* path)
{
    const std::string_view wanted = withoutClosingSlash(path);
    const std::string_view root = withoutClosingSlash(m_reader.root().name);
    const bool rules = m_rules != nullptr;
    FolderPlace place{m_reader.root().dev.value_or(0), 0, rules ? "./" : ""};
    int readError = ScanOpenFolder::readErrorOf(m_reader.root());
    bool empty = false;
    bool streamed = true;
    if (wanted != root) {
        // A folder below the root: its path, name by name, from the root down.
        const bool belowRoot = wanted.starts_with(root) && (root == "/" || wanted[root.size()] == '/');
        if (!belowRoot)
            m_reader.fail("the folder " + std::string(wanted) + " is not in the scan, whose root is "
                          + std::string(root));
        std::string_view rest = wanted.substr(root == "/" ? 1 : root.size() + 1);
        ScanEntryInfo info;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            for (;;) {
                const NcduJsonReader::Item item = m_reader.next(info);
                if (item == NcduJsonReader::Item::End)
                    m_reader.fail("the folder " + std::string(wanted) + " is not in the scan");
                const bool found = info.name == name;
                if (item == NcduJsonReader::Item::Folder && !found) {
                    m_reader.skipFolder();
                    continue;
                }
                if (!found)
                    continue;
                if (item != NcduJsonReader::Item::Folder && info.excluded == ScanEntryInfo::Excluded::No)
                    m_reader.fail(std::string(wanted) + " is not a folder in the scan");
                place.device = info.dev.value_or(place.device);
                readError = ScanOpenFolder::readErrorOf(info);
                if (item != NcduJsonReader::Item::Folder) {
                    // A folder the scan has but did not enter.
                    empty = true;
                    streamed = false;
                    if (!rest.empty())
                        m_reader.fail("the folder " + std::string(wanted) + " is not in the scan");
                }
                break;
            }
        }
    }
    place.startDevice = place.device;
    return std::make_unique<ScanOpenFolder>(m_reader, m_rules, std::move(place), streamed, empty, readError, true,
                                            nullptr);
}
