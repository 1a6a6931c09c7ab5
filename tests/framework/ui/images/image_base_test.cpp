/*
 * Checks the geometry, material, stencil state, stored settings and pointer hits of ImageBase
 * against values worked out by hand. Meshes are read in two ways: `Fill` calls the exposed
 * `FillMesh` at once, while `MeshOf` runs a frame first, which the checks on the canvas renderer's
 * material and alpha texture rely on. Sprites are pieces of the fixture's 64 by 64 texture, so
 * sizes and hit pixels follow from the rectangle they were cut by. The pivot is central unless a
 * test moves it: 200 by 100 runs from (-100, -50) to (100, 50).
 */
#include "framework/ui/images/image_base.h"

#include "platform/graphics/built_in_shaders.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// What script code would derive, with the protected parts in reach.
class Picture final : public ImageBase {
public:
    using ImageBase::FillMesh;
    using ImageBase::GetDrawingDimensions;
    using ImageBase::OnAfterDeserialize;
};

class ImageBaseTest : public ImageFixture {
protected:
    /// The mesh that `FillMesh` builds now, without a frame.
    static const VertexStream& Fill(Picture& image) {
        // One stream serves all calls, so a reference kept from an earlier call shows the newest
        // mesh. Read what you need from it before filling again.
        static VertexStream stream;
        stream.Clear();
        image.FillMesh(stream);
        return stream;
    }
};

TEST_F(ImageBaseTest, TheOverrideSpriteIsDrawnWhileItLivesAndReadsBackAsTheDrawnOne) {
    const Ref<Picture> image = Add<Picture>(canvas);
    // The two differ in both width and height, so a measure tells which of them the image went by.
    const Ref<Sprite> own = Cut({0, 0, 16, 16}), other = Cut({16, 0, 32, 8});
    image->setSprite(own);
    EXPECT_EQ(image->overrideSprite(), own) << "read back after setting only the sprite";
    image->setOverrideSprite(other);
    EXPECT_EQ(image->overrideSprite(), other);
    EXPECT_EQ(image->sprite(), own);
    EXPECT_EQ(image->GetSpriteSize(), Vector2(32, 8));
    EXPECT_EQ(image->preferredWidth(), 32);

    // The image is not told of this: it still holds the reference, and has to notice at the next
    // read that the sprite behind it is gone.
    DestroyImmediate(other);
    EXPECT_EQ(image->overrideSprite(), own) << "a destroyed override sprite is none";
    EXPECT_EQ(image->GetSpriteSize(), Vector2(16, 16));
}

TEST_F(ImageBaseTest, WithoutASpriteEveryMeasureIsZeroAndTheRectangleIsDrawn) {
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 40, 20});
    // A fill of 0.3 would cut a sprite. Without one it must not show: the mesh below is the whole
    // rectangle, with vertex 2, the upper right, at (20, 10).
    image->setType(ImageBase::Type::Filled);
    image->setFillAmount(0.3f);
    EXPECT_EQ(image->GetSpriteBorder(), Vector4());
    EXPECT_EQ(image->GetOuterUV(), Vector4());
    EXPECT_EQ(image->GetSpriteMinSize(), Vector2());
    EXPECT_FALSE(image->GetAlphaSplitTexuture());
    EXPECT_EQ(image->preferredWidth(), 0);
    EXPECT_EQ(image->flexibleWidth(), -1);
    EXPECT_EQ(image->pixelsPerUnit(), 1);
    EXPECT_EQ(image->mainTexture(), PixelTexture::White());
    // Both corners fall together on the lower left of the rectangle, (-20, -10), even when the
    // aspect is to be kept, where a sprite size of zero invites a division by zero.
    EXPECT_EQ(image->GetDrawingDimensions(true), Vector4(-20, -10, -20, -10)) << "no pixels, no area, no NaN";
    const VertexStream& mesh = Fill(*image);
    ASSERT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.GetVertex(2).position.xy(), Vector2(20, 10));

    const Vector2 before = image->rectTransform()->rect().size();
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), before) << "nothing to size it by";
    image->setSprite(Cut({0, 0, 24, 12}));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(24, 12));
}

TEST_F(ImageBaseTest, ASpriteWithASeparateAlphaTextureTakesTheSharedMaterialAndGivesItsAlpha) {
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64, PixelFormat::Alpha8);
    const Ref<Picture> image = Add<Picture>(canvas);
    image->setSprite(Cut({0, 0, 16, 16}, {}, true, alpha));
    // The frame carries the material and the alpha texture over to the canvas renderer; straight
    // after `setSprite` the renderer could still hold the old ones.
    MeshOf(*image);
    EXPECT_EQ(image->material(), ImageCore::defaultETC1GraphicMaterial());
    EXPECT_EQ(image->canvasRenderer()->alphaTexture, alpha);
    EXPECT_EQ(image->GetAlphaSplitTexuture(), alpha);

    // The material goes back to the ordinary one, which is why a leftover alpha texture is
    // tolerated here. Taking the sprite away altogether does clear it.
    image->setSprite(Cut({0, 0, 16, 16}));
    MeshOf(*image);
    EXPECT_EQ(image->material(), BuiltInShaders::UiMaterial());
    EXPECT_EQ(image->canvasRenderer()->alphaTexture, alpha) << "a sprite without one leaves it";
    image->setSprite(nullptr);
    MeshOf(*image);
    EXPECT_FALSE(image->canvasRenderer()->alphaTexture);

    // A material set by hand takes precedence over the one the image would pick from its sprite.
    const Ref<Material> own = Create<Material>(BuiltInShaders::UiMaterial());
    image->setMaterial(own);
    EXPECT_EQ(image->material(), own);
}

// Each mask level adds one stencil bit, so inside both masks the stencil holds 1 + 2 = 3 and
// inside the outer one alone it holds 1. A hole draws where the value differs from 3: not at (10,
// 10), but at (70, 10), which lies beyond the inner mask's 50. The image is larger than both
// masks, and these draw no graphic of their own, so the colours come from the image.
TEST_F(ImageBaseTest, AHoleInsideTwoNestedMasksPassesWhereTheStencilIsNotThree) {
    const Ref<Component> outer = Add(canvas, {0, 0, 100, 100});
    Attach<Mask>(outer)->setShowMaskGraphic(false);
    const Ref<Component> inner = Add(outer, {0, 0, 50, 50});
    Attach<Mask>(inner)->setShowMaskGraphic(false);
    const Ref<Picture> image = Add<Picture>(inner, {0, 0, 200, 200});
    image->setSprite(Cut({0, 0, 16, 16}));
    image->setHole(true);
    EXPECT_EQ(ColorAt(10, 10), Color::kClear) << "inside both masks";
    EXPECT_EQ(ColorAt(70, 10), Color::kWhite) << "inside the outer one only";
    const StencilState stencil = image->canvasRenderer()->material->StateOf(0).stencil;
    EXPECT_EQ(stencil.reference, 3);
    EXPECT_EQ(stencil.readMask, 3);
    EXPECT_EQ(stencil.writeMask, 0);
    EXPECT_EQ(stencil.test, Comparison::NotEqual);

    // The setter itself has the material renewed; a frame is all that is needed before the
    // comparison is back to the usual one.
    image->setHole(false);
    MeshOf(*image);
    EXPECT_EQ(image->canvasRenderer()->material->StateOf(0).stencil.test, Comparison::Equal);
}

TEST_F(ImageBaseTest, SettingsChangeOnlyOnARealChange) {
    const Ref<Picture> image = Add<Picture>(canvas);
    image->setFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1);
    // This is 0.00005 away from the stored 1, so it counts as no change and the old value stays,
    // exactly 1.
    image->setFillAmount(0.99995f);
    EXPECT_EQ(image->fillAmount(), 1) << "closer than 0.0001 to the stored value";
    // NaN fails every ordered comparison, so a plain clamp or a "differs by more than" check could
    // let it through or ignore it. It has to end as 0, and the stored 1 makes that visible.
    image->setFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0);
    image->setFillAmount(-3);
    EXPECT_EQ(image->fillAmount(), 0);

    image->setFillOrigin(2);
    // A new image already fills by Radial360, so this call changes nothing. A real change of
    // method resets the origin, because the same number means another edge or corner there.
    image->setFillMethod(ImageBase::FillMethod::Radial360);
    EXPECT_EQ(image->fillOrigin(), 2) << "the same method keeps the origin";
    image->setFillMethod(ImageBase::FillMethod::Radial90);
    EXPECT_EQ(image->fillOrigin(), 0);
}

TEST_F(ImageBaseTest, LoadedSettingsArePutRight) {
    struct Case {
        ImageBase::FillMethod method;
        int32_t origin;
        int32_t kept;
    };
    using M = ImageBase::FillMethod;
    // A linear method has origins 0 and 1, a radial one 0 to 3. One out of range becomes 0 and is
    // not moved to the nearest: Vertical with 2 gives 0, not 1.
    for (const Case& c : {Case{M::Vertical, 2, 0}, Case{M::Horizontal, 1, 1}, Case{M::Radial360, 3, 3},
                          Case{M::Radial90, 4, 0}, Case{M::Radial180, -1, 0}}) {
        const Ref<Picture> image = Add<Picture>(canvas);
        // The method goes first, since changing it would reset an origin set before it.
        image->setFillMethod(c.method);
        image->setFillOrigin(c.origin);
        image->OnAfterDeserialize();
        EXPECT_EQ(image->fillOrigin(), c.kept) << static_cast<int>(c.method) << " " << c.origin;
    }
}

TEST_F(ImageBaseTest, AFillBelowTheLeastDrawsNothingSlicedOrFilledButTheSimpleQuadStill) {
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 100, 100});
    image->setSprite(Cut({0, 0, 30, 30}, {10, 10, 10, 10}));
    // Half of the 0.0001 below which a fill counts as empty.
    image->setFillAmount(0.00005f);
    EXPECT_EQ(Fill(*image).vertexCount(), 4);
    image->setType(ImageBase::Type::Sliced);
    EXPECT_EQ(Fill(*image).vertexCount(), 0);
    image->setType(ImageBase::Type::Filled);
    EXPECT_EQ(Fill(*image).vertexCount(), 0);
    image->setType(ImageBase::Type::Tiled);
    EXPECT_GT(Fill(*image).vertexCount(), 0) << "tiles do not heed the fill";
    // A number outside the enumeration, as loaded data or a script could supply, must raise an
    // error instead of drawing something arbitrary.
    image->setType(static_cast<ImageBase::Type>(7));
    EXPECT_THROW(Fill(*image), ArgumentOutOfRangeError);
    image->setType(ImageBase::Type::Filled);
    // The fill is raised again so that there is something to draw and the unknown method matters.
    image->setFillAmount(0.5f);
    image->setFillMethod(static_cast<ImageBase::FillMethod>(-1));
    EXPECT_THROW(Fill(*image), ArgumentOutOfRangeError);
}

TEST_F(ImageBaseTest, ASlicedImageDrawsNineCellsOrEightWithoutItsCentre) {
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 200, 100});
    image->setType(ImageBase::Type::Sliced);
    image->setSprite(Cut({0, 0, 30, 30}, {10, 10, 10, 10}));
    // Columns start at x = -100, -90 and 90, rows at y = -50, -40 and 40. Cells are written column
    // by column, each from the bottom up, and the order is part of the check.
    EXPECT_THAT(QuadCorners(Fill(*image)),
                ElementsAre(Vector2(-100, -50), Vector2(-100, -40), Vector2(-100, 40), Vector2(-90, -50),
                            Vector2(-90, -40), Vector2(-90, 40), Vector2(90, -50), Vector2(90, -40), Vector2(90, 40)));
    // Eight quads of four vertices and six indices each: 32 and 48.
    image->setFillCenter(false);
    const VertexStream& frame = Fill(*image);
    EXPECT_EQ(frame.vertexCount(), 32);
    EXPECT_EQ(frame.indexCount(), 48);

    // Borders of 30 and 30 in a height of 50: scaled down together so that they meet.
    const Ref<Picture> low = Add<Picture>(canvas, {0, 0, 200, 50});
    low->setType(ImageBase::Type::Sliced);
    low->setSprite(Cut({0, 0, 64, 64}, {10, 30, 10, 30}));
    const VertexStream& squeezed = Fill(*low);
    // The borders need 60 and get 50, so each shrinks by 50 / 60 to 25. The first quad therefore
    // runs from y = -25 - 25 = -50 up to -25 + 25 = 0.
    EXPECT_EQ(squeezed.GetVertex(1).position.y, 0);
    EXPECT_EQ(squeezed.GetVertex(3).position.y, -25);

    // Without a border it is the simple quad, with no aspect kept.
    image->setSprite(Cut({0, 0, 20, 20}));
    // Were the aspect kept, the square sprite would be 100 wide, from -50 to 50. The corners below
    // span the whole rectangle.
    image->setPreserveAspect(true);
    const VertexStream& plain = Fill(*image);
    ASSERT_EQ(plain.vertexCount(), 4);
    EXPECT_EQ(plain.GetVertex(0).position.xy(), Vector2(-100, -50));
    EXPECT_EQ(plain.GetVertex(2).position.xy(), Vector2(100, 50));
}

TEST_F(ImageBaseTest, DrawingDimensionsKeepTheAspectAboutThePivotAndRoundTheSizeHalfToEven) {
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 200, 100});
    image->setSprite(Cut({0, 0, 20, 20}));
    // The square sprite takes the height of 100 as its width and leaves 100 spare, shared out by
    // the pivot: 0.5 of it on the left gives x = -50. With the pivot at 0 nothing is left over on
    // that side.
    EXPECT_EQ(image->GetDrawingDimensions(true), Vector4(-50, -50, 50, 50)) << "a width of 100, 50 in";
    image->rectTransform()->setPivot({0, 0.5f});
    EXPECT_EQ(image->GetDrawingDimensions(true).x, 0);

    // 51 by 50.5 pixels with one pixel of padding at the left and the top: 50.5 counts as 50.
    image->setSprite(Create<Sprite>(texture, SpriteLayout{.textureRect = {0, 0, 50, 49.5f}, .padding = {1, 0, 0, 1}}));
    // The rectangle now starts at x = 0, and one padded pixel of 51 moves the left edge in by 200
    // / 51. The top drops by 100 / 50 = 2 to 48; a height rounded up to 51 would fail this.
    const Vector4 area = image->GetDrawingDimensions(false);
    EXPECT_FLOAT_EQ(area.x, 200.0f / 51);
    EXPECT_FLOAT_EQ(area.w, 50 - 100.0f / 50);
}

TEST_F(ImageBaseTest, ThePointerHitsWhereTheSpriteIsOpaqueEnough) {
    // 32 by 32 at the texture's corner: an opaque rim 8 wide; inside it, opaque columns 8 to 15 and clear 16 to 23.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool rim = x < 8 || y < 8 || x >= 24 || y >= 24;
            texture->SetPixel(x, y, Color(1, 1, 1, rim || x < 16 ? 1.0f : 0.0f));
        }
    }
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 200, 100});
    image->setSprite(Cut({0, 0, 32, 32}, {8, 8, 8, 8}));
    // The points vary in x alone. Half the height falls on row 16 of the sprite, between the rims
    // at the bottom and the top, so the column decides.
    const auto hits = [&](float x) { return image->Raycast({x, 50}, {}); };
    EXPECT_TRUE(hits(150)) << "threshold 0 hits everywhere";
    // Alpha ends at 1, so a threshold above it misses even the opaque rim.
    image->setAlphaHitTestMinimumThreshold(1.1f);
    EXPECT_FALSE(hits(4));
    image->setAlphaHitTestMinimumThreshold(0.5f);

    struct Case {
        ImageBase::Type type;
        float x;
        bool hit;
    };
    using T = ImageBase::Type;
    // Simple stretches the sprite: 60 / 200 * 32 = 9.6 is opaque, 115 gives 18.4, which is clear.
    // Sliced keeps borders at their size and maps the inner 184 onto 16 pixels: 30 gives 8 + 22 /
    // 184 * 16 = 9.9, while 120 gives 17.7. Tiled repeats the inner 16 pixels, so after three
    // tiles 4 more is column 12 and 12 more is column 20.
    for (const Case& c :
         {Case{T::Simple, 60, true}, Case{T::Simple, 115, false}, Case{T::Sliced, 4, true}, Case{T::Sliced, 196, true},
          Case{T::Sliced, 30, true}, Case{T::Sliced, 120, false}, Case{T::Tiled, 8 + 16 * 3 + 4, true},
          Case{T::Tiled, 8 + 16 * 3 + 12, false}, Case{T::Filled, 140, false}}) {
        image->setType(c.type);
        EXPECT_EQ(hits(c.x), c.hit) << static_cast<int>(c.type) << " at " << c.x;
    }

    texture->isReadable = false;
    // x = 100 falls on column 16, which is clear, so this hit comes from the failed read and not
    // from the pixel.
    EXPECT_TRUE(hits(100));
    EXPECT_THAT(log.messages(LogType::Error),
                ElementsAre(HasSubstr("Using alphaHitTestMinimumThreshold greater than 0 on Image whose sprite texture "
                                      "cannot be read. ")));
    EXPECT_THAT(log.messages(LogType::Error)[0],
                HasSubstr(" Also make sure to disable sprite packing for this sprite."));
}

TEST_F(ImageBaseTest, TiledHitsOnASpriteWhoseBordersMeetStayInTheSprite) {
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 100, 100});
    for (const auto& [x, y] : {std::pair(7, 7), std::pair(7, 8), std::pair(8, 7), std::pair(8, 8)}) {
        texture->SetPixel(x, y, Color(1, 1, 1, 1));
    }
    // Borders of 8 on both sides of 16 pixels leave a tile of no width or height. Wrapping a
    // position by that size has no result, so the lookup must settle on the inner edge at 8.
    image->setSprite(Cut({0, 0, 16, 16}, {8, 8, 8, 8}));
    image->setType(ImageBase::Type::Tiled);
    image->setAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_TRUE(image->Raycast({50, 50}, {})) << "the inner edge, pixel (8, 8)";
}

}  // namespace
}  // namespace keln
