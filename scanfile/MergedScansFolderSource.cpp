/*
 * Presents several scans as one tree under a start folder that exists only in memory. The source
 * builds three lists in step, the scans, their labels and their root paths, and one index picks
 * from all of them. ScansFolder walks that index: next() names a scan's folder and openSubfolder()
 * opens the scan's root.
 */
#include "MergedScansFolderSource.h"


namespace {

// The start folder of several scans: one folder a scan, in the order given.
class ScansFolder : public OpenFolder {
public:
    // Keeps references to the source's lists, so the source must outlive the folder.
    ScansFolder(const std::vector<std::unique_ptr<ScanFileFolderSource>>& scans,
                const std::vector<std::string>& labels, const std::vector<std::string>& roots)
        : m_scans(scans)
        , m_labels(labels)
        , m_roots(roots)
    {
    }

    bool next(FolderEntry& entry) override
    {
        if (m_next >= m_labels.size())
            return false;
        entry.facts() = EntryFacts{};
        entry.isFolder = true;
        entry.name = m_labels[m_next];
        ++m_next;
        return true;
    }

    // The scan's root; its scan is read to its end as the walk leaves it.
    std::unique_ptr<OpenFolder> openSubfolder() override
    {
        // next() has already moved on, so the entry it gave last is one back; a successful next()
        // must come first.
        const std::size_t scan = m_next - 1;
        return m_scans[scan]->openStart(m_roots[scan].c_str());
    }

    int resourceError() const override { return 0; }
    int readError() const override { return 0; }
    std::uint64_t device() const override { return 0; }

private:
    const std::vector<std::unique_ptr<ScanFileFolderSource>>& m_scans;
    const std::vector<std::string>& m_labels;
    const std::vector<std::string>& m_roots;
    std::size_t m_next = 0;
};

} // namespace

MergedScansFolderSource::MergedScansFolderSource(const std::vector<std::unique_ptr<NcduJsonReader>>& readers,
                                                 const WalkRules* rules)
{
    for (const auto& reader : readers) {
        m_scans.push_back(std::make_unique<ScanFileFolderSource>(*reader, rules));
        m_labels.push_back(labelOf(*reader));
        m_roots.push_back(reader->root().name);
    }
}

std::string MergedScansFolderSource::labelOf(const NcduJsonReader& reader)
{
    std::string host = reader.metadata().host;
    if (host.empty()) {
        const std::string& file = reader.fileName();
        // Without a host, "/tmp/web1.json" with the root "/srv" gives "web1.json:/srv"; a name
        // with no slash is used whole.
        host = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    }
    return host + ":" + reader.root().name;
}

std::unique_ptr<OpenFolder> MergedScansFolderSource::openStart(const char*)
{
    return std::make_unique<ScansFolder>(m_scans, m_labels, m_roots);
}
