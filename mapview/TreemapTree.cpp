#include "TreemapTree.h"

#include <algorithm>
#include <cassert>

std::uint32_t TreemapTree::add(std::uint32_t parent, double ownWeight, std::uint32_t item)
{
    assert(parent == kNone || parent < m_nodes.size());
    const auto index = static_cast<std::uint32_t>(m_nodes.size());
    m_nodes.push_back(Node{ownWeight, ownWeight, parent, 0, 0, item});
    return index;
}

void TreemapTree::finish()
{
    // A parent always has a lower index than its children, so one pass from
    // the last node up adds every subtree into its parent after the subtree
    // itself is complete.
    for (Node& node : m_nodes)
        node.whole = node.own;
    for (std::size_t i = m_nodes.size(); i-- > 1;) {
        if (const std::uint32_t parent = m_nodes[i].parent; parent != kNone)
            m_nodes[parent].whole += m_nodes[i].whole;
    }

    // Children side by side, each node's heaviest first.
    for (Node& node : m_nodes)
        node.childCount = 0;
    for (const Node& node : m_nodes) {
        if (node.parent != kNone)
            ++m_nodes[node.parent].childCount;
    }
    std::uint32_t next = 0;
    for (Node& node : m_nodes) {
        node.firstChild = next;
        next += node.childCount;
    }
    m_children.assign(next, 0);
    std::vector<std::uint32_t> filled(m_nodes.size(), 0);
    for (std::uint32_t i = 0; i < m_nodes.size(); ++i) {
        if (const std::uint32_t parent = m_nodes[i].parent; parent != kNone)
            m_children[m_nodes[parent].firstChild + filled[parent]++] = i;
    }
    for (const Node& node : m_nodes) {
        const auto first = m_children.begin() + node.firstChild;
        std::stable_sort(first, first + node.childCount,
                         [this](std::uint32_t a, std::uint32_t b) { return m_nodes[a].whole > m_nodes[b].whole; });
    }
}

std::span<const std::uint32_t> TreemapTree::children(std::uint32_t index) const
{
    const Node& node = m_nodes[index];
    return {m_children.data() + node.firstChild, node.childCount};
}

std::size_t TreemapTree::bytesHeld() const
{
    return m_nodes.capacity() * sizeof(Node) + m_children.capacity() * sizeof(std::uint32_t);
}
