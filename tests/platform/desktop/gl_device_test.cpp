/*
 * Draws small scenes and overlays through an offscreen Desktop and compares single pixels with
 * colours worked out by hand. Tests place quads in the world or areas on the overlay, call Frame()
 * and read the picture; the blit test works on textures alone. The camera's half-height of 2 on a
 * 40 pixel screen makes a world unit 10 pixels. Rows count upwards from the bottom, and a smaller
 * z is nearer to the camera at z = -10. The grey ground sits at 0.5, so a blend shows whether it
 * brightens or darkens a channel.
 */
#include "platform/desktop/desktop.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/drawing.h"
#include "tests/platform/desktop/picture_checks.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/quad_mesh.h"

namespace platform::desktop_test {
namespace {

using support::MaterialOf;
using support::ShowQuad;
using Declare = PropertyDeclaration;

/// A screen of 40 by 40 on a grey ground, on which the unit square at the origin covers the pixels 15 to 24.
class GlDevice : public testing::Test {
protected:
    // `desktop` has an initializer and is built before this body runs, so it already exists when
    // the platform is started and the camera is added.
    GlDevice() {
        support::StartDrivenPlatform();
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 2;
        camera->backgroundColor = kGrey;
        camera->transform()->setPosition({0, 0, -10});
    }

    Bitmap Frame() {
        support::RunFrames(1);
        return desktop.Screenshot();
    }

    /// Red and green at the bottom; blue and transparent above.
    static Ref<PixelTexture> Corners() {
        const Ref<PixelTexture> texture = Create<PixelTexture>(2, 2);
        texture->SetPixels({0, 0, 2, 2}, std::vector{kRed, kGreen, kBlue, Color::kClear});
        texture->filterMode = FilterMode::Point;
        return texture;
    }

    /// Lays the unit square over those pixels of the screen, in every frame.
    static void Overlay(Rect area, DrawState state, Color tint = Color::kWhite) {
        // The unit quad is centred on its origin, so it is moved to the centre of the area and
        // scaled by its size: {0, 10, 40, 10} gives a centre of (20, 15) and a scale of (40, 10).
        const Matrix4x4 matrix = Matrix4x4::TRS(Vector3(area.center()), {}, Vector3(area.size(), 1));
        // The listener outlives this call, so it captures copies; the mesh is made once and reused
        // in each frame. Overlays are drawn in the order they were added, which the tests with
        // overlapping areas depend on.
        Drawing::OverlayPass().AddListener([=, mesh = support::QuadMesh()](DrawList& list) {
            list.Add({mesh->geometry(), matrix, tint, state});
        });
    }

    static constexpr Color kGrey{0.5f, 0.5f, 0.5f};
    Desktop desktop{{.width = 40, .height = 40, .offscreen = true}};
    Ref<Camera> camera;
};

TEST_F(GlDevice, TexturedMeshIsUprightAndFollowsChanges) {
    const Ref<Material> material = MaterialOf(BuiltInShaders::kUnlitTransparent);
    const Ref<PixelTexture> texture = Corners();
    material->setMainTexture(texture);
    const Ref<MeshRenderer> quad = ShowQuad(material, {});
    Bitmap frame = Frame();
    EXPECT_THAT(frame.at(15, 15), LooksLike(kRed));
    EXPECT_THAT(frame.at(24, 15), LooksLike(kGreen));
    EXPECT_THAT(frame.at(15, 24), LooksLike(kBlue));
    // The clear texel leaves the ground visible, so grey here means that alpha is blended and not
    // written over the screen.
    EXPECT_THAT(frame.at(24, 24), LooksLike(kGrey));
    EXPECT_THAT(frame.at(14, 15), LooksLike(kGrey));

    texture->SetPixel(0, 0, Color::kWhite);
    texture->Apply();
    // The white texel is tinted by the block's colour at half alpha over grey: red and green
    // become 0.5 * 1 + 0.5 * 0.5 = 0.75 and blue becomes 0.5 * 0.5 = 0.25.
    quad->propertyBlock.SetColor("_Color", {1, 1, 0, 0.5f});
    for (const int step : {1, 2, 3, 4}) {
        // Each step moves the quad 0.3 units, which is 3 pixels, to the left. At step 2 it covers
        // the columns 9 to 18, so column 9 is tinted and column 19 is ground again.
        quad->transform()->setPosition({-0.3f * step, 0, 0});
        frame = Frame();
        EXPECT_THAT(frame.at(15 - 3 * step, 15), LooksLike(Color(0.75f, 0.75f, 0.25f)));
        EXPECT_THAT(frame.at(25 - 3 * step, 15), LooksLike(kGrey));
    }
}

TEST_F(GlDevice, NearerFrontFacesWinEvenWhenMirrored) {
    // A copy is changed and registered under its own name, so the built-in shader stays as it was.
    // The copy lets a mesh that needs its object space be tested beside ones that do not.
    ShaderDefinition unmerged = Shader::Find(BuiltInShaders::kUnlit)->definition();
    unmerged.name = "Unmerged";
    unmerged.needsObjectSpace = true;
    Shader::Register(unmerged);
    // A negative scale on one axis reverses the winding of the triangles. Unless the renderer
    // makes up for that, the red and green quads would be culled as back faces.
    ShowQuad(MaterialOf(BuiltInShaders::kUnlit, kRed), {0, 0, 1})->transform()->setLocalScale({-1, 1, 1});
    ShowQuad(MaterialOf("Unmerged", kGreen), {0.5f, 0, 2})->transform()->setLocalScale({1, -1, 1});
    // Turned by 180 degrees, the blue quad shows its back. It is the nearest of the three, so it
    // would hide the red one at (22, 20) if back faces were drawn.
    ShowQuad(MaterialOf(BuiltInShaders::kUnlit, kBlue), {})->transform()->setEulerAngles({0, 180, 0});
    const Bitmap frame = Frame();
    EXPECT_THAT(frame.at(22, 20), LooksLike(kRed));
    EXPECT_THAT(frame.at(27, 20), LooksLike(kGreen));
}

TEST_F(GlDevice, UiShadersClipAndTakeTheirAlphaFromWhereTheySay) {
    // The colour stored beside this alpha is black, yet the third strip must come out green: an
    // Alpha8 texture supplies alpha only, and the tint supplies the colour. Rows of three texels
    // also do not fill a multiple of four bytes, GL's default unpack alignment.
    const Ref<PixelTexture> coverage = Create<PixelTexture>(Bitmap(3, 3, {0, 0, 0, 128}), PixelFormat::Alpha8);
    const Ref<PixelTexture> alphaInRed = Create<PixelTexture>(Bitmap(1, 1, {128, 0, 0}));
    // The clip covers the columns 10 to 14 and the rows 0 to 4 of a strip that is wider and
    // higher, so the first pixels beyond its left, right and upper edges must stay grey.
    Overlay({0, 0, 40, 10}, {.material = BuiltInShaders::UiMaterial(), .clip = Rect(10, 0, 5, 5)}, kRed);
    Overlay({0, 10, 40, 10}, {.material = BuiltInShaders::TextMaterial(), .texture = coverage}, kGreen);
    Overlay({0, 20, 40, 10}, {.material = BuiltInShaders::UiMaterial(), .texture = coverage}, kGreen);
    Overlay({0, 30, 40, 10}, {.material = BuiltInShaders::UiSeparateAlphaMaterial(), .alphaTexture = alphaInRed},
            kGreen);
    const Bitmap frame = Frame();
    for (const int x : {10, 14}) EXPECT_THAT(frame.at(x, 4), LooksLike(kRed));
    for (const Color32 outside : {frame.at(9, 4), frame.at(15, 4), frame.at(12, 5)})
        EXPECT_THAT(outside, LooksLike(kGrey));
    // Green at an alpha of 128 / 255, about a half, over grey gives 0.25, 0.75, 0.25, whichever of
    // the three ways the alpha arrives.
    for (const int y : {15, 25, 35}) EXPECT_THAT(frame.at(20, y), LooksLike(Color(0.25f, 0.75f, 0.25f))) << y;
}

TEST_F(GlDevice, StencilIsMarkedByOpaquePixelsOnlyAndClearedEachFrame) {
    const Ref<Material> shape = MaterialOf(BuiltInShaders::kUi), inside = MaterialOf(BuiltInShaders::kUi, kBlue);
    // A channel mask of 0 keeps the shape itself invisible: it only writes 1 into the stencil. The
    // second material then draws where the stencil equals 1, and its write mask of 0 leaves the
    // marks alone.
    BuiltInShaders::SetStencil(*shape, {.reference = 1, .operation = StencilOperation::Replace}, 0);
    BuiltInShaders::SetStencil(*inside, {.reference = 1, .test = Comparison::Equal, .writeMask = 0}, kAllColorChannels);
    // Without the clip, the clear texel would still write to the stencil, since the stencil takes
    // no account of alpha. That texel covers the pixels 10 to 19 both ways, where (15, 15) must
    // stay bare.
    shape->SetKeyword(BuiltInShaders::kAlphaClip, true);
    Overlay({0, 0, 20, 20}, {.material = shape, .texture = Corners()});
    Overlay({5, 0, 35, 40}, {.material = inside});
    const Bitmap frame = Frame();
    EXPECT_THAT(frame.at(15, 5), LooksLike(kBlue));
    for (const Color32 bare : {frame.at(2, 2), frame.at(15, 15), frame.at(30, 5)}) EXPECT_THAT(bare, LooksLike(kGrey));

    // With the shape's material gone nothing marks the stencil any more, so blue could only come
    // back here from marks left over from the frame before.
    DestroyImmediate(shape);
    EXPECT_THAT(Frame().at(15, 5), LooksLike(kGrey));
}

TEST_F(GlDevice, RegisteredShaderGetsItsKeywordsChannelsAndBlendFactors) {
    ShaderDefinition glow = BuiltInShaders::UiDefinition("Glow", R"(
        vec4 Shade() {
        #ifdef SECOND_SET
            return vec4(v_uv1.xy, v_uv1.w, 1.0) * _Power;
        #else
            return vec4(0.0, 0.0, _Power, 1.0);
        #endif
        })",
                                                         {Declare::Float("_Power", 0.25f), Declare::Float("_Dest", 1)});
    glow.keywords.push_back("SECOND_SET");
    glow.passes[0].state.sourceBlend = BlendFactor::One;
    // The destination factor is read from the material's `_Dest`: 1 adds the ground in full and 0
    // drops it. The first frame is therefore (0, 0, 0.25) + (0.5, 0.5, 0.5).
    glow.passes[0].bindings.push_back({StateField::DestinationBlend, "_Dest"});
    Shader::Register(glow);
    const Ref<Material> material = MaterialOf("Glow");
    ShowQuad(material, {})->GetComponent<MeshFilter>()->sharedMesh->SetUvs(1, std::vector<Vector2>(4, {1, 2}));
    ShowQuad(material, {1, 0, 0});
    EXPECT_THAT(Frame().at(20, 20), LooksLike(Color(0.5f, 0.5f, 0.75f)));

    material->SetKeyword("SECOND_SET", true);
    material->SetInt("_Dest", 0);
    const Bitmap frame = Frame();
    // The second set (1, 2) times 0.25 gives 0.25 and 0.5. Blue carries the fourth component,
    // which must be 0 although GL fills in 1 for a missing one. The other quad was given no second
    // set and reads as zeros, hence black.
    EXPECT_THAT(frame.at(20, 20), LooksLike(Color(0.25f, 0.5f, 0)));
    EXPECT_THAT(frame.at(30, 20), LooksLike(Color::kBlack));
}

TEST_F(GlDevice, ShaderThatDoesNotCompileIsReportedOnceAndTheRestIsDrawn) {
    const support::LogCapture log;
    Shader::Register({.name = "Broken", .passes = {{.fragment = "vec4 Shade() { return nothing; }"}}});
    ShowQuad(MaterialOf("Broken"), {});
    ShowQuad(MaterialOf(BuiltInShaders::kUnlit, kRed), {0, 0, 1});
    // Two frames are drawn, and the list of errors must still hold a single entry, so a failed
    // compilation must not be tried and reported again for each frame.
    Frame();
    EXPECT_THAT(Frame().at(20, 20), LooksLike(kRed));
    EXPECT_THAT(log.messages(LogType::Error),
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("\"Broken\""), testing::HasSubstr("nothing"))));
}

TEST_F(GlDevice, CameraDrawsIntoATextureThatOthersShow) {
    // The 8 by 8 target shows the same 4 units, so a unit is 2 texels: the quad at (-1.5, 1.5)
    // fills the columns 0 and 1 of the rows 6 and 7. Shown at 16 by 16, that is the pixels 0 to 3
    // by 12 to 15.
    camera->targetTexture = Create<RenderTexture>(8, 8);
    ShowQuad(MaterialOf(BuiltInShaders::kUnlit, kRed), {-1.5f, 1.5f, 0});
    Overlay({0, 0, 16, 16}, {.material = BuiltInShaders::UiMaterial(), .texture = camera->targetTexture});
    // Nothing is ever drawn into this texture. Laid over the whole screen it must change nothing,
    // so it has to read as clear and not as leftover memory.
    Overlay({0, 0, 40, 40}, {.material = BuiltInShaders::UiMaterial(), .texture = Create<RenderTexture>(1, 1)});
    // With no texture of its own this area must show its plain tint, not a sample of the texture
    // used just before it.
    Overlay({30, 30, 10, 10}, {.material = BuiltInShaders::UiMaterial()}, kGreen);
    const Bitmap frame = Frame();
    EXPECT_THAT(camera->targetTexture->ReadPixels().at(0, 7), LooksLike(kRed));
    EXPECT_THAT(frame.at(1, 14), LooksLike(kRed));
    EXPECT_THAT(frame.at(1, 1), LooksLike(kGrey));
    EXPECT_THAT(frame.at(20, 20), LooksLike(Color::kBlack));
    EXPECT_THAT(frame.at(35, 35), LooksLike(kGreen));
}

TEST_F(GlDevice, BlitsWithOnePassOfAMaterialAndCopiesExactly) {
    const RenderState replace{.cull = CullMode::Off};
    Shader::Register({.name = "Placed",
                      .properties = {Declare::Sampler("_MainTex"), Declare::Matrix("_Place")},
                      .passes = {{.vertex = "vec4 Place() { return _Place * vec4(a_position, 1.0); }",
                                  .fragment = "vec4 Shade() { return texture(_MainTex, v_uv0.xy).bgra; }",
                                  .state = replace},
                                 {.fragment = "vec4 Shade() { return vec4(1.0); }", .state = replace}}});
    const Ref<Material> material = MaterialOf("Placed");
    // The blit's positions run from 0 to 1. Moved down by 1 they span 0 to 1 across and -1 to 0
    // upwards in clip space, which is the lower right quarter: the columns 2 and 3 of the rows 0
    // and 1.
    material->SetMatrix("_Place", Matrix4x4::Translate({0, -1, -1}));
    const Ref<RenderTexture> target = Create<RenderTexture>(4, 4);
    // Pass 0 swaps red and blue, so the bottom row of the source, red and green, arrives as blue
    // and green. Pass 1 would have left white.
    Blit::Draw(Corners(), target, material, 0);
    // Source and destination are the same texture, but the areas, in row 0 and row 3, do not
    // overlap.
    Blit::CopyRegion(target, {2, 0, 2, 1}, target, 0, 3);

    const Ref<PixelTexture> result = Create<PixelTexture>(4, 4);
    Blit::CopyRegion(target, {0, 0, 4, 4}, result, 0, 0);
    constexpr Color kNone = Color::kClear;
    EXPECT_EQ(result->GetPixels({0, 0, 4, 1}), (std::vector{kNone, kNone, kBlue, kGreen}));
    EXPECT_EQ(result->GetPixels({0, 3, 4, 1}), (std::vector{kBlue, kGreen, kNone, kNone}));
}

}  // namespace
}  // namespace platform::desktop_test
