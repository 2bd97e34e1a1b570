#include "FolderSnapshot.h"

#include <algorithm>

void FolderSnapshot::read(std::size_t budget, const std::atomic<bool>* stop)
{
    FolderEntry entry;
    // Room for the entries the first piece of the listing holds, at once
    // rather than growing entry by entry: most folders come whole in it.
    if (items.capacity() == 0) {
        const FolderListing::Buffered first = listing.buffered();
        const std::size_t records = std::min(budget, first.records);
        items.reserve(records);
        names.reserve(records == first.records ? first.nameBytes : first.nameBytes / first.records * records);
    }
    while (items.size() < budget) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        if (!listing.next(entry)) {
            complete = true;
            return;
        }
        items.push_back(Item{static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(entry.name.size()),
                             entry.facts(), nullptr});
        names.append(entry.name.data(), entry.name.size() + 1); // with its NUL
    }
}
