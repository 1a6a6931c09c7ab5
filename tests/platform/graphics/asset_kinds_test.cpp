/*
 * Loads pictures, shaders, materials, meshes and templates from bundles made in memory, and checks
 * the objects that result. Assets name one another by path, so loading a template brings in
 * whatever it refers to. Faulty assets must give a null reference and one log line, and leave no
 * objects behind.
 */
#include <gmock/gmock.h>

#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/sprite.h"
#include "platform/register_types.h"
#include "tests/support/bundle_of.h"
#include "tests/support/log_capture.h"

namespace platform {
namespace {

using support::BundleOf;

class GraphicsAssets : public testing::Test {
protected:
    // Comes before the first load, as templates name their components by registered type.
    GraphicsAssets() { RegisterTypes(); }

    const std::string png{AsText(Bitmap(16, 8, {10, 20, 30, 40}).EncodePng())};
};

TEST_F(GraphicsAssets, PictureGivesATextureASpriteAndAnAtlas) {
    // The settings lie beside the picture, under its name with ".json" added. "plain.png" has none
    // and shows the defaults.
    const Ref<Bundle> bundle = BundleOf({{"plain.png", png}, {"icons.png", png}, {"icons.png.json", R"({
        "readable": true, "wrap": "Repeat", "pixelsPerUnit": 50, "alphaTexture": "plain.png",
        "sprites": {"sword": {"rect": [8, 0, 4, 4], "border": [1, 1, 1, 1], "padding": [2, 0, 0, 0]}}})"}});
    const Ref<Sprite> plain = bundle->Load<Sprite>("plain.png");
    EXPECT_EQ(plain->rect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(plain->texture(), bundle->Load<Texture>("plain.png"));
    EXPECT_FALSE(plain->packed() || plain->texture()->isReadable);

    const Ref<Sprite> sword = bundle->Load<SpriteAtlas>("icons.png")->GetSprite("sword");
    // A sprite of an atlas can also be loaded by the picture's path, "#" and its name; both ways
    // lead to the same object.
    EXPECT_EQ(sword, bundle->Load<Sprite>("icons.png#sword"));
    // The padding of 2 on the left widens the rect: x is 8 - 2 = 6 and the width 4 + 2 = 6.
    EXPECT_EQ(sword->rect(), Rect(6, 0, 6, 4));
    EXPECT_EQ(sword->pixelsPerUnit(), 50);
    EXPECT_TRUE(sword->packed());
    EXPECT_EQ(sword->alphaTexture(), plain->texture());
    EXPECT_EQ(sword->texture()->wrapMode, WrapMode::Repeat);
    // Pixels can be read back because the settings say "readable".
    EXPECT_EQ(Color32(sword->texture()->GetPixel(0, 0)), Color32(10, 20, 30, 40));
}

TEST_F(GraphicsAssets, TemplateBringsItsMeshMaterialShaderAndTexture) {
    const Ref<Bundle> bundle = BundleOf({
        {"a.png", png},
        {"glow.shader", R"({"name": "Test/Glow", "ui": true, "floats": {"_Dest": 1}, "keywords": ["RIM"], "passes": [
            {"fragment": ["one", "two"], "state": {"cull": "Front"}, "bindings": {"DestinationBlend": "_Dest"}}]})"},
        {"glow.mat", R"({"shader": "glow.shader", "colors": {"_Color": "#ff0000"}, "textures": {"_MainTex": "a.png"},
                         "keywords": ["RIM"], "renderQueue": 3005})"},
        {"plain.mat", R"({"shader": "Platform/Unlit"})"},
        {"fin.mesh", R"({"vertices": [[0, 0, 0], [0, 2, 0], [4, 0, 0]], "uvs": [[], [[0, 0], [0, 1], [1, 0]]],
                         "triangles": [[0, 1, 2], [2, 1, 0]], "bones": [[0], [0, 1], []], "weights": [[1], [0.25, 0.75], []]})"},
        {"fin.prefab", R"({"components": [{"$type": "platform.MeshFilter", "sharedMesh": "fin.mesh"},
            {"$type": "platform.MeshRenderer", "sharedMaterials": ["glow.mat", "plain.mat"]}]})"},
    });
    const Ref<MeshRenderer> renderer = bundle->Load<MeshRenderer>("fin.prefab");
    EXPECT_EQ(renderer->bounds().max(), Vector3(4, 2, 0));
    const Mesh& mesh = *renderer->GetComponent<MeshFilter>()->sharedMesh;
    // Each list of triangles in the file becomes a part of the mesh; this is the second, which
    // faces the other way.
    EXPECT_EQ(mesh.triangles(1), (std::vector{2, 1, 0}));
    // The first set of coordinates is empty, which does not shift the second.
    EXPECT_EQ(mesh.uvs(1)[2], Vector2(1, 0));
    // Vertices may have different numbers of bones. This one follows bone 0 by a quarter and bone
    // 1 by three quarters.
    EXPECT_EQ(mesh.boneWeights()[1], (BoneWeights{{0, 1}, {0.25f, 0.75f}}));

    const Material& glow = *renderer->sharedMaterials[0];
    EXPECT_EQ(glow.name(), "glow");
    // A shader is found by the name inside its file, not by its path.
    EXPECT_EQ(glow.shader, Shader::Find("Test/Glow"));
    // Source lines are joined with a newline after each, the last included.
    EXPECT_EQ(glow.shader->definition().passes[0].fragment, "one\ntwo\n");
    EXPECT_EQ(glow.color(), Color(1, 0, 0));
    EXPECT_EQ(glow.mainTexture()->width(), 16);
    EXPECT_EQ(glow.renderQueue(), 3005);
    EXPECT_TRUE(glow.IsKeywordEnabled("RIM") && BuiltInShaders::SupportsStencil(glow));
    // The destination factor comes from the bound property "_Dest", whose value 1 means One, and
    // the culling from the pass's state. The shader names none of the other values.
    EXPECT_EQ(glow.StateOf(0),
              (RenderState{BlendFactor::SrcAlpha, BlendFactor::One, CullMode::Front, Comparison::LessEqual, false}));
    EXPECT_EQ(renderer->sharedMaterials[1]->shader, Shader::Find(BuiltInShaders::kUnlit));
}

TEST_F(GraphicsAssets, FaultIsNamedAndLeavesNothingBehind) {
    // Path, content and a part of the expected message. The mesh with one vertex has 0 as its
    // highest index, so 1 is refused; the other one has two bones but a single weight.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"cut.png", png.substr(0, 40), "damaged"},
        {"wide.png", png, "does not lie within"},
        {"a.mesh", R"({"vertices": [[0, 0, 0]], "triangles": [[0, 0, 1]]})", "no vertex 1"},
        {"b.mesh", R"({"vertices": [[0, 0, 0]], "bones": [[0, 1]], "weights": [[1]]})", "as many weights"},
        {"a.shader", R"({"passes": {}})", "passes: Expected a list"},
        {"b.shader", R"({"passes": [{"bindings": {"Fog": "_Fog"}}]})", "Fog"},
        {"a.mat", R"({"shader": "Nowhere"})", "There is no shader named \"Nowhere\""}};
    // Makes "wide.png" faulty: its sprite is 17 wide in a picture of 16. It is kept out of the
    // cases, as those are loaded one by one.
    support::BundleEntries entries{{"wide.png.json", R"({"sprites": {"a": {"rect": [0, 0, 17, 1]}}})"}};
    for (const auto& [path, content, fault] : cases) entries[path] = content;
    const Ref<Bundle> bundle = BundleOf(entries);

    // Counted once the bundle exists, so that a difference at the end comes from the failed loads.
    const size_t objects = AllObjects<Object>().size();
    for (const auto& [path, content, fault] : cases) {
        const support::LogCapture log;
        EXPECT_FALSE(bundle->Load<Object>(path));
        ASSERT_EQ(log.lines().size(), 1u) << path;
        EXPECT_THAT(log.lines()[0].message, testing::AllOf(testing::HasSubstr(path), testing::HasSubstr(fault)));
    }
    EXPECT_EQ(AllObjects<Object>().size(), objects);
}

}  // namespace
}  // namespace platform
