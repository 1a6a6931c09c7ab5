/*
 * Tests the word filter behind the sensitive_ functions, which replaces by '*' the characters of a
 * text that spell a listed word, even with others in between. LoadWords turns a list separated by
 * ';' into a handle, and Censored runs finding and censoring on a text and checks that they agree.
 * The expected texts come from fixed cases or from a brute-force search over short texts. Other
 * tests cover loading failures, dead handles, damaged input and the cost of very large input.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "tests/native/files/service_probe.h"
#include "tests/native/sensitive/filter_probe.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_package.h"

namespace {

using namespace probe;
using namespace std::string_literals;
using Characters = std::vector<std::string>;

/// Tries every subset of the text's characters.
std::string CensoredByBruteForce(const std::set<std::string>& words, const Characters& text) {
    // Bit n stands for character n, so the text must have fewer than 32 characters. For the word
    // "ab" and the text "abb", the subsets 011 and 101 both spell it; together they mark 111, and
    // the result is "***".
    uint32_t marked = 0;
    for (uint32_t subset = 1; subset < 1u << text.size(); ++subset) {
        std::string spelled;
        for (size_t at = 0; at < text.size(); ++at) {
            if (subset >> at & 1) spelled += text[at];
        }
        if (words.contains(spelled)) marked |= subset;
    }
    std::string censored;
    for (size_t at = 0; at < text.size(); ++at) censored += marked >> at & 1 ? "*" : text[at];
    return censored;
}

std::string Joined(const Characters& characters) {
    std::string text;
    for (const std::string& character : characters) text += character;
    return text;
}

TEST(WordFilter, CutsListsAndTextsAsTheFormatSays) {
    // The UTF-8 byte order mark is dropped only at the start of a list. Further on it belongs to
    // its word, so "b" alone does not match.
    const std::string mark = "\xEF\xBB\xBF";
    // A whole character becomes one '*', so a censored text can be shorter in bytes. The lead byte
    // alone decides how many bytes a character takes, whatever they hold: \x80 takes 2, \xA0 takes
    // 3, \xB8 takes 5 and \xFF takes 8. Spaces, line breaks and zero bytes are ordinary parts of a
    // word. Some literals are split because a hex escape would otherwise read a following letter
    // or digit as its own.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"ab;cd", "xaxbx", "x*x*x"},
        {"ab;cd", "ba AB dcd", "ba AB d**"},
        {"abc;ab", "abc", "***"},
        {"", "ab", "ab"},
        {";;ab;;", "a;b", "*;*"},
        {"a b;c\n", "abc", "abc"},
        {"a b;c\n", "a.. bc\n", "*..****"},
        {mark + "a;" + mark + "b", "ba", "b*"},
        {mark + "a;" + mark + "b", mark + "b", "**"},
        {"ế", "aếbề", "a*bề"},
        {"a\0b"s, "ab\0b"s, "*b**"},
        // A stray continuation byte leads a character, and swallows what follows it.
        {"a",
         "\x80"
         "aa",
         "\x80"
         "a*"},
        {"a",
         "\xA0"
         "aaa\xB8"
         "aaaaa",
         "\xA0"
         "aa*\xB8"
         "aaaa*"},
        {"\xFF"
         "1234567",
         "-\xFF"
         "1234567-",
         "-*-"},
        // A word that ends inside a character never matches, and does not swallow its separator.
        {"a\xE1\xBA;b", "ba\xE1\xBA", "*a\xE1\xBA"},
        {"ế",
         "ế\xFF"
         "a",
         "*\xFF"
         "a"},
    };
    for (const auto& [list, text, expected] : cases) EXPECT_EQ(Censored(LoadWords(list), text), expected) << list;
}

TEST(WordFilter, AgreesWithBruteForce) {
    const Characters alphabet = {"a", "ế", "ề", "b", "đ", "😀", " "};
    std::mt19937 random(1);
    const auto draw = [&](size_t length, size_t letters) {
        Characters text(length);
        for (std::string& character : text) character = alphabet[random() % letters];
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        // Words use the first 2 to 6 characters of the alphabet, and every other line may use one
        // more, which is then in no word.
        const size_t letters = 2 + round % 5;
        std::set<std::string> words;
        std::string list;
        for (size_t count = 1 + random() % 20; count > 0; --count) {
            // insert returns the word's position even when it is already there, so the list also
            // gets duplicates while the set keeps one.
            list += *words.insert(Joined(draw(1 + round % 3 + random() % 4, letters))).first + ";";
        }
        const intptr_t filter = LoadWords(list);
        for (int line = 0; line < 8; ++line) {
            // At most 10 characters, which leaves the brute force at most 1023 subsets to try.
            const Characters text = draw(random() % 11, letters + line % 2);
            ASSERT_EQ(Censored(filter, Joined(text)), CensoredByBruteForce(words, text)) << list << " " << Joined(text);
        }
        sensitive_dispose(filter);
    }
}

TEST(WordFilter, LoadsFromFilesAndPackagesAndLogsWhyNot) {
    const support::TempFolder folder;
    const ServiceLog log;
    const std::string stream = support::ZlibStream("ab;cd");
    const std::string plain = folder.Write("words", "ab;cd");
    const std::string root = folder.Write("base.apk", support::ZipPackage({{"vi/words", stream}})) + "!/vi";
    for (const intptr_t filter : {sensitive_read_file(plain.c_str(), 0), sensitive_read_asset(root.c_str(), "words", 1),
                                  LoadWords(stream, true)}) {
        EXPECT_EQ(Censored(filter, "c-d"), "*-*");
    }
    // A null block of negative size makes a filter without words, not a failure.
    EXPECT_NE(sensitive_read_mem({nullptr, -1}, 0), 0);

    EXPECT_EQ(sensitive_read_file("no/file", 0), 0);
    EXPECT_EQ(sensitive_read_asset(root.c_str(), "none", 0), 0);
    // From here the lists exist but cannot be used: one is not compressed as claimed, the other is
    // too long. Both give 0 and a log entry.
    EXPECT_EQ(sensitive_read_file(plain.c_str(), 1), 0);
    EXPECT_EQ(LoadWords(std::string(17'000'000, 'a')), 0);
    EXPECT_EQ(log.Take(), Errors({"read file no/file fail", "no/file read file fail",
                                  "read file " + root + "/none fail", root + " / none read asset fail",
                                  "unzip sensitive words fail: -520", "sensitive words too long: 17000000"}));
}

TEST(WordFilter, CompressedListThatIsTooLongIsNotInflatedWhole) {
    const ServiceLog log;
    const std::string bomb = support::ZlibStream(std::string(17'000'000, 'a'));
    // Starts counting after the stream is built, so that its 17 million source characters do not
    // count.
    const support::AllocationCounter allocations;
    EXPECT_EQ(LoadWords(bomb, true), 0);
    EXPECT_LT(allocations.bytes(), 4u << 20);
    EXPECT_EQ(log.Take(), Errors({"unzip sensitive words fail: -520"}));
}

TEST(WordFilter, IgnoresSettingsEmptyTextsAndDeadHandles) {
    const intptr_t filter = LoadWords("ab");
    sensitive_exclude(filter, "a-\xF0", 3);
    sensitive_setmode(filter, 1);
    EXPECT_EQ(Censored(filter, "a-b"), "*-*");

    char text[] = "ab";
    // An empty, negative or null text must leave both the size and the characters untouched.
    for (const auto& [start, given] : {std::pair<char*, int32_t>{text, 0}, {text, -2}, {nullptr, 2}}) {
        int32_t size = given;
        sensitive_exclude(filter, start, size);
        sensitive_censor(filter, start, &size);
        EXPECT_EQ(sensitive_find(filter, start, size), 0);
        EXPECT_EQ(size, given);
    }
    EXPECT_STREQ(text, "ab");

    sensitive_dispose(filter);
    // Loaded after the disposal, so that a stale handle which reached reused storage would act on
    // this filter and fail the last check.
    const intptr_t successor = LoadWords("ab");
    for (const intptr_t dead : {intptr_t{0}, filter, intptr_t{-1}}) {
        sensitive_exclude(dead, "a", 1);
        sensitive_setmode(dead, 1);
        sensitive_dispose(dead);
        EXPECT_EQ(Censored(dead, "ab"), "ab");
    }
    EXPECT_EQ(Censored(successor, "ab"), "**");
}

TEST(WordFilter, SurvivesEveryTruncationAndRandomDamage) {
    const std::string list =
        "\xEF\xBB\xBF"
        "đồ ngốc;đồ;ab;😀x";
    const std::string text = "đồ ab 😀 ngốc x";
    const auto tryOut = [](const std::string& words, const std::string& line) {
        const intptr_t filter = LoadWords(words);
        ASSERT_NE(filter, 0);
        // One '*' replaces at least one byte, so a text can never grow.
        ASSERT_LE(Censored(filter, line).size(), line.size());
        sensitive_dispose(filter);
    };
    // Counts bytes, so many of the cuts fall inside a character.
    for (size_t listSize = 0; listSize <= list.size(); ++listSize) {
        for (size_t size = 0; size <= text.size(); ++size) tryOut(list.substr(0, listSize), text.substr(0, size));
    }
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) tryOut(Mutated(list, random), Mutated(text, random));
}

// Anything that recursed would overflow the stack here, and anything of the order of text times trie would not end.
TEST(WordFilter, LongTextsAndHugeListsCostTheirSumNotTheirProduct) {
    constexpr size_t kLength = 1'000'000;
    const std::string longWord = SampleText(kLength);
    std::string manyWords = SampleText(kLength, 2);
    // A separator at every 20th byte gives about 50,000 words, nearly all 19 bytes long.
    for (size_t at = 20; at < kLength; at += 20) manyWords[at] = ';';

    const support::AllocationCounter allocations;
    const intptr_t deep = LoadWords(longWord);
    // Compares inside EXPECT_TRUE, because EXPECT_EQ would print both texts of a million
    // characters on failure.
    EXPECT_TRUE(Censored(deep, "-" + longWord) == "-" + std::string(kLength, '*'));
    // Without its first character the text no longer spells the word, so nothing may be replaced.
    EXPECT_TRUE(Censored(deep, longWord.substr(1)) == longWord.substr(1));
    sensitive_dispose(deep);
    EXPECT_TRUE(Censored(LoadWords(manyWords), longWord + "-") == std::string(kLength, '*') + "-");
    EXPECT_LT(allocations.bytes(), 200 * kLength);
}

}  // namespace
