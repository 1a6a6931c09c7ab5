/*
 * Exercises modifiers attached to an image: a blend that switches the shader, a light that builds
 * its own material, and a mask that supplies a material and writes the second texture coordinates.
 * The tests attach a modifier, run a frame or call it directly, and then read the material that
 * the image or its canvas renderer ended up with. Ownership is checked throughout: the shared
 * default material has to stay untouched, and a material made by a modifier has to be gone once it
 * is replaced or its modifier destroyed.
 */
#include <gmock/gmock.h>

#include "framework/foundation/math/shader_property.h"
#include "framework/ui/effects/effect_shaders.h"
#include "framework/ui/images/plain_image.h"
#include "framework/ui/modifiers/float_material.h"
#include "framework/ui/modifiers/image_blend_mode.h"
#include "framework/ui/modifiers/transparent_mask.h"
#include "platform/animation/animation.h"
#include "platform/graphics/built_in_shaders.h"
#include "tests/framework/ui/images/image_fixture.h"

namespace keln {
namespace {

class Picture final : public PImage_Dll {};
class Additive final : public PImageBlendMode_Dll {};
class Flowing final : public PFloatMaterial_Dll {};
class Masked final : public PTransparentMask_Dll {};

using ModifierTest = ImageFixture;

TEST_F(ModifierTest, AdditiveBlendCopiesTheSharedDefaultInsteadOfChangingIt) {
    // The plain image is the control. It draws with the shared default material, so a blend that
    // wrote into that material instead of a copy would show up here too.
    const Ref<Picture> plain = Add<Picture>(canvas);
    plain->setSprite(Cut({0, 0, 16, 16}));
    const Ref<Picture> glowing = Add<Picture>(canvas);
    glowing->setSprite(Cut({0, 0, 16, 16}));
    Attach<Additive>(glowing);
    support::RunFrames(1);

    const Ref<Material> drawn = glowing->canvasRenderer()->material;
    ASSERT_TRUE(drawn);
    EXPECT_NE(drawn, BuiltInShaders::UiMaterial());
    EXPECT_EQ(drawn->shader->name(), EffectShaders::kAdditive);
    EXPECT_EQ(drawn->GetInt("_Source"), 5);
    EXPECT_EQ(drawn->GetInt("_Dest"), 10);
    EXPECT_EQ(drawn->renderQueue(), 3000);
    // The integers set as properties reach the resolved render state: a _Dest of 10 comes out as
    // OneMinusSrcAlpha.
    const RenderState state = drawn->StateOf(0);
    EXPECT_EQ(state.destinationBlend, BlendFactor::OneMinusSrcAlpha);

    EXPECT_EQ(plain->canvasRenderer()->material, BuiltInShaders::UiMaterial());
    EXPECT_EQ(BuiltInShaders::UiMaterial()->shader->name(), BuiltInShaders::kUi);
    EXPECT_EQ(BuiltInShaders::UiMaterial()->Find("_Source"), nullptr);
}

TEST_F(ModifierTest, AdditiveBlendSwitchesTheShaderOnlyWhenTheSpriteChanges) {
    const Ref<Picture> image = Add<Picture>(canvas);
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    // The sprite brings a separate alpha texture, which makes the blend pick the Etc1 variant of
    // its shader and bind that texture as _AlphaTex.
    image->setSprite(Cut({0, 0, 16, 16}, {}, true, alpha));
    const Ref<Additive> blend = Attach<Additive>(image);
    blend->src = BlendFactor::One;
    const Ref<Material> own = Create<Material>(Shader::Find(BuiltInShaders::kUi));
    // A material that is not the shared default is changed in place and handed back, without a
    // copy.
    EXPECT_EQ(blend->ModifyMaterial(own), own);
    EXPECT_EQ(own->shader->name(), EffectShaders::kAdditiveEtc1);
    EXPECT_EQ(own->GetTexture("_AlphaTex"), alpha);
    EXPECT_EQ(own->GetInt("_Source"), 1);

    // The shader is put back by hand while the sprite stays the same. The second call leaves the
    // shader alone but still writes the new render queue, so the two are updated independently.
    own->shader = Shader::Find(BuiltInShaders::kUi);
    blend->renderQueue = 3100;
    blend->ModifyMaterial(own);
    EXPECT_EQ(own->shader->name(), BuiltInShaders::kUi);
    EXPECT_EQ(own->renderQueue(), 3100);
}

TEST_F(ModifierTest, FlowingLightDestroysTheMaterialItReplaces) {
    const Ref<Picture> image = Add<Picture>(canvas);
    image->setColor({1, 0, 0, 1});
    const Ref<Flowing> light = Attach<Flowing>(image);
    const Ref<Material> first = light->material();
    ASSERT_TRUE(first);
    EXPECT_EQ(image->material(), first);
    EXPECT_EQ(first->shader->name(), "UI/FloatLight");
    EXPECT_EQ(first->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(first->GetFloat("_MoveSpeed"), 5);
    EXPECT_EQ(first->GetFloat("_LargeWidth"), 0.0035f);

    // An alpha of 0.000001 is too small a change to make the light build a new material.
    light->setFloatColor({0, 0, 0, 0.000001f});
    EXPECT_EQ(light->material(), first);
    // Assigning the field does nothing by itself; the 7 reaches the material that the next colour
    // change builds.
    light->speed = 7;
    light->setFloatColor({0, 1, 0, 1});
    const Ref<Material> second = light->material();
    EXPECT_NE(second, first);
    // The replaced material is checked after a frame has run, because destruction is deferred.
    support::RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(image->material(), second);
    EXPECT_EQ(second->GetColor("_FlowlightColor"), Color(0, 1, 0, 1));
    EXPECT_EQ(second->GetFloat("_MoveSpeed"), 7);

    // Nor does the last one outlive the light.
    Destroy(light);
    support::RunFrames(1);
    EXPECT_FALSE(second);
}

// Puts a mask on the same scene object as a 32 by 32 picture. The mask gets its sprite and shader
// from Enable, so a test that skips that call works with a mask that has neither.
class MaskTest : public ImageFixture {
protected:
    MaskTest() {
        image = Add<Picture>(canvas);
        image->setSprite(Cut({0, 0, 32, 32}));
        mask = image->sceneObject()->AddComponent<Masked>();
    }

    void Enable(Ref<Sprite> shape) {
        // Sprite and shader are set while the mask is disabled, so that enabling it finds both in
        // place.
        mask->setEnabled(false);
        mask->sprite = shape;
        mask->setShader(Shader::Find(EffectShaders::kTransparentMask));
        mask->setEnabled(true);
    }

    Ref<Picture> image;
    Ref<Masked> mask;
};

TEST_F(MaskTest, MaskSpriteRectangleGoesIntoTheSecondCoordinates) {
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    Enable(Cut({32, 0, 32, 16}, {}, true, alpha));
    const VertexStream& mesh = MeshOf(*image);
    const Ref<Material> material = mask->material();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "__TRANSPARNET_MASK_RUNTIME__");
    EXPECT_EQ(image->canvasRenderer()->material, material);
    EXPECT_EQ(material->GetTexture("_Mask"), texture);
    EXPECT_EQ(material->GetTexture("_AlphaMask"), alpha);
    // The two keywords are independent: the mask sprite has an alpha texture, the picture's own
    // sprite has none.
    EXPECT_TRUE(material->IsKeywordEnabled("MASK_ETC1"));
    EXPECT_FALSE(material->IsKeywordEnabled("SPRITE_ETC1"));
    ASSERT_EQ(mesh.vertexCount(), 4);
    // In the 64 by 64 texture the mask rectangle at (32, 0), 32 by 16 in size, runs from 32 / 64 =
    // 0.5 to 1 across and from 0 to 16 / 64 = 0.25 up. Vertices 0 and 2 are its opposite corners.
    EXPECT_EQ(mesh.GetVertex(0).uv1, Vector4(0.5f, 0, 0, 0));
    EXPECT_EQ(mesh.GetVertex(2).uv1, Vector4(1, 0.25f, 0, 0));

    // The offset is a plain field, so the assignment alone goes unnoticed until OnAnimationApplied
    // copies it to the material. The vector holds the offset in its first two places and the scale
    // in the last two.
    mask->offset = {0.1f, 0.2f};
    mask->OnAnimationApplied();
    EXPECT_EQ(material->GetVector(ShaderProperty::ids().Offset), Vector4(0.1f, 0.2f, 1, 1));

    mask->setEnabled(false);
    EXPECT_FALSE(image->ownMaterial());
    Destroy(mask);
    support::RunFrames(1);
    EXPECT_FALSE(material);
}

TEST_F(MaskTest, AClipThatAnimatesTheOffsetReachesTheMaterialEveryStep) {
    Enable(Cut({0, 0, 16, 16}));
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    // offset.x climbs from 0 to 1 within one second while scale.y stays at 2. ClampForever holds
    // the last pose, so the offset remains 1 after the end.
    clip->SetCurve("", "keln.ui.PTransparentMask_Dll", "offset.x", Curve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "keln.ui.PTransparentMask_Dll", "scale.y", Curve::Linear(0, 2, 1, 2));
    clip->wrapMode = AnimationWrapMode::ClampForever;
    const Ref<Animation> animation = image->sceneObject()->AddComponent<Animation>();
    animation->AddClip(clip, "slide");
    animation->Play("slide");
    support::RunFrames(1, 0.25);
    // The value after the first step is read back rather than assumed; what matters is that the
    // material agrees with the field.
    const float first = mask->offset.x;
    EXPECT_EQ(mask->material()->GetVector(ShaderProperty::ids().Offset), Vector4(first, 0, 1, 2));
    support::RunFrames(8, 0.25);
    EXPECT_EQ(mask->offset, Vector2(1, 0));
    EXPECT_EQ(mask->material()->GetVector(ShaderProperty::ids().Offset), Vector4(1, 0, 1, 2));
}

TEST_F(MaskTest, OnlyAQuadWithAMaskSpriteIsRewritten) {
    support::LogCapture lines;
    Enable(Cut({32, 0, 32, 16}));
    VertexStream stream;
    // Four quads make 16 vertices. The mask handles a single quad, so it logs the count and leaves
    // the stream as it was.
    for (int i = 0; i < 4; ++i) stream.AddQuad(Vector2(), Vector2(1, 1), Color32(), Vector2(), Vector2(1, 1));
    const VertexStream before = stream;
    mask->ModifyMesh(stream);
    mask->sprite = nullptr;
    VertexStream quad;
    // One quad has the right size, but without a sprite there is no rectangle to write: the second
    // coordinates stay zero and a second error follows.
    quad.AddQuad(Vector2(), Vector2(1, 1), Color32(), Vector2(), Vector2(1, 1));
    mask->ModifyMesh(quad);
    EXPECT_EQ(stream.GetVertex(3), before.GetVertex(3));
    EXPECT_EQ(quad.GetVertex(2).uv1, Vector4());
    EXPECT_THAT(lines.messages(LogType::Error),
                testing::ElementsAre("Modify Mesh Error: vercount=16", testing::EndsWith(" has no sprite")));
}

TEST_F(MaskTest, WithoutAShaderThereIsNoMaterial) {
    // The fixture's mask was never given a shader, so this toggle enables it without one.
    mask->setEnabled(false);
    mask->setEnabled(true);
    EXPECT_FALSE(mask->material());
    mask->InitShader();
    support::RunFrames(1);
    EXPECT_EQ(image->canvasRenderer()->material, BuiltInShaders::UiMaterial());
}

}  // namespace
}  // namespace keln
