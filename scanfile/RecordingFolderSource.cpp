#include "RecordingFolderSource.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

// One open folder of the walk, written as it is listed; its closing bracket
// is written when the walk is done with it.
class RecordingOpenFolder : public OpenFolder {
public:
    RecordingOpenFolder(std::unique_ptr<OpenFolder> folder, NcduJsonWriter& writer)
        : m_folder(std::move(folder))
        , m_writer(writer)
    {
    }
    RecordingOpenFolder(const RecordingOpenFolder&) = delete;
    RecordingOpenFolder& operator=(const RecordingOpenFolder&) = delete;

    ~RecordingOpenFolder() override
    {
        writeFolderNotEntered();
        m_writer.endFolder();
    }

    bool next(FolderEntry& entry) override
    {
        // The folder listed last was not entered: it is written before its
        // name goes with the next entry.
        writeFolderNotEntered();
        if (!m_folder->next(entry))
            return false;
        if (entry.isDotOrDotDot())
            return true;
        if (entry.isFolder) {
            m_lastFolder.assign(entry.name);
            m_folderPending = true;
        } else {
            m_writer.file(entry.name, entry.facts());
        }
        return true;
    }

    std::unique_ptr<OpenFolder> openSubfolder() override
    {
        std::unique_ptr<OpenFolder> subfolder = m_folder->openSubfolder();
        m_folderPending = false;
        m_writer.beginFolder(m_lastFolder, subfolder->device(), subfolder->readError());
        return std::make_unique<RecordingOpenFolder>(std::move(subfolder), m_writer);
    }

    int resourceError() const override { return m_folder->resourceError(); }
    int readError() const override { return m_folder->readError(); }
    std::uint64_t device() const override { return m_folder->device(); }

private:
    void writeFolderNotEntered()
    {
        if (m_folderPending)
            m_writer.emptyFolder(m_lastFolder, m_folder->device());
        m_folderPending = false;
    }

    std::unique_ptr<OpenFolder> m_folder;
    NcduJsonWriter& m_writer;
    std::string m_lastFolder;
    bool m_folderPending = false;
};

// The start folder's path as ncdu names its root: without the closing slash, but for "/".
std::string_view rootName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

RecordingFolderSource::RecordingFolderSource(std::unique_ptr<FolderSource> source, NcduJsonWriter& writer)
    : m_source(std::move(source))
    , m_writer(writer)
{
}

std::unique_ptr<OpenFolder> RecordingFolderSource::openStart(const char* path)
{
    std::unique_ptr<OpenFolder> start = m_source->openStart(path);
    m_writer.beginStart(rootName(path), start->device(), start->readError());
    return std::make_unique<RecordingOpenFolder>(std::move(start), m_writer);
}
