/*
 * Checks which batches the drawing system hands to the graphics device, in what order and with
 * what content. A recording device takes the place of a real one: cameras' passes gather in it
 * during a frame, and the end of the frame publishes them to the test. The tests place quads, run
 * frames and compare the batches. They also cover merging, callbacks before rendering, copies of
 * materials, lightmaps and bounds.
 */
#include "platform/graphics/drawing.h"

#include <functional>

#include "platform/core/error.h"
#include "platform/graphics/graphics_device.h"
#include "platform/scene/instantiate.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/driven_frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/near_vector.h"
#include "tests/support/quad_mesh.h"

namespace platform {
namespace {

using support::MaterialOf;
using support::NearVector;
using support::RunFrames;
using support::ShowQuad;
using testing::ElementsAre;

/// Keeps the batches of the latest frame, whose views are good until the next.
class RecordingDevice final : public GraphicsDevice {
public:
    RecordingDevice() { Install(this); }
    ~RecordingDevice() override { Install(nullptr); }

    // Adds to what is there, since a frame may bring a pass for more than one camera.
    void Draw(const RenderPass& pass) override { open_.insert(open_.end(), pass.batches.begin(), pass.batches.end()); }
    Bitmap ReadPixels(const RenderTexture*) override { return {1, 1}; }
    void EndFrame() override {
        // Swapping keeps the storage of both vectors for later frames, so that recording soon
        // stops allocating; a test below counts allocations while frames run.
        batches.swap(open_);
        open_.clear();
    }

    std::vector<DrawBatch> batches;

private:
    std::vector<DrawBatch> open_;
};

class Watcher : public Behaviour, public IBeforeRender {
public:
    std::function<void(Ref<Camera>)> reaction;
    void OnBeforeRender(Ref<Camera> camera) override { reaction(camera); }
};

class DrawingTest : public testing::Test {
protected:
    DrawingTest() {
        support::StartDrivenPlatform();
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    }

    // Gives one entry per batch, so quads that were merged appear once.
    std::vector<Ref<Material>> DrawnMaterials() {
        RunFrames(1);
        std::vector<Ref<Material>> materials;
        for (const DrawBatch& batch : device.batches) materials.push_back(batch.state.material);
        return materials;
    }

    RecordingDevice device;
    Ref<Camera> camera;
    Ref<Material> opaque = MaterialOf(BuiltInShaders::kUnlit);
};

TEST_F(DrawingTest, OrdersOpaqueThenSortingOrderThenQueueThenFarToNear) {
    // Each call makes a new material, which keeps the quads in separate batches and their order
    // visible.
    const auto blended = [] { return MaterialOf(BuiltInShaders::kUnlitTransparent); };
    const Ref<Material> near = blended(), far = blended(), late = blended(), top = blended();
    late->setRenderQueue(3001);
    ShowQuad(top, {0, 0, 50})->sortingOrder = 1;
    ShowQuad(late, {0, 0, 40});
    ShowQuad(near, {0, 0, 5});
    ShowQuad(far, {0, 0, 9});
    ShowQuad(opaque, {0, 0, 2})->sortingOrder = 9;
    // The opaque quad comes first in spite of its sorting order of 9. `top` is the farthest, but
    // its sorting order puts it last; `late` follows the others by its queue, and 9 comes before 5
    // by distance.
    EXPECT_THAT(DrawnMaterials(), ElementsAre(opaque, far, near, late, top));
}

TEST_F(DrawingTest, CamerasDrawByDepthAndOnlyWhatTheySee) {
    const Ref<Material> other = MaterialOf(BuiltInShaders::kUnlit);
    const Ref<Camera> earlier = SceneObject::Create("Earlier")->AddComponent<Camera>();
    earlier->depth = -1;
    // Sees layer 5 only, while `camera` sees layer 0 only. The lower depth draws first, so `other`
    // precedes `opaque`.
    earlier->cullingMask = 1 << 5;
    camera->cullingMask = 1;
    ShowQuad(opaque, {0, 0, 5});
    ShowQuad(other, {0, 0, 5})->sceneObject()->layer = 5;
    // From here on each quad is left out for one reason: behind the camera, disabled, only casting
    // shadows, without a material, or with a destroyed mesh.
    ShowQuad(other, {0, 0, -5});
    ShowQuad(other, {0, 0, 5})->setEnabled(false);
    ShowQuad(other, {0, 0, 5})->shadowCasting = ShadowCasting::ShadowsOnly;
    ShowQuad(nullptr, {0, 0, 5});
    DestroyImmediate(ShowQuad(other, {0, 0, 5})->GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_THAT(DrawnMaterials(), ElementsAre(other, opaque));
}

TEST_F(DrawingTest, MergesEqualNeighboursAndRedoesOnlyTheRunThatChanged) {
    std::vector<Ref<MeshRenderer>> quads;
    for (int i = 0; i < 5; ++i) quads.push_back(ShowQuad(opaque, Vector3(static_cast<float>(i), 0, 20)));
    // Equal property blocks do not prevent merging, but differing ones do: quads 0 to 2 form one
    // batch, 3 and 4 another.
    for (const int i : {3, 4}) quads[i]->propertyBlock.SetColor("_Color", Color::kBlack);
    RunFrames(3);
    ASSERT_EQ(device.batches.size(), 2u);
    // A quad has four vertices, so vertex 8 is the first corner of the third quad: 2 - 0.5 = 1.5.
    // Its indices are shifted by 8 as well.
    EXPECT_EQ(device.batches[0].geometry.vertices[8].position, Vector3(1.5f, -0.5f, 20));
    EXPECT_EQ(device.batches[0].geometry.indices.back(), 8u);
    EXPECT_EQ(device.batches[1].state.overrides->GetColor("_Color"), Color::kBlack);

    const uint64_t revision = device.batches[0].geometry.revision;
    const support::AllocationCounter allocations;
    // Nothing has changed, so the merged geometry is used again without merging or allocating.
    RunFrames(2);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(Drawing::lastFrame().mergedVertices, 0);

    quads[4]->transform()->setPosition({0, 1, 20});
    RunFrames(1);
    // Both quads of the second batch are merged anew, 2 * 4 vertices; the first batch keeps its
    // revision.
    EXPECT_EQ(Drawing::lastFrame().mergedVertices, 8);
    EXPECT_EQ(device.batches[0].geometry.revision, revision);

    for (const int i : {0, 1, 2}) quads[i]->setEnabled(false);
    RunFrames(1);
    EXPECT_EQ(Drawing::lastFrame().mergedVertices, 0);
    // The remaining batch moves to the front with its geometry intact. Vertex 4 is the first
    // corner of quad 4, which was moved to (0, 1, 20).
    EXPECT_EQ(device.batches[0].geometry.vertices[4].position, Vector3(-0.5f, 0.5f, 20));
}

TEST_F(DrawingTest, ShaderThatNeedsObjectSpaceGetsEachMeshAsItIs) {
    const Ref<Material> material =
        Create<Material>(Create<Shader>(ShaderDefinition{.needsObjectSpace = true, .passes = {{}}}));
    ShowQuad(material, {1, 0, 5});
    ShowQuad(material, {2, 0, 5});
    // The quads share a material and would otherwise be merged. Here the vertices stay as in the
    // mesh, and the matrix carries the position.
    ASSERT_EQ(DrawnMaterials().size(), 2u);
    EXPECT_EQ(device.batches[1].geometry.vertices[0].position, Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(device.batches[1].toWorld, Matrix4x4::Translate({2, 0, 5}));
}

TEST_F(DrawingTest, NotificationComesBeforeDrawingAndMayThrowOrDestroy) {
    const support::LogCapture log;
    const auto watch = [&](Vector3 position, std::function<void(Ref<Camera>)> reaction) {
        const Ref<MeshRenderer> renderer = ShowQuad(opaque, position);
        renderer->sceneObject()->AddComponent<Watcher>()->reaction = std::move(reaction);
        return renderer;
    };
    const Ref<Material> swapped = MaterialOf(BuiltInShaders::kUnlit);
    const Ref<MeshRenderer> victim = ShowQuad(opaque, {0, 0, 5});
    watch({0, 0, -5}, [](Ref<Camera>) { ADD_FAILURE() << "It is out of sight"; });
    // The reaction refers to `thrower`, which gets its value when `watch` returns. That is early
    // enough, as reactions run in later frames.
    const Ref<MeshRenderer> thrower = watch({0, 0, 5}, [&](Ref<Camera> seeing) {
        EXPECT_EQ(seeing, camera);
        DestroyImmediate(victim->sceneObject());
        thrower->setSharedMaterial(swapped);
        throw Error("no");
    });
    // The effects of the reaction show in the same frame: the victim is gone and the new material
    // is used. The exception is logged and does not stop the renderer from being drawn.
    EXPECT_THAT(DrawnMaterials(), ElementsAre(swapped));
    EXPECT_EQ(log.lines().size(), 1u);

    // Destroys the camera in the middle of its own frame; nothing is drawn then, and nothing more
    // is logged.
    thrower->GetComponent<Watcher>()->reaction = [](Ref<Camera> seeing) { DestroyImmediate(seeing->sceneObject()); };
    EXPECT_TRUE(DrawnMaterials().empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(DrawingTest, RendererCopiesItsMaterialOnceAndTheCopyLastsAsLongAsItsClones) {
    const Ref<MeshRenderer> renderer = ShowQuad(opaque, {0, 0, 5});
    renderer->sharedMaterials.push_back(nullptr);
    const Ref<Material> own = renderer->material();
    EXPECT_NE(own, opaque);
    EXPECT_EQ(own->name(), "Platform/Unlit (Instance)");
    // Asking again gives the same copy, and an empty slot stays empty.
    EXPECT_THAT(renderer->materials(), ElementsAre(own, nullptr));

    own->setColor(Color::kBlack);
    const Ref<MeshRenderer> clone = Instantiate(renderer);
    Destroy(renderer->sceneObject());
    RunFrames(2);
    // The clone makes a copy of its own, from the first copy and not from `opaque`, hence the
    // black. The first copy has to outlive its renderer for this.
    const Ref<Material> clonesOwn = clone->material();
    EXPECT_NE(clonesOwn, own);
    EXPECT_EQ(clonesOwn->color(), Color::kBlack);

    Destroy(clone->sceneObject());
    RunFrames(2);
    // With the last user gone, both copies are destroyed, but the shared material stays.
    EXPECT_FALSE(own || clonesOwn);
    EXPECT_TRUE(opaque);
}

TEST_F(DrawingTest, LightmapReachesTheShaderByItsIndex) {
    Lightmaps::list() = {Create<PixelTexture>(1, 1), Create<PixelTexture>(1, 1)};
    ShowQuad(opaque, {0, 0, 5})->lightmapIndex = 1;
    // The list ends at index 1, so index 2 gives no lightmap and no overrides.
    ShowQuad(opaque, {0, 0, 5})->lightmapIndex = 2;
    ASSERT_EQ(DrawnMaterials().size(), 2u);
    EXPECT_EQ(device.batches[0].state.overrides->GetTexture("_Lightmap"), Lightmaps::list()[1]);
    EXPECT_EQ(device.batches[1].state.overrides, nullptr);
}

TEST_F(DrawingTest, BoundsFollowTheTransformAndTheBones) {
    const Ref<MeshRenderer> rigid = ShowQuad(opaque, {0, 0, -5});
    rigid->transform()->setEulerAngles({0, 90, 0});
    rigid->transform()->setLocalScale({4, 2, 1});
    // The scale makes the quad reach 2 sideways and 1 up. The turn lays its width along z, so the
    // far edge is at -5 + 2 = -3.
    EXPECT_THAT(rigid->bounds().max(), NearVector({0, 1, -3}));

    const Ref<SkinnedMeshRenderer> skin = SceneObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    const Ref<Transform> bone = SceneObject::Create("Bone", skin->transform())->transform();
    skin->transform()->setPosition({0, 0, 10});
    skin->setSharedMaterial(opaque);
    skin->sharedMesh = support::QuadMesh();
    // Cancels the bone's starting offset of 1, so that the skin begins undeformed.
    skin->sharedMesh->bindPoses = {Matrix4x4::Translate({0, -1, 0})};
    // One entry per vertex: no bone, bone 0, half bone 0 and half a bone 7 that does not exist,
    // and the invalid bone -1.
    skin->sharedMesh->SetBoneWeights(std::vector<BoneWeights>{{}, {{0}, {1}}, {{0, 7}, {0.5f, 0.5f}}, {{-1}, {1}}});
    skin->bones = {bone};
    bone->setLocalPosition({0, 1, 0});
    EXPECT_THAT(skin->bounds().max(), NearVector({0.5f, 0.5f, 10}));

    // Draws once before the bone moves, so that the next frame has to notice the movement.
    RunFrames(1);
    bone->setLocalPosition({0, 3, 0});
    ASSERT_EQ(DrawnMaterials().size(), 1u);
    // The bone rises by 2, and the vertex that follows it fully goes from 0.5 to 2.5.
    EXPECT_THAT(skin->bounds().max(), NearVector({0.5f, 2.5f, 10}));
    // Half the weight gives half the rise, from 0.5 to 1.5; the share of the missing bone stays
    // with the renderer. By the same rule the next vertex does not move.
    EXPECT_THAT(device.batches[0].geometry.vertices[2].position, NearVector({0.5f, 1.5f, 10}));
    EXPECT_THAT(device.batches[0].geometry.vertices[3].position, NearVector({0.5f, -0.5f, 10}));
}

}  // namespace
}  // namespace platform
