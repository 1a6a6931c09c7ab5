#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_set>

#include "native/files/heap_bytes.h"
#include "native/sensitive/word_trie.h"

namespace tarnvek {

/// A word filter. Owned by the handle table and by the calls in progress. Any number of threads may use its const
/// operations at once.
class Sensitive {
public:
    /// The trie and its searches take some twenty bytes for each byte of the list, and a small stream can inflate to a
    /// very long one. Ten thousand words are about a hundredth of this.
    static constexpr size_t kMaxListSize = size_t{16} << 20;

    /// Logs the reason and returns null when the list cannot be inflated or is too long.
    static std::shared_ptr<Sensitive> Load(ByteView data, bool compressed);

    explicit Sensitive(std::string_view list) : words_(list) {}

    // Recorded for the callers' sake; neither changes what is found.
    int32_t mode = 2;
    std::unordered_set<uint64_t> excludes;

    void Exclude(std::string_view text);

    /// Whether the characters of some word occur in the text in order.
    bool Check(std::string_view text) const;

    /// Turns each character of every occurrence into one '*' and closes the gaps. Returns the new size; a text that
    /// shrinks gets a zero byte there.
    size_t Censor(std::span<char> text) const;

private:
    WordTrie words_;
};

}  // namespace tarnvek
