/*
 * Checks how PRepeatImage_Dll lays tiles along its direction, how it frames them with the sprite's
 * borders, and which sizes and textures it takes from the sprite. Most tests build a rail, run a
 * frame and compare quad corners in the order they are written: centre tiles, side strips, bottom
 * and top strips, then corners. The gap between tiles is the interval, and a negative one makes
 * them overlap.
 */
#include "framework/ui/images/repeat_image.h"

#include "framework/ui/images/image_core.h"
#include "platform/graphics/built_in_shaders.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Rail final : public PRepeatImage_Dll {};

// Makes rails of one fixed size, so that tile counts can be worked out from the sprite and the
// interval alone.
class RepeatImage : public ImageFixture {
protected:
    /// 100 by 40, from (-50, -20) to (50, 20).
    Ref<Rail> MakeRail(Ref<Sprite> sprite, float interval) {
        const Ref<Rail> rail = Add<Rail>(canvas, {0, 0, 100, 40});
        rail->setSprite(sprite);
        rail->setInterval(interval);
        return rail;
    }
};

TEST_F(RepeatImage, TilesAlongARowKeepTheirGapAndTheLastIsCutAtTheEnd) {
    const Ref<Sprite> tile = Cut({0, 0, 30, 40});
    const Vector4 inner = tile->innerUv();
    const Ref<Rail> rail = MakeRail(tile, 5);
    const VertexStream& gapped = MeshOf(*rail);
    // A tile of 30 and a gap of 5 make a pitch of 35: tiles start at -50, -15 and 20. The third
    // ends at exactly 50, so its upper right, vertex 10, has the full texture coordinates.
    EXPECT_THAT(QuadCorners(gapped), ElementsAre(Vector2(-50, -20), Vector2(-15, -20), Vector2(20, -20)));
    EXPECT_EQ(gapped.GetVertex(10).position.xy(), Vector2(50, 20));
    EXPECT_EQ(UvAt(gapped, 10), Vector2(inner.z, inner.w));

    // With a pitch of 30 the fourth tile starts at 40 and has room for 10 of its 30 pixels, so its
    // texture width is cut to a third as well.
    rail->setInterval(0);
    const VertexStream& plain = MeshOf(*rail);
    ASSERT_EQ(plain.vertexCount(), 16);
    EXPECT_EQ(plain.GetVertex(12).position.x, 40);
    EXPECT_EQ(plain.GetVertex(14).position.x, 50);
    EXPECT_FLOAT_EQ(UvAt(plain, 14).x, inner.x + (inner.z - inner.x) / 3);
}

TEST_F(RepeatImage, ARepeatingTextureIsOneQuadWithItsCoordinatesStretched) {
    // The last argument makes the sprite unpacked, so the texture can repeat by itself. The
    // coordinate grows by 100 / 30 in place of more quads, and neither the interval nor the
    // missing centre has an effect.
    const Ref<Sprite> tile = Cut({0, 0, 30, 40}, {}, false);
    const Ref<Rail> rail = MakeRail(tile, 5);
    rail->setFillCenter(false);
    const VertexStream& mesh = MeshOf(*rail);
    ASSERT_EQ(mesh.vertexCount(), 4);
    const Vector4 inner = tile->innerUv();
    EXPECT_FLOAT_EQ(UvAt(mesh, 2).x, inner.z * 100 / 30);
    EXPECT_FLOAT_EQ(UvAt(mesh, 2).y, inner.w);
}

TEST_F(RepeatImage, TheFrameFollowsThePlainTilePitchAndNotTheGaps) {
    // Borders of 10 leave tiles of 20 and an inner area from x = 10 to 90 and y = 10 to 30.
    const Ref<Sprite> framed = Cut({0, 0, 40, 40}, {10, 10, 10, 10});
    const Ref<Rail> rail = MakeRail(framed, 5);
    const VertexStream& mesh = MeshOf(*rail);
    const std::vector<Vector2> corners = QuadCorners(mesh);
    // The centre steps by 20 + 5 = 25 and starts 4 tiles in the inner 80, the last one cut. The
    // strips step by 20: one on each side for a height of 20, and 80 / 20 = 4 each at the bottom
    // and the top. Four corners follow.
    ASSERT_EQ(corners.size(), 4u + 2 + 8 + 4);
    EXPECT_THAT(std::vector(corners.begin(), corners.begin() + 4),
                ElementsAre(Vector2(-40, -10), Vector2(-15, -10), Vector2(10, -10), Vector2(35, -10)));
    // Bottom and top strips, pairwise, after the two side strips.
    EXPECT_THAT(std::vector(corners.begin() + 6, corners.begin() + 14),
                ElementsAre(Vector2(-40, -20), Vector2(-40, 10), Vector2(-20, -20), Vector2(-20, 10), Vector2(0, -20),
                            Vector2(0, 10), Vector2(20, -20), Vector2(20, 10)));
    EXPECT_THAT(std::vector(corners.end() - 4, corners.end()),
                ElementsAre(Vector2(-50, -20), Vector2(40, -20), Vector2(-50, 10), Vector2(40, 10)));

    // Without the centre the side strips come first, so vertex 2 now belongs to one of them.
    rail->setFillCenter(false);
    const VertexStream& hollow = MeshOf(*rail);
    EXPECT_EQ(hollow.vertexCount(), (2 + 8 + 4) * 4);
    const Vector4 inner = framed->innerUv();
    EXPECT_EQ(hollow.GetVertex(2).position.y, 10) << "a side strip ends at the inner top";
    EXPECT_EQ(UvAt(hollow, 2).y, inner.w);
}

TEST_F(RepeatImage, AnEndlessCountDrawsNothingAndAHugeOneIsRefused) {
    // An interval of -30 cancels the tile's width, so the pitch is 0 and no number of tiles would
    // fill the row. That is treated as nothing to draw, without a message.
    const Ref<Rail> rail = MakeRail(Cut({0, 0, 30, 40}), -30);
    EXPECT_EQ(MeshOf(*rail).vertexCount(), 0);
    EXPECT_THAT(log.messages(LogType::Error), IsEmpty());
    EXPECT_THAT(log.messages(LogType::Exception), IsEmpty());

    // The pitch is now about 0.001, which asks for some 100,000 tiles in a width of 100. The count
    // is finite but refused, and this time one line is logged.
    rail->setInterval(-29.999f);
    EXPECT_EQ(MeshOf(*rail).vertexCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RepeatImage, TheSpriteDecidesTextureMaterialAndLayoutSizes) {
    const Ref<Rail> rail = Add<Rail>(canvas, {0, 0, 100, 40});
    EXPECT_EQ(MeshOf(*rail).vertexCount(), 4) << "a plain rectangle without a sprite";
    EXPECT_EQ(rail->preferredWidth(), 0);
    EXPECT_EQ(rail->mainTexture(), PixelTexture::White());

    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    rail->setSprite(Cut({0, 0, 40, 30}, {1, 2, 3, 4}, true, alpha));
    MeshOf(*rail);
    // The reference follows the renderer's current state, so the checks after later frames read it
    // anew.
    const CanvasRenderer& renderer = *rail->canvasRenderer();
    EXPECT_EQ(renderer.texture, texture);
    EXPECT_EQ(renderer.alphaTexture, alpha);
    EXPECT_EQ(renderer.material, ImageCore::defaultETC1GraphicMaterial());
    // Along its direction the rail needs at least its two borders, 1 + 3 = 4; across it, the
    // sprite's full 30. Turned vertical, that becomes 2 + 4 = 6 high and 40 wide.
    EXPECT_EQ(rail->preferredWidth(), 4);
    EXPECT_EQ(rail->preferredHeight(), 30);
    rail->setDirection(PRepeatImage_Dll::Direction::Vertical);
    EXPECT_EQ(rail->preferredWidth(), 40);
    EXPECT_EQ(rail->preferredHeight(), 6);

    rail->setOverrideSprite(Cut({0, 0, 8, 8}));
    rail->SetNativeSize();
    EXPECT_EQ(rail->rectTransform()->rect().size(), Vector2(40, 30)) << "the override sprite is only kept";
    // Without a sprite both the alpha texture and the material that reads it must go, or the plain
    // rectangle would be drawn with a stale alpha.
    rail->setSprite(nullptr);
    MeshOf(*rail);
    EXPECT_EQ(renderer.alphaTexture, nullptr);
    EXPECT_EQ(renderer.material, BuiltInShaders::UiMaterial());
}

}  // namespace
}  // namespace keln
