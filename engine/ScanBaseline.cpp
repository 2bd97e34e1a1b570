/*
 * Turns the events of a walk into a table of folders and then answers lookups in it. Entering a
 * folder opens a file list on a stack, listing a file adds to the innermost list, and leaving the
 * folder sorts that list and moves it into m_folders. m_folderIndex maps a path to its place
 * there. Lookups return pointers into those vectors, which a further folderDone could move, so
 * they belong after the walk.
 */
#include "ScanBaseline.h"

#include <algorithm>
#include <stdexcept>

ScanBaseline::ScanBaseline(bool keepFiles, std::optional<double> namesOver)
    : m_keepFiles(keepFiles)
    , m_namesOver(namesOver)
{
}

std::uint64_t ScanBaseline::nameHash(std::string_view name)
{
    // FNV-1a over the bytes, then mixed: two names of one folder that share
    // a hash (about one pair in 10^7 for a folder of a million files) would
    // count as one file.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

void ScanBaseline::folderEntered(const std::string&)
{
    if (m_stop && m_stop->load(std::memory_order_relaxed))
        throw std::runtime_error("the comparison was stopped");
    m_openFiles.emplace_back();
}

void ScanBaseline::fileListed(const std::string& folderPath, std::string_view name, std::int64_t bytes)
{
    if (!m_keepFiles || m_openFiles.empty())
        return;
    m_openFiles.back().emplace_back(nameHash(name), bytes);
    // Whole thousands are compared, and strictly: with a limit of 5, a file of 5999 bytes counts
    // as 5 and is not kept, one of 6000 is.
    if (m_namesOver && double(bytes / 1000) > *m_namesOver) {
        std::string path = folderPath;
        path += name;
        m_named.push_back(std::move(path));
    }
}

void ScanBaseline::folderDone(const std::string& path, const FolderFigures& figures)
{
    const auto [place, added] = m_folderIndex.try_emplace(path, m_folders.size());
    Folder folder;
    // Keys of an unordered_map stay where they are when it grows, so this pointer holds.
    folder.path = &place->first;
    folder.figures = figures;
    if (!m_openFiles.empty()) {
        folder.files = std::move(m_openFiles.back());
        m_openFiles.pop_back();
        std::sort(folder.files.begin(), folder.files.end());
        folder.files.shrink_to_fit();
    }
    // A path reported twice keeps its first record; pushing only when added keeps the index and
    // the vector in step.
    if (added)
        m_folders.push_back(std::move(folder));
}

void ScanBaseline::linkFolders()
{
    for (Folder& folder : m_folders) {
        const std::string& path = *folder.path;
        if (path.size() <= 2)
            continue; // "./", the start folder
        // The search starts before the closing slash: "./a/b/" finds the slash at 3, so the parent
        // is "./a/".
        const std::size_t slash = path.rfind('/', path.size() - 2);
        const auto parent = m_folderIndex.find(path.substr(0, slash + 1));
        if (parent != m_folderIndex.end())
            folder.parent = static_cast<std::int64_t>(parent->second);
    }
}

ScanBaseline::Folder* ScanBaseline::folder(std::string_view path)
{
    if (m_lastFolder && *m_lastFolder->path == path)
        return m_lastFolder;
    m_key.assign(path);
    const auto found = m_folderIndex.find(m_key);
    m_lastFolder = found == m_folderIndex.end() ? nullptr : &m_folders[found->second];
    return m_lastFolder;
}

ScanBaseline::File* ScanBaseline::file(Folder& folder, std::string_view name)
{
    return file(folder, nameHash(name));
}

ScanBaseline::File* ScanBaseline::file(Folder& folder, std::uint64_t hash)
{
    const File wanted(hash, 0);
    const auto found = std::lower_bound(folder.files.begin(), folder.files.end(), wanted);
    // lower_bound may stop at the next larger hash, so equality is checked too.
    return found != folder.files.end() && found->hash() == wanted.hash() ? &*found : nullptr;
}

ScanBaseline::File* ScanBaseline::file(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return nullptr;
    Folder* const holder = folder(path.substr(0, slash + 1));
    return holder ? file(*holder, path.substr(slash + 1)) : nullptr;
}
