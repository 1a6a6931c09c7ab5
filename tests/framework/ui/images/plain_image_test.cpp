/*
 * Checks what PImage_Dll does beyond the base image: when it draws at all, its horizontal fill of
 * a sliced sprite, its hole in a mask and its value fields. Meshes and materials are read after a
 * frame, so a change to a plain public field needs a matching dirty call first, whereas the
 * setters used here need none.
 */
#include "framework/ui/images/plain_image.h"

#include "platform/graphics/built_in_shaders.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

using testing::ElementsAre;

class Picture final : public PImage_Dll {};

using PlainImage = ImageFixture;

TEST_F(PlainImage, WithoutASpriteOfItsOwnItDrawsNothingUnlessForcedOrGivenAMaterial) {
    const Ref<Picture> image = Add<Picture>(canvas);
    EXPECT_EQ(MeshOf(*image).vertexCount(), 0);
    image->setOverrideSprite(Cut({0, 0, 16, 16}));
    EXPECT_EQ(MeshOf(*image).vertexCount(), 0) << "an override sprite alone does not count";

    // `forceRebuild` is a plain field, so nothing notices the change until the vertices are marked
    // dirty by hand.
    image->forceRebuild = true;
    image->SetVerticesDirty();
    EXPECT_EQ(MeshOf(*image).vertexCount(), 4);
    // Each reason to draw is tried without the others: first the flag, then a material, then a
    // sprite.
    image->forceRebuild = false;
    image->setMaterial(Create<Material>(BuiltInShaders::UiMaterial()));
    EXPECT_EQ(MeshOf(*image).vertexCount(), 4);
    image->setMaterial(nullptr);
    image->setSprite(Cut({0, 0, 16, 16}));
    EXPECT_EQ(MeshOf(*image).vertexCount(), 4);
}

TEST_F(PlainImage, ASlicedFillIsCutOffFromTheRightAtItsShareOfTheWidth) {
    // 200 by 100, from -100 to 100; borders of 10 all round.
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 200, 100});
    image->setSprite(Cut({0, 0, 40, 40}, {10, 10, 10, 10}));
    image->useSlice = true;
    image->setFillMethod(FillMethod::Horizontal);
    image->setFillCenter(false);
    // Half of 200 is 100, so the cut lies at -100 + 100 = 0. Three pieces in the left column and
    // three in the middle remain; the one at (-90, -40) is the centre.
    image->setFillAmount(0.5f);
    const VertexStream& half = MeshOf(*image);
    // The left column whole, the middle one cut at x = 0, the right one skipped; the centre drawn all the same.
    EXPECT_THAT(QuadCorners(half), ElementsAre(Vector2(-100, -50), Vector2(-100, -40), Vector2(-100, 40),
                                               Vector2(-90, -50), Vector2(-90, -40), Vector2(-90, 40)));
    const Vector4 inner = image->sprite()->innerUv();
    // Vertices 12 to 15 are the bottom piece of the middle column, and 14 is its upper right.
    // Uncut, it spans -90 to 90, so the cut at 0 leaves 90 / 180 of its texture width; the left
    // edge at 12 keeps its coordinate.
    EXPECT_EQ(half.GetVertex(14).position.x, 0);
    EXPECT_FLOAT_EQ(UvAt(half, 14).x, inner.x + (inner.z - inner.x) * 0.5f);
    EXPECT_EQ(UvAt(half, 12).x, inner.x);

    image->setFillAmount(0);
    EXPECT_EQ(MeshOf(*image).vertexCount(), 0);
    // `useSlice` is still set, yet it has a say only together with the horizontal method.
    image->setFillMethod(FillMethod::Vertical);
    image->setType(ImageType::Filled);
    image->setFillAmount(1);
    EXPECT_EQ(MeshOf(*image).vertexCount(), 4) << "another method is the base image's own drawing";
}

TEST_F(PlainImage, AnEmptyPieceOfTheSliceIsNeverDrawn) {
    // The left padding as wide as the left border: the first column has no width, yet lies inside the clip.
    const Ref<Picture> image = Add<Picture>(canvas, {0, 0, 200, 100});
    image->setSprite(Create<Sprite>(
        texture, SpriteLayout{.textureRect = {0, 0, 40, 40}, .border = {5, 10, 10, 10}, .padding = {5, 0, 0, 0}}));
    // The first column would run from the padding at 5 to the border at 5. Its three pieces have
    // no area and are left out, which leaves two columns of three.
    image->useSlice = true;
    image->setFillMethod(FillMethod::Horizontal);
    EXPECT_EQ(MeshOf(*image).vertexCount(), 6 * 4);
}

TEST_F(PlainImage, AHoleComparesForInequalityWithItsMaskDepth) {
    const Ref<Component> outer = Add(canvas, {0, 0, 100, 100});
    Attach<Mask>(outer)->setShowMaskGraphic(false);
    const Ref<Picture> image = Add<Picture>(outer, {0, 0, 200, 200});
    image->setSprite(Cut({0, 0, 16, 16}));
    image->hole = true;
    // `hole` is a plain field here, unlike the setter of the base image, so the material must be
    // marked dirty by hand, both now and when the hole is closed again.
    image->SetMaterialDirty();
    MeshOf(*image);
    StencilState stencil = image->canvasRenderer()->material->StateOf(0).stencil;
    EXPECT_EQ(stencil.reference, 1);
    EXPECT_EQ(stencil.readMask, 1);
    EXPECT_EQ(stencil.writeMask, 0);
    EXPECT_EQ(stencil.test, Comparison::NotEqual);

    const Ref<Component> inner = Add(outer, {0, 0, 50, 50});
    Attach<Mask>(inner)->setShowMaskGraphic(false);
    // Moving under a second mask is enough to renew the stencil: no dirty call is made, and the
    // reference goes from 1 to 1 + 2 = 3.
    image->transform()->SetParent(inner->transform(), Keep::Local);
    EXPECT_EQ(ColorAt(10, 10), Color::kClear) << "inside both masks";
    EXPECT_EQ(ColorAt(70, 10), Color::kWhite) << "inside the outer one only";
    stencil = image->canvasRenderer()->material->StateOf(0).stencil;
    EXPECT_EQ(stencil.reference, 3);
    EXPECT_EQ(stencil.readMask, 3);

    image->hole = false;
    image->SetMaterialDirty();
    MeshOf(*image);
    EXPECT_EQ(image->canvasRenderer()->material->StateOf(0).stencil.test, Comparison::Equal);
}

TEST_F(PlainImage, ScriptsSetTheFillAmountAndTheColourThroughTheValueFields) {
    const Ref<Picture> image = Add<Picture>(canvas);
    // Both interfaces have a `SetValue` and a `GetValue`; going through a reference to one of them
    // shows that each leads to its own property.
    IValueField<float>& fill = *image;
    IValueField<Color>& tint = *image;
    fill.SetValue(1.5f);
    // The value field passes through the same limits as the setter, so 1.5 is stored as 1.
    EXPECT_EQ(fill.GetValue(), 1);
    fill.SetValue(0.25f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    tint.SetValue(Color(0.5f, 0, 0, 1));
    EXPECT_EQ(image->color(), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(tint.GetValue(), image->color());
    IImage& drawn = *image;
    drawn.setSprite(Cut({0, 0, 16, 16}));
    EXPECT_EQ(drawn.overrideSprite(), image->sprite());
}

}  // namespace
}  // namespace keln
