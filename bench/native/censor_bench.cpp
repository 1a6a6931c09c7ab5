/*
 * Times a word filter on chat lines, once with Vietnamese marks and once with plain Latin letters.
 * One seeded generator first produces a list of distinct words, which is loaded into the filter,
 * and then the lines to censor. The timed loop goes round the lines, copying each into one reused
 * string that the filter may write to.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/support/allocation_report.h"
#include "native/tarnvek.h"

namespace {

constexpr size_t kWordCount = 10'000;
constexpr size_t kLineLength = 200;
constexpr size_t kLineCount = 64;

/// Words and chat lines drawn from the same syllables, so that a line reaches much of the trie.
class Language {
public:
    explicit Language(bool withMarks) : withMarks_(withMarks) {}

    /// Distinct words of one to three syllables.
    std::string WordList() {
        // The set drops repeated words, so the loop runs until there are 10,000 different ones,
        // however many draws that takes.
        std::set<std::string> words;
        while (words.size() < kWordCount) {
            std::string word = Syllable();
            // A draw of 0 adds no syllable and 1 adds one, while 2 and 3 both add two, so about
            // half of the draws have three syllables.
            for (size_t more = std::min<size_t>(random_() % 4, 2); more > 0; --more) word += " " + Syllable();
            words.insert(word);
        }
        std::string list;
        for (const std::string& word : words) list += word + ";";
        return list;
    }

    std::string Line() {
        // No character used here takes more than three bytes in UTF-8, so 600 bytes hold at least
        // 200 characters.
        std::string text;
        while (text.size() < 3 * kLineLength) text += Syllable() + " ";
        size_t characters = 0;
        // Bytes of the form 10xxxxxx continue a character and are not counted. The search stops at
        // the first byte of character 201, so the cut never splits a character.
        const auto pastTheEnd = [&](char byte) { return (byte & 0xC0) != 0x80 && ++characters > kLineLength; };
        return {text.begin(), std::find_if(text.begin(), text.end(), pastTheEnd)};
    }

private:
    using Choices = std::vector<std::string>;

    std::string Syllable() {
        static const Choices kOnsets = {"",  "b",  "c",  "ch", "d",  "g", "gi", "h", "k",  "kh", "l", "m",
                                        "n", "ng", "nh", "ph", "qu", "r", "s",  "t", "th", "tr", "v", "x"};
        static const Choices kPlain = {"a", "e", "i", "o", "u", "y", "a", "o", "ie", "uo", "oa"};
        static const Choices kMarked = {"á", "à", "ả", "ã", "ạ", "ă", "ắ", "ặ", "â", "ấ", "ầ", "ậ", "é",
                                        "ẻ", "ê", "ế", "ề", "ệ", "í", "ì", "ị", "ó", "ò", "ọ", "ô", "ố",
                                        "ồ", "ộ", "ơ", "ớ", "ờ", "ợ", "ú", "ù", "ụ", "ư", "ứ", "ữ", "ươ"};
        // Repeated entries are weights: three of the fourteen are empty, which leaves some
        // syllables open.
        static const Choices kCodas = {"", "", "", "c", "ch", "i", "m", "n", "ng", "nh", "o", "p", "t", "u"};
        std::string syllable = Pick(kOnsets);
        syllable += Pick(withMarks_ && random_() % 3 != 0 ? kMarked : kPlain);
        return syllable + Pick(kCodas);
    }

    const std::string& Pick(const Choices& choices) { return choices[random_() % choices.size()]; }

    bool withMarks_;
    // The fixed seed gives the same text on each run. Words and lines share this state, so the
    // lines also depend on the word list having been drawn first.
    std::mt19937 random_{1};
};

/// Budget: 200 microseconds. Without marks, as players often type, the alphabet is small and a line spells most of the
/// list: that is the dearer case.
void CensorLine(benchmark::State& state, bool withMarks) {
    Language language(withMarks);
    std::string list = language.WordList();
    const intptr_t filter =
        sensitive_read_mem({reinterpret_cast<uint8_t*>(list.data()), static_cast<int32_t>(list.size())}, 0);
    std::vector<std::string> lines(kLineCount);
    for (std::string& line : lines) line = language.Line();

    // Room for 800 bytes, while a line has at most 600, so the assignments in the loop need not
    // grow the string.
    std::string text(4 * kLineLength, ' ');
    size_t turn = 0;
    {
        const support::AllocationReport allocations(state);
        for (auto _ : state) {
            // The filter gets writable text and a pointer to its size, so each pass needs a fresh
            // copy. The copy is part of the measured time.
            text = lines[turn++ % lines.size()];
            auto size = static_cast<int32_t>(text.size());
            sensitive_censor(filter, text.data(), &size);
            benchmark::DoNotOptimize(size);
        }
    }
    sensitive_dispose(filter);
}
BENCHMARK_CAPTURE(CensorLine, Vietnamese, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CensorLine, Latin, false)->Unit(benchmark::kMicrosecond);

}  // namespace
