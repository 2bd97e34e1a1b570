#include "FolderContents.h"

#include "LookAheadReader.h"

void FolderSnapshot::read(std::size_t budget)
{
    FolderEntry entry;
    while (items.size() < budget) {
        if (!listing.next(entry)) {
            complete = true;
            return;
        }
        items.push_back(Item{static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(entry.name.size()),
                             entry.isFolder, entry.size, nullptr});
        names.append(entry.name);
        names.push_back('\0');
    }
}

FolderContents::FolderContents(LookAheadReader* reader, std::shared_ptr<FolderSnapshot> snapshot)
    : m_reader(reader)
    , m_snapshot(std::move(snapshot))
{
}

FolderContents::~FolderContents()
{
    if (m_reader && m_snapshot)
        m_reader->done(*m_snapshot);
}

bool FolderContents::next(FolderEntry& entry)
{
    if (m_next < m_snapshot->items.size()) {
        const FolderSnapshot::Item& item = m_snapshot->items[m_next++];
        entry.name = std::string_view(m_snapshot->names.data() + item.nameOffset, item.nameLength);
        entry.isFolder = item.isFolder;
        entry.size = item.size;
        entry.readAhead = item.task.get();
        return true;
    }
    entry.readAhead = nullptr;
    return !m_snapshot->complete && m_snapshot->listing.next(entry);
}
