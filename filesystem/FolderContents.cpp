#include "FolderContents.h"

#include "LookAheadReader.h"

FolderContents::FolderContents(LookAheadReader& reader, std::shared_ptr<FolderSnapshot> snapshot)
    : m_reader(reader)
    , m_snapshot(std::move(snapshot))
{
}

FolderContents::~FolderContents()
{
    m_reader.done(std::move(m_snapshot));
}

bool FolderContents::next(FolderEntry& entry)
{
    if (m_next < m_snapshot->items.size()) {
        const FolderSnapshot::Item& item = m_snapshot->items[m_next++];
        entry.name = std::string_view(m_snapshot->names.data() + item.nameOffset, item.nameLength);
        entry.facts() = item.facts;
        m_lastName = entry.name.data();
        m_lastInode = entry.inode;
        m_lastTask = item.task.get();
        return true;
    }
    m_lastTask = nullptr;
    if (m_snapshot->complete || !m_snapshot->listing.next(entry))
        return false;
    m_lastName = entry.name.data();
    m_lastInode = entry.inode;
    return true;
}

void FolderContents::takeFiles(FileRun& run, const RunLimits& limits)
{
    const std::vector<FolderSnapshot::Item>& items = m_snapshot->items;
    while (m_next < items.size()) {
        if (!run.add(items[m_next].facts, limits))
            return;
        ++m_next;
    }
    if (!m_snapshot->complete)
        m_snapshot->listing.takeFiles(run, limits);
}

std::unique_ptr<OpenFolder> FolderContents::openSubfolder()
{
    return std::make_unique<FolderContents>(
        m_reader, m_reader.open(m_snapshot->listing.subfolder(m_lastName, m_lastInode), m_lastTask));
}
