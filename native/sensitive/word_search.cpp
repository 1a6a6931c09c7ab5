#include "native/sensitive/word_search.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Two sweeps over the text. The forward one gives each character of the trie the earliest position at which the way
// down to it can be spelled. The backward one climbs from the ends of the words found, and meets each character above
// them at the latest position that still leaves room for the rest of a word. Wherever the text has that character
// between those two positions, it takes part in an occurrence.
//
// In each sweep a cell waits, at most once, in the line of its symbol until the text brings that symbol. The marks at
// the ends of labels have lines too, which keeps the loops over characters free of branches that cannot be predicted.

namespace tarnvek::WordSearch {
namespace {

using Cell = WordTrie::Cell;
using NodeId = WordTrie::NodeId;
using Symbol = WordTrie::Symbol;

/// One queue of cells for each symbol, side by side in one array.
class WaitingLines {
public:
    void Reset(const WordTrie& trie) {
        if (places_.size() < trie.cells().size()) places_.resize(trie.cells().size());
        lines_.clear();
        Cell* start = places_.data();
        for (const uint32_t uses : trie.symbolUses()) {
            lines_.push_back({start, start, start});
            start += uses;
        }
    }

    void Add(Symbol symbol, Cell cell) { *lines_[symbol].tail++ = cell; }
    bool IsEmpty(Symbol symbol) const { return lines_[symbol].head == lines_[symbol].tail; }

    /// Empties a line. Cells added while the result is walked wait for the symbol's next turn.
    std::span<const Cell> Take(Symbol symbol) {
        Line& line = lines_[symbol];
        return {std::exchange(line.head, line.tail), line.tail};
    }

    /// The cells added since the last call for this symbol. They stay in line.
    std::span<const Cell> Newcomers(Symbol symbol) {
        Line& line = lines_[symbol];
        return {std::exchange(line.seen, line.tail), line.tail};
    }

private:
    struct Line {
        Cell* head;
        Cell* seen;
        Cell* tail;
    };

    std::vector<Line> lines_;
    std::vector<Cell> places_;
};

/// Kept by each thread, so that a search neither allocates nor clears anything of the size of the trie. What is stored
/// by cell or node is only meaningful for those that the last forward sweep reached.
struct Scratch {
    WaitingLines forward;
    WaitingLines backward;
    std::vector<uint32_t> earliest;     ///< By cell.
    std::vector<uint32_t> coveredFrom;  ///< By symbol: the least `earliest` of its cells in the backward sweep so far.
    std::vector<uint8_t> climbing;      ///< By node: its label has joined the backward sweep, or will from the start.
};

class Search {
public:
    explicit Search(const WordTrie& trie) : trie_(trie), nodes_(trie.nodes().data()), cells_(trie.cells().data()) {
        if (scratch_.earliest.size() < trie.cells().size()) scratch_.earliest.resize(trie.cells().size());
        if (scratch_.climbing.size() < trie.nodes().size()) scratch_.climbing.resize(trie.nodes().size());
        scratch_.climbing[WordTrie::kRoot] = true;  // It has no label to climb.
        scratch_.forward.Reset(trie);
        QueueChildren(WordTrie::kRoot);
    }

    bool foundWord() const { return !scratch_.forward.IsEmpty(WordTrie::kWordEnd); }

    void StepForward(Symbol symbol, uint32_t position) {
        for (const Cell cell : scratch_.forward.Take(symbol)) {
            scratch_.earliest[cell] = position;
            Queue(scratch_.forward, cell + 1);
        }
        for (const Cell mark : scratch_.forward.Take(WordTrie::kFork)) {
            const NodeId node = cells_[mark + 1];
            scratch_.climbing[node] = nodes_[node].terminal;
            if (nodes_[node].terminal) scratch_.forward.Add(WordTrie::kWordEnd, mark);
            QueueChildren(node);
        }
    }

    void TurnBack() {
        scratch_.backward.Reset(trie_);
        scratch_.coveredFrom.assign(trie_.symbolUses().size(), UINT32_MAX);
        for (const Cell mark : scratch_.forward.Take(WordTrie::kWordEnd)) Queue(scratch_.backward, mark - 1);
    }

    /// Whether a character that the backward sweep has not passed yet is already known to take part in an occurrence.
    /// The answer is final for the one that it will step over next.
    bool Covers(Symbol symbol, size_t position) {
        uint32_t from = scratch_.coveredFrom[symbol];
        for (const Cell cell : scratch_.backward.Newcomers(symbol)) from = std::min(from, scratch_.earliest[cell]);
        scratch_.coveredFrom[symbol] = from;
        return from <= position;
    }

    void StepBackward(Symbol symbol) {
        for (const Cell cell : scratch_.backward.Take(symbol)) Queue(scratch_.backward, cell - 1);
        for (const Cell mark : scratch_.backward.Take(WordTrie::kLabelStart)) {
            const NodeId parent = cells_[mark - 1];
            if (!std::exchange(scratch_.climbing[parent], true)) Queue(scratch_.backward, nodes_[parent].last);
        }
    }

private:
    static Scratch& ThreadScratch() {
        thread_local Scratch scratch;
        return scratch;
    }

    void Queue(WaitingLines& lines, Cell cell) const { lines.Add(cells_[cell], cell); }

    void QueueChildren(NodeId node) {
        const NodeId end = nodes_[node + 1].firstChild;
        for (NodeId child = nodes_[node].firstChild; child < end; ++child) Queue(scratch_.forward, nodes_[child].first);
    }

    const WordTrie& trie_;
    const WordTrie::Node* nodes_;
    const uint32_t* cells_;
    Scratch& scratch_ = ThreadScratch();
};

}  // namespace

bool ContainsWord(const WordTrie& trie, std::span<const Symbol> text) {
    Search search(trie);
    for (uint32_t position = 0; position < text.size() && !search.foundWord(); ++position) {
        search.StepForward(text[position], position);
    }
    return search.foundWord();
}

std::vector<bool> MarkOccurrences(const WordTrie& trie, std::span<const Symbol> text) {
    Search search(trie);
    for (uint32_t position = 0; position < text.size(); ++position) search.StepForward(text[position], position);
    search.TurnBack();

    std::vector<bool> marked(text.size());
    const auto isDecided = [&](size_t at) { return text[at] == WordTrie::kUnlisted || search.Covers(text[at], at); };
    size_t firstUndecided = 0;
    for (size_t position = text.size(); position-- > 0;) {
        marked[position] = search.Covers(text[position], position);
        // A text that spells much of the list, which is when the sweep is dear, is soon covered from end to end.
        while (firstUndecided < position && isDecided(firstUndecided)) ++firstUndecided;
        if (firstUndecided < position) search.StepBackward(text[position]);
    }
    return marked;
}

}  // namespace tarnvek::WordSearch
