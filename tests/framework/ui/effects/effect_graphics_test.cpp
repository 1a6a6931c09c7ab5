/*
 * Runs frames by hand and reads back the meshes and materials that the ghost tail, the pixel grid
 * image and the particle graphic hand to their canvas renderers. No screen is captured: vertex
 * positions, texture coordinates, counts and material values are compared directly. Since meshes
 * are rebuilt during a frame, tests change fields first, run a frame and then look. The tail tests
 * also steer the game clock, because the band's place follows from it.
 */
#include <gmock/gmock.h>

#include "framework/ui/effects/effect_shaders.h"
#include "framework/ui/effects/ghost_tail.h"
#include "framework/ui/effects/pixel_disper_image.h"
#include "framework/ui/effects/ui_particle_system.h"
#include "platform/device/frame_time.h"
#include "platform/graphics/built_in_shaders.h"
#include "tests/framework/ui/images/image_fixture.h"
#include "tests/support/test_process.h"

namespace keln {
namespace {

using testing::ElementsAre;

class Tail final : public UIGhostTail_Dll {};
class Disper final : public PixelDisperImage_Dll {};
class Sparks final : public UIParticleSystem_Dll {};

// Compares each axis on its own. A NaN in either coordinate fails its comparison and so never
// matches.
MATCHER_P2(Near, x, y, "") { return std::abs(arg.x - x) < 0.01f && std::abs(arg.y - y) < 0.01f; }

class EffectGraphics : public ImageFixture {
protected:
    /// Runs frames until the game clock reads `seconds`. A ghost tail stands where the game clock since the process
    /// began puts it, so its tests run in a process of their own.
    static void RunTo(double seconds) {
        // The first frame takes the default step; the loop then covers the rest in steps of at
        // most 0.25, the last one cut to fit. From 0.5 to 1.2 that is 0.25, 0.25 and 0.2. The
        // slack of 1e-9 keeps rounding from adding a tiny extra frame.
        support::RunFrames(1);
        // A frame is at most a third of a second long.
        while (Time::time() < seconds - 1e-9) support::RunFrames(1, std::min(0.25, seconds - Time::time()));
        // Also fails when the clock had already passed `seconds`, as the loop cannot go back. A
        // failed ASSERT returns from this function only, so the calling test carries on.
        ASSERT_NEAR(Time::time(), seconds, 1e-6);
    }
};

// The band starts 120 units along the lower-left, upper-left, upper-right, lower-right order of a 100 by 50
// rectangle centred on its pivot: 70 along the top, turns at the top-right corner and ends 10 down the right side.
TEST_F(EffectGraphics, GhostTailRunsRoundTheBorderAndBendsAtCorners) {
    // At 1.2 seconds a distance of 120 means 100 units per second. The left side takes 50 of them,
    // which leaves 70 along the top: x = -50 + 70 = 20 at y = 25.
    support::InOwnProcess([&] {
        const Ref<Tail> tail = Add<Tail>(canvas, {0, 0, 100, 50});
        tail->setSprite(Create<Sprite>(texture));
        RunTo(1.2);
        const VertexStream& mesh = tail->canvasRenderer()->mesh();
        ASSERT_EQ(mesh.vertexCount(), 6);
        std::vector<Vector2> at, uv;
        for (int32_t i = 0; i < 6; ++i) {
            at.push_back(mesh.GetVertex(i).position.xy());
            uv.push_back(UvAt(mesh, i));
        }
        // The vertices come in pairs, 10 to either side of the path: the start, the mitre at the
        // corner (50, 25), then the end at (50, 15).
        EXPECT_THAT(at, ElementsAre(Near(20, 15), Near(20, 35), Near(40.0f, 15.0f), Near(60.0f, 35.0f), Near(60, 15),
                                    Near(40, 15)));
        // The first coordinate follows the distance along the band: 30 of its 40 units lie before
        // the corner, hence 0.75 there.
        EXPECT_THAT(uv, ElementsAre(Near(0, 0), Near(0, 1), Near(0.75f, 0), Near(0.75f, 1), Near(1, 1), Near(1, 0)));
        EXPECT_EQ(mesh.indexCount(), 12);

        // Backwards, the same distance runs from the lower right up and along the top the other way.
        tail->speed = -100;
        // A step of zero rebuilds the mesh without moving the clock, so only the direction
        // differs. `mesh` is a reference and shows the new contents.
        support::RunFrames(1, 0);
        // The mean of the first pair is the point on the path itself, whichever side each vertex
        // lies on. Up the right side takes 50, and 70 leftwards from x = 50 gives -20.
        const Vector2 start = (mesh.GetVertex(0).position.xy() + mesh.GetVertex(1).position.xy()) / 2;
        EXPECT_THAT(start, Near(-20, 25));
    });
}

// Each tail has one thing wrong: no border to run along, no sprite, or a speed that is not a
// number. The clock stops at 1.2, where a sound tail has six vertices, so an empty mesh comes from
// the input and not from the moment.
TEST_F(EffectGraphics, GhostTailRoundNothingOrWithoutASpriteDrawsNothing) {
    support::InOwnProcess([&] {
        const Ref<Tail> flat = Add<Tail>(canvas, {0, 0, 0, 0});
        flat->setSprite(Create<Sprite>(texture));
        const Ref<Tail> bare = Add<Tail>(canvas, {0, 0, 100, 50});
        const Ref<Tail> lost = Add<Tail>(canvas, {0, 0, 100, 50});
        lost->setSprite(Create<Sprite>(texture));
        lost->speed = std::numeric_limits<float>::quiet_NaN();
        RunTo(1.2);
        for (const Ref<Tail>& tail : {flat, bare, lost}) EXPECT_EQ(tail->canvasRenderer()->mesh().vertexCount(), 0);
    });
}

TEST_F(EffectGraphics, GhostTailTurnsAtMostAHundredCorners) {
    support::InOwnProcess([&] {
        const Ref<Tail> tail = Add<Tail>(canvas, {0, 0, 10, 10});
        tail->setSprite(Create<Sprite>(texture));
        // The border is only 40 long, so this length would go round it 25 million times. The mesh
        // must stop at a starting pair plus one pair for each of kMaxTurns.
        tail->length = 1e9f;
        RunTo(0.5);
        EXPECT_EQ(tail->canvasRenderer()->mesh().vertexCount(), 2 + 2 * UIGhostTail_Dll::kMaxTurns);
    });
}

// `pixels` is the size of one cell in sprite pixels. `cells` is 0 both for a grid refused with an
// error and for one that is silently left empty; `overflow` tells the two apart.
struct GridCase {
    int sprite_width, sprite_height;
    Vector2 pixels;
    int cells;
    bool overflow;
};

TEST_F(EffectGraphics, PixelDisperCutsTheSpriteIntoAtMostSixteenThousandCells) {
    // The grid is columns times rows: 64 / 2 = 32 each way makes 1024, and 512 / 4 = 128 each way
    // makes 16384, which is already refused, while 160 * 100 = 16000 passes. A cell narrower than
    // one pixel gives nothing, and 2.9 counts as 2, so 64 / 2 = 32 columns in one row.
    const GridCase cases[] = {{64, 64, {2, 2}, 1024, false},
                              {512, 512, {4, 4}, 0, true},
                              {160, 100, {1, 1}, 16000, false},
                              {64, 64, {0.5f, 2}, 0, false},
                              {64, 64, {2.9f, 64}, 32, false}};
    for (const GridCase& grid : cases) {
        // A fresh capture for each case, so an error logged by one is not counted in the next.
        support::LogCapture lines;
        // The rectangle stays 64 by 64 throughout, so the differing counts can only follow from
        // the sprite's size and the cell size.
        const Ref<Disper> image = Add<Disper>(canvas, {0, 0, 64, 64});
        image->pixels = grid.pixels;
        const Ref<PixelTexture> picture = Create<PixelTexture>(grid.sprite_width, grid.sprite_height);
        image->setSprite(Create<Sprite>(picture));
        support::RunFrames(1);
        SCOPED_TRACE(grid.cells);
        EXPECT_EQ(image->canvasRenderer()->mesh().vertexCount(), 4 * grid.cells);
        EXPECT_EQ(image->canvasRenderer()->mesh().indexCount(), 6 * grid.cells);
        EXPECT_EQ(lines.messages(LogType::Error),
                  grid.overflow ? std::vector<std::string>{"mesh overside :16384"} : std::vector<std::string>{});
        Destroy(image->sceneObject());
    }
}

TEST_F(EffectGraphics, PixelDisperCellsCarryTheirPlaceInTheGrid) {
    const Ref<Disper> image = Add<Disper>(canvas, {0, 0, 64, 32});
    image->pixels = {32, 16};
    image->setPreserveAspect(false);
    image->setSprite(Cut({0, 0, 64, 32}));
    support::RunFrames(1);
    // Two columns and two rows over the rectangle from (-32, -16) to (32, 16).
    const VertexStream& mesh = image->canvasRenderer()->mesh();
    ASSERT_EQ(mesh.vertexCount(), 16);
    // Cells run row by row from the lower left, four vertices each, so vertex 12 opens the fourth
    // cell, at column 1 and row 1.
    EXPECT_THAT(QuadCorners(mesh), ElementsAre(Near(-32, -16), Near(0, -16), Near(-32, 0), Near(0, 0)));
    EXPECT_THAT(mesh.GetVertex(12).uv1.xy(), Near(0.5f, 0.5f));
    // Vertex 5 is the second corner of the second cell and still carries the place of the cell,
    // column 1 of 2 and row 0, and not its own corner.
    EXPECT_THAT(mesh.GetVertex(5).uv1.xy(), Near(0.5f, 0));
    EXPECT_THAT(UvAt(mesh, 2), Near(0.5f, 0.25f));
    // The image switches these channels on for its canvas by itself; nothing in the test sets
    // them.
    EXPECT_EQ(canvas->additionalShaderChannels, ShaderChannels::Uv1 | ShaderChannels::Uv2);

    // A wider rectangle keeps the sprite's shape, about the pivot.
    image->setPreserveAspect(true);
    // The sprite is twice as wide as high, so in 128 by 32 it stays 64 by 32 and its left edge
    // remains at -32; stretched, it would be at -64.
    image->rectTransform()->setSizeDelta({128, 32});
    support::RunFrames(1);
    EXPECT_THAT(mesh.GetVertex(0).position.xy(), Near(-32, -16));
}

TEST_F(EffectGraphics, PixelDisperFillsItsOwnMaterial) {
    const Ref<Disper> image = Add<Disper>(canvas, {0, 0, 64, 64});
    image->shader = Shader::Find(EffectShaders::kPixelDisper);
    image->beginColor = {1, 0.5f, 1, 1};
    image->setColor({0.5f, 1, 1, 1});
    const Ref<PixelTexture> alpha = Create<PixelTexture>(64, 64);
    image->setSprite(Cut({0, 0, 64, 64}, {}, true, alpha));
    // Setting another material must not displace the image's own, which the checks below identify
    // by name.
    image->setMaterial(BuiltInShaders::UiMaterial());
    support::RunFrames(1);
    const Ref<Material> material = image->material();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "__PIXEL_DISPER_MATERIAL__");
    EXPECT_EQ(image->canvasRenderer()->material, material);
    EXPECT_EQ(material->GetTexture("_AlphaTex"), alpha);
    EXPECT_TRUE(material->IsKeywordEnabled("SPRITE_ETC1"));
    // The product of beginColor and the image's colour, channel by channel: red 1 * 0.5 and green
    // 0.5 * 1.
    EXPECT_EQ(material->GetColor("_Color"), Color(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(material->GetVector("_Distance"), Vector4(100, 0, 0, 0));

    image->ratio = 0.25f;
    // Passes the ratio to the material at once: no frame runs before the check.
    image->OnAnimationApplied();
    EXPECT_EQ(material->GetFloat("_Ratio"), 0.25f);
    Destroy(image->sceneObject());
    support::RunFrames(1);
    // The material goes with its image: the reference still held here tests false once the object
    // has been destroyed.
    EXPECT_FALSE(material);
}

class ParticleGraphics : public EffectGraphics {
protected:
    // Playback and emission are off, so particles come only from Emit(); each stands still, lives
    // one second and is 10 across. Sparks is added last because its set-up works on the system and
    // the renderer beside it.
    ParticleGraphics() {
        const Ref<RectTransform> rect = RectTransform::Create("sparks", canvas->transform());
        system = rect->sceneObject()->AddComponent<ParticleSystem>();
        system->main.playOnAwake = false;
        system->main.startLifetime = MinMaxCurve::Of(1);
        system->main.startSpeed = MinMaxCurve::Of(0);
        system->main.startSize = MinMaxCurve::Of(10);
        system->emission.enabled = false;
        system->shape.shapeType = ShapeType::Point;
        own = rect->sceneObject()->AddComponent<ParticleSystemRenderer>();
        sparks = rect->sceneObject()->AddComponent<Sparks>();
    }

    Ref<ParticleSystem> system;
    Ref<ParticleSystemRenderer> own;
    Ref<Sparks> sparks;
};

TEST_F(ParticleGraphics, SetUpCapsTheSystemAndSwitchesItsRendererOff) {
    EXPECT_EQ(system->main.maxParticles, 15);
    EXPECT_FALSE(own->enabled());
    EXPECT_EQ(system->main.scalingMode, ScalingMode::Hierarchy);
    EXPECT_FALSE(sparks->raycastTarget);
    // Of the 40 particles asked for, the cap lets 15 live, each drawn as a quad of four vertices.
    system->Emit(40);
    support::RunFrames(1);
    EXPECT_EQ(sparks->canvasRenderer()->mesh().vertexCount(), 4 * 15);

    // With no particle system on its object, the graphic turns itself off.
    const Ref<Sparks> alone = Add<Sparks>(canvas);
    EXPECT_FALSE(alone->enabled());
}

// Four by two tiles, the whole sheet, frames linear over the life: at 30% of its life a particle shows frame 2.
TEST_F(ParticleGraphics, FrameSheetPicksTheFrameOfTheParticlesAgeEvenWhenTheGameIsPaused) {
    TextureSheetAnimationModule& sheet = system->textureSheetAnimation;
    sheet.enabled = true;
    sheet.numTilesX = 4;
    sheet.numTilesY = 2;
    sparks->uvStartAtBottom = false;
    sparks->SetAllDirty();
    support::RunFrames(1);
    // Set up again, since the sheet changed after it woke.
    sparks->setMaterial(Create<Material>(Shader::Find(BuiltInShaders::kUi)));
    support::RunFrames(1, 0);
    Time::setTimeScale(0);
    system->Emit(1);
    // The time scale is zero, so the age of 0.3 comes from unscaled time. Of eight frames, 0.3 * 8
    // = 2.4 picks frame 2, the third column of the first row: 0.5 to 0.75 across and 0 to 0.5 the
    // other way.
    support::RunFrames(3, 0.1);
    const VertexStream& mesh = sparks->canvasRenderer()->mesh();
    ASSERT_EQ(mesh.vertexCount(), 4);
    EXPECT_THAT(UvAt(mesh, 0), Near(0.5f, 0));
    EXPECT_THAT(UvAt(mesh, 2), Near(0.75f, 0.5f));
    EXPECT_THAT(mesh.GetVertex(2).position.xy() - mesh.GetVertex(0).position.xy(), Near(10, 10));

    // No columns means the sheet cannot be divided; the far corner then reads (1, 1) instead of
    // (0.75, 0.5). The new material triggers the set-up that picks up the change.
    sheet.numTilesX = 0;
    sparks->setMaterial(Create<Material>(Shader::Find(BuiltInShaders::kUi)));
    support::RunFrames(1, 0.01);
    EXPECT_THAT(UvAt(mesh, 2), Near(1, 1));
}

}  // namespace
}  // namespace keln
