#include "framework/ui/images/star_image.h"

#include "framework/ui/images/image_core.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Stars final : public PStar_Dll {};

class StarImage : public ImageFixture {
protected:
    /// 100 by 100, from (-50, -50) to (50, 50), with active places of 10 by 10 and base places of 8 by 8.
    Ref<Stars> MakeStars() {
        const Ref<Stars> stars = Add<Stars>(canvas, {0, 0, 100, 100});
        stars->setSprite(Cut({0, 0, 10, 10}));
        stars->setBaseSprite(Cut({10, 0, 8, 8}));
        return stars;
    }
};

TEST_F(StarImage, AKeyedSetGivesTheCountAndTheActivePlacesAndTheGetAnswersTheActiveOnes) {
    const Ref<Stars> stars = MakeStars();
    IValueField<int32_t, int32_t>& keyed = *stars;
    keyed.SetValue(3, 5);
    EXPECT_EQ(stars->countStar(), 5);
    EXPECT_EQ(stars->countActive(), 3);
    EXPECT_EQ(keyed.GetValue(99), 3);
    const VertexStream& mesh = MeshOf(*stars);
    ASSERT_EQ(mesh.vertexCount(), 5 * 4);
    // Bottom-left, bottom-right, top-right, top-left: an active place, then a base one.
    EXPECT_EQ(mesh.GetVertex(1).position.xy() - mesh.GetVertex(0).position.xy(), Vector2(10, 0));
    EXPECT_EQ(mesh.GetVertex(3).position.xy() - mesh.GetVertex(0).position.xy(), Vector2(0, 10));
    EXPECT_EQ(mesh.GetVertex(14).position.xy() - mesh.GetVertex(12).position.xy(), Vector2(8, 8));
    EXPECT_EQ(UvAt(mesh, 12), Vector2(10.0f / 64, 0));
    EXPECT_THAT(std::vector(mesh.indices().begin(), mesh.indices().begin() + 6), ElementsAre(0, 1, 2, 2, 3, 0));

    stars->SetValue(1);
    EXPECT_EQ(stars->GetValue(), 1);
}

TEST_F(StarImage, PlacesFillTheRectangleRowsHangingFromTheTopInAutoMode) {
    const Ref<Stars> stars = MakeStars();
    stars->setCountStar(7);
    stars->setCountActive(7);
    stars->setMaxColumn(3);
    stars->setInterval({5, 5});  // not heeded in this mode
    const std::vector<Vector2> corners = QuadCorners(MeshOf(*stars));
    ASSERT_EQ(corners.size(), 7u);
    EXPECT_EQ(corners[0], Vector2(-50, 40));
    EXPECT_EQ(corners[2], Vector2(40, 40)) << "the last column touches the right edge";
    EXPECT_EQ(corners[4], Vector2(-5, -5));
    EXPECT_EQ(corners[6], Vector2(-50, -50)) << "place 6 is in column 0 of row 2";

    stars->CalculateLayoutInputHorizontal();
    stars->CalculateLayoutInputVertical();
    EXPECT_EQ(stars->preferredWidth(), 0);
    EXPECT_EQ(stars->minHeight(), 0);

    stars->setBaseSprite(nullptr);
    stars->setCountActive(2);
    EXPECT_EQ(MeshOf(*stars).vertexCount(), 2 * 4) << "places without a sprite add nothing";
}

TEST_F(StarImage, AnAssignedGridHasItsOwnSizeAndIsAlignedInside) {
    const Ref<Stars> stars = MakeStars();
    stars->setCountStar(5);
    stars->setCountActive(5);
    stars->setMaxColumn(3);
    stars->setAlignMode(PStar_Dll::AlignMode::Assign);
    stars->setInterval({2, 4});
    stars->CalculateLayoutInputHorizontal();
    stars->CalculateLayoutInputVertical();
    EXPECT_EQ(stars->preferredWidth(), 34);
    EXPECT_EQ(stars->minHeight(), 24);

    using H = PStar_Dll::ALignH;
    using V = PStar_Dll::AlignV;
    const std::tuple<H, V, Vector2> cases[] = {
        {H::Left, V::Center, {-50, 2}}, {H::Mid, V::Top, {-17, 40}}, {H::Right, V::Bottom, {16, -36}}};
    for (const auto& [h, v, first] : cases) {
        stars->setAlignH(h);
        stars->setAlignV(v);
        const std::vector<Vector2> corners = QuadCorners(MeshOf(*stars));
        ASSERT_EQ(corners.size(), 5u);
        EXPECT_EQ(corners[0], first);
        EXPECT_EQ(corners[1] - corners[0], Vector2(12, 0)) << "the pitch is the sprite and the gap";
        EXPECT_EQ(corners[3] - corners[0], Vector2(0, -14));
    }
    EXPECT_THAT(log.lines(), IsEmpty());
    stars->setAlignV(static_cast<V>(7));
    EXPECT_EQ(MeshOf(*stars).vertexCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(StarImage, TheActiveSpriteBringsTheTextureAndAHugeCountIsRefused) {
    const Ref<Stars> stars = Add<Stars>(canvas, {0, 0, 100, 100});
    EXPECT_EQ(MeshOf(*stars).vertexCount(), 0);
    EXPECT_EQ(stars->mainTexture(), PixelTexture::White());
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    stars->setSprite(Cut({0, 0, 10, 10}, {}, true, alpha));
    MeshOf(*stars);
    const CanvasRenderer& renderer = *stars->canvasRenderer();
    EXPECT_EQ(renderer.texture, texture);
    EXPECT_EQ(renderer.alphaTexture, alpha);
    EXPECT_EQ(renderer.material, ImageCore::defaultETC1GraphicMaterial());
    stars->setSprite(Cut({0, 0, 10, 10}));
    MeshOf(*stars);
    EXPECT_EQ(renderer.alphaTexture, alpha) << "a sprite without one leaves it as it was";
    stars->setSprite(nullptr);
    MeshOf(*stars);
    EXPECT_EQ(renderer.alphaTexture, nullptr);

    stars->setSprite(Cut({0, 0, 10, 10}));
    stars->setCountStar(1'000'000'000);
    EXPECT_EQ(MeshOf(*stars).vertexCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace keln
