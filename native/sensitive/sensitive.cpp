/*
 * Builds a filter from a plain or compressed word list and applies it to texts. Searching is left
 * to the trie and the word search; censoring rewrites the text in place from the marks they
 * return, one for each character.
 */
#include "native/sensitive/sensitive.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "native/files/service_log.h"
#include "native/files/zlib_framing.h"
#include "native/sensitive/text_char.h"
#include "native/sensitive/word_search.h"

namespace tarnvek {

std::shared_ptr<Sensitive> Sensitive::Load(ByteView data, bool compressed) {
    HeapBytes inflated;
    if (compressed) {
        // Inflating no further than one byte past the limit keeps a small file from taking a large block of memory.
        if (const int32_t status = GameCpp::Uncompress(data, inflated, kMaxListSize + 1); status != CppStatus::kOk) {
            GameCpp::Log(GameCpp::kLogError, "unzip sensitive words fail: " + std::to_string(status));
            return nullptr;
        }
        // From here `data` views `inflated`, which has to outlive the construction below.
        data = inflated;
    }
    if (data.size() > kMaxListSize) {
        GameCpp::Log(GameCpp::kLogError, "sensitive words too long: " + std::to_string(data.size()));
        return nullptr;
    }
    return std::make_shared<Sensitive>(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void Sensitive::Exclude(std::string_view text) {
    // Stores one hash for each character, not one for the whole text.
    ForEachCharHash(text, [&](uint64_t hash) { excludes.insert(hash); });
}

bool Sensitive::Check(std::string_view text) const { return WordSearch::ContainsWord(words_, words_.Translate(text)); }

size_t Sensitive::Censor(std::span<char> text) const {
    const std::vector<bool> marks = WordSearch::MarkOccurrences(words_, words_.Translate({text.data(), text.size()}));
    size_t read = 0;
    size_t written = 0;
    for (const bool marked : marks) {
        // Must cut the text just as `Translate` did, or the marks would drift. The last character
        // may be cut short, hence the limit.
        const size_t bytes = std::min(TextChar::DeclaredLength(text[read]), text.size() - read);
        if (marked) {
            text[written++] = '*';
        } else {
            // `written` never passes `read`, as a '*' is no longer than what it replaces. With "é"
            // marked, the 4 bytes of "aéb" become "a*b" and a zero byte.
            if (written != read) std::memmove(&text[written], &text[read], bytes);
            written += bytes;
        }
        read += bytes;
    }
    if (written < text.size()) text[written] = '\0';
    return written;
}

}  // namespace tarnvek
