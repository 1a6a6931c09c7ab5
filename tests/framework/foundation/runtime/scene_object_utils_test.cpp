/*
 * Covers the helpers that work on a tree of scene objects: paths, layers, flags, lookup, bounds
 * and destruction, along with the id collections and the materials made at run time. The fixture
 * builds the chain a/b/c, so switching off or destroying b shows what happens to a subtree. Null
 * arguments are passed in several places and must be ignored or give null. The id collections and
 * runtime materials are found through shared state and not through the tree.
 */
#include "framework/foundation/runtime/scene_object_utils.h"

#include <gmock/gmock.h>

#include "framework/foundation/register_types.h"
#include "framework/foundation/runtime/instance_id_collection.h"
#include "framework/foundation/runtime/runtime_object.h"
#include "platform/animation/particle_system.h"
#include "platform/graphics/built_in_shaders.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "tests/support/driven_frames.h"

namespace keln {
namespace {

class SceneUtils : public testing::Test {
protected:
    SceneUtils() {
        support::StartDrivenPlatform();
        RegisterFoundationTypes();
        Scene::Load("level");
        a = SceneObject::Create("a");
        b = SceneObject::Create("b", a->transform());
        c = SceneObject::Create("c", b->transform());
    }

    static void EndFrame() { support::RunFrames(1); }

    Ref<SceneObject> a, b, c;
};

TEST_F(SceneUtils, FullPathsRunFromTheTopOrFromBelowTheStop) {
    EXPECT_EQ(SceneObjectUtils::GetFullPath(c->transform(), a->transform()), "b/c");
    EXPECT_EQ(SceneObjectUtils::GetFullPath(c->transform()), "a/b/c");
    // The stop is left out of the path. Here c is not above a, so the walk never meets it and runs
    // to the top.
    EXPECT_EQ(SceneObjectUtils::GetFullPath(a->transform(), c->transform()), "a");
}

TEST_F(SceneUtils, LayersFlagsAndActivityReachTheDescendants) {
    SceneObjectUtils::SetLayerRecusive(b->transform(), 9);
    EXPECT_EQ(a->layer, 0);
    EXPECT_EQ(b->layer, 9);
    EXPECT_EQ(c->layer, 9);
    // A null transform is ignored, not an error.
    EXPECT_NO_THROW(SceneObjectUtils::SetLayerRecusive(nullptr, 9));

    EXPECT_FALSE(SceneObjectUtils::IsEditorTemp(b));
    SceneObjectUtils::MarkEditorTemp(b);
    // The mark was set on b; c has it too because marking goes down the tree, but not up to a.
    EXPECT_TRUE(SceneObjectUtils::IsEditorTemp(c));
    EXPECT_EQ(static_cast<int32_t>(c->hideFlags), 28);
    EXPECT_FALSE(SceneObjectUtils::IsEditorTemp(a));

    SceneObjectUtils::SetActive(b, false);
    EXPECT_FALSE(c->activeInHierarchy());
    SceneObjectUtils::SetActive(nullptr, true);
    SceneObjectUtils::SetActive(b, true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(SceneUtils, ComponentsAreFoundByPathAndBonesByName) {
    const Ref<MeshFilter> filter = c->AddComponent<MeshFilter>();
    EXPECT_EQ(SceneObjectUtils::GetComponentByName<MeshFilter>(a, "b/c"), filter);
    // The path leads to b, but b has no MeshFilter. A missing object and a null start give null in
    // the same way.
    EXPECT_EQ(SceneObjectUtils::GetComponentByName<MeshFilter>(a->transform(), "b"), nullptr);
    EXPECT_EQ(SceneObjectUtils::GetComponentByName<MeshFilter>(a, "b/x"), nullptr);
    EXPECT_EQ(SceneObjectUtils::GetComponentByName<MeshFilter>(Ref<SceneObject>(), "b"), nullptr);

    const Ref<SceneObject> second = SceneObject::Create("c", a->transform());
    // The search goes depth first: a/b/c is met before a/c, although a/c is nearer to the start.
    EXPECT_EQ(SceneObjectUtils::FindBone<Transform>(a->transform(), "c"), c->transform());
    SceneObjectUtils::SetActive(b, false);
    // Inactive branches are skipped, so with b off the other c is found.
    EXPECT_EQ(SceneObjectUtils::FindBone<Transform>(a->transform(), "c"), second->transform());
    // The start itself is a candidate.
    EXPECT_EQ(SceneObjectUtils::FindBone<Transform>(a->transform(), "a"), a->transform());
    EXPECT_EQ(SceneObjectUtils::FindBone<Transform>(a->transform(), ""), nullptr);
}

TEST_F(SceneUtils, BoundsJoinTheRenderersOrAreAZeroBox) {
    EXPECT_EQ(SceneObjectUtils::GetBounds(a), Bounds());
    // Positions are in world space, so a is placed first; moving it later would carry c along.
    a->transform()->setPosition({1, 0, 0});
    c->transform()->setPosition({3, 2, -1});
    a->AddComponent<MeshRenderer>();
    c->AddComponent<MeshRenderer>();
    // The renderers have no mesh and count as points at (1, 0, 0) and (3, 2, -1); the box spans
    // the smaller and the larger value of each axis.
    EXPECT_EQ(SceneObjectUtils::GetBounds(a), Bounds::FromMinMax({1, 0, -1}, {3, 2, 0}));
    SceneObjectUtils::SetActive(b, false);
    // With b off, c no longer counts and the box shrinks to the point of a.
    EXPECT_EQ(SceneObjectUtils::GetBounds(a), Bounds({1, 0, 0}, {}));
}

TEST_F(SceneUtils, BoundsCountEachParticleSystemAsATwoUnitBox) {
    c->transform()->setPosition({5, 0, 0});
    c->AddComponent<ParticleSystem>();
    EXPECT_EQ(SceneObjectUtils::GetBounds(a), Bounds({5, 0, 0}, {1, 1, 1}));
    a->AddComponent<MeshRenderer>();
    // The particle box runs from 4 to 6 on x and from -1 to 1 on y and z; the point of a at the
    // origin stretches x down to 0.
    EXPECT_EQ(SceneObjectUtils::GetBounds(a), Bounds::FromMinMax({0, -1, -1}, {6, 1, 1}));
    SceneObjectUtils::SetActive(b, false);
    // What is left is the point of a at the origin, which equals the empty box.
    EXPECT_EQ(SceneObjectUtils::GetBounds(a), Bounds());
}

TEST_F(SceneUtils, AComponentStandsForItsObjectWhenDestroyed) {
    SceneObjectUtils::Destroy(c->transform());
    SceneObjectUtils::DestroyImmediate(b->AddComponent<MeshFilter>());
    SceneObjectUtils::Destroy(nullptr);
    // Destruction waits for the end of the frame, so c can still be used after the calls.
    EXPECT_TRUE(c);
    EndFrame();
    EXPECT_FALSE(c);
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
}

/// What a scene places.
class LevelObjects final : public InstanceIdCollection_Dll {};

TEST_F(SceneUtils, InstanceIdsAreLookedUpInTheCollectionsInOrder) {
    const Ref<LevelObjects> first = a->AddComponent<LevelObjects>();
    const Ref<LevelObjects> second = b->AddComponent<LevelObjects>();
    const Ref<MeshFilter> filter = c->AddComponent<MeshFilter>();
    // Id 7 is listed twice and the first entry wins. Id 8 holds a component here and an object in
    // the second collection.
    first->_list = {{7, b}, {7, c}, {8, filter}};
    second->_list = {{8, c}, {9, a}};
    EXPECT_TRUE(SceneObjectUtils::hasInstanceIdCollect());

    Ref<SceneObject> found;
    EXPECT_TRUE(first->TryGet(7, found));
    EXPECT_EQ(found, b);
    // The entry has the wrong type for the request, so it counts as not found. The lookup over the
    // collections then goes on to the second one and finds c.
    EXPECT_FALSE(first->TryGet(8, found));
    EXPECT_EQ(SceneObjectUtils::InstanceIdToObject<SceneObject>(8), c);
    EXPECT_EQ(SceneObjectUtils::InstanceIdToObject<MeshFilter>(8), filter);
    EXPECT_EQ(SceneObjectUtils::InstanceIdToObject<SceneObject>(9), a);
    EXPECT_EQ(SceneObjectUtils::InstanceIdToObject<SceneObject>(10), nullptr);

    // The table is built once; what is destroyed later is not found.
    DestroyImmediate(b);
    // The second entry for 7 does not step in, and the result is cleared.
    EXPECT_FALSE(first->TryGet(7, found));
    EXPECT_FALSE(found);
    // The second collection sat on b and left the list together with it.
    EXPECT_THAT(SceneObjectUtils::instanceCollections(), testing::ElementsAre(first));
    DestroyImmediate(a);
    EXPECT_FALSE(SceneObjectUtils::hasInstanceIdCollect());
}

TEST_F(SceneUtils, RuntimeMaterialsAreDestroyedTogether) {
    const Ref<Material> original = BuiltInShaders::UiMaterial();
    const Ref<Material> copy = RuntimeObject::CreateMaterial(original);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    const Ref<MeshRenderer> renderer = a->AddComponent<MeshRenderer>();
    renderer->sharedMaterials = {original};
    // Gives the renderer copies of its shared materials. These are tracked like the copy above, so
    // one call destroys both and spares the original.
    const std::vector<Ref<Material>> own = RuntimeObject::GetMaterials(renderer);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(own[0], original);

    RuntimeObject::Destory();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(own[0]);
    EXPECT_TRUE(original);
    // With nothing left to destroy, a further call does nothing.
    EXPECT_NO_THROW(RuntimeObject::Destory());
}

}  // namespace
}  // namespace keln
