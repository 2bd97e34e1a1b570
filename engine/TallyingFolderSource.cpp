/*
 * Wraps each folder a walk opens so that listing it also adds up sizes and counts, while the
 * entries pass through unchanged. A wrapper's own figures grow in next(); its destructor completes
 * the subtree's figures, reports them and adds them to the parent's. A subfolder must therefore be
 * destroyed before its parent, and a folder's totals cover just the entries listed by then.
 */
#include "TallyingFolderSource.h"

#include <string>
#include <utility>

namespace {

// One open folder of the walk, tallied as it is listed; its figures go to
// its parent's subtree and to the listener when the walk is done with it.
class TallyingOpenFolder : public OpenFolder {
public:
    TallyingOpenFolder(std::unique_ptr<OpenFolder> folder, std::string path, TallyingOpenFolder* parent,
                       TallyListener& listener, EntrySizing& sizing)
        : m_folder(std::move(folder))
        , m_path(std::move(path))
        , m_parent(parent)
        , m_listener(listener)
        , m_sizing(sizing)
    {
        // The inner folder is already open here, so one whose opening throws is never announced.
        m_listener.folderEntered(m_path);
    }
    TallyingOpenFolder(const TallyingOpenFolder&) = delete;
    TallyingOpenFolder& operator=(const TallyingOpenFolder&) = delete;

    ~TallyingOpenFolder() override
    {
        // Until here the tree figures hold only what finished subfolders added. With 3 files from
        // those and 2 of its own, treeFiles becomes 5, and that sum goes to both listener and
        // parent.
        m_figures.treeThousands += m_figures.ownThousands;
        m_figures.treeBytes += m_figures.ownBytes;
        m_figures.treeFiles += m_figures.ownFiles;
        m_figures.treeFolders += m_figures.ownFolders;
        // A listener that cannot take the figures (short of memory) must not
        // throw out of a destructor: the walk's own error is the one to tell.
        try {
            m_listener.folderDone(m_path, m_figures);
        } catch (...) {
        }
        if (m_parent) {
            FolderFigures& parent = m_parent->m_figures;
            parent.treeThousands += m_figures.treeThousands;
            parent.treeBytes += m_figures.treeBytes;
            parent.treeFiles += m_figures.treeFiles;
            parent.treeFolders += m_figures.treeFolders;
        }
    }

    bool next(FolderEntry& entry) override
    {
        if (!m_folder->next(entry))
            return false;
        // Passed on but not tallied; otherwise every folder would count itself and its parent as
        // subfolders.
        if (entry.isDotOrDotDot())
            return true;
        if (entry.isFolder) {
            m_figures.ownFolders += 1;
            // Copied because openSubfolder() builds the path from it after this call has returned;
            // files listed in between leave it alone.
            m_lastFolder.assign(entry.name);
            return true;
        }
        const std::int64_t bytes = m_sizing.bytesOf(entry);
        m_figures.ownFiles += 1;
        m_figures.ownBytes += ExactSum(static_cast<std::uint64_t>(bytes));
        // Cut to thousands file by file, so two files of 1999 bytes add 2 here but 3998 to
        // ownBytes.
        m_figures.ownThousands += ExactSum(static_cast<std::uint64_t>(bytes / 1000));
        m_listener.fileListed(m_path, entry.name, bytes);
        return true;
    }

    std::unique_ptr<OpenFolder> openSubfolder() override
    {
        std::unique_ptr<OpenFolder> subfolder = m_folder->openSubfolder();
        std::string path = m_path;
        path += m_lastFolder;
        path += '/';
        return std::make_unique<TallyingOpenFolder>(std::move(subfolder), std::move(path), this, m_listener, m_sizing);
    }

    int resourceError() const override { return m_folder->resourceError(); }
    int readError() const override { return m_folder->readError(); }
    std::uint64_t device() const override { return m_folder->device(); }

private:
    std::unique_ptr<OpenFolder> m_folder;
    const std::string m_path;
    TallyingOpenFolder* const m_parent;
    TallyListener& m_listener;
    EntrySizing& m_sizing;
    FolderFigures m_figures;
    std::string m_lastFolder;
};

// Lists a folder to its end, entering each subfolder it lists.
void walkFolder(OpenFolder& folder, bool cascade)
{
    FolderEntry entry;
    while (folder.next(entry)) {
        if (cascade && entry.isFolder && !entry.isDotOrDotDot()) {
            // Destroyed at the end of this block, so its figures reach the parent before the next
            // entry is listed.
            const std::unique_ptr<OpenFolder> subfolder = folder.openSubfolder();
            walkFolder(*subfolder, cascade);
        }
    }
}

} // namespace

TallyingFolderSource::TallyingFolderSource(std::unique_ptr<FolderSource> source, TallyListener& listener,
                                           bool diskUsage)
    : m_source(std::move(source))
    , m_listener(listener)
    , m_sizing(diskUsage)
{
}

std::unique_ptr<OpenFolder> TallyingFolderSource::openStart(const char* path)
{
    return std::make_unique<TallyingOpenFolder>(m_source->openStart(path), "./", nullptr, m_listener, m_sizing);
}

std::uint64_t TallyingFolderSource::walk(FolderSource& source, const char* path, bool cascade)
{
    const std::unique_ptr<OpenFolder> start = source.openStart(path);
    const std::uint64_t device = start->device();
    // The start folder's own folderDone follows when `start` is destroyed on return.
    walkFolder(*start, cascade);
    return device;
}
