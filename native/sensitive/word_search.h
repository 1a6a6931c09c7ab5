#pragma once

#include <span>
#include <vector>

#include "native/sensitive/word_trie.h"

/// Finds the words of a trie as subsequences of a text. The cost is the length of the text plus the number of cells
/// reached, never their product. Any thread.
namespace tarnvek::WordSearch {

bool ContainsWord(const WordTrie& trie, std::span<const WordTrie::Symbol> text);

/// For each character, whether it takes part in any occurrence of any word.
std::vector<bool> MarkOccurrences(const WordTrie& trie, std::span<const WordTrie::Symbol> text);

}  // namespace tarnvek::WordSearch
