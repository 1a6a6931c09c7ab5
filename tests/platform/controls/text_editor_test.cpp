/*
 * Checks a text editor that works in whole characters as a reader sees them, however many code
 * points or bytes each one takes. Text comes in through setText or Type, and the tests then read
 * the text, the caret and the selection. Caret positions and the length count such characters,
 * while the typing limit is counted in smaller units.
 */
#include "platform/controls/text_editor.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextEditor, ErasingTakesWholeCharacters) {
    // A letter with two combining marks, a family joined from three people, and a flag.
    const std::vector<std::string> characters = {"ế", "e\u0323\u0302", "👨\u200D👩\u200D👧", "🇻🇳", "a"};
    std::string text;
    for (const std::string& character : characters) text += character;
    TextEditor editor;
    editor.setText(text);
    ASSERT_EQ(editor.length(), characters.size());
    for (size_t left = characters.size(); left > 0; --left) {
        // The caret starts at the end after setText. The expected text shrinks by the character's
        // size in bytes, so an erase that took just a mark or one joined person would leave a
        // different string.
        editor.EraseTowards(editor.caret() - 1);
        text.resize(text.size() - characters[left - 1].size());
        EXPECT_EQ(editor.text(), text);
    }
}

TEST(TextEditor, TypingFollowsTheRules) {
    const Delegate<bool(char32_t)> ascii = [](char32_t c) { return c < 0x80 && c != '-'; };
    // The rules are the limit, whether line breaks are kept, and a filter. A limit of 0 means
    // none. An emoji uses two of the limit, so with 2 it is refused and typing ends there,
    // although "b" would fit. A letter with its accent is taken or refused whole. Characters
    // refused by the filter use up nothing and typing goes on. Without line breaks, "\r\n" and a
    // tab become one space each, and a break at the end is dropped.
    const struct {
        const char* typed;
        TypingRules rules;
        const char* expected;
    } cases[] = {
        {"Tiếng Việt", {5, false, {}}, "Tiếng"},
        {"a😀b", {2, false, {}}, "a"},
        {"a😀b", {3, false, {}}, "a😀"},
        {"ae\u0301", {2, false, {}}, "a"},
        {"a-é-e\u0301-bc", {2, false, ascii}, "ab"},
        {"one\r\ntwo\tthree\x01\r\n", {0, false, {}}, "one two three"},
        {"one\r\ntwo\rthree\n", {0, true, {}}, "one\ntwo\nthree\n"},
        {"a\xFFz", {0, false, {}}, "a\uFFFDz"},
    };
    for (const auto& [typed, rules, expected] : cases) {
        TextEditor editor;
        editor.Type(typed, rules);
        EXPECT_EQ(editor.text(), expected);
        EXPECT_EQ(editor.caret(), editor.length());
    }
}

TEST(TextEditor, ASelectionMakesRoomButSurvivesARefusedCharacter) {
    const TypingRules rules{4, false, [](char32_t c) { return c != '-'; }};
    TextEditor editor;
    editor.setText("abcd");
    // Selected backwards, from 3 to 1, which still covers "bc".
    editor.Select(3, 1);
    editor.Type("-", rules);
    EXPECT_EQ(editor.selectedText(), "bc");
    // Replacing "bc" leaves two of the four places free: "x" and "y" go in, "z" is refused, and
    // the caret ends behind "y".
    editor.Type("xyz", rules);
    EXPECT_EQ(editor.text(), "axyd");
    EXPECT_EQ(editor.caret(), 3u);
}

TEST(TextEditor, AMarkTypedAfterALetterJoinsIt) {
    TextEditor editor;
    editor.setText("et");
    editor.Select(1, 1);
    // The mark merges with the "e" before the caret, so neither the length nor the caret moves on.
    editor.Type("\u0302", {});
    EXPECT_EQ(editor.length(), 2u);
    EXPECT_EQ(editor.caret(), 1u);
}

}  // namespace
}  // namespace platform
