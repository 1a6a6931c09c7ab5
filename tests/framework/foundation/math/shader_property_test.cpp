/*
 * Checks a table that maps string hashes to shader property numbers, the keyword texts that can be
 * read back from those numbers, and the helpers that write values to materials and renderers. The
 * table belongs to the whole process and refuses a name entered twice, so tests that add to it
 * need a fresh name or a process of their own. Material helpers change the material itself, while
 * the renderer value helpers write to each renderer's property block and leave the shared material
 * alone. Helpers given a list pass over empty and destroyed entries.
 */
#include "framework/foundation/math/shader_property.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "framework/foundation/math/guid.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "tests/support/driven_frames.h"
#include "tests/support/error_of.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

namespace SP = ShaderProperty;

TEST(ShaderProperty, IdsAreTheEnginesAndReachableByStringHash) {
    SP::Init();
    const SP::Ids& ids = SP::ids();
    EXPECT_EQ(ids.MainTex, kMainTextureProperty.number());
    EXPECT_EQ(ids.Color, kColorProperty.number());
    // Names are matched letter for letter, so this spelling has to be the one the shaders use.
    EXPECT_EQ(ids.CutThreshold, PropertyId("_cutThreshhold").number());
    EXPECT_EQ(ids.RenderQueue, PropertyId("RenderQueue").number());
    EXPECT_EQ(ids.kOutlineOn, PropertyId("OUTLINE_ON").number());
    EXPECT_EQ(SP::HashToProperty(GUID::GetHashCode("_MainTex")), ids.MainTex);
    EXPECT_EQ(SP::HashToProperty(GUID::GetHashCode("_SKIN")), ids.SkinLayer);
    EXPECT_EQ(SP::HashToProperty(GUID::GetHashCode("Always")), ids.KLightAlways);
    // A name missing from the table gives -1, the same answer as a hash that belongs to nothing.
    EXPECT_EQ(SP::HashToProperty(GUID::GetHashCode("LAYER_LIGHTCOLOR")), -1);
    EXPECT_EQ(SP::HashToProperty(12345), -1);
    EXPECT_EQ(SP::KEY_VISIBLE(), 1184726098);

    // 33 properties and 10 keywords, every one distinct.
    const std::set<int32_t> distinct{ids.TintColor,
                                     ids.Color,
                                     ids.BuffColor,
                                     ids.ForceColor,
                                     ids.Emission,
                                     ids.MouseColor,
                                     ids.HitCeoff,
                                     ids.DissolveThreshold,
                                     ids.SkinLayer,
                                     ids.MainTex,
                                     ids.BumpTex,
                                     ids.NoiseTex,
                                     ids.ControlTex,
                                     ids.IlluminTex,
                                     ids.Alpha,
                                     ids.AlphaTex,
                                     ids.MaskTex,
                                     ids.Offset,
                                     ids.RawBackgroundGrab,
                                     ids.CutThreshold,
                                     ids.ZOffset,
                                     ids.Source,
                                     ids.Dest,
                                     ids.ZTest,
                                     ids.ZWrite,
                                     ids.DisperMask,
                                     ids.DisperGradient,
                                     ids.DisperDistance,
                                     ids.DisperTile,
                                     ids.SrcColor,
                                     ids.DstColor,
                                     ids.Ratio,
                                     ids.RenderQueue,
                                     ids.KSampleScreen,
                                     ids.KCutoff,
                                     ids.KTransparent,
                                     ids.KOcclusion,
                                     ids.KLightAlways,
                                     ids.KDissolveOn,
                                     ids.KBorderOff,
                                     ids.KLayerDisper,
                                     ids.KForceColorOn,
                                     ids.kOutlineOn};
    // A set drops repeats, so two fields holding the same number would make the size fall below
    // 43.
    EXPECT_EQ(distinct.size(), 43u);

    // The table is the process's: a name of this run's own.
    static int run = 0;
    // The counter gives a new name when the test is repeated within one process; a fixed name
    // would be refused the second time round.
    const std::string extra = fmt::format("_Extra{}", run++);
    const int32_t added = SP::property_id(extra);
    EXPECT_EQ(SP::HashToProperty(GUID::GetHashCode(extra)), added);
    // property_id enters a name and is not a lookup: a second call with the same name is an error
    // that reports the hash. Use HashToProperty to find an existing one.
    EXPECT_EQ(support::ErrorOf([&] { SP::property_id(extra); }),
              fmt::format("An item with the same key has already been added. Key: {}", GUID::GetHashCode(extra)));
}

// In a process of its own, this enters a name of the table before anything has built it.
TEST(ShaderProperty, NameEnteredBeforeInitMeetsTheBuiltTable) {
    support::InOwnProcess([&] {
        // The refusal shows that entering a name builds the table first, so "_MainTex" is already
        // there. Were the table filled later, this call would succeed and the build would then
        // meet the duplicate.
        EXPECT_EQ(
            support::ErrorOf([] { SP::property_id("_MainTex"); }),
            fmt::format("An item with the same key has already been added. Key: {}", GUID::GetHashCode("_MainTex")));
        // Init must cope with a table that is already built, without entering its names again.
        EXPECT_EQ(support::ErrorOf([] { SP::Init(); }), "no error");
        EXPECT_EQ(SP::ids().MainTex, kMainTextureProperty.number());
        EXPECT_EQ(SP::HashToProperty(GUID::GetHashCode("_MainTex")), kMainTextureProperty.number());
    });
}

TEST(ShaderProperty, OnlySevenKeywordsMapBackToText) {
    const SP::Ids& ids = SP::ids();
    std::string text;
    // These pairs are the keywords whose number leads back to a text; EnableKey relies on this
    // when it is given a number.
    const std::pair<int32_t, std::string_view> mapped[] = {
        {ids.KSampleScreen, "SAMPLE_SCREEN"}, {ids.KCutoff, "CUT_OFF"},     {ids.KTransparent, "TRANSPARENT"},
        {ids.KOcclusion, "OCCLUSION_ON"},     {ids.KLightAlways, "Always"}, {ids.KDissolveOn, "DISSOLVE_ON"},
        {ids.KForceColorOn, "FORCE_COLOR_ON"}};
    for (const auto& [id, expected] : mapped) {
        EXPECT_TRUE(SP::IntToKey(id, text));
        EXPECT_EQ(text, expected);
    }
    // Three of these are keywords without a text and the last is a texture property. The text
    // still holds "FORCE_COLOR_ON" from the loop above, so a failed call has to clear it.
    for (const int32_t id : {ids.KBorderOff, ids.KLayerDisper, ids.kOutlineOn, ids.MainTex}) {
        EXPECT_FALSE(SP::IntToKey(id, text));
        EXPECT_EQ(text, "");
    }
}

class MaterialHelpers : public ::testing::Test {
protected:
    // The platform is started before the shaders are registered. The three shaders differ in the
    // colours they declare: tint and plain colour, plain colour only, and none. The first also
    // declares the two keywords that the keyword test switches.
    void SetUp() override {
        support::StartDrivenPlatform();
        Shader::Register(
            {.name = "Test/Both",
             .properties = {PropertyDeclaration::Colour("_TintColor"), PropertyDeclaration::Colour("_Color")},
             .keywords = {"BORDER_OFF", "CUT_OFF"},
             .passes = {{.fragment = "vec4 Shade() { return _Color; }"}}});
        Shader::Register({.name = "Test/Plain",
                          .properties = {PropertyDeclaration::Colour("_Color")},
                          .passes = {{.fragment = "vec4 Shade() { return _Color; }"}}});
        Shader::Register({.name = "Test/None", .passes = {{.fragment = "vec4 Shade() { return vec4(1.0); }"}}});
    }

    static Ref<Material> Made(std::string_view shader) { return Create<Material>(Shader::Find(shader)); }
};

TEST_F(MaterialHelpers, ColourGoesToTintWhereThereIsTint) {
    const SP::Ids& ids = SP::ids();
    const Ref<Material> both = Made("Test/Both");
    EngineMaterialExtensions::SetColor(both, Color(1, 0, 0));
    // Where both colours are declared only the tint is written, and _Color keeps its white.
    EXPECT_EQ(both->GetColor(ids.TintColor), Color(1, 0, 0));
    EXPECT_EQ(both->GetColor(ids.Color), Color::kWhite);

    const Ref<Material> plain = Made("Test/Plain");
    EngineMaterialExtensions::SetColor(plain, Color(0, 1, 0));
    EXPECT_EQ(plain->GetColor(ids.Color), Color(0, 1, 0));
    const Ref<Material> none = Made("Test/None");
    EngineMaterialExtensions::SetColor(none, Color(0, 1, 0));
    // A shader that declares neither colour gets no new value, so nothing is stored on the
    // material.
    EXPECT_EQ(none->Find(ids.Color), nullptr);
    // An empty reference is accepted and ignored.
    EngineMaterialExtensions::SetColor({}, Color(0, 1, 0));
}

TEST_F(MaterialHelpers, KeywordsAndQueuesOverLiveMaterials) {
    const SP::Ids& ids = SP::ids();
    const Ref<Material> a = Made("Test/Both");
    const Ref<Material> gone = Made("Test/Both");
    DestroyImmediate(gone);
    // One live material, one empty reference and one destroyed material: the helpers must reach
    // the first and pass over the others.
    const std::vector<Ref<Material>> list{a, {}, gone};

    // The number of BORDER_OFF has no text to map back to, so nothing is switched on although the
    // shader declares the keyword. Passing the name, as the next call does, works.
    EngineMaterialExtensions::EnableKey(list, ids.KBorderOff, true);
    EXPECT_FALSE(a->IsKeywordEnabled("BORDER_OFF"));
    EngineMaterialExtensions::EnableKey(list, "BORDER_OFF", true);
    EXPECT_TRUE(a->IsKeywordEnabled("BORDER_OFF"));
    // CUT_OFF is among the mapped keywords, so its number is enough, both to switch it on and to
    // switch it off.
    EngineMaterialExtensions::EnableKey(list, ids.KCutoff, true);
    EXPECT_TRUE(a->IsKeywordEnabled("CUT_OFF"));
    EngineMaterialExtensions::EnableKey(list, ids.KCutoff, false);
    EXPECT_FALSE(a->IsKeywordEnabled("CUT_OFF"));
    EngineMaterialExtensions::EnableKey({}, "CUT_OFF", true);

    EngineMaterialExtensions::SetRenderQueue(list, 3100);
    EXPECT_EQ(a->renderQueue(), 3100);
}

TEST_F(MaterialHelpers, RendererValuesGoThroughTheirBlocks) {
    const SP::Ids& ids = SP::ids();
    const Ref<Material> shared = Made("Test/Plain");
    const auto renderer = [&] {
        const Ref<MeshRenderer> made = SceneObject::Create("r")->AddComponent<MeshRenderer>();
        // All renderers use the same material, so a write that reached it would show in every one
        // of them, and in the check on the shared colour below.
        made->setSharedMaterial(shared);
        return Ref<Renderer>(made);
    };
    const Ref<Renderer> first = renderer();
    const Ref<Renderer> second = renderer();
    // Set before the list calls, to show that they add to the block and do not replace what it
    // holds.
    first->propertyBlock.SetFloat(ids.Alpha, 0.25f);
    const Ref<Renderer> gone = renderer();
    // Destroying the object takes its renderer along, while the reference in gone remains and now
    // leads to a destroyed component.
    DestroyImmediate(gone->sceneObject());
    const std::vector<Ref<Renderer>> list{first, {}, gone, second};

    EngineRenderExtentions::SetColor(list, ids.Color, Color(0, 0, 1));
    EngineRenderExtentions::SetFloat(list, ids.Ratio, 0.5f);
    for (const Ref<Renderer>& each : {first, second}) {
        EXPECT_EQ(each->propertyBlock.GetColor(ids.Color), Color(0, 0, 1));
        EXPECT_EQ(each->propertyBlock.GetFloat(ids.Ratio), 0.5f);
    }
    EXPECT_EQ(first->propertyBlock.GetFloat(ids.Alpha), 0.25f);
    // The alpha was given to the first renderer only; finding it here would mean that one block
    // had been copied to the others.
    EXPECT_EQ(second->propertyBlock.Find(ids.Alpha), nullptr);
    // The colour went to the blocks, so the material still has its white.
    EXPECT_EQ(shared->GetColor(ids.Color), Color::kWhite);

    EngineRenderExtentions::SetFloat(first, ids.Ratio, 2);
    // The block accepts _TintColor although the shader of this material declares only _Color.
    EngineRenderExtentions::SetColor(second, ids.TintColor, Color(1, 1, 0));
    EXPECT_EQ(first->propertyBlock.GetFloat(ids.Ratio), 2);
    EXPECT_EQ(second->propertyBlock.GetColor(ids.TintColor), Color(1, 1, 0));
    // The form for a single renderer raises an error on a destroyed one, whereas the list form
    // skips it. Callers with one renderer have to check that it is alive.
    EXPECT_NE(support::ErrorOf([&] { EngineRenderExtentions::SetFloat(gone, ids.Ratio, 2); }), "no error");

    // The shadow mode is a field of the renderer and not a block value, but the list is walked
    // with the same tolerance for empty and destroyed entries.
    EngineRenderExtentions::SetShadowCast(list, ShadowCasting::ShadowsOnly);
    EXPECT_EQ(first->shadowCasting, ShadowCasting::ShadowsOnly);
    EXPECT_EQ(second->shadowCasting, ShadowCasting::ShadowsOnly);
}

}  // namespace
}  // namespace keln
