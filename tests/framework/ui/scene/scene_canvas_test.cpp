/*
 * Checks a canvas that gathers the graphics below it into one mesh with one material, and a label
 * that turns text into glyph quads for that mesh. The tests parent graphics to the canvas, run a
 * frame so that it rebuilds, and read the mesh and the number of graphics it knows. Place and
 * shape travel separately: the vertices of a label carry its anchor, and the second texture
 * coordinates carry the offsets of the corners. The last tests play a label's animation clip.
 */
#include "framework/ui/scene/scene_canvas.h"

#include <gmock/gmock.h>

#include "framework/ui/register_types.h"
#include "framework/ui/scene/text3d.h"
#include "platform/core/error.h"
#include "platform/scene/transform.h"
#include "tests/framework/ui/clean_screen.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

using testing::ElementsAre;

class Board final : public SceneCanvas_Dll {};
class Label final : public Text3D_Dll {};
class Glyphs final : public SpriteCollection_Dll {};

/// Fails every time it is asked for its mesh.
class Broken final : public SceneGraphic {
public:
    // The test sets this to the texture of the drawn label, so that the canvas does not pass over
    // the failing graphic for its texture.
    Ref<Texture> texture;
    Ref<Texture> mainTexture() const override { return texture; }
    Ref<Texture> alphaTexture() const override { return nullptr; }
    // A position is already in the helper when the exception comes, so the canvas has to discard a
    // half-written graphic and not just an empty one.
    void PopupMesh(SceneVertexHelper& helper) override {
        const Vector3 half[] = {{1, 2, 3}};
        helper.AddPosition(half);
        throw ArgumentError("no mesh");
    }
};

// Compares x and y within 0.0001; a further component of the argument would not be looked at.
MATCHER_P2(Near, x, y, "") { return std::abs(arg.x - x) < 1e-4f && std::abs(arg.y - y) < 1e-4f; }

TEST(TextSymbols, AreCharactersOrBracketedNames) {
    // Nested brackets belong to the same name and are dropped, so [a[b]c] is the single symbol
    // abc. A bracket that is never closed loses its text, and a character of several bytes such as
    // é stays whole.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"12", {"1", "2"}}, {"[gold]5", {"gold", "5"}}, {"[a[b]c]", {"abc"}}, {"7[abc", {"7"}},
        {"", {}},           {"é[ü]", {"é", "ü"}}};
    for (const auto& [text, symbols] : cases) EXPECT_EQ(Text3D_Dll::Symbols(text), symbols) << text;
}

class SceneCanvasTest : public testing::Test, protected CleanScreen {
protected:
    SceneCanvasTest() {
        support::StartDrivenPlatform();
        RegisterUiTypes();
        const Ref<SceneObject> root = SceneObject::Create("board");
        // The mesh filter and the renderer are on the object before the canvas is added.
        root->AddComponent<MeshFilter>();
        renderer = root->AddComponent<MeshRenderer>();
        board = root->AddComponent<Board>();
    }

    Ref<Glyphs> GlyphSet(Ref<PixelTexture> texture) {
        const Ref<Glyphs> glyphs = Create<Glyphs>();
        // The glyphs differ in width, 20 and 16, so that centring by a count of characters instead
        // of by their widths would be noticed.
        const std::pair<const char*, Rect> entries[] = {{"1", {0, 0, 20, 30}}, {"2", {20, 0, 16, 30}}};
        for (const auto& [key, rect] : entries) {
            auto info = std::make_shared<SpriteInfo>();
            info->sprite = Create<Sprite>(texture, SpriteLayout{.textureRect = rect, .packed = true});
            info->rect = rect;
            info->key = key;
            glyphs->sprites.push_back(info);
        }
        return glyphs;
    }

    Ref<Label> Text(std::string text, Ref<Glyphs> glyphs, Vector3 at = {}) {
        const Ref<SceneObject> object = SceneObject::Create("label");
        // The object gets its parent before the label is added, so the label is already below the
        // canvas when it starts.
        object->transform()->SetParent(board->transform());
        object->transform()->setLocalPosition(at);
        const Ref<Label> label = object->AddComponent<Label>();
        label->setSpriteCollection(glyphs);
        label->setText(std::move(text));
        return label;
    }

    Ref<MeshRenderer> renderer;
    Ref<Board> board;
    Ref<PixelTexture> texture = Create<PixelTexture>(64, 64);
};

TEST_F(SceneCanvasTest, GlyphsSitAtTheAnchorWithCentredOffsets) {
    const Ref<Label> label = Text("12", GlyphSet(texture), {1, 2, 3});
    support::RunFrames(1);
    const Ref<Mesh> mesh = board->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(renderer->sharedMaterial(), board->material());
    EXPECT_EQ(board->material()->shader->name(), "Keln/Hud/Image");
    EXPECT_EQ(board->material()->GetTexture(kMainTextureProperty), texture);
    ASSERT_EQ(mesh->vertexCount(), 8);
    for (const Vector3& at : mesh->vertices()) EXPECT_EQ(at, Vector3(1, 2, 3));
    // The widths 20 and 16 add up to 36, so centred text runs from −18 to 18 with the seam at −18
    // + 20 = 2, and the height of 30 gives 15 either way. The offsets are a tenth of that. Corners
    // go clockwise from the top left, and the second quad's indices are the first's plus 4.
    EXPECT_THAT(mesh->uvs(1), ElementsAre(Near(-1.8f, 1.5f), Near(0.2f, 1.5f), Near(0.2f, -1.5f), Near(-1.8f, -1.5f),
                                          Near(0.2f, 1.5f), Near(1.8f, 1.5f), Near(1.8f, -1.5f), Near(0.2f, -1.5f)));
    EXPECT_THAT(mesh->triangles(), ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7));
    // Top left of the glyph of 1 in its texture, which counts from the top.
    EXPECT_THAT(mesh->uvs(0)[0], Near(0, 30.0f / 64));

    // A move shows in the next frame.
    label->transform()->setLocalPosition({4, 5, 6});
    support::RunFrames(1);
    // The handle was taken before the move, so this also shows that the canvas refills its mesh
    // instead of replacing it.
    EXPECT_EQ(mesh->vertices()[0], Vector3(4, 5, 6));
}

TEST_F(SceneCanvasTest, OnlyGraphicsWithTheFirstTextureAreDrawnAndAFailingOneIsLeftOut) {
    const Ref<SceneObject> failing = SceneObject::Create("broken");
    failing->transform()->SetParent(board->transform());
    failing->AddComponent<Broken>()->texture = texture;
    Text("1", GlyphSet(texture));
    Text("22", GlyphSet(Create<PixelTexture>(64, 64)));
    support::RunFrames(1);
    // The 4 vertices are the single glyph of the first label. The failing graphic leaves nothing
    // behind, and the label 22 has another texture, yet all three stay registered.
    EXPECT_EQ(board->mesh()->vertexCount(), 4);
    EXPECT_EQ(board->graphicCount(), 3);
}

TEST_F(SceneCanvasTest, DisabledAndDestroyedGraphicsLeaveTheCanvas) {
    const Ref<Label> first = Text("1", GlyphSet(texture));
    const Ref<Label> second = Text("2", GlyphSet(texture));
    support::RunFrames(1);
    EXPECT_EQ(board->mesh()->vertexCount(), 8);
    first->setEnabled(false);
    support::RunFrames(1);
    EXPECT_EQ(board->graphicCount(), 1);
    EXPECT_EQ(board->mesh()->vertexCount(), 4);
    Destroy(second->sceneObject());
    support::RunFrames(2);
    EXPECT_EQ(board->graphicCount(), 0);
    // With no graphics left the mesh is emptied rather than left showing the last glyph.
    EXPECT_EQ(board->mesh()->vertexCount(), 0);
}

TEST_F(SceneCanvasTest, PlayingWithoutAnAnimationEndsAtOnce) {
    const Ref<Label> label = Text("1", GlyphSet(texture));
    label->Play();
    // Checked before a frame has run: Play itself must not leave the label in a playing state when
    // there is nothing to play.
    EXPECT_FALSE(label->isPlaying());
    support::RunFrames(1);
    EXPECT_FALSE(label->isPlaying());
}

TEST_F(SceneCanvasTest, PlayRunsTheDefaultClipOnce) {
    const Ref<SceneObject> object = SceneObject::Create("animated");
    object->transform()->SetParent(board->transform());
    // The object stays inactive while it is put together, so the animation and its clip are in
    // place when the label is first enabled.
    object->SetActive(false);
    const Ref<Animation> animation = object->AddComponent<Animation>();
    const Ref<AnimationClip> clip = Create<AnimationClip>();
    clip->setName("pop");
    clip->SetCurve("", "localScale.x", Curve::Linear(0, 1, 0.5f, 2));
    animation->clip = clip;
    animation->playAutomatically = false;
    const Ref<Label> label = object->AddComponent<Label>();
    object->SetActive(true);
    label->Play();
    EXPECT_TRUE(label->isPlaying());
    // The clip lasts half a second, about ten steps of 0.05. The limit of 100 ends the loop if
    // playback never stops, and the bounds afterwards tell that case from one that stops too
    // early.
    int frames = 0;
    while (label->isPlaying() && frames < 100) {
        support::RunFrames(1, 0.05);
        ++frames;
    }
    EXPECT_FALSE(label->isPlaying());
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 100);
}

}  // namespace
}  // namespace keln
