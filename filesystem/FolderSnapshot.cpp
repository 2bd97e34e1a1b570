#include "FolderSnapshot.h"

#include <algorithm>
#include <string>

void FolderSnapshot::read(std::size_t budget, const std::atomic<bool>* stop, const RunLimits* runs)
{
    FolderEntry entry;
    // Room for the entries the first piece of the listing holds, at once
    // rather than growing entry by entry: most folders come whole in it.
    if (items.capacity() == 0 && runFiles.capacity() == 0) {
        const FolderListing::Buffered first = listing.buffered();
        const std::size_t records = std::min(budget, first.records);
        // Most entries are files: with runs, the RunFiles get the room, and
        // the other entries grow from a few.
        if (runs) {
            runFiles.reserve(records);
            items.reserve(std::min<std::size_t>(records, 4));
        } else {
            items.reserve(records);
        }
        names.reserve(records == first.records ? first.nameBytes : first.nameBytes / first.records * records);
    }
    // What the RunFiles add up to so far: a run of the walk takes some of
    // them, so as long as all of them fit in one run, any run of them does.
    FileRun allRunFiles;
    if (runs && !runFiles.empty()) {
        allRunFiles.files = runFiles.size();
        allRunFiles.thousands = runFiles.back().thousandsThrough;
        allRunFiles.bytes = runFiles.back().bytesThrough;
    }
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    while (entries() < budget) {
        if (stopped())
            return;
        if (runs) {
            // The files that join straight from the listing, within the
            // budget; only a file of one link: nobody asks where else it is.
            RunLimits forRunFiles = *runs;
            forRunFiles.files = std::min<std::uint64_t>(runs->files, allRunFiles.files + (budget - entries()));
            listing.takeFiles(allRunFiles, forRunFiles, true, [this, &allRunFiles, &stopped](const char* name) {
                keepRunFile(name, allRunFiles);
                return !stopped();
            });
            if (entries() >= budget || stopped())
                return;
        }
        if (!listing.next(entry)) {
            complete = true;
            // Nothing will be opened relative to a folder without
            // subfolders: its descriptor goes now, on the thread that read
            // it, rather than wait with the folder for the walk.
            if (!hasSubfolders())
                listing.close();
            return;
        }
        // An entry of unknown kind that next() found to be a file may join
        // the RunFiles too (only a file of one link, as above).
        if (runs && entry.linkCount == 1 && allRunFiles.add(entry.facts(), *runs)) {
            keepRunFile(entry.name.data(), allRunFiles);
            continue;
        }
        const auto nameOffset = static_cast<std::uint32_t>(names.size());
        const auto nameLength = static_cast<std::uint32_t>(entry.name.size());
        names.append(entry.name.data(), entry.name.size() + 1); // with its NUL
        items.push_back(Item{nameOffset, nameLength, entry.facts(), nullptr, static_cast<std::uint32_t>(runFiles.size())});
    }
}

void FolderSnapshot::keepRunFile(const char* name, const FileRun& allRunFiles)
{
    const std::uint64_t thousandsBefore = runFiles.empty() ? 0 : runFiles.back().thousandsThrough;
    const auto nameOffset = static_cast<std::uint32_t>(names.size());
    const auto nameLength = static_cast<std::uint32_t>(std::char_traits<char>::length(name));
    names.append(name, nameLength + 1); // with its NUL
    runFiles.push_back(RunFile{allRunFiles.thousands, allRunFiles.bytes, nameOffset, nameLength});
    largestRunFileThousands = std::max(largestRunFileThousands, allRunFiles.thousands - thousandsBefore);
}

bool FolderSnapshot::isSubfolder(const Item& item) const
{
    const std::string_view name = nameOf(item);
    return item.facts.isFolder && name != "." && name != "..";
}

bool FolderSnapshot::hasSubfolders() const
{
    return std::any_of(items.begin(), items.end(), [this](const Item& item) { return isSubfolder(item); });
}
