#pragma once

#include "TreemapTree.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

class RecordedReport;

// The map's tree of a run's rows. Each row's size is the part of the space
// the report gives that row alone (a folder row counts what its child rows do
// not: all of its subtree with top-level totals only, its own files with a row
// per folder), so a folder row's size is its node's own weight and the child
// rows' nodes lie on it; the whole of a node is what the report shows of its
// subtree. A folder is placed under the nearest folder above it that has a
// row (found by the path's bytes); the start folder is the root, made up when
// the report has no row of its own for it (Folders Over). In a file list
// (Files Over) every listed file is a node under nodes for the folders its
// path passes through, which weigh only what their files do. Debug rows are
// left out. The rows of what a compared run found gone are placed by their
// path like the others (what is gone never has a row of the run).
//
// A node's `item` is its row, or TreemapTree::kNone for a folder the map made
// up. The recording is read, not copied: it must stay as it is while this
// tree is in use.
class ReportTreemap {
public:
    explicit ReportTreemap(const RecordedReport& report);

    const TreemapTree& tree() const { return m_tree; }
    const RecordedReport& report() const { return *m_report; }
    bool isFileList() const;
    // The run was compared with a saved scan: rows carry their change, and
    // the rows of what is gone are nodes too, of the size they had there.
    bool isCompared() const;

    // The node of row `row`, or kNone (a debug row, or a row past the end).
    std::uint32_t nodeOfRow(std::size_t row) const;
    // True where the node is a listed file; false for folders.
    bool isFile(std::uint32_t node) const;
    // The node's path as the file system's bytes: "./a/b/" for a folder, "./a/f"
    // for a file; the root's is "./".
    std::string_view pathBytes(std::uint32_t node) const;
    // The path as the report shows it (the root: the start folder's own path
    // where the report gives it, else "./").
    QString shownPath(std::uint32_t node) const;
    // The last name of the path ("b" for "./a/b/"), or the shown path of the root.
    QString name(std::uint32_t node) const;

    // Bytes held beyond the object itself (the recording not counted).
    std::size_t bytesHeld() const;

private:
    // A folder the map made up: its path is the first `length` bytes of row `row`'s.
    struct MadeUpFolder {
        std::uint32_t row = 0;
        std::uint32_t length = 0;
    };

    const RecordedReport* m_report;
    TreemapTree m_tree;
    std::vector<std::uint32_t> m_nodeOfRow;
    std::vector<MadeUpFolder> m_madeUp; // by node index, for nodes without a row, in node order
    std::vector<std::uint32_t> m_madeUpNodes; // their nodes, ascending
};
