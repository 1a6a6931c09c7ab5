/*
 * Covers text helpers that work on UTF-8 held in ordinary strings. Characters are judged by code
 * point, malformed bytes pass through unchanged, and positions are counted in bytes.
 */
#include "platform/core/text.h"

#include <gmock/gmock.h>

#include <map>

namespace platform {
namespace {

using testing::ElementsAre;

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
    // U+200B and U+FEFF are not white space and stay. Lone \xA0 and \x85 bytes stay too: they are
    // malformed UTF-8, not the code points U+00A0 and U+0085.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {" \t\r\n\v\f\u00A0", ""},
        {"\u3000\u2028 a b\u00A0\u2003\n", "a b"},
        {"\u200B a \uFEFF", "\u200B a \uFEFF"},
        // The last byte of "à" is also the last of the no-break space.
        {" và", "và"},
        {"\xA0 a \xA0", "\xA0 a \xA0"},
        {"\x85\x85 ", "\x85\x85"},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(Trim(text), trimmed);
}

TEST(Text, TrimRemovesGivenCharacters) {
    // The given set replaces white space, so the inner space survives once the quotes are gone.
    EXPECT_EQ(Trim("'\" utf-8'\"", "\"'"), " utf-8");
    EXPECT_EQ(TrimEnd("/a//", "/"), "/a");
    EXPECT_EQ(TrimEnd("//", "/"), "");
    EXPECT_EQ(TrimStart("//", "/"), "");
}

TEST(Text, LettersAndDigitsAreThoseOfEveryScript) {
    EXPECT_TRUE(IsLetterOrDigit(U'ệ') && IsLetterOrDigit(U'中') && IsLetterOrDigit(U'٣') && IsLetterOrDigit(U'7'));
    EXPECT_FALSE(IsLetterOrDigit(U'²') || IsLetterOrDigit(U'_') || IsLetterOrDigit(U'😀'));
}

TEST(Text, CaseMapsOneCharacterToOne) {
    // A capital sigma at the end of a word becomes a plain σ, because context is ignored. Ⱥ grows
    // from two bytes to three, so the result cannot be written over the input.
    EXPECT_EQ(ToLower("ĐĂNG NHẬP I ΟΣ Ⱥ𐐀 \xFF"), "đăng nhập i οσ ⱥ𐐨 \xFF");
    // The capital of ß would be two letters, so it stays as it is.
    EXPECT_EQ(ToUpper("đăng nhập i ß ⱥ𐐨 \xE1\xBB"), "ĐĂNG NHẬP I ß Ⱥ𐐀 \xE1\xBB");
}

TEST(Text, ComparisonIgnoresCaseButNotAccents) {
    EXPECT_TRUE(EqualsIgnoreCase("NUÔI Ⱥ", "nuôi ⱥ"));
    EXPECT_FALSE(EqualsIgnoreCase("nuoi", "nuôi"));
    EXPECT_FALSE(EqualsIgnoreCase("a", std::string_view("a\0", 2)));

    // "A" equals "a" under this ordering, so the map keeps the first and drops the fourth entry.
    const std::map<std::string, int, LessIgnoreCase> map = {{"B", 1}, {"ab", 2}, {"a", 3}, {"A", 4}};
    EXPECT_THAT(map, ElementsAre(testing::Key("a"), testing::Key("ab"), testing::Key("B")));
    EXPECT_EQ(map.find(std::string_view("b"))->second, 1);
}

TEST(Text, FindIgnoringCaseGivesAByteOffset) {
    // The ú takes two bytes, so the first n is at 5. The match starting there fails on the second
    // n, and the search must resume at 6.
    EXPECT_EQ(FindIgnoreCase("Thú nnUÔI", "Nuôi"), 6u);
    EXPECT_EQ(FindIgnoreCase("", ""), 0u);
    EXPECT_FALSE(ContainsIgnoreCase("Thú nuô", "Nuôi"));
}

TEST(Text, SplitKeepsEmptyEntries) {
    EXPECT_THAT(Split("|a||b|", '|'), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(Split("", '|'), ElementsAre(""));
}

TEST(Text, ReplaceAllMakesOnePass) {
    // Inserted text is not searched again; "aaa" contains "aa", so rescanning would never end.
    EXPECT_EQ(ReplaceAll("aaa-aa", "aa", "aaa"), "aaaa-aaa");
    EXPECT_EQ(ReplaceAll("ab", "", "x"), "ab");
}

}  // namespace
}  // namespace platform
