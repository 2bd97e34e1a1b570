#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The weights a map of the space shows, as a tree. Each node stands for one
// thing of the report (a folder, or a listed file) named by `item`; its own
// weight is what it holds itself (a folder's own files together, a file's
// size), and its whole weight adds the whole weights of its children.
// Plain C++ over numbers, so that the layout can be built and tested
// without a display.
class TreemapTree {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Node {
        double whole = 0;    // own weight plus the children's whole weights
        double own = 0;      // the node's own weight
        std::uint32_t parent = kNone;
        std::uint32_t firstChild = 0; // into children(): the children, heaviest first
        std::uint32_t childCount = 0;
        std::uint32_t item = kNone;   // what the node stands for, for the caller
    };

    // Adds a node under `parent` (kNone for a root; the first root added is
    // the tree's root) and returns its index. Nodes may come in any order as
    // long as a parent is added before its children.
    std::uint32_t add(std::uint32_t parent, double ownWeight, std::uint32_t item);
    // Makes room for `nodes` nodes at once, where the caller knows about how many come.
    void reserve(std::size_t nodes) { m_nodes.reserve(nodes); }

    // Once every node is added: adds the whole weights up and orders each
    // node's children heaviest first. Adding more nodes afterwards needs
    // another call.
    void finish();

    bool empty() const { return m_nodes.empty(); }
    std::size_t size() const { return m_nodes.size(); }
    std::uint32_t root() const { return 0; }
    const Node& node(std::uint32_t index) const { return m_nodes[index]; }
    // The children of `index`, heaviest first (after finish()).
    std::span<const std::uint32_t> children(std::uint32_t index) const;

    // The bytes held beyond the object itself.
    std::size_t bytesHeld() const;

private:
    std::vector<Node> m_nodes;
    std::vector<std::uint32_t> m_children;
};
