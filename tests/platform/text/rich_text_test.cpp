/*
 * Turns the styled characters read from rich text back into a string with notes, so that a test
 * case is one input and one expected line. The cases cover tags that pair up, tags that stay
 * visible as text, and input with broken bytes or very many levels.
 */
#include "platform/text/rich_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/utf.h"

namespace platform {
namespace {

/// The characters, with a note in braces wherever their style changes.
std::string Describe(std::string_view text, FontStyle base = FontStyle::Normal) {
    std::vector<StyledCharacter> characters;
    ReadRichText(text, base, characters);
    std::string described;
    std::string current = "{}";
    for (const auto& [codePoint, offset, style, color] : characters) {
        const std::string note =
            fmt::format("{{{}{}{}}}", IsBold(style) ? "b" : "", IsItalic(style) ? "i" : "",
                        color ? fmt::format("#{:02x}{:02x}{:02x}{:02x}", color->r, color->g, color->b, color->a) : "");
        // The assignment runs before the append, so the note is remembered and written at once.
        // Starting from "{}" leaves plain text without a note.
        if (note != current) described += current = note;
        AppendUtf8(described, codePoint);
        // Each offset must lead back to the bytes its character came from: in "<b>a" the offset of
        // "a" is 3.
        EXPECT_EQ(FirstCharacter(text.substr(offset)).codePoint, codePoint);
    }
    return described;
}

TEST(RichText, PairedTagsStyleWhatLiesBetweenThem) {
    // Pairs may overlap, and a tag closes its own kind. Six hex digits get the alpha ff, and four
    // are doubled, so #00f8 becomes 0000ff88.
    const std::pair<const char*, const char*> cases[] = {
        {"<color=#7CFC00><b>Hỗ trợ</b></color>  x", "{b#7cfc00ff}Hỗ trợ{}  x"},
        {"<b>a<b>b</b>c</b>d", "{b}abc{}d"},
        {"<b>a<i>b</b>c</i>", "{b}a{bi}b{i}c"},
        {"<color=red>a<color=#00f8>b</color>c</color>", "{#ff0000ff}a{#0000ff88}b{#ff0000ff}c"},
        {"<COLOR=\"#01020304\">a</Color><B></B>", "{#01020304}a"},
        {"a<<b>b</b>>", "a<{b}b{}>"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Describe(text), expected);
    EXPECT_EQ(Describe("a<b>b</b>c", FontStyle::BoldAndItalic), "{bi}abc");
}

TEST(RichText, CutUnknownAndLoneTagsAreText) {
    for (const char* text : {"<", "<>", "</>", "a < b > c", "<b>open", "shut</b>", "</i>x<i>", "<b>x</b", "<color=#ff0",
                             "<size=9>x</size>", "<color=#12345>x</color>", "<color=#-1-1-1>x</color>",
                             "<color=>x</color>", "<color=mud>x</color>", "<color>x</color>"}) {
        EXPECT_EQ(Describe(text), text);
    }
    // A shortened title must not spoil the tags of the line below it.
    EXPECT_EQ(Describe("<color=#f…\n<color=#9ad48a>ok</color>"), "<color=#f…\n{#9ad48aff}ok");
    // The one closing tag belongs to the nearest opening one, so the first stays as text.
    EXPECT_EQ(Describe("<color=red>ab…\n<color=#9ad48a>ok</color>"), "<color=red>ab…\n{#9ad48aff}ok");
}

TEST(RichText, SurvivesBrokenBytesAndDeepNesting) {
    // Bytes E1 BB are a three-byte character cut short and give one replacement character, not
    // two.
    EXPECT_EQ(Describe("\xE1\xBB<b>\xFF</b>\xC4"), "\uFFFD{b}\uFFFD{}\uFFFD");

    std::string deep;
    // This opens 40,000 tags; the plain "y" at the end shows that they were all closed again.
    for (int level = 0; level < 20'000; ++level) deep += "<i><color=red>";
    deep += "x";
    for (int level = 0; level < 20'000; ++level) deep += "</color></i>";
    EXPECT_EQ(Describe(deep + "y"), "{i#ff0000ff}x{}y");
}

}  // namespace
}  // namespace platform
