#include "ScanBaseline.h"

#include <algorithm>

std::uint64_t ScanBaseline::nameHash(std::string_view name)
{
    // FNV-1a over the bytes, then mixed: names of one folder that share a
    // hash (about one pair in 10^19 for a folder of a million) count as one.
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
    m_openNames.emplace_back();
}

void ScanBaseline::fileListed(const std::string& folderPath, std::string_view name, std::int64_t bytes)
{
    if (m_keep == Files::NameHashes && !m_openNames.empty()) {
        m_openNames.back().push_back(nameHash(name));
    } else if (m_keep == Files::Sizes) {
        m_key.assign(folderPath);
        m_key += name;
        const auto [place, added] = m_files.try_emplace(m_key);
        if (added) {
            place->second.thousands = ExactSum(static_cast<std::uint64_t>(bytes / 1000));
            place->second.bytes = ExactSum(static_cast<std::uint64_t>(bytes));
            m_fileOrder.emplace_back(&place->first, &place->second);
        }
    }
}

void ScanBaseline::folderDone(const std::string& path, const FolderFigures& figures)
{
    const auto [place, added] = m_folderIndex.try_emplace(path, m_folders.size());
    Folder folder;
    folder.path = &place->first;
    folder.figures = figures;
    if (!m_openNames.empty()) {
        folder.nameHashes = std::move(m_openNames.back());
        m_openNames.pop_back();
        std::ranges::sort(folder.nameHashes);
        folder.nameHashes.shrink_to_fit();
    }
    if (added)
        m_folders.push_back(std::move(folder));
}

void ScanBaseline::linkFolders()
{
    for (Folder& folder : m_folders) {
        const std::string& path = *folder.path;
        if (path.size() <= 2)
            continue; // "./", the start folder
        const std::size_t slash = path.rfind('/', path.size() - 2);
        const auto parent = m_folderIndex.find(path.substr(0, slash + 1));
        if (parent != m_folderIndex.end())
            folder.parent = static_cast<std::int64_t>(parent->second);
    }
}

ScanBaseline::Folder* ScanBaseline::folder(std::string_view path)
{
    m_key.assign(path);
    const auto found = m_folderIndex.find(m_key);
    return found == m_folderIndex.end() ? nullptr : &m_folders[found->second];
}

ScanBaseline::File* ScanBaseline::file(std::string_view path)
{
    m_key.assign(path);
    const auto found = m_files.find(m_key);
    return found == m_files.end() ? nullptr : &found->second;
}
