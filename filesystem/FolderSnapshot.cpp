#include "FolderSnapshot.h"

void FolderSnapshot::read(std::size_t budget, const std::atomic<bool>* stop)
{
    FolderEntry entry;
    while (items.size() < budget) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        if (!listing.next(entry)) {
            complete = true;
            return;
        }
        items.push_back(Item{static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(entry.name.size()),
                             entry.facts(), nullptr});
        names.append(entry.name);
        names.push_back('\0');
    }
}
