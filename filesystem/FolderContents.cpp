/*
 * Replays a folder's snapshot to the walk, then goes on with the snapshot's still open listing
 * unless it was read to completion. Two cursors, one over the run files and one over the items,
 * are merged into a single order, and next() and takeFiles() advance the same pair, so the walk
 * can mix them freely. openSubfolder() works on what next() remembered of its last entry.
 */
#include "FolderContents.h"

#include "LookAheadReader.h"

#include <algorithm>

FolderContents::FolderContents(LookAheadReader& reader, std::shared_ptr<FolderSnapshot> snapshot)
    : m_reader(reader)
    , m_snapshot(std::move(snapshot))
{
}

FolderContents::~FolderContents()
{
    m_reader.done(std::move(m_snapshot));
}

std::size_t FolderContents::runFilesBeforeNextItem() const
{
    // With runFilesBefore at 3 and m_nextRunFile at 1, run files 1 and 2 still precede the item.
    // After the last item, all remaining run files are due.
    return m_next < m_snapshot->items.size() ? m_snapshot->items[m_next].runFilesBefore : m_snapshot->runFiles.size();
}

FileRun FolderContents::runFiles(std::size_t first, std::size_t end) const
{
    // The range must not be empty. Each record holds running totals including itself, so with
    // bytesThrough of 100, 350 and 400, files 1 up to 3 make 2 files of 300 bytes.
    const FolderSnapshot::RunFile& last = m_snapshot->runFiles[end - 1];
    if (first == 0)
        return FileRun{end, last.thousandsThrough, last.bytesThrough};
    const FolderSnapshot::RunFile& before = m_snapshot->runFiles[first - 1];
    return FileRun{end - first, last.thousandsThrough - before.thousandsThrough, last.bytesThrough - before.bytesThrough};
}

bool FolderContents::next(FolderEntry& entry)
{
    if (m_nextRunFile < runFilesBeforeNextItem()) {
        // A file a run could have taken, should the walk ask for it on its
        // own: its name, sizes (what it counts, both) and its one link;
        // where it lies (device, inode) matters only for a file of several.
        const FolderSnapshot::RunFile& file = m_snapshot->runFiles[m_nextRunFile];
        entry.facts() = {};
        entry.size = entry.diskSize = static_cast<std::int64_t>(runFiles(m_nextRunFile, m_nextRunFile + 1).bytes);
        ++m_nextRunFile;
        entry.linkCount = 1;
        entry.name = std::string_view(m_snapshot->names.data() + file.nameOffset, file.nameLength);
        m_lastTask = nullptr;
        return true;
    }
    if (m_next < m_snapshot->items.size()) {
        const FolderSnapshot::Item& item = m_snapshot->items[m_next++];
        entry.name = m_snapshot->nameOf(item);
        entry.facts() = item.facts;
        // Points into the entry's name without copying it, so it serves openSubfolder() only until
        // the next entry is read.
        m_lastName = entry.name.data();
        m_lastInode = entry.inode;
        m_lastTask = item.task.get();
        return true;
    }
    // An entry from the listing itself was not read ahead, so no task goes with it.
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
    for (;;) {
        // With 10 files waiting, a limit of 8 and 5 in the run, 3 are tried at once. The inner min
        // keeps the unsigned subtraction from wrapping when the run is already over its limit.
        if (const std::size_t before = runFilesBeforeNextItem(); m_nextRunFile < before) {
            // As many as the run may take at once, else one by one.
            const auto count = static_cast<std::size_t>(
                std::min<std::uint64_t>(before - m_nextRunFile, limits.files - std::min(run.files, limits.files)));
            if (count > 0
                && run.addAll(runFiles(m_nextRunFile, m_nextRunFile + count), m_snapshot->largestRunFileThousands, limits))
                m_nextRunFile += count;
            // Also finds the exact stopping point when addAll() refused the batch. A refused file
            // leaves the cursor on it, so next() gives it.
            for (; m_nextRunFile < before; ++m_nextRunFile) {
                const auto bytes = static_cast<std::int64_t>(runFiles(m_nextRunFile, m_nextRunFile + 1).bytes);
                if (!run.add(bytes, bytes, 1, limits))
                    return;
            }
        }
        if (m_next == items.size())
            break;
        // The cursor moves only after the item has joined, so a folder or a refused file is left
        // for next().
        if (!run.add(items[m_next].facts, limits))
            return;
        ++m_next;
    }
    if (!m_snapshot->complete)
        m_snapshot->listing.takeFiles(run, limits);
}

// Must follow the next() that gave the folder: takeFiles() does not update the remembered name,
// inode and task.
std::unique_ptr<OpenFolder> FolderContents::openSubfolder()
{
    return std::make_unique<FolderContents>(
        m_reader, m_reader.open(m_snapshot->listing.subfolder(m_lastName, m_lastInode), m_lastTask));
}
