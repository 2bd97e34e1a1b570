#include "FolderSnapshot.h"

#include <algorithm>

void FolderSnapshot::read(std::size_t budget, const std::atomic<bool>* stop)
{
    FolderEntry entry;
    // Most folders are small: room for a few entries at once, rather than
    // growing one by one.
    if (items.capacity() == 0)
        items.reserve(std::min<std::size_t>(budget, 4));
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
