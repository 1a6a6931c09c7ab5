#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnvek {

/// The words of a list as a trie in flat arrays, so that neither building nor releasing it recurses. Never changes
/// once built; any thread may read it.
///
/// A node stands where a word ends or words part. The characters that lead to it from its parent, its label, lie in
/// consecutive cells, between marks that say what a walk runs into at either end:
///
///     parent's NodeId, kLabelStart, symbol, ..., symbol, kWordEnd or kFork, own NodeId
class WordTrie {
public:
    /// One of the marks below, or a character of the list; those are numbered from `kFirstCharacter`.
    using Symbol = uint32_t;
    using NodeId = uint32_t;
    /// An index into `cells()`.
    using Cell = uint32_t;

    static constexpr Symbol kUnlisted = 0;  ///< Every character that no word has.
    static constexpr Symbol kLabelStart = 1;
    static constexpr Symbol kWordEnd = 2;  ///< Ends the label of a node without children.
    static constexpr Symbol kFork = 3;     ///< Ends the label of a node with children; a word may end there too.
    static constexpr Symbol kFirstCharacter = 4;

    static constexpr NodeId kRoot = 0;

    struct Node {
        Cell first = 0;  ///< The label's first and last character. The root has no label.
        Cell last = 0;
        NodeId firstChild = 0;  ///< The children end where those of the next node begin.
        bool terminal = false;
    };

    /// From the text of a word list, which is not needed afterwards.
    explicit WordTrie(std::string_view list);

    /// Level by level, with one more at the end that only closes the last node's children.
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<uint32_t>& cells() const { return cells_; }
    /// For each symbol, how many cells hold it. `kWordEnd` counts every word.
    const std::vector<uint32_t>& symbolUses() const { return symbolUses_; }

    /// The symbol of each character of a text.
    std::vector<Symbol> Translate(std::string_view text) const;

private:
    void Insert(NodeId parent, std::string_view label, bool terminal, bool hasChildren);
    void Append(Symbol symbol);
    Symbol Intern(uint64_t hash);

    std::vector<Node> nodes_;
    std::vector<uint32_t> cells_;
    std::vector<uint32_t> symbolUses_;
    std::unordered_map<uint64_t, Symbol> symbolOfHash_;
};

}  // namespace tarnvek
