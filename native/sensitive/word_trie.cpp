#include "native/sensitive/word_trie.h"

#include <algorithm>
#include <queue>
#include <span>

#include "native/sensitive/text_char.h"

namespace tarnvek {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// A word whose last character declares more bytes than it has can never match.
bool EndsOnCharacter(std::string_view word) {
    size_t offset = 0;
    while (offset < word.size()) offset += TextChar::DeclaredLength(word[offset]);
    return offset == word.size();
}

/// The distinct words that can match, sorted, which puts those with a common beginning side by side.
std::vector<std::string_view> Parse(std::string_view list) {
    if (list.starts_with(kByteOrderMark)) list.remove_prefix(kByteOrderMark.size());
    std::vector<std::string_view> words;
    for (size_t start = 0; start < list.size();) {
        const std::string_view word = list.substr(start, list.find(';', start) - start);
        if (!word.empty() && EndsOnCharacter(word)) words.push_back(word);
        start += word.size() + 1;
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

/// The words that go on below a node. They agree in their first `depth` bytes and are all longer than that.
struct Branch {
    std::span<const std::string_view> words;
    size_t depth;
};

/// The character of `word` that starts at `offset`.
std::string_view CharacterAt(std::string_view word, size_t offset) {
    return word.substr(offset, TextChar::DeclaredLength(word[offset]));
}

/// Takes out of `branch` the words that go on with the same character as its first one.
std::span<const std::string_view> TakeAlike(Branch& branch) {
    const std::string_view next = CharacterAt(branch.words[0], branch.depth);
    size_t count = 1;
    while (count < branch.words.size() && CharacterAt(branch.words[count], branch.depth) == next) ++count;
    const auto alike = branch.words.first(count);
    branch.words = branch.words.subspan(count);
    return alike;
}

/// The offset at which the first of these sorted words ends, or parts from the others. They agree before `depth`.
size_t SharedDepth(std::span<const std::string_view> words, size_t depth) {
    while (depth < words.front().size()) {
        const std::string_view next = CharacterAt(words.front(), depth);
        if (words.back().substr(depth, next.size()) != next) break;
        depth += next.size();
    }
    return depth;
}

}  // namespace

WordTrie::WordTrie(std::string_view list) : nodes_(1), symbolUses_(kFirstCharacter) {
    const std::vector<std::string_view> words = Parse(list);

    // One branch for each node whose children are still to be made, in the order of the nodes.
    std::queue<Branch> pending({Branch{words, 0}});
    for (NodeId node = kRoot; !pending.empty(); ++node, pending.pop()) {
        Branch& branch = pending.front();
        nodes_[node].firstChild = static_cast<NodeId>(nodes_.size());
        while (!branch.words.empty()) {
            const auto alike = TakeAlike(branch);
            const size_t depth = SharedDepth(alike, branch.depth);
            const bool terminal = alike[0].size() == depth;
            const Branch below{alike.subspan(terminal ? 1 : 0), depth};
            Insert(node, alike[0].substr(branch.depth, depth - branch.depth), terminal, !below.words.empty());
            pending.push(below);
        }
    }
    nodes_.push_back({.firstChild = static_cast<NodeId>(nodes_.size())});
    symbolUses_[kWordEnd] = static_cast<uint32_t>(words.size());
}

void WordTrie::Insert(NodeId parent, std::string_view label, bool terminal, bool hasChildren) {
    Node node{.terminal = terminal};
    cells_.push_back(parent);
    Append(kLabelStart);
    node.first = static_cast<Cell>(cells_.size());
    ForEachCharHash(label, [&](uint64_t hash) { Append(Intern(hash)); });
    node.last = static_cast<Cell>(cells_.size() - 1);
    Append(hasChildren ? kFork : kWordEnd);
    cells_.push_back(static_cast<NodeId>(nodes_.size()));
    nodes_.push_back(node);
}

void WordTrie::Append(Symbol symbol) {
    cells_.push_back(symbol);
    ++symbolUses_[symbol];
}

WordTrie::Symbol WordTrie::Intern(uint64_t hash) {
    const auto [known, isNew] = symbolOfHash_.try_emplace(hash, static_cast<Symbol>(symbolUses_.size()));
    if (isNew) symbolUses_.push_back(0);
    return known->second;
}

std::vector<WordTrie::Symbol> WordTrie::Translate(std::string_view text) const {
    std::vector<Symbol> symbols;
    symbols.reserve(text.size());
    ForEachCharHash(text, [&](uint64_t hash) {
        const auto known = symbolOfHash_.find(hash);
        symbols.push_back(known != symbolOfHash_.end() ? known->second : kUnlisted);
    });
    return symbols;
}

}  // namespace tarnvek
