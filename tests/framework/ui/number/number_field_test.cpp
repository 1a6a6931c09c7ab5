/*
 * Checks a number display that draws one column per character from a strip of glyphs and moves to
 * a new value at once, by counting or by rolling. The fixture lays the glyphs side by side in
 * strip order, so texture coordinates can be turned back into characters and tests can compare
 * text instead of vertices. Animated cases step the platform frame by frame and look at the value,
 * the column offsets or the decoded text on the way. The closing tests cover faulty assets and the
 * allocations of repeated mesh builds.
 */
#include "framework/ui/number/number_field.h"

#include <cmath>

#include "platform/core/error.h"
#include "platform/math/random.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/support/allocation_counter.h"

namespace keln {
namespace {

class Glyphs final : public SpriteCollection_Dll {};
// Makes FillMesh public, so that a test can build into a stream it owns and keep that stream's
// buffers from one build to the next.
class Field final : public NumberField_Dll {
public:
    using NumberField_Dll::FillMesh;
};

constexpr float kGlyphWidth = 5;
constexpr float kRowHeight = 40;

class NumberField : public ImageFixture {
protected:
    /// One glyph 5 by 40 for each character of `strip`, side by side in the texture, in strip order.
    Ref<Glyphs> MakeGlyphs(std::string_view strip = "0123456789,") {
        const Ref<Glyphs> glyphs = Create<Glyphs>();
        glyphs->setName("digits");
        for (size_t i = 0; i < strip.size(); ++i) {
            auto info = std::make_shared<SpriteInfo>();
            // Glyph i starts at x = 5i, so the default strip has 7 at 35 and the comma at 50. Its
            // 11 glyphs take 55 of the texture's 64 pixels; Decode relies on this layout.
            info->sprite = Cut({kGlyphWidth * static_cast<float>(i), 0, kGlyphWidth, kRowHeight});
            info->key = std::string(1, strip[i]);
            glyphs->sprites.push_back(info);
        }
        return glyphs;
    }
    /// 200 by 40 with no margins, so the window shows one glyph per column.
    Ref<Field> MakeField(Rect area = {0, 0, 200, 40}) {
        const Ref<Field> field = Add<Field>(canvas, area);
        field->setAsset(MakeGlyphs());
        return field;
    }

    static VertexStream WithoutFlatPieces(const VertexStream& mesh) {
        VertexStream kept;
        for (int32_t at = 0; at + 3 < mesh.vertexCount(); at += 4) {
            // Corners 0 and 2 are opposite, so the same y in both means a quad without height.
            // Such quads are dropped and the others keep their order.
            if (mesh.GetVertex(at + 2).position.y == mesh.GetVertex(at).position.y) continue;
            std::array<UiVertex, 4> quad;
            for (int32_t corner = 0; corner < 4; ++corner) quad[corner] = mesh.GetVertex(at + corner);
            kept.AddQuad(quad);
        }
        return kept;
    }

    /// The glyph that fills each column's window, read back from the texture coordinates of its opaque pieces.
    static std::string Decode(const VertexStream& mesh, std::string_view strip = "0123456789,") {
        std::string text;
        for (int32_t at = 0; at + 3 < mesh.vertexCount(); at += 4) {
            bool opaque = true;
            for (int32_t corner = 0; corner < 4; ++corner)
                opaque = opaque && mesh.GetVertex(at + corner).color.a == 255;
            const float height = mesh.GetVertex(at + 2).position.y - mesh.GetVertex(at).position.y;
            // Faded pieces belong to the margins, and a piece under half a row, 20 pixels, is at
            // most a sliver of a neighbour. What is left is the glyph in the window, one for each
            // column in mesh order.
            if (!opaque || height < kRowHeight / 2) continue;
            // The left edge times the texture width gives pixels again, and dividing by the glyph
            // width gives the place in the strip: 35 / 64 becomes 35, then 7. Rounding absorbs the
            // float error.
            const float u = mesh.GetVertex(at).uv0.x * 64;
            text += strip[static_cast<size_t>(std::lround(u / kGlyphWidth))];
        }
        return text;
    }
};

TEST_F(NumberField, QuadsDecodeBackToTheShownText) {
    struct Case {
        int64_t value;
        bool separator;
        int32_t figures;
        std::string prefix;
        std::string format;
        std::string shown;
    };
    // The limit on figures counts separators too: 5 keeps the five characters 1,234 of 1,234,567.
    // A format that cannot be used falls back to what the separator setting gives, hence 1500
    // without it and 1,500 with it. The largest value needs 19 digits and 6 separators, which fits
    // its limit of 30.
    const Case cases[] = {
        {1234567, true, 15, "", "", "1,234,567"},
        {1234567, true, 5, "", "", "1,234"},
        {1234567, false, 15, "", "", "1234567"},
        {0, true, 15, "", "", ""},  // the grouped pattern writes nothing for 0
        {0, false, 15, "", "", "0"},
        {-42, false, 15, "", "", "0"},   // negative values are 0
        {12, true, 15, "x", "", ",12"},  // a character outside the strip shows its last glyph
        {1500, false, 15, "", "{0:N0}", "1,500"},
        {1500, false, 15, "", "{0:N0", "1500"},  // a broken format falls back quietly
        {1500, true, 15, "", "{1}", "1,500"},
        {9223372036854775807, true, 30, "", "", "9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) {
        const Ref<Field> field = MakeField({0, 0, 400, 40});
        field->setUseSeperator(c.separator);
        field->setNumFigures(c.figures);
        field->setPrefix(c.prefix);
        field->setFormat(c.format);
        field->setValue(c.value);
        EXPECT_EQ(Decode(MeshOf(*field)), c.shown) << c.value << " " << c.format;
    }
}

TEST_F(NumberField, TheWindowShowsTheNeighboursFadedInTheMargins) {
    const Ref<Field> field = MakeField({0, 0, 100, 60});
    // Margins of 10 above and below leave a window of 60 − 20 = 40, exactly one glyph, so the
    // neighbours can be seen in the margins alone.
    field->setMargin({10, 10});
    field->setUseSeperator(false);
    field->setValue(5);
    const VertexStream& drawn = MeshOf(*field);
    // Pieces that meet a zone at its edge are drawn flat; only the others are looked at.
    const VertexStream mesh = WithoutFlatPieces(drawn);
    // From the top down: the previous glyph's top margin piece, the current one, the next one's bottom.
    ASSERT_EQ(mesh.vertexCount(), 12);
    const float bottomEdge = -30;  // the pivot is in the middle
    const auto y = [&](int32_t vertex) { return mesh.GetVertex(vertex).position.y - bottomEdge; };
    const auto alpha = [&](int32_t vertex) { return mesh.GetVertex(vertex).color.a; };
    const auto glyph = [&](int32_t vertex) { return std::lround(mesh.GetVertex(vertex).uv0.x * 64 / kGlyphWidth); };
    EXPECT_EQ(glyph(0), 4);
    EXPECT_EQ(y(0), 50);
    EXPECT_EQ(y(2), 60);
    // The fade runs outwards on both sides: 255 where a margin meets the window, 0 at the border
    // of the field.
    EXPECT_EQ(alpha(0), 255);
    EXPECT_EQ(alpha(2), 0);
    EXPECT_EQ(glyph(4), 5);
    EXPECT_EQ(y(4), 10);
    EXPECT_EQ(y(6), 50);
    EXPECT_EQ(alpha(4), 255);
    EXPECT_EQ(alpha(6), 255);
    EXPECT_EQ(glyph(8), 6);
    EXPECT_EQ(y(8), 0);
    EXPECT_EQ(y(10), 10);
    EXPECT_EQ(alpha(8), 0);
    EXPECT_EQ(alpha(10), 255);
    // The previous glyph's top piece shows its lowest quarter: 10 of its 40 pixels.
    EXPECT_FLOAT_EQ(mesh.GetVertex(2).uv0.y - mesh.GetVertex(0).uv0.y, 10.0f / 64);
    // The two triangles of a quad share the diagonal from vertex 0 to vertex 2.
    EXPECT_THAT(std::vector(drawn.indices().begin(), drawn.indices().begin() + 6),
                testing::ElementsAre(0, 2, 1, 0, 3, 2));
}

TEST_F(NumberField, ColumnsAreAlignedAndSpaced) {
    // The text is 17 wide in a field of 100, which leaves 83: Left puts none of it in front,
    // Center half, 41.5, and Right all of it.
    for (const auto& [alignment, start] :
         {std::pair{TextAlignment::Left, 0.0f}, std::pair{TextAlignment::Center, 41.5f},
          std::pair{TextAlignment::Right, 83.0f}}) {
        const Ref<Field> field = MakeField({0, 0, 100, 40});
        field->setLetterSpace(1);
        field->setAlignment(alignment);
        field->setValue(123);  // 3 columns of 5 and 2 gaps: 17 wide
        const std::vector<Vector2> corners = QuadCorners(WithoutFlatPieces(MeshOf(*field)));
        ASSERT_EQ(corners.size(), 3u);
        // Positions count from the pivot in the middle, so adding 50 measures them from the left
        // edge. The next column follows after 5 + 1 = 6.
        EXPECT_EQ(corners[0].x + 50, start);
        EXPECT_EQ(corners[1].x - corners[0].x, 6);
        field->CalculateLayoutInputHorizontal();
        EXPECT_EQ(field->preferredWidth(), 17);
        // The preferred height is that of the whole strip, 11 glyphs of 40, not of the window.
        EXPECT_EQ(field->preferredHeight(), 440);
    }
}

TEST_F(NumberField, ACountRunsThroughTheValuesBetweenOverItsDuration) {
    const Ref<Field> field = MakeField();
    field->changeMode = NumberField_Dll::NumberChangeMode::CharByChar;
    field->charUpdataDuration = 1;
    IValueField<LuaStruct<int64_t, int64_t>>& pair = *field;
    // The pair gives both ends of the count: it starts at 100, which shows at once, and runs to
    // 250.
    pair.SetValue({100, 250});
    EXPECT_EQ(field->value(), 100);
    // 32 frames of 1/64 s are half of the one-second count, and halfway from 100 to 250 is 175;
    // the bounds below leave slack on either side. The 40 frames after that go past the end.
    support::RunFrames(32, 1.0 / 64);
    EXPECT_GT(field->value(), 150);
    EXPECT_LT(field->value(), 200);
    // While the count runs, value() gives the moving number but the pair already reports the end.
    EXPECT_EQ(pair.GetValue().value1, 250);
    support::RunFrames(40, 1.0 / 64);
    EXPECT_EQ(field->value(), 250);
    EXPECT_FALSE(field->changing());
    EXPECT_EQ(Decode(MeshOf(*field)), "250");

    // Equal ends leave nothing to run through, so no count begins.
    pair.SetValue({250, 250});
    EXPECT_FALSE(field->changing());
}

TEST_F(NumberField, ACountEndsInTheFrameThatReachesItsDurationExactly) {
    const Ref<Field> field = MakeField();
    field->changeMode = NumberField_Dll::NumberChangeMode::CharByChar;
    field->charUpdataDuration = 0.3f;
    support::RunFrames(1);  // the process's first frame has no length
    field->setValue(100);
    // Three steps of 0.1 and a duration of 0.3f are both rounded numbers. The count still has to
    // end in the third frame, not in a fourth.
    support::RunFrames(3, 0.1);
    EXPECT_EQ(field->value(), 100);
    EXPECT_FALSE(field->changing()) << "0.3 s after it began";
}

TEST_F(NumberField, SettingTheValueShownStopsARunningCount) {
    const Ref<Field> field = MakeField();
    field->changeMode = NumberField_Dll::NumberChangeMode::CharByChar;
    field->setValue(100);
    support::RunFrames(64);
    ASSERT_EQ(field->value(), 100);
    field->setValue(250);
    // No frame has run since the count to 250 began, so 100 is still the value shown. Setting it
    // has to cancel the count, or the next 64 frames would carry the number to 250.
    field->setValue(100);
    support::RunFrames(64);
    EXPECT_EQ(field->value(), 100);
    EXPECT_EQ(Decode(MeshOf(*field)), "100");

    // A new count stops the old one and starts from the value shown.
    field->setValue(1000);
    support::RunFrames(8);
    field->setValue(200);
    support::RunFrames(64);
    EXPECT_EQ(field->value(), 200);

    // Without a duration there is nothing to interpolate over, so the value arrives in the next
    // frame.
    field->charUpdataDuration = 0;
    field->setValue(300);
    support::RunFrames(1);
    EXPECT_EQ(field->value(), 300);
}

TEST_F(NumberField, ARollRunsTwoWholeStripsBeforeStoppingOnTheNewDigit) {
    // The random source is shared by the whole process. It is fixed here so that the rolls are
    // repeatable, and reset at the end so that later tests do not inherit it.
    platform::SharedRandom::SetSource([] { return 1.0; });
    // A column's offset is the glyph's place times 40, so 5 sits at 200 and 7 at 280, and the
    // strip repeats after 11 · 40 = 440. The targets are 280 + 3 · 440 = 1600 forwards and 280 −
    // 440 = −160 backwards, and both stop on 7.
    for (const auto& [speed, target] : {std::pair{10.0f, 1600.0f}, std::pair{-10.0f, -160.0f}}) {
        const Ref<Field> field = MakeField();
        field->setUseSeperator(false);
        field->setValue(5);
        MeshOf(*field);
        ASSERT_EQ(field->columns()[0].y, 200);
        field->changeMode = NumberField_Dll::NumberChangeMode::Roll;
        field->rollSpeed = speed;
        field->rollSpeedMultipleRange = {1, 1};
        field->setValue(7);
        // A roll changes the value at once; it is the columns that catch up over the following
        // frames.
        EXPECT_EQ(field->value(), 7);
        EXPECT_EQ(field->columns()[0].targetY, target);
        support::RunFrames(16, 1.0 / 64);  // 1000 glyph pixels a second
        // A quarter of a second covers 250 pixels in the direction of the speed's sign. The
        // tolerance of 20 is a little more than one frame's travel of 15.6.
        EXPECT_NEAR(field->columns()[0].y - 200, 250 * (speed > 0 ? 1 : -1), 20);
        EXPECT_TRUE(field->changing());
        // Together with the first 16 frames this is 1.75 s, enough for 1750 pixels; the longer
        // roll, from 200 to 1600, needs 1400.
        support::RunFrames(96, 1.0 / 64);
        EXPECT_FALSE(field->changing());
        EXPECT_EQ(field->columns()[0].y, target);
        EXPECT_EQ(Decode(MeshOf(*field)), "7");
    }
    platform::SharedRandom::SetSource({});
}

TEST_F(NumberField, AValueSetWhileInactiveIsShownOnEnabling) {
    const Ref<Field> field = MakeField();
    field->changeMode = NumberField_Dll::NumberChangeMode::CharByChar;
    field->setUseSeperator(false);
    MeshOf(*field);
    field->sceneObject()->SetActive(false);
    // An inactive field takes the value straight away, even in the counting mode.
    field->setValue(77);
    EXPECT_EQ(field->value(), 77);
    field->sceneObject()->SetActive(true);
    EXPECT_EQ(Decode(MeshOf(*field)), "77");
}

TEST_F(NumberField, TheTextFieldParsesInNumberModeAndShowsTextInStringMode) {
    const Ref<Field> field = MakeField();
    IValueField<std::string>& text = *field;
    // Blanks around the number are skipped and do not come back when the text is read. Text that
    // is no number, as below, counts as 0.
    text.SetValue(" 1234 ");
    EXPECT_EQ(field->value(), 1234);
    EXPECT_EQ(text.GetValue(), "1234");
    text.SetValue("abc");
    EXPECT_EQ(field->value(), 0);
    field->setValueType(NumberField_Dll::ValueType::String);
    text.SetValue("9,0");
    EXPECT_EQ(text.GetValue(), "9,0");
    EXPECT_EQ(Decode(MeshOf(*field)), "9,0");
    IValueField<int32_t>& small = *field;
    field->setValueType(NumberField_Dll::ValueType::Number);
    // The shift binds tighter than the or, so this is 2^33 + 5. The 32-bit interface hands out the
    // low half, which is 5.
    field->setValue(int64_t{1} << 33 | 5);
    EXPECT_EQ(small.GetValue(), 5);
}

TEST_F(NumberField, MissingGlyphsAndBadModesAreReported) {
    const Ref<Field> field = MakeField();
    // The asset has no glyph for x, so the build logs an exception and leaves the renderer without
    // vertices.
    field->setSupportChars("01x");
    MeshOf(*field);
    ASSERT_FALSE(log.messages(LogType::Exception).empty());
    EXPECT_THAT(log.messages(LogType::Exception).back(), testing::HasSubstr("x not support by the Asset digits"));
    EXPECT_EQ(field->canvasRenderer()->mesh().vertexCount(), 0);

    // Here the key 1 still exists and just its sprite is gone, which is reported with a different
    // message from a missing key.
    field->asset()->sprites[1]->sprite = nullptr;
    field->setSupportChars("01");
    MeshOf(*field);
    EXPECT_THAT(log.messages(LogType::Exception).back(), testing::HasSubstr("digits 1 sprite lost"));

    // The mode is a plain field, so the assignment passes and the bad value is noticed when a
    // number is set.
    field->changeMode = static_cast<NumberField_Dll::NumberChangeMode>(7);
    EXPECT_THROW(field->setValue(3), ArgumentOutOfRangeError);
}

TEST_F(NumberField, AnEmptyStripOrFlatGlyphsDrawNothing) {
    const Ref<Field> field = Add<Field>(canvas, {0, 0, 100, 40});
    field->setSupportChars("");
    field->setAsset(Create<Glyphs>());
    field->setValue(5);
    EXPECT_EQ(MeshOf(*field).vertexCount(), 0);
    // The number of figures does not go below 1.
    field->setNumFigures(-3);
    EXPECT_EQ(field->numFigures(), 1);
}

TEST_F(NumberField, AWarmMeshBuildAllocatesNothingEvenForANewValue) {
    struct Case {
        const char* what;
        bool separator;
        std::string prefix;
        std::string format;
        // The text as Decode reads it. Characters outside the strip show its last glyph, so the
        // prefix of six characters turns into six commas and the suffix of five into five.
        std::string shown;
    };
    // Values long enough that no text of them fits in a string's own storage.
    const Case cases[] = {{"grouped", true, "", "", "1,234,567,890,123"},
                          {"plain with a prefix", false, "Gold: ", "", ",,,,,,1234567890123"},
                          {"formatted", false, "", "{0:N0} gold", "1,234,567,890,123,,,,,"}};
    for (const Case& c : cases) {
        const Ref<Field> field = MakeField({0, 0, 400, 40});
        field->setNumFigures(30);
        field->setUseSeperator(c.separator);
        field->setPrefix(c.prefix);
        field->setFormat(c.format);
        field->setValue(1234567890123);
        VertexStream stream;
        field->FillMesh(stream);
        field->setValue(9876543210987);
        field->FillMesh(stream);  // every buffer has now seen both lengths
        const int32_t vertices = stream.vertexCount();

        field->setValue(1234567890123);
        // Counting begins with the construction of this object, so it comes after setValue and
        // covers the build alone.
        const support::AllocationCounter newValue;
        field->FillMesh(stream);
        EXPECT_EQ(newValue.count(), 0u) << c.what;
        EXPECT_EQ(Decode(stream), c.shown);
        // A new colour leaves the text as it is; the build that applies it must not allocate
        // either.
        field->setColor(Color(1, 1, 1, 0.5f));
        const support::AllocationCounter unchanged;
        field->FillMesh(stream);
        EXPECT_EQ(unchanged.count(), 0u) << c.what;
        // An equal count also shows that FillMesh starts the stream anew instead of appending to
        // the previous build.
        EXPECT_EQ(stream.vertexCount(), vertices) << c.what;
    }
}

}  // namespace
}  // namespace keln
