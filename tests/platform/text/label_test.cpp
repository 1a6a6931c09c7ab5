/*
 * Puts labels on a wall, runs frames by hand and compares the meshes and atlas pixels that come
 * out. The tests count mesh builds and allocations, force the shared atlas to grow, shrink and
 * overflow, and take a label's font away. Glyph pixels are recorded before such a change and
 * compared after it, since texture coordinates may differ while the picture must not.
 */
#include <gmock/gmock.h>

#include "platform/core/utf.h"
#include "platform/graphics/drawing.h"
#include "platform/scene/instantiate.h"
#include "platform/text/built_in_font.h"
#include "tests/platform/text/glyph_pictures.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/bundle_of.h"
#include "tests/support/driven_frames.h"
#include "tests/support/label_wall.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::LabelWall;
using support::RunFrames;

class Label : public testing::Test {
protected:
    Label() { support::StartDrivenPlatform(); }
};

std::span<const Vertex> MeshOf(Ref<Text> label) { return label->canvasRenderer()->mesh().vertices(); }

// Reads the atlas that the renderer holds at this moment, so call it after a frame has built the
// mesh.
std::vector<Bytes> Shown(Ref<Text> label) {
    return GlyphPictures(MeshOf(label), *label->canvasRenderer()->texture.As<PixelTexture>());
}

// The code points follow one another from U+1E00, so `count` letters ask the atlas for as many
// different glyphs.
std::string ManyLetters(size_t count) {
    std::string text;
    for (char32_t codePoint = 0x1E00; codePoint < 0x1E00 + count; ++codePoint) AppendUtf8(text, codePoint);
    return text;
}

TEST_F(Label, ChangingOneRebuildsOneMesh) {
    LabelWall wall;
    for (int index = 0; index < 50; ++index) wall.Add("Máy chủ " + std::to_string(index));
    RunFrames(2);
    EXPECT_EQ(Drawing::lastFrame().drawCalls, 1);

    // Label 3 gets the text it already has, which builds nothing, and the two changes to label 7
    // share one build.
    wall.labels[3]->setText("Máy chủ 3");
    wall.labels[7]->setText("Đăng nhập");
    wall.labels[7]->setFontSize(30);
    EXPECT_EQ(wall.MeshesBuiltBy([] { RunFrames(1); }), 1u);
    // The eight letters have a quad each, the space has none.
    EXPECT_EQ(MeshOf(wall.labels[7]).size(), 8u * 4);
    EXPECT_EQ(wall.MeshesBuiltBy([] { RunFrames(2); }), 0u);

    const support::AllocationCounter allocations;
    wall.labels[7]->layout();
    RunFrames(1);
    EXPECT_EQ(allocations.count(), 0u);
}

TEST_F(Label, KeepsItsGlyphsInEveryFrameWhileTheAtlasGrowsAndShrinks) {
    LabelWall wall;
    const Ref<Text> early = wall.Add("Đăng nhập"), hog = wall.Add(""), late = wall.Add("Chọn máy chủ");
    const Ref<Text> hidden = wall.Add("Ẩn");
    hog->setWrap(false);
    RunFrames(1);
    const auto expected = std::tuple(Shown(early), Shown(late), Shown(hidden));
    hidden->setEnabled(false);

    const Ref<PixelTexture> atlas = Font::BuiltIn()->texture();
    const auto step = [&](size_t letters, int32_t size, float shade) {
        // They are rebuilt in the order in which they are marked.
        early->setColor({shade, 0, 0});
        hog->setText(ManyLetters(letters));
        hog->setFontSize(size);
        late->setColor({shade, 0, 0});
        RunFrames(1);
        EXPECT_EQ(MeshOf(hog).size(), letters * 4);
        EXPECT_TRUE(Shown(early) == std::get<0>(expected) && Shown(late) == std::get<1>(expected)) << size;
    };
    step(100, 200, 0);
    EXPECT_GT(atlas->width(), GlyphAtlas::kSmallestSide);
    // The shade differs from size to size, so both labels are marked anew in all 80 frames.
    for (int32_t size = 100; size < 180; ++size) step(10, size, size / 255.0f);
    EXPECT_EQ(atlas->width(), GlyphAtlas::kSmallestSide);

    // This label was off while the atlas grew and shrank, so its old texture coordinates cannot be
    // relied on when it returns.
    hidden->setEnabled(true);
    RunFrames(1);
    EXPECT_TRUE(Shown(hidden) == std::get<2>(expected));
}

TEST_F(Label, AnOverfullAtlasSettlesAndKeepsTheSmallText) {
    const support::LogCapture log;
    LabelWall wall;
    const Ref<Text> small = wall.Add("Đăng nhập");
    RunFrames(1);
    const std::vector<Bytes> expected = Shown(small);
    // 36 sizes of 30 letters are 1080 different glyphs, as no two of these labels share a size.
    for (int32_t size = 256; size > 220; --size) wall.Add(ManyLetters(30), size)->setWrap(false);
    RunFrames(1);
    EXPECT_FALSE(log.messages(LogType::Warning).empty());
    EXPECT_TRUE(Shown(small) == expected);
    EXPECT_EQ(wall.MeshesBuiltBy([] { RunFrames(2); }), 0u);
}

TEST_F(Label, FollowsItsCanvasScaleAndItsRectangle) {
    LabelWall wall;
    const Ref<Text> label = wall.Add("H H", 30);
    const float oneLine = label->preferredHeight();
    RunFrames(1);
    // The space has no quad, so vertex 6 is the third corner of the second H.
    const Vector3 corner = MeshOf(label)[6].position;
    const size_t pixels = Shown(label)[0].size();

    wall.canvas->setScaleFactor(3);
    RunFrames(1);
    EXPECT_LT(Distance(MeshOf(label)[6].position, corner), 2.5f);
    // Three times the scale is about nine times the pixels; six leaves room for rounding.
    EXPECT_GT(Shown(label)[0].size(), 6 * pixels);

    // Two units too few push the second H onto a line of its own. A line of size 30 is about 35
    // high, so a height of 40 shows the first line alone: one quad.
    label->rectTransform()->setSizeDelta({label->preferredWidth() - 2, 40});
    EXPECT_NEAR(Layout::PreferredSize(label->rectTransform(), Axis::Vertical), 2 * oneLine, 1);
    RunFrames(1);
    EXPECT_EQ(MeshOf(label).size(), 4u);
}

TEST_F(Label, ShowsAsManyGlyphsAsOneMeshHolds) {
    const support::LogCapture log;
    LabelWall wall;
    const Ref<Text> label = wall.Add(std::string(20'000, 'x'));
    label->setTruncate(false);
    RunFrames(2);
    // 65,000 vertices are 16,250 of the 20,000 letters.
    EXPECT_EQ(MeshOf(label).size(), 65'000u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Label, TakesItsFontFromATemplateAndOutlivesIt) {
    const support::LogCapture log;
    LabelWall wall;
    const Ref<Bundle> bundle = support::BundleOf({
        {"own.ttf", std::string(AsText(BuiltInBoldFace()))},
        {"bad.otf", "no font"},
        {"a.prefab", R"({"components": [{"$type": "platform.Text", "text": "Ế", "font": "Arial.ttf",
                                         "fontSize": 30, "alignment": "LowerRight"}]})"},
    });
    const Ref<Text> label = Instantiate(bundle->Load<Text>("a.prefab"), wall.canvas->transform());
    RunFrames(1);
    EXPECT_EQ(label->alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(label->canvasRenderer()->texture, Font::BuiltIn()->texture());
    const std::vector<Bytes> regular = Shown(label);

    label->setFont(bundle->Load<Font>("own.ttf"));
    RunFrames(1);
    EXPECT_EQ(label->canvasRenderer()->texture, label->font()->texture());
    EXPECT_GT(Shown(label).at(0).size(), regular.at(0).size());
    EXPECT_FALSE(bundle->Load<Font>("bad.otf"));

    const Ref<Texture> atlas = label->mainTexture();
    // The font and its atlas go with the bundle, while the label lives on with an empty mesh and
    // no width.
    bundle->Unload();
    RunFrames(2);
    EXPECT_FALSE(atlas);
    EXPECT_TRUE(MeshOf(label).empty());
    EXPECT_EQ(label->preferredWidth(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace platform
