/*
 * Builds a tree from the flat rows of a report, then answers questions about its nodes. The
 * constructor does all the placing: one pass indexes folder rows by path, a second climbs from
 * each row to the nearest ancestor that already has a node and adds what is lacking from the top
 * down. Afterwards the accessors go from node to row through the node's item. Nodes without a row
 * get their path from two parallel arrays instead, as a prefix of some row's path.
 */
#include "ReportTreemap.h"

#include "RecordedReport.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr std::string_view kRootPath = "./";

// "./a/b/" -> "./a/", "./a/f" -> "./a/", "./a/" -> "./"; "./" has no parent.
std::string_view parentPath(std::string_view path)
{
    // Besides ending the climb at "./", this keeps size() - 2 below from wrapping around on
    // shorter paths.
    if (path.size() <= kRootPath.size())
        return {};
    // Starting at the last byte but one skips a folder's closing slash: in "./a/b/" the search
    // starts at index 4 and finds the slash at 3, which gives "./a/".
    const std::size_t slash = path.rfind('/', path.size() - 2);
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

} // namespace

ReportTreemap::ReportTreemap(const RecordedReport& report)
    : m_report(&report)
{
    const std::size_t rows = report.rowCount();
    m_nodeOfRow.assign(rows, TreemapTree::kNone);
    m_tree.reserve(rows + 1);

    // Pass one: every folder row by its path; the root by "./" or the Main label.
    std::unordered_map<std::string_view, std::uint32_t> folderRows;
    // The keys are views of the report's bytes, not copies.
    folderRows.reserve(report.isFileList() ? 0 : rows);
    std::uint32_t rootRow = TreemapTree::kNone;
    for (std::size_t i = 0; i < rows; ++i) {
        const RecordedRow row = report.row(i);
        if (row.kind != RecordedRowKind::Folder)
            continue;
        if (row.mainLabel || row.pathBytes == kRootPath) {
            // The first matching row becomes the root; later ones do not replace it.
            if (rootRow == TreemapTree::kNone)
                rootRow = std::uint32_t(i);
        } else {
            folderRows.emplace(row.pathBytes, std::uint32_t(i));
        }
    }
    m_tree.add(TreemapTree::kNone, rootRow == TreemapTree::kNone ? 0 : double(report.row(rootRow).sizeThousands),
               rootRow);
    if (rootRow != TreemapTree::kNone)
        m_nodeOfRow[rootRow] = m_tree.root();
    else
        m_madeUpNodes.push_back(m_tree.root()), m_madeUp.push_back({0, 0});

    // Folders a file list passes through, made up as they are met.
    std::unordered_map<std::string_view, std::uint32_t> madeUpFolders;

    // Pass two: each row's node, after the nodes of the folders above it, so
    // that a parent's index is always below its children's. `chain` holds the
    // rows (or made-up folders) still without a node, deepest first.
    struct Pending {
        std::string_view path;
        std::uint32_t row;
        bool madeUp;
    };
    std::vector<Pending> chain;
    for (std::size_t i = 0; i < rows; ++i) {
        const RecordedRow row = report.row(i);
        // A row may already have its node if it was added as an ancestor of an earlier row; adding
        // it again would count its weight twice.
        if (row.kind == RecordedRowKind::Debug || m_nodeOfRow[i] != TreemapTree::kNone || i == rootRow)
            continue;
        chain.clear();
        chain.push_back({row.pathBytes, std::uint32_t(i), false});
        std::uint32_t parentNode = m_tree.root();
        // With nothing placed yet, the listed file "./a/b/f" puts itself, "./a/b/" and "./a/" on
        // the chain. A later "./a/b/g" finds "./a/b/" at once and adds only itself.
        for (std::string_view up = parentPath(row.pathBytes); !up.empty() && up != kRootPath; up = parentPath(up)) {
            if (const auto found = folderRows.find(up); found != folderRows.end()) {
                if (const std::uint32_t node = m_nodeOfRow[found->second]; node != TreemapTree::kNone) {
                    parentNode = node;
                    break;
                }
                chain.push_back({up, found->second, false});
            } else if (row.kind == RecordedRowKind::File) {
                if (const auto made = madeUpFolders.find(up); made != madeUpFolders.end()) {
                    parentNode = made->second;
                    break;
                }
                chain.push_back({up, std::uint32_t(i), true});
            }
        }
        // Run backwards, the chain yields the highest folder first, and each node added becomes
        // the parent of the next.
        for (auto pending = chain.rbegin(); pending != chain.rend(); ++pending) {
            if (pending->madeUp) {
                parentNode = m_tree.add(parentNode, 0, TreemapTree::kNone);
                madeUpFolders.emplace(pending->path, parentNode);
                // Both arrays grow together, in the order nodes are added; pathBytes() relies on
                // this for its binary search.
                m_madeUpNodes.push_back(parentNode);
                m_madeUp.push_back({pending->row, std::uint32_t(pending->path.size())});
            } else {
                parentNode = m_tree.add(parentNode, double(report.row(pending->row).sizeThousands), pending->row);
                m_nodeOfRow[pending->row] = parentNode;
            }
        }
    }
    m_tree.finish();
}

bool ReportTreemap::isFileList() const
{
    return m_report->isFileList();
}

bool ReportTreemap::isCompared() const
{
    return m_report->isCompared();
}

std::uint32_t ReportTreemap::nodeOfRow(std::size_t row) const
{
    return row < m_nodeOfRow.size() ? m_nodeOfRow[row] : TreemapTree::kNone;
}

bool ReportTreemap::isFile(std::uint32_t node) const
{
    // A made-up folder has no row, so kNone must be ruled out before the report is asked.
    const std::uint32_t row = m_tree.node(node).item;
    return row != TreemapTree::kNone && m_report->row(row).kind == RecordedRowKind::File;
}

std::string_view ReportTreemap::pathBytes(std::uint32_t node) const
{
    if (node == m_tree.root())
        return kRootPath;
    const std::uint32_t row = m_tree.node(node).item;
    if (row != TreemapTree::kNone)
        return m_report->row(row).pathBytes;
    // The position found in the node array is also the index into m_madeUp. A folder stored with
    // length 4 on the row of "./a/b/f" reads as "./a/".
    const auto found = std::lower_bound(m_madeUpNodes.begin(), m_madeUpNodes.end(), node);
    const MadeUpFolder& folder = m_madeUp[std::size_t(found - m_madeUpNodes.begin())];
    return m_report->row(folder.row).pathBytes.substr(0, folder.length);
}

QString ReportTreemap::shownPath(std::uint32_t node) const
{
    const std::uint32_t row = m_tree.node(node).item;
    if (row != TreemapTree::kNone)
        return m_report->shownPath(row);
    const std::string_view bytes = pathBytes(node);
    // Bytes that are not valid UTF-8 become replacement characters, so this text is for display
    // and may not lead back to the file.
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString ReportTreemap::name(std::uint32_t node) const
{
    const QString path = shownPath(node);
    // These labels are kept whole, as cutting at a slash would leave only their last part.
    if (node == m_tree.root() || (m_tree.node(node).item != TreemapTree::kNone && m_report->row(m_tree.node(node).item).mainLabel))
        return path;
    const bool folder = path.endsWith(QLatin1Char('/'));
    const qsizetype end = path.size() - (folder ? 1 : 0);
    // For "./a/b/", end is 5 and the slash is at 3, leaving one character, "b". Without a slash
    // the index is -1 and the whole text up to end is kept.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

std::size_t ReportTreemap::bytesHeld() const
{
    // Capacities are counted rather than sizes, so that reserved but unused room is included.
    return m_tree.bytesHeld() + m_nodeOfRow.capacity() * sizeof(std::uint32_t)
        + m_madeUp.capacity() * sizeof(MadeUpFolder) + m_madeUpNodes.capacity() * sizeof(std::uint32_t);
}
