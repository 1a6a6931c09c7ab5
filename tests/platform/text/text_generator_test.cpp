/*
 * Generates text in one call and reduces the vertices to rectangles, colours and glyph pixels,
 * which the tests compare or measure. Two spellings of a text count as equal when all three agree.
 * The generators share the built-in font and its atlas, so tests also check that many sizes do not
 * enlarge it for good. The last ones destroy the font and feed it damaged files.
 */
#include "platform/text/text_generator.h"

#include <gmock/gmock.h>

#include <numeric>
#include <set>

#include "platform/core/text.h"
#include "platform/core/utf.h"
#include "platform/text/built_in_font.h"
#include "platform/text/font.h"
#include "tests/platform/text/glyph_pictures.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"
#include "tests/support/peer.h"

namespace platform {
namespace {

// The three lists run in step: entry n of each belongs to the nth quad, and characters without a
// quad have no entry.
struct Drawn {
    std::vector<Rect> quads;
    std::vector<Color32> colors;
    std::vector<Bytes> pictures;

    // Adds up the pixel values of the first glyph; throws if the text drew nothing.
    int ink() const { return std::accumulate(pictures.at(0).begin(), pictures.at(0).end(), 0); }
    bool operator==(const Drawn&) const = default;
};

// The area is empty, so wrapping and truncation are off to keep glyphs from moving or being cut.
TextSettings Sized(int32_t size, Ref<Font> font = Font::BuiltIn()) {
    return {.font = font, .fontSize = size, .area = {}, .wrap = false, .truncate = false};
}

Drawn Draw(std::string_view text, const TextSettings& settings) {
    TextGenerator generator;
    // Generating is what puts the glyphs into the atlas, so the pictures can be cut out only after
    // it.
    const auto vertices = generator.Generate(text, settings);
    Drawn drawn{{}, {}, GlyphPictures(vertices, *settings.font->texture())};
    for (size_t first = 0; first < vertices.size(); first += 4) {
        drawn.quads.push_back(Rect::FromMinMax(vertices[first].position.xy(), vertices[first + 2].position.xy()));
        drawn.colors.push_back(vertices[first].color);
    }
    return drawn;
}

Bytes RegularFile() { return {BuiltInRegularFace().begin(), BuiltInRegularFace().end()}; }

TEST(TextGenerator, EveryVietnameseLetterLooksTheSamePrecomposedAndCombining) {
    const std::string lower = "àáảãạăằắẳẵặâầấẩẫậèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵđ";
    const std::string letters = lower + ToUpper(lower);
    // Python splits the letters into base letters and combining marks, which keeps the expectation
    // independent of the code under test.
    const std::string combining = support::RunPython(
        "import sys, unicodedata; sys.stdout.buffer.write(unicodedata.normalize('NFD', "
        "sys.stdin.buffer.read().decode()).encode())",
        letters);
    // The split form takes more bytes, so this fails if the script returned nothing or left the
    // letters whole.
    ASSERT_GT(combining.size(), letters.size());

    for (const FontStyle style : {FontStyle::Normal, FontStyle::BoldAndItalic}) {
        TextSettings settings = Sized(40);
        settings.fontStyle = style;
        const Drawn drawn = Draw(letters, settings);
        EXPECT_TRUE(drawn == Draw(combining, settings));
        // No letter is the box for a missing glyph, and none has lost a mark.
        EXPECT_EQ(std::set(drawn.pictures.begin(), drawn.pictures.end()).size(), Utf16Length(letters));
    }
    // Keyboards send the tone after a precomposed vowel, and the marks in either order.
    EXPECT_TRUE(Draw("ê\u0323 e\u0302\u0323 e<i></i>\u0323\u0302", Sized(40)) == Draw("ệ ệ ệ", Sized(40)));
}

TEST(TextGenerator, AMarkWithNoPrecomposedFormSitsOverItsLetter) {
    const Drawn drawn = Draw("q\u0303", Sized(100));
    ASSERT_EQ(drawn.quads.size(), 2u);
    // At size 100 the mark is centred within 6 units of the letter, and its lower edge lies 0 to
    // 16 units above the letter's top.
    EXPECT_NEAR(drawn.quads[1].center().x, drawn.quads[0].center().x, 6);
    EXPECT_NEAR(drawn.quads[1].y, drawn.quads[0].yMax() + 8, 8);
}

TEST(TextGenerator, ScaleFactorRefinesGlyphsAndKeepsTheLayout) {
    TextSettings settings{.font = Font::BuiltIn(), .fontSize = 11, .area = {-40, -50, 80, 100}};
    const Drawn coarse = Draw("Đăng nhập – Chọn máy chủ", settings);
    settings.scaleFactor = 3.7f;
    const Drawn fine = Draw("Đăng nhập – Chọn máy chủ", settings);
    // 18 letters and the dash have quads; the five spaces have none.
    ASSERT_EQ(coarse.quads.size(), 19u);
    ASSERT_EQ(fine.quads.size(), 19u);
    for (size_t index = 0; index < fine.quads.size(); ++index) {
        // The quads come in scaled pixels, so they are divided by 3.7 before they are compared.
        // The tolerance allows for rounding to whole pixels at the coarse scale.
        EXPECT_LT(Distance(fine.quads[index].center() / 3.7f, coarse.quads[index].center()), 1.7f);
        // The atlas holds one byte per pixel, and a glyph is drawn at its own resolution without
        // stretching.
        EXPECT_EQ(fine.pictures[index].size(), fine.quads[index].width * fine.quads[index].height);
    }
}

TEST(TextGenerator, BoldAndItalicWorkWithAndWithoutAFaceOfTheirOwn) {
    // The second font is loaded from the regular file alone, so bold and italic have to be made
    // from that face.
    for (const Ref<Font> font : {Font::BuiltIn(), Font::FromBytes(RegularFile())}) {
        const TextSettings settings = Sized(60, font);
        const Drawn plain = Draw("ll", settings), bold = Draw("<b>ll</b>", settings);
        EXPECT_GT(bold.ink(), plain.ink() * 1.3);
        // Bold letters must also stand further apart, not merely be thicker.
        EXPECT_GT(bold.quads[1].x - bold.quads[0].x, plain.quads[1].x - plain.quads[0].x);
        EXPECT_GT(Draw("<i>l</i>", settings).quads[0].xMax(), plain.quads[0].xMax() + 7);
    }
}

TEST(TextGenerator, ColourTagsFadeWithTheTextAndAreTextWhenRichTextIsOff) {
    TextSettings settings = Sized(20);
    // An alpha of 0.2 is 51 of 255. The tag replaces the colour but keeps this alpha, so tagged
    // text fades with the rest.
    settings.color = {0, 1, 0, 0.2f};
    EXPECT_THAT(Draw("a<color=#ff0000>b</color>", settings).colors,
                testing::ElementsAre(Color32(0, 255, 0, 51), Color32(255, 0, 0, 51)));
    settings.richText = false;
    // With rich text off, the tags are drawn too: "<b>a</b>" is eight characters.
    EXPECT_EQ(Draw("<b>a</b>", settings).quads.size(), 8u);
}

TEST(TextGenerator, AtlasDoesNotPileUpUnderChangingSizes) {
    TextGenerator generator;
    // These are 190 sizes of the same words; the atlas stays at its smallest side only if glyphs
    // of earlier sizes make room.
    for (int32_t size = 10; size < 200; ++size) generator.Generate("Chọn máy chủ", Sized(size));
    EXPECT_EQ(Font::BuiltIn()->texture()->width(), GlyphAtlas::kSmallestSide);
}

TEST(TextGenerator, HostileTextAndSizesStayWithinBounds) {
    const support::LogCapture log;
    EXPECT_TRUE(Draw("a\xFF\xE1\xBB", Sized(20)) == Draw("a\uFFFD\uFFFD", Sized(20)));
    // The length is given because the text begins with a null byte, which would otherwise end it.
    // The twelve bytes are eight characters, none of them visible.
    EXPECT_TRUE(Draw(std::string("\0\t \x7F\u200B\u200D\r\n", 12), Sized(20)).quads.empty());
    EXPECT_TRUE(Draw("a", Sized(0)).quads.empty());
    EXPECT_TRUE(Draw("a", Sized(INT32_MIN)).quads.empty());
    // The quad has the requested size even though no texture could hold a glyph of that size.
    EXPECT_GT(Draw("a", Sized(INT32_MAX)).quads.at(0).height, 1e9);
    // Zero, negative, tiny, huge and non-finite values may draw less, but not more than the two
    // letters.
    for (const float odd : {0.0f, -1.0f, 1e-30f, 1e30f, NAN, INFINITY}) {
        TextSettings settings{.font = Font::BuiltIn(), .area = {odd, odd, odd, odd}, .bestFit = true};
        EXPECT_LE(Draw("a b", settings).quads.size(), 2u);
        settings.scaleFactor = odd;
        EXPECT_LE(Draw("a b", settings).quads.size(), 2u);
    }

    // More different glyphs than the largest texture holds at this size: they are drawn more coarsely.
    std::string many;
    for (char32_t codePoint = 0x1E00; codePoint < 0x1EF0; ++codePoint) AppendUtf8(many, codePoint);
    // 0xF0 is 240 letters, drawn regular, bold and bold italic: 720 quads, with none dropped.
    EXPECT_EQ(Draw(many + "<b>" + many + "<i>" + many + "</i></b>", Sized(1000)).quads.size(), 3u * 0xF0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Font, BuiltInAnswersToItsNameEvenAfterBeingDestroyed) {
    DestroyImmediate(Font::BuiltIn());
    const Drawn before = Draw("a", Sized(20, Font::FindBuiltIn("Arial.ttf")));
    // Here the texture is destroyed while its font stays, and the next drawing must still come out
    // the same.
    DestroyImmediate(Font::BuiltIn()->texture());
    EXPECT_TRUE(Draw("a", Sized(20)) == before);
    EXPECT_FALSE(Font::FindBuiltIn("Other.ttf"));
}

TEST(Font, DamagedFilesAreRefusedOrDrawWhatTheyCan) {
    const Bytes whole = RegularFile();
    for (const size_t size : {0, 3, 400}) {
        EXPECT_EQ(support::ErrorOf([&] {
                      Font::FromBytes({whole.begin(), whole.begin() + size});
                  }),
                  "The data is not a TrueType or OpenType font with outlines");
    }
    // Strides from 101 to 2844 give 14 damaged files. The damage starts at byte 400, so the
    // beginning of the file stays intact.
    for (size_t stride = 101; stride < 3000; stride += 211) {
        Bytes damaged = whole;
        for (size_t at = 400; at < damaged.size(); at += stride) damaged[at] ^= 0x7F;
        // The result is ignored on purpose: an error and a drawing are both accepted, as long as
        // the call returns.
        support::ErrorOf([&] { Draw("Đăng nhập <b><i>Ế Ữ ặ ỗ</i></b>", Sized(30, Font::FromBytes(damaged))); });
    }
}

}  // namespace
}  // namespace platform
