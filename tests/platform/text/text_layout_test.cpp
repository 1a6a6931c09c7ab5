/*
 * Lays text out in boxes measured in digits and lines of the built-in font, so expected breaks and
 * positions follow from simple arithmetic. Lines are compared as slices of the source text, which
 * shows where spaces and line breaks went. Further tests cover alignment, preferred and best-fit
 * sizes, and carets, whose offsets count bytes of the source, tags included.
 */
#include "platform/text/text_layout.h"

#include <gmock/gmock.h>

#include "platform/text/font.h"

namespace platform {
namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

/// Every digit of DejaVu Sans is 1303 of 2048 units wide, and its lines are 2384 apart. These are at size 20.
constexpr float kDigit = 20 * 0.9f * 1303 / 2048;
// This is about 23.28, and the digit above is about 11.45 wide.
constexpr float kLine = 20.0f * 2384 / 2048;

// Wrapping and truncation keep their defaults, which are on; the tall default height means that
// width alone decides unless a test passes a height.
TextSettings Box(float width, float height = 1000) {
    return {.font = Font::BuiltIn(), .fontSize = 20, .area = {0, 0, width, height}};
}

TextLayout LayOut(std::string_view text, const TextSettings& settings) {
    TextLayout layout;
    layout.Update(text, settings);
    return layout;
}

Lines LinesOf(const std::string& text, const TextSettings& settings) {
    const TextLayout layout = LayOut(text, settings);
    Lines lines;
    // The offsets are bytes of the source. A line keeps the spaces at its end, but no line owns
    // the line break itself.
    for (const TextLine& line : layout.lines()) lines.push_back(text.substr(line.begin, line.end - line.begin));
    return lines;
}

TEST(TextLayout, BreaksLinesWhereAReaderExpects) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {""}},
        {"1234", {"1234"}},
        {"12 345", {"12 ", "345"}},
        {"1234     5", {"1234     ", "5"}},
        {"1 234567890", {"1 ", "2345", "6789", "0"}},
        {"12-345", {"12-", "345"}},
        {"12 -345", {"12 ", "-345"}},
        {"1 2\u00A0345", {"1 ", "2\u00A0345"}},
        {"1\n\n2\r\n3\n", {"1", "", "2", "3", ""}},
        {"1234\n5", {"1234", "5"}},
        {"1服服服服", {"1服服服", "服"}},
        {"123e\u0302\u03014", {"123e\u0302\u0301", "4"}},
    };
    // A width of 4.6 digits holds four digits and not a fifth. Spaces may hang over the edge, so
    // "1234     " stays one line.
    for (const auto& [text, lines] : cases) EXPECT_EQ(LinesOf(text, Box(4.6f * kDigit)), lines) << text;
    // No character fits a negative width, yet each line takes one, so the layout still ends.
    EXPECT_THAT(LinesOf("12", Box(-5)), ElementsAre("1", "2"));
}

TEST(TextLayout, OverflowsOrTruncatesButKeepsTheFirstLine) {
    TextSettings settings = Box(2 * kDigit, 2 * kLine);
    EXPECT_THAT(LinesOf("11 22 33", settings), ElementsAre("11 ", "22 "));
    // Not even one line fits a height of 1, but the first is kept.
    settings.area.height = 1;
    EXPECT_THAT(LinesOf("11 22 33", settings), ElementsAre("11 "));
    settings.truncate = false;
    EXPECT_THAT(LinesOf("11 22 33", settings), ElementsAre("11 ", "22 ", "33"));
    settings.wrap = false;
    EXPECT_THAT(LinesOf("11 22\n33", settings), ElementsAre("11 22", "33"));
}

TEST(TextLayout, AlignsEachLineWithoutTheSpaceAtWhichItWrapped) {
    TextSettings settings = Box(0);
    settings.area = {-10, 30, 5 * kDigit, 4 * kLine};
    // The anchors count row by row from the upper left: the remainder by 3 is the column, the
    // quotient the row. In a box of 5 digits "123" leaves 2 free and "4567" leaves 1, so a column
    // shifts them by one digit and by half a digit. Two of the four lines are free, so for anchor
    // 4 the second line lies one line above the bottom, at 30 + kLine.
    for (int anchor = 0; anchor < 9; ++anchor) {
        settings.alignment = TextAnchor(anchor);
        const TextLayout layout = LayOut("123 4567", settings);
        ASSERT_EQ(layout.lines().size(), 2u);
        EXPECT_NEAR(layout.lines()[0].bounds.x, -10 + anchor % 3 * kDigit, 1e-3);
        EXPECT_NEAR(layout.lines()[1].bounds.x, -10 + anchor % 3 * kDigit / 2, 1e-3);
        EXPECT_NEAR(layout.lines()[1].bounds.y, 30 + (2 - anchor / 3) * kLine, 1e-3);
    }
}

TEST(TextLayout, PreferredSizeIsJustEnough) {
    const std::string text = "<b>Đăng nhập</b> – Chọn máy chủ\nhai";
    // Measured in a box of 1 by 1, as the preferred width must not depend on the area.
    const float width = LayOut(text, Box(1, 1)).PreferredWidth();
    EXPECT_EQ(LinesOf(text, Box(width)).size(), 2u);
    // Losing 1.1 units costs a line, so the preferred width has less than that to spare.
    EXPECT_EQ(LinesOf(text, Box(width - 1.1f)).size(), 3u);
    EXPECT_EQ(LayOut(text, Box(width - 1.1f, 1)).PreferredHeight(), std::ceil(3 * kLine));
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatSplitsNoWord) {
    const auto fitted = [](const char* text, float width, float height, int32_t most = 40) {
        TextSettings settings = Box(width, height);
        settings.bestFit = true;
        settings.maxFontSize = most;
        return LayOut(text, settings).fontSize();
    };
    EXPECT_EQ(fitted("1234", 4 * kDigit, 1000), 20);
    EXPECT_EQ(fitted("1234", 1000, kLine), 20);
    // At size 20 the width would do, but the two words need two lines in the height of 1.5, which
    // leaves 20 × 1.5 / 2 = 15.
    EXPECT_EQ(fitted("1234 5678", 4 * kDigit, 1.5f * kLine), 15);
    EXPECT_EQ(fitted("1234", 1000, 1000), 40);
    // Nothing fits this box, and the size stops at the smallest allowed, 10.
    EXPECT_EQ(fitted("1234", 1, 1), 10);
    EXPECT_EQ(fitted("1234", 4 * kDigit, 1000, INT32_MAX), 20);
}

TEST(TextLayout, TheLongestCaptionOfTheSupportFormFitsItsButton) {
    TextSettings settings = Box(102, 32);
    settings.fontSize = 16;
    EXPECT_THAT(LinesOf("Lỗi chơi game", settings), ElementsAre("Lỗi chơi game"));
}

TEST(TextLayout, CaretsStandBetweenWholeCharacters) {
    const TextLayout layout = LayOut("e\u0302\u0301fiế\r\n<b>1</b>", Box(1000));
    std::vector<size_t> offsets;
    for (const TextCaret& caret : layout.carets()) offsets.push_back(caret.offset);
    // The first letter and its two marks take 5 bytes, and "ế" takes bytes 7 to 9. Offset 10 is
    // the end of the first line; 15 skips the line break and "<b>", and 20 is the end of the text.
    EXPECT_THAT(offsets, ElementsAre(0, 5, 6, 7, 10, 15, 20));
    // Offset 3 lies inside the first letter and goes back to its start.
    EXPECT_EQ(layout.CaretAt(3).offset, 0u);
    EXPECT_EQ(layout.CaretAt(999).offset, 20u);
    // Nothing stands before the tag, so the first caret is behind it.
    EXPECT_EQ(LayOut("<b>1</b>", Box(1000)).CaretAt(0).offset, 3u);
}

TEST(TextLayout, FindsTheCaretNearestToAPoint) {
    const TextLayout layout = LayOut("123 456\n\n7", Box(4 * kDigit, 4 * kLine));
    // Takes digits from the left and lines from the top; y grows upwards, hence the subtraction
    // from the box height of 4 lines.
    const auto hit = [&](float digits, float linesDown) {
        return layout.NearestCaret({digits * kDigit, (4 - linesDown) * kLine}).offset;
    };
    EXPECT_EQ(hit(-9, -9), 0u);
    EXPECT_EQ(hit(1.4f, 0.9f), 1u);
    EXPECT_EQ(hit(1.6f, 0.9f), 2u);
    // Right of a wrapped line the caret stops before the space, at 3, because 4 already starts the
    // next line.
    EXPECT_EQ(hit(99, 0.5f), 3u);
    EXPECT_EQ(hit(0, 1.1f), 4u);
    EXPECT_EQ(hit(99, 1.5f), 7u);
    // The empty line has a single caret, at offset 8.
    EXPECT_EQ(hit(99, 2.5f), 8u);
    EXPECT_EQ(hit(99, 99), 10u);
    EXPECT_EQ(layout.CaretAt(4).line, 1u);
    EXPECT_NEAR(layout.CaretAt(6).x, 2 * kDigit, 1e-3);
}

}  // namespace
}  // namespace platform
