/*
 * Checks the colour matrix first, with its four adjustments, its cached result and its
 * comparisons, and then the conversions between colours, text and integers. InitPlatters sets up a
 * palette that TryGetColor, StringToColor and the entries' Init read afterwards, so it has to run
 * before any lookup by key. Expected values are mostly worked out by hand to pin down rounding,
 * byte order and what comes back for bad input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/foundation/math/color_matrix.h"
#include "framework/foundation/math/color_utils.h"
#include "framework/foundation/runtime/global_logger.h"
#include "tests/support/error_of.h"
#include "tests/support/log_capture.h"

namespace keln {
namespace {

using ::testing::ElementsAre;
namespace CU = ColorUtils;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Column i of the rows of the colour matrix: row i of `GetMatrix`, read across.
Vector4 CoefficientsOf(ColorMatrix& matrix, int channel) { return matrix.GetMatrix().column(channel); }

void ExpectNear(Vector4 actual, Vector4 expected, float tolerance = 1e-5f) {
    for (int axis = 0; axis < 4; ++axis) EXPECT_NEAR(actual[axis], expected[axis], tolerance) << axis;
}

TEST(ColorMatrix, EachAdjustmentAlone) {
    // The arguments are hue, saturation, brightness and contrast, in the order that ToVector4
    // gives them back.
    ColorMatrix none(0, 0, 0, 0);
    EXPECT_EQ(none.GetMatrix(), Matrix4x4::kIdentity);
    EXPECT_EQ(none.GetOffset(), Vector4());
    ColorMatrix byDefault;
    EXPECT_EQ(byDefault.GetMatrix(), Matrix4x4::kIdentity);

    // At saturation -1 the three colour channels share one weighted sum. The weights 0.299, 0.587
    // and 0.114 add up to 1, so white stays white, and alpha is left alone.
    ColorMatrix grey(0, -1, 0, 0);
    for (int channel = 0; channel < 3; ++channel)
        ExpectNear(CoefficientsOf(grey, channel), {0.299f, 0.587f, 0.114f, 0});
    ExpectNear(CoefficientsOf(grey, 3), {0, 0, 0, 1});
    EXPECT_EQ(grey.GetOffset(), Vector4());

    ColorMatrix bright(0, 0, 1, 0);
    ExpectNear(bright.GetOffset(), {1, 1, 1, 0});
    EXPECT_EQ(bright.GetMatrix(), Matrix4x4::kIdentity);

    ColorMatrix contrast(0, 0, 0, 1);
    // Contrast 1 doubles a value and subtracts 128/255, which leaves 128/255 itself where it was:
    // 2 * 128/255 - 128/255.
    ExpectNear(contrast.GetOffset(), {-128.0f / 255, -128.0f / 255, -128.0f / 255, 0});
    for (int channel = 0; channel < 3; ++channel) EXPECT_FLOAT_EQ(contrast.GetMatrix()(channel, channel), 2);

    ColorMatrix turned(1, 0, 0, 0);
    // Hue 1 is half a turn about the grey axis: twice the grey weights, less 1 on the channel
    // itself, so 2 * 0.299 - 1 = -0.402.
    ExpectNear(CoefficientsOf(turned, 0), {-0.402f, 1.174f, 0.228f, 0}, 1e-4f);
}

TEST(ColorMatrix, StepsApplySaturationFirstAndHueLast) {
    // Brightness then contrast would give an offset of 0.5·2 − 128/255; contrast after brightness doubles it too.
    ColorMatrix both(0, 0, 0.5f, 1);
    // About -0.002: the brightness is added after the contrast and is not doubled, which would
    // have given about 0.498.
    ExpectNear(both.GetOffset(), {0.5f - 128.0f / 255, 0.5f - 128.0f / 255, 0.5f - 128.0f / 255, 0});
    // Saturation −1 then contrast 1 gives grey rows doubled.
    ColorMatrix greyContrast(0, -1, 0, 1);
    ExpectNear(CoefficientsOf(greyContrast, 1), {0.598f, 1.174f, 0.228f, 0});
}

TEST(ColorMatrix, RecomputesOnlyAfterAChange) {
    ColorMatrix matrix(0, 0, 0, 0);
    const Matrix4x4* cached = &matrix.GetMatrix();
    EXPECT_EQ(*cached, Matrix4x4::kIdentity);
    matrix.setHue(0);
    EXPECT_EQ(matrix.GetMatrix(), Matrix4x4::kIdentity);
    matrix.setBrightness(1);
    // GetMatrix has not been called since the setter, so GetOffset must bring the cached values up
    // to date itself.
    ExpectNear(matrix.GetOffset(), {1, 1, 1, 0});
    matrix.setBrightness(0);
    matrix.setSaturation(-1);
    ExpectNear(CoefficientsOf(matrix, 0), {0.299f, 0.587f, 0.114f, 0});
    EXPECT_EQ(matrix.saturation(), -1);
    EXPECT_EQ(matrix.ToVector4(), Vector4(0, -1, 0, 0));
    // The values 2 and 3 come back unchanged, so nothing is clamped on the way in.
    EXPECT_EQ(ColorMatrix(Vector4(0.5f, 1, 2, 3)).ToVector4(), Vector4(0.5f, 1, 2, 3));
}

TEST(ColorMatrix, EqualityHashAndText) {
    const ColorMatrix a(0.1f, 0.2f, 0.3f, 0.4f);
    // The two hues differ by 5e-7, which the operator tolerates and Equals does not. For NaN it is
    // the other way round: Equals finds it equal to itself and the operator does not.
    const ColorMatrix b(0.1f + 5e-7f, 0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(a));
    EXPECT_TRUE(ColorMatrix(kNaN, 0, 0, 0).Equals(ColorMatrix(kNaN, 0, 0, 0)));
    EXPECT_FALSE(ColorMatrix(kNaN, 0, 0, 0) == ColorMatrix(kNaN, 0, 0, 0));
    EXPECT_EQ(ColorMatrix(0, 0, 0, 0).GetHashCode(), 0);
    // Zeros of either sign must hash alike because they compare equal, and the same holds for NaN
    // under Equals.
    EXPECT_EQ(ColorMatrix(-0.0f, 0, 0, 0).GetHashCode(), 0);
    EXPECT_EQ(ColorMatrix(kNaN, 0, 0, 0).GetHashCode(), ColorMatrix(-kNaN, 0, 0, 0).GetHashCode());
    // 1.0f is 0x3F800000: shifted left by 2 it wraps to 0xFE000000; shifted right by 2 it is 0x0FE00000.
    EXPECT_EQ(ColorMatrix(0, 1, 0, 0).GetHashCode(), static_cast<int32_t>(0xFE000000));
    EXPECT_EQ(ColorMatrix(0, 0, 1, 0).GetHashCode(), 0x0FE00000);
    // -2.0f is 0xC0000000. Contrast is shifted right by one with the sign kept, which gives
    // 0xE0000000; an unsigned shift would give 0x60000000.
    EXPECT_EQ(ColorMatrix(0, 0, 0, -2).GetHashCode(), static_cast<int32_t>(0xE0000000));
    // 0.125 lies exactly between 0.12 and 0.13 and is rounded away from zero, where printf would
    // usually give 0.12.
    EXPECT_EQ(ColorMatrix(0.5f, 0, -1, 0.125f).ToString(), "(H:0.50,  S:0.00, B:-1.00), C:0.13)");
}

class Widget final : public IValueField<Color> {
public:
    void SetValue(Color value) override {
        color = value;
        ++sets;
    }
    Color GetValue() const override { return color; }

    Color color = Color::kClear;
    // The count tells a widget that was left alone from one that was given the same colour again.
    int sets = 0;
};

std::shared_ptr<ColorPlatter> Entry(std::string key, Color color) {
    auto entry = std::make_shared<ColorPlatter>();
    entry->key = std::move(key);
    entry->color = color;
    return entry;
}

TEST(ColorUtils, PaletteKeepsTheFirstOfAKeyAndCachesItsText) {
    support::LogCapture log;
    const std::shared_ptr<ColorPlatter> entries[] = {Entry("gold", {1, 0.5f, 0, 1}), Entry("sky", {0, 0, 1, 0.5f}),
                                                     Entry("gold", {0, 1, 0, 1})};
    CU::InitPlatters(entries);
    GlobalLogger::Release();
    EXPECT_THAT(log.messages(LogType::Log), ElementsAre("[GlobalLog]color key:gold conflict\r\n"));

    std::string text = "stale";
    EXPECT_TRUE(CU::TryGetColor("gold", text));
    // 0.5 * 255 is 127.5 and is cut to 127, so the byte is 7F and not 80.
    EXPECT_EQ(text, "FF7F00FF");
    EXPECT_EQ(entries[0]->hexColor, "FF7F00FF");
    // The second "gold" lost the conflict and is not in the palette, so no lookup ever fills its
    // text.
    EXPECT_TRUE(entries[2]->hexColor.empty());
    Color colour;
    EXPECT_TRUE(CU::TryGetColor("sky", colour));
    EXPECT_EQ(colour, Color(0, 0, 1, 0.5f));
    // Asking for the colour fills the cached text too, not just asking for the text.
    EXPECT_EQ(entries[1]->hexColor, "0000FF7F");
    EXPECT_FALSE(CU::TryGetColor("none", text));
    // A miss overwrites the output, with an empty text here and with white for a colour.
    EXPECT_EQ(text, "");
    EXPECT_FALSE(CU::TryGetColor("none", colour));
    EXPECT_EQ(colour, Color::kWhite);

    Widget widget;
    entries[1]->Init(&widget);
    EXPECT_EQ(widget.color, Color(0, 0, 1, 0.5f));
    // Init looks its key up in the palette and does not fall back to the entry's own colour, so
    // the widget is not set a second time.
    Entry("none", Color::kBlack)->Init(&widget);
    EXPECT_EQ(widget.sets, 1);
    EXPECT_EQ(support::ErrorOf([&] { entries[1]->Init(nullptr); }), "The palette colour needs a widget to go to.");

    // A new palette replaces the old one.
    const std::shared_ptr<ColorPlatter> next[] = {Entry("sea", {0, 0.5f, 1, 1})};
    CU::InitPlatters(next);
    EXPECT_FALSE(CU::TryGetColor("gold", colour));
    EXPECT_EQ(CU::StringToColor("sea"), Color(0, 0.5f, 1, 1));
    // The prefix is taken off before the palette is searched, so a key is found with or without
    // it.
    EXPECT_EQ(CU::StringToColor("0x#sea"), Color(0, 0.5f, 1, 1));
}

TEST(ColorUtils, TextAndIntegerForms) {
    EXPECT_EQ(CU::ColorToString({1, 0.5f, 0, 1}), "FF7F00FF");
    EXPECT_EQ(CU::ColorToString({0, 0, 0, 0}), "00000000");
    // The integer holds alpha, red, green and blue from the top byte down: opaque red is
    // 0xFFFF0000, which is -65536 as a signed number.
    EXPECT_EQ(CU::ColorToInt({1, 0, 0, 1}), -65536);
    EXPECT_EQ(CU::IntToColor(-65536), Color(1, 0, 0, 1));
    EXPECT_EQ(CU::ColorToInt({0, 1, 0.5f, 0}), 0x0000FF7F);
    EXPECT_EQ(CU::ColorToInt({0, 0, 0, 0.5f}), 0x7F000000);
    EXPECT_EQ(CU::IntToColor(0x80FF0040), Color(1, 0, 64 * CU::INV_FF, 128 * CU::INV_FF));
    // Mix multiplies channel by channel, alpha included: 0.5 * 0.5 = 0.25 and 1 * 0 = 0.
    EXPECT_EQ(CU::Mix({0.5f, 1, 0, 1}, {0.5f, 0.5f, 1, 0}), Color(0.25f, 0.5f, 0, 0));
}

TEST(ColorUtils, StringToColorReadsRRGGBBAAAndFallsBackToWhite) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The text runs red, green, blue, alpha, so a final 80 is 128/255. One prefix is removed and
    // case does not matter; a second prefix, a sign, more than eight digits or a letter past F
    // gives white.
    const Case cases[] = {
        {"#FF000080", {1, 0, 0, 128.0f / 255}},
        {"0x#FF000080", {1, 0, 0, 128.0f / 255}},
        {"0xFF000080", {1, 0, 0, 128.0f / 255}},
        {"ff000080", {1, 0, 0, 128.0f / 255}},
        {" 00FF00FF ", {0, 1, 0, 1}},
        // Six digits are the low ones: 00RRGGBB.
        {"FF0000", {0, 1, 0, 0}},
        {"", Color::kWhite},
        {"#", Color::kWhite},
        {"-1", Color::kWhite},
        {"0x0x10", Color::kWhite},
        {"FF00008000", Color::kWhite},
        {"GG000000", Color::kWhite},
    };
    for (const Case& test : cases) EXPECT_EQ(CU::StringToColor(test.text), test.expected) << test.text;
}

TEST(ColorUtils, HtmlColorsByDigitsAndName) {
    EXPECT_EQ(CU::Html2Color("#FF8000"), Color(1, 128.0f / 255, 0, 1));
    EXPECT_EQ(CU::Html2Color("#ff8000"), Color(1, 128.0f / 255, 0, 1));
    EXPECT_EQ(CU::Html2Color("Grey"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(CU::Html2Color("YELLOW"), Color(1, 0.92156863f, 0.015686275f, 1));
    // A text with # that is not seven long falls back to black, as do the empty text and unknown
    // names.
    EXPECT_EQ(CU::Html2Color("#FF8000AA"), Color::kBlack);
    EXPECT_EQ(CU::Html2Color(""), Color::kBlack);
    EXPECT_EQ(CU::Html2Color("mauve"), Color::kBlack);
    // This text has the right length, so its bad digit throws instead of giving black. The next
    // one would count as 13 bytes in UTF-8 and shows that the length is not taken in bytes.
    EXPECT_EQ(support::ErrorOf([] { CU::Html2Color("#FF80G0"); }), "\"#FF80G0\" is not a colour of the form #rrggbb.");
    // Seven UTF-16 units, but no hex digits.
    EXPECT_EQ(support::ErrorOf([] { CU::Html2Color("#ÿÿÿÿÿÿ"); }), "\"#ÿÿÿÿÿÿ\" is not a colour of the form #rrggbb.");
}

}  // namespace
}  // namespace keln
